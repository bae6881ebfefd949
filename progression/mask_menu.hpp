// The mask menu of a level's first room.
#pragma once

#include "engine/object.hpp"

struct objEffector;

// While a mask menu exists the player waits, the room controller takes no room-start checkpoint, keeps the
// level clock still and draws the menu in place of the street title.
struct objMaskMenu : vm::Instance {
    VM_CLASS(objMaskMenu, vm::Instance)
};

// Draws the menu while one exists.
void scrDrawMaskMenu(objEffector& self);

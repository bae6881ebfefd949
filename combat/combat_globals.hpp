// Globals of the combat objects: the hand-off registers of the finishing moves and the gore option.
#pragma once

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct CombatGlobals {
    // Where the player stood when he began a finish; a player made inside a wall moves there.
    double executionx = 0, executiony = 0;
    // The reverse of an execution's angle, handed to the player it creates for its push-out.
    double angle = 0;
    // The gore option: 1 keeps settled blood on the floor, 0 (while the marker file "blood" exists) removes
    // it as it settles.
    double blood = 1;
    // With mask 11, the walk sprite of the gun the throat attack takes from its victim.
    vm::SpriteId gun;
    VM_GLOBALS(CombatGlobals, executionx, executiony, angle, blood, gun)
};

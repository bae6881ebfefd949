// Globals of the title menu and of the new run it starts.
#pragma once

#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct MenuGlobals {
    int color3 = 0xFFFFFF;                                            // the palm tint of the menus
    std::vector<std::string> parttitle{"PART ONE.", "PHONECALLS."};  // the part title card's two lines
    vm::RoomId nextlevel;                                             // the room a new game enters
    double revisit = 0, resetstory = 0;
    double newmasks = 0;  // masks unlocked since the last mask unlock screen
    VM_GLOBALS(MenuGlobals, color3, parttitle, nextlevel, revisit, resetstory, newmasks)
};

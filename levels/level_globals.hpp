// Chapter and room-flow state of the levels.
#pragma once

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct LevelGlobals {
    double done = 0;       // 1 once the room's hostiles are all dealt with
    vm::RoomId sequence;   // the story start room of the chapter in play, the key of the chapter tables
    VM_GLOBALS(LevelGlobals, done, sequence)
};

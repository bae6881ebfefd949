// Chapter and room-flow state of the levels.
#pragma once

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct LevelGlobals {
    double done = 0;       // 1 once the room's hostiles are all dealt with
    vm::RoomId sequence;   // the story start room of the chapter in play, the key of the chapter tables
    double phone = 0;      // 1 once the first chapter's message is heard: the parcel at the door glints
    double package = 0;    // 1 once the parcel is opened
    double locked = 0;     // 1 while the level's key or keycard still lies: the doors it opens stay shut
    VM_GLOBALS(LevelGlobals, done, sequence, phone, package, locked)
};

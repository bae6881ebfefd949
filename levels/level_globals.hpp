// Chapter and room-flow state of the levels.
#pragma once

#include <string>

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct LevelGlobals {
    double done = 0;       // 1 once the room's hostiles are all dealt with
    vm::RoomId sequence;   // the story start room of the chapter in play, the key of the chapter tables
    double phone = 0;      // 1 once the first chapter's message is heard: the parcel at the door glints
    double package = 0;    // 1 once the parcel is opened
    double locked = 0;     // 1 while the level's key or keycard still lies: the doors it opens stay shut
    // One flag a room of a level of several rooms: 1 once that room has been seen clear.
    double done1 = 0, done2 = 0, done3 = 0, done4 = 0;
    double opensound = 0;   // the subway doors' sound has played in this wave
    double alarmsound = 0;  // a metal detector's alarm is ringing
    // The chapter in play, written by its start room and read by the title card and the chain.
    vm::RoomId level;         // the first level room, entered after the title card
    std::string pretitle;     // the chapter label above the title
    std::string title;        // the chapter title, as written
    vm::RoomId interlude;     // where the road interlude leads
    std::string song;         // the song the interlude starts on the way back from a shop; empty for none
    // Where and how the player lay when the hospital dream ended.
    double playerx = 0, playery = 0, playerangle = 0;
    // How the biker's story ends: 1 when his hack found the letters put together. Kept in no file.
    double ending = 0;
    VM_GLOBALS(LevelGlobals, done, sequence, phone, package, locked, done1, done2, done3, done4, opensound,
               alarmsound, level, pretitle, title, interlude, song, playerx, playery, playerangle, ending)
};

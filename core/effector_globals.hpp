// Globals of the room controller: the aim point, the lock-on target, the level clock and the pause capture.
#pragma once

#include "engine/globals.hpp"
#include "engine/value.hpp"

// "No instance" in the lock-on target.
inline constexpr vm::Id kNoTarget{-1234};

struct EffectorGlobals {
    double mousex = 0, mousey = 0;  // the aim point in room coordinates
    vm::Id enemy = kNoTarget;       // the locked target
    double time = 0;                // frames played in the level
    double dir = 0;                 // a free-running frame counter for colour cycles
    vm::RoomId lastroom;            // the room the pause menu goes back to
    vm::SpriteId sprite;            // the screenshot behind the pause menu
    double paused = 0;              // 1 while a room is entered again from the pause menu
    VM_GLOBALS(EffectorGlobals, mousex, mousey, enemy, time, dir, lastroom, sprite, paused)
};


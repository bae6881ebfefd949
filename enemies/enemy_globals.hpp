// Globals of the enemies: the hand-off registers their tests leave results in for code that runs in
// another character's name, and the two of the hospital doctor's scene.
#pragma once

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct EnemyGlobals {
    double _check = 0;         // the last sight or behind test: 0 clear, 1 blocked, 2 through glass or furniture
    vm::Id my_id = vm::noone;  // the enemy a bullet handler is working on
    // The doctor's scene: whether its conversation has been opened, and the doctor the camera frames.
    double talked = 0;
    vm::Id doctor{-1234};
    VM_GLOBALS(EnemyGlobals, _check, my_id, talked, doctor)
};

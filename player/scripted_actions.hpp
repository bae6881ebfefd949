// Short scripted player actions that stand in for the player while their animation plays and then hand
// control back. Here: being sick after a gruesome finish.
#pragma once

#include "engine/object.hpp"
#include "player/player.hpp"

// The player doubled over: 250 steps, the sound halfway, then a bare-faced player holding nothing and a
// puddle where he stood. A kind of player, so the room does not take him for dead meanwhile.
struct objPVomit : objPlayer {
    VM_CLASS(objPVomit, objPlayer)
    double vomit = 0;  // 1 once the sound has played
    VM_FIELDS(vomit)
    void create() override;
    void step() override;
    void draw() override;
};

// What is left on the floor.
struct objVomit : vm::Instance {
    VM_CLASS(objVomit, vm::Instance)
    void create() override;
};

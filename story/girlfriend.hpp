// The rescue in the party house: the woman the first boss kept sits in the den. Once his execution is over
// she talks to the player who comes to her, and he carries her out to the car, which ends the chapter.
#pragma once

#include "engine/object.hpp"

struct objPlayer;

struct objGirlfriend : vm::Instance {
    VM_CLASS(objGirlfriend, vm::Instance)
    double active = 0;  // 1 once the boss's execution has begun
    double state = 0;   // 0 waiting for the player, 1 talking, 2 waiting to be picked up
    double wait = 180;  // frames after the execution before she speaks
    double dir = 0;     // phase of the cue arrow
    VM_FIELDS(active, state, wait, dir)

    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // The player's pick-up: taken when the point 12 px ahead of the player lies on her.
    void pickUp(objPlayer& player);

private:
    void meet(objPlayer& player);
};

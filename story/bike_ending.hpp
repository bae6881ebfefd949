// The biker's last ride: in on the bike from the left, settling bobbing on the road under a shifting sky
// while the credits rise in the strip below; then, at Start, Back, Escape or after 145 seconds, off to the
// right while the picture washes out. It opens the last chapter, grades it, and grants the ending's mask.
#pragma once

#include <string>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objBikeEnding : vm::Instance {
    VM_CLASS(objBikeEnding, vm::Instance)
    PRESS_LATCHES
    double state = 0;     // 0 riding in, 1 arrived
    double centery = 0;   // the middle of the bobbing
    double targety = 0;   // the height it drifts to
    double dir = 0;       // the colour phase
    double fade = 0;      // 1 once leaving
    double c_amount = 0;  // 0 washed out, 180 clear
    double credits_y = 0; // the top of the credits text
    double start_time = 0;
    std::string credits;
    VM_FIELDS(PRESS_LATCH_FIELDS, state, centery, targety, dir, fade, c_amount, credits_y, start_time, credits)

    void create() override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;
};

// Off he rides.
void scrXboxBikeEndingStart(objBikeEnding& self);

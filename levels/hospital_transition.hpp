// The way home from the hospital in rmHospitalTransition: it closes the hospital chapter without a score
// screen (the next chapter opens, the hospital's grade is the top one, the progress is saved), then drives
// slowly home under flickering snow while black bars close and open over the picture, and enters the car
// room of the next chapter. It takes no input.
#pragma once

#include <vector>

#include "engine/object.hpp"

struct objHospitalTransition : vm::Instance {
    VM_CLASS(objHospitalTransition, vm::Instance)
    double dir = 0;        // phase, degrees; +0.25 a frame
    double c_amount = 0;   // the fade-in, 0 to 180
    std::vector<double> palmx = std::vector<double>(5, 0.0), palmindex = std::vector<double>(5, 0.0);
    double blackx = 129;   // height of each black bar
    double state = 0;      // step of the bars' sequence, 0 to 7
    double wait = 60;      // the hold when the bars are narrowest
    double alpha = 0;      // strength of the snow, 0 to 1
    VM_FIELDS(dir, c_amount, palmx, palmindex, blackx, state, wait, alpha)
    void create() override;
    void draw() override;

private:
    void bars();
};

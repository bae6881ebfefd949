// The alley hobo on the ground after a punch or a bat swing. While he lies (or slides, or gets up) a held
// finisher over him ends the level: bare hands bash him, the bat clubs him. Left alone he gets up unarmed.
#pragma once

#include "engine/object.hpp"

struct objHoboKnockedOut : vm::Instance {
    VM_CLASS(objHoboKnockedOut, vm::Instance)
    double reload = 0;  // frames still to lie once he has stopped sliding
    double dir = 0;     // the cue arrow's swing
    double kill = 0;    // the finisher input of this step
    VM_FIELDS(reload, dir, kill)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};

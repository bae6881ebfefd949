// The man in the crocodile mask who lives in the storm sewer below the house on North West 14th St. He
// talks to whoever comes near, once, and dies when the talk is over; only then does the ladder take the
// player back up.
#pragma once

#include "engine/object.hpp"

struct objCrocodileMan : vm::Instance {
    VM_CLASS(objCrocodileMan, vm::Instance)
    double smirked = 0;  // 0 waiting, 1 talking, 2 dying
    VM_FIELDS(smirked)

    void create() override;
    void step() override;
    void draw() override;
};

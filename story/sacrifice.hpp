// The boat bar's last scene: once the floor is clear, the man the smugglers left tied up talks three times
// while the player stands held and the camera frames him; then the player has the controls back and walks
// to the car.
#pragma once

#include "engine/object.hpp"

struct objSacrifice : vm::Instance {
    VM_CLASS(objSacrifice, vm::Instance)
    double state = 0;  // 0 waiting, 1 to 3 the talks, 4 done
    double wait = 20;  // frames between two talks
    VM_FIELDS(state, wait)

    void create() override;
    void step() override;
    void draw() override;
};

// A marker with no behaviour: while one exists the story camera keeps framing the speakers between talks.
struct objFocus : vm::Instance {
    VM_CLASS(objFocus, vm::Instance)
    void draw() override {}
};

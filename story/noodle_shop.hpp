// The noodle shop: the kitchen stays locked while anyone is left standing, and the cook hides in its far
// corner. Once the rider walks into that corner the fight is over for him (he becomes his story self and the
// room its story controller); walking into the cook starts the grab, two lines, and the cook is let go.
#pragma once

#include "engine/object.hpp"

struct objSushiGuy : vm::Instance {
    VM_CLASS(objSushiGuy, vm::Instance)
    double on = 1;  // 0: the cook left lying after the grab, who reacts to nothing
    VM_FIELDS(on)
    void create() override;
    void step() override;
    void draw() override;
};

// The rider holding the cook. Its `image_angle` points from the rider to the cook: the way he is let go.
struct objBikerSushi : vm::Instance {
    VM_CLASS(objBikerSushi, vm::Instance)
    double state = 0;  // 0 before the first line, 1 first line and the pause, 2 second line, 3 done
    double wait = 30;  // frames of pause between the two lines
    VM_FIELDS(state, wait)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;

private:
    void letGo();
};

// The back corner where the cook hides: the rider is inside it while x > 456 and y > 352.
bool inCooksCorner(double x, double y);

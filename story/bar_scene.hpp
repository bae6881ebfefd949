// The second character's bar: he shakes the masked bartender through his opening lines, pushes him away;
// the bartender slides off, loses his mask, gets up and talks, and the biker can walk.
#pragma once

#include "engine/object.hpp"

// The scene object, where the biker stands holding the bartender.
struct objMCBartender : vm::Instance {
    VM_CLASS(objMCBartender, vm::Instance)
    double state = 0;  // 0 before his lines, 1 while they show, 2 the push, 3 waiting for the bartender's talk
    VM_FIELDS(state)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void roomStart() override;
};

// The bartender pushed across the floor: frame 0 masked, 1 once the mask is off, up to 3 on his feet.
struct objBartender : vm::Instance {
    VM_CLASS(objBartender, vm::Instance)
    double state = 0;   // 0 sliding and getting up, 1 has spoken
    double talked = 0;  // 1 once his conversation was opened
    VM_FIELDS(state, talked)
    void create() override;
    void step() override;
};

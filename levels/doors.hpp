// The swinging doors, as far as bullets and thrown weapons meet them: the family, its lock and its swing.
// objDoorV is the base; the other kinds derive from it.
#pragma once

#include "engine/object.hpp"

struct objDoorV : vm::Instance {
    VM_CLASS(objDoorV, vm::Instance)
    // solid 1: locked, a wall that takes no push.
    double swingspeed = 0;  // signed degrees per step, positive counterclockwise
    double swinger = 0;     // who set it swinging: 0 nobody, 1 the player or his shots, 2 anyone else
    double test = 0;        // the lock kept while a sight test makes every door solid
    VM_FIELDS(swingspeed, swinger, test)
    void create() override;
};
struct objDoorH : objDoorV {
    VM_CLASS(objDoorH, objDoorV)
    void create() override;
};
struct objDoorV2 : objDoorV {
    VM_CLASS(objDoorV2, objDoorV)
};
struct objDoorH2 : objDoorV {
    VM_CLASS(objDoorH2, objDoorV)
    void create() override;
};

// The player thrown by the bomb room's blast: it slides to rest and leaves one pool there.
#pragma once

#include "engine/object.hpp"

struct objPlayerBombDead : vm::Instance {
    VM_CLASS(objPlayerBombDead, vm::Instance)
    double bled = 0;
    VM_FIELDS(bled)
    void create() override;
    void step() override;
};

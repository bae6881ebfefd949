// The enemy objects.
#pragma once

#include "engine/object.hpp"

// The parent of the walking enemies.
struct objEnemy : vm::Instance {
    VM_CLASS(objEnemy, vm::Instance)
};

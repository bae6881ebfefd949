// The men at the bomb and the one the blast leaves: the least the bomb room needs of the story's figures.
#pragma once

#include "engine/object.hpp"

struct objBombGuy : vm::Instance {
    VM_CLASS(objBombGuy, vm::Instance)
    void create() override;
};
struct objBombGuyDie : vm::Instance {
    VM_CLASS(objBombGuyDie, vm::Instance)
    void create() override;
    void step() override;
};

// The player objects.
#pragma once

#include "engine/object.hpp"

// The parent of every player kind; exactly one descendant is the player at a time.
struct objPlayer : vm::Instance {
    VM_CLASS(objPlayer, vm::Instance)
};

// The player's corpse: while it exists and no objPlayer does, the player is dead.
struct objPlayerAnotherDead : vm::Instance {
    VM_CLASS(objPlayerAnotherDead, vm::Instance)
};
struct objPlayerDead : objPlayerAnotherDead {
    VM_CLASS(objPlayerDead, objPlayerAnotherDead)
};

// Globals owned by the game core.
#pragma once

#include "engine/globals.hpp"

struct CoreGlobals {
    double shake = 0;  // screen shake, decays every frame
    VM_GLOBALS(CoreGlobals, shake)
};

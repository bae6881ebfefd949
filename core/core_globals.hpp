// Globals owned by the game core.
#pragma once

#include "engine/globals.hpp"

struct CoreGlobals {
    double shake = 0;  // screen shake, decays every frame
    double strobe = 1;  // 1 while the disco beams are shown this frame
    VM_GLOBALS(CoreGlobals, shake, strobe)
};

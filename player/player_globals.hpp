// Globals owned by the player: the worn mask.
#pragma once

#include "engine/globals.hpp"

struct PlayerGlobals {
    double maskon = 0;     // 1 while a mask is worn
    double maskindex = 0;  // the worn mask, 0 to 25 (the frame of sprMasks)
    double pigkill = 0;    // the pig butcher's kill count, cleared by every new combat player
    double exposed = 0;    // 1 when a weapon was taken under fire; a disarm clears it
    VM_GLOBALS(PlayerGlobals, maskon, maskindex, pigkill, exposed)
};

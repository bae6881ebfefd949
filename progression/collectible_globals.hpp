// The collectibles' globals: the letter a token takes. The masks found wait for the unlock screen in
// global.newmask (the score screens' family).
#pragma once

#include "engine/globals.hpp"

struct CollectibleGlobals {
    double letter_target = 0;  // the letter of the next token to set itself up, set by its creation code
    VM_GLOBALS(CollectibleGlobals, letter_target)
};

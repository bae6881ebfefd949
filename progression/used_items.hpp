// The used-item flags that the achievement checks read, and their file "achievements.dat".
#pragma once

#include <vector>

#include "engine/globals.hpp"

struct UsedItemGlobals {
    std::vector<double> usedmask = std::vector<double>(26, 0.0);
    std::vector<double> usedgun = std::vector<double>(9, 0.0);
    std::vector<double> usedmelee = std::vector<double>(14, 0.0);
    std::vector<double> usedthrow = std::vector<double>(7, 0.0);
    std::vector<double> usedkill = std::vector<double>(21, 0.0);
    VM_GLOBALS(UsedItemGlobals, usedmask, usedgun, usedmelee, usedthrow, usedkill)
};

// Zeroes the flags and reads them back from "achievements.dat", writing the file with every flag off when
// it is missing.
void scrLoadAchievements();
// Writes the five flag lists to "achievements.dat".
void scrSaveAchievements();

/*
 * Grants achievements from the progress lists in the globals. Most checks ask whether the first
 * entries of one list are all 1, and the grades have a rule of their own. Nothing is remembered
 * here, so a check whose condition still holds grants again at every call.
 */
#include <algorithm>

#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "progression/progress_files.hpp"

namespace {

// Whether entries 0 to n-1 are all 1 (a shorter list is not full).
bool full(const std::vector<double>& v, std::size_t n) {
    // The size is tested first so that the range never runs past the end of a short list.
    return v.size() >= n && std::all_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n),
                                        [](double f) { return f == 1; });
}

void grantIf(bool condition, const char* id) {
    if (condition) SteamSetAchievement(id);
}

}  // namespace

void scrCheckGrades() {
    // At most 4 of the first 20 grades may lie below 15.
    const auto below = std::count_if(global.grade.begin(), global.grade.begin() + std::min<std::size_t>(20, global.grade.size()),
                                     [](double g) { return g < 15; });
    grantIf(global.grade.size() >= 20 && below <= 4, "ACH_GET_A_LIFE");
}
void scrCheckGuns() { grantIf(full(global.newgun, 16), "ACH_I_GOT_NEW_FRIENDS"); }
void scrCheckLetters() { grantIf(full(global.letter, 16), "ACH_EYE_FOR_DETAILS"); }
void scrCheckMasks() { grantIf(full(global.masks, 26), "ACH_ZOO_KEEPER"); }
void scrCheckUsedGuns() { grantIf(full(global.usedgun, 9), "ACH_GUNS_FOR_SHOW"); }
void scrCheckUsedKills() { grantIf(full(global.usedkill, 21), "ACH_ALWAYS_ON_TOP"); }
void scrCheckUsedMasks() { grantIf(full(global.usedmask, 26), "ACH_SOUNDS_OF_ANIMALS_FIGHTING"); }
void scrCheckUsedMelee() { grantIf(full(global.usedmelee, 9), "ACH_KNIFE_FOR_PROS"); }
void scrCheckUsedThrows() { grantIf(full(global.usedthrow, 7), "ACH_PITCHER"); }

// The object kinds that the code already names (through LateType) but that no folder has built yet. Whoever
// builds one of them takes it off this list and names it through its type where it is used; a test fails
// while a built kind is still listed, and for any named kind that is neither built nor listed.
#pragma once

#include <string_view>

inline constexpr std::string_view kKindsToCome[] = {
    "objCellPhone",
    "objMiscEnemy",
    "objPoliceTapeRipped",
};

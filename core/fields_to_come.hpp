// The fields that the code already names (through LateField) but that no built kind carries yet: they
// belong to kinds still to come. Whoever builds such a kind takes its fields off this list; a test fails
// while a field on the list is carried by a built kind, and for a named field that no built kind carries and
// that is not listed.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 0> kFieldsToCome{};

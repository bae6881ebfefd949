/*
 * Picks the street name for a title from two fixed tables, one keyed by the story sequence and the
 * other by the room. Each table is consulted only when its flag is set, and an empty string comes
 * back when nothing matches.
 */
#include <array>
#include <utility>

#include "core/room_controller.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

using Entry = std::pair<RoomId, const char*>;

// The address of each chapter, by the story room that starts it.
constexpr std::array kByChapter{
    Entry{rmSequence1, "Cannery Station"},
    Entry{rmSequence2, "North 27th St"},
    Entry{rmSequence3, "South East 9th St"},
    Entry{rmSequence4, "West 33rd Place"},
    Entry{rmSequence5, "East 61st St"},
    Entry{rmSequence6, "North West 14th St"},
    Entry{rmSequence7, "South 48th Place"},
    Entry{rmSequence8, "West 72nd St"},
    Entry{rmSequence9, "North East 5th St"},
    Entry{rmSequence10, "South West 36th St"},
    Entry{rmSequence11, "North 27th St"},
    Entry{rmSequence12, "East 19th St"},
    Entry{rmSequence13, "South 83rd St"},
    Entry{rmSequence14, "North West 41st St"},
};

// The second character's rooms name their own street.
constexpr std::array kByRoom{
    Entry{rmNoodleShop, "East 52nd St"},
    Entry{rmPhoneHomEntranceBiker, "South West 7th St"},
    Entry{rmArcadeDownstairs, "North 66th Place"},
    Entry{rmJanitors, "West 23rd Place"},
};

template <std::size_t N>
const char* lookUp(const std::array<Entry, N>& table, RoomId key) {
    // The first match wins. A missing key gives nullptr, which callers must test before assigning
    // to a std::string.
    for (const auto& [room, text] : table)
        if (room == key) return text;
    return nullptr;
}

}  // namespace

std::string streetTitle(RoomId sequence, RoomId room, bool maskMenu, bool secondCharacter) {
    std::string title;
    if (maskMenu)
        if (const char* t = lookUp(kByChapter, sequence)) title = t;
    // This runs second so that a room's own street replaces the chapter's: with both flags set,
    // rmSequence2 and rmJanitors give "West 23rd Place".
    if (secondCharacter)
        if (const char* t = lookUp(kByRoom, room)) title = t;
    return title;
}

// One name for each place: the street title shown on a chapter's first floor is the address its messages
// send the player to, and no title is cut short.
#include <regex>
#include <string>

#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/text.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Every page of a room's entries, upper-cased rows joined by blanks (an address may wrap between rows).
std::string roomText(RoomId room) {
    std::string all;
    for (const ConvEntry& e : conversationCatalogue()) {
        if (e.room != room) continue;
        for (const ConvPage& p : conversationPages("en", e, ConvInput::Gamepad)) all += p.upper + " " + p.lower + " ";
    }
    return all;
}

struct Place {
    RoomId sequence;  // the chapter, by the room that starts it (none for the second character's rooms)
    RoomId room;      // the second character's level room, or none
    RoomId told;      // the room whose messages send the player there
};

const Place kPlaces[] = {
    {rmSequence1, {}, rmSequence1},   {rmSequence2, {}, rmSequence2},   {rmSequence3, {}, rmSequence3},
    {rmSequence4, {}, rmSequence4},   {rmSequence5, {}, rmSequence5},   {rmSequence6, {}, rmSequence6},
    {rmSequence7, {}, rmSequence7},   {rmSequence8, {}, rmSequence8},   {rmSequence9, {}, rmSequence9},
    {rmSequence10, {}, rmSequence10}, {rmSequence11, {}, rmSequence11}, {rmSequence12, {}, rmSequence12},
    {rmSequence14, {}, rmSequence14},
    {{}, rmNoodleShop, rmMCBar},       {{}, rmArcadeDownstairs, rmMCSequence2},
    {{}, rmPhoneHomEntranceBiker, rmMCSequence3}, {{}, rmJanitors, rmMCSequence4},
};

std::string titleOf(const Place& p) {
    return p.room.valid() ? streetTitle({}, p.room, false, true) : streetTitle(p.sequence, {}, true, false);
}

// The conversation files are read from the game's data, which the test world points at.
class StoryPlaces : public test::TestWorld {};

TEST_F(StoryPlaces, EveryStreetTitleIsThePlaceTheChaptersMessagesName) {
    for (const Place& p : kPlaces) {
        const std::string title = titleOf(p);
        ASSERT_FALSE(title.empty()) << assets().name(p.room.valid() ? p.room : p.sequence);
        EXPECT_NE(roomText(p.told).find(utf8_upper(title)), std::string::npos)
            << assets().name(p.told) << " never names \"" << title << "\"";
    }
    // The two visits to one street say so in both messages.
    EXPECT_EQ(streetTitle(rmSequence2, {}, true, false), streetTitle(rmSequence11, {}, true, false));
}

// A title is a whole address: compass words, an ordinal and St or Place (the metro's is a station's name),
// with no blank at either end, and it fits the view it is centred in.
class StreetTitleBox : public test::TestWorld {};

TEST_F(StreetTitleBox, NoStreetTitleIsCutShort) {
    const std::regex address(R"(((North|South|East|West) ){1,2}\d+(st|nd|rd|th) (St|Place))");
    const std::regex station(R"([A-Z][a-z]+( [A-Z][a-z]+)* Station)");
    std::vector<std::string> titles;
    for (RoomId r : {rmSequence1, rmSequence2, rmSequence3, rmSequence4, rmSequence5, rmSequence6, rmSequence7,
                     rmSequence8, rmSequence9, rmSequence10, rmSequence11, rmSequence12, rmSequence13, rmSequence14})
        titles.push_back(streetTitle(r, {}, true, false));
    for (RoomId r : {rmNoodleShop, rmArcadeDownstairs, rmPhoneHomEntranceBiker, rmJanitors})
        titles.push_back(streetTitle({}, r, false, true));
    draw_set_font(assets().fontByNumber(7));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string& t = titles[i];
        EXPECT_TRUE(std::regex_match(t, i == 0 ? station : address)) << "\"" << t << "\"";
        EXPECT_LE(string_width(t), 384) << t;  // the level rooms' view is 384 px wide
    }
}

}  // namespace

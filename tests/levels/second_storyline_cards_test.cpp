// The second character's cards: his chapter title card, and the date card that rewinds into his bar. Both
// are entered directly: neither reads anything of the road before it but `global.sequence` and
// `global.level`, which the bike and the chapter select set.
#include "core/globals.hpp"
#include "core/music.hpp"
#include "levels/title_cards.hpp"
#include "progression/progress_files.hpp"
#include "story/date_rewind.hpp"
#include "tests/player/player_world.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class SecondStorylineCards : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        global.localiz = interfaceTable("en").texts;
    }
};

TEST_F(SecondStorylineCards, HisTitleCardShowsHisHintsKeepsTheRoomsAndOpensHisChapter) {
    global.sequence = rmMCBar;
    global.level = rmNoodleShop;
    global.rooms = {{rmMCBar, false}};
    w().start(rmMCChapter);
    const objMCLevelTitle* card = one<objMCLevelTitle>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->hint.size(), 11u);
    EXPECT_EQ(card->hint.front(), global.localiz[195]);
    EXPECT_EQ(card->hint.back(), global.localiz[205]);
    EXPECT_GE(card->myhint, 0);
    EXPECT_LE(card->myhint, 10);
    EXPECT_EQ(global.levels[16], 1) << "the first of his chapters opens";
    ASSERT_TRUE(save().exists("saves.dat"));
    ASSERT_FALSE(global.rooms.empty()) << "the rooms entered before the card are kept";
    EXPECT_EQ(global.rooms.front().first, rmMCBar);
    steps(300);
    EXPECT_EQ(w().room(), rmMCChapter) << "the card holds for 300 frames";
    steps(200);
    EXPECT_EQ(w().room(), rmNoodleShop) << "then the chapter's first floor";
}

TEST_F(SecondStorylineCards, DaysTakeTheirEnglishSuffix) {
    const struct {
        const char *day, *suffix;
    } cases[] = {{"1", "st"},  {"2", "nd"},  {"3", "rd"},  {"4", "th"},  {"11", "th"}, {"12", "th"},
                 {"13", "th"}, {"21", "st"}, {"22", "nd"}, {"23", "rd"}, {"30", "th"}, {"31", "st"}};
    for (const auto& c : cases) EXPECT_EQ(scrNth(c.day), c.suffix) << c.day;
}

// 100 frames rising from black, 60 still, the rewind from the 23rd of the fourth month of the table to the
// 13th of the second (266 frames, never into the first), 60 settling with his music, then his bar: 490
// frames from entering, the frame of the start being the first.
TEST_F(SecondStorylineCards, TheDateCardRewindsToHisBarDayAndLeadsThere) {
    w().start(rmRewind);
    objDateRewind* card = one<objDateRewind>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(), "July 23rd, 1989#Velmora Bay, California");
    int frame = 1, rewind = -1, stop = -1, settle = -1;
    double month = -1;  // the card goes with its room: what it showed last is kept here
    while (frame < 600 && w().room() == rmRewind) {
        steps(1);
        ++frame;
        if (w().room() != rmRewind) break;
        month = card->currentmonth;
        if (rewind < 0 && card->on == 1) rewind = frame;
        if (stop < 0 && card->day == 13 && card->currentmonth == 1) stop = frame;
        if (rewind > 0 && settle < 0 && card->on == 0) settle = frame;
    }
    EXPECT_EQ(rewind, 161) << "after the fade-in and the hold";
    EXPECT_EQ(stop - rewind, 266);
    EXPECT_EQ(settle - rewind, 270);
    EXPECT_EQ(month, 1) << "it stops in the second month of the table";
    EXPECT_EQ(sxeasy_current(), "Quietvale.mp3");
    EXPECT_EQ(w().room(), rmMCBar);
    EXPECT_EQ(frame, 490) << "the bar comes at the end of the 490th frame";
}

TEST_F(SecondStorylineCards, TheDateCardReadsTheLanguageInForce) {
    global.localiz = interfaceTable("ru").texts;
    w().start(rmRewind);
    const objDateRewind* card = one<objDateRewind>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(), "июля 23rd 1989#Вельмора-Бэй, Калифорния");
}

}  // namespace

// The end credits: coming in opens and grades the story's last chapter and saves it; the sixteen cards come
// one every 320 frames (the last nine under one heading), then the list rolls and holds; start, back or
// Escape leave at any time, a click only once the list has stopped; a lost surface comes back.
#include <functional>
#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "story/credits.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Credits : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // Booted as a player's game boots, then into the credits as the balcony's last fade goes there.
    objCredits* enter(StartPath path = StartPath::Keyboard) {
        startAsPlayer(path);
        w().room_goto(rmCredits);
        steps(1);
        return one<objCredits>();
    }
    void holdFrame(const std::function<void(bool)>& set) {
        set(true);
        steps(1);
        set(false);
        steps(1);
    }
    int framesTo(RoomId r, int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (w().room() == r) return f;
        }
        return -1;
    }
};

TEST_F(Credits, ComingInOpensTheLastChapterGradedAtTheTopAndSavesIt) {
    objCredits* c = enter();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(global.levels[15], 1);
    EXPECT_EQ(global.grade[15], 15);
    const auto saves = save().readLines("saves.dat");
    ASSERT_TRUE(saves) << "no saves.dat";
    ASSERT_GT(saves->size(), 20u);
    ASSERT_GT((*saves)[1].size(), 15u);
    EXPECT_EQ((*saves)[1][15], '1') << (*saves)[1];
    EXPECT_EQ((*saves)[5 + 15], "15") << "the grade of the last chapter is stored with it";
    EXPECT_EQ(count<objSpread>(), 24);
    EXPECT_TRUE(surface_exists(global.surf2));
    EXPECT_EQ(surface_get_width(global.surf2), 3 * 400);
}

TEST_F(Credits, TheCardsComeOneEvery320FramesAndTheLastNineKeepTheirHeading) {
    objCredits* c = enter();
    ASSERT_EQ(c->topic.size(), 16u);
    ASSERT_EQ(c->credit.size(), 16u);
    EXPECT_NE(c->credit[0].find('#'), std::string::npos) << "the first card has two lines";
    for (int i = 7; i < 16; ++i) EXPECT_EQ(c->topic[i], c->topic[7]);
    std::string lines = c->creditlist;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '#') + 1, 87) << "the list's lines";
    // The cards' clock starts with the room: card k begins to fade out 320 × (k + 1) frames in.
    steps(300);
    EXPECT_EQ(c->current, 0);
    EXPECT_NEAR(c->creditalpha, 1, 1e-9);
    // The first firing fades the card out, heading and all, and the next comes about 100 steps later.
    steps(130);
    EXPECT_EQ(c->current, 1);
    EXPECT_LT(c->topicalpha, 0.2);
    // Between cards 7 and 8 only the credited text goes.
    steps(320 * 8 + 60 - 430);
    ASSERT_EQ(c->current, 7);
    EXPECT_EQ(c->fade, 1);
    EXPECT_NEAR(c->topicalpha, 1, 1e-9) << "the shared heading stays";
    EXPECT_LT(c->creditalpha, 1);
    // The sixteenth firing starts the roll: one pixel every six frames.
    steps(320 * 16 + 10 - (320 * 8 + 60));
    EXPECT_EQ(c->current, 15);
    EXPECT_EQ(c->rollcredits, 1);
    const double from = c->credit_y;
    steps(60);
    EXPECT_EQ(c->credit_y - from, 10);
}

TEST_F(Credits, EscapeStartOrBackLeaveAtAnyTimeForThePartTitle) {
    struct Case {
        StartPath path;
        std::function<void(Input&, bool)> press;
    };
    const Case cases[] = {
        {StartPath::Keyboard, [](Input& in, bool d) { in.setKey(vk::escape, d); }},
        {StartPath::Pad, [](Input& in, bool d) { in.setPadButton(0, PadButton::Start, d); }},
        {StartPath::Pad, [](Input& in, bool d) { in.setPadButton(0, PadButton::Back, d); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(startPathName(k.path));
        resetGameState();
        make();
        objCredits* c = enter(k.path);
        ASSERT_NE(c, nullptr);
        // A press during the fade-in turns it round from where it stands.
        steps(5);
        Input& in = w().input();
        holdFrame([&](bool d) { k.press(in, d); });
        ASSERT_EQ(c->endfade, 1);
        EXPECT_LT(c->c_amount, 180);
        EXPECT_GT(framesTo(rmPart, 40), 0);
        EXPECT_EQ(global.parttitle, (std::vector<std::string>{"PART FIVE.", "ANSWERS."}));
        EXPECT_EQ(global.nextlevel, rmRewind);
        EXPECT_EQ(sxeasy_current(), "") << "the music stopped";
    }
}

TEST_F(Credits, AClickLeavesOnlyOnceTheListHasStopped) {
    objCredits* c = enter();
    Input& in = w().input();
    steps(30);
    holdFrame([&](bool d) { in.setMouse(MouseButton::Left, d); });
    EXPECT_EQ(c->endfade, 0) << "the cards are still on";
    c->rollcredits = 1;
    c->credit_y = c->listHeight() + 127;
    steps(7);
    EXPECT_TRUE(c->listStopped());
    const double held = c->credit_y;
    steps(12);
    EXPECT_EQ(c->credit_y, held) << "the list holds at its end";
    holdFrame([&](bool d) { in.setMouse(MouseButton::Left, d); });
    EXPECT_EQ(c->endfade, 1);
}

TEST_F(Credits, ALostSurfaceIsMadeAgainClearedWhileTheCardsGoOn) {
    objCredits* c = enter();
    steps(10);
    surface_free(global.surf3);
    ASSERT_FALSE(surface_exists(global.surf3));
    steps(1);
    EXPECT_TRUE(surface_exists(global.surf3));
    EXPECT_EQ(surface_get_width(global.surf3), 3 * 400);
    EXPECT_EQ(c->current, 0);
}

}  // namespace

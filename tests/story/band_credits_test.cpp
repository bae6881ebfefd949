// EXIT GAME: the title's exit item opens the music credits, which play out or are cut short and then end
// the game, taking with them the markers that must not outlive the run.
#include <functional>
#include <string>

#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "core/startup.hpp"
#include "engine/input.hpp"
#include "progression/score_screens.hpp"
#include "story/band_credits.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

using Path = StartPath;

class BandCredits : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        store_platform() = {};
        phoneExtensionReset();
        TestWorld::SetUp();
    }
    void TearDown() override {
        TestWorld::TearDown();
        store_platform() = {};
        phoneExtensionReset();
        resetGameState();
    }
    // A start as a player's game starts, on to the title, with the markers the exit sequence deletes: the
    // first room switches the store service on, as "steamon" asks ("steamoff" comes after, or it would win).
    void boot(Path path) {
        for (const char* m : {"xbox", "steamon", "alienware"}) ASSERT_TRUE(save().writeText(m, ""));
        startAsPlayer(path);
        ASSERT_TRUE(save().writeText("steamoff", ""));
    }
    void holdFrame(const std::function<void(bool)>& set) {
        set(true);
        steps(1);
        set(false);
        steps(1);
    }
    // Steps until the room is `r`; false when it never came.
    bool until(RoomId r, int limit) {
        for (int f = 0; f < limit && w().room() != r && !w().ended(); ++f) steps(1);
        return w().room() == r;
    }
    // Frames until the game ends, at most `limit`; -1 when it does not.
    int framesToEnd(int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (w().ended()) return f;
        }
        return -1;
    }
    // The title's exit item: Escape on the main page, or the cursor moved down to it and confirmed.
    void exitFromTitle(Path path) {
        Input& in = w().input();
        if (path == Path::Keyboard) {
            holdFrame([&](bool d) { in.setKey(vk::escape, d); });
            return;
        }
        if (path == Path::Pad) {
            for (int i = 0; i < 4; ++i) {
                holdFrame([&](bool d) { in.setPadAxis(0, PadAxis::LeftY, d ? 1 : 0); });
                steps(3);
            }
            holdFrame([&](bool d) { in.setPadButton(0, PadButton::A, d); });
            return;
        }
        // On the touch controls: the left stick pulled down four times, then the fire button.
        obj_mobile_stick* stick = nullptr;
        for (obj_mobile_stick* s : w().all<obj_mobile_stick>()) stick = s->right == 0 ? s : stick;
        ASSERT_NE(stick, nullptr) << "no touch stick on the title";
        for (int i = 0; i < 4; ++i) {
            in.setFinger(0, true, stick->x, stick->y);
            steps(1);
            in.setFinger(0, true, stick->x, stick->y + 14);
            steps(3);
            in.setFinger(0, false, stick->x, stick->y + 14);
            steps(4);
        }
        tapTouchButton("shot");
    }
    // A finger on the named touch button for a frame, then lifted.
    void tapTouchButton(const std::string& name) {
        Input& in = w().input();
        for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>()) {
            if (b->button_name != name) continue;
            in.setFinger(1, true, b->first_x, b->first_y);
            steps(1);
            in.setFinger(1, false, b->first_x, b->first_y);
            steps(1);
            return;
        }
        ADD_FAILURE() << "no touch button " << name;
    }
    // Cuts the credits short: Escape, the pad's Start, or the touch pause button.
    void cutShort(Path path) {
        Input& in = w().input();
        if (path == Path::Keyboard) return holdFrame([&](bool d) { in.setKey(vk::escape, d); });
        if (path == Path::Pad) return holdFrame([&](bool d) { in.setPadButton(0, PadButton::Start, d); });
        tapTouchButton("pause");
    }
};

TEST_F(BandCredits, TheExitItemPlaysTheCreditsAndEndsTheGame) {
    boot(Path::Pad);
    exitFromTitle(Path::Pad);
    ASSERT_TRUE(until(rmBandCredits, 120));
    EXPECT_FALSE(save().exists("skip")) << "the next start shows the splashes again";
    objBandCredits* c = one<objBandCredits>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->band.size(), 9u);
    EXPECT_EQ(c->band[8].substr(0, 2), "& ") << "the last card joins the one before it";
    EXPECT_GE(count<objWave>(), 10) << "the sea has its waves";
    steps(31);
    EXPECT_EQ(c->i, 1);
    EXPECT_EQ(c->current, 0) << "the first card begins once the heading has met";
    // Without a press: the cards, the heading parting, the bars, the fade, then the end.
    const int frames = framesToEnd(1200);
    ASSERT_GT(frames, 0) << "the game ends";
    EXPECT_NEAR(frames + 31 + 1, 967, 4) << "the whole sequence without a press";
    EXPECT_FALSE(save().exists("steamon"));
    EXPECT_FALSE(save().exists("steamoff"));
    EXPECT_FALSE(save().exists("alienware"));
    EXPECT_TRUE(save().exists("xbox")) << "kept while the pad path is on";
    EXPECT_EQ(store_platform().count("SteamShutdown"), 1);
    EXPECT_FALSE(store_platform().bound);
    EXPECT_EQ(global.xbox, 0) << "the pad's library let go";
    EXPECT_EQ(phoneExtensionGameEnds(), 1) << "the platform is told";
}

TEST_F(BandCredits, EveryPathCutsTheCreditsShortAndTheGameEnds) {
    for (const Path path : {Path::Keyboard, Path::Pad, Path::Touch}) {
        SCOPED_TRACE(static_cast<int>(path));
        make();
        resetGameState();
        store_platform() = {};
        phoneExtensionReset();
        boot(path);
        exitFromTitle(path);
        ASSERT_TRUE(until(rmBandCredits, 120));
        steps(100);  // a card or so in
        cutShort(path);
        const int frames = framesToEnd(60);
        ASSERT_GT(frames, 0) << "the fade runs out and the game ends";
        EXPECT_LE(frames, 40);
        EXPECT_EQ(save().exists("xbox"), path != Path::Keyboard) << "deleted only while the pad path is off";
        EXPECT_FALSE(save().exists("steamon"));
        EXPECT_EQ(phoneExtensionGameEnds(), 1);
    }
}

}  // namespace

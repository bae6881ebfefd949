// The two janitors: the one mopping downstairs speaks once to whoever comes within 80 px and lets him walk
// on; the one vacuuming the hotel suite speaks only to the ledge walker at his window, then gives the room
// back to the fight without moving the camera. Both lower the music while their line is open.
//
// Their rooms are laid out elsewhere, so these tests use small rooms of the same names (the conversation
// lookup goes by the room's name) holding only what the scene needs.
#include <cmath>
#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "engine/geometry.hpp"
#include "player/scripted_actions.hpp"
#include "story/janitors.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

// Each test builds a small room from text, steps the world frame by frame and reads back what the
// janitor, the talk box, the effector and the music stream have become. The fixture resets the
// global state around every test and holds the helpers both groups share. Mopping and Vacuuming
// each add a room builder that places the player at a known distance, after which one or two steps
// let the janitor react and closing the box lets his scene go on. A loop over cases has to call
// fresh() before it builds the next room.
class Janitors : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // Gives -1 when the current song has no stream, so a music check fails on the number instead
    // of reading through a null pointer.
    double musicGain() {
        auto& audio = static_cast<NullBackend&>(w().backend()).nullAudio();
        const auto* s = audio.stream(global.currentsong);
        return s ? s->gain : -1;
    }
    // The step after close() lets the janitor notice that the box is gone. It counts as a frame,
    // so closeTalk() followed by steps(14) is 15 frames.
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // SetUp runs once per test, not once per loop case, so without this a flag or a janitor who
    // has already spoken would carry into the next case.
    void fresh() {
        resetGameState();
        make();
    }
};

// ---- mopping

class Mopping : public Janitors {
protected:
    // Janitor and player share y 200, so their distance is playerX - 200: 279 puts him 79 px away
    // and 281 puts him 81 px away.
    void room(double playerX) {
        load("rmSequence7Downstairs", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHouse\n"
                                      "at 200 200 objJanitorClean\nat " +
                                          std::to_string(playerX) + " 200 objPlayerMouseHouse\n");
    }
};

TEST_F(Mopping, HeSpeaksOnceToAPlayerWithin80PxWithoutHoldingHim) {
    struct Case {
        double playerX;
        bool speaks;
    };
    for (const Case c : {Case{279, true}, Case{281, false}}) {
        fresh();
        room(c.playerX);
        steps(2);
        const auto* box = one<objPhoneConversation>();
        ASSERT_EQ(box != nullptr, c.speaks) << c.playerX;
        EXPECT_EQ(one<objJanitorClean>()->smirked, c.speaks ? 1 : 0) << c.playerX;
        // The far case has no box, so it must stop before the checks that read through the
        // pointer.
        if (!c.speaks) continue;
        EXPECT_EQ(box->sprite, sprGolvikFace);
        EXPECT_EQ(one<objPlayerMouseHouse>()->active, 1) << "a box hold, not a freeze";
        closeTalk();
        // The player has not moved and is still 79 px away, so distance alone would let the
        // janitor speak again.
        steps(30);
        EXPECT_EQ(count<objPhoneConversation>(), 0) << "he speaks once";
    }
}

TEST_F(Mopping, HisLineLowersTheMusicTo035In65FramesAndItComesBackWhenTheBoxCloses) {
    room(250);
    sxeasy_play("Track.mp3");
    global.mvol = 0.8;
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    // Falling from 1 to 0.35 in 65 frames is 0.01 a frame. After 1 + 63 frames about 0.36 is left,
    // which times the volume of 0.8 is 0.288, just above the final 0.28.
    steps(63);
    EXPECT_GT(musicGain(), 0.35 * 0.8 + 1e-6) << "still falling";
    steps(10);
    EXPECT_NEAR(musicGain(), 0.35 * 0.8, 0.01 * 0.8);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    closeTalk();
    steps(14);
    EXPECT_NEAR(musicGain(), 0.8, 1e-6);
    EXPECT_GE(one<objJanitorClean>()->vol, 1);
}

TEST_F(Mopping, HeIsGoneOnTheWayBackFromAShop) {
    // Set before the room loads so that it already holds when the janitor is created. At 50 px the
    // player would otherwise be close enough to be spoken to.
    global.revisit = 1;
    room(250);
    steps(2);
    EXPECT_EQ(count<objJanitorClean>(), 0);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
}

// ---- vacuuming

class Vacuuming : public Janitors {
protected:
    // Must match the janitor's position in the room text below, because roomAt() measures from
    // here.
    static constexpr double kJx = 200, kJy = 300;
    objPWalkWindow* walker() { return one<objPWalkWindow>(); }
    // The suite under its fight controller, the walker out on the ledge at (x, y).
    void room(double wx, double wy) {
        load("rmHotelSuite", "size 640 640\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffector amount=180\n"
                             "at 200 300 objJanitorVacuum\n");
        auto* wk = w().create<objPWalkWindow>(wx, wy);
        wk->sprite_index = sprPWalkLedge;
    }
    // Directions are in degrees with 90 pointing up the screen, where y gets smaller: distance 60
    // at 90 puts the walker at (200, 240).
    void roomAt(double distance, double direction) {
        room(kJx + lengthdir_x(distance, direction), kJy + lengthdir_y(distance, direction));
    }
};

TEST_F(Vacuuming, HeSpeaksOnlyToAWalkerCloseAndToHisRightAtMost15DegreesUp) {
    struct Case {
        const char* what;
        double distance, direction;
        bool speaks;
    };
    // The accepted angles run upward from level only: 14 passes and 16 fails, but 355, just 5
    // degrees below, fails too. The cases at 90 and 270 are nearer than the accepted ones, so they
    // fail by direction alone.
    const Case cases[] = {
        {"level with him, close", 70, 0, true},
        {"a little above the horizontal", 70, 14, true},
        {"too steep above", 70, 16, false},
        {"a little below the horizontal", 70, 355, false},
        {"directly above", 60, 90, false},
        {"directly below", 60, 270, false},
        {"level but too far", 81, 0, false},
    };
    for (const Case& c : cases) {
        fresh();
        roomAt(c.distance, c.direction);
        steps(2);
        EXPECT_EQ(count<objPhoneConversation>(), c.speaks ? 1 : 0) << c.what;
        EXPECT_EQ(walker()->active, c.speaks ? 0 : 1) << c.what;
        EXPECT_EQ(count<objEffectorHouse>(), c.speaks ? 1 : 0) << c.what;
    }
}

TEST_F(Vacuuming, AfterHisLineAndAPauseTheFightControllerIsBackAndTheCameraStays) {
    roomAt(70, 5);
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(one<objPhoneConversation>()->sprite, sprTavrinFace);
    // The house effector also counts as an objEffector, so exactly one here means that it replaced
    // the fight's controller and did not join it.
    ASSERT_EQ(count<objEffector>(), 1);
    ASSERT_TRUE(one<objEffector>()->is<objEffectorHouse>());
    EXPECT_EQ(one<objEffector>()->amount, 180) << "no fade-in for the line";
    steps(120);  // the camera settles on the frozen walker
    closeTalk();
    steps(14);
    auto* vac = one<objJanitorVacuum>();
    EXPECT_EQ(vac->state, 1) << "still pausing";
    EXPECT_EQ(walker()->active, 0);
    // A copy, so the camera's later moves do not change what it is compared with.
    const View before = w().views()[0];
    steps(1);
    EXPECT_EQ(vac->state, 2);
    EXPECT_EQ(vac->smirked, 1);
    EXPECT_EQ(walker()->active, 1);
    ASSERT_EQ(count<objEffector>(), 1);
    const objEffector* fx = one<objEffector>();
    EXPECT_FALSE(fx->is<objEffectorHouse>());
    EXPECT_EQ(fx->amount, 180);
    EXPECT_GT(fx->blackx, 0) << "the letterbox withdraws instead of vanishing";
    EXPECT_LE(fx->blackx, 15);
    EXPECT_NEAR(w().views()[0].x, before.x, 0.5);
    EXPECT_NEAR(w().views()[0].y, before.y, 0.5);
    steps(60);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "the scene runs once";
}

TEST_F(Vacuuming, HisLineLowersTheMusicAndItComesBack) {
    roomAt(70, 0);
    sxeasy_play("Track.mp3");
    steps(80);
    EXPECT_NEAR(musicGain(), 0.35, 0.01);
    closeTalk();
    steps(14);
    EXPECT_NEAR(musicGain(), 1, 1e-6);
}

TEST_F(Vacuuming, WithNoPlayerNothingHappens) {
    roomAt(70, 0);
    // Removed before the first step, so the janitor never sees a walker who stood well inside his
    // range.
    walker()->instance_destroy();
    steps(5);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    EXPECT_EQ(one<objJanitorVacuum>()->state, 0);
}

}  // namespace

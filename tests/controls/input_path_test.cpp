// The live input path from a real start: one decision a frame from what is connected and what the player
// touched, and each of the three paths (keyboard and mouse, pad, touch) carrying a player from the title
// through a talk, a walk, a fight and a score screen.
#include <cmath>
#include <functional>
#include <string>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/core.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/startup.hpp"
#include "core/touch_controller.hpp"
#include "enemies/enemies.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "player/player.hpp"
#include "progression/pause.hpp"
#include "progression/score_screens.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using test::StartPath;

class InputPath : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        phoneExtensionReset();
        TestWorld::SetUp();
    }
    void TearDown() override {
        TestWorld::TearDown();
        phoneExtensionReset();
        resetGameState();
    }
    Input& in() { return w().input(); }
    void tapKey(int code) {
        in().setKey(code, true);
        steps(1);
        in().setKey(code, false);
        steps(1);
    }
    // The title's options page, reached with the keys as a player does.
    void openOptions() {
        for (int code : {vk::down, vk::down, vk::enter}) {
            tapKey(code);
            steps(4);
        }
    }
    // The mouse at an offset from the middle of the display, where the aim point is measured from.
    void pointAt(double dx, double dy) {
        in().mouseDisplayX = display_get_width() / 2.0 + dx;
        in().mouseDisplayY = display_get_height() / 2.0 + dy;
    }
    int touchControls() { return count<obj_mobile_buttons>() + count<obj_mobile_stick>(); }
};

const char* name(LiveInput p) {
    return p == LiveInput::Keyboard ? "keyboard" : p == LiveInput::Pad ? "pad" : "touch";
}

// One run, event after event: each row says what the player does and the path the next frame takes.
TEST_F(InputPath, TheLivePathFollowsWhatIsConnectedAndTouched) {
    startAsPlayer();
    auto* title = one<objTitle>();
    ASSERT_TRUE(title);
    struct Row {
        const char* what;
        std::function<void()> act;
        LiveInput path;
    };
    const Row rows[] = {
        {"nothing connected", [] {}, LiveInput::Keyboard},
        {"a pad plugged in", [&] { in().pads[0].connected = true; }, LiveInput::Pad},
        {"the pad pulled out", [&] { in().pads[0].connected = false; }, LiveInput::Keyboard},
        {"a phone controller connects", [] { phoneExtensionConnect(true); }, LiveInput::Pad},
        {"and goes", [] { phoneExtensionConnect(false); }, LiveInput::Keyboard},
        {"a finger on the touch screen",
         [&] {
             in().touchScreen = true;
             in().setFinger(0, true, 4, 4);
         },
         LiveInput::Touch},
        {"a key while the finger is down", [&] { tapKey('Q'); }, LiveInput::Touch},
        {"the finger lifts, then a key",
         [&] {
             in().setFinger(0, false, 4, 4);
             steps(1);
             tapKey('Q');
         },
         LiveInput::Keyboard},
        {"a pad plugged in during touch",
         [&] {
             in().setFinger(1, true, 9, 9);
             steps(1);
             in().setFinger(1, false, 9, 9);
             steps(1);
             in().pads[0].connected = true;
         },
         LiveInput::Touch},
        {"a button of that pad",
         [&] {
             in().setPadButton(0, PadButton::X, true);
             steps(1);
             in().setPadButton(0, PadButton::X, false);
         },
         LiveInput::Pad},
        // Options, then its item 0: the pad is turned off for the run, connected or not.
        {"OFF in the options with the pad in",
         [&] {
             openOptions();
             ASSERT_EQ(title->level, objTitle::Options);
             tapKey(vk::enter);
         },
         LiveInput::Keyboard},
        {"YES on the warning page",
         [&] {
             ASSERT_EQ(title->level, objTitle::Options) << "OFF held, and the item offers the warning again";
             EXPECT_EQ(title->alt[0], global.localiz[37] + global.localiz[39]);
             tapKey(vk::enter);
             ASSERT_EQ(title->level, objTitle::Warning);
             tapKey(vk::left);
             tapKey(vk::enter);
         },
         LiveInput::Pad},
    };
    for (const Row& r : rows) {
        r.act();
        steps(2);
        EXPECT_EQ(name(liveInput()), std::string(name(r.path))) << r.what;
        EXPECT_EQ(global.xbox, r.path == LiveInput::Keyboard ? 0 : 1) << r.what;
        EXPECT_EQ(touchControls() > 0, r.path == LiveInput::Touch) << r.what << ": touch controls on screen";
    }
    EXPECT_TRUE(save().exists("xbox")) << "YES writes the marker";
    EXPECT_EQ(title->alt[0], global.localiz[37] + global.localiz[38]);
}

// The title's OFF is a choice for the run: it deletes the marker and a pad plugged in later is ignored too.
TEST_F(InputPath, OffInTheOptionsHoldsAndDeletesTheMarker) {
    ASSERT_TRUE(save().touch("xbox"));
    startAsPlayer(StartPath::Pad);
    auto* title = one<objTitle>();
    ASSERT_TRUE(title);
    EXPECT_EQ(liveInput(), LiveInput::Pad);
    openOptions();
    ASSERT_EQ(title->level, objTitle::Options);
    tapKey(vk::enter);
    EXPECT_FALSE(save().exists("xbox"));
    in().pads[0].connected = false;
    steps(5);
    in().pads[0].connected = true;
    steps(60);
    EXPECT_EQ(liveInput(), LiveInput::Keyboard);
    EXPECT_EQ(title->level, objTitle::Options);
    EXPECT_EQ(title->alt[0], global.localiz[37] + global.localiz[39]) << "the item stays OFF";
}

// A pad plugged in and pulled out under a player changes nothing he holds.
TEST_F(InputPath, SwitchingKeepsTheHeldWeapon) {
    startAsPlayer();
    load("rmPathArmed", "size 320 240\nat 100 120 objPlayerMouse sprite_index=sprPWalkM16 ammo=17\n");
    steps(2);
    const auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    const Id id = p->id;
    for (bool pad : {true, false}) {
        in().pads[0].connected = pad;
        steps(3);
        ASSERT_TRUE(w().exists(id));
        EXPECT_EQ(p->sprite_index, sprPWalkM16);
        EXPECT_EQ(p->ammo, 17);
    }
}

// What a desktop player does with keys and mouse, each in a floor of its own entered from a real start with
// nothing connected.
TEST_F(InputPath, TheKeyboardAndMouseTwinsAnswerFromARealStart) {
    struct Row {
        const char* what;
        const char* layout;
        std::function<void()> act;
        std::function<bool()> done;
    };
    double x0 = 0, y0 = 0;
    auto player = [&] { return one<objPlayerMouse>(); };
    auto hold = [&](int key, int frames) {
        in().setKey(key, true);
        steps(frames);
        in().setKey(key, false);
        steps(1);
    };
    auto click = [&](MouseButton b) {
        in().setMouse(b, true);
        steps(1);
        in().setMouse(b, false);
        steps(2);
    };
    const Row rows[] = {
        {"W, A, S, D walk", "at 160 120 objPlayerMouse\n",
         [&] {
             x0 = player()->x;
             y0 = player()->y;
             hold('D', 10);
             hold('S', 10);
         },
         [&] { return player()->x > x0 + 10 && player()->y > y0 + 10; }},
        {"and so do the keys bound in their place", "at 160 120 objPlayerMouse\n",
         [&] {
             global.leftkey = keyText(vk::left);
             x0 = player()->x;
             hold(vk::left, 10);
         },
         [&] { return player()->x < x0 - 10; }},
        {"the mouse aims", "at 160 120 objPlayerMouse\n",
         [&] {
             pointAt(0, -100);
             steps(3);
         },
         [&] { return std::abs(player()->dir - 90) < 1; }},
        {"the right button takes a weapon from the floor",
         "at 160 120 objPlayerMouse\nat 164 120 objWeapon image_index=4\n",
         [&] { click(MouseButton::Right); }, [&] { return player()->sprite_index != sprPWalkUnarmed; }},
        {"and throws the one held", "at 160 120 objPlayerMouse sprite_index=sprPWalkBat\n",
         [&] { click(MouseButton::Right); }, [&] { return count<objWeaponThrow>() == 1; }},
        {"the left button fires", "at 160 120 objPlayerMouse sprite_index=sprPWalkM16 ammo=30\n",
         [&] {
             in().setMouse(MouseButton::Left, true);
             steps(3);
             in().setMouse(MouseButton::Left, false);
         },
         [&] { return player()->ammo < 30; }},
        {"Space finishes a man on the floor",
         "at 160 120 objPlayerMouse\nat 164 120 objKnockedOut sprite_index=sprEGetUp\n",
         [&] {
             in().setKey(vk::space, true);
             steps(1);
             in().setKey(vk::space, false);
             steps(60);
         },
         [&] { return count<objKnockedOut>() == 0; }},
        {"R restarts after a death", "at 160 120 objPlayerMouse\n",
         [&] {
             const double px = player()->x, py = player()->y;
             player()->instance_destroy();
             w().create<objPlayerDead>(px, py);
             steps(2);
             hold(kRestartKey, 1);
         },
         [&] { return one<objEffector>() && one<objEffector>()->fade == 1; }},
    };
    startAsPlayer();
    int n = 0;
    for (const Row& r : rows) {
        load("rmPathKeys" + std::to_string(n++), std::string("size 320 240\n") + r.layout);
        steps(40);  // the room's fade-in
        ASSERT_TRUE(player()) << r.what;
        r.act();
        EXPECT_TRUE(r.done()) << r.what;
        EXPECT_EQ(global.xbox, 0) << r.what;
    }
}

// The pause menu from a real start: Escape opens it and the walking keys move its cursor.
TEST_F(InputPath, EscapePausesAndTheKeysMoveThePauseCursor) {
    startAsPlayer();
    load("rmPathPause", "size 320 240\nat 160 120 objPlayerMouse\nat 20 20 objEnemy\n");
    steps(40);
    tapKey(vk::escape);
    steps(3);
    ASSERT_EQ(room(), rmPause);
    auto* menu = one<objPause>();
    ASSERT_TRUE(menu);
    const double at = menu->select;
    in().setKey('S', true);
    steps(2);
    in().setKey('S', false);
    steps(2);
    EXPECT_NE(menu->select, at) << "the cursor stays on Resume";
}

// A new game from a real start with the mouse: a click takes START GAME, and the right button held skips the
// tutorial to the part title.
TEST_F(InputPath, TheMouseStartsAGameAndHoldingTheRightButtonSkipsTheTutorial) {
    startAsPlayer();
    in().setMouse(MouseButton::Left, true);
    steps(1);
    in().setMouse(MouseButton::Left, false);
    for (int f = 0; f < 240 && room() != rmTutorial; ++f) steps(1);
    ASSERT_EQ(room(), rmTutorial);
    steps(60);
    in().setMouse(MouseButton::Right, true);
    for (int f = 0; f < 400 && room() == rmTutorial; ++f) steps(1);
    in().setMouse(MouseButton::Right, false);
    EXPECT_EQ(room(), rmPart);
}

// ---- the three paths from a real start

class ByPath : public InputPath, public ::testing::WithParamInterface<StartPath> {
protected:
    StartPath path() const { return GetParam(); }
    obj_mobile_buttons* touchButton(TouchAction a) {
        for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>())
            if (b->action() == a) return b;
        ADD_FAILURE() << "no touch button for that action";
        return nullptr;
    }
    // The confirm of the path: the left mouse button, the pad's A, or a tap on the touch shot button.
    void confirm() {
        switch (path()) {
            case StartPath::Keyboard:
                in().setMouse(MouseButton::Left, true);
                steps(1);
                in().setMouse(MouseButton::Left, false);
                steps(2);
                return;
            case StartPath::Pad:
                in().setPadButton(0, PadButton::A, true);
                steps(2);
                in().setPadButton(0, PadButton::A, false);
                steps(2);
                return;
            case StartPath::Touch:
                if (obj_mobile_buttons* b = touchButton(TouchAction::Shot)) {
                    const double bx = b->x, by = b->y;
                    in().setFinger(2, true, bx, by);
                    steps(3);
                    in().setFinger(2, false, bx, by);
                    steps(2);
                }
                return;
        }
    }
    bool until(const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) steps(1);
        return done();
    }
    // Walks right for 20 frames: D, the pad's stick, or a finger pushing the touch stick.
    void walkRight() {
        switch (path()) {
            case StartPath::Keyboard:
                in().setKey('D', true);
                steps(20);
                in().setKey('D', false);
                break;
            case StartPath::Pad:
                in().setPadAxis(0, PadAxis::LeftX, 1);
                steps(20);
                in().setPadAxis(0, PadAxis::LeftX, 0);
                break;
            case StartPath::Touch: {
                obj_mobile_stick* stick = nullptr;
                for (obj_mobile_stick* s : w().all<obj_mobile_stick>())
                    if (s->right == 0) stick = s;
                ASSERT_TRUE(stick);
                const double sx = stick->x, sy = stick->y;
                in().setFinger(3, true, sx, sy);
                steps(2);
                in().setFinger(3, true, sx + 16, sy);
                steps(20);
                in().setFinger(3, false, sx + 16, sy);
                break;
            }
        }
        steps(1);
    }
    // Fires to the right for up to `frames` frames: the left button aimed by the mouse, the pad's right
    // trigger, or the touch shot button held.
    void fireRight(int frames) {
        switch (path()) {
            case StartPath::Keyboard:
                pointAt(100, 0);
                steps(2);
                in().setMouse(MouseButton::Left, true);
                steps(frames);
                in().setMouse(MouseButton::Left, false);
                break;
            case StartPath::Pad:
                in().setPadAxis(0, PadAxis::RightX, 1);
                in().setPadAxis(0, PadAxis::TriggerRight, 1);
                steps(frames);
                in().setPadAxis(0, PadAxis::TriggerRight, 0);
                in().setPadAxis(0, PadAxis::RightX, 0);
                break;
            case StartPath::Touch:
                if (obj_mobile_buttons* b = touchButton(TouchAction::Shot)) {
                    const double bx = b->x, by = b->y;
                    in().setFinger(2, true, bx, by);
                    steps(frames);
                    in().setFinger(2, false, bx, by);
                }
                break;
        }
        steps(2);
    }
};

TEST_P(ByPath, FromTheTitleThroughATalkAWalkAFightAndAScoreScreen) {
    startAsPlayer(path());
    const std::string on = test::startPathName(path());
    const LiveInput live = path() == StartPath::Keyboard ? LiveInput::Keyboard
                           : path() == StartPath::Pad    ? LiveInput::Pad
                                                         : LiveInput::Touch;
    ASSERT_EQ(liveInput(), live) << on;

    // The title: START GAME is the first item, and the path's confirm takes it.
    steps(10);
    confirm();
    ASSERT_TRUE(until([] { return room() == rmTutorial; }, 240)) << on << ": START GAME never left the title";

    // The host's first talk: one confirm turns one page, then the rest are read through.
    ASSERT_TRUE(until([&] { return count<objPhoneConversation>() > 0; }, 120)) << on;
    steps(20);
    const auto* talk = one<objPhoneConversation>();
    const double page = talk->current;
    confirm();
    steps(20);
    ASSERT_TRUE(one<objPhoneConversation>()) << on;
    EXPECT_EQ(talk->current, page + 1) << on << ": the page did not turn";
    for (int n = 0; n < 20 && count<objPhoneConversation>() > 0; ++n) {
        confirm();
        steps(15);
    }
    ASSERT_EQ(count<objPhoneConversation>(), 0) << on << ": the talk never ended";

    // A walk.
    ASSERT_TRUE(until([&] { return one<objPlayerMouse>() != nullptr; }, 60)) << on;
    const double x0 = one<objPlayerMouse>()->x;
    walkRight();
    EXPECT_GT(one<objPlayerMouse>()->x, x0 + 20) << on << ": the player did not walk";

    // A fight, in a floor of its own: a gunman's back to a player holding a rifle.
    load("rmPathFight",
         "size 480 240\nat 120 120 objPlayerMouse sprite_index=sprPWalkM16 ammo=30\n"
         "at 220 120 objEnemy sprite_index=sprEWalkUnarmed direction=0\n");
    steps(2);
    ASSERT_EQ(count<objEnemy>(), 1);
    fireRight(30);
    EXPECT_EQ(count<objEnemy>(), 0) << on << ": the shot killed nobody";

    // A score screen, paged on to the grading.
    w().room_goto(rmScore);
    steps(2);
    ASSERT_TRUE(one<objScoreStats>()) << on;
    EXPECT_TRUE(until(
        [&] {
            if (room() == rmScoreDetails) return true;
            confirm();
            return room() == rmScoreDetails;
        },
        400))
        << on << ": the score screen never paged on";
}

INSTANTIATE_TEST_SUITE_P(Paths, ByPath, ::testing::Values(StartPath::Keyboard, StartPath::Pad, StartPath::Touch),
                         [](const ::testing::TestParamInfo<StartPath>& i) {
                             return std::string(test::startPathName(i.param));
                         });

}  // namespace

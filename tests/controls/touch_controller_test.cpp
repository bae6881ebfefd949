/*
 * Runs the touch controller inside small test rooms and checks what it does each step and at each
 * room change: making the touch controls, choosing the auto-aim target, reading the language and
 * layout files, and recording rooms. Tests set shared flags, fingers or files, advance the world
 * with steps(), then read the global state and the live instances. Most of that state is global
 * and outlives a room, so the fixture resets it before and after each test. controller_connected
 * at 0 means touch is in use, and the controls appear only some steps after it is set.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/controls.hpp"
#include "core/game_state.hpp"
#include "core/touch_controller.hpp"
#include "core/globals.hpp"
#include "text/conversation.hpp"
#include "story/story.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "engine/input.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Counts the GUI phases drawn, and those with the touch controls up.
struct objTouchGuiProbe : Instance {
    VM_CLASS(objTouchGuiProbe, Instance)
    static inline int drawn = 0, withControls = 0;
    // Persistent, so the probe goes on counting after the room it was placed in is left; the drive
    // test needs counts from both sides of the change.
    void create() override { persistent = true; }
    void drawGui() override {
        ++drawn;
        // Asked inside the GUI phase itself, so the answer belongs to the very frame being drawn.
        if (touchControlsShown()) ++withControls;
    }
};
VM_REGISTER(objTouchGuiProbe)

using RoomList = std::vector<std::pair<RoomId, bool>>;

class Controller : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        TestWorld::TearDown();
    }
    static void reset() { resetGameState(); }
    static ControlsGlobals& controls() { return global; }
    // A room holding the controller, as the first room of the run does.
    RoomId start(const std::string& more = "") {
        // The extra text is appended as further lines of the room, so each line in it has to end
        // with a line break.
        return load("rmCtlA", "size 640 480\nat 0 0 obj_mobilecontroller\n" + more);
    }
    void go(RoomId r) {
        // room_goto() is followed by one step because the change takes effect as the world
        // advances; callers may look at the new room as soon as this returns.
        w().room_goto(r);
        steps(1);
    }
    int touchControls() { return count<obj_mobile_buttons>() + count<obj_mobile_stick>(); }
    void put(int f, double x, double y) { w().input().setFinger(f, true, x, y); }
    void lift(int f) {
        const Finger& at = w().input().fingers[f];
        // The finger comes up at its last position, so lifting it adds no movement that a control
        // could read as a drag.
        w().input().setFinger(f, false, at.guiX, at.guiY);
    }
    void key(int code) {
        // The key is down for exactly one step and is up again before the next, so a test sees a
        // single press.
        w().input().setKey(code, true);
        steps(1);
        w().input().setKey(code, false);
    }
};

TEST_F(Controller, TheLinkButtonsOpenTheirPages) {
    start();
    auto& backend = dynamic_cast<NullBackend&>(w().backend());
    w().create<object851>(0, 0)->mousePressed(static_cast<int>(MouseButton::Left));
    w().create<object852>(0, 0)->mousePressed(static_cast<int>(MouseButton::Right));
    w().create<object852>(0, 0)->mousePressed(static_cast<int>(MouseButton::Left));
    // Three presses, but only two pages: the right press in the middle must be ignored. The
    // assertion stops the test before the two indexes below could run past the end.
    ASSERT_EQ(backend.openedUrls.size(), 2u) << "a right press opens nothing";
    EXPECT_NE(backend.openedUrls[0], backend.openedUrls[1]);
    for (const std::string& page : backend.openedUrls) EXPECT_EQ(page.rfind("https://", 0), 0u) << page;
}

TEST_F(Controller, LowersImmortalityAndTheLoadFlagEveryStep) {
    start();
    controls().immortal = 1;
    global.after_game_load = 1;
    steps(1);
    EXPECT_EQ(controls().immortal, 0);
    EXPECT_EQ(global.after_game_load, 0);
}

TEST_F(Controller, ReadsTheLanguageFromItsFileAndFallsBackToEnglish) {
    start();
    struct Case {
        std::optional<std::string> file;
        double index;
    };
    // Only a value that reads as 1 selects index 1, with blanks around it allowed. Out of range
    // (2, -1), not a number, empty, too large or no file at all gives index 0.
    const Case cases[] = {{std::nullopt, 0}, {"1", 1}, {" 1\n", 1}, {"0", 0}, {"2", 0},
                          {"-1", 0},         {"ru", 0}, {"", 0},     {"1e300", 0}};
    for (const Case& c : cases) {
        const std::string what = c.file.value_or("(no file)");
        // Without the removal, a case with no file would read what an earlier one left behind.
        if (c.file) ASSERT_TRUE(save().writeText("lang.meow", *c.file));
        else save().remove("lang.meow");
        // The file is read while a controller is being created, so one made and destroyed on the
        // spot is enough and no step is needed.
        w().create<obj_mobilecontroller>(0, 0)->instance_destroy();
        EXPECT_EQ(global.current_lang, c.index) << what;
        EXPECT_EQ(currentLanguageCode(), c.index == 1 ? "ru" : "en") << what;
        EXPECT_EQ(*save().readText("lang.meow"), c.index == 1 ? "1" : "0") << what << ": the file keeps the index in use";
        EXPECT_FALSE(global.localiz.empty()) << what;
    }
}

TEST_F(Controller, TouchControlsComeAfterTheEnableButtonInEveryRoomButTheControlsScreen) {
    start("at 100 100 object853\n");
    const RoomId other = w().defineRoom("rmCtlB", "size 320 240\nat 50 50 object853\n");
    steps(3);
    EXPECT_EQ(touchControls(), 0) << "off until the button is pressed";
    EXPECT_EQ(controls().controller_connected, 1);

    // The button's picture stands above and right of its position.
    w().input().mouseRoomX = 110;
    w().input().mouseRoomY = 90;
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    steps(1);
    EXPECT_EQ(count<object853>(), 0);
    EXPECT_EQ(controls().controller_connected, 0);
    EXPECT_EQ(count<obj_mobile_stick>(), 2);
    EXPECT_EQ(count<obj_mobile_buttons>(), 6);
    // Further steps in the same room must not add to the 2 sticks and 6 buttons already there.
    steps(5);
    EXPECT_EQ(touchControls(), 8) << "one set a room";

    go(other);
    EXPECT_EQ(touchControls(), 8);
    EXPECT_EQ(count<object853>(), 0) << "a later copy of the button removes itself";
    go(rmControls);
    steps(3);
    EXPECT_EQ(touchControls(), 0);
    go(other);
    EXPECT_EQ(touchControls(), 0) << "the layout editor of rmControls holds them back for three frames";
    // One step has already passed inside go(), so these four carry the room past the three frames
    // of waiting.
    steps(4);
    EXPECT_EQ(touchControls(), 8);
}

TEST_F(Controller, RecordsEveryRoomEnteredWithItsPersistence) {
    const RoomId a = start();
    EXPECT_EQ(global.rooms, (RoomList{{a, false}}));
    // Set after the first entry was recorded: the list keeps false for that visit and gets true
    // for the return, so each entry holds the value at the time of entering.
    w().room_set_persistent(a, true);
    go(rmPause);
    go(a);
    EXPECT_EQ(global.rooms, (RoomList{{a, false}, {rmPause, false}, {a, true}}));
    EXPECT_EQ(count<obj_mobilecontroller>(), 1);
}

TEST_F(Controller, APauseFingerHeldAcrossARoomChangeDoesNotKeepPauseHeld) {
    start();
    const RoomId other = w().defineRoom("rmCtlB", "size 320 240\n");
    controls().controller_connected = 0;
    // Gives the controls time to appear; a finger put down earlier would not find a pause button
    // under it.
    steps(3);
    const TouchControlEntry pause = *defaultTouchLayout().find("pause");
    put(0, pause.xx - 5, pause.yy);
    steps(1);
    ASSERT_EQ(checkbutton(0, 6), 1);

    // Finger 0 is still down here. The new room must start with the pause flag at 0 and must not
    // let the new button claim the old touch; otherwise pause would look held straight away.
    go(other);
    EXPECT_EQ(controls().mobile_touch_pause, 0);
    EXPECT_EQ(checkbutton(0, 5) + checkbutton(0, 6), 0);
    steps(3);
    EXPECT_EQ(controls().mobile_touch_pause, 0) << "the finger still down was never this room's button's";
    lift(0);
    steps(1);
    put(0, pause.xx - 5, pause.yy);
    steps(1);
    EXPECT_EQ(controls().mobile_touch_pause, 1) << "a new touch works as ever";
}

TEST_F(Controller, MakesTheControlsOfTheLayoutFile) {
    struct Case {
        const char* what;
        std::string file;
        int sticks, buttons;
        double shotScale, alpha;
    };
    const std::string stick = R"({"xx": 30, "yy": 138, "xscale": 2, "yscale": 2, "sprite": "spr_stick"})";
    const std::string shot = R"({"xx": 300, "yy": 128, "xscale": 0.5, "yscale": 0.5, "sprite": "mobile_shot"})";
    // A file without brightness counts as old, so its shot scale of 0.5 becomes 2.4 and the alpha
    // is 0.4. With brightness 0.8 it counts as new and that value becomes the alpha of every
    // control. The 0 for the shot scale in the second row is not compared, since that layout makes
    // no buttons.
    const Case cases[] = {
        {"an old file", R"({"stickl": )" + stick + R"(, "shot": )" + shot + "}", 1, 1, 2.4, 0.4},
        {"sticks alone, made once", R"({"stickl": )" + stick + R"(, "stickr": )" + stick + R"(, "brightness": 0.8})",
         2, 0, 0, 0.8},
        {"not JSON", "{{{", 2, 6, defaultTouchLayout().find("shot")->xscale, 0.4},
    };
    for (const Case& c : cases) {
        make();
        reset();
        // The layout has to be in place before start(), because the controls made in that room are
        // built from it.
        ASSERT_TRUE(save().writeText(kTouchLayoutFile, c.file));
        start();
        controls().controller_connected = 0;
        steps(4);
        EXPECT_EQ(count<obj_mobile_stick>(), c.sticks) << c.what;
        EXPECT_EQ(count<obj_mobile_buttons>(), c.buttons) << c.what;
        for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>()) {
            EXPECT_EQ(b->image_alpha, c.alpha) << c.what;
            if (b->action() == TouchAction::Shot) {
                EXPECT_EQ(b->first_xscale, c.shotScale) << c.what;
            }
        }
        for (obj_mobile_stick* s : w().all<obj_mobile_stick>()) EXPECT_EQ(s->image_alpha, c.alpha) << c.what;
    }
}

TEST_F(Controller, AButtonDoesOnlyWhatItsPictureNames) {
    // The layout names the picture; a name that is not a button's picture gives a button that writes nothing.
    ASSERT_TRUE(save().writeText(kTouchLayoutFile, R"({
        "auto": {"xx": 100, "yy": 100, "xscale": 2, "yscale": 2, "sprite": "mobile_grab"},
        "far": {"xx": 200, "yy": 100, "xscale": 2, "yscale": 2, "sprite": "sprSolid"},
        "but2": {"xx": 100, "yy": 50, "xscale": 2, "yscale": 2, "sprite": "mobile_immortal"}})"));
    start();
    controls().controller_connected = 0;
    steps(2);
    ASSERT_EQ(count<obj_mobile_buttons>(), 3);
    std::vector<TouchAction> actions;
    for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>()) actions.push_back(b->action());
    // The picture decides, not the key: the entry called auto carries the grab picture and so acts
    // as grab, while the other two names give no action.
    EXPECT_EQ(actions, (std::vector{TouchAction::Grab, TouchAction::None, TouchAction::None}));

    const ControlsGlobals& g = controls();
    // The two buttons without an action are pressed first, while every flag is 0, so any flag they
    // wrote would show in the sum. Only then does the third finger press the one that acts.
    put(0, 200, 100);
    put(1, 100, 50);
    steps(2);
    EXPECT_EQ(g.mobile_touch_grab + g.mobile_touch_aimfar + g.mobile_touch_autoaim + g.mobile_touch_shot, 0);
    put(2, 100, 100);
    steps(1);
    EXPECT_EQ(g.mobile_touch_grab, 1);
    EXPECT_EQ(g.mobile_touch_autoaim, 0);
}

class AutoAim : public Controller {
protected:
    // The player at (100, 100), a hostile to its right with `between` standing between them, another below.
    // Both are of the code-less hostile kind and the player is the bare parent kind, so nothing moves.
    void SetUp() override {
        Controller::SetUp();
        const ObjectType hostile = stand_in::type<10>("objMiscEnemy");
        const std::string layout = "at 100 100 objPlayer\nat 300 100 objMiscEnemy\nat 100 300 objMiscEnemy\n";
        // The optional obstacle at (200, 92) falls between the player at x 100 and the hostile at
        // x 300. The member has to be filled before this runs, as a derived fixture does.
        start(layout + (between.empty() ? "" : "at 200 92 " + between + "\n"));
        controls().controller_connected = 0;
        controls().canmobilecreate = 0;  // no touch controls, which would clear the toggle as they appear
        // The hostiles are told apart by their order in the room text. Ids are kept rather than
        // pointers, since a derived fixture destroys one of the two.
        right = w().nth(hostile, 0)->id;
        below = w().nth(hostile, 1)->id;
        // The aim starts 10 units from the right hostile and about 276 from the one below, so
        // which is nearest is beyond doubt.
        aimAt(290, 100);
    }
    void aimAt(double x, double y) {
        global.mousex = x;
        global.mousey = y;
    }
    Id target() const { return global.enemy; }
    std::string between;
    Id right, below;
};

TEST_F(AutoAim, PicksTheNearestToTheAimAndPicksAgainWhenAsked) {
    steps(1);
    EXPECT_EQ(target(), kNoTarget) << "off";
    controls().mobile_touch_autoaim = 1;
    steps(1);
    EXPECT_EQ(target(), right);
    EXPECT_EQ(controls().checkautoagain, 0);
    steps(3);
    EXPECT_EQ(target(), right);

    // A request for a new pick first drops the target and chooses only on the following step,
    // hence one step with no target in between, even when the same hostile wins again.
    controls().checkautoagain = 1;
    steps(1);
    EXPECT_EQ(target(), kNoTarget);
    steps(1);
    EXPECT_EQ(target(), right);

    // Now the lower hostile is about 14 units from the aim and the right one about 269. The change
    // takes two steps as well: drop, then pick.
    aimAt(110, 290);
    steps(1);
    EXPECT_EQ(target(), kNoTarget) << "no longer the nearest of its kind";
    steps(1);
    EXPECT_EQ(target(), below);

    controls().mobile_touch_autoaim = 0;
    steps(1);
    EXPECT_EQ(target(), kNoTarget);
}

TEST_F(AutoAim, APadLockOnOutlivesTheControllersStep) {
    controls().controller_connected = 1;
    // The target is set by hand with the touch toggle off. With a pad connected the controller
    // must leave it alone, whereas with touch in use the toggle going off clears it.
    global.enemy = below;
    steps(3);
    EXPECT_EQ(target(), below);
}

class AutoAimBehind : public AutoAim, public ::testing::WithParamInterface<std::pair<const char*, bool>> {
protected:
    void SetUp() override {
        // Has to come before the base set-up, which builds the room text from it.
        between = GetParam().first;
        AutoAim::SetUp();
        // With the lower hostile gone, the right one is the only candidate; otherwise a hidden
        // right hostile would simply be replaced by the one below.
        w().find(below)->instance_destroy();
    }
};

TEST_P(AutoAimBehind, OnlySolidWallsHideATarget) {
    controls().mobile_touch_autoaim = 1;
    // Checked over three steps, so a target that is picked and dropped in turn would fail too.
    for (int i = 0; i < 3; ++i) {
        steps(1);
        EXPECT_EQ(target(), GetParam().second ? right : kNoTarget) << GetParam().first << " step " << i;
    }
}

// The flag in each pair says whether the hostile can still be targeted through that wall: the two
// solid ones hide it, glass and soft walls do not.
INSTANTIATE_TEST_SUITE_P(Walls, AutoAimBehind,
                         ::testing::Values(std::pair{"objSolid", false}, std::pair{"objWallBrickV", false},
                                           std::pair{"objGlassPanelV", true}, std::pair{"objWallSoftV", true}));

TEST_F(Controller, ScriptedScenesAndTheTutorialRefuseRestart) {
    const RoomId a = start();
    steps(1);
    EXPECT_EQ(controls().perehod, 0);
    go(rmTutorial);
    EXPECT_EQ(controls().perehod, 1);
    EXPECT_EQ(global.maskindex, 3);
    // Pause is entered from the tutorial, where the value is 1. Coming from the plain room it
    // would be 0 either way and prove nothing.
    go(rmPause);
    EXPECT_EQ(controls().perehod, 1) << "the pause room keeps the paused room's value";
    go(a);
    EXPECT_EQ(controls().perehod, 0);
}

TEST_F(Controller, RestartingTheRunStartsAFreshController) {
    start();
    controls().controller_connected = 0;
    steps(2);
    ASSERT_EQ(touchControls(), 8);
    // Raised by hand so that the zeros checked below can only come from the restart.
    controls().mobile_touch_shot = controls().mobile_touch_autoaim = 1;
    key('4');
    // The first room hands over to the next at once.
    const RoomId second = w().room_next(RoomId{0});
    EXPECT_EQ(w().room(), second);
    EXPECT_EQ(count<obj_mobilecontroller>(), 1);
    EXPECT_EQ(touchControls(), 0);
    EXPECT_EQ(controls().mobile_touch_shot + controls().mobile_touch_autoaim, 0);
    EXPECT_EQ(global.rooms, (RoomList{{second, false}}));
}

TEST_F(Controller, TouchStaysOnAfterQuittingToTheTitle) {
    start("at 100 100 object853\n");
    steps(1);
    // Calls the press handler directly, so no pointer position or button picture matters here.
    one<object853>()->mousePressed(static_cast<int>(MouseButton::Left));
    steps(2);
    ASSERT_EQ(touchControls(), 8);
    // The pause menu's Quit restarts the run from its first room (a tap: a key would switch touch off).
    w().game_restart();
    steps(1);
    EXPECT_EQ(controls().controller_connected, 0) << "touch is on after the restart";
    EXPECT_EQ(touchControls(), 8) << "the room after the first one gets a fresh set";
    // A second restart shows that the touch choice is carried over again and not just once.
    w().game_restart();
    steps(1);
    EXPECT_EQ(touchControls(), 8) << "and after a second restart";
}

TEST_F(Controller, DuringAConversationOnlyTheShotAndPauseButtonsStay) {
    start();
    controls().controller_connected = 0;
    steps(3);
    ASSERT_EQ(touchControls(), 8);
    const TouchControlEntry stick = *defaultTouchLayout().find("stickl");
    put(0, stick.xx, stick.yy);
    steps(2);
    ASSERT_EQ(controls().device_used_figers[0], 1) << "the left stick holds the finger";

    // The conversation begins while finger 0 rests on the left stick, so the stick has to release
    // a finger that never came up.
    w().create<objPhoneConversation>(0, 0);
    steps(1);
    std::vector<std::string> shown;
    for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>())
        if (b->visible) shown.push_back(b->button_name);
    EXPECT_EQ(shown, (std::vector<std::string>{"shot", "pause"}));
    for (obj_mobile_stick* s : w().all<obj_mobile_stick>()) EXPECT_FALSE(s->visible);
    EXPECT_EQ(controls().mobile_touch_left + controls().mobile_touch_right, 0) << "the stick let go as it stepped aside";
    const TouchControlEntry grab = *defaultTouchLayout().find("but2");
    put(1, grab.xx, grab.yy);
    steps(2);
    EXPECT_EQ(controls().mobile_touch_grab, 0) << "a button stepped aside takes no finger";
    // Lifted before the conversation closes, or the finger would lie on the grab button when it
    // returns.
    lift(1);

    for (objPhoneConversation* c : w().all<objPhoneConversation>()) c->close();
    // The same finger, never lifted, moves 12 units to the right, which is 12/16 of the stick's
    // reach and enough to raise the right flag. The stick picks it up again without a new touch.
    put(0, stick.xx + 12, stick.yy);
    steps(3);
    for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>()) EXPECT_TRUE(b->visible) << b->button_name;
    for (obj_mobile_stick* s : w().all<obj_mobile_stick>()) EXPECT_TRUE(s->visible);
    EXPECT_EQ(controls().mobile_touch_right, 1) << "the thumb still on the stick walks again";
    lift(0);
    steps(2);
    EXPECT_EQ(controls().device_used_figers[0], 0);
}

TEST_F(Controller, TheControlsAreOnEveryFrameShownOfADrive) {
    // A story room's controller changes the room in its drawing, at the end of the fade the car starts.
    start();
    const RoomId house = w().defineRoom("rmCtlHouse", "size 384 216\nat 0 0 objEffectorHouse\nat 0 0 objTouchGuiProbe\n");
    const RoomId card = w().defineRoom("rmCtlCard", "size 480 270\n");
    controls().controller_connected = 0;
    go(house);
    steps(40);
    objEffectorHouse* fx = one<objEffectorHouse>();
    ASSERT_NE(fx, nullptr);
    // Starts the fade by hand, so no car has to be driven to reach the room change.
    fx->amount = 180;
    fx->next = 1;
    fx->nextroom = card;
    fx->fade = 1;
    // The frame count and the probe's static counters are taken at the same moment, so both sides
    // measure the same stretch.
    const std::uint64_t shown = w().frames_shown();
    objTouchGuiProbe::drawn = objTouchGuiProbe::withControls = 0;
    // The limit of 40 steps makes a fade that never ends fail at the assertion below instead of
    // hanging the test.
    for (int n = 0; n < 40 && w().room() != card; ++n) steps(1);
    ASSERT_EQ(w().room(), card);
    steps(5);
    // Two equalities together cover each frame: the shown frames match the GUI phases drawn, and
    // all of those had the controls up. A frame shown without a GUI phase would break the first,
    // one without controls the second.
    EXPECT_EQ(w().frames_shown() - shown, static_cast<std::uint64_t>(objTouchGuiProbe::drawn))
        << "a frame was shown without its touch controls";
    EXPECT_EQ(objTouchGuiProbe::withControls, objTouchGuiProbe::drawn);
}

}  // namespace

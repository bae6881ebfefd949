/*
 * Drives the controls room through simulated input and checks its two faces: the list of control
 * rows and the touch layout editor. Both fixtures reset the shared control settings, load a small
 * start room and enter rmControls, so a test begins with exactly one of the two objects alive.
 * Input is set on the world and takes effect when frames are stepped, so the frame counts are part
 * of what is tested: waits after a key, demo switches, fades and a hold countdown. Results are
 * read from the live object, from global and from the files in the save area.
 */
#include <string>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "controls/layout_editor.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/input.hpp"
#include "progression/controls_screen.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class ControlsScreen : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Assigning through the base reference replaces just the ControlsGlobals part of global,
        // so bindings made by an earlier test are gone while the rest of global stays as it was.
        // It comes before the room is entered, because the room picks its screen on entry.
        static_cast<ControlsGlobals&>(global) = {};
        global.xbox = 1;
        global.controller_connected = 1;
        global.localiz = interfaceTable("en").texts;  // the screen's rows are interface texts
        load("rmCsStart", "size 64 64\n");
        w().room_goto(rmControls);
        steps(1);
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(count<obj_customize_control>(), 0);
    }
    objShowControls& s() { return *screen(); }
    // Null once the room has been left, so s() may be used only while the controls room is up.
    objShowControls* screen() { return one<objShowControls>(); }
    // Presses a key for one frame, then lets `after` frames pass.
    void key(int code, int after = 4) {
        // A call takes 1 + after frames. With after at 0 the key is released but no frame has yet
        // run with it up.
        w().input().setKey(code, true);
        steps(1);
        w().input().setKey(code, false);
        steps(after);
    }
    // The second frame, with the stick centred, ends the push. Without it the next push would be
    // taken for the same one still held and would not move.
    void stick(double x) {
        w().input().setPadAxis(0, PadAxis::LeftX, x);
        steps(1);
        w().input().setPadAxis(0, PadAxis::LeftX, 0);
        steps(1);
    }
    // Enter on the walking row, on the keyboard path where it rebinds; the test goes on with the pad.
    void startRebinding() {
        // On the pad path Enter does not rebind the walking row, so the path is switched just for
        // the press. The 10 frames after it use up the wait that Enter sets, so the next key is
        // accepted. The restart row is started the same way.
        global.xbox = 0;
        key(vk::enter, 10);
        global.xbox = 1;
    }
    // Calls the row change directly, so no frame passes and the demo timer does not advance. It
    // moves right only and wraps after row 14, so going from 8 to 6 takes 13 calls. The row must
    // be from 0 to 14 and the screen must not be fading out, or the loop never ends.
    void goToRow(int row) {
        while (static_cast<int>(s().select) != row) scrXboxControlsRight(s());
    }
};

TEST_F(ControlsScreen, TheStickWrapsTheRowsAndEachPushActsOnce) {
    // One push left from row 0 lands on 14, the last of the fifteen rows, and one push right wraps
    // back to 0.
    stick(-0.9);
    EXPECT_EQ(s().select, 14);
    stick(0.9);
    EXPECT_EQ(s().select, 0);
    w().input().setPadAxis(0, PadAxis::LeftX, 0.9);
    steps(20);
    w().input().setPadAxis(0, PadAxis::LeftX, 0);
    EXPECT_EQ(s().select, 1) << "a held push is one step";
    EXPECT_EQ(s().sprite_index, sprPWalkUnarmed);
}

TEST_F(ControlsScreen, PropsComeWithTheirRowsAndTheirDemoPhases) {
    // No frame runs between the row change and the count, so the prop has to be made inside the
    // row change itself.
    goToRow(1);
    ASSERT_EQ(count<objAnsweringMachine>(), 1) << "Interact places its machine at once";
    EXPECT_FALSE(one<objAnsweringMachine>()->visible) << "the screen draws its props itself";
    scrXboxControlsRight(s());
    EXPECT_EQ(count<objAnsweringMachine>(), 0);
    scrXboxControlsRight(s());
    EXPECT_EQ(count<objWeapon>(), 1) << "Pick Up places its floor weapon at once";
    goToRow(8);
    EXPECT_EQ(count<objWeapon>(), 0);
    EXPECT_EQ(count<objKnockedOut>(), 0) << "Finish Enemy's body comes with the next demo switch";
    // Counting the entry frame, the waits in this test end at about frames 96, 186, 276 and 366,
    // so each one crosses a single switch of the 90-frame demo. Changing one wait shifts the phase
    // that all later checks see.
    steps(95);  // the demo timer started at entry, not at the row change
    EXPECT_EQ(s().sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(count<objKnockedOut>(), 1);
    steps(90);
    EXPECT_EQ(s().sprite_index, sprPAttackBash);
    EXPECT_EQ(count<objKnockedOut>(), 0);

    goToRow(6);  // Throw: the knife is thrown, then taken again
    steps(90);
    EXPECT_EQ(s().sprite_index, sprPWalkUnarmed);
    ASSERT_EQ(count<objWeaponThrow>(), 1);
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 5);
    steps(90);
    EXPECT_EQ(s().sprite_index, sprPWalkKnife);
    // Neither count can be negative, so a sum of 0 proves that both the thrown knife and a floor
    // weapon are absent.
    EXPECT_EQ(count<objWeaponThrow>() + count<objWeapon>(), 0);
}

TEST_F(ControlsScreen, TheInteractDemoTakesThePhoneAndHoldsIt) {
    goToRow(1);
    steps(110);  // past the demo switch at 90, and four frames of taking the phone
    EXPECT_EQ(s().sprite_index, sprPTakePhone);
    EXPECT_EQ(s().image_index, 3);
    EXPECT_EQ(one<objAnsweringMachine>()->sprite_index, sprDrawersH24PhoneOff);
    steps(90);
    EXPECT_EQ(s().sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(one<objAnsweringMachine>()->sprite_index, sprDrawersH24Phone) << "the machine stays across phases";
}

TEST_F(ControlsScreen, RebindingTheWalkingKeysWaitsAfterEachPressAndWritesAllFive) {
    global.xbox = 0;
    // Only 3 frames pass here, which leaves the wait set by Enter still running for the next
    // press.
    key(vk::enter, 2);
    ASSERT_EQ(s().edit, 1);
    key('I', 0);  // the wait of 10 that Enter set has not run out
    EXPECT_EQ(global.upkey, "W");
    steps(10);
    // Two frames pass in this call, so X arrives too early and is dropped. If it were accepted it
    // would become the left key.
    key('I', 1);
    key('X', 4);  // inside the wait of 3 after the previous key
    EXPECT_EQ(global.leftkey, "A");
    // The default 4 frames after each key outlast the wait of 3, so J, K and L bind left, down and
    // right in turn. The last one ends the rebinding and writes the file, with the untouched R as
    // its fifth letter.
    for (int k : {'J', 'K', 'L'}) key(k);
    EXPECT_EQ(s().edit, 0);
    EXPECT_EQ(s().current, 0);
    EXPECT_EQ(*save().readText("keyboard.dat"), "IJKLR") << "up, left, down, right, restart";
    key('M');
    EXPECT_EQ(global.upkey, "I") << "a key outside a rebinding binds nothing";
}

// The rows name the live path's inputs, worded again when the path changes; on the pad path the walking row
// names the stick and Enter there rebinds nothing, while the restart row still takes a key.
TEST_F(ControlsScreen, TheRowsFollowTheLivePathAndOnlyTheKeyboardRebindsWalking) {
    EXPECT_EQ(s().control[0], "Left Thumbstick");
    EXPECT_EQ(s().condition[0], "");
    key(vk::enter, 12);
    EXPECT_EQ(s().edit, 0) << "no walking keys to bind on the pad";
    global.xbox = 0;
    // The rows are worded again in a frame, not at the moment the flag changes.
    steps(1);
    EXPECT_EQ(s().control[0], "W, A, S, D");
    EXPECT_EQ(s().condition[0], "[enter] to reconfigure");
    EXPECT_EQ(s().control[2], "Left Mouse Button");
    key(vk::enter, 12);
    EXPECT_EQ(s().edit, 1);
    global.xbox = 1;
    steps(1);
    EXPECT_EQ(s().control[2], "Right Trigger");
}

TEST_F(ControlsScreen, TheRestartRowTakesOneKeyAndControlKeysAreRefused) {
    goToRow(14);
    startRebinding();
    // A refused key leaves the rebinding open, so the T that follows is still taken as the restart
    // key.
    key(vk::backspace);
    EXPECT_EQ(global.restartkey, "R") << "a control character would break the one-line file";
    EXPECT_EQ(s().edit, 1);
    key('T');
    EXPECT_EQ(s().edit, 0);
    EXPECT_EQ(global.restartkey, "T");
    EXPECT_EQ(*save().readText("keyboard.dat"), "WASDT");
    key('Y');
    EXPECT_EQ(global.restartkey, "T");
}

TEST_F(ControlsScreen, MovingToTheRestartRowMidRebindingBindsRestartAndWritesTheWalkingKeysSoFar) {
    startRebinding();
    key('I');
    key('J');
    // The rebinding stays open across row changes and remembers its place: up and left are bound,
    // down is next. Q is pressed on a row that binds nothing, so down keeps its S.
    scrXboxControlsRight(s());
    key('Q');
    EXPECT_EQ(global.downkey, "S") << "on another row the rebinding waits";
    EXPECT_EQ(s().edit, 1);
    goToRow(14);
    key('P');
    EXPECT_EQ(s().edit, 0);
    EXPECT_EQ(*save().readText("keyboard.dat"), "IJSDP");
}

TEST_F(ControlsScreen, BackLeavesForTheTitleAndDropsARebindingUnwritten) {
    startRebinding();
    key('Q');
    w().input().setPadButton(0, PadButton::B, true);
    steps(1);
    w().input().setPadButton(0, PadButton::B, false);
    EXPECT_EQ(s().fade, 1);
    EXPECT_EQ(s().edit, 0);
    EXPECT_EQ(global.upkey, "Q") << "kept for the run";
    EXPECT_FALSE(save().exists("keyboard.dat"));
    // Together with the next wait this brackets the fade: the room must still be there 21 frames
    // after the press began and be gone by frame 41.
    steps(20);
    ASSERT_EQ(w().room(), rmControls) << "the fade-out falls by 5 a frame";
    steps(20);
    EXPECT_EQ(w().room(), rmMenu);
}

TEST_F(ControlsScreen, DuringTheFadeOutARowChangeOnlyClearsTheProps) {
    // The row has to be reached before the fade starts, since a row change no longer moves the
    // selection afterwards. Row 3 brings a floor weapon, which gives the later count something to
    // lose.
    goToRow(3);
    key(vk::escape, 1);  // the keyboard's way back
    ASSERT_EQ(s().fade, 1);
    scrXboxControlsRight(s());
    EXPECT_EQ(s().select, 3);
    EXPECT_EQ(count<objWeapon>(), 0);
}

// ---- the touch layout editor, which the same room shows while the touch controls are on

class LayoutEditor : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        static_cast<ControlsGlobals&>(global) = {};
        global.controller_connected = 0;
        // The tests compare against the default layout and use its positions, so it is put in
        // place before the editor's room opens.
        global.mobile_config = defaultTouchLayout();
        load("rmLeStart", "size 64 64\n");
        w().room_goto(rmControls);
        steps(2);
        ASSERT_NE(editor(), nullptr);
        ASSERT_EQ(count<objShowControls>(), 0);
    }
    obj_customize_control* editor() { return one<obj_customize_control>(); }
    // Sets the finger's state only; the editor sees it when a frame is stepped.
    void finger(bool down, double x, double y) { w().input().setFinger(0, down, x, y); }
    void tap(double x, double y) {
        finger(true, x, y);
        steps(1);
        finger(false, x, y);
        steps(1);
    }
    // Looks the control up on each call, so the result is current even after a reset has replaced
    // the layout. The key must exist, as the result of find is used unchecked.
    TouchControlEntry& entry(const char* key) { return *global.mobile_config.find(key); }
    // Holds finger 0 still until the room changes or `limit` frames pass; the frames held.
    int hold(double x, double y, int limit) {
        // The finger is still down when this returns, so the caller has to lift it. A result equal
        // to limit normally means that the room did not change.
        finger(true, x, y);
        int frames = 0;
        while (w().room() == rmControls && frames < limit) {
            steps(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(LayoutEditor, ATapOpensTheScalePageWhoseScaleStopsAtItsLimits) {
    EXPECT_EQ(global.canmobilecreate, 0);
    tap(entry("stickl").xx, entry("stickl").yy);
    ASSERT_EQ(editor()->contextmenu, 1);
    EXPECT_EQ(editor()->contextmenu_target, "stickl");
    // This loop and the ones like it tap more often than the range needs, so the value must rest
    // at its limit and not merely pass it.
    for (int i = 0; i < 15; ++i) tap(248.75, 160);
    EXPECT_DOUBLE_EQ(entry("stickl").xscale, 3) << "a stick stops at 3";
    for (int i = 0; i < 40; ++i) tap(92.75, 160);
    EXPECT_DOUBLE_EQ(entry("stickl").xscale, 0.1);
    EXPECT_DOUBLE_EQ(entry("stickl").yscale, 0.1);
    tap(50, 20);
    EXPECT_EQ(editor()->contextmenu, 0);

    // At once another control: a page press and a control press make no double tap.
    tap(entry("far").xx, entry("far").yy);
    ASSERT_EQ(editor()->contextmenu_target, "far");
    EXPECT_DOUBLE_EQ(entry("stickl").xscale, 0.1) << "the layout is kept";
    for (int i = 0; i < 40; ++i) tap(248.75, 160);
    EXPECT_DOUBLE_EQ(entry("far").xscale, 5) << "a button stops at 5";
}

TEST_F(LayoutEditor, AMoveOfMoreThanThreeUnitsDragsTheControlAndOpensNoPage) {
    const double x0 = entry("auto").xx, y0 = entry("auto").yy;
    finger(true, x0, y0);
    steps(1);
    // The straight distance here is about 4.24 units, so this counts as 3 or less only when each
    // axis is measured on its own.
    finger(true, x0 + 3, y0 - 3);
    steps(1);
    EXPECT_EQ(entry("auto").xx, x0) << "3 units or less is still a tap";
    finger(true, x0 + 30, y0 + 20);
    steps(2);
    EXPECT_DOUBLE_EQ(entry("auto").xx, x0 + 30) << "the anchor jumps to the finger";
    finger(false, x0 + 30, y0 + 20);
    steps(1);
    EXPECT_DOUBLE_EQ(entry("auto").yy, y0 + 20);
    EXPECT_EQ(editor()->contextmenu, 0);
}

TEST_F(LayoutEditor, ASwipeOnEmptySpaceSetsTheOpacityWithinItsBounds) {
    struct Case {
        // Each swipe starts at 0.4. Moving up 80 units adds 0.5 and gives 0.9. At that rate 140
        // units down would give -0.475, held at 0.05, and 180 units up would give 1.525, held at
        // 1.
        double from, to, brightness;
    } cases[] = {{120, 40, 0.9}, {40, 180, 0.05}, {180, 0, 1}};
    for (const Case& c : cases) {
        finger(true, 170, c.from);
        steps(1);
        finger(true, 170, c.to);
        steps(1);
        finger(false, 170, c.to);
        steps(2);
        EXPECT_NEAR(global.mobile_config.brightness, c.brightness, 1e-9) << c.from << " to " << c.to;
        global.mobile_config.brightness = 0.4;
        // The editor keeps its own working value beside the stored one, so both go back to 0.4
        // before the next case.
        editor()->newbrightness = 0.4;
        steps(20);  // no double tap with the next swipe
    }
}

TEST_F(LayoutEditor, HoldingEmptySpaceCountsDownSavesTheWholeLayoutAndLeaves) {
    EXPECT_EQ(hold(170, 100, 40), 40);
    finger(false, 170, 100);
    steps(2);
    EXPECT_EQ(editor()->timer_reset, 4) << "lifting the finger puts the countdown back";
    ASSERT_FALSE(save().exists("mobile_config.json"));
    // The eight controls together take 8/420, about 0.019, off the timer each frame, and 4 divided
    // by that is 210. The earlier 40 frames must not count, or the room would change sooner.
    const int frames = hold(170, 100, 400);
    EXPECT_EQ(w().room(), rmMenu);
    EXPECT_NEAR(frames, 210, 2) << "eight controls, 1/420 each a frame, from 4 to 0";
    ASSERT_TRUE(save().exists("mobile_config.json"));
    EXPECT_EQ(*save().readText("mobile_config.json"), touchLayoutFileText(defaultTouchLayout()));
    finger(false, 170, 100);
    steps(4);
    EXPECT_EQ(global.canmobilecreate, 1) << "three frames after the editor's room ends";
}

TEST_F(LayoutEditor, ADoubleTapOnEmptySpaceResetsButOnAControlOpensItsPage) {
    // Changes the layout both in memory and on disk, so the reset has to undo the two of them.
    entry("shot").xx = 11;
    save().writeText("mobile_config.json", touchLayoutFileText(global.mobile_config));
    tap(170, 100);
    // The two presses are 7 frames apart, close enough for a double tap.
    steps(5);
    tap(170, 100);
    steps(1);
    EXPECT_FALSE(save().exists("mobile_config.json"));
    EXPECT_EQ(global.mobile_config, defaultTouchLayout());
    ASSERT_EQ(count<obj_customize_control>(), 1);

    tap(entry("auto").xx, entry("auto").yy);
    tap(entry("auto").xx, entry("auto").yy);
    EXPECT_EQ(editor()->contextmenu, 1);
    EXPECT_EQ(editor()->contextmenu_target, "auto");
}

}  // namespace

/*
 * Exercises the sticks and buttons on their own, with no touch controller in the room. Helpers
 * build a control from its default layout entry, put() and lift() move fingers, and steps() lets
 * the control react. A control claims a finger by marking its slot in device_used_figers and
 * writes its result to the mobile_touch flags and axes, which the tests read back directly or
 * through leftthumb_x(), gettrigger_r() and checkbutton(). All of that is shared state, so it is
 * reset around each test.
 */
#include <string_view>

#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

// Touch controls made from the default layout, as the touch controller makes them, in an empty room.
class Touch : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        controls() = ControlsGlobals{};
        global.after_game_load = 0;
        load("rmTouchTest", "size 320 240\n");
    }
    void TearDown() override {
        controls() = ControlsGlobals{};
        TestWorld::TearDown();
    }
    static ControlsGlobals& controls() { return global; }

    // Returned by value, because the layout searched here is a temporary that is gone once the
    // statement ends.
    static TouchControlEntry entry(std::string_view key) { return *defaultTouchLayout().find(key); }
    obj_mobile_buttons* button(std::string_view key) {
        const TouchControlEntry e = entry(key);
        auto* b = w().create<obj_mobile_buttons>(e.xx, e.yy);
        b->configure(e);
        return b;
    }
    // A stick, past the frame in which it clears the touch state.
    obj_mobile_stick* stick(std::string_view key) {
        const TouchControlEntry e = entry(key);
        auto* s = w().create<obj_mobile_stick>(e.xx, e.yy);
        if (key == "stickr") s->right = 1;
        s->configure(e);
        // Fingers are put down only after these steps; a touch made sooner could be wiped by the
        // stick's own clearing.
        steps(2);
        return s;
    }
    void put(int f, double x, double y) { w().input().setFinger(f, true, x, y); }
    void lift(int f) {
        const Finger& at = w().input().fingers[f];
        w().input().setFinger(f, false, at.guiX, at.guiY);
    }
    double slot(int f) { return controls().device_used_figers[f]; }
};

TEST_F(Touch, LeftStickMovesTheThumbAxesAndReleasingReturnsThemToRest) {
    const TouchControlEntry e = entry("stickl");
    obj_mobile_stick* s = stick("stickl");
    const ControlsGlobals& g = controls();
    put(0, e.xx + 8, e.yy - 16);
    steps(3);  // claimed, then engaged, then read
    struct Case {
        double dx, dy;  // the finger from the anchor
        double x, y;    // the axes
        double right, left, down, up;
    };
    // An axis is the distance from the anchor divided by 16 and held to the range -1 to 1, so 8
    // gives 0.5 and 40 gives 1. The flags are coarser: -5 still reads as -0.3125 on the axis but
    // raises neither left nor right, while 7 down is enough for the down flag.
    const Case cases[] = {
        {8, -16, 0.5, -1, 1, 0, 0, 1},
        {40, 0, 1, 0, 1, 0, 0, 0},              // beyond the square: held to 16 units
        {-5, 7, -5.0 / 16, 7.0 / 16, 0, 0, 1, 0},  // inside the dead zone of the direction flags across
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        put(0, e.xx + c.dx, e.yy + c.dy);
        // One step is enough here, since the finger is already claimed and engaged from the three
        // steps above.
        steps(1);
        EXPECT_DOUBLE_EQ(g.mobile_touch_leftthumb_x, c.x) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(g.mobile_touch_leftthumb_y, c.y) << c.dx << "," << c.dy;
        EXPECT_EQ((std::array{g.mobile_touch_right, g.mobile_touch_left, g.mobile_touch_down, g.mobile_touch_up}),
                  (std::array{c.right, c.left, c.down, c.up}))
            << c.dx << "," << c.dy;
    }
    put(0, e.xx + 8, e.yy - 16);
    steps(1);
    EXPECT_EQ(leftthumb_x(), 0.5 * 24000);
    EXPECT_EQ(leftthumb_y(), 24000) << "the stick grows downward, the reading upward";

    lift(0);
    steps(2);
    EXPECT_EQ(g.mobile_touch_leftthumb_x, 0);
    EXPECT_EQ(g.mobile_touch_leftthumb_y, 0);
    EXPECT_EQ(g.mobile_touch_right + g.mobile_touch_up, 0);
    EXPECT_EQ(s->finger, -1);
    EXPECT_EQ(slot(0), 0);
}

TEST_F(Touch, AStickLiftedOutsideItsSquareLetsGoAndTheKnobGlidesHome) {
    const TouchControlEntry e = entry("stickl");
    obj_mobile_stick* s = stick("stickl");
    // Finger 1 is used, so the slot checked below shows that claims are kept by finger number.
    put(1, e.xx + 4, e.yy);
    steps(3);
    put(1, e.xx + 100, e.yy + 100);
    steps(1);
    EXPECT_EQ(s->_x, e.xx + 16) << "the knob follows the finger anywhere, held to 16 units";
    lift(1);
    steps(1);
    EXPECT_EQ(s->finger, -1);
    EXPECT_EQ(slot(1), 0);
    steps(2);
    EXPECT_GT(s->_x, e.xx) << "it glides, it does not jump";
    EXPECT_LT(s->_x, e.xx + 16);
    // After the glide the knob must rest exactly on its anchor, as the comparisons below allow no
    // remainder.
    steps(30);
    EXPECT_EQ(s->_x, e.xx);
    EXPECT_EQ(s->_y, e.yy);
    EXPECT_EQ(s->can1, 1);
}

TEST_F(Touch, RightStickJumpsFromRestThenFollowsWithALag) {
    const TouchControlEntry e = entry("stickr");
    stick("stickr");
    ControlsGlobals& g = controls();
    put(0, e.xx + 16, e.yy - 8);
    steps(3);
    EXPECT_DOUBLE_EQ(g.mobile_touch_rightthumb_x, 1);
    EXPECT_DOUBLE_EQ(g.mobile_touch_rightthumb_y, -0.5);
    put(0, e.xx - 16, e.yy - 8);
    steps(1);
    // Each step closes a fifth of the gap to the finger. The target is now -1, so 1 goes to 1 - 2
    // x 0.2 = 0.6 and then to 0.6 - 1.6 x 0.2 = 0.28. The other axis already equals its target and
    // stays.
    EXPECT_DOUBLE_EQ(g.mobile_touch_rightthumb_x, 0.6);
    steps(1);
    EXPECT_DOUBLE_EQ(g.mobile_touch_rightthumb_x, 0.28);
    EXPECT_DOUBLE_EQ(g.mobile_touch_rightthumb_y, -0.5);

    // Cleared first, so that the 1 found afterwards comes from letting go.
    g.checkautoagain = 0;
    lift(0);
    steps(2);
    EXPECT_EQ(g.checkautoagain, 1) << "letting go asks the auto-aim for a new target";
    EXPECT_EQ(g.mobile_touch_rightthumb_x, 0);
}

TEST_F(Touch, TwoFingersOnTwoButtonsAndASecondFingerOnAHeldOne) {
    obj_mobile_buttons* shot = button("shot");
    obj_mobile_buttons* grab = button("but2");
    const ControlsGlobals& g = controls();
    put(0, shot->first_x, shot->first_y);
    put(1, grab->first_x, grab->first_y);
    steps(1);
    EXPECT_EQ(shot->finger, 0);
    EXPECT_EQ(grab->finger, 1);
    EXPECT_EQ(g.mobile_touch_shot, 1);
    EXPECT_EQ(g.mobile_touch_grab, 1);
    EXPECT_EQ(gettrigger_r(), 200);
    EXPECT_EQ(checkbutton(0, 12), 1);

    put(2, shot->first_x + 2, shot->first_y);
    // Finger 2 lies on the shot button from here to the end. It must not take over when finger 0
    // lifts, as only a new touch may claim a button.
    steps(1);
    EXPECT_EQ(shot->finger, 0);
    EXPECT_EQ(slot(2), 0) << "the held button does not claim a second finger";
    lift(0);
    steps(1);
    EXPECT_EQ(g.mobile_touch_shot, 0) << "finger 2 still lies on it, but it was never the button's";
    EXPECT_EQ(g.mobile_touch_grab, 1);
    EXPECT_EQ(slot(0), 0);
    EXPECT_EQ(slot(1), 1);
}

TEST_F(Touch, AFingerThatSlidesOffAButtonKeepsItPressedUntilItComesUp) {
    obj_mobile_buttons* shot = button("shot");
    put(3, shot->first_x, shot->first_y);
    steps(1);
    // Far from the button: once claimed, it follows the finger being down and no longer where the
    // finger is.
    put(3, 10, 10);
    steps(5);
    EXPECT_EQ(controls().mobile_touch_shot, 1);
    EXPECT_EQ(shot->image_index, 1);
    lift(3);
    steps(1);
    EXPECT_EQ(controls().mobile_touch_shot, 0);
    EXPECT_EQ(shot->image_index, 0);
}

TEST_F(Touch, ButtonsAnswerWithinTheirHitArea) {
    // Circles of 15 x scale / 2 around the anchor; the toggles answer over their picture at its drawn scale.
    struct Case {
        const char* key;
        double dx, dy;
        bool claimed;
    };
    // The limits are 15 x 2 / 2 = 15 for shot and 15 x 1.6 / 2 = 12 for but2, each tried 0.1
    // inside and outside. The toggle's half size is 16 x 1.255 / 2 = 10.04, and its area is
    // square: the corner at (9.9, 9.9) is about 14 from the centre and still counts.
    const Case cases[] = {
        {"shot", -14.9, 0, true},  {"shot", -15.1, 0, false},  // scale 2
        {"but2", 0, 11.9, true},   {"but2", 0, 12.1, false},   // scale 1.6
        {"auto", 9.9, 9.9, true},  {"auto", 10.1, 0, false},   // 16 pixels at 1.25 + (1.3 - 1.25) x 0.1
    };
    for (const Case& c : cases) {
        obj_mobile_buttons* b = button(c.key);
        steps(1);
        put(0, b->first_x + c.dx, b->first_y + c.dy);
        steps(1);
        EXPECT_EQ(b->finger == 0, c.claimed) << c.key << " " << c.dx << "," << c.dy;
        lift(0);
        steps(1);
        // The button goes away and the state is reset before the next case, since the toggle case
        // leaves its flag on.
        b->instance_destroy();
        controls() = ControlsGlobals{};
    }
}

TEST_F(Touch, TogglesFlipAtEachTapAndHoldingChangesNothing) {
    obj_mobile_buttons* aim = button("auto");
    obj_mobile_buttons* far = button("far");
    const ControlsGlobals& g = controls();
    auto tap = [&](obj_mobile_buttons* b, int hold) {
        put(0, b->first_x, b->first_y);
        steps(hold);
        lift(0);
        steps(1);
    };
    tap(aim, 1);
    EXPECT_EQ(g.mobile_touch_autoaim, 1);
    tap(aim, 20);
    EXPECT_EQ(g.mobile_touch_autoaim, 0);
    // Held for 20 steps on the first tap: flipping once a step would end at 0 again, so the 1
    // proves a single flip for each touch.
    tap(far, 20);
    EXPECT_EQ(g.mobile_touch_aimfar, 1);
    EXPECT_EQ(far->image_index, 1);
    EXPECT_EQ(checkbutton(0, 9), 1) << "aim-far is held while on, with no finger on it";
}

}  // namespace

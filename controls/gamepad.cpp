/*
 * Adds up pad 0, the phone extension's indexed values and the touch globals into one reading for
 * each button, trigger and stick axis. Nothing is cached: each query sums its sources when called,
 * so it is as fresh as what the touch controls last wrote. The reset functions further down put
 * those touch globals back to zero.
 */
#include <algorithm>

#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/core.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {

// Touch buttons on screen take the right stick over from the pad and the extension.

double held(PadButton b) { return gamepad_button_check(0, b) ? 1.0 : 0.0; }
// Pad 1 counts only on the frame its button goes down.
double wentDownOnSecondPad(PadButton b) { return gamepad_button_check_pressed(1, b) ? 1.0 : 0.0; }
double ext(int index) { return getControllerValue(index); }

}  // namespace

// The result is a sum, not a flag: D-pad up held, extension 14 at 1 and the touch flag at 1 give
// 3, so compare it with zero. A negative pad reads as nothing; other pad numbers all read the same
// sources.
double checkbutton(int pad, int id) {
    if (pad < 0) return 0;
    const ControlsGlobals& g = global;
    using B = PadButton;
    switch (id) {
        case 1: return held(B::DpadUp) + ext(14) + g.mobile_touch_up;
        case 2: return held(B::DpadDown) + ext(15) + g.mobile_touch_down;
        case 3: return held(B::DpadLeft) + ext(16) + g.mobile_touch_left;
        case 4: return held(B::DpadRight) + ext(17) + g.mobile_touch_right;
        // Start and Back cross over on pad 1; the touch pause button and extension 18 and 19 are both.
        case 5: return held(B::Start) + wentDownOnSecondPad(B::Back) + ext(18) + ext(19) + g.mobile_touch_pause;
        case 6: return held(B::Back) + wentDownOnSecondPad(B::Start) + ext(18) + ext(19) + g.mobile_touch_pause;
        case 7: return held(B::LeftStick) + ext(20);
        case 8: return held(B::RightStick) + ext(21);
        case 9: return held(B::LeftShoulder) + ext(6) + g.mobile_touch_aimfar;
        case 11: return held(B::A) + ext(8) + g.mobile_touch_shot;
        case 12: return held(B::B) + ext(9) + g.mobile_touch_grab;
        case 13: return held(B::X) + ext(10);
        default: return 0;  // 10 (right shoulder) and 14 (Y) have no source
    }
}

int getid(int id) { return id; }

double gettrigger_l(double) {
    // The axis is clamped before the sum, so a negative reading cannot cancel the extension or a
    // touch. The sum itself is not: a half-pulled trigger gives 100, and with the touch flag at 1
    // it gives 300.
    const double pad = std::clamp(gamepad_axis_value(0, PadAxis::TriggerLeft), 0.0, 1.0);
    return (pad + ext(4) + global.mobile_touch_throw) * 200;
}

double gettrigger_r(double) {
    const double pad = std::clamp(gamepad_axis_value(0, PadAxis::TriggerRight), 0.0, 1.0);
    return (pad + ext(5) + global.mobile_touch_shot) * 200;
}

double leftthumb_x(double) {
    // The D-pad overrides the analog sources, and right wins if both sides are held.
    if (gamepad_button_check(0, PadButton::DpadRight)) return 20000;
    if (gamepad_button_check(0, PadButton::DpadLeft)) return -20000;
    return (gamepad_axis_value(0, PadAxis::LeftX) + ext(0) + ext(12) + global.mobile_touch_leftthumb_x) * 24000;
}

double leftthumb_y(double) {
    if (gamepad_button_check(0, PadButton::DpadDown)) return -20000;
    if (gamepad_button_check(0, PadButton::DpadUp)) return 20000;
    // The engine and the touch stick grow downward, the extension upward.
    return (-gamepad_axis_value(0, PadAxis::LeftY) + ext(1) + ext(13) - global.mobile_touch_leftthumb_y) * 24000;
}

double rightthumb_x(double) {
    if (instance_exists(obj<obj_mobile_buttons>())) return global.mobile_touch_rightthumb_x * 20000;
    return (gamepad_axis_value(0, PadAxis::RightX) + ext(2)) * 20000;
}

double rightthumb_y(double) {
    if (instance_exists(obj<obj_mobile_buttons>())) return global.mobile_touch_rightthumb_y * -20000;
    return (-gamepad_axis_value(0, PadAxis::RightY) + ext(3)) * 20000;
}

// Assigning also restores the list to its full length, whatever it was before.
void clearFingerSlots() { global.device_used_figers.assign(kTouchFingers, 0.0); }

void reset_buttons() {
    ControlsGlobals& g = global;
    clearFingerSlots();
    g.mobile_touch_shot = 0;
    g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
    g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
    g.mobile_touch_autoaim = g.mobile_touch_aimfar = 0;
}

// Unlike reset_buttons, this also clears grab, throw, pause and the left stick, but leaves the
// finger slots alone; switchTouchOff therefore calls clearFingerSlots as well.
void clearTouchFlags() {
    ControlsGlobals& g = global;
    g.mobile_touch_shot = g.mobile_touch_aimfar = g.mobile_touch_pause = g.mobile_touch_grab = 0;
    g.mobile_touch_throw = g.mobile_touch_autoaim = 0;
    g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
    g.mobile_touch_leftthumb_x = g.mobile_touch_leftthumb_y = 0;
    g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
}

void dllinit() {}

// liveInput reports the keyboard from here until scrInputPath next decides.
void dllfree() { global.xbox = 0; }

// Which of the three input paths is live: keyboard and pointer, a pad, or the touch controls (which feed the
// pad path). One decision a frame, taken before the key and pointer events, so a pad plugged in or pulled out
// changes the path at once and nothing the player holds or reads is lost with it.
#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {

bool anyFingerDown() {
    for (int f = 0; f < Input::kFingers; ++f)
        if (device_mouse_check_button(f)) return true;
    return false;
}

// A finger on a touch screen (not the mouse standing in for finger 0) came down this frame.
bool realFingerPressed() {
    if (!input().touchScreen) return false;
    for (int f = 0; f < Input::kFingers; ++f)
        if (device_mouse_check_button_pressed(f)) return true;
    return false;
}

bool padButtonPressed() {
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (gamepad_button_check_pressed(0, PadButton(b))) return true;
    return false;
}

}  // namespace

void switchTouchOff() {
    ControlsGlobals& g = global;
    g.controller_connected = 1;
    g.obj853_destroy = 0;
    removeTouchControls();
    clearFingerSlots();
    clearTouchFlags();
}

void scrInputPath() {
    ControlsGlobals& g = global;
    if (realFingerPressed()) {
        g.controller_connected = 0;
        g.obj853_destroy = 1;  // the enable button has nothing left to offer
    } else if (g.controller_connected == 0 && !anyFingerDown() &&
               (keyboard_check_pressed(vk::anykey) || padButtonPressed())) {
        switchTouchOff();
    }
    const bool pad = (gamepad_is_connected(0) || isControllerConnected()) && g.padoff == 0;
    g.xbox = g.controller_connected == 0 || pad ? 1 : 0;
}

LiveInput liveInput() {
    if (global.xbox != 1) return LiveInput::Keyboard;
    return global.controller_connected == 0 ? LiveInput::Touch : LiveInput::Pad;
}

/*
 * Answers the game's questions about keys, mouse, pads and touch from the button states held in
 * the current world's Input. Nothing is polled here: answers change only when something writes to
 * that Input, as mouse_clear does. Key, pad and finger numbers pass through a helper that yields
 * null when out of range, which the callers turn into false or 0, whereas mouse buttons index
 * their array directly by enum value.
 */
#include "engine/input.hpp"

#include "engine/backend.hpp"
#include "engine/world.hpp"

namespace vm {

Input& input() { return world().input(); }

namespace {
const ButtonState* key(int k) {
    if (k < 0 || k >= Input::kKeys) return nullptr;
    return &input().keys[k];
}
// `edge` is a pointer to member, so one loop serves down, pressed and released.
bool anyKey(bool ButtonState::*edge) {
    for (const auto& k : input().keys)
        if (k.*edge) return true;
    return false;
}
const PadState* pad(int p) { return p >= 0 && p < 2 ? &input().pads[p] : nullptr; }
const Finger* finger(int f) { return f >= 0 && f < Input::kFingers ? &input().fingers[f] : nullptr; }
}  // namespace

bool keyboard_check(int k) {
    // anykey (1) and nokey (0) are also valid slots among the 256, so they are caught before key()
    // would read them as ordinary keys.
    if (k == vk::anykey) return anyKey(&ButtonState::down);
    if (k == vk::nokey) return !anyKey(&ButtonState::down);
    auto* s = key(k);
    return s && s->down;
}
bool keyboard_check_pressed(int k) {
    if (k == vk::anykey) return anyKey(&ButtonState::pressed);
    auto* s = key(k);
    return s && s->pressed;
}
bool keyboard_check_released(int k) {
    if (k == vk::anykey) return anyKey(&ButtonState::released);
    auto* s = key(k);
    return s && s->released;
}
bool mouse_check_button(MouseButton b) { return input().mouse[static_cast<int>(b)].down; }
bool mouse_check_button_pressed(MouseButton b) { return input().mouse[static_cast<int>(b)].pressed; }
bool mouse_check_button_released(MouseButton b) { return input().mouse[static_cast<int>(b)].released; }
// Writes the fields directly because set(false) would raise a released edge. A later setMouse(b,
// false) raises none either, as down is already false.
void mouse_clear(MouseButton b) {
    auto& s = input().mouse[static_cast<int>(b)];
    s.pressed = s.released = false;
    s.down = false;
}
bool gamepad_is_connected(int p) {
    auto* s = pad(p);
    return s && s->connected;
}
bool gamepad_button_check(int p, PadButton b) {
    auto* s = pad(p);
    return s && s->buttons[static_cast<int>(b)].down;
}
bool gamepad_button_check_pressed(int p, PadButton b) {
    auto* s = pad(p);
    return s && s->buttons[static_cast<int>(b)].pressed;
}
bool gamepad_button_check_released(int p, PadButton b) {
    auto* s = pad(p);
    return s && s->buttons[static_cast<int>(b)].released;
}
double gamepad_axis_value(int p, PadAxis a) {
    auto* s = pad(p);
    return s ? s->axes[static_cast<int>(a)] : 0.0;
}
bool device_mouse_check_button(int f) {
    auto* s = finger(f);
    return s && s->touch.down;
}
bool device_mouse_check_button_pressed(int f) {
    auto* s = finger(f);
    return s && s->touch.pressed;
}
bool device_mouse_check_button_released(int f) {
    auto* s = finger(f);
    return s && s->touch.released;
}
double device_mouse_x_to_gui(int f) {
    auto* s = finger(f);
    return s ? s->guiX : 0.0;
}
double device_mouse_y_to_gui(int f) {
    auto* s = finger(f);
    return s ? s->guiY : 0.0;
}

bool url_open(const std::string& address) { return world().backend().openUrl(address); }

}  // namespace vm

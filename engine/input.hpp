// Input state for one frame: keyboard, pointer, two gamepads and four touch fingers. The SDL backend fills
// it from events, tests and the simulator write it directly; game code reads it through the functions below.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vm {

// Key codes as the game uses them: letters and digits by their upper-case character codes.
namespace vk {
inline constexpr int backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18, escape = 27,
                     space = 32, left = 37, up = 38, right = 39, down = 40, f1 = 112, f2 = 113, f3 = 114, f4 = 115,
                     f5 = 116, f6 = 117, f7 = 118, f8 = 119, f9 = 120, f10 = 121, f11 = 122, f12 = 123,
                     anykey = 1, nokey = 0;
}

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// Pad buttons in SDL_GameController order.
enum class PadButton {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown,
    DpadLeft, DpadRight, Count
};
// Axes: sticks -1..1, triggers 0..1.
enum class PadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct ButtonState {
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    void set(bool d) {
        if (d && !down) pressed = true;
        if (!d && down) released = true;
        down = d;
    }
    void endFrame() { pressed = released = false; }
};

struct PadState {
    bool connected = false;
    std::array<ButtonState, static_cast<int>(PadButton::Count)> buttons{};
    std::array<double, static_cast<int>(PadAxis::Count)> axes{};
};

struct Finger {
    ButtonState touch;
    double guiX = 0, guiY = 0;  // in GUI coordinates
};

struct Input {
    static constexpr int kKeys = 256;
    static constexpr int kFingers = 4;
    std::array<ButtonState, kKeys> keys{};
    int lastKey = 0;
    std::array<ButtonState, 3> mouse{};
    double mouseDisplayX = 0, mouseDisplayY = 0;  // on the display (window pixels)
    double mouseRoomX = 0, mouseRoomY = 0;        // in room coordinates through view 0
    std::array<PadState, 2> pads{};
    std::array<Finger, kFingers> fingers{};
    bool touchScreen = false;  // false: the mouse acts as finger 0

    void setKey(int key, bool down) {
        if (key < 0 || key >= kKeys) return;
        if (down && !keys[key].down) lastKey = key;
        keys[key].set(down);
    }
    void setMouse(MouseButton b, bool down) { mouse[static_cast<int>(b)].set(down); }
    void setPadButton(int pad, PadButton b, bool down) {
        if (pad >= 0 && pad < 2) pads[pad].buttons[static_cast<int>(b)].set(down);
    }
    void setPadAxis(int pad, PadAxis a, double v) {
        if (pad >= 0 && pad < 2) pads[pad].axes[static_cast<int>(a)] = v;
    }
    void setFinger(int f, bool down, double gx, double gy) {
        if (f < 0 || f >= kFingers) return;
        fingers[f].touch.set(down);
        fingers[f].guiX = gx;
        fingers[f].guiY = gy;
    }
    // Clears the "this frame" edges; called once a frame has used them.
    void endFrame() {
        for (auto& k : keys) k.endFrame();
        for (auto& m : mouse) m.endFrame();
        for (auto& p : pads)
            for (auto& b : p.buttons) b.endFrame();
        for (auto& f : fingers) f.touch.endFrame();
    }
    // Releases everything (focus lost, run restart).
    void clear() { *this = Input{}; }
};

Input& input();

// The game's reading of input.
bool keyboard_check(int key);
bool keyboard_check_pressed(int key);
bool keyboard_check_released(int key);
bool mouse_check_button(MouseButton b);
bool mouse_check_button_pressed(MouseButton b);
bool mouse_check_button_released(MouseButton b);
void mouse_clear(MouseButton b);
bool gamepad_is_connected(int pad);
bool gamepad_button_check(int pad, PadButton b);
bool gamepad_button_check_pressed(int pad, PadButton b);
bool gamepad_button_check_released(int pad, PadButton b);
double gamepad_axis_value(int pad, PadAxis a);
bool device_mouse_check_button(int finger);
bool device_mouse_check_button_pressed(int finger);
bool device_mouse_check_button_released(int finger);
double device_mouse_x_to_gui(int finger);
double device_mouse_y_to_gui(int finger);
// Opens a web page in the player's browser; false when the platform cannot.
bool url_open(const std::string& address);

}  // namespace vm

/*
 * Keeps the input state in step with SDL: events change keys, buttons and fingers as they arrive,
 * while sticks, triggers and the mouse's room position are read once at the end of a poll. handle
 * takes one event at a time and remembers the pointer in output pixels; endPoll then maps that
 * pointer, so it belongs after the last event. Pads and fingers arrive under SDL's ids and are
 * looked up in small slot tables, whose indexes are the pad and finger numbers written to Input.
 */
#include "engine/backend/sdl/sdl_input.hpp"

#include <algorithm>

namespace vm {

// Takes the position as a fraction of the box and scales it to the GUI: with boxX 80, boxW 640 and
// guiW 320, pixel 400 gives 160. Nothing is clamped, so pixel 0 gives -40, left of the GUI. A box
// without size gives 0 instead of a division by zero.
void PointerMapping::windowToGui(double px, double py, double& gx, double& gy) const {
    gx = boxW > 0 ? (px - boxX) / boxW * guiW : 0;
    gy = boxH > 0 ? (py - boxY) / boxH * guiH : 0;
}

// Goes by way of the screen, because screenToRoom expects screen coordinates and not window
// pixels.
void PointerMapping::windowToRoom(double px, double py, double& rx, double& ry) const {
    const double sx = boxW > 0 ? (px - boxX) / boxW * screenW : 0;
    const double sy = boxH > 0 ? (py - boxY) / boxH * screenH : 0;
    screenToRoom.apply(sx, sy, rx, ry);
}

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    for (auto* p : pads_)
        if (p) SDL_GameControllerClose(p);
}

int SdlInput::key_code(SDL_Keycode k) {
    // Letters and digits become their upper-case ASCII codes, so SDLK_c gives 'C', 67.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::f1 + (k - SDLK_F1);
    switch (k) {
        case SDLK_LEFT: return vk::left;
        case SDLK_UP: return vk::up;
        case SDLK_RIGHT: return vk::right;
        case SDLK_DOWN: return vk::down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return vk::enter;
        case SDLK_ESCAPE: return vk::escape;
        case SDLK_SPACE: return vk::space;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return vk::shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return vk::control;
        case SDLK_LALT:
        case SDLK_RALT: return vk::alt;
        case SDLK_BACKSPACE: return vk::backspace;
        case SDLK_TAB: return vk::tab;
        default: return -1;
    }
}

int SdlInput::padSlot(SDL_JoystickID id) const {
    for (int i = 0; i < 2; ++i)
        if (pads_[i] && padIds_[i] == id) return i;
    return -1;
}

int SdlInput::fingerSlot(SDL_FingerID id) const {
    // An id stays in the table after its finger lifts, so the used flag decides whether it still
    // counts.
    for (int i = 0; i < Input::kFingers; ++i)
        if (fingerUsed_[i] && fingerIds_[i] == id) return i;
    return -1;
}

void SdlInput::releaseAll(Input& in) {
    for (int k = 0; k < Input::kKeys; ++k)
        if (in.keys[k].down) in.setKey(k, false);
    for (int b = 0; b < 3; ++b) in.setMouse(MouseButton(b), false);
    for (int f = 0; f < Input::kFingers; ++f) {
        // The finger lifts where it last was, since no event brings a new position.
        if (in.fingers[f].touch.down) in.setFinger(f, false, in.fingers[f].guiX, in.fingers[f].guiY);
        // A finger still on the glass loses its slot too; its motion is ignored until it touches
        // down again.
        fingerUsed_[f] = false;
    }
}

void SdlInput::handle(const SDL_Event& e, Input& in, const PointerMapping& m) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-downs; dropping them leaves one setKey per real press.
            if (e.key.repeat) return;
            const int code = key_code(e.key.keysym.sym);
            if (code >= 0) in.setKey(code, e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_MOUSEMOTION:
            // SDL reports the mouse in window points, and the mapping works in output pixels: at 2
            // pixels a point, 100 becomes 200.
            mouseX_ = e.motion.x * m.pixelsPerPointX;
            mouseY_ = e.motion.y * m.pixelsPerPointY;
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mouseX_ = e.button.x * m.pixelsPerPointX;
            mouseY_ = e.button.y * m.pixelsPerPointY;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                          : e.button.button == SDL_BUTTON_RIGHT ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) return;
            in.setMouse(MouseButton(b), down);
            // Once a touch has been seen, finger 0 belongs to the touch slots and the mouse no
            // longer moves it.
            if (b == 0 && !in.touchScreen) {
                double gx, gy;
                m.windowToGui(mouseX_, mouseY_, gx, gy);
                in.setFinger(0, down, gx, gy);
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!SDL_IsGameController(e.cdevice.which)) return;
            // When a pad is added, which is a device index; the later button and removal events
            // carry the instance id, so that is what gets stored.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            // A pad that already has a slot is not opened a second time.
            if (padSlot(id) >= 0) return;
            for (int i = 0; i < 2; ++i) {
                if (pads_[i]) continue;
                pads_[i] = SDL_GameControllerOpen(e.cdevice.which);
                if (!pads_[i]) return;
                padIds_[i] = id;
                // A new pad starts from a blank state, with nothing left from the slot's previous
                // one. A third pad finds no free slot and is ignored.
                in.pads[i] = PadState{};
                in.pads[i].connected = true;
                return;
            }
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int slot = padSlot(e.cdevice.which);
            if (slot < 0) return;
            SDL_GameControllerClose(pads_[slot]);
            pads_[slot] = nullptr;
            padIds_[slot] = -1;
            // An unplugged pad sends no more releases, so its held buttons and axes are cleared
            // here.
            for (int b = 0; b < int(PadButton::Count); ++b) in.setPadButton(slot, PadButton(b), false);
            in.pads[slot].axes = {};
            in.pads[slot].connected = false;
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = padSlot(e.cbutton.which);
            // SDL's button number is used directly as a PadButton, so that enum has to keep SDL's
            // order; numbers past its end are dropped.
            if (slot < 0 || e.cbutton.button >= int(PadButton::Count)) return;
            in.setPadButton(slot, PadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            in.touchScreen = true;
            double gx, gy;
            // Touch positions run from 0 to 1 across the window, so 0.5 in a window 640 pixels
            // wide is pixel 320.
            m.windowToGui(e.tfinger.x * m.windowW, e.tfinger.y * m.windowH, gx, gy);
            int slot = fingerSlot(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && slot < 0) {
                for (int i = 0; i < Input::kFingers && slot < 0; ++i)
                    if (!fingerUsed_[i]) slot = i;
                if (slot < 0) return;  // a fifth finger is not followed
                fingerUsed_[slot] = true;
                fingerIds_[slot] = e.tfinger.fingerId;
            }
            // Motion or lifting of a finger without a slot ends here.
            if (slot < 0) return;
            const bool down = e.type != SDL_FINGERUP;
            in.setFinger(slot, down, gx, gy);
            // The slot is freed only after setFinger has passed on the release.
            if (!down) fingerUsed_[slot] = false;
            return;
        }
        default: return;
    }
}

void SdlInput::endPoll(Input& in, const PointerMapping& m) {
    auto axis = [](SDL_GameController* c, SDL_GameControllerAxis a) {
        // SDL's range is -32768 to 32767, so full left divides to just below -1 and the clamp
        // brings it back.
        return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.0, -1.0, 1.0);
    };
    for (int i = 0; i < 2; ++i) {
        if (!pads_[i]) continue;
        auto& ax = in.pads[i].axes;
        ax[int(PadAxis::LeftX)] = axis(pads_[i], SDL_CONTROLLER_AXIS_LEFTX);
        ax[int(PadAxis::LeftY)] = axis(pads_[i], SDL_CONTROLLER_AXIS_LEFTY);
        ax[int(PadAxis::RightX)] = axis(pads_[i], SDL_CONTROLLER_AXIS_RIGHTX);
        ax[int(PadAxis::RightY)] = axis(pads_[i], SDL_CONTROLLER_AXIS_RIGHTY);
        ax[int(PadAxis::TriggerLeft)] = std::max(0.0, axis(pads_[i], SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        ax[int(PadAxis::TriggerRight)] = std::max(0.0, axis(pads_[i], SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    }
    in.mouseDisplayX = mouseX_;
    in.mouseDisplayY = mouseY_;
    m.windowToRoom(mouseX_, mouseY_, in.mouseRoomX, in.mouseRoomY);
    if (!in.touchScreen) {
        // The mouse is finger 0: it follows the pointer whether or not the button is held.
        m.windowToGui(mouseX_, mouseY_, in.fingers[0].guiX, in.fingers[0].guiY);
    }
}

}  // namespace vm

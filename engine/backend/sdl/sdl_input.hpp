// Turns SDL events into the input state: keys by the game's codes, the pointer on the display and in the
// room, gamepads 0 and 1 through SDL_GameController, and four touch fingers in GUI coordinates (the mouse
// acting as finger 0 where there is no touch screen).
#pragma once

#include <array>
#include <cstdint>

#include <SDL.h>

#include "engine/input.hpp"
#include "engine/render.hpp"

namespace vm {

// Where the picture lies in the window, for mapping window positions to the screen, the GUI and the room.
struct PointerMapping {
    double pixelsPerPointX = 1, pixelsPerPointY = 1;   // window points to output pixels
    double windowW = 640, windowH = 480;                // the window in output pixels
    double boxX = 0, boxY = 0, boxW = 640, boxH = 480;  // the screen inside the window, in output pixels
    double screenW = 640, screenH = 480;
    double guiW = 640, guiH = 480;
    Affine screenToRoom;  // through view 0, or as it is when views are off

    void windowToGui(double px, double py, double& gx, double& gy) const;  // output pixels
    void windowToRoom(double px, double py, double& rx, double& ry) const;
};

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // One event; the window's own events (closing, resizing) are the backend's.
    void handle(const SDL_Event& e, Input& in, const PointerMapping& m);
    // After the events of a poll: stick and trigger positions, and the pointer mapped anew (the view moves).
    void endPoll(Input& in, const PointerMapping& m);
    // Releases keys and buttons, as when the window loses the focus.
    void releaseAll(Input& in);

    // The game's code for an SDL key; -1 for keys the game has no code for.
    static int key_code(SDL_Keycode k);

private:
    int padSlot(SDL_JoystickID id) const;
    int fingerSlot(SDL_FingerID id) const;
    std::array<SDL_GameController*, 2> pads_{};
    std::array<SDL_JoystickID, 2> padIds_{-1, -1};
    std::array<SDL_FingerID, Input::kFingers> fingerIds_{};
    std::array<bool, Input::kFingers> fingerUsed_{};
    double mouseX_ = 0, mouseY_ = 0;  // output pixels
};

}  // namespace vm

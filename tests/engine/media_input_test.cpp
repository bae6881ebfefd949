// SDL input: the game's key codes, the pointer as finger 0, touch fingers in GUI coordinates, and gamepads
// through SDL_GameController, driven by SDL's virtual joystick. No display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/sdl_input.hpp"

namespace vm {
namespace {

// Letters and digits get the code of their upper-case character, so SDLK_a, which SDL numbers 97,
// becomes 65. The left and right Shift and Ctrl keys share one code each, the keypad's Enter
// counts as Return, and a key with no code gives -1.
TEST(MediaInput, SdlKeysGetTheGamesCodes) {
    struct Case {
        SDL_Keycode key;
        int code;
    } cases[] = {
        {SDLK_a, 65},      {SDLK_r, 82},       {SDLK_z, 90},     {SDLK_0, 48},       {SDLK_9, 57},
        {SDLK_LEFT, 37},   {SDLK_UP, 38},      {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},    {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},  {SDLK_RCTRL, 17},   {SDLK_F1, 112},   {SDLK_F2, 113},     {SDLK_F4, 115},
        {SDLK_F12, 123},   {SDLK_PRINTSCREEN, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlInput::key_code(c.key), c.code) << SDL_GetKeyName(c.key);
}

// Builds the event by hand, with every field but these three zero, so the key tests reach
// SdlInput::handle without SDL's event queue.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// A 600 x 300 window showing a 200 x 150 screen in the box 400 x 300 at x 100, with a GUI of 341.5 x 192.
PointerMapping mapping() {
    // Window positions go through the box first: window x 300 is (300 - 100) / 400 = 0.5 of the
    // way across, which is 100 on the screen and 170.75 in the GUI.
    PointerMapping m;
    m.windowW = 600;
    m.windowH = 300;
    m.boxX = 100;
    m.boxY = 0;
    m.boxW = 400;
    m.boxH = 300;
    m.screenW = 200;
    m.screenH = 150;
    m.guiW = 341.5;
    m.guiH = 192;
    // Room positions are screen positions plus this shift, so screen x 100 is room x 150. GUI
    // positions do not take it.
    m.screenToRoom.tx = 50;  // the view's corner at room x 50
    return m;
}

TEST(MediaInput, KeysPressHoldAndReleaseWithoutRepeats) {
    SdlInput sdl;
    Input in;
    const auto m = mapping();
    sdl.handle(key(SDL_KEYDOWN, SDLK_r), in, m);
    EXPECT_TRUE(in.keys[82].pressed);
    EXPECT_EQ(in.lastKey, 82);
    // Ending the frame clears the pressed mark but keeps the key down, so any press seen after
    // this would have to come from the repeat event.
    in.endFrame();
    sdl.handle(key(SDL_KEYDOWN, SDLK_r, true), in, m);
    EXPECT_FALSE(in.keys[82].pressed) << "a key repeat is no new press";
    EXPECT_TRUE(in.keys[82].down);
    sdl.handle(key(SDL_KEYUP, SDLK_r), in, m);
    EXPECT_TRUE(in.keys[82].released);
    sdl.handle(key(SDL_KEYDOWN, SDLK_LSHIFT), in, m);
    // No key-up event is sent for Shift here; releaseAll alone has to lift a key that is still
    // held.
    sdl.releaseAll(in);
    EXPECT_FALSE(in.keys[16].down);
}

TEST(MediaInput, ThePointerMapsToRoomAndGuiAndIsFingerZeroUntilATouch) {
    SdlInput sdl;
    Input in;
    const auto m = mapping();
    // This event is used again further down: only its type changes there, while the left button
    // and the position 300, 150 stay set.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 150;
    sdl.handle(e, in, m);
    sdl.endPoll(in, m);
    EXPECT_TRUE(in.mouse[0].pressed);
    // Across: 0.5 x 200 + 50 = 150. Down: 150 / 300 x 150 = 75, with no shift.
    EXPECT_DOUBLE_EQ(in.mouseRoomX, 150);
    EXPECT_DOUBLE_EQ(in.mouseRoomY, 75);
    EXPECT_TRUE(in.fingers[0].touch.pressed);
    EXPECT_DOUBLE_EQ(in.fingers[0].guiX, 170.75);
    EXPECT_DOUBLE_EQ(in.fingers[0].guiY, 96);

    // Fingers take the free slots in GUI coordinates; a fifth is not followed.
    in.endFrame();
    // The button goes up before the touches come, because the pressed pointer holds finger 0 and
    // the loop below expects the first touch in that slot.
    e.type = SDL_MOUSEBUTTONUP;
    sdl.handle(e, in, m);
    for (int f = 0; f < 5; ++f) {
        SDL_Event t{};
        t.type = SDL_FINGERDOWN;
        t.tfinger.fingerId = 100 + f;
        // SDL gives touch positions as fractions of the window. Finger 1 is at window x 200, a
        // quarter of the way across the box, so its GUI x is 341.5 / 4 = 85.375. The tolerance
        // below allows for the field being a float.
        t.tfinger.x = (100 + 100.0 * f) / 600;
        t.tfinger.y = 0.5f;
        sdl.handle(t, in, m);
    }
    EXPECT_TRUE(in.touchScreen);
    for (int f = 0; f < 4; ++f) {
        EXPECT_TRUE(in.fingers[f].touch.down) << f;
        EXPECT_NEAR(in.fingers[f].guiX, 341.5 * f / 4, 1e-3) << f;
        EXPECT_NEAR(in.fingers[f].guiY, 96, 1e-3) << f;
    }
    // Id 101 was the second touch and so sits in slot 1. The release must find its slot by id,
    // since its position is not where the finger went down.
    SDL_Event up{};
    up.type = SDL_FINGERUP;
    up.tfinger.fingerId = 101;
    up.tfinger.x = 0.5f;
    up.tfinger.y = 0.5f;
    sdl.handle(up, in, m);
    EXPECT_TRUE(in.fingers[1].touch.released);
    EXPECT_TRUE(in.fingers[0].touch.down) << "with a touch screen the mouse no longer moves finger 0";
    in.endFrame();
    e.type = SDL_MOUSEBUTTONDOWN;
    sdl.handle(e, in, m);
    EXPECT_TRUE(in.mouse[0].pressed);
    EXPECT_FALSE(in.fingers[0].touch.pressed);
}

// The fixture keeps one SdlInput and one Input for the whole test, so pads and held buttons carry
// over from one pump to the next.
class MediaPad : public ::testing::Test {
protected:
    void SetUp() override {
        // Pads are read while the window lacks focus, as a test has no focused window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A machine where SDL cannot start its controller part skips the test instead of failing
        // it.
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    // SDL stays up for the test program: quitting it leaves D-Bus memory behind that the sanitizer builds'
    // leak checker would report.
    void TearDown() override {
        // Counts down because detaching a device moves the later ones to lower indices. Real pads
        // are left alone.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    // Plays one round of input: the update turns the virtual pad's state into events, the loop
    // hands them over, and endPoll closes the round. It does not end the frame, so a test that
    // wants the pressed and released marks cleared calls in.endFrame itself.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.handle(e, in, m);
        sdl.endPoll(in, m);
    }
    SdlInput sdl;
    Input in;
    PointerMapping m = mapping();
};

TEST_F(MediaPad, AVirtualPadArrivesAsPadZeroWithButtonsSticksAndTriggers) {
    // Axis and button counts equal to the controller's own let the SDL_CONTROLLER constants serve
    // directly as the virtual joystick's indices below.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_TRUE(in.pads[0].connected);
    EXPECT_FALSE(in.pads[1].connected);

    // The calls that set buttons and axes need an open joystick, so the test holds a handle of its
    // own and closes it before detaching the pad.
    SDL_Joystick* j = SDL_JoystickOpen(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    // The lowest value has to read as exactly -1; dividing by 32767 alone would give about
    // -1.00003.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);  // the virtual trigger's rest
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    // A reference into the input state, so the checks after later pumps see the new values.
    const auto& pad = in.pads[0];
    EXPECT_TRUE(pad.buttons[int(PadButton::A)].pressed);
    EXPECT_TRUE(pad.buttons[int(PadButton::DpadLeft)].down);
    EXPECT_FALSE(pad.buttons[int(PadButton::B)].down);
    EXPECT_NEAR(pad.axes[int(PadAxis::LeftX)], 0.5, 0.01);
    EXPECT_DOUBLE_EQ(pad.axes[int(PadAxis::RightY)], -1);
    EXPECT_DOUBLE_EQ(pad.axes[int(PadAxis::TriggerLeft)], 0);
    EXPECT_DOUBLE_EQ(pad.axes[int(PadAxis::TriggerRight)], 1);

    in.endFrame();
    // Nothing changed on the pad, so this round must keep A held without pressing it again.
    pump();
    EXPECT_TRUE(pad.buttons[int(PadButton::A)].down);
    EXPECT_FALSE(pad.buttons[int(PadButton::A)].pressed) << "pressed in one frame only";
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_TRUE(pad.buttons[int(PadButton::A)].released);

    // A second pad is pad 1; unplugging the first leaves its slot empty and its buttons up.
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(second, 0);
    pump();
    EXPECT_TRUE(in.pads[1].connected);
    // The left D-pad button is still held at this point, which lets the check below show that
    // unplugging lifts it. The second pad keeps slot 1 and does not move down to the free slot 0.
    SDL_JoystickClose(j);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_FALSE(in.pads[0].connected);
    EXPECT_FALSE(pad.buttons[int(PadButton::DpadLeft)].down);
    EXPECT_TRUE(in.pads[1].connected);
}

}  // namespace
}  // namespace vm

// What the controls offer the rest of the game: the virtual gamepad that every object reads, the press
// latches, the bound keys with their file, the controls table, the phone's controller extension, and the
// touch controls with their layout and the run-long touch controller (controls/touch_controls.hpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/touch_controls.hpp"
#include "core/globals.hpp"
#include "engine/value.hpp"

// ---- the virtual gamepad
// Every reading sums engine pad 0, the phone's controller extension and the touch flags, read afresh.

// Logical buttons 1..14 in XInput order: the number of sources holding it; 1 or more counts as held.
// Every pad number from 0 up reads the same pad; a negative one or an unknown id reads 0.
double checkbutton(int pad, int id);
int getid(int id);
// 0 released, 200 per source at full pull.
double gettrigger_l(double ignored = 0);
double gettrigger_r(double ignored = 0);
// About ±24000 per source, y positive upward; the engine d-pad gives exactly ±20000.
double leftthumb_x(double ignored = 0);
double leftthumb_y(double ignored = 0);
// About ±20000, y positive upward; from the touch stick alone while touch buttons are on screen.
double rightthumb_x(double ignored = 0);
double rightthumb_y(double ignored = 0);

// Clears the finger slots, the shot flag, the direction flags, the touch right stick and the two toggles.
void reset_buttons();
// Every touch flag and axis to 0, the held buttons and the left stick too.
void clearTouchFlags();
// The four finger slots free.
void clearFingerSlots();
// Takes every touch stick and button off the screen.
void removeTouchControls();
// Hooks of the gamepad option: the first binds nothing, the second turns the pad path off.
void dllinit();
void dllfree();

// ---- the live input path
// Decided once a frame, in the run-long controller's begin step, so that the frame's key and pointer events
// and every step see one answer: the virtual gamepad (`global.xbox` 1) while touch is on or a pad is
// connected and not turned off in the options, else the keyboard and pointer (0). The touch mode itself
// goes on at a real finger's touch and off at a key or pad press while no finger is down.
enum class LiveInput { Keyboard, Pad, Touch };
void scrInputPath();
// The path the frame's input takes, as `global.xbox` and `global.controller_connected` say.
LiveInput liveInput();
// Touch mode off: the touch controls go, their flags drop and the enable button may be offered again.
void switchTouchOff();

// ---- press latches
// Each object that reads the pad declares them with PRESS_LATCHES and lists PRESS_LATCH_FIELDS among its
// reflected fields, so snapshots keep them.
#define PRESS_LATCHES                                                                                           \
    double presstart = 0, pressup = 0, pressdown = 0, pressleft = 0, pressright = 0, pressback = 0,            \
           pressltrig = 0, pressrtrig = 0, presslb = 0, pressrb = 0, pressrstick = 0, presslstick = 0, pressa = 0;
#define PRESS_LATCH_FIELDS                                                                                      \
    presstart, pressup, pressdown, pressleft, pressright, pressback, pressltrig, pressrtrig, presslb, pressrb,   \
        pressrstick, presslstick, pressa

template <class T>
void scrInitXboxButtons(T& self) {
    self.presstart = self.pressup = self.pressdown = self.pressleft = self.pressright = self.pressback = 0;
    self.pressltrig = self.pressrtrig = self.presslb = self.pressrb = self.pressrstick = self.presslstick = 0;
    self.pressa = 0;
}

// One action per press: true on the first step the reading is active while the latch is down; the latch
// drops once the reading goes inactive.
inline bool latchPress(double& latch, bool active) {
    if (!active) {
        latch = 0;
        return false;
    }
    if (latch != 0) return false;
    latch = 1;
    return true;
}

// ---- bound keys and "keyboard.dat"

// The bound-key text of a key code: the upper-case character of that code ("" for a code no key has).
// So F5 (116) becomes "T", as the stored format allows no better.
std::string keyText(int code);
// The key code a bound-key text is tested with (0 for none).
int keyCode(std::string_view text);
// R restarts wherever a restart is offered: its press raises the key handlers by itself.
inline constexpr int kRestartKey = 'R';
// The restart key the player bound, when it is not R, pressed this frame: the handlers' second way in.
bool boundRestartKeyPressed();
// Reads the bound keys from "keyboard.dat" when it exists; a key the file cannot supply stays as it was.
void scrLoadKeys();
// Writes the five bound keys to "keyboard.dat"; false (and the old file kept) when it could not.
bool scrSaveKeys();

// ---- the controls screen's table

inline constexpr int kControlRows = 15;
void fillControlsTable(std::vector<std::string>& move, std::vector<std::string>& control,
                       std::vector<std::string>& condition, std::vector<vm::SpriteId>& sprite);
// Fills the caller's `move`, `control`, `condition` and `sprite` arrays with the fifteen rows.
template <class T>
void scrInitControls(T& self) {
    fillControlsTable(self.move, self.control, self.condition, self.sprite);
}

// ---- the phone's controller extension
// This machine has none: the stand-in answers 0 for every index and "not connected" unless told otherwise.

double getControllerValue(int index);
bool isControllerConnected();
// The phone is told the game ends; the stand-in counts the calls (phoneExtensionGameEnds).
double iosGameEnd();
// For tests and tools.
void phoneExtensionSet(int index, double value);
void phoneExtensionConnect(bool connected);
void phoneExtensionReset();
int phoneExtensionGameEnds();

// The touch controls: two on-screen sticks and six buttons drawn over the picture, which read up to four
// fingers and write the touch flags that the virtual gamepad adds in. The run-long controller that makes
// them is the game's own (core/touch_controller.hpp).
#pragma once

#include <string>
#include <string_view>

#include "controls/touch_layout.hpp"
#include "engine/object.hpp"

// The GUI space of the touch controls, stretched over the display.
inline constexpr double kTouchGuiWidth = kTouchLayoutWidth, kTouchGuiHeight = kTouchLayoutHeight;

// What a button does. It follows from the button's name (its picture's name without "mobile_"), and only
// these six names do anything: a layout file can never make a button write anything else.
enum class TouchAction { None, Shot, Grab, Throw, Pause, AutoAim, AimFar };
TouchAction touchActionOf(std::string_view buttonName);
// The touch flag an action writes; null for None.
double* touchFlagOf(TouchAction action);

// A button. Held buttons (shot, grab, throw, pause) keep their flag at 1 while their finger is down; the
// toggles (autoaim, aimfar) flip theirs at each new press. A finger that slides off keeps the button pressed
// until it comes up.
struct obj_mobile_buttons : vm::Instance {
    VM_CLASS(obj_mobile_buttons, vm::Instance)
    std::string button_name;
    double finger = -1;  // the finger held, -1 for none
    double first_x = 0, first_y = 0;
    double first_xscale = 1, first_yscale = 1;
    double can = 0, can2 = 0;  // 1 from a claim to the release
    VM_FIELDS(button_name, finger, first_x, first_y, first_xscale, first_yscale, can, can2)

    void create() override;
    void step() override;
    void draw() override {}  // only on the GUI layer
    void drawGuiBegin() override;
    void drawGui() override;

    // Takes position, scale and picture from a layout entry, as the touch controller does after creating it.
    void configure(const TouchControlEntry& entry);
    TouchAction action() const { return touchActionOf(button_name); }
    // Hidden or shown again. A hidden button takes no new finger and drops its action; the finger it holds
    // stays its own, so a thumb still on it acts again once it is shown.
    void standAside(bool aside);

private:
    bool inside(int f) const;
    void claim(int f);
    void release(int f);
};

// A stick. The left one walks (the left thumb axes and the direction flags), the right one aims (the right
// thumb axes, smoothed). The knob follows its finger up to 16 units from the anchor.
struct obj_mobile_stick : vm::Instance {
    VM_CLASS(obj_mobile_stick, vm::Instance)
    double right = 0;   // 1 for the right stick
    double finger = -1;
    double can = 0;     // 1 while engaged: the knob follows the finger
    double can1 = 0;    // 1 once the knob has come back to rest
    double first_xscale = 1, first_yscale = 1;
    double xx1 = 0, yy1 = 0;  // the knob's offset from the anchor, each -16..16
    double _x = 0, _y = 0;    // where the knob is drawn
    double circle = 14;       // rings drawn around the anchor
    // Which animations run: the knob gliding home, the scale easing to its base, and the frame direction.
    double knobreturn = 1, idlescale = 1, framestep = 0, watchload = 0;
    VM_FIELDS(right, finger, can, can1, first_xscale, first_yscale, xx1, yy1, _x, _y, circle, knobreturn, idlescale,
              framestep, watchload)

    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override {}  // only on the GUI layer
    void drawGuiBegin() override;
    void drawGui() override;

    void configure(const TouchControlEntry& entry);
    // Lets the knob go while keeping the finger: the stick engages again if the finger is still on it.
    void disengage() { can = 0; }
    // Hidden or shown again. A hidden stick takes no new finger and drops its knob; the finger it holds stays
    // its own, so a thumb still on it takes hold again once it is shown.
    void standAside(bool aside);

private:
    bool inside(int f) const;
    void letGo(int f);
};

// Whether the player lies dead (a held stick then stops shrinking under its finger). The touch controls sit
// below the player: the game's touch controller answers this for them.
void setTouchPlayerDownTest(bool (*test)());

// Whether the touch controls are on the screen in this room: texts under their corners then give way.
bool touchControlsShown();
// Whether a shown touch control covers a point of the GUI: a finger there is the control's, not a tap.
bool touchControlAt(double guiX, double guiY);

// The touch controls read fingers 0..3.
inline constexpr int kTouchFingers = 4;
// The claim slot of a finger (global.device_used_figers), or null for a finger outside 0..3.
double* fingerSlot(int finger);

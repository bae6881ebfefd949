// Globals owned by the controls: the input path switch, the touch flags that the touch controls write and
// the virtual gamepad adds in, the finger slots, the bound keys of the keyboard path, and the run-long state
// that the touch controller keeps.
#pragma once

#include <string>
#include <vector>

#include "controls/touch_layout.hpp"
#include "engine/globals.hpp"

struct ControlsGlobals {
    double xbox = 0;  // 1: every object reads the virtual gamepad (decided each frame: scrInputPath)

    // Direction and button flags, 0 or 1; aimfar and autoaim are toggles.
    double mobile_touch_up = 0, mobile_touch_down = 0, mobile_touch_left = 0, mobile_touch_right = 0;
    double mobile_touch_shot = 0, mobile_touch_grab = 0, mobile_touch_throw = 0, mobile_touch_pause = 0;
    double mobile_touch_aimfar = 0, mobile_touch_autoaim = 0;
    // Touch stick axes, -1..1 with y growing downward.
    double mobile_touch_leftthumb_x = 0, mobile_touch_leftthumb_y = 0;
    double mobile_touch_rightthumb_x = 0, mobile_touch_rightthumb_y = 0;
    // 1 for each of the four fingers that a touch control holds.
    std::vector<double> device_used_figers = std::vector<double>(4, 0.0);

    // Bound keys: the upper-case character whose code is the key's code.
    std::string upkey = "W", leftkey = "A", downkey = "S", rightkey = "D", restartkey = "R";

    // Kept up by the touch controller.
    double controller_connected = 1;  // 1: a physical pad is taken to be in use and no touch controls appear
    double obj853_destroy = 0;        // 1 once the enable button has been pressed in this run
    double canmobilecreate = 1;       // 0 while the layout editor runs: no touch controls are made
    double checkautoagain = 1;        // 1 asks the auto-aim to drop its target and pick again
    double perehod = 0;               // 1 while a scripted scene runs (the pause menu then refuses Restart)
    double immortal = 0;              // the player survives hits while 1; the controller lowers it every step

    VM_GLOBALS(ControlsGlobals, xbox, mobile_touch_up, mobile_touch_down, mobile_touch_left, mobile_touch_right,
               mobile_touch_shot, mobile_touch_grab, mobile_touch_throw, mobile_touch_pause, mobile_touch_aimfar,
               mobile_touch_autoaim, mobile_touch_leftthumb_x, mobile_touch_leftthumb_y, mobile_touch_rightthumb_x,
               mobile_touch_rightthumb_y, device_used_figers, upkey, leftkey, downkey, rightkey, restartkey,
               controller_connected, obj853_destroy, canmobilecreate, checkautoagain, perehod, immortal)

    // 1 once the player has turned the pad off in the title's options: a connected pad is ignored for the
    // rest of the run. A setting, so not part of the globals snapshot: a reload never turns it back.
    double padoff = 0;

    // Where each touch control stands and how opaque they all are; not part of the globals snapshot.
    TouchLayout mobile_config = defaultTouchLayout();
};

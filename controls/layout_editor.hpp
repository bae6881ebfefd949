// The touch layout editor: drag the touch controls, tap one to scale it, swipe empty space to change their
// opacity, double-tap empty space to reset, hold a finger on empty space to save and leave for the title.
#pragma once

#include <string>
#include <vector>

#include "engine/object.hpp"

struct obj_customize_control : vm::Instance {
    VM_CLASS(obj_customize_control, vm::Instance)
    // Control keys; kNone is empty space, kUnset neither (before the first frame without a touch).
    static constexpr const char* kNone = "-1";
    static constexpr const char* kUnset = "0";

    double timer_reset = 4;     // the hold-to-leave countdown
    double last_tap_time = -1;  // seconds, -1 for none
    std::vector<std::string> mew_names;
    std::string potential_target = kUnset;  // the control under the press of finger 0
    std::string target = kNone;             // the control being dragged
    double first_mousex = -1, first_mousey = -1;
    double mousex_diff = 0, mousey_diff = 0;
    double contextmenu = 0;  // 1 while the scale page is open
    std::string contextmenu_target = kNone;
    double contextmenu_xx = 0, contextmenu_yy = 0;
    double brightness_enabled = 0, brightness_firsty = -1;
    double newbrightness = 0.4;
    double anim_scale = 1, anim_alpha = 1;
    VM_FIELDS(timer_reset, last_tap_time, mew_names, potential_target, target, first_mousex, first_mousey,
              mousex_diff, mousey_diff, contextmenu, contextmenu_target, contextmenu_xx, contextmenu_yy,
              brightness_enabled, brightness_firsty, newbrightness, anim_scale, anim_alpha)
    void create() override;
    void roomEnd() override;
    void drawGui() override;

private:
    // Returns false when the editor replaced itself (a reset).
    bool gestures(bool pressed, bool down, double fy, bool doubleTap);
    void scalePage(bool pressed, double fx, double fy);
    void controls(bool down, bool released, double fx, double fy);
    bool overControl(double fx, double fy) const;
};

/*
 * Edits the shared touch layout in place: a drag or a scale step changes global.mobile_config at
 * once, while the file is written only when the hold countdown runs out. drawGui drives each
 * frame: it reads finger 0, gives gestures the empty-space input, draws either the scale page or
 * the normal texts, and ends with controls, which draws, picks and drags. gestures runs before
 * controls, so it goes by the potential_target that controls left behind on the previous frame.
 */
#include "controls/layout_editor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(obj_customize_control)

namespace {

constexpr double kGuiW = 341.5, kGuiH = 192;
constexpr double kCentreX = kGuiW / 2;
constexpr double kDoubleTap = 0.3;       // seconds between the presses of a double tap
// The cost is paid once per control in the loop of controls, so the speed depends on the layout's
// size. With seven controls it is 1/60 a frame, and the 4 units of timer_reset last four seconds.
constexpr double kCountdown = 1.0 / 420;  // per control and frame while a finger rests on empty space
constexpr double kSliderLeft = 106.75, kSliderWidth = 128, kSliderY = 160;
constexpr double kMinusX = 92.75, kPlusX = 248.75;

// The editor's clock runs on frames, so that a recorded session replays the same way.
double seconds() { return static_cast<double>(world().frame()) / 60.0; }

std::string decimals(double v, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", n, v);
    return buf;
}

struct Box {
    double x1, y1, x2, y2;
    bool contains(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The area the control's sprite covers at (x, y) at `scale` times its own scale.
Box boxOf(const TouchControlEntry& e, double x, double y, double scale) {
    // A control whose sprite is not found gets a 32 by 32 box around its position, so it can still
    // be picked. At x = 100 with a total scale of 2, that box runs from 68 to 132.
    const SpriteId s = assets().findSprite(e.sprite);
    const double w = s.valid() ? sprite_get_width(s) : 32, h = s.valid() ? sprite_get_height(s) : 32;
    const double ox = s.valid() ? sprite_get_xoffset(s) : 16, oy = s.valid() ? sprite_get_yoffset(s) : 16;
    const double sx = e.xscale * scale, sy = e.yscale * scale;
    return {x - ox * sx, y - oy * sy, x + (w - ox) * sx, y + (h - oy) * sy};
}

double maxScale(const std::string& key) { return key.find("stick") != std::string::npos ? 3 : 5; }

// An index past the end gives an empty text. The reference points into the global list, so do not
// keep it across a change of that list.
const std::string& text(std::size_t i) {
    static const std::string none;
    return i < global.localiz.size() ? global.localiz[i] : none;
}

}  // namespace

void obj_customize_control::create() {
    ControlsGlobals& g = global;
    g.canmobilecreate = 0;
    if (instance_exists(obj<obj_mobile_stick>())) {
        for (obj_mobile_stick* s : world().all<obj_mobile_stick>()) s->instance_destroy();
        for (obj_mobile_buttons* b : world().all<obj_mobile_buttons>()) b->instance_destroy();
    }
    // gestures relies on this test: it deletes the file and creates a new editor, which then loads
    // the defaults. With a file present, the layout in memory is edited as it stands.
    if (!save_area().exists(kTouchLayoutFile)) g.mobile_config = defaultTouchLayout();
    mew_names.clear();
    for (const TouchControlEntry& e : g.mobile_config.controls) mew_names.push_back(e.key);
    // This name has no entry in the layout; controls skips it.
    mew_names.emplace_back("brightness");
    newbrightness = g.mobile_config.brightness;
    scrMakeMenuSurfaces();
}

void obj_customize_control::roomEnd() {
    // The callback captures nothing, so it may run after this instance has gone.
    call_later(3, [] { global.canmobilecreate = 1; });
}

bool obj_customize_control::gestures(bool pressed, bool down, double fy, bool doubleTap) {
    TouchLayout& layout = global.mobile_config;
    // Empty space only: a control under the finger or an open scale page ends it here. kUnset is
    // not kNone either, so a finger already down when the editor opens does nothing until controls
    // has seen a frame without a touch.
    if (potential_target != kNone || contextmenu != 0) return true;
    if (doubleTap) {
        // The fresh editor finds no file and starts from the default layout.
        save_area().remove(kTouchLayoutFile);
        world().create<obj_customize_control>(x, y);
        instance_destroy();
        return false;
    }
    if (down) {
        if (pressed || brightness_firsty < 0) brightness_firsty = fy;
        // Five units separate a swipe from a resting finger. Once crossed, the swipe lasts until
        // the finger lifts, and controls stops the countdown meanwhile.
        if (std::abs(fy - brightness_firsty) > 5) brightness_enabled = 1;
        if (brightness_enabled == 1) {
            // Measured from the stored brightness, which stays unchanged until the finger lifts,
            // so the swipe does not compound. Moving up 80 units from 0.4 gives 0.9.
            newbrightness = std::clamp(layout.brightness + (brightness_firsty - fy) / 160, 0.05, 1.0);
            draw_set_halign(fa_center);
            draw_text(kCentreX, 100, text(186) + decimals(newbrightness, 2));
            draw_set_halign(fa_left);
        }
    } else {
        if (brightness_enabled == 1) layout.brightness = newbrightness;
        brightness_enabled = 0;
        brightness_firsty = -1;
    }
    return true;
}

void obj_customize_control::scalePage(bool pressed, double fx, double fy) {
    anim_scale += (0.4 - anim_scale) * 0.05;
    anim_alpha -= 0.2;
    // The page fades in as the normal view fades out: anim_alpha at 0.8 gives 0.2 here.
    const double pageAlpha = std::abs(1 - anim_alpha);
    contextmenu_xx += (kCentreX - contextmenu_xx) * 0.1;
    contextmenu_yy += (100 - contextmenu_yy) * 0.1;
    draw_set_alpha(pageAlpha);
    draw_set_colour(c_white);
    draw_line_width(kSliderLeft, kSliderY, kSliderLeft + kSliderWidth, kSliderY, 3);
    draw_set_colour(make_colour_rgb(128, 128, 128));
    draw_line_width(kMinusX - 6, kSliderY, kMinusX + 6, kSliderY, 2);
    draw_line_width(kPlusX - 6, kSliderY, kPlusX + 6, kSliderY, 2);
    draw_line_width(kPlusX, kSliderY - 6, kPlusX, kSliderY + 6, 2);
    if (TouchControlEntry* e = global.mobile_config.find(contextmenu_target)) {
        const double most = maxScale(e->key);
        draw_set_colour(c_white);
        // The knob shows the share of the largest scale: 2.5 of 5 puts it at 170.75, the middle of
        // the line.
        draw_circle(kSliderLeft + kSliderWidth * e->xscale / most, kSliderY, 4, false);
        draw_set_halign(fa_center);
        draw_set_valign(fa_bottom);
        draw_text(kCentreX, 190, decimals(e->xscale, 1));
        draw_set_valign(fa_top);
        draw_set_halign(fa_left);
        // Only a fresh press counts, so each 0.1 step needs its own tap and the knob cannot be
        // dragged.
        if (pressed) {
            double s = e->xscale;
            double step = 0;
            if (point_distance(fx, fy, kMinusX, kSliderY) <= 8) step = -0.1;
            if (point_distance(fx, fy, kPlusX, kSliderY) <= 8) step = 0.1;
            // Steps land on hundredths, so that ten of them make exactly one.
            if (step != 0) s = std::round((s + step) * 100) / 100;
            // Both axes take the same value, whatever yscale held before.
            e->xscale = e->yscale = std::clamp(s, 0.1, most);
        }
    }
    if (pressed && fx >= 10 && fx <= 110 && fy >= 10 && fy <= 32) {
        contextmenu = 0;
        contextmenu_target = kNone;
        // anim_alpha has sunk below zero while the page was open; from 0 the normal view fades
        // back in over ten frames.
        anim_alpha = 0;
    }
    draw_sprite_ext(spriteback, std::floor(seconds() * 1000 / 300), 10, 10, 1.4, 1.4, 0, c_white, pageAlpha);
    draw_set_alpha(1);
}

// Each pass draws one control and carries the press along: potential_target is set under the
// finger, target once it has moved, and a release with no target is a tap that opens the scale
// page.
void obj_customize_control::controls(bool down, bool released, double fx, double fy) {
    TouchLayout& layout = global.mobile_config;
    const double t = seconds() * 1000;
    // At full anim_alpha this swings between 0.06 and 0.2.
    const double pulse = 0.2 * anim_alpha * std::clamp(std::abs(std::sin(t / 700)) + 0.3, 0.3, 1.0);
    for (const std::string& key : mew_names) {
        if (key == "brightness") continue;
        TouchControlEntry* e = layout.find(key);
        if (!e) continue;
        const bool onPage = contextmenu == 1 && contextmenu_target == key;
        const double scale = onPage ? 1 : anim_scale;
        const SpriteId spr = assets().findSprite(e->sprite);
        if (spr.valid()) {
            draw_sprite_ext(spr, 0, onPage ? contextmenu_xx : e->xx, onPage ? contextmenu_yy : e->yy,
                            e->xscale * scale, e->yscale * scale, 0, c_white,
                            onPage ? 1 : newbrightness * anim_alpha);
        }
        const Box box = boxOf(*e, e->xx, e->yy, scale);
        draw_set_alpha(pulse);
        draw_set_colour(c_white);
        draw_rectangle(box.x1, box.y1, box.x2, box.y2, false);
        draw_set_alpha(1);

        if (down && contextmenu == 0) {
            if (potential_target == kNone) {
                if (brightness_enabled == 0) timer_reset -= kCountdown;
            } else if (potential_target != kUnset) {
                // These distances decide tap or drag just below: a press at x = 100 that reaches
                // 104 becomes a drag, one that reaches 103 does not.
                mousex_diff = std::abs(fx - first_mousex);
                mousey_diff = std::abs(fy - first_mousey);
            }
            if (target == kNone && brightness_enabled == 0) {
                if (potential_target != kNone && potential_target != kUnset && (mousex_diff > 3 || mousey_diff > 3))
                    target = potential_target;
                // Among overlapping controls the first in the layout's order takes the press.
                if (box.contains(fx, fy) && first_mousex < 0) {
                    // A set first_mousex locks the choice until release, so crossing another
                    // control changes nothing. This needs no fresh press: a finger sliding in from
                    // empty space also takes the control, unless it has already begun a swipe.
                    first_mousex = fx;
                    first_mousey = fy;
                    potential_target = key;
                }
            }
            if (target != kNone) {
                if (TouchControlEntry* dragged = layout.find(target)) {
                    // The control's origin jumps to the finger; no grab offset is kept.
                    dragged->xx = fx;
                    dragged->yy = fy;
                }
            }
        }
        if (released && potential_target == key) {
            // Reset so that an old distance cannot turn the next press into a drag.
            mousex_diff = mousey_diff = -1;
            if (target == kNone && box.contains(fx, fy)) {
                contextmenu = 1;
                contextmenu_target = key;
                contextmenu_xx = e->xx;
                contextmenu_yy = e->yy;
            }
            potential_target = kNone;
            first_mousex = first_mousey = -1;
        }
        // A frame without a touch ends the drag, turns kUnset into kNone and refills the
        // countdown, unless it has already run out.
        if (!down && !released) {
            potential_target = kNone;
            target = kNone;
            if (timer_reset > 0) timer_reset = 4;
        }
    }
}

bool obj_customize_control::overControl(double fx, double fy) const {
    // Tested at the current anim_scale, as controls does for its own boxes.
    for (const TouchControlEntry& e : global.mobile_config.controls)
        if (boxOf(e, e.xx, e.yy, anim_scale).contains(fx, fy)) return true;
    return false;
}

void obj_customize_control::drawGui() {
    const bool pressed = device_mouse_check_button_pressed(0);
    const bool down = device_mouse_check_button(0);
    const bool released = device_mouse_check_button_released(0);
    const double fx = device_mouse_x_to_gui(0), fy = device_mouse_y_to_gui(0);

    // A double tap is two presses on empty space: a press on a control or on the scale page starts none,
    // so that a quick tap on a control after closing the page or after a drag does not wipe the layout.
    bool doubleTap = false;
    if (pressed) {
        const double now = seconds();
        if (contextmenu == 1 || overControl(fx, fy)) {
            // Forgetting the earlier tap means that a tap on empty space, one on a control and
            // another on empty space do not add up to a reset.
            last_tap_time = -1;
        } else if (last_tap_time >= 0 && now - last_tap_time <= kDoubleTap) {
            doubleTap = true;
            // A third quick press starts a new pair instead of resetting again.
            last_tap_time = -1;
        } else {
            last_tap_time = now;
        }
    }
    display_set_gui_size(kGuiW, kGuiH);
    draw_set_font(Font24);
    draw_set_colour(c_white);
    std::string third = text(183);
    // The first unit passes without a sign. Below 3 the countdown text shows and gestures is no
    // longer called, so neither a swipe nor a double tap can interfere. The number is cut, not
    // rounded: 2.9 shows as 2.
    if (timer_reset < 3) {
        third = text(185) + std::to_string(static_cast<int>(timer_reset)) + "..";
    } else if (!gestures(pressed, down, fy, doubleTap)) {
        // gestures has destroyed this instance, so nothing more of it may be drawn or updated.
        return;
    }
    if (timer_reset <= 0) {
        saveTouchLayout(global.mobile_config);  // warns itself when the file cannot be written
        room_goto(rmMenu);
    }
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    draw_set_alpha(anim_alpha);
    draw_text_transformed(kCentreX, 122, text(182), 0.5, 0.5, 0);
    draw_text_transformed(kCentreX, 152, text(184), 0.5, 0.5, 0);
    draw_text_transformed(kCentreX, 162, third, 0.5, 0.5, 0);
    draw_set_alpha(1);
    if (contextmenu == 1) {
        // This may close the page; controls below then already sees contextmenu at 0 in the same
        // frame.
        scalePage(pressed, fx, fy);
    } else {
        draw_set_halign(fa_center);
        draw_set_alpha(anim_alpha);
        draw_text_ext_transformed(kCentreX, 180, text(187), 10, 1000, 0.5, 0.5, 0);
        draw_set_alpha(1);
        anim_scale += (1 - anim_scale) * 0.2;
        anim_alpha = std::min(1.0, anim_alpha + 0.1);
    }
    draw_set_halign(fa_left);
    controls(down, released, fx, fy);
}

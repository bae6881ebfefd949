/*
 * Turns fingers into the mobile_touch globals that the pad queries read. A button or stick claims
 * a finger through the shared slot list, so one finger does not drive two controls, and gives it
 * back on release. Buttons claim and update in drawGuiBegin; sticks claim and take hold in drawGui
 * and publish their axes in drawGuiBegin, while step only animates. standAside hides a control
 * without giving up its finger.
 */
#include "controls/touch_controls.hpp"

#include <algorithm>
#include <cmath>

#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(obj_mobile_buttons)
VM_REGISTER(obj_mobile_stick)

namespace {

constexpr double kKnobReach = 16;   // how far the knob leaves the anchor, in GUI units
constexpr double kDeadZone = 6;     // of the left stick's direction flags
constexpr int kButtonHoldAlarm = 0;  // the drawn scale stays for these frames after a release
constexpr int kButtonHoldFrames = 6;
enum StickAlarm { kClearTouch = 0, kWatchLoad = 1, kKnobReturn = 2, kIdleScale = 3 };

ControlsGlobals& controls() { return global; }

// While no test has been set, the player counts as not down.
bool (*gPlayerDownTest)() = nullptr;
bool playerDown() { return gPlayerDownTest && gPlayerDownTest(); }

// A finger number held in a field, or -1 when it names none of fingers 0..3.
int heldFinger(double field) {
    // Fields are doubles and may hold anything: 2 gives 2, while 1.5, 7 or a NaN gives -1 and so
    // never reaches the slot list.
    return field >= 0 && field < kTouchFingers && field == std::floor(field) ? static_cast<int>(field) : -1;
}

// A number outside the list counts as taken, so it cannot be claimed.
bool slotFree(int f) {
    const double* s = fingerSlot(f);
    return s && *s == 0;
}
void setSlot(int f, double v) {
    if (double* s = fingerSlot(f)) *s = v;
}

// A button's name is its picture's name without the first seven characters ("mobile_shot" gives "shot").
std::string buttonNameOf(SpriteId s) {
    // A name of seven characters or fewer gives an empty one, which touchActionOf maps to None:
    // such a button has no flag.
    std::string_view name = assets().name(s);
    return name.size() > 7 ? std::string(name.substr(7)) : std::string();
}

// Finger positions come in units of the current GUI size, and the layout editor sets a size of its
// own, so the controls set theirs before they read or draw.
void setTouchGui() { display_set_gui_size(kTouchGuiWidth, kTouchGuiHeight); }

}  // namespace

// The pointer leads into the shared list, and a later resize or assign may invalidate it. Use it
// at once and do not store it.
double* fingerSlot(int finger) {
    if (finger < 0 || finger >= kTouchFingers) return nullptr;
    // A damaged snapshot may have restored a shorter list.
    std::vector<double>& slots = controls().device_used_figers;
    if (slots.size() < kTouchFingers) slots.resize(kTouchFingers, 0.0);
    return &slots[static_cast<std::size_t>(finger)];
}

TouchAction touchActionOf(std::string_view name) {
    if (name == "shot") return TouchAction::Shot;
    if (name == "grab") return TouchAction::Grab;
    if (name == "throw") return TouchAction::Throw;
    if (name == "pause") return TouchAction::Pause;
    if (name == "autoaim") return TouchAction::AutoAim;
    if (name == "aimfar") return TouchAction::AimFar;
    return TouchAction::None;
}

// Null for None, so callers must test the pointer before writing through it.
double* touchFlagOf(TouchAction action) {
    ControlsGlobals& g = controls();
    switch (action) {
        case TouchAction::Shot: return &g.mobile_touch_shot;
        case TouchAction::Grab: return &g.mobile_touch_grab;
        case TouchAction::Throw: return &g.mobile_touch_throw;
        case TouchAction::Pause: return &g.mobile_touch_pause;
        case TouchAction::AutoAim: return &g.mobile_touch_autoaim;
        case TouchAction::AimFar: return &g.mobile_touch_aimfar;
        case TouchAction::None: break;
    }
    return nullptr;
}

// ---- buttons

void obj_mobile_buttons::create() {
    sprite_index = mobile_button;
    image_speed = 0;
    depth = 10000;
    // The anchor and scale are kept apart from the animated image fields: step changes the drawn
    // scale, and these are what it returns to.
    first_x = x;
    first_y = y;
    first_xscale = image_xscale;
    first_yscale = image_yscale;
    image_alpha = controls().mobile_config.brightness;
    button_name = buttonNameOf(sprite_index);
}

// Call it after create, which would otherwise put the default picture and name back.
void obj_mobile_buttons::configure(const TouchControlEntry& e) {
    image_xscale = first_xscale = e.xscale;
    image_yscale = first_yscale = e.yscale;
    if (SpriteId s = assets().findSprite(e.sprite); sprite_exists(s)) sprite_index = s;
    // Must follow the sprite change: the action comes from the picture's name, not from the layout
    // entry's key. An unknown sprite leaves the old picture and so the old action.
    button_name = buttonNameOf(sprite_index);
}

bool obj_mobile_buttons::inside(int f) const {
    const double fx = device_mouse_x_to_gui(f), fy = device_mouse_y_to_gui(f);
    const TouchAction a = action();
    if (a == TouchAction::AutoAim || a == TouchAction::AimFar) {
        // The toggles answer over the whole picture at its drawn scale.
        const SpriteInfo* s = assets().sprite(sprite_index);
        if (!s) return false;
        // A negative scale swaps the edges, which the min and max below put right. The left and
        // top edges count as inside, the right and bottom ones do not.
        const double l = first_x - s->xorigin * image_xscale, r = l + s->width * image_xscale;
        const double t = first_y - s->yorigin * image_yscale, b = t + s->height * image_yscale;
        return fx >= std::min(l, r) && fx < std::max(l, r) && fy >= std::min(t, b) && fy < std::max(t, b);
    }
    // A circle, 15 units in radius at scale 2. It uses the resting scale, so the shrinking of a
    // held button does not move its edge.
    return point_distance(fx, fy, first_x, first_y) <= 15 * (first_xscale / 2);
}

// A toggle flips on each claim, so one press turns it on and the next turns it off; other actions
// are simply set to 1.
void obj_mobile_buttons::claim(int f) {
    if (double* flag = touchFlagOf(action())) {
        const bool toggle = action() == TouchAction::AutoAim || action() == TouchAction::AimFar;
        *flag = toggle ? (*flag == 0 ? 1 : 0) : 1;
    }
    can = can2 = 1;
    setSlot(f, 1);
    finger = f;
    // Stops the countdown left by an earlier release.
    alarm[kButtonHoldAlarm] = -1;
}

// Toggles keep their value here; only the finger is given back.
void obj_mobile_buttons::release(int f) {
    const TouchAction a = action();
    if (double* flag = touchFlagOf(a); flag && a != TouchAction::AutoAim && a != TouchAction::AimFar) *flag = 0;
    can = can2 = 0;
    setSlot(f, 0);
    finger = -1;
    alarm[kButtonHoldAlarm] = kButtonHoldFrames;
}

// Repeating the current state does nothing. While the button is away its slot stays taken, so no
// other control can claim that finger.
void obj_mobile_buttons::standAside(bool aside) {
    if (aside == !visible) return;
    const int f = heldFinger(finger);
    const TouchAction a = action();
    if (aside) {
        // A held button lets its action go but keeps its finger: it acts again if the finger stays.
        if (double* flag = touchFlagOf(a); flag && a != TouchAction::AutoAim && a != TouchAction::AimFar) *flag = 0;
    } else if (f >= 0 && !device_mouse_check_button(f)) {
        release(f);  // the finger came up while the button was away
    }
    visible = !aside;
}

void obj_mobile_buttons::drawGuiBegin() {
    // The GUI layer reaches hidden instances too: a control stepped aside neither reads nor draws.
    if (!visible) return;
    setTouchGui();
    const TouchAction a = action();
    double* flag = touchFlagOf(a);
    const bool held = flag && a != TouchAction::AutoAim && a != TouchAction::AimFar;
    if (const int f = heldFinger(finger); f >= 0) {
        // Held again while the finger stays on it, so a clearing by the controller does not stick.
        if (held && device_mouse_check_button(f) && inside(f)) *flag = 1;
        // Press is tested before release, so a tap that begins and ends within one frame finishes
        // released.
        if (device_mouse_check_button_pressed(f) && inside(f)) claim(f);
        // The release counts wherever the finger is. Sliding off the button neither frees the
        // finger nor clears the flag.
        if (device_mouse_check_button_released(f)) release(f);
    } else {
        finger = -1;
    }
    // Also reached in the frame of a release, since release has just set finger to -1.
    if (finger < 0) {
        for (int f = 0; f < kTouchFingers; ++f) {
            if (inside(f) && device_mouse_check_button_pressed(f) && slotFree(f)) {
                claim(f);
                // Without the break, the next finger in the loop would clear the flag that claim
                // has just set.
                break;
            }
            // An unclaimed shot, grab or throw button is released for sure; the pause flag waits for the
            // finger that set it.
            if (held && a != TouchAction::Pause) *flag = 0;
        }
    }
    // The picture follows the flag rather than the finger, so a toggle stays lit after release.
    image_index = flag && *flag != 0 ? 1 : 0;
}

void obj_mobile_buttons::step() {
    if (can != 0) {
        image_xscale += (0.9 * first_xscale - image_xscale) * 0.1;
        image_yscale += (0.9 * first_yscale - image_yscale) * 0.1;
    } else if (alarm[kButtonHoldAlarm] <= 0) {
        // Computed from the resting scale each time, so it does not drift: 2 gives 1.93.
        image_xscale = first_xscale + (1.3 - first_xscale) * 0.1;
        image_yscale = first_yscale + (1.3 - first_yscale) * 0.1;
    }
}

void obj_mobile_buttons::drawGui() {
    if (!visible) return;
    setTouchGui();
    draw_sprite_ext(sprite_index, image_index, first_x, first_y, image_xscale, image_yscale, 0, c_white,
                    image_alpha);
}

// ---- sticks

void obj_mobile_stick::create() {
    sprite_index = spr_stick;
    image_speed = 0;
    first_xscale = image_xscale;
    first_yscale = image_yscale;
    // The knob is drawn at _x and _y; x and y stay at the anchor, from which reach and hits are
    // measured.
    _x = x;
    _y = y;
    image_alpha = controls().mobile_config.brightness;
    // The clearing comes before the watch for a finger after a load.
    alarm[kClearTouch] = 1;
    alarm[kWatchLoad] = 3;
}

void obj_mobile_stick::configure(const TouchControlEntry& e) {
    image_xscale = first_xscale = e.xscale;
    image_yscale = first_yscale = e.yscale;
    if (SpriteId s = assets().findSprite(e.sprite); sprite_exists(s)) sprite_index = s;
}

// Apart from the clearing, an alarm only raises a flag, and step does the work on each frame from
// then on.
void obj_mobile_stick::alarmEvent(int n) {
    ControlsGlobals& g = controls();
    switch (n) {
        case kClearTouch:
            // Whatever the last room's controls left behind is dropped once the new ones stand.
            _x = x;
            _y = y;
            can = 0;
            finger = -1;
            g.device_used_figers.assign(kTouchFingers, 0.0);
            g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
            g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
            g.mobile_touch_autoaim = g.mobile_touch_aimfar = 0;
            break;
        case kWatchLoad: watchload = 1; break;
        case kKnobReturn: knobreturn = 1; break;
        case kIdleScale: idlescale = 1; break;
        default: break;
    }
}

bool obj_mobile_stick::inside(int f) const {
    // The hit area is a square, wider than the knob's reach: at scale 2 it extends 32 units each
    // way, while the knob moves 16. The horizontal scale serves both axes.
    const double half = kKnobReach * first_xscale;
    return std::abs(device_mouse_x_to_gui(f) - x) < half && std::abs(device_mouse_y_to_gui(f) - y) < half;
}

void obj_mobile_stick::step() {
    if (knobreturn != 0) {
        // Easing covers 30 percent of the gap each time and would hardly ever land exactly, so the
        // knob snaps home once both coordinates round to the anchor's.
        if (std::round(_x) == std::round(x) && std::round(_y) == std::round(y)) {
            can1 = 1;
            _x = x;
            _y = y;
        } else {
            _x += (x - _x) * 0.3;
            _y += (y - _y) * 0.3;
        }
    }
    if (idlescale != 0) {
        image_xscale += (first_xscale - image_xscale) * 0.5;
        image_yscale += (first_yscale - image_yscale) * 0.5;
    }
    if (heldFinger(finger) >= 0 && !playerDown()) {
        image_xscale += (0.9 * first_xscale - image_xscale) * 0.1;
        image_yscale += (0.9 * first_yscale - image_yscale) * 0.1;
    }
    if (watchload != 0) {
        setTouchGui();
        // Any finger, on a control or not, ends the wait after a load.
        for (int f = 0; f < kTouchFingers; ++f)
            if (device_mouse_check_button(f)) global.after_game_load = 0;
    }
    if (framestep != 0) {
        // The floor of 0 keeps the clamp's bounds in order for a sprite without frames. framestep
        // is 1 after a claim and -1 after letting go, so the animation runs forward, then back.
        const double last = std::max(0, sprite_get_number(sprite_index) - 1);
        image_index = std::clamp(image_index + framestep, 0.0, last);
    }
}

void obj_mobile_stick::drawGuiBegin() {
    if (!visible) return;
    setTouchGui();
    ControlsGlobals& g = controls();
    const int f = heldFinger(finger);
    // A stick without a hold writes zeros each frame, so letGo need not clear the axes itself.
    if (can == 0 || f < 0) {
        if (right != 0) g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
        else g.mobile_touch_leftthumb_x = g.mobile_touch_leftthumb_y = 0;
        return;
    }
    // Until the load flag is dropped, a held stick reads as centred.
    if (global.after_game_load == 1) {
        xx1 = yy1 = 0;
    } else {
        // Clamped per axis, so the range is a square: a finger 40 units right and 8 down gives 16
        // and 8, or 1 and 0.5 after scaling.
        xx1 = std::clamp(device_mouse_x_to_gui(f) - x, -kKnobReach, kKnobReach);
        yy1 = std::clamp(device_mouse_y_to_gui(f) - y, -kKnobReach, kKnobReach);
    }
    _x = x + xx1;
    _y = y + yy1;
    const double ax = xx1 / kKnobReach, ay = yy1 / kKnobReach;
    if (right != 0) {
        // The aim follows the finger with a lag, except from rest.
        double& rx = g.mobile_touch_rightthumb_x;
        double& ry = g.mobile_touch_rightthumb_y;
        // From rest the full value is taken at once. After that a fifth of the gap is closed each
        // frame: at 1, with the finger now at -1, the next value is 0.6.
        rx = rx == 0 ? ax : rx + (ax - rx) * 0.2;
        ry = ry == 0 ? ay : ry + (ay - ry) * 0.2;
    } else {
        g.mobile_touch_leftthumb_x = ax;
        g.mobile_touch_leftthumb_y = ay;
        // The axes are judged separately, so a diagonal sets two flags, and exactly 6 sets none.
        g.mobile_touch_right = xx1 > kDeadZone ? 1 : 0;
        g.mobile_touch_left = xx1 < -kDeadZone ? 1 : 0;
        g.mobile_touch_down = yy1 > kDeadZone ? 1 : 0;
        g.mobile_touch_up = yy1 < -kDeadZone ? 1 : 0;
    }
    // The knob squashes along a push and tilts a little while it is near the middle.
    if (std::abs(xx1) > kDeadZone) image_xscale += (1.1 * first_xscale - std::abs(xx1) / 16 - image_xscale) * 0.5;
    if (std::abs(yy1) > kDeadZone) image_yscale += (1.1 * first_xscale - std::abs(yy1) / 16 - image_yscale) * 0.5;
    image_angle = xx1 < kDeadZone && yy1 < kDeadZone ? xx1 * 0.625 : 0;
}

// Shared by a real release, a pending load and a return from standing aside with the finger gone.
// Slot and finger must be cleared together, or the finger stays blocked for other controls.
void obj_mobile_stick::letGo(int f) {
    ControlsGlobals& g = controls();
    can = 0;
    if (right != 0) {
        g.checkautoagain = 1;
    } else {
        g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
    }
    setSlot(f, 0);
    finger = -1;
    global.after_game_load = 0;
    alarm[kKnobReturn] = 1;
    alarm[kIdleScale] = 6;
    framestep = -1;
}

void obj_mobile_stick::standAside(bool aside) {
    if (aside == !visible) return;
    ControlsGlobals& g = controls();
    const int f = heldFinger(finger);
    if (aside) {
        // The knob lets go but the finger stays the stick's: a thumb still on it takes hold again.
        can = 0;
        // Cleared here because drawGuiBegin returns early while the stick is hidden and would
        // leave the last push standing.
        if (right != 0) {
            g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
        } else {
            g.mobile_touch_leftthumb_x = g.mobile_touch_leftthumb_y = 0;
            g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
        }
    } else if (f >= 0 && !device_mouse_check_button(f)) {
        letGo(f);  // the finger came up while the stick was away
    }
    visible = !aside;
}

void obj_mobile_stick::drawGui() {
    if (!visible) return;
    setTouchGui();
    ControlsGlobals& g = controls();
    const bool loadPending = global.after_game_load == 1;
    if (const int f = heldFinger(finger); f >= 0) {
        // The finger must be inside to take hold, but not to keep it: once can is 1, the thumb may
        // wander past the edge. This is also how a stick that stood aside resumes.
        if (!loadPending && inside(f) && device_mouse_check_button(f) && can == 0) {
            can = 1;
            can1 = 0;
            // Otherwise step would go on pulling the knob home against the finger.
            knobreturn = 0;
            xx1 = std::clamp(device_mouse_x_to_gui(f) - x, -kKnobReach, kKnobReach);
            yy1 = std::clamp(device_mouse_y_to_gui(f) - y, -kKnobReach, kKnobReach);
            if (right == 0) {
                // Raises the direction flags in the frame the hold begins, without waiting for the
                // next drawGuiBegin to work them out.
                if (xx1 > kDeadZone) g.mobile_touch_right = 1;
                if (xx1 < -kDeadZone) g.mobile_touch_left = 1;
                if (yy1 > kDeadZone) g.mobile_touch_down = 1;
                if (yy1 < -kDeadZone) g.mobile_touch_up = 1;
            }
            _x = x + xx1;
            _y = y + yy1;
        }
        // A pending load drops the hold even if the finger is still down; that finger then needs a
        // new press to claim the stick.
        if (device_mouse_check_button_released(f) || loadPending) letGo(f);
    } else {
        finger = -1;
    }
    // Claiming only reserves the finger. The hold starts in the branch above, on the next drawGui.
    if (finger < 0 && global.after_game_load == 0) {
        for (int f = 0; f < kTouchFingers; ++f) {
            if (inside(f) && device_mouse_check_button_pressed(f) && slotFree(f)) {
                finger = f;
                setSlot(f, 1);
                idlescale = 0;
                // Both alarms may still be running from the last release, and would move or
                // rescale the knob under the new finger.
                alarm[kIdleScale] = -1;
                alarm[kKnobReturn] = -1;
                framestep = 1;
                break;
            }
        }
    }

    draw_set_colour(c_white);
    draw_set_alpha(image_alpha);
    const int rings = static_cast<int>(std::clamp(circle, 0.0, 64.0));
    // Each ring is a tenth smaller before scaling: at scale 2 the first has a radius of 29 and the
    // eleventh 28.
    for (int i = 0; i < rings; ++i) draw_circle(x - 1, y - 1, (29 - i / 10.0) * (first_xscale / 2), true);
    draw_set_alpha(1);
    draw_sprite_ext(sprite_index, image_index, _x, _y, image_xscale, image_yscale, image_angle, c_white, image_alpha);
}

void setTouchPlayerDownTest(bool (*test)()) { gPlayerDownTest = test; }

// Controls that stand aside still exist and count as shown here, whereas touchControlAt skips
// them.
bool touchControlsShown() {
    return instance_exists(obj<obj_mobile_buttons>()) || instance_exists(obj<obj_mobile_stick>());
}

bool touchControlAt(double gx, double gy) {
    // Squares, edges included, for both kinds. A button at scale 2 answers within 16 units each
    // way, a little beyond the 15-unit circle of its own test. The point must be in touch GUI
    // units.
    const auto within = [&](double ax, double ay, double half) {
        return std::abs(gx - ax) <= half && std::abs(gy - ay) <= half;
    };
    for (const obj_mobile_buttons* b : world().all<obj_mobile_buttons>())
        if (b->visible && within(b->first_x, b->first_y, 8 * b->first_xscale)) return true;
    for (const obj_mobile_stick* s : world().all<obj_mobile_stick>())
        if (s->visible && within(s->x, s->y, kKnobReach * s->first_xscale)) return true;
    return false;
}

// Removes the instances only; switchTouchOff clears the slots and flags they leave behind.
void removeTouchControls() {
    for (obj_mobile_stick* s : world().all<obj_mobile_stick>()) s->instance_destroy();
    for (obj_mobile_buttons* b : world().all<obj_mobile_buttons>()) b->instance_destroy();
}

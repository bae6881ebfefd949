/*
 * Drives the patient as a loop between walking and dizziness. Moving raises the shared objDizzy
 * value until a headache stops him; the headache lowers it again, and the end of its animation
 * gives him back his walk. That value and the phase `global.dir` also tilt the view, and the tilt
 * turns the walking directions. Each step first puts back the view saved without shake, moves the
 * camera, saves it and only then adds the shake. Facing and the `reload` and `light` countdowns
 * are handled while drawing.
 */
#include "player/hospital_player.hpp"

#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "levels/scenery.hpp"
#include "player/scripted_actions.hpp"
#include "progression/collectibles.hpp"
#include "story/hospital.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPlayerHospital)

namespace {

// Speed gained per frame, top speed on each axis, and the dizziness that brings on a headache. At
// 0.01 per moving frame, going from 0.1 to 1.25 takes about 115 frames of walking.
constexpr double kStep = 0.25, kTop = 2, kHeadache = 1.25;
// The window is recognised by its exact position, so moving it in the room means changing these.
constexpr double kWindowX = 32, kWindowY = 352;
constexpr int kKeyShift = 16;

// Without an objDizzy the tilt uses 0.1, the same level at which a headache stops lowering the
// value.
double dizziness() {
    const objDizzy* d = world().first<objDizzy>();
    return d ? d->dizziness : 0.1;
}

// The one window of the hospital that opens, while it is still shut.
objWindowV* markedWindow() {
    for (objWindowV* w : world().all<objWindowV>())
        if (w->x == kWindowX && w->y == kWindowY && w->sprite_index != sprWindowSill) return w;
    return nullptr;
}

// Moves the view so that its centre covers a tenth of the way to (tx, ty).
void ease(View& v, double tx, double ty) {
    v.x += (tx - (v.x + v.w / 2)) * 0.1;
    v.y += (ty - (v.y + v.h / 2)) * 0.1;
}

// The look-ahead key works unless a conversation is open; a conversation while he is held frames
// the doctor; otherwise the view leads him by 24 px. The tilt is set in all three cases.
void camera(objPlayerHospital& self, View& v) {
    const bool far = global.xbox == 1 ? checkbutton(0, getid(9)) >= 1 : keyboard_check(kKeyShift);
    const bool talk = instance_exists(obj<objPhoneConversation>());
    if (far && !talk) {
        double ox = 0, oy = 0;
        if (global.xbox == 1) {
            // A stick reading of 10000 moves the view 45 px right. The vertical factor is negative
            // because stick up is positive while room y grows downward.
            ox = 0.0045 * rightthumb_x();
            oy = -0.003 * rightthumb_y();
        } else if (const int dw = display_get_width(), dh = display_get_height(); dw > 0 && dh > 0) {
            const Input& in = world().input();
            // With the pointer at the display's edge the offset is 0.9 of the view's size: 360 px
            // for a view 400 wide. A zero display size skips this, avoiding a division by zero.
            ox = (in.mouseDisplayX - dw / 2.0) * v.w / dw * 1.8;
            oy = (in.mouseDisplayY - dh / 2.0) * v.h / dh * 1.8;
        }
        ease(v, self.x + ox, self.y + oy);
    } else if (self.active == 0 && talk) {
        // The one who caught him stands left of the screen's centre.
        if (const Instance* d = world().find(global.doctor)) {
            // With the room's centre at 400 and the doctor at 300, `tx` is 302.4 and the view
            // heads for 390.4, leaving the doctor about 90 px left of centre.
            const double cx = room_width() / 2 - 88, cy = room_height() / 2;
            const double tx = d->x + (cx - d->x) * 0.2, ty = d->y + (cy - d->y) * 0.2;
            ease(v, tx + 88, ty);
        }
    } else {
        ease(v, self.x + lengthdir_x(24, self.dir), self.y + lengthdir_y(24, self.dir));
    }
    v.angle = hospitalTilt(dizziness(), global.dir);
}

// The sprite itself is the state: walk refuses to run, step shakes the view and animationEnd ends
// it. The running `image_speed` is needed to reach that end.
void headache(objPlayerHospital& self) {
    self.myxspeed = self.myyspeed = 0;
    self.legindex = 0;
    self.image_index = 0;
    sound_play(sndTinnitusHospital);
    self.sprite_index = sprPHospitalHeadache;
    self.image_speed = 0.15;
}

void walk(objPlayerHospital& self, bool up, bool down, bool left, bool right) {
    if (self.sprite_index == sprPHospitalHeadache) return;
    // Keys mean screen directions, so the view's tilt is taken off the heading: with the view at
    // 10 degrees, up pushes along 80.
    const double turn = world().views()[0].angle;
    const auto push = [&](double heading) {
        self.myxspeed += lengthdir_x(kStep, heading - turn);
        self.myyspeed += lengthdir_y(kStep, heading - turn);
    };
    if (up) push(90);
    if (down) push(270);
    if (left) push(180);
    if (right) push(0);
    if (!up && !down && !left && !right) {
        for (double* v : {&self.myxspeed, &self.myyspeed}) {
            // With no key held the speed falls by a quarter per frame. A leftover 0.1 goes to
            // -0.15 and then to 0.
            if (*v > 0) *v -= kStep;
            else if (*v < -kStep) *v += kStep;
            else *v = 0;
        }
    }
    const double sx = hospitalSwayX(global.dir), sy = hospitalSwayY(global.dir);
    // The sway shifts the limits, not the speed: at phase 0 the x range is -1.75 to 2.25. Zero
    // stays inside it, so a patient at rest is not dragged along.
    self.myxspeed = std::clamp(self.myxspeed, -kTop + sx, kTop + sx);
    self.myyspeed = std::clamp(self.myyspeed, -kTop + sy, kTop + sy);
    self.legdir = point_direction(0, 0, self.myxspeed, self.myyspeed);
    const double s = std::abs(self.myxspeed) + std::abs(self.myyspeed);
    if (self.myxspeed == 0 && self.myyspeed == 0) {
        self.legindex = 0;
    } else {
        self.legindex += std::min(0.3, 0.1 * s);
        // This tests speed, not distance covered, so pushing against a wall makes him dizzy too.
        if (objDizzy* d = world().first<objDizzy>()) {
            if (d->dizziness < kHeadache) d->dizziness += 0.01;
            else headache(self);
        }
    }
    self.image_index += 0.05 * (std::abs(self.myxspeed) + std::abs(self.myyspeed));
    scrMoveSolidOn();
    // The axes are tried separately, so he slides along a wall instead of sticking to it.
    if (self.place_free(self.x + self.myxspeed, self.y)) self.x += self.myxspeed;
    if (self.place_free(self.x, self.y + self.myyspeed)) self.y += self.myyspeed;
    scrMoveSolidOff();
}

void drawArrow(double ax, double ay, double turn) {
    draw_sprite_ext(sprArrow, 0, ax + 3 * geo::dcos(8 * global.dir), ay, 1, 1, turn, c_white, 1);
}

}  // namespace

double hospitalSwayX(double g) { return kStep * geo::dcos(3 * g); }
double hospitalSwayY(double g) { return -kStep * geo::dsin(3 * g); }
double hospitalTilt(double d, double g) { return -20 * d * geo::dsin(30 * d * geo::dcos(3 * g)); }

void objPlayerHospital::create() {
    scrInitXboxButtons(*this);
    sprite_index = sprPWalkHospital;
    mask_index = sprMask;
    image_speed = 0;
    dir = reload = light = legdir = legindex = 0;
    myxspeed = myyspeed = 0;
    left = 1;
    active = 1;
    View& v = world().views()[0];
    v.x = x - v.w / 2;
    v.y = y - v.h / 2;
    // step loads the view from these two, so they must hold the centred position before its first
    // run.
    xview = v.x;
    yview = v.y;
    alarm[1] = 2;
}

void objPlayerHospital::alarmEvent(int n) {
    if (n == 1) scrSceneCheckpoint();
    else objPlayer::alarmEvent(n);
}

void objPlayerHospital::step() {
    View& v = world().views()[0];
    // Without this the shake added last frame would build up in the camera's position.
    v.x = xview;
    v.y = yview;
    // From frame 0 the unlocking takes about 20 steps, with camera and walking held by the return;
    // then the locked doors change together and he can move.
    if (sprite_index == sprPKeyLockOpen) {
        image_index = std::min(4.0, image_index + 0.2);
        if (image_index >= 4) {
            active = 1;
            for (objLockedDoor* d : world().all<objLockedDoor>()) d->image_index = 1;
            sprite_index = sprPWalkHospital;
        }
        return;
    }
    double icon = 0;
    for (objWeapon* w : world().all<objWeapon>())
        if (point_distance(x, y, w->x, w->y) < 32) icon = 2;
    // Tested after the weapons, so a body underfoot wins over a weapon nearby. The 0 is written as
    // well, which clears an old icon.
    if (place_meeting(x, y, obj<objKnockedOut>())) icon = 1;
    for (objEffector* e : world().all<objEffector>()) e->action = icon;

    camera(*this, v);
    if (sprite_index == sprPHospitalHeadache) {
        // The shake builds to 6 in 24 steps and afterwards dies away twice as fast.
        if (global.shake < 6) global.shake += 0.25;
        if (objDizzy* d = world().first<objDizzy>(); d && d->dizziness > 0.1) d->dizziness -= 0.005;
    } else if (global.shake > 0) {
        global.shake -= 0.5;
    }
    xview = v.x;
    yview = v.y;
    v.x += global.shake;
    v.y += global.shake;

    const objEffector* fx = world().first<objEffector>();
    // While the room fades out the exit's `addx` and `addy` move him, and the return keeps the
    // controls from interfering.
    if (persistent && fx && fx->fade == 1) {
        if (place_free(x + addx, y)) x += addx;
        if (place_free(x, y + addy)) y += addy;
        if (image_speed == 0) image_index += 0.15;
        legindex += 0.4;
        return;
    }
    if (active != 1) return;
    scrPlayerHospitalMove(*this);
    if (global.xbox == 1) scrXboxPlayerHospitalMouse(*this);
}

void objPlayerHospital::globalMousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right))
        scrXboxPlayerHospitalPickup(*this);
}

void objPlayerHospital::animationEnd() {
    if (sprite_index != sprPHospitalHeadache) return;
    sprite_index = sprPWalkHospital;
    // walk advances the frames by hand, so the automatic animation must stop again.
    image_speed = 0;
}

void objPlayerHospital::roomStart() {
    scrPlayerRoomView(*this, xview, yview);
}

void objPlayerHospital::draw() {
    if (const objWindowV* w = markedWindow()) drawArrow(w->x + 12, w->y + 16, 270);
    if (global.locked == 0)
        for (const objLockedDoor* d : world().all<objLockedDoor>())
            if (d->solid) drawArrow(d->x - 12, d->y + 16, 90);
    draw_set_blend_mode(bm_add);
    // `light` widens and brightens the glow: at 30 the grey is 90 and the radius 78 to 84. It
    // loses 3 per draw.
    const double grey = 30 + 2 * light;
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_rgb(grey, grey, grey), c_black, false);
    draw_set_blend_mode(bm_normal);
    draw_sprite_ext(sprLegsLimp, legindex, x + 1, y + 1, 1, 1, legdir, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, 1, 1, dir, c_black, 0.5);
    draw_sprite_ext(sprLegsLimp, legindex, x, y, 1, 1, legdir, c_white, 1);
    // He turns to the pointer or stick in his walking sprite; a headache or unlocking keeps the
    // last facing.
    if (sprite_index == sprPWalkHospital)
        dir = global.xbox == 1 ? scrXboxPlayerLook(*this) : point_direction(x, y, global.mousex, global.mousey);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, dir, c_white, 1);
    if (reload > 0) reload -= 1;
    if (light > 3) light -= 3;
}

// ---- the walk and the action

void scrPlayerHospitalMove(objPlayerHospital& self) {
    if (global.xbox == 1) {
        scrXboxPlayerHospitalMove(self);
        return;
    }
    walk(self, keyboard_check(keyCode(global.upkey)), keyboard_check(keyCode(global.downkey)),
         keyboard_check(keyCode(global.leftkey)), keyboard_check(keyCode(global.rightkey)));
}

void scrXboxPlayerHospitalMove(objPlayerHospital& self) {
    const double sx = leftthumb_x(), sy = leftthumb_y();
    // The stick acts as four keys: past the dead zone, how far it is pushed makes no difference.
    walk(self, sy > 10000, sy < -10000, sx < -15000, sx > 15000);
}

void scrXboxPlayerHospitalMouse(objPlayerHospital& self) {
    if (gettrigger_r() > 100 || gettrigger_l() > 100) {
        // The latch allows one action per pull; both triggers must be let go before the next.
        if (self.pressrtrig == 0) {
            self.pressrtrig = 1;
            scrXboxPlayerHospitalPickup(self);
        }
    } else {
        self.pressrtrig = 0;
    }
}

void scrXboxPlayerHospitalPickup(objPlayerHospital& self) {
    if (objWindowV* w = markedWindow(); w && w->place_meeting(w->x + 16, w->y, &self)) {
        // From here on only the window is used, since the patient is gone. The sill sprite set
        // below stops markedWindow from finding it again.
        self.instance_destroy();
        world().create<objPlayerOpenWindow>(w->x + 16, w->y + 16);
        w->sprite_index = sprWindowSill;
        w->image_index = 0;
        world().create<objWindowOpen>(w->x, w->y);
        return;
    }
    if (!self.place_meeting(self.x, self.y, obj<objToken>())) return;
    for (objToken* t : world().all<objToken>()) scrTakeToken(*t);
}

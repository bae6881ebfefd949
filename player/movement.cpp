// Walking: one physics for the bound keys and the pad's left stick, corner slides, and the pad's facing.
#include <cmath>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/lights.hpp"
#include "core/globals.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/elevator.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/hospital.hpp"
#include "player/player_parts.hpp"
#include "progression/mask_menu.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {



// What the input asks of each axis this frame.
struct AxisInput {
    bool toNegative = false, toPositive = false;  // left or up; right or down
    bool released = false;
};

void accelerate(double& speed, const AxisInput& in, double top) {
    if (in.toNegative) speed = speed > -top ? speed - 0.5 : -top;
    if (in.toPositive) speed = speed < top ? speed + 0.5 : top;
}

void brake(double& speed) {
    // A positive speed may end just below 0 and is zeroed a frame later.
    if (speed > 0) speed -= 0.5;
    else if (speed < -0.5) speed += 0.5;
    else speed = 0;
}

// Top speed and leg factor, each later rule over the earlier ones.
void topSpeed(objPlayer& self) {
    self.myspeed = 3;
    self.factor = 1;
    // His story-room form walks as anyone does.
    if (self.is<objPlayerBiker>()) self.myspeed = 3.5;
    if (global.maskindex == 5 && global.maskon == 1) self.myspeed = 3.5;
    if (global.maskindex == 16 && global.maskon == 1) self.myspeed = 4;
    if (self.place_meeting(self.x, self.y, obj<objShadowH>())) {
        self.myspeed = 2.25;
        self.factor = 1.35;
    }
    if (self.sprite_index == sprPWalkGirlfriend) self.myspeed = 1.5;
    if (self.sprite_index == sprPWalkHospital) self.myspeed = 2;
    if (self.is<objPlayerShieldMouse>()) {
        self.myspeed = 2;
        self.factor = 1;
    }
}

// Blocked on the main axis with no speed across it: slide round the corner by the top speed when the spot
// 8 px to one side is free, else go flush with the wall and stop.
void moveAxis(objPlayer& self, bool horizontal) {
    double& v = horizontal ? self.myxspeed : self.myyspeed;
    if (v == 0) return;
    const double ax = horizontal ? v : 0, ay = horizontal ? 0 : v;
    if (self.place_free(self.x + ax, self.y + ay)) {
        self.x += ax;
        self.y += ay;
        return;
    }
    if ((horizontal ? self.myyspeed : self.myxspeed) != 0) return;
    double& across = horizontal ? self.y : self.x;
    const double sx = horizontal ? 0 : 8, sy = horizontal ? 8 : 0;
    if (self.place_free(self.x + ax - sx, self.y + ay - sy)) {
        across -= self.myspeed;
    } else if (self.place_free(self.x + ax + sx, self.y + ay + sy)) {
        across += self.myspeed;
    } else {
        const double toward = horizontal ? (v > 0 ? 0 : 180) : (v > 0 ? 270 : 90);
        self.move_contact_solid(toward, std::abs(v));
        v = 0;
    }
}

void walk(objPlayer& self, const AxisInput& h, const AxisInput& vert) {
    if (instance_exists(obj<objMaskMenu>()) || instance_exists(obj<objPhoneConversation>())) return;
    if (self.persistent)
        for (objElevator* e : world().all<objElevator>())
            if (e->touch == 1) return;
    topSpeed(self);
    accelerate(self.myxspeed, h, self.myspeed);
    accelerate(self.myyspeed, vert, self.myspeed);
    if (h.released) brake(self.myxspeed);
    if (vert.released) brake(self.myyspeed);

    scrMoveSolidOn();
    while (std::abs(self.myxspeed) + std::abs(self.myyspeed) > self.myspeed + 2) {
        self.myxspeed *= 0.98;
        self.myyspeed *= 0.98;
    }
    if (self.myxspeed == 0 && self.myyspeed == 0) {
        self.legindex = 0;
    } else {
        const double s = std::abs(self.myxspeed) + std::abs(self.myyspeed);
        self.legindex += s * 0.1 * self.factor;
        for (objDizzy* d : world().all<objDizzy>())
            if (d->dizziness < 1) d->dizziness += 0.01;
        if (scrIsWalking(self.sprite_index)) self.image_index += s * 0.05;
    }
    self.legdir = point_direction(0, 0, self.myxspeed, self.myyspeed);
    moveAxis(self, true);
    moveAxis(self, false);
    self.x = std::clamp(self.x, -64.0, room_width() + 64);
    self.y = std::clamp(self.y, -64.0, room_height() + 64);
    scrMoveSolidOff();
}

// The selected mask 20 turns both axes end for end, worn or not.
void invert(AxisInput& a) {
    if (global.maskindex == 20) std::swap(a.toNegative, a.toPositive);
}

}  // namespace

void scrPlayerMoveKeyboard(objPlayer& self) {
    if (global.xbox == 1) {
        scrXboxPlayerMove(self);
        return;
    }
    const bool l = keyboard_check(keyCode(global.leftkey)), r = keyboard_check(keyCode(global.rightkey));
    const bool u = keyboard_check(keyCode(global.upkey)), d = keyboard_check(keyCode(global.downkey));
    AxisInput h{l, r, !l && !r}, v{u, d, !u && !d};
    invert(h);
    invert(v);
    walk(self, h, v);
}

void scrXboxPlayerMove(objPlayer& self) {
    // Exactly at a threshold an axis neither pushes nor brakes: its speed holds.
    const double lx = leftthumb_x(), ly = leftthumb_y();
    AxisInput h{lx < -15000, lx > 15000, lx > -15000 && lx < 15000};
    AxisInput v{ly > 10000, ly < -10000, ly > -10000 && ly < 10000};
    invert(h);
    invert(v);
    walk(self, h, v);
}

bool scrIsWalking(SpriteId s) {
    static const SpriteId own[] = {
        sprMCWalkNoHelmet, sprPigButcher, sprPigButcherWalkMP5, sprPWalkUnarmed, sprPWalkKnife, sprPWalkBat,
        sprPWalkDrill, sprPWalkPipe, sprPWalkClub, sprPWalkSword, sprPWalkAxe, sprPWalkCrowbar, sprPWalkPool,
        sprPWalkPoolBroke, sprPWalkThrow, sprPWalkNightStick, sprPWalkM16, sprPWalkShotgun, sprPWalkMagnum,
        sprPWalkDoubleBarrel, sprPWalkScorpion, sprPWalkUzi, sprPWalkSilencedUzi, sprPWalkMP5, sprPWalkPot,
        sprPWalkPan, sprPWalkMachete, sprPWalkSledgeHammer, sprPWalkBoilingPot, sprPWalkTaser, sprPWalkSilencer,
        sprPWalkHospital, sprPWalkBag, sprPWalkGirlfriend, sprPWalkBossgun, sprPHumanShieldSilencer,
        sprPHumanShieldUzi, sprPHumanShieldMagnum, sprPHumanShieldDoubleBarrel, sprPHumanShieldMP5,
        sprPHumanShieldScorpion};
    if (!s.valid()) return false;
    for (SpriteId w : own)
        if (w == s) return true;
    // The boss's walks belong to the boss fights.
    return pl::isSprite(s, "sprBoss2WalkCleaver") || pl::isSprite(s, "sprBoss2Walk");
}

double scrXboxPlayerLook(const objPlayer& self) {
    const double rx = rightthumb_x(), ry = rightthumb_y();
    const bool locked = instance_exists(global.enemy);
    if (checkbutton(0, getid(9)) >= 1 || locked) {
        const double toAim = point_direction(self.x, self.y, global.mousex, global.mousey);
        // The room controller puts the aim point on a locked target, so the player faces the aim point;
        // turning away from it would only suit an aim point mirrored through the player, which nothing makes.
        if (locked || std::hypot(rx, ry) > 0 || (global.enemy != kNoTarget && global.mobile_touch_autoaim == 1))
            return toAim;
        // Look-far with the stick at rest and nothing locked puts the aim point on the player, which gives no
        // direction: the facing stays.
        return self.dir;
    }
    if (std::hypot(rx, -ry) > 12000) return point_direction(0, 0, rx, -ry);
    return self.dir;
}

// The executions the player drives with presses: the bash counts its blows, the ladder kinds climb the
// victim's animation one rung per press.
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objEnemyBash)
VM_REGISTER(objPBluntKill)
VM_REGISTER(objPBrickKill)
VM_REGISTER(objMCChopKill)

namespace {

constexpr double kEps = 1e-6;
const LateType kBiker("objPlayerBiker");

bool mask2() { return global.maskon == 1 && global.maskindex == 2; }

// The execution press: the right trigger rising above 100. A press is used up whether or not it is taken.
bool executionPress(double& latch) {
    if (gettrigger_r() <= 100) {
        latch = 0;
        return false;
    }
    if (latch != 0) return false;
    latch = 1;
    return true;
}

void shadowed(const Instance& self, SpriteId s, double frame) {
    const double f = std::floor(frame);
    draw_sprite_ext(s, f, self.x + 1, self.y + 1, self.image_xscale, self.image_yscale, self.image_angle, c_black,
                    0.5);
    draw_sprite_ext(s, f, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle, self.image_blend,
                    self.image_alpha);
}

void lightDisc(const Instance& self) {
    draw_set_blend_mode(bm_add);
    draw_circle_colour(self.x, self.y, 48 + random(6), make_colour_rgb(30, 30, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
}

// The player back on his feet after a press-driven kill: the frame's push-out, the mask from the globals.
objPlayer* standUp(const Instance& self, ObjectType who, double reload) {
    auto* p = static_cast<objPlayer*>(world().create(who, self.x, self.y));
    p->reload = reload;
    global.angle = self.image_angle - 180;
    p->move_outside_solid(global.angle, 16);
    p->maskon = global.maskon;
    p->maskindex = global.maskindex;
    return p;
}

// The blood of every accepted ladder press, and the burst of its top rung.
void ladderBlood(const Instance& self, bool top) {
    World& w = world();
    const double a = self.image_angle;
    const int n = 1 + static_cast<int>(std::floor(random(3)));
    for (int i = 0; i < n; ++i) {
        const double ax = a - 1 + random(2), ay = a - 1 + random(2);
        w.create<objBloodSquirt>(self.x + lengthdir_x(18, ax), self.y + lengthdir_y(18, ay));
    }
    for (int i = 0; i < 4; ++i) {
        auto* m = w.create<objBloodSmoke>(self.x + lengthdir_x(18, a), self.y + lengthdir_y(18, a));
        m->direction = random(360);
        m->speed = random(2);
        m->image_angle = m->direction;
    }
    if (!top) return;
    global.shake = 6;
    for (int i = 0; i < 4; ++i) {
        auto* m = w.create<objBloodSmoke>(self.x + lengthdir_x(22, a) - 2 + random(4),
                                          self.y + lengthdir_y(22, a) - 2 + random(4));
        m->direction = point_direction(self.x, self.y, m->x, m->y);
        m->speed = random(1);
        m->image_angle = random(360);
    }
}

}  // namespace

// ---- the bash

void objEnemyBash::create() {
    sprite_index = sprPAttackBash;
    image_speed = 0;
    image_index = 3;
    ammo = 0;
    energie = mask2() ? 0 : 1 + std::floor(random(4));
    scrInitXboxButtons(*this);
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
}

void objEnemyBash::step() {
    if (executionPress(pressrtrig) && image_index >= 3 - kEps) {
        sound_play(sndWeaponHit);
        global.shake = 3;
        if (energie > 0) {
            energie -= 1;
            image_index = 0;
        } else {
            sound_play(sndHit);
            sound_play(sndPunch);
            global.shake = 5;
            const double a = image_angle, f = global.factor;
            scoreKill(x, y, 200 + 400 * f, 200, 400 * f);
            world().create<objBloodPool>(x + 20 * geo::dcos(a), y - 24 * geo::dsin(a));
            makeCorpse(x, y, sprite_index == sprPAttackBashPolice ? sprPoliceBackBashed : sprEBackBashed,
                       std::floor(random(4)), a, a, 0);
            objPlayer* p = standUp(*this, obj<objPlayerMouse>(), 30);
            p->sprite_index = sprPWalkUnarmed;
            instance_destroy();
            return;
        }
    }
    scr_basic_camera(*this);
    if (image_index < 3 - kEps) image_index += 0.25;
}

void objEnemyBash::draw() {
    lightDisc(*this);
    shadowed(*this, sprite_index, image_index);
    if (maskon == 1) scrDrawMask(*this, true);
}

// ---- the ladder

void objLadderExecution::create() {
    image_speed = 0;
    image_index = 0;
    hurtindex = targetindex = 0;
    ammo = 0;
    scrInitXboxButtons(*this);
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
}

void objLadderExecution::step() {
    const Ladder& l = ladder();
    const double top = l.rungs.back();
    if (executionPress(pressrtrig) && image_index <= kEps && std::abs(hurtindex - targetindex) < kEps &&
        targetindex < top - kEps) {
        if (mask2() && is<objPBluntKill>() && targetindex < kEps) {
            hurtindex = 8;
            targetindex = 11;
        } else {
            // From the top down, so that one press never climbs two rungs.
            double next = top;
            for (auto r = l.rungs.rbegin(); r != l.rungs.rend(); ++r)
                if (*r > targetindex + kEps) next = *r;
            targetindex = next;
        }
        hurtindex += 1;
        image_index = 7;
        sound_play(sndHit);
        sound_play(sndPunch);
        global.shake = l.shake;
        ladderBlood(*this, l.topBurst && targetindex >= top - kEps);
    }
    if (std::abs(hurtindex - top) < kEps && image_index <= kEps) {
        objPlayer* p = standUp(*this, l.secondCharacter ? kBiker.get() : obj<objPlayerMouse>(), 10);
        handBack(*p);
        const double a = image_angle;
        world().create<objBloodPool>(x + lengthdir_x(11, a), y + lengthdir_y(11, a));
        makeCorpse(x, y, bottom, l.corpseFrame, a, a, 0);
        instance_destroy();
        const double f = global.factor;
        scoreKill(x, y, l.fixedPoints + l.multipliedPoints * f, l.killPoints,
                  (l.fixedPoints - l.killPoints) + l.multipliedPoints * f);
        addBonus("Execution");
        return;
    }
    if (l.camera) scr_basic_camera(*this);
}

void objLadderExecution::draw() {
    shadowed(*this, bottom, hurtindex);
    shadowed(*this, sprite_index, image_index);
    if (hurtindex < targetindex - kEps) hurtindex += 0.25;
    if (image_index > kEps) image_index -= 0.5;
    const MaskDraw m = ladder().mask;
    if (m == MaskDraw::Worn && global.maskon == 1) scrDrawMask(*this, true);
}

// ---- the ladder kinds

void objPBluntKill::create() {
    sprite_index = sprPBatKill;
    objLadderExecution::create();
    bottom = sprEBluntKill;
}
const objLadderExecution::Ladder& objPBluntKill::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 11};
        k.camera = true;
        return k;
    }();
    return l;
}
void objPBluntKill::handBack(objPlayer& p) const { p.sprite_index = bluntWalkSprite(sprite_index); }

void objPBrickKill::create() {
    sprite_index = sprPBrickKill;
    objLadderExecution::create();
    bottom = sprEBrickKill;
}
const objLadderExecution::Ladder& objPBrickKill::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 12, 15};
        k.shake = 5;
        k.topBurst = false;
        k.corpseFrame = 15;
        k.fixedPoints = 1000;
        k.killPoints = 200;
        return k;
    }();
    return l;
}
void objPBrickKill::handBack(objPlayer& p) const {
    p.sprite_index = sprPWalkThrow;
    p.throwindex = 3;
}

void objMCChopKill::create() {
    sprite_index = sprMCChopKill;
    objLadderExecution::create();
    bottom = sprEChopKill;
}
const objLadderExecution::Ladder& objMCChopKill::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 11};
        k.mask = MaskDraw::Never;
        k.secondCharacter = true;
        return k;
    }();
    return l;
}
void objMCChopKill::handBack(objPlayer& p) const { p.ammo = ammo; }

SpriteId bluntWalkSprite(SpriteId pose) {
    struct Row {
        SpriteId pose, walk;
    };
    static const Row rows[] = {
        {sprPBatKill, sprPWalkBat},         {sprPPipeKill, sprPWalkPipe},
        {sprPClubKill, sprPWalkClub},       {sprPBagKill, sprPWalkBag},
        {sprPKillPot, sprPWalkPot},         {sprPKillPan, sprPWalkPan},
        {sprPKillCrowbar, sprPWalkCrowbar}, {sprPNightStickKill, sprPWalkNightStick},
    };
    for (const Row& r : rows)
        if (r.pose == pose) return r.walk;
    return sprPWalkUnarmed;
}

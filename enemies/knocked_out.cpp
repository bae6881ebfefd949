// The knocked-down body: it slides to rest, leans on a wall it stopped against, lies out its wait and gets
// up unarmed as its kind; a leaning body dies to a bullet or a heavy swing.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objKnockedOut)

namespace {

// The swings that kill a leaning body; fists, drills, axes, cues and night sticks do not.
bool heavySwing(SpriteId s) {
    for (SpriteId k : {sprPAttackClub, sprPAttackCrowbar, sprPAttackSledgeHammer, sprPAttackPan, sprPAttackMachete,
                       sprPAttackPot, sprPigButcherAttack, sprPAttackBat, sprPAttackPipe, sprPAttackKnife,
                       sprPAttackSword})
        if (s == k) return true;
    // The second character's cleaver is the player's sprite, known by name once it exists.
    const SpriteId cleaver = assets().findSprite("sprBoss2AttackCleaver");
    return cleaver.valid() && s == cleaver;
}

void kill(objKnockedOut& self, SpriteId corpse, double frame, double mirror) {
    World& w = world();
    sound_play(sndHit);
    sound_play(sndPunch);
    global.shake = 7;
    const double px = self.x + lengthdir_x(8, self.angle), py = self.y + lengthdir_y(8, self.angle);
    for (int k = 0; k < 8; ++k) {
        const double d = random(360);
        auto* m = w.create<objBloodSmoke>(px + lengthdir_x(4, d), py + lengthdir_y(4, d));
        m->direction = d;
        m->speed = 2 + random(1);
        m->friction = 0.1;
    }
    const double f = global.factor;
    scoreKill(self.x, self.y, 100 + 100 * f, 100, 100 * f);
    objDeadBody* c = makeCorpse(self.x, self.y, corpse, frame, self.angle, self.angle, 0);
    if (mirror != 0) c->image_yscale = mirror;
    self.instance_destroy();
}

// The kill tests of a leaning body, made with the leaning mask; true when it died.
bool leaningDies(objKnockedOut& self) {
    self.mask_index = sprEGetUpLeanMask;
    bool died = false;
    if (self.place_meeting(self.x, self.y, obj<objBullet>())) {
        kill(self, sprEDeadLean, irandom_range(1, 5), 0);
        died = true;
    } else if (objPlayer* p = enemies::player(); p && heavySwing(p->sprite_index)) {
        const double ox = p->x, oy = p->y;
        p->x += lengthdir_x(12, p->dir);
        p->y += lengthdir_y(12, p->dir);
        const bool hit = self.place_meeting(self.x, self.y, p);
        p->x = ox;
        p->y = oy;
        if (hit) {
            kill(self, sprEDeadWall, irandom_range(3, 8), p->left);
            died = true;
        }
    }
    if (!died) self.mask_index = sprMask;
    return died;
}

bool freeAlong(const Instance& self, double dist, double dir) {
    return self.place_free(self.x + lengthdir_x(dist, dir), self.y + lengthdir_y(dist, dir));
}

// Square to a wall in front: the body leans with its back to it. With no wall square in front it keeps its
// own heading and pose.
void leanTest(objKnockedOut& self) {
    const double d = self.direction;
    const SpriteId pose = self.sprite_index;
    if (pose == sprEGetUp) self.sprite_index = sprEGetUpLean;
    self.direction = std::round(d / 90) * 90;
    if (freeAlong(self, 5, self.direction)) {
        self.direction = d;
        self.sprite_index = pose;
    }
}

// The kind a body of kind `type` gets up as.
ObjectType risesAs(ObjectType type) {
    if (!type.valid()) return obj<objEnemy>();
    const TypeInfo& t = *type.info;
    // Every idle kind rises as an unarmed walker: a seated or leaning kind would otherwise rise into its
    // idle pose with no weapon and never wake.
    if (t.isKindOf(objEnemyIdle::type()) || type == obj<objEnemyMelee>() || type == obj<objEnemyMeleeStationary>())
        return obj<objEnemy>();
    for (ObjectType k : {obj<objPoliceMelee>(), obj<objPoliceStationary>(), obj<objPolicePatrol>(),
                         obj<objPoliceMeleeStationary>()})
        if (type == k) return obj<objPolice>();
    return type;
}

}  // namespace

void objKnockedOut::create() {
    sprite_index = sprEGetUp;
    mask_index = sprMask;
    image_index = 1;
    image_speed = 0;
    friction = 0.1;
    type_ = obj<objEnemy>();
    reload = 100 + random(120);
    startx = x;
    starty = y;
}

void objKnockedOut::step() {
    scrMoveSolidOn();
    if (sprite_index == sprEGetUpLean && leaningDies(*this)) {
        scrMoveSolidOff();
        return;
    }
    if (image_speed > 0) {
        scrMoveSolidOff();
        return;
    }
    if (!place_free(x, y)) {
        if (double(speed) > 0) move_outside_solid(double(direction) + 180, 8);
        else if (freeAlong(*this, 7, double(direction) + 180)) leanTest(*this);
        speed = 0;
    } else if (!freeAlong(*this, 5, direction)) {
        move_contact_solid(direction, 8);
        leanTest(*this);
    }
    if (double(speed) == 0) {
        reload -= 1;
        if (reload <= 0) image_speed = 0.35;
    }
    angle = direction;
    scrMoveSolidOff();
}

void objKnockedOut::animationEnd() {
    const ObjectType kind = risesAs(type_);
    Instance* made = world().create(kind, x, y);
    if (auto* e = dynamic_cast<objWalker*>(made)) {
        e->sprite_index = scrIsPolice(kind) ? sprPoliceWalkUnarmed : sprEWalkUnarmed;
        e->angle = angle - 180;
        e->startx = startx;
        e->starty = starty;
        if (!e->place_free(e->x, e->y)) {
            e->x = startx;
            e->y = starty;
        }
    }
    instance_destroy();
}

void objKnockedOut::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, angle, image_blend, image_alpha);
}

// The random walker: creation, wandering, its step and AI step, the end of a search and its drawing.
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objWalker)
VM_REGISTER(objEnemy)
VM_REGISTER(objEnemyIdle)

namespace {

double coin() { return choose({0.0, 1.0}); }
bool unarmed(const Instance& self) { return self.sprite_index == sprEWalkUnarmed; }

}  // namespace

void addExposure(const objWalker& self) {
    if (!unarmed(self) && self.alert != 0) countExposure();
}

void scrERandomInit(objEnemy& self) {
    self.reload = 15;
    self.alert = 0;
    self.checkreload = random(30);
    self.my_path.clear();
    global._check = 1;
    self.startx = self.x;
    self.starty = self.y;
    self.startdir = self.direction;
    self.image_speed = 0;
    self.turn = 0;
    self.speed = coin();
    self.direction = random(360);
    self.angle = self.direction;
    self.alarm[0] = random(100);
    self.alertwait = -1;
}

void objEnemy::create() {
    if (!sprite_index.valid()) sprite_index = sprEWalkM16;
    mask_index = sprMask;
    scrERandomInit(*this);
    image_speed = 0;
    image_index = enemies::randomFrame(*this);
    angle = random(360);
    direction = angle;
    speed = coin();
    if (room() == rmTutorial) {
        image_index = 0;
        speed = 0;
        if (const objPlayer* p = enemies::player()) direction = point_direction(x, y, p->x, p->y);
    }
    image_speed = double(speed) * 0.1;
    alarm[0] = 60 + random(60);
    energie = coin();
    checkreload = std::floor(random(30));
    ammo = 24;
    alert = 0;
    reload = 13;
    light = 0;
    weaponfind = 0;
    shake = 0;
    if (is<objEnemyIdle>()) return;
    if (sprite_index == sprEWalkM16) sprite_index = choose({sprEWalkM16, sprEWalkShotgun, sprEWalkDoubleBarrel});
    if (sprite_index == sprEWalkShotgun) ammo = 6;
    else if (sprite_index == sprEWalkDoubleBarrel) ammo = 2;
    else if (sprite_index == sprEWalkSilencer) ammo = 13;
    if (global.maskindex == 10) ammo = std::ceil(ammo * 1.33);
}

void objEnemy::alarmEvent(int n) {
    if (n != 0 || room() == rmTutorial) return;
    if (path.running() || scrIsSearching(sprite_index) || alert == 1) {
        alarm[0] = 5;
        return;
    }
    alarm[0] = 60 + random(60);
    angle = random(360);
    speed = coin();
    image_speed = double(speed) * 0.1;
    direction = angle;
    if (double(speed) == 0) image_index = 0;
}

void objEnemy::step() {
    enemies::roomEdgeBounce(*this);
    addExposure(*this);
    scrMoveSolidOn();
    if (unarmed(*this)) {
        scrGoGetWeapon(*this);
        if (!alive()) return;  // it has picked up a weapon and is someone else now
        scrMoveSolidOn();
    }
    enemies::bounceAhead(*this, 3);
    if (path.running()) {
        image_speed = 0.2;
        if (path.position >= 1) path_end();
    } else {
        image_speed = double(speed) * 0.1;
    }
    scrMoveSolidOff();
    if (!enemies::player()) {
        alert = 0;
        speed = 0;
        return;
    }
    scrERandomStep(*this);
}

void scrERandomStep(objEnemy& self) {
    const objPlayer* p = enemies::player();
    if (!p) return;
    const double px = p->x, py = p->y;
    self.image_speed = double(self.speed) * 0.1;
    if (unarmed(self)) {
        scrBounce(self);
        scrGoGetWeapon(self);
        if (self.alive()) scrMoveSolidOff();
        return;
    }
    if (self.alert == 0) {
        scrSearch(self, px, py, 4);
        if (self.alertwait >= 0) {
            if (self.alertwait == 0) {
                self.path_end();
                self.alert = 1;
            }
            self.alertwait -= 1;
        }
        if (scrIsSearching(self.sprite_index)) {
            self.image_speed = 0.2;
            self.speed = 0;
            // A look may have left the movement obstacles on; they never stay on past an enemy's step.
            scrMoveSolidOff();
            return;
        }
        if (self.path.position >= 1) self.path_end();
    }
    if (self.path.running()) self.image_speed = self.path.speed * 0.1;
    if (self.alert == 1) scrCharge(self, px, py, 10, 4);
    if (self.alert == 2) scrAim(self, px, py);
    if (self.alert == 3) scrMeleeChaseSearch(self, px, py, 4);
    scrMoveSolidOff();
}

void objEnemy::animationEnd() {
    if (!scrIsSearching(sprite_index)) return;
    sprite_index = scrStopSearch(sprite_index);
    image_speed = 0;
}

void objEnemy::draw() {
    if (shake > 0) shake -= 0.5;
    angle = direction;
    if (light > 0) light -= 1;
    enemies::drawFigure(*this, {.legs = scrIsSearching(sprite_index) ? noSprite : sprELegs,
                                .heading = angle,
                                .jitter = shake,
                                .light = light});
    lastsprite = sprite_index;
}

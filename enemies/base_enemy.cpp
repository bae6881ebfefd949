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

// Runs an enemy that strolls in random directions until it notices the player. Creation rolls its
// heading, pace and weapon, and alarm 0 then rolls a new heading and pace at intervals. Each step
// moves it with the obstacles switched on, then hands over to a behaviour chosen by alert: 0 looks
// around, 1 charges, 2 aims, 3 hunts. What differs for the police comes in through a flag or a
// RandomWalker holding sprites and callbacks, so both kinds share one body of code.
VM_REGISTER(objWalker)
VM_REGISTER(objEnemy)
VM_REGISTER(objEnemyIdle)

namespace {

double coin() { return choose({0.0, 1.0}); }
bool unarmed(const Instance& self) {
    return self.sprite_index == sprEWalkUnarmed || self.sprite_index == sprPoliceWalkUnarmed;
}

}  // namespace

// Runs before any rearming in the step, so it judges the sprite the enemy began the step with.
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
    // Taken before the heading is randomised below, so startdir keeps the direction the enemy was
    // placed with.
    self.startdir = self.direction;
    self.image_speed = 0;
    self.turn = 0;
    self.speed = coin();
    self.direction = random(360);
    self.angle = self.direction;
    self.alarm[0] = random(100);
    // Below 0 means no countdown is running; randomBehaviour counts only from 0 upwards.
    self.alertwait = -1;
}

// The init call must come first: reload, checkreload, speed, direction and alarm 0 are all
// overwritten here, while the start position, startdir and alertwait keep the values it set.
void enemies::randomWalkerCreate(objEnemy& self, bool police) {
    if (!self.sprite_index.valid()) self.sprite_index = police ? sprPoliceWalkM16 : sprEWalkM16;
    self.mask_index = sprMask;
    scrERandomInit(self);
    self.image_speed = 0;
    self.image_index = enemies::randomFrame(self);
    self.angle = random(360);
    self.direction = self.angle;
    self.speed = coin();
    // The tutorial walker stands still facing the player. wander returns there without setting its
    // alarm again, so it never starts strolling.
    if (!police && room() == rmTutorial) {
        self.image_index = 0;
        self.speed = 0;
        if (const objPlayer* p = enemies::player()) self.direction = point_direction(self.x, self.y, p->x, p->y);
    }
    self.image_speed = double(self.speed) * 0.1;
    self.alarm[0] = 60 + random(60);
    self.energie = coin();
    self.checkreload = std::floor(random(30));
    self.ammo = 24;
    self.alert = 0;
    self.reload = 13;
    self.light = 0;
    self.weaponfind = 0;
    self.shake = 0;
}

void objEnemy::create() {
    enemies::randomWalkerCreate(*this, false);
    if (is<objEnemyIdle>()) return;
    // Only the default rifle is rolled again; a sprite placed on purpose keeps its weapon. The
    // ammo must follow this choice, as the 24 given at creation suits only the rifle.
    if (sprite_index == sprEWalkM16) sprite_index = choose({sprEWalkM16, sprEWalkShotgun, sprEWalkDoubleBarrel});
    if (sprite_index == sprEWalkShotgun) ammo = 6;
    else if (sprite_index == sprEWalkDoubleBarrel) ammo = 2;
    else if (sprite_index == sprEWalkSilencer) ammo = 13;
    // Rounded up, so 24 becomes 32, 6 becomes 8, 2 becomes 3 and 13 becomes 18.
    if (global.maskindex == 10) ammo = std::ceil(ammo * 1.33);
}

void enemies::wander(objEnemy& self, bool police) {
    if (!police && room() == rmTutorial) return;
    // The police walker also waits while alerted.
    if (self.path.running() || scrIsSearching(self.sprite_index) || self.alert == 1 || (police && self.alert == 2)) {
        // A busy walker keeps its heading and tries again 5 steps later, so a route or search is
        // not broken by a random turn.
        self.alarm[0] = 5;
        return;
    }
    self.alarm[0] = 60 + random(60);
    self.angle = random(360);
    self.speed = coin();
    self.image_speed = double(self.speed) * 0.1;
    self.direction = self.angle;
    if (double(self.speed) == 0) self.image_index = 0;
}

void objEnemy::alarmEvent(int n) {
    if (n == 0) enemies::wander(*this, false);
}

void enemies::randomWalkerStep(objEnemy& self, const RandomWalker& k) {
    if (k.edgeBounce) enemies::roomEdgeBounce(self);
    addExposure(self);
    scrMoveSolidOn();
    if (self.sprite_index == k.unarmed) {
        k.rearm(self);
        // Rearming can end this instance, so nothing below may touch it.
        if (!self.alive()) return;  // it has picked up a weapon and is someone else now
        scrMoveSolidOn();
    }
    enemies::bounceAhead(self, 3);
    if (self.path.running()) {
        self.image_speed = 0.2;
        if (self.path.position >= 1) self.path_end();
    } else {
        self.image_speed = double(self.speed) * 0.1;
    }
    scrMoveSolidOff();
    // Without a player the enemy forgets and halts, and the behaviour is not run at all.
    if (!enemies::player()) {
        self.alert = 0;
        self.speed = 0;
        return;
    }
    k.behave(self);
}

void objEnemy::step() {
    enemies::randomWalkerStep(*this, {.edgeBounce = true, .unarmed = sprEWalkUnarmed, .rearm = scrGoGetWeapon,
                                      .behave = scrERandomStep});
}

// The alert tests are separate ifs in rising order, so a state changed by one call is acted on by
// a later test in the same step.
void enemies::randomBehaviour(objEnemy& self, const RandomWalker& k) {
    const objPlayer* p = enemies::player();
    if (!p) return;
    const double px = p->x, py = p->y;
    // The police walker sets its route's animation last, after everything else of the frame.
    auto routeAnimation = [&self] {
        if (self.path.running()) self.image_speed = self.path.speed * 0.1;
    };
    self.image_speed = double(self.speed) * 0.1;
    if (self.sprite_index == k.unarmed) {
        scrBounce(self);
        k.rearm(self);
        if (!self.alive()) return;
        scrMoveSolidOff();
        if (k.routeAnimationLast) routeAnimation();
        return;
    }
    if (self.alert == 0) {
        scrSearch(self, px, py, 4);
        if (self.alertwait >= 0) {
            // Tested before counting, so a delay of 2 engages on the third call: 2 to 1, 1 to 0,
            // then alert becomes 1 and the delay ends at -1. The charge follows in that same call
            // unless a search sprite is showing.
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
            if (k.routeAnimationLast) routeAnimation();
            return;
        }
        if (self.path.position >= 1) self.path_end();
    }
    // Set here, the route's animation speed can still be replaced by the charge, aim or hunt
    // below; set last, it overrides them.
    if (!k.routeAnimationLast) routeAnimation();
    if (self.alert == 1) scrCharge(self, px, py, 10, 4);
    if (self.alert == 2) scrAim(self, px, py);
    if (self.alert == 3) scrMeleeChaseSearch(self, px, py, 4);
    scrMoveSolidOff();
    if (k.routeAnimationLast) routeAnimation();
}

void scrERandomStep(objEnemy& self) {
    enemies::randomBehaviour(self, {.unarmed = sprEWalkUnarmed, .rearm = scrGoGetWeapon});
}

// Without this the search sprite would stay, and randomBehaviour would hold an unaware enemy at
// speed 0 on every step.
void objEnemy::animationEnd() {
    if (!scrIsSearching(sprite_index)) return;
    sprite_index = scrStopSearch(sprite_index);
    image_speed = 0;
}

// Also winds down the hit effects, once per draw: a shake of 3 is gone after 6 draws.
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

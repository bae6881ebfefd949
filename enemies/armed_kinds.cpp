// The five armed kinds: each wraps its behaviour pair in a step of its own, and the two melee kinds add the
// contact strike (touching an engaged melee man is death) and the swing that alternates sides.
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/assets.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objEnemyMelee)
VM_REGISTER(objEnemyMeleeStationary)
VM_REGISTER(objEnemyMobile)
VM_REGISTER(objEnemyPatrol)
VM_REGISTER(objEnemyStationary)

namespace {

SpriteId meleeRoll() { return choose({sprEWalkClub, sprEWalkPipe, sprEWalkKnife, sprEWalkBat}); }
bool meleeWalk(SpriteId s) { return s == sprEWalkClub || s == sprEWalkPipe || s == sprEWalkKnife || s == sprEWalkBat; }

bool swinging(const Instance& s) { return scrEnemyIsAttacking(s.sprite_index); }

SpriteId walkOfSwing(SpriteId s) {
    if (s == sprEAttackClub) return sprEWalkClub;
    if (s == sprEAttackPipe) return sprEWalkPipe;
    if (s == sprEAttackBat) return sprEWalkBat;
    if (s == sprEAttackKnife) return sprEWalkKnife;
    return s;
}

// What every armed kind's creation sets once its behaviour initialiser has run.
struct Arming {
    void (*init)(objWalker&);
    double reload = 13;
    double speed = 1;
    double imageSpeed = 0.1;
    bool randomHeading = false;  // else as placed
    bool angleTakesHeading = false;
};

void arm(objEnemy& s, const Arming& a) {
    if (!s.sprite_index.valid()) s.sprite_index = sprEWalkM16;
    s.mask_index = sprMask;
    a.init(s);
    s.energie = choose({0.0, 1.0});
    s.checkreload = std::floor(random(30));
    s.alert = 0;
    s.light = 0;
    s.weaponfind = 0;
    s.image_index = enemies::randomFrame(s);
    s.ammo = 24;
    s.reload = a.reload;
    s.speed = a.speed;
    s.image_speed = a.imageSpeed;
    if (a.randomHeading) s.direction = random(360);
    if (a.angleTakesHeading) s.angle = s.direction;
    s.shake = 0;
    s.lastsprite = s.sprite_index;
}

void walkingAnimation(Instance& s) { s.image_speed = double(s.speed) * 0.1; }

// On a route: the animation speed, and the route ended at its last point (always, or only while unaware).
void routeStep(objWalker& s, double imageSpeed, bool endOnlyUnaware) {
    s.image_speed = imageSpeed;
    if (s.path.position >= 1 && (!endOnlyUnaware || s.alert == 0)) s.path_end();
}

void forgetPlayer(objWalker& s) {
    s.alert = 0;
    s.direction = enemies::roundTo10(s.direction);
}

// While engaged, touching the player (at the body or 8 px ahead) kills him with the weapon's swing sprite.
void contactStrike(objEnemy& s) {
    if (s.alert != 1) return;
    objPlayer* p = enemies::player();
    if (!p) return;
    const bool touching = s.place_meeting(s.x + lengthdir_x(8, s.angle), s.y + lengthdir_y(8, s.angle), p) ||
                          s.place_meeting(s.x, s.y, p);
    if (!touching) return;
    s.sprite_index = scrGetAttack(scrStopSearch(s.sprite_index));
    global.my_id = s.id;
    scrPlayerDieMelee(s);
    s.speed = 0;
}

// A swing that ends gives the weapon back, the next one from the other side; then a search that ends.
void meleeAnimationEnd(objEnemy& s) {
    if (swinging(s)) {
        s.sprite_index = walkOfSwing(s.sprite_index);
        s.image_speed = 0;
        s.image_yscale = -s.image_yscale;
    }
    s.objEnemy::animationEnd();
}

void meleeDraw(objEnemy& s) {
    static const SpriteId placeholder = assets().findSprite("sprite0");
    if (placeholder.valid() && s.sprite_index == placeholder) s.sprite_index = s.lastsprite;
    if (s.light > 0) s.light -= 1;
    enemies::drawFigure(s, {.legs = scrIsSearching(s.sprite_index) ? noSprite : sprELegs,
                            .heading = s.direction,
                            .light = s.light});
    s.lastsprite = s.sprite_index;
}

void gunmanDraw(objEnemy& s) {
    if (s.shake > 0) s.shake -= 0.5;
    if (s.light > 0) s.light -= 1;
    enemies::drawFigure(s, {.legs = scrIsSearching(s.sprite_index) ? noSprite : sprELegs,
                            .heading = s.direction,
                            .jitter = s.shake,
                            .light = s.light});
}

}  // namespace

// ---- objEnemyMelee

void objEnemyMelee::create() {
    // A melee weapon the room placed him with stays; anyone else rolls one.
    if (!meleeWalk(sprite_index)) sprite_index = meleeRoll();
    arm(*this, {.init = scrEMeleeInit, .reload = 0});
}

void objEnemyMelee::step() {
    enemies::roomEdgeBounce(*this);
    scrMoveSolidOn();
    if (reload > 0) reload -= 1;
    addExposure(*this);
    if (path.running()) {
        if (!swinging(*this)) image_speed = 0.2;
        if (path.position >= 1 && alert == 0) path_end();
    } else {
        if (!swinging(*this)) walkingAnimation(*this);
        enemies::stuckEscape(*this);
    }
    scrEMeleeStep(*this);
    if (!alive()) return;  // re-armed into someone else
    scrMoveSolidOff();
    angle = direction;
    contactStrike(*this);
}

void objEnemyMelee::animationEnd() { meleeAnimationEnd(*this); }
void objEnemyMelee::draw() { meleeDraw(*this); }

// ---- objEnemyMeleeStationary

void objEnemyMeleeStationary::create() {
    // Made during play he holds this until the next room start hands him one at random.
    if (!sprite_index.valid()) sprite_index = sprEWalkClub;
    arm(*this, {.init = scrEMeleeStationaryInit, .reload = 0, .speed = 0, .imageSpeed = 0, .randomHeading = true});
}

void objEnemyMeleeStationary::step() {
    scrMoveSolidOn();
    if (reload > 0) reload -= 1;
    addExposure(*this);
    if (path.running()) {
        image_speed = std::max(image_speed, 0.2);
        if (path.position >= 1 && alert == 0) path_end();
    } else if (!swinging(*this)) {
        walkingAnimation(*this);
    }
    angle = direction;
    contactStrike(*this);
    if (!alive()) return;
    scrEMeleeStationaryStep(*this);
    if (!alive()) return;
    scrMoveSolidOff();
}

void objEnemyMeleeStationary::animationEnd() { meleeAnimationEnd(*this); }

void objEnemyMeleeStationary::roomStart() {
    sprite_index = meleeRoll();
    ammo = 0;
}

void objEnemyMeleeStationary::draw() { meleeDraw(*this); }

// ---- objEnemyMobile

void objEnemyMobile::create() {
    arm(*this, {.init = scrEMobileInit});
    diradd = 1;
    findwall = 0;
}

void objEnemyMobile::step() {
    scrMoveSolidOn();
    addExposure(*this);
    if (path.running()) routeStep(*this, 0.2, true);
    else walkingAnimation(*this);
    scrEMobileStep(*this);
    if (!alive()) return;
    scrMoveSolidOff();
    if (!enemies::player()) forgetPlayer(*this);
}

void objEnemyMobile::draw() { gunmanDraw(*this); }

// ---- objEnemyPatrol

void objEnemyPatrol::create() { arm(*this, {.init = scrEPatrolInit, .angleTakesHeading = true}); }

void objEnemyPatrol::step() {
    scrMoveSolidOn();
    addExposure(*this);
    if (path.running()) {
        image_speed = 0.1;
        if (path.position >= 1) {
            path_end();
            direction = enemies::roundTo10(direction);
        }
    } else {
        walkingAnimation(*this);
        enemies::stuckEscape(*this);
    }
    scrEPatrolStep(*this);
    if (!alive()) return;
    scrMoveSolidOff();
    if (!enemies::player()) forgetPlayer(*this);
}

void objEnemyPatrol::animationEnd() { objEnemy::animationEnd(); }
void objEnemyPatrol::draw() { gunmanDraw(*this); }

// ---- objEnemyStationary

void objEnemyStationary::create() {
    arm(*this, {.init = scrEStaticInit, .speed = 0, .imageSpeed = 0, .randomHeading = true,
                .angleTakesHeading = true});
    alarm[0] = 120 + random(120);
}

void objEnemyStationary::alarmEvent(int n) {
    if (n != 0) return;
    if (path.running() || alert == 1) {
        alarm[0] = 5;
        return;
    }
    alarm[0] = 120 + random(120);
    // Turns the mask only: the drawing follows the heading.
    image_angle = choose({0.0, 90.0, 180.0, 270.0});
}

void objEnemyStationary::step() {
    addExposure(*this);
    scrMoveSolidOn();
    if (sprite_index == sprEWalkUnarmed) {
        scrGoGetWeapon(*this);
        if (!alive()) return;
        scrMoveSolidOn();
    }
    enemies::bounceAhead(*this, 3);
    if (path.running()) routeStep(*this, 0.2, false);
    else walkingAnimation(*this);
    scrMoveSolidOff();
    if (!enemies::player()) {
        alert = 0;
        speed = 0;
        return;
    }
    scrEStaticStep(*this);
    if (alive()) scrMoveSolidOff();
}

void objEnemyStationary::animationEnd() { objEnemy::animationEnd(); }

void objEnemyStationary::draw() {
    angle = direction;
    gunmanDraw(*this);
}

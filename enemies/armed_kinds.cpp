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

// A weapon added here must also be added to meleeWalk and walkOfSwing, or a placed man loses it to
// a new roll and a finished swing has no walk sprite to return to.
SpriteId meleeRoll() { return choose({sprEWalkClub, sprEWalkPipe, sprEWalkKnife, sprEWalkBat}); }
bool meleeWalk(SpriteId s) { return s == sprEWalkClub || s == sprEWalkPipe || s == sprEWalkKnife || s == sprEWalkBat; }

bool swinging(const Instance& s) { return enemies::meleeSwinging(s.sprite_index); }

// The way back from a swing to the walk with the same weapon. Any other sprite is returned
// unchanged.
SpriteId walkOfSwing(SpriteId s) {
    if (s == sprEAttackClub) return sprEWalkClub;
    if (s == sprEAttackPipe) return sprEWalkPipe;
    if (s == sprEAttackBat) return sprEWalkBat;
    if (s == sprEAttackKnife) return sprEWalkKnife;
    if (s == sprPoliceAttackNightStick) return sprPoliceWalkNightStick;
    return s;
}

}  // namespace

// Shared setup for the armed kinds. The kind's own init runs early, so the ammo, reload, speed and
// animation speed set below it replace whatever it chose.
void enemies::arm(objEnemy& s, const Arming& a) {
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
    // Comes after the random heading, so that a man given both starts out facing the way he is
    // headed.
    if (a.angleTakesHeading) s.angle = s.direction;
    s.shake = 0;
    // Taken last, once init can no longer change the sprite; meleeDraw falls back on it.
    s.lastsprite = s.sprite_index;
}

namespace {

// Ties the animation to the ground covered: a speed of 2 gives 0.2, and a man standing still gets
// 0, which freezes his walk.
void walkingAnimation(Instance& s) { s.image_speed = double(s.speed) * 0.1; }

// On a route: the animation speed, and the route ended at its last point (always, or only while unaware).
void routeStep(objWalker& s, double imageSpeed, bool endOnlyUnaware) {
    s.image_speed = imageSpeed;
    // A path position of 1 is the end of the route. With `endOnlyUnaware` set, an alerted man
    // stays on his path even there.
    if (s.path.position >= 1 && (!endOnlyUnaware || s.alert == 0)) s.path_end();
}

void forgetPlayer(objWalker& s) {
    s.alert = 0;
    s.direction = enemies::roundTo10(s.direction);
}

// While engaged, touching the player (at the body or 8 px ahead) kills him with the weapon's swing sprite.
void contactStrike(objEnemy& s, bool stops) {
    if (s.alert != 1) return;
    objPlayer* p = enemies::player();
    if (!p) return;
    // The forward test follows `angle`, not `direction`, so callers copy the heading into it
    // first. At angle 0 it tests the spot 8 px to the right.
    const bool touching = s.place_meeting(s.x + lengthdir_x(8, s.angle), s.y + lengthdir_y(8, s.angle), p) ||
                          s.place_meeting(s.x, s.y, p);
    if (!touching) return;
    // A searching sprite is first turned back into its ordinary one, from which the swing is
    // looked up.
    s.sprite_index = scrGetAttack(scrStopSearch(s.sprite_index));
    // Set before the death call, so the killer's id is already in place while the player dies.
    global.my_id = s.id;
    scrPlayerDieMelee(s);
    if (stops) s.speed = 0;
}

}  // namespace

// Covers the police nightstick swing as well as those scrEnemyIsAttacking reports. The steps ask
// this before setting the animation speed, so a swing plays at its own pace.
bool enemies::meleeSwinging(SpriteId s) { return scrEnemyIsAttacking(s) || s == sprPoliceAttackNightStick; }

void enemies::meleeAnimationEnd(objEnemy& s) {
    if (swinging(s)) {
        s.sprite_index = walkOfSwing(s.sprite_index);
        s.image_speed = 0;
        // Mirrors the figure after each swing, so the next one comes from the other side: 1
        // becomes -1, then 1 again.
        s.image_yscale = -s.image_yscale;
    }
    // The qualified call is essential. A plain animationEnd() would dispatch to the melee
    // override, which calls this function again without end.
    s.objEnemy::animationEnd();
}

void enemies::meleeDraw(objEnemy& s, SpriteId legs) {
    static const SpriteId placeholder = assets().findSprite("sprite0");
    // If the sprite has become the placeholder, the one drawn last time is restored before
    // anything is drawn.
    if (placeholder.valid() && s.sprite_index == placeholder) s.sprite_index = s.lastsprite;
    if (s.light > 0) s.light -= 1;
    enemies::drawFigure(s, {.legs = scrIsSearching(s.sprite_index) ? noSprite : legs,
                            .heading = s.direction,
                            .light = s.light});
    s.lastsprite = s.sprite_index;
}

void enemies::gunmanDraw(objEnemy& s, SpriteId legs) {
    // Shake and light fade per draw, not per step: a shake of 3 is gone after six draws.
    if (s.shake > 0) s.shake -= 0.5;
    if (s.light > 0) s.light -= 1;
    enemies::drawFigure(s, {.legs = scrIsSearching(s.sprite_index) ? noSprite : legs,
                            .heading = s.direction,
                            .jitter = s.shake,
                            .light = s.light});
}

using enemies::arm;
using enemies::gunmanDraw;
using enemies::meleeDraw;

// ---- objEnemyMelee

void objEnemyMelee::create() {
    // A melee weapon the room placed him with stays; anyone else rolls one.
    if (!meleeWalk(sprite_index)) sprite_index = meleeRoll();
    arm(*this, {.init = scrEMeleeInit, .reload = 0});
}

// A walking melee man's step: he acts first and strikes afterwards, from the heading his behaviour
// has just chosen. meleeGuardStep does it the other way round.
void enemies::meleeWalkerStep(objEnemy& s, Behaviour behave, bool stopsOnStrike) {
    enemies::roomEdgeBounce(s);
    scrMoveSolidOn();
    if (s.reload > 0) s.reload -= 1;
    addExposure(s);
    if (s.path.running()) {
        if (!swinging(s)) s.image_speed = 0.2;
        if (s.path.position >= 1 && s.alert == 0) s.path_end();
    } else {
        if (!swinging(s)) walkingAnimation(s);
        enemies::stuckEscape(s);
    }
    behave(s);
    if (!s.alive()) return;  // re-armed into someone else
    scrMoveSolidOff();
    s.angle = s.direction;
    contactStrike(s, stopsOnStrike);
}

void objEnemyMelee::step() { enemies::meleeWalkerStep(*this, scrEMeleeStep, true); }

void objEnemyMelee::animationEnd() { enemies::meleeAnimationEnd(*this); }
void objEnemyMelee::draw() { meleeDraw(*this, sprELegs); }

// ---- objEnemyMeleeStationary

void objEnemyMeleeStationary::create() {
    // Made during play he holds this until the next room start hands him one at random.
    if (!sprite_index.valid()) sprite_index = sprEWalkClub;
    // Starts motionless at a random heading. His `angle` isn't set here but on his first step.
    arm(*this, {.init = scrEMeleeStationaryInit, .reload = 0, .speed = 0, .imageSpeed = 0, .randomHeading = true});
}

void enemies::meleeGuardStep(objEnemy& s, Behaviour behave, bool stopsOnStrike) {
    scrMoveSolidOn();
    if (s.reload > 0) s.reload -= 1;
    addExposure(s);
    if (s.path.running()) {
        // Raises a slow animation to 0.2 on a route but never slows a faster one, such as a swing
        // in progress.
        s.image_speed = std::max(s.image_speed, 0.2);
        if (s.path.position >= 1 && s.alert == 0) s.path_end();
    } else if (!swinging(s)) {
        walkingAnimation(s);
    }
    s.angle = s.direction;
    contactStrike(s, stopsOnStrike);
    // Checked after the strike and again after the behaviour, because nothing more may be done
    // with him once he is gone.
    if (!s.alive()) return;
    behave(s);
    if (!s.alive()) return;
    scrMoveSolidOff();
}

void objEnemyMeleeStationary::step() { enemies::meleeGuardStep(*this, scrEMeleeStationaryStep, true); }

void objEnemyMeleeStationary::animationEnd() { enemies::meleeAnimationEnd(*this); }

void objEnemyMeleeStationary::roomStart() {
    sprite_index = meleeRoll();
    // Replaces the 24 that arm gave him.
    ammo = 0;
}

void objEnemyMeleeStationary::draw() { meleeDraw(*this, sprELegs); }

// ---- objEnemyMobile

void objEnemyMobile::create() {
    arm(*this, {.init = scrEMobileInit});
    diradd = 1;
    findwall = 0;
}

void objEnemyMobile::step() {
    scrMoveSolidOn();
    addExposure(*this);
    // Passing true lets an alerted man keep his route past its end; only an unaware one drops it.
    if (path.running()) routeStep(*this, 0.2, true);
    else walkingAnimation(*this);
    scrEMobileStep(*this);
    if (!alive()) return;
    scrMoveSolidOff();
    if (!enemies::player()) forgetPlayer(*this);
}

void objEnemyMobile::draw() { gunmanDraw(*this, sprELegs); }

// ---- objEnemyPatrol

void objEnemyPatrol::create() { arm(*this, {.init = scrEPatrolInit, .angleTakesHeading = true}); }

// Unlike objEnemyMobile, a patrolling man ends his route at its last point even when alerted, and
// his heading is rounded there before he walks on.
void enemies::patrolStep(objEnemy& s, Behaviour behave) {
    scrMoveSolidOn();
    addExposure(s);
    if (s.path.running()) {
        s.image_speed = 0.1;
        if (s.path.position >= 1) {
            s.path_end();
            s.direction = enemies::roundTo10(s.direction);
        }
    } else {
        walkingAnimation(s);
        enemies::stuckEscape(s);
    }
    behave(s);
    if (!s.alive()) return;
    scrMoveSolidOff();
    if (!enemies::player()) forgetPlayer(s);
}

void objEnemyPatrol::step() { enemies::patrolStep(*this, scrEPatrolStep); }

void objEnemyPatrol::animationEnd() { objEnemy::animationEnd(); }
void objEnemyPatrol::draw() { gunmanDraw(*this, sprELegs); }

// ---- objEnemyStationary

void objEnemyStationary::create() {
    arm(*this, {.init = scrEStaticInit, .speed = 0, .imageSpeed = 0, .randomHeading = true,
                .angleTakesHeading = true});
    alarm[0] = 120 + random(120);
}

void enemies::quarterTurn(objEnemy& s) {
    if (s.path.running() || s.alert == 1) {
        // Busy on a route or engaged, he doesn't turn but checks again after 5 ticks. Otherwise
        // the next turn is 120 to 240 ticks away, and the pick may repeat the angle he already
        // has.
        s.alarm[0] = 5;
        return;
    }
    s.alarm[0] = 120 + random(120);
    // Turns the mask only: the drawing follows the heading.
    s.image_angle = choose({0.0, 90.0, 180.0, 270.0});
}

void objEnemyStationary::alarmEvent(int n) {
    if (n == 0) enemies::quarterTurn(*this);
}

void enemies::stationaryStep(objEnemy& s, Behaviour behave, SpriteId unarmed, Behaviour rearm) {
    addExposure(s);
    scrMoveSolidOn();
    // An unarmed man looks for a weapon before anything else. `rearm` may replace him, hence the
    // check after it.
    if (s.sprite_index == unarmed) {
        rearm(s);
        if (!s.alive()) return;
        // Switched on again so that the bounce and route code below run with it on, whatever
        // `rearm` left behind.
        scrMoveSolidOn();
    }
    enemies::bounceAhead(s, 3);
    if (s.path.running()) routeStep(s, 0.2, false);
    else walkingAnimation(s);
    // Switched off before the player check, so the early return can't leave it on; the last line
    // repeats it in case the behaviour switched it back on.
    scrMoveSolidOff();
    if (!enemies::player()) {
        // With no player left he forgets the alert, stops where he is and skips his behaviour.
        s.alert = 0;
        s.speed = 0;
        return;
    }
    behave(s);
    if (s.alive()) scrMoveSolidOff();
}

void objEnemyStationary::step() { enemies::stationaryStep(*this, scrEStaticStep, sprEWalkUnarmed, scrGoGetWeapon); }

void objEnemyStationary::animationEnd() { objEnemy::animationEnd(); }

void objEnemyStationary::draw() {
    // stationaryStep doesn't copy the heading into `angle` itself, so it is brought up to date
    // here before the figure is drawn.
    angle = direction;
    gunmanDraw(*this, sprELegs);
}

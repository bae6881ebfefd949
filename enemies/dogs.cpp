// Dogs: they walk the walls with the wall on their left, look every 31 frames, charge what they see and
// bite what they run into at speed; a bitten player is eaten, and the dog walks on as a new dog.
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "combat/combat.hpp"
#include "core/store_platform.hpp"
#include "core/surfaces.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Drives the patrolling dog by its `alert` state and plays out the bite. Each step
// objDogPatrol::step tests for a bite with the speed left by the step before, and otherwise hands
// over to scrDogStep, which searches and walks while unaware, charges in state 1 and turns state 2
// into a pursuit along `my_path`. Bullets arrive apart from the step, through the handler given to
// enemies::onBullet. objDogBite follows a corpse until it rests, plays its animation and creates a
// fresh objDogPatrol at the end.
VM_REGISTER(objDogPatrol)
VM_REGISTER(objDogBite)

namespace {

// These match the int results of scrLook (0 clear, 1 blocked, 2 through glass or furniture) and
// are compared with them directly, so the numbers must not change.
enum Sight { kClear = 0, kBlocked = 1, kGlass = 2 };

// Drops back to wall walking: `findwall` makes the dog walk free until it meets a wall. It touches
// neither the speed nor a running route, so a caller ends the route itself.
void unawareAgain(objWalker& s) {
    s.alert = 0;
    s.findwall = 1;
    s.direction = enemies::roundTo10(s.direction);
}

}  // namespace

void enemies::dogBite(objEnemy& dog, objPlayer& p) {
    // The id is handed over before the death script runs, and the dog is destroyed only afterwards
    // because both scripts still take it by reference.
    global.my_id = dog.id;
    if (p.isKind(obj<objPlayerShieldMouse>())) scrPlayerShieldDieDogBite(dog);
    else scrPlayerDieDogBite(dog);
    dog.instance_destroy();
}

void enemies::dogShot(objEnemy& dog, objBullet& bullet, bool bonuses) {
    const enemies::Shot s = enemies::readShot(bullet);
    global.my_id = dog.id;
    const int bullets = enemies::countBullets(dog);
    // `energie` starts at 0 or 1, so a shot with caliber 0 leaves -1 or 0. The loss stays on a dog
    // that survives and counts against it at the next hit.
    dog.energie -= 1 + s.caliber;
    if (bonuses) enemies::sharpShooter(s);
    enemies::woundSpray(dog.x, dog.y, s.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
    if (!enemies::bulletKills(bullets, dog.energie)) return;  // it only bleeds
    const double F = global.factor;
    // The third argument is the sum of the two after it. Two bullets at factor 1 give 140 + 200 =
    // 340 points.
    scoreKill(dog.x, dog.y, 100 + 20 * bullets + 200 * F, 100 + 20 * bullets, 200 * F);
    if (bonuses) {
        enemies::raiseBonusTime(12 + 4 * F);
        enemies::addExposureBonus(F);
    }
    makeCorpse(dog.x, dog.y, sprDogDeadShot, bullets > 1 ? 3 : choose({1.0, 2.0}), s.dir, s.dir,
               1.5 + random(1) + 0.15 * bullets);
    if (bonuses) SteamIncStat("Dogs", 1);
    dog.instance_destroy();
}

namespace {

void bulletHits(objDogPatrol& dog, objBullet& bullet) { enemies::dogShot(dog, bullet, true); }

// The constant exists for its initialiser, which registers the handler; its value is not used.
[[maybe_unused]] const bool kBulletHandler = enemies::onBullet(bulletHits);

}  // namespace

// ---- the scripts

void scrDogInit(objEnemy& s) {
    s.alert = 0;
    s.alertwait = -1;
    s.checkreload = std::floor(random(30));
    s.findwall = 0;
    s.diradd = -1;
    s.turn = 0;
    s.dir = 0;
    s.my_path.clear();
    s.energie = choose({0.0, 1.0});
    s.light = 0;
    s.ammo = 24;
    s.speed = 1;
    s.image_index = enemies::randomFrame(s);
    global._check = 1;
}

bool scrDogCollision(const objEnemy& s, double x, double y) {
    // A glass panel returns false but also leaves 1, blocked, in `global._check`, so the result
    // alone does not tell a panel from open floor.
    if (s.place_meeting(x, y, obj<objGlassPanelH>()) || s.place_meeting(x, y, obj<objGlassPanelV>())) {
        global._check = 1;
        return false;
    }
    return scrSeeThroughCollision(s, x, y);
}

int scrDogLook(objEnemy& s, double tx, double ty, double step) { return enemies::sightWalk(s, tx, ty, step, true); }

void scrDogSearch(objEnemy& s, double tx, double ty, double step) {
    if (s.checkreload > 0) {
        s.checkreload -= 1;
        return;
    }
    const double range = global.maskindex == 18 ? 100 : 220;
    int seen = kBlocked;
    // A standing dog without a route looks only within range, while a moving one looks at any
    // distance. When the look is skipped, `seen` stays blocked, which changes nothing for an
    // unaware dog.
    if (point_distance(s.x, s.y, tx, ty) < range || s.path.running() || double(s.speed) > 0)
        seen = scrDogLook(s, tx, ty, step);
    if (seen == kClear) {
        if (s.alert == 0 && s.alertwait == -1) s.alertwait = 15;
        else if (s.alert == 2 || s.alert == 3) s.alert = 1;
    } else if (seen == kGlass) {
        if (s.alert == 0) s.alert = 2;
    } else if (s.alert >= 1) {
        s.alert = 3;
        scrChase(s, s.my_path, tx, ty);
    }
    // The next 30 calls only count down and the 31st looks again. The random start in scrDogInit,
    // 0 to 29, keeps dogs created together from all looking in the same frame.
    s.checkreload = 30;
}

void scrDogCharge(objEnemy& s, double tx, double ty, double /*ignored*/, double step) {
    if (point_distance(s.x, s.y, tx, ty) > 4) {
        // Adding 0.5 toward the player to the present motion makes the dog swing round in a curve.
        // Straight ahead it goes from 1 to the limit of 5 in eight calls.
        s.motion_add(point_direction(s.x, s.y, tx, ty), 0.5);
        if (double(s.speed) > 5) s.speed = 5;
        // Each axis is tested alone, so a dog that hits a wall at a slant bounces off it and keeps
        // its motion along it.
        if (!s.place_free(s.x + double(s.hspeed), s.y)) s.hspeed = -double(s.hspeed);
        if (!s.place_free(s.x, s.y + double(s.vspeed))) s.vspeed = -double(s.vspeed);
    } else if (double(s.speed) > 0) {
        s.speed = 0;
    }
    s.checkreload = 0;
    scrChargeSearch(s, tx, ty, step);
}

void scrDogChase(objEnemy& s, Path& path, double tx, double ty) {
    scrChase(s, path, tx, ty);
    if (s.path.running()) s.path.speed = 3;
}

void scrDogChaseSearch(objEnemy& s, double tx, double ty, double step) {
    if (s.checkreload > 0) {
        s.checkreload -= 1;
        return;
    }
    const int seen = scrLook(s, tx, ty, step);
    if (seen == kClear) {
        s.path_end();
        s.alert = 1;
        s.speed = 2;
        s.direction = point_direction(s.x, s.y, tx, ty);
    } else if (seen == kBlocked && !s.path.running()) {
        s.alert = 0;
        s.direction = enemies::roundTo10(s.direction);
        s.speed = 1;
    }
    if (s.path.running() && s.path.position >= 1) {
        s.path_end();
        unawareAgain(s);
        s.image_index = 0;
        s.image_speed = 0.2;
    }
    if (seen == kGlass) {
        scrDogChase(s, s.my_path, tx, ty);
        s.alert = 3;
    }
    s.checkreload = 20;
}

void scrDogStep(objEnemy& s) {
    const objPlayer* p = enemies::player();
    if (s.alert == 0) {
        if (p && global.maskindex != 8) scrDogSearch(s, p->x, p->y, 4);
        // Unlike a man, a dog that has just seen the player engages in the same step.
        if (s.alertwait >= 0) {
            s.alertwait = 0;
            s.path_end();
            s.alert = 1;
            s.alertwait = -1;
        }
        enemies::walkAlongWalls(s, scrFollowWall);
    }
    // The legs keep pace with the ground covered: a route at speed 3 animates at 0.3, a full
    // charge at 0.5.
    s.image_speed = (s.path.running() ? s.path.speed : double(s.speed)) * 0.1;
    if (!p) {
        // Without a player an alerted dog has left its wall and must look for one; an unaware dog
        // keeps its present wall state.
        if (s.alert > 0) s.findwall = 1;
        s.alert = 0;
        return;
    }
    if (s.alert == 1) scrDogCharge(s, p->x, p->y, 10, 4);
    if (s.alert == 2) {
        scrDogChase(s, s.my_path, p->x, p->y);
        s.alert = 3;
    }
    if (s.alert == 3) {
        if (s.checkreload > 0) s.checkreload -= 1;
        if (s.checkreload <= 0) {
            s.checkreload = 20;
            scrDogChaseSearch(s, p->x, p->y, 4);
            if (!s.path.running()) unawareAgain(s);
        }
    }
}

// ---- objDogPatrol

void objDogPatrol::create() {
    if (!sprite_index.valid()) sprite_index = sprDogPatrol;
    scrDogInit(*this);
}

void objDogPatrol::step() {
    if (alert != 0) countExposure();
    scrMoveSolidOn();
    if (path.running()) {
        if (path.position >= 1) {
            path_end();
            if (alert == 3) alert = 0;
        }
    } else if (alert == 0) {
        enemies::stuckEscape(*this);
    }
    // The speed must be above 1, so a dog at its starting walk of 1 touches the player without
    // biting. The bite destroys the dog, hence the return before scrDogStep, with the solids
    // switched back first.
    if (objPlayer* p = enemies::player(); p && double(speed) > 1 && place_meeting(x, y, p)) {
        enemies::dogBite(*this, *p);
        scrMoveSolidOff();
        return;
    }
    scrDogStep(*this);
    scrMoveSolidOff();
}

void objDogPatrol::roomStart() { ammo = 0; }

void objDogPatrol::draw() {
    if (light > 0) light -= 1;
    enemies::drawFigure(*this, {.legs = noSprite, .heading = direction, .light = light});
}

// ---- objDogBite

void objDogBite::create() {
    if (!sprite_index.valid()) sprite_index = sprDogBite;
    // The animation is held until draw() starts it.
    image_speed = 0;
}

void objDogBite::animationEnd() {
    auto* dog = world().create<objDogPatrol>(x, y);
    dog->image_angle = enemies::roundTo10(image_angle);
    scrMoveSolidOn();
    // The new dog is backed out of a wall by up to 8 px, against its heading; the obstacles have
    // to be solid for that, so they are switched on around the call.
    dog->move_outside_solid(dog->image_angle - 180, 8);
    scrMoveSolidOff();
    instance_destroy();
}

void objDogBite::draw() {
    // While the animation is held, the dog stays 2 px from the corpse along its own angle. Once
    // the corpse rests or is gone, the speed becomes 0.15, which closes this block, so the sounds
    // play once.
    if (image_speed < 0.15) {
        Instance* corpse = world().find(master);
        if (corpse) {
            x = corpse->x + lengthdir_x(2, image_angle);
            y = corpse->y + lengthdir_y(2, image_angle);
        }
        if (!corpse || double(corpse->speed) == 0) {
            sound_play(sndBonesBreak);
            sound_play(sndDogRip);
            sound_play(sndHit);
            image_speed = 0.15;
        }
    }
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                    image_alpha);
}

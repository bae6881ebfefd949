// The fat man, whom bullets only wound so that he bleeds to death, and the hidden rifleman, who rises from
// cover while he sees the player and ducks when he loses him.
#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/effector_globals.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Gives two gunfire targets their own rules. Bullets on the fat man only add to `hits`;
// bleedingBeat turns these into blood loss at the start of his step and decides whether he thinks,
// waits or dies. The rifleman keeps his cover in `image_index`, from 5 fully ducked to 0 fully
// risen, and step, draw and the bullet handler all read it. Both bullet handlers are registered
// through enemies::onBullet.
VM_REGISTER(objBleeder)
VM_REGISTER(objEnemyFat)
VM_REGISTER(objEHideM16)

namespace {

// Frames 0 and 1 belong to a body that once took more than three bullets in a single hit, 2 and 3
// to the others.
double fatCorpseFrame(const objEnemyFat& s) { return s.shotgunned == 1 ? choose({0.0, 1.0}) : choose({2.0, 3.0}); }

}  // namespace

// Nothing dies here: the hit slows the bleeder and raises `hits`, and bleedingBeat draws the
// consequence in a later step.
void enemies::woundBleeder(objBleeder& s, objBullet& bullet, bool sneakyShotBonus) {
    const enemies::Shot shot = enemies::readShot(bullet);
    global.my_id = s.id;
    if (shot.passed) {
        if (sneakyShotBonus) enemies::sneakyShot(shot);
        enemies::warnOfShot(s, shot, true);
    }
    // The test keeps the speed above zero, so shots slow him, as from 1 to 0.8, but do not stop or
    // reverse him.
    if (double(s.speed) > 0.2) s.speed -= 0.2;
    const int bullets = enemies::countBullets(s);
    if (bullets > 3) s.shotgunned = 1;
    s.hits += bullets;
    enemies::sharpShooter(shot);
    enemies::woundSpray(s.x, s.y, shot.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
}

namespace {

void fatBulletHits(objEnemyFat& s, objBullet& bullet) { enemies::woundBleeder(s, bullet, true); }

// Ducked more than three quarters, bullets pass him by; risen, the first one kills.
void riflemanBulletHits(objEHideM16& s, objBullet& bullet) {
    // Frame 4 itself can still be hit. The return comes before the shot is read, so a ducked man
    // causes no warning, bonus or wound.
    if (s.image_index > 4) return;
    const enemies::Shot shot = enemies::readShot(bullet);
    if (global.maskindex == 15) s.energie = 0;
    global.my_id = s.id;
    if (shot.passed) {
        enemies::sneakyShot(shot);
        enemies::warnOfShot(s, shot);
    }
    const int bullets = enemies::countBullets(s);
    s.energie -= 1 + shot.caliber;
    enemies::sharpShooter(shot);
    enemies::woundSpray(s.x, s.y, shot.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
    if (!enemies::bulletKills(bullets, s.energie)) return;
    const double F = global.factor;
    // A swat officer's kill leaves the same corpse and weapon but earns no kill points, bonus time
    // or exposure bonus.
    if (!shot.swat) {
        enemies::scoreGunKill(s.x, s.y, 100 + 20 * bullets, 80);
        enemies::raiseBonusTime(12 + 4 * F);
        enemies::addExposureBonus(F);
    }
    makeCorpse(s.x, s.y, enemies::gunCorpseSprite(bullets), irandom_range(1, 4), shot.dir, shot.dir,
               1.5 + random(1) + 0.15 * bullets);
    // The rifle flies off 30 to 70 degrees to one side of the shot, at speed 2 to 4.
    throwWeapon(s.x, s.y, 0, 20, shot.dir - 70 + random(40), 2 + random(2));
    s.instance_destroy();
}

[[maybe_unused]] const bool kFatBullets = enemies::onBullet(fatBulletHits);
[[maybe_unused]] const bool kRiflemanBullets = enemies::onBullet(riflemanBulletHits);

}  // namespace

// ---- objEnemyFat

void objEnemyFat::create() {
    if (!sprite_index.valid()) sprite_index = sprEFatWalk;
    // The shared initialiser runs first, so the values set below win over its own.
    scrEFatInit(*this);
    hits = 0;
    blood = 120;
    wait = 0;
    shotgunned = 0;
    checkreload = std::floor(random(30));
    reload = 13;
    alert = 0;
    angle = direction;
    light = 0;
    ammo = 24;
    speed = 1;
    image_index = enemies::randomFrame(*this);
}

void enemies::scoreBleedOut(const objBleeder& s) {
    const double F = global.factor;
    enemies::scoreGunKill(s.x, s.y, 500 + 20 * s.hits, 150);
    enemies::raiseBonusTime(12 + 4 * F);
    enemies::addExposureBonus(F);
}

enemies::Beat enemies::bleedingBeat(objBleeder& s) {
    if (s.hits <= 0) return Beat::Thinks;
    // Wounded, he thinks only on his bleeding beats until four bullets have gone in.
    if (s.wait > 0) {
        s.wait -= 1;
        return Beat::Waits;
    }
    // One hit gives a beat every fourth step at 1.25 blood each, so 120 lasts 96 beats. From four
    // hits on the wait is zero or less and every step is a beat: four hits cost 2 each, 60 steps
    // from full. More than six hits end it at the next beat whatever blood is left.
    s.wait = 4 - s.hits;
    s.blood -= 1 + 0.25 * s.hits;
    if (randomBelowOne(4)) world().create<objBloodSplat>(s.x - 8 + random(16), s.y - 8 + random(16));
    return s.blood <= 0 || s.hits > 6 ? Beat::BledOut : Beat::Thinks;
}

void objEnemyFat::die() {
    enemies::scoreBleedOut(*this);
    // A walking man becomes a sliding corpse at once and is destroyed. A standing one changes to
    // the dying sprite, and animationEnd makes the corpse; step() returns early on that sprite, so
    // the death is not scored twice.
    if (double(speed) > 0) {
        makeCorpse(x, y, sprEFatDead, fatCorpseFrame(*this), direction, direction, speed);
        instance_destroy();
        return;
    }
    sprite_index = sprEFatDie;
    image_index = 1;
    image_speed = 0.15;
    speed = 0;
    if (global.enemy == id) global.enemy = kNoTarget;
}

void objEnemyFat::step() {
    if (sprite_index == sprEFatDie) {
        path_end();
        return;
    }
    scrMoveSolidOn();
    // A waiting beat skips everything below, so a wounded man also reloads, walks his AI and
    // strikes less often. After die() the instance may already be destroyed, so only the solids
    // are restored before leaving.
    if (const enemies::Beat beat = enemies::bleedingBeat(*this); beat != enemies::Beat::Thinks) {
        if (beat == enemies::Beat::BledOut) die();
        scrMoveSolidOff();
        return;
    }
    if (reload > 0) reload -= 1;
    if (!path.running()) enemies::stuckEscape(*this);
    else if (alert == 0 && path.position >= 1) path_end();
    scrEFatStep(*this);
    scrMoveSolidOff();
    angle = direction;
    objPlayer* p = enemies::player();
    // The blow lands only while the animation runs at 0.5 or faster, and reaches 16 px ahead of
    // his heading.
    if (p && image_speed >= 0.5 &&
        place_meeting(x + lengthdir_x(16, angle), y + lengthdir_y(16, angle), p)) {
        global.my_id = id;
        scrPlayerDieMelee(*this);
    }
}

void objEnemyFat::animationEnd() {
    if (sprite_index == sprEFatDie) {
        makeCorpse(x, y, sprEFatDead, fatCorpseFrame(*this), double(direction) - 180, double(direction) - 180, 0.5);
        instance_destroy();
    } else if (sprite_index == sprEFatAttack) {
        sprite_index = sprEFatWalk;
        image_speed = 0;
        // Mirroring the sprite after each swing makes the next one come from the other side.
        image_yscale = -image_yscale;
    } else if (sprite_index == sprESearchFat) {
        sprite_index = sprEFatWalk;
        image_speed = 0;
    }
}

void objEnemyFat::roomStart() { ammo = 0; }

void enemies::drawBleeder(objBleeder& s, SpriteId dying) {
    if (s.light > 0) s.light -= 1;
    const bool legs = s.sprite_index != dying && !scrIsSearching(s.sprite_index);
    enemies::drawFigure(s, {.legs = legs ? sprEFatLegs : noSprite, .heading = s.direction, .light = s.light});
}

void objEnemyFat::draw() { enemies::drawBleeder(*this, sprEFatDie); }

// ---- objEHideM16

void objEHideM16::create() {
    if (!sprite_index.valid()) sprite_index = sprEM16Crouching;
    // Frame 5 is full cover; the animation speed is zero because step() moves the frame itself.
    image_index = 5;
    image_speed = 0;
}

void objEHideM16::step() {
    // A rifleman placed without a post heading keeps the heading he was placed with.
    if (dir < 0) dir = direction;
    const objPlayer* p = enemies::player();
    if (p) {
        // Here `alert` holds the result of scrLook, not the usual alert state: 1 means he does not
        // see the player. The look leaves the obstacles on, so they are switched off after it.
        alert = scrLook(*this, p->x, p->y, 4);
        scrMoveSolidOff();
    } else {
        alert = 1;
    }
    // `p` cannot be null in this branch, since a missing player sets `alert` to 1.
    if (alert != 1) {
        direction = scrRotate(direction, point_direction(x, y, p->x, p->y), 10);
        // While rising he keeps his post heading and turns to the player only once fully up. From
        // frame 5 this takes 20 steps.
        if (image_index > 0) {
            direction = dir;
            image_index = std::max(0.0, image_index - 0.25);
        }
    } else {
        // Losing sight restores the full delay. From full cover he is up in the 20th step of
        // sight, counts 20 down from that step on and fires in the 40th.
        reload = 20;
        image_index = std::min(5.0, image_index + 0.25);
        direction = dir;
    }
    // The exact comparison holds because steps of 0.25 are exact in binary and std::max stops at
    // 0.
    if (image_index != 0) return;
    if (reload > 0) {
        reload -= 1;
        return;
    }
    shake = 1;
    // Two steps count down and the next fires, so a burst is one bullet every third step, each up
    // to 4 degrees off his heading.
    reload = 2;
    const double a = direction;
    auto* b = world().create<objEBullet>(x + lengthdir_x(24, a), y + lengthdir_y(24, a));
    const double d = a - 4 + random(8);
    b->direction = d;
    b->speed = 16;
    b->image_angle = d;
    sound_play(sndEM16);
}

void objEHideM16::draw() {
    const double h = direction;
    auto piece = [&](SpriteId sp, double frame, double px, double py) {
        draw_sprite_ext(sp, frame, px, py, image_xscale, image_yscale, h, c_black, 0.5);
        draw_sprite_ext(sp, frame, px, py, image_xscale, image_yscale, h, image_blend, image_alpha);
    };
    if (image_index == 0) {
        piece(sprEM16CourchingLegs, 0, x, y);
        // Only the upper body is shifted: a `shake` of 1 moves it by 0.5 to 1 px on both axes
        // while the legs stay put.
        piece(sprEWalkM16, 0, x - shake + random(shake / 2), y - shake + random(shake / 2));
    } else {
        piece(sprite_index, image_index, x, y);
    }
}

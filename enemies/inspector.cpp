// The police inspector: he patrols like a melee man and kills with an electric swing of his baton; bullets
// only make him bleed out, as the fat man does, and he loses his cap as he falls.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "core/lights.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Bullets reach him through a registered handler, while death comes from the bleeding beat, which
// step checks before he moves or thinks. bleedOut then chooses between an immediate corpse, if he
// is moving, and the dying sprite, which step and animationEnd see through. Otherwise step follows
// a route, or runs scrPInspectorStep and tests the baton's reach. Once step has called
// scrMoveSolidOn, every way out must pass scrMoveSolidOff.
VM_REGISTER(objInspector)

namespace {


void bulletHits(objInspector& s, objBullet& bullet) { enemies::woundBleeder(s, bullet, false); }
// The initialiser does the registering during static initialisation; the stored value is not read
// here.
[[maybe_unused]] const bool kBulletHandler = enemies::onBullet(bulletHits);

void flingCap(const objInspector& s, double x, double y, double dir, double speed) {
    auto* hat = world().create<objPoliceHat>(x, y);
    hat->sprite_index = sprInspectorHat;
    hat->direction = dir;
    hat->speed = speed;
    hat->image_angle = s.direction;
}

// After a shotgun wound the frame is 0 or 1 at random. Otherwise the caller's frame stands: 2 for
// a fall while moving, 3 after the dying animation.
double corpseFrame(const objInspector& s, double unshot) { return s.shotgunned == 1 ? choose({0.0, 1.0}) : unshot; }

void bleedOut(objInspector& s) {
    enemies::scoreBleedOut(s);
    // A moving man becomes a corpse at once, keeping his heading and speed; at speed 4 the cap
    // leaves at 2.
    if (double(s.speed) > 0) {
        const double d = s.direction, v = s.speed;
        makeCorpse(s.x, s.y, sprPInspectorDead, corpseFrame(s, 2), d, d, v);
        flingCap(s, s.x, s.y, d, v / 2);
        s.instance_destroy();
        return;
    }
    // He stays in the world while this plays. step returns early on this sprite, so the bleeding
    // beat cannot score him twice.
    s.sprite_index = sprPInspectorDie;
    s.image_index = 1;
    s.image_speed = 0.15;
    if (global.enemy == s.id) global.enemy = kNoTarget;
}

// The baton's sparks: a ring of fast ones, a few slow strays and the flash.
void sparks(double x, double y) {
    World& w = world();
    const int n = 10 + static_cast<int>(std::floor(random(20)));
    for (int i = 0; i < n; ++i) {
        auto* sp = w.create<objSpark1>(x, y);
        // The ring holds 10 to 29 sparks; with 12 they lie 30 degrees apart. Their speeds repeat
        // as 1.8, 1.6, 1.4, 1.6.
        const double a = i * 360.0 / n;
        sp->direction = a;
        sp->image_angle = a;
        sp->speed = 1.6 + 0.2 * geo::dcos(i * 90.0);
    }
    const int strays = static_cast<int>(8 + random(8));
    for (int i = 0; i < strays; ++i) {
        auto* sp = w.create<objSpark2>(x, y);
        sp->direction = random(360);
        sp->speed = random(0.6);
    }
    w.create<objElectricLight>(x, y);
    sound_play(sndElectric);
}

}  // namespace

void objInspector::create() {
    if (!sprite_index.valid()) sprite_index = sprPInspectorWalk;
    mask_index = sprMask;
    scrPInspectorInit(*this);
    reload = 13;
    checkreload = std::floor(random(30));
    speed = 1;
    diradd = 1;
    startdir = direction;
    energie = choose({0.0, 1.0});
    ammo = 24;
    light = 0;
    weaponfind = 0;
    hits = 0;
    blood = 120;
    wait = 0;
    shotgunned = 0;
    hat = 1;
    image_index = enemies::randomFrame(*this);
}

void objInspector::step() {
    if (sprite_index == sprPInspectorDie) {
        // From frame 1 at 0.15 a step, frame 5 comes after about 27 steps. `hat` stops the later
        // frames from throwing the cap again.
        if (image_index >= 5 && hat == 1) {
            flingCap(*this, x - lengthdir_x(6, direction), y - lengthdir_y(6, direction), double(direction) - 180, 1);
            hat = 0;
        }
        path_end();
        speed = 0;
        return;
    }
    scrMoveSolidOn();
    if (const enemies::Beat beat = enemies::bleedingBeat(*this); beat != enemies::Beat::Thinks) {
        if (beat == enemies::Beat::BledOut) bleedOut(*this);
        scrMoveSolidOff();
        return;
    }
    if (reload > 0) reload -= 1;
    if (path.running()) {
        // On a route he neither thinks nor uses the baton.
        if (image_speed < 1) image_speed = 0.2;
        // The step still ends below when the route is dropped, so he thinks again only on the next
        // one.
        if (alert == 0 && path.position >= 1) path_end();
        scrMoveSolidOff();
        return;
    }
    // At speed 1 this gives 0.1, below the 0.5 the baton test needs, so he does not strike at a
    // stroll unless scrPInspectorStep raises it.
    if (image_speed < 1) image_speed = double(speed) * 0.1;
    enemies::stuckEscape(*this);
    scrPInspectorStep(*this);
    scrMoveSolidOff();
    angle = direction;
    objPlayer* p = enemies::player();
    if (!p || image_speed < 0.5) return;
    if (!place_meeting(x + lengthdir_x(16, angle), y + lengthdir_y(16, angle), p)) return;
    global.my_id = id;
    scrPlayerDieMelee(*this);
    // The sparks start 35 degrees clockwise of his heading: facing 0, about 13 px ahead and 9 px
    // down.
    sparks(x + lengthdir_x(16, angle - 35), y + lengthdir_y(16, angle - 35));
}

void objInspector::animationEnd() {
    if (sprite_index == sprPInspectorDie) {
        // The corpse slides backward, opposite to the way he faced.
        const double back = double(direction) - 180;
        makeCorpse(x, y, sprPInspectorDead, corpseFrame(*this, 3), back, back, 0.5);
        instance_destroy();
    } else if (sprite_index == sprPInspectorSearch) {
        sprite_index = sprPInspectorWalk;
        image_speed = 0;
    } else if (sprite_index == sprPInspectorAttack) {
        // Always from the same side: the scale is not flipped.
        sprite_index = sprPInspectorWalk;
        image_speed = 0.2;
    }
}

void objInspector::roomStart() { ammo = 0; }

void objInspector::draw() { enemies::drawBleeder(*this, sprPInspectorDie); }

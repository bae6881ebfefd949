// Hazards that work by what they spread: boiling water from the pot's swing, the molotov and its fire, the
// flames it throws off; and the casings and caps that fly off and lie.
#include <cmath>
#include <stdexcept>

#include "bosses/van.hpp"
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Each hazard runs on its own step: it moves, tests what it touches, and replaces itself or its
// victim with other objects. A water droplet ends as a puddle and steam, or boils one enemy and is
// spent. A molotov turns into objBottleExplosion, which throws out flames and swaps those it
// touches for burning runners. Casings, clips and caps share a simpler pattern, spinning in
// proportion to their speed until friction or a wall stops them.
VM_REGISTER(objPWater)
VM_REGISTER(objMolotov)
VM_REGISTER(objBottleExplosion)
VM_REGISTER(objFlameParticle)
VM_REGISTER(objShell)
VM_REGISTER(objClip)
VM_REGISTER(objPoliceHat)

namespace {


// The red byte is the lowest and blue the highest, so kRed is 255 and kYellow, red plus green, is
// 65535.
constexpr int kCyan = 16776960, kWhite = 16777215, kYellow = 65535, kOrange = 4235519, kRed = 255,
              kDarkGrey = 4210752, kBlack = 0;

bool oneIn(double n) { return std::round(random(n)) == 2; }

void steamAt(double x, double y) { world().create<objSteam>(x, y); }

// Where a droplet ends: a puddle and four puffs of steam.
void splash(objPWater& self) {
    world().create<objWaterPuddle>(self.x, self.y);
    for (int i = 0; i < 4; ++i) steamAt(self.x, self.y);
    self.instance_destroy();
}

// The droplet's direction sets how the corpse lies. Everything needed from the enemy is read
// before it is destroyed, and the droplet goes with it, so one droplet kills at most one enemy.
void boil(objPWater& self, objEnemy& e) {
    World& w = world();
    w.create<objWaterPuddle>(self.x, self.y);
    const double d = self.direction;
    makeCorpse(e.x, e.y, sprEDeadBoiling, 0, d, d, 1);
    // Many droplets can hit close together; the check keeps the sound from piling up on itself.
    if (!audio_is_playing(sndBoilingWater)) sound_play(sndBoilingWater);
    const SpriteId s = e.sprite_index;
    if (s != sprEWalkUnarmed && s != sprEGiveUp && s != sprPoliceWalkUnarmed)
        throwWeapon(e.x, e.y, scrCurrentWeaponExt(e, s), e.ammo, random(360), 2 + random(1));
    for (int i = 0; i < 5; ++i) {
        auto* st = w.create<objSteam>(e.x, e.y);
        st->direction = random(360);
        st->speed = 1 + random(1);
        st->image_angle = st->direction;
    }
    e.instance_destroy();
    self.instance_destroy();
}

// A burning runner in the place of whoever walked into the fire.
Instance* setAblaze(ObjectType kind, const Instance& victim, double direction) {
    Instance* b = world().create(kind, victim.x, victim.y);
    b->direction = direction;
    return b;
}

void flame(double x, double y, double direction, double speed, double friction) {
    auto* f = world().create<objFlameParticle>(x, y);
    f->direction = direction;
    f->speed = speed;
    f->friction = friction;
}

}  // namespace

// ---- boiling water

void objPWater::create() {
    sprite_index = sprPWater;
    image_speed = 0;
    // Picks one of the even frames 0 to 8, and image_speed 0 holds it.
    image_index = 2 * std::floor(random(5));
    image_blend = kCyan;
    dist = 70 + random(27);
}

void objPWater::step() {
    // dist is the range left. At speed 10, a range of 75 runs out on the eighth step, at -5.
    dist -= double(speed);
    const bool spent = dist <= 0;
    if (oneIn(6)) steamAt(x, y);
    if (spent) {
        speed = 0;
        splash(*this);
        return;
    }
    if (place_meeting(x, y, obj<objSolid>()) || place_meeting(x, y, obj<objShootThrough>())) {
        splash(*this);
        return;
    }
    for (objEnemy* e : world().all<objEnemy>()) {
        if (!e->alive() || !place_meeting(x, y, e)) continue;
        // The droplet's id is stored before scrCantGetHit is asked. An enemy it exempts is passed
        // over, and the droplet can still hit another one in the same step.
        global.my_id = id;
        if (scrCantGetHit(*e, *this)) continue;
        boil(*this, *e);
        return;
    }
}

// ---- the molotov

void objMolotov::create() {
    sprite_index = sprMolotov;
    image_angle = random(360);
    image_speed = 0.25;
    friction = 0.1;
    dist = 0;
}

// Flight goes on while the way is free, the speed is above 3 and the distance is within limit.
// With friction 0.1, a throw at speed 8 slows to 3 in about 50 steps if nothing ends it sooner.
void objMolotov::step() {
    dist += double(speed);
    if (place_free(x, y) && double(speed) > 3 && dist <= limit) return;
    // Over the van it flies on; it bursts once it has left it.
    if (place_meeting(x, y, obj<objVan>())) return;
    // Stepping back by one step's movement starts the fire where the bottle was before it hit, not
    // inside the wall.
    x -= double(hspeed);
    y -= double(vspeed);
    world().create<objBottleExplosion>(x, y);
    instance_destroy();
    sound_play(choose({sndGlass1, sndGlass2}));
    sound_play(sndMolotov);
}

// ---- the fire

void objBottleExplosion::create() {
    sprite_index = sprBottleExplode;
    // The animation is held because draw moves image_index itself.
    image_speed = 0;
    image_index = 0;
    index = 0;
    image_angle = random(360);
    for (int i = 0; i < 30; ++i) flame(x, y, random(360), 2 + random(3), 0.15);
}

void objBottleExplosion::step() {
    if (oneIn(3)) {
        // Flames that start farther out move faster: r of 20 adds 0.5 to the speed, r of 0 adds
        // nothing.
        const double d = random(360), r = random(20);
        flame(x + lengthdir_x(r, d), y + lengthdir_y(r, d), d, r * 0.025 + random(1), 0);
    }
    // Fat enemies don't burn. The runner keeps the enemy's direction, and the enemy is removed
    // once the runner exists.
    for (objEnemy* e : world().all<objEnemy>()) {
        if (!e->alive() || e->isKind(obj<objEnemyFat>()) || !place_meeting(x, y, e)) continue;
        setAblaze(obj<objBurningGuy>(), *e, e->direction);
        e->instance_destroy();
    }
    // Only objPlayerMouse catches fire here, and its runner takes dir, the way the player faces.
    for (objPlayerMouse* p : world().all<objPlayerMouse>()) {
        if (!p->alive() || !place_meeting(x, y, p)) continue;
        auto* b = world().create<objPlayerBurningGuy>(p->x, p->y);
        b->direction = p->dir;
        p->instance_destroy();
    }
}

void objBottleExplosion::draw() {
    const SpriteId s = sprite_index;
    const double sx = image_xscale, sy = image_yscale, a = image_angle;
    // The burst grows by 0.3 of a frame per draw, so frame 8 is reached on the 27th draw. Drawing
    // changes state here, so an extra draw would speed up the fire.
    if (image_index < 8) image_index = double(image_index) + 0.3;
    const double f = image_index;
    if (f < 8) {
        draw_sprite_ext(s, f, x, y, sx, sy, a, merge_colour(kWhite, kYellow, f * 0.1 * (0.8 + random(0.2))), 1);
        // Older frames trail behind in orange and yellow; the checks keep their frame numbers from
        // going below zero.
        if (f >= 2) draw_sprite_ext(sprBottleExplodeFlame, f - 2, x, y, sx, sy, a, kOrange, 1);
        if (f >= 1) draw_sprite_ext(sprBottleExplodeFlame, f - 1, x, y, sx, sy, a, kYellow, 1);
        draw_sprite_ext(sprBottleExplodeFlame, f, x, y, sx, sy, a, kWhite, 1);
        return;
    }
    // From here on frame 8 stays, drawn three times with random tints and sizes so that it
    // flickers.
    draw_sprite_ext(s, 8, x, y, sx + 0.15, sy + 0.15, a, merge_colour(kDarkGrey, kBlack, 0.5 + random(0.5)), 1);
    draw_sprite_ext(s, 8, x, y, sx + 0.05 + random(0.05), sy + 0.05 + random(0.05), a,
                    merge_colour(kRed, kOrange, random(1)), 0.5 + random(0.5));
    draw_sprite_ext(s, 8, x, y, sx, sy, a, merge_colour(kYellow, kOrange, random(0.35)), 1 - random(0.2));
    index += 0.25;
    const double n = sprite_get_number(sprBottleFlames);
    // The second fmod brings negative frames back into range: with index 0.25, index - 1 floors to
    // -1 and becomes n - 1.
    auto wrap = [n](double frame) { return std::fmod(std::fmod(std::floor(frame), n) + n, n); };
    // Three copies pulse between 0.2 and 1 in alpha, 90 degrees apart, so they don't fade
    // together.
    draw_sprite_ext(sprBottleFlames, wrap(index - 1), x, y, sx, sy, a - 5, kWhite, 0.6 + 0.4 * geo::dcos(index * 10));
    draw_sprite_ext(sprBottleFlames, wrap(index - 3), x, y, sx, sy, a + 5, kWhite,
                    0.6 + 0.4 * geo::dcos(index * 10 + 90));
    draw_sprite_ext(sprBottleFlames, wrap(index), x, y, sx, sy, a, kWhite, 0.6 + 0.4 * geo::dcos(index * 10 + 180));
}

// ---- the flames

void objFlameParticle::create() {
    image_speed = 0.3 + random(0.2);
    image_xscale = 1 + random(1);
    image_yscale = 1 + random(1);
    image_angle = random(360);
    sprite_index = choose({sprFlameBig, sprFlameSmall1, sprFlameSmall2});
    images = sprite_get_number(sprite_index);
}

void objFlameParticle::step() {
    // The tint may reach further toward yellow as the animation runs on. The floor of 1 avoids
    // dividing by zero.
    image_blend = merge_colour(kWhite, kYellow, random(double(image_index) / std::max(1.0, images)));
}

void objFlameParticle::animationEnd() { instance_destroy(); }

// ---- casings and caps

void objShell::create() {
    sprite_index = sprUziShell;
    image_speed = 0;
    friction = 0.15;
    depth = 7;
    rotspeed = choose({-1.0, 1.0}) * (10 + random(10));
}

// Starts from the casing's settings, then changes the sprite and halves the spin to 5 to 10 either
// way.
void objClip::create() {
    objShell::create();
    sprite_index = sprClip;
    rotspeed /= 2;
}

void objShell::step() {
    // Leaving before scrMoveSolidOn matters: each On must be matched by the Off below.
    if (double(speed) <= 0) return;
    image_angle = double(image_angle) + rotspeed * double(speed) / 3;
    scrMoveSolidOn();
    // Looks one step ahead, so the casing stops short of a wall instead of inside it.
    if (!place_free(x + double(hspeed), y + double(vspeed))) speed = 0;
    scrMoveSolidOff();
}

void objPoliceHat::create() {
    sprite_index = sprPoliceHat;
    image_speed = 0;
    friction = 0.1;
    depth = 5;
    image_angle = random(360);
    rotspeed = choose({-1.0, 1.0}) * (4 + random(6));
}

void objPoliceHat::step() {
    if (double(speed) <= 0) return;
    // The turn follows the speed: a rotspeed of 5 at speed 2 gives 10 degrees this step, and the
    // cap stops turning as it stops moving.
    image_angle = double(image_angle) + rotspeed * double(speed);
    scrMoveSolidOn();
    if (!place_free(x + double(hspeed), y + double(vspeed))) speed = 0;
    scrMoveSolidOff();
}

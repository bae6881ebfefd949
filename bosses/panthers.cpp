// The master's panthers: asleep until called, then a walk and a run at the player ending in a bite. Only the
// trophy's swing hurts one; the first blow makes it recoil and strike back, the second leaves it dead.
#include <cmath>

#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Runs the panther as a small state machine in step, with chase, trophyTest and strike as its
// moves and the bite as a separate object. State 1 walks and state 2 runs; both go through chase,
// which kills the player and removes the panther once it is near enough. A trophy blow puts it
// into state 3, where strike plays a counterblow and then hands back to state 1. The bite rides on
// the instance given by its master until that comes to rest, plays once and leaves a new sitting
// panther behind.
VM_REGISTER(objPanther)
VM_REGISTER(objPantherBite)

namespace {

constexpr double kBite = 12;
constexpr double kReach = 8;  // the strike's and the trophy's reach ahead

void drawShadowed(const Instance& self) {
    draw_sprite_ext(self.sprite_index, self.image_index, self.x + 1, self.y + 1, self.image_xscale,
                    self.image_yscale, self.image_angle, c_black, 0.5);
    draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                    self.image_angle, self.image_blend, self.image_alpha);
}

// The blood of a trophy blow, thrown on from the panther away from the player.
void bloodBurst(const Instance& self, double pdir) {
    const double bx = self.x + lengthdir_x(8, pdir), by = self.y + lengthdir_y(8, pdir);
    const auto away = [&](Instance* i, double speed) {
        const double d = point_direction(bx, by, i->x, i->y);
        i->direction = d;
        i->image_angle = d;
        i->speed = speed;
    };
    for (int i = 0; i < 8; ++i) {
        auto* b = world().create<objBloodDrop>(bx - 3 + random(6), by - 3 + random(6));
        b->sprite_index = sprBloodSplatSmall;
        b->image_xscale = b->image_yscale = 1 - random(0.2);
        away(b, 2 + random(4));
    }
    const int more = static_cast<int>(2 + random(3));
    for (int i = 0; i < more; ++i) away(world().create<objBloodDrop>(bx, by), 1 + random(5));
    const double mx = self.x + lengthdir_x(16, pdir), my = self.y + lengthdir_y(16, pdir);
    for (int i = 0; i < 4; ++i) {
        auto* m = world().create<objBloodSmoke>(mx - 3 + random(6), my - 3 + random(6));
        m->image_xscale = m->image_yscale = 1.2 - random(0.2);
        // The smoke stays within 20 degrees either side of the blow.
        const double d = pdir - 20 + random(40);
        m->direction = d;
        m->image_angle = d;
        m->speed = 2 + random(1);
        m->friction = 0.15;
    }
}

}  // namespace

void objPanther::create() {
    state = 0;
    // Two states spend this counter: the walk before the run, and the recoil before the
    // counterblow. Struck after 70 steps of walking, the panther holds its recoil for the
    // remaining 50.
    wait = 120;
    energie = 1;
    hit = 0;
    sprite_index = sprPantherSit;
    // One panther in ten moves at once; the others keep still until the alarm, 30 to 129 steps
    // away.
    image_speed = irandom(9) == 0 ? 0.125 : 0;
    alarm[0] = static_cast<int>(30 + random(100));
}

void objPanther::alarmEvent(int n) {
    if (n != 0) return;
    image_speed = 0.125;
    alarm[0] = static_cast<int>(30 + random(100));
}

void objPanther::animationEnd() {
    // Stopping after one pass makes each alarm give a single movement.
    if (sprite_index == sprPantherSit) image_speed = 0;
    else if (sprite_index == sprPantherHitback) sprite_index = sprPantherRun;
}

void objPanther::draw() { drawShadowed(*this); }

void objPanther::step() {
    if (speed > 0) image_angle = double(direction) + 90;
    objPlayer* p = world().first<objPlayer>();
    if (!p) {
        speed = 0;
        if (state == 1 || state == 2) {
            sprite_index = sprPantherSit;
            // Set again every step, so the stop in animationEnd does not last here.
            image_speed = 0.075;
        }
        return;
    }
    if (state == 1) {
        sprite_index = sprPantherWalk;
        depth = 0;
        // False means the panther has bitten and destroyed itself, so the step must end here.
        if (!chase(*p, false)) return;
        // Also counts down while the path is blocked, since chase returns true then.
        if (wait > 0) wait -= 1;
        else state = 2;
    }
    // Not an else: when wait has run out, the state has just become 2 and chase is called again in
    // the same step, now at running speed.
    if (state == 2) {
        sprite_index = sprPantherRun;
        if (!chase(*p, true)) return;
    }
    // State 3 skips the trophy test, so a swing cannot land again during the recoil.
    if (state == 1 || state == 2) trophyTest(*p);
    else if (state == 3) strike();
}

bool objPanther::chase(objPlayer& p, bool running) {
    // The line test needs the weapon mask; the usual one must be back before any other collision
    // test.
    mask_index = sprWeaponMask;
    const bool blocked = scrCollisionLineDouble(*this, x, y, p.x, p.y, 4, obj<objSolid>(), obj<objFurniture>()) != 0;
    mask_index = sprMask;
    if (blocked) {
        speed = 0;
        sprite_index = sprPantherSit;
        image_index += 0.1;
        return true;
    }
    direction = point_direction(x, y, p.x, p.y);
    speed = running ? 5 : std::min(1.0, double(speed) + 0.2);
    image_speed = running ? 0.5 : double(speed) * 0.1;
    if (point_distance(x, y, p.x, p.y) >= kBite) return true;
    global.my_id = id;
    scrPlayerDiePantherBite(*this);
    instance_destroy();
    return false;
}

void objPanther::trophyTest(const objPlayer& p) {
    if (p.sprite_index != sprPAttackTrophy) return;
    const bool met = p.place_meeting(p.x, p.y, this) ||
                     p.place_meeting(p.x + lengthdir_x(kReach, p.dir), p.y + lengthdir_y(kReach, p.dir), this);
    if (!met) return;
    bloodBurst(*this, point_direction(p.x, p.y, x, y));
    // Checked before the subtraction, so an energie of 1 takes two blows: the first lowers it to
    // 0, the second kills.
    if (energie <= 0) {
        sound_play(sndDoorHit);
        sound_play(sndHit);
        global.shake = 10;
        const double a = double(direction) + 90;
        makeCorpse(x, y, sprPantherDead, std::floor(random(3)), a, direction, 0);
        instance_destroy();
        return;
    }
    energie -= 1;
    speed = 0;
    sprite_index = sprPantherHitback;
    image_index = 0;
    image_speed = 0;
    hit = 0;
    sound_play(sndHit);
    sound_play(sndHitWall);
    state = 3;
}

void objPanther::strike() {
    speed = 0;
    if (wait > 0) {
        wait -= 1;
        return;
    }
    // Half a frame a step: the swing sounds at 7.5, the reach is tested from 8.5 to 13.5, and 14
    // ends the strike. The direction is not updated here, so a player who steps aside is missed.
    image_index += 0.5;
    if (image_index >= 14) {
        state = 1;
        sprite_index = sprPantherWalk;
        return;
    }
    if (image_index > 7 && hit == 0) {
        sound_play(irandom(1) == 0 ? sndSwing1 : sndSwing2);
        hit = 1;
    }
    if (image_index <= 8) return;
    const double ax = x + lengthdir_x(kReach, direction), ay = y + lengthdir_y(kReach, direction);
    if (!position_meeting(ax, ay, obj<objPlayer>())) return;
    global.my_id = id;
    global.shake = 10;
    scrPlayerDieMelee(*this);
}

// ---- the bite

void objPantherBite::create() {
    sprite_index = sprPantherBite;
    image_speed = 0;
}

void objPantherBite::draw() {
    if (image_speed < 0.15) {
        Instance* corpse = world().find(master);
        if (corpse) {
            x = corpse->x + lengthdir_x(2, image_angle);
            y = corpse->y + lengthdir_y(2, image_angle);
        }
        // Without a corpse the bite starts at once. Raising image_speed to 0.15 closes the outer
        // test, so the sounds play once and the bite stops following.
        if (!corpse || corpse->speed <= 0) {
            sound_play(sndBonesBreak);
            sound_play(sndDogRip);
            sound_play(sndHit);
            image_speed = 0.15;
        }
    }
    drawShadowed(*this);
}

void objPantherBite::animationEnd() {
    auto* p = world().create<objPanther>(x, y);
    // Rounded to the nearest ten degrees: 47 becomes 50.
    p->image_angle = std::round(double(image_angle) / 10) * 10;
    instance_destroy();
}

// The prisoner's pacing, the meeting in his cell, the talk, and his going down.
#include "story/prisoner.hpp"

#include <cmath>
#include <vector>

#include "bosses/assassin.hpp"
#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Takes the prisoner from pacing to the talk and then to the floor. Each step works out whether
// the player is in the cell; the first time he is, `on` drops to 0 for good and meet() replaces
// pace(). There `state` goes from 0 to 1 as the talk opens and to 2 when the player is let go. A
// blow can fell him in any state, a bullet in state 2, and both end in goDown, which puts a body
// in his place.
VM_REGISTER(objPrisoner)
VM_ON_COLLISION(objPrisoner, objBullet, &objPrisoner::hitByBullet)

namespace {

constexpr double kKeyTalk = 1;
constexpr double kPace = 0.5;

bool swinging(SpriteId s) { return s == sprPAttackPunch || s == sprPAttackNightStick; }

}  // namespace

bool prisonerCellHolds(double x, double y) { return y < 192 && x > 488; }

void objPrisoner::create() {
    on = 1;
    turn = 1;
    state = 0;
    wait = 30;
    alert = 1;
    sprite_index = sprPrisoner;
    direction = 180;
    speed = kPace;
    image_speed = 0.1;
}

void objPrisoner::step() {
    objPlayer* p = world().first<objPlayer>();
    // The sense is reversed: 0 means the player is in the cell, 1 that he is outside or does not
    // exist.
    alert = p && prisonerCellHolds(p->x, p->y) ? 0 : 1;
    if (alert == 0) on = 0;
    if (on == 1) pace();
    else meet();
    if (alive()) beaten();
}

void objPrisoner::pace() {
    if (double(speed) > 0) {
        image_speed = 0.1;
        if (!place_free(x + double(hspeed), y)) {
            turn = 1 - turn;
            speed = 0;
        }
        return;
    }
    image_speed = 0;
    image_index = 0;
    // After a wall on the left he turns from 180 to 350 in 17 steps, then is set to 0 and walks
    // right; after one on the right, from 0 to 180 in 18. The small tolerance spares an exact
    // comparison of doubles.
    direction = std::fmod(double(direction) + 10, 360.0);
    if (turn == 1 && std::abs(double(direction) - 180) < 1e-6) {
        speed = kPace;
    } else if (turn == 0 && std::abs(double(direction) - 350) < 1e-6) {
        direction = 0;
        speed = kPace;
    }
}

void objPrisoner::meet() {
    speed = 0;
    image_speed = 0;
    const objPlayer* p = world().first<objPlayer>();
    if (!p || alert != 0) return;
    direction = scrRotate(double(direction), point_direction(x, y, p->x, p->y), 10);
    if (state == 0) {
        encounter::holdPlayer();
        // Only the story controller draws a conversation; it stands in already faded in.
        for (objEffector* e : world().all<objEffector>()) {
            const double ex = e->x, ey = e->y;
            e->instance_destroy();
            world().create<objEffectorHouse>(ex, ey)->amount = 180;
        }
        scrGetMessageUniversal(kKeyTalk, this);
        state = 1;
        wait = 30;
    } else if (state == 1 && !encounter::talkOpen()) {
        // The 30 steps start once the talk has closed, and the player is released on the
        // thirtieth. Moving to state 2 makes this happen once and lets bullets count from then on.
        if (wait > 0) wait -= 1;
        if (wait > 0) return;
        state = 2;
        encounter::releasePlayer();
        encounter::handBackController(x, y);
    }
}

void objPrisoner::beaten() {
    objPlayer* p = world().first<objPlayer>();
    if (!p || !swinging(p->sprite_index)) return;
    const double px = p->x + lengthdir_x(12, p->dir), py = p->y + lengthdir_y(12, p->dir);
    // The blow lands at a point 12 px ahead of the player, so he must face the prisoner as well as
    // stand close.
    if (vm::collision_point(px, py, obj<objPrisoner>(), false) != this) return;
    const double d = point_direction(p->x, p->y, x, y);
    global.shake = 7;
    sound_play(sndHit);
    sound_play(sndPunch);
    scrWoundSpray(x, y, d, 8, 2 + irandom(2), 4);
    goDown(d, false);
}

void objPrisoner::hitByBullet(objBullet& bullet) {
    // Before the talk is over a bullet has no effect here and is not removed.
    if (state < 2) return;
    const std::vector<Instance*> in = bulletsInBody(*this, obj<objBullet>(), false);
    // Read before the loop, which may destroy this very bullet. Those of caliber 0 are used up,
    // while others fly on but still count in n: three bullets give the spray 6, 1 + irandom(2) and
    // 3.
    const double d = double(bullet.direction);
    for (Instance* b : in)
        if (static_cast<objBullet&>(*b).caliber == 0) b->instance_destroy();
    const int n = static_cast<int>(in.size());
    if (n == 0) return;
    scrWoundSpray(x, y, d, 2 * n, 1 + irandom(n - 1), n);
    goDown(d, true);
}

void objPrisoner::goDown(double dir, bool shot) {
    if (Instance* g = instance_create(x, y, obj<objAssassinGround>())) {
        g->image_angle = dir;
        g->direction = dir;
        g->speed = 1;
        if (shot) g->sprite_index = assets().findSprite("sprAssassinTalkShot");
    }
    // Done even when no body could be made, so the caller must not use the prisoner afterwards.
    instance_destroy();
}

void objPrisoner::draw() {
    const double facing = direction;
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, facing, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, facing, c_white, 1);
}

/*
 * Waits unseen until a bomb door has turned from its resting angle, then settles the whole room in
 * a single step and plays out the aftermath over the following frames. The step method polls the
 * doors and latches the result in `on`, because the blast destroys the very doors the answer was
 * read from. After that the work is split: step brings the music back by the clock, while draw
 * counts the frames of the smoke, the fireball and the shake. The thrown bodies only get a speed
 * from the blast and bring themselves to rest in their own step.
 */
#include "levels/explosion.hpp"

#include <algorithm>
#include <vector>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/scenery.hpp"
#include "player/player.hpp"
#include "story/bomb_guys.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objExplosion)
VM_REGISTER(objEBombTinker)
VM_REGISTER(objEStandGuardBomb)
VM_REGISTER(objBombCables)
VM_REGISTER(objBombGround)

namespace {

// Draw never shows this object's own sprite; its frame matters only to the collision outline,
// which the blast briefly borrows and then puts back.
constexpr double kFrameWaiting = 2;

// A burst of 24 small splats round (cx, cy), each turned away from it; `direction` picks each one's heading.
template <class Heading>
void bloodBurst(double cx, double cy, Heading direction) {
    // The heading is worked out after the drop is placed, from the burst's centre to the drop's
    // own random spot, at most 3 pixels off on each axis.
    for (int i = 0; i < 24; ++i) {
        auto* d = world().create<objBloodDrop>(cx - 3 + random(6), cy - 3 + random(6));
        d->sprite_index = sprBloodSplatSmall;
        d->image_xscale = d->image_yscale = 1 - random(0.2);
        const double away = point_direction(cx, cy, d->x, d->y);
        d->image_angle = away;
        d->motion_set(direction(away), 2 + random(4));
    }
}

}  // namespace

void objExplosion::create() {
    sprite_index = sprExplosion;
    image_speed = 0;
    image_index = kFrameWaiting;
    on = 0;
    index = 2;
    amount = 0;
    wait = 300;
    dir = random(1000);
    depth = -800;
    world().views()[0].angle = 2;
}

bool objExplosion::triggered() const {
    for (objDoorV* d : world().all<objDoorV>())
        if (d->sprite_index == sprBombDoorV && d->image_angle != 0) return true;
    for (objDoorH2* d : world().all<objDoorH2>())
        if (d->sprite_index == sprBombDoorH && d->image_angle != 0) return true;
    return false;
}

void objExplosion::blast() {
    sound_play(sndBigExplosion);
    sxeasy_setVolume(0.1);
    vol = 0.1;
    starttime = current_time();

    for (objBombGuy* man : world().all<objBombGuy>()) {
        for (int i = 0; i < 12; ++i) {
            auto* debris = world().create<objDoorDebris>(man->x, man->y);
            debris->motion_set(random(360), 2 + random(3));
            debris->friction = 0.1;
        }
        bloodBurst(man->x, man->y, [](double away) { return away; });
        world().create<objBombGround>(man->x, man->y);
        world().create<objBombGuyDie>(man->x, man->y);
        man->instance_destroy();
    }
    for (objEBombTinker* t : world().all<objEBombTinker>()) {
        // The guard derives from the tinker, so this loop meets him too; without the skip he would
        // be given the tinker's throw as well as his own below.
        if (t->is<objEStandGuardBomb>()) continue;
        t->sprite_index = sprExplodedBody2;
        t->image_angle = 45;
        t->motion_set(45, 2.5);
    }
    for (objBombCables* c : world().all<objBombCables>()) {
        c->sprite_index = sprBombCablesBroken;
        c->image_speed = 0.12;
    }
    for (objWindowV* w : world().all<objWindowV>())
        if (w->x == 64 && w->y == 224) {
            world().create<objWindowExplode>(w->x, w->y);
            w->instance_destroy();
        }
    for (objEStandGuardBomb* g : world().all<objEStandGuardBomb>()) {
        g->sprite_index = sprExplodedBody1;
        g->image_angle = -90;
        g->motion_set(270, 3);
    }
    for (objDoorH2* d : world().all<objDoorH2>())
        if (d->sprite_index == sprBombDoorH) {
            world().create<objDestroyedDoor>(d->x, d->y)->motion_set(90, 3 + random(1));
            d->instance_destroy();
        }
    for (objDoorV2* d : world().all<objDoorV2>())
        if (d->sprite_index == sprBombDoorV) {
            auto* gone = world().create<objDestroyedDoor>(d->x, d->y);
            gone->motion_set(0, 3 + random(1));
            gone->image_angle = -90;
            d->instance_destroy();
        }

    // Who is caught is told by the outline of the blast's widest frame, walls or no walls.
    image_index = 9;
    // The outline must be in place before the overlap test, and the players caught are gathered in
    // a list first, so destroying them does not disturb the search.
    mask_index = sprExplosionBlast;
    const std::vector<Instance*> caught = instance_place_list(x, y, obj<objPlayer>());
    for (Instance* p : caught) {
        auto* body = world().create<objPlayerBombDead>(p->x, p->y);
        // The blast's middle is taken to lie 85 pixels right of and below this object's position,
        // so bodies fly away from there and not from the sprite's corner.
        const double away = point_direction(x + 85, y + 85, p->x, p->y);
        body->motion_set(away, 5);
        body->image_angle = away;
        // Here the blood ignores each drop's own bearing and sprays over the half circle the body
        // is flung into: for a body thrown at 0 degrees, from -90 to 90.
        bloodBurst(body->x, body->y, [away](double) { return away - 90 + random(180); });
        p->instance_destroy();
    }
    mask_index = SpriteId{};
    image_index = kFrameWaiting;
}

void objExplosion::step() {
    const bool trigger = triggered();
    // The blast must run before `on` is raised, since a value of 0 is what lets it run, and only
    // once.
    if (trigger && on == 0) blast();
    if (trigger) on = 1;
    // Four seconds of real time pass at the low level, then the volume climbs by 0.01 a step, so
    // going from 0.1 to full takes about 90 steps.
    if (on == 1 && current_time() - starttime > 4000 && vol < 1) {
        vol += 0.01;
        sxeasy_setVolume(vol);
    }
}

void objExplosion::keyPressed(int key) {
    // With the player dead, a restart brings the music to full at once instead of waiting for the
    // slow climb in step.
    if (key == kRestartKey && !instance_exists(obj<objPlayer>())) sxeasy_setVolume(1);
}

void objExplosion::draw() {
    if (on == 0) return;
    if (on == 1) {
        // The smoke reaches full strength after 50 draws and holds until `wait` has counted 300;
        // it then thins fifty times slower'than it came, over about 1000 draws.
        amount = std::min(1.0, amount + 0.02);
        wait -= 1;
        if (wait <= 0) on = 2;
    } else {
        amount = std::max(0.0, amount - 0.001);
    }
    // The smoke darkens what lies under it, each layer flickering at its own rate.
    const int thin = merge_colour(c_black, c_gray, amount), thick = merge_colour(c_black, c_white, amount);
    const double phases[] = {dir, dir * 0.6 + 90, dir * 1.2 + 180, dir * 0.8 + 270};
    // Under subtraction a lighter colour takes more light away, so white smoke gives the deepest
    // dark and black smoke, at amount 0, changes nothing. Normal blending must be restored before
    // the fireball is drawn.
    draw_set_blend_mode(bm_subtract);
    for (int f = 0; f < 4; ++f)
        draw_sprite_ext(sprExplosionSmoke, f, x, y, 1, 1, 0, merge_colour(thin, thick, 0.5 + 0.5 * geo::dcos(phases[f])), 1);
    draw_set_blend_mode(bm_normal);
    dir += 2;
    // Three successive frames are laid over each other, oldest first, so the newest and palest
    // lies on top of a redder trail. At 0.33 a draw the index passes 20 after 55 draws, and the
    // fireball is gone.
    if (index < 20) {
        if (index >= 2)
            draw_sprite_ext(sprRoomExplosion, index - 2, x, y, 1, 1, 0, merge_colour(c_orange, c_maroon, amount), 1);
        if (index >= 1 && index < 20)
            draw_sprite_ext(sprRoomExplosion, index - 1, x, y, 1, 1, 0, merge_colour(c_yellow, c_orange, amount), 1);
        if (index < 19)
            draw_sprite_ext(sprRoomExplosion, index, x, y, 1, 1, 0, merge_colour(c_white, c_yellow, amount), 1);
        index += 0.33;
    }
    // The shake starts near 35 and dies away with the fireball. Taking the larger value keeps a
    // stronger shake set elsewhere from being cut short.
    global.shake = std::max(global.shake, (20 - index) * 2);
}

// ---- the thrown figures and the room's pieces

void objEBombTinker::create() {
    sprite_index = sprEBombTinker;
    image_speed = 0.1;
    friction = 0.1;
    image_angle = -45;
}
// This does not call the tinker's create, so the guard gets neither its friction nor its starting
// angle.
void objEStandGuardBomb::create() {
    sprite_index = sprEStandGuardBomb;
    image_speed = 0;
}
void objEBombTinker::step() {
    if (place_free(x, y)) return;
    // The pool depends on the speed, which is cleared right after, so a body resting against a
    // solid leaves one pool and not one a step.
    if (speed > 0) world().create<objBloodPool>(x, y);
    speed = 0;
}

void objBombCables::create() {
    sprite_index = sprBombCables;
    image_speed = 0.1;
}
void objBombGround::create() {
    sprite_index = sprBombGround;
    image_speed = 0;
    depth = 95;
}

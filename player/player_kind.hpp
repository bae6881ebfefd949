// What the combat player and the pig butcher share as walking player kinds: the walk out of a room while it
// fades, the shift into the next, the camera at room start, enemy bullets and the drawing of body and legs.
// Both keep the same carry, view and throw fields, so the steps are written once for either.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/combat.hpp"
#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "core/surfaces.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "story/alley.hpp"
#include "velmora_assets.hpp"

namespace pl {

// Carried out of a room while the fade runs: the player walks on by its carry step where the way is free
// and does nothing else. True when it did.
template <class P>
bool carriedWalk(P& p) {
    if (!p.persistent) return false;
    bool fading = false;
    for (objEffector* e : vm::world().all<objEffector>()) fading = fading || e->fade == 1;
    if (!fading) return false;
    if (p.place_free(p.x + p.addx, p.y)) p.x += p.addx;
    if (p.place_free(p.x, p.y + p.addy)) p.y += p.addy;
    if (p.image_speed == 0) p.image_index += 0.15;
    p.legindex += 0.4;
    return true;
}

// Room end: a carried player takes the exit's shift, and so does the view it keeps.
template <class P>
void carriedShift(P& p) {
    if (!p.persistent || p.move != 1) return;
    p.move = 0;
    p.x += p.movex;
    p.y += p.movey;
    p.xview += p.movex;
    p.yview += p.movey;
}

// Room start: the controller, the backdrop and the surfaces where the room lacks them; carried in, the view
// it left with, else the view brought to the player.
template <class P>
void roomStartView(P& p) {
    vm::World& w = vm::world();
    p.clear = vm::instance_exists(vm::obj<objEnemy>()) && vm::room() != rmTutorial ? 0 : 1;
    if (global.paused == 1) return;
    if (!vm::instance_exists(vm::obj<objEffector>())) w.create<objEffector>(p.x, p.y);
    if (!vm::instance_exists(vm::obj<objBackgroundColor>())) w.create<objBackgroundColor>(p.x, p.y);
    if (!vm::instance_exists(vm::obj<objSurfacer>())) w.create<objSurfacer>(p.x, p.y);
    vm::View& v = w.views()[0];
    if (p.persistent) {
        v.x = p.xview;
        v.y = p.yview;
        p.alarm[0] = 36;
    } else {
        const double tx = p.x + (vm::room_width() / 2 - p.x) * 0.2, ty = p.y + (vm::room_height() / 2 - p.y) * 0.2;
        v.x = tx - v.w / 2;
        v.y = ty - v.h / 2;
        v.angle = viewTilt(p.x, p.y);
    }
    for (objEffector* e : w.all<objEffector>()) {
        e->vlastx = v.x;
        e->vlasty = v.y;
    }
}

// An enemy bullet: every bullet in the body counts, one alone kills at even odds or when `energie` is spent.
template <class P>
void bulletHit(P& p, objEBullet& bullet) {
    global.shake = 10;
    if (bullet.place_meeting(bullet.x, bullet.y, vm::obj<objSolid>())) {
        // A bullet that went into a wall before it reached the player does not hit.
        bullet.move_outside_solid(double(bullet.direction) + 180, 2 * double(bullet.speed));
        if (!bullet.place_meeting(bullet.x, bullet.y, &p)) return;
    }
    const double h = bullet.direction;
    p.energie -= 1;
    const std::vector<vm::Instance*> hits = bulletsInBody(p, vm::obj<objEBullet>(), false);
    for (vm::Instance* b : hits) b->instance_destroy();
    const int bullets = static_cast<int>(hits.size());
    bloodBurst(p.x, p.y, h, 2 * bullets, count(1 + vm::random(bullets)), bullets, true);
    if (bullets > 1 || vm::random(2) < 1 || p.energie < 0) {
        shotCorpse(p.x, p.y, h, bullets);
        p.instance_destroy();
    }
}

// The drawing: the light disc, the shadows, `legs` (the stairs' legs at the stairs' speed), the body turned
// to the aim (the pad's look with `padLook`), the carried throwable, the mask slipping on, and the worn
// mask when `wornMask`. Nothing while carried.
template <class P>
void drawBody(P& p, vm::SpriteId legSprite, bool padLook, bool wornMask) {
    using namespace vm;
    if (p.persistent) return;
    if (p.sprite_index != p.last_sprite) {
        scrUpdateMaskPos(p, p.sprite_index);
        p.last_sprite = p.sprite_index;
    }
    const SpriteId legs = p.myspeed == 2.25 ? sprLegsStairs : legSprite;
    const double x = p.x, y = p.y;
    draw_set_blend_mode(bm_add);
    const double grey = 30 + 2 * p.light;
    draw_circle_colour(x, y, 48 + random(6) + p.light, make_colour_rgb(grey, grey, grey), c_black, false);
    draw_set_blend_mode(bm_normal);
    draw_sprite_ext(legs, p.legindex, x + 1, y + 1, 1, 1, p.legdir, c_black, 0.5);
    draw_sprite_ext(p.sprite_index, p.image_index, x + 1, y + 1, p.image_xscale, p.image_yscale * p.left, p.dir, c_black,
                    0.5);
    draw_sprite_ext(legs, p.legindex, x, y, 1, 1, p.legdir, p.image_blend, p.image_alpha);
    if (padLook) p.dir = scrXboxPlayerLook(p);
    else p.dir = point_direction(x, y, global.mousex, global.mousey);
    if (p.sprite_index == sprPLeaveBag)
        if (Instance* d = world().first<objDumpster>()) p.dir = point_direction(x, y, d->x + 20, d->y + 12);
    draw_sprite_ext(p.sprite_index, p.image_index, x, y, p.image_xscale, p.image_yscale * p.left, p.dir, p.image_blend,
                    p.image_alpha);
    if (p.reload > 0) p.reload -= 1;
    if (p.light > 3) p.light -= 3;
    if (p.sprite_index == sprPWalkThrow) {
        p.left = 1;
        const int frame = static_cast<int>(std::floor(p.image_index));
        const std::size_t k = static_cast<std::size_t>(std::max(0, frame));
        const double along = p.throwadd.empty() ? 0 : p.throwadd[k % p.throwadd.size()];
        const double tx = x + lengthdir_x(along, p.dir) + lengthdir_x(7, p.dir - 90);
        const double ty = y + lengthdir_y(along, p.dir) + lengthdir_y(7, p.dir - 90);
        const double turn = p.dir + 20 * geo::dcos(45 * frame);
        draw_sprite_ext(sprThrowWeapons, p.throwindex, tx + 1, ty + 1, 1, 1, turn, c_black, 0.5);
        draw_sprite_ext(sprThrowWeapons, p.throwindex, tx, ty, 1, 1, turn, p.image_blend, p.image_alpha);
    }
    if (p.sprite_index == sprPMaskSlip && p.masksprite.valid())
        draw_sprite_ext(p.masksprite, p.image_index, x, y, 1, p.left, p.dir, p.image_blend, p.image_alpha);
    if (wornMask) scrDrawMask(p, false);
}

}  // namespace pl

/*
 * Supplies the small tools that the kinds of enemies and civilians build on: blood effects, bonus
 * and kill rules, turning and escaping at walls, and the drawing of a figure. The functions keep
 * no state of their own; they act on the instance passed in, on the world, or on the global bonus
 * time. Spawned blood gets its motion at creation and is then left to itself.
 */
#include "enemies/common.hpp"

#include "core/core.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace enemies {

objPlayer* player() { return world().first<objPlayer>(); }

// With base 2 and spread 3 the result runs from 2 to 5, and the two ends come up half as often as
// 3 and 4, since only half a unit rounds to each.
int roundedCount(double base, double spread) { return static_cast<int>(std::round(base + random(spread))); }

namespace {
// Mirrored sprites carry a negative vertical scale, so the size changes while the sign stays.
void scaleKeepingMirror(Instance& i, double s) {
    i.image_xscale = s;
    i.image_yscale = i.image_yscale < 0 ? -s : s;
}
}  // namespace

void bloodMist(double x, double y, double dir) {
    auto* m = world().create<objBloodSmoke>(x, y);
    const double s = 1.2 - random(0.2);
    m->image_xscale = m->image_yscale = s;
    const double a = dir - 20 + random(40);
    m->image_angle = a;
    m->direction = a;
    m->speed = 2 + random(1);
    // At a speed of 2 to 3 this stops the mist after roughly 13 to 20 steps.
    m->friction = 0.15;
}

void woundSpray(double x, double y, double dir, int splats, int drops, int mists) {
    World& w = world();
    const double px = x + lengthdir_x(8, dir), py = y + lengthdir_y(8, dir);
    // One loop makes both sorts: the first `splats` pieces get the small splat sprite and a speed
    // from 2 to 6, the rest keep their own sprite and go from 1 to 6. Each heads from the centre
    // through its random spot, so `dir` moves the burst but does not steer it; only the mists
    // follow `dir`.
    for (int k = 0; k < splats + drops; ++k) {
        auto* b = w.create<objBloodDrop>(px - 3 + random(6), py - 3 + random(6));
        if (k < splats) b->sprite_index = sprBloodSplatSmall;
        scaleKeepingMirror(*b, 1 - random(0.2));
        const double a = point_direction(px, py, b->x, b->y);
        b->image_angle = a;
        b->direction = a;
        b->speed = k < splats ? 2 + random(4) : 1 + random(5);
    }
    const double mx = x + lengthdir_x(16, dir), my = y + lengthdir_y(16, dir);
    for (int k = 0; k < mists; ++k) bloodMist(mx - 3 + random(6), my - 3 + random(6), dir);
}

}  // namespace enemies

void scrWoundSpray(double x, double y, double dir, int splats, int drops, int mists) {
    enemies::woundSpray(x, y, dir, splats, drops, mists);
}

namespace enemies {

// The factor is compared exactly, so a value between whole numbers, such as 2.5, earns no name
// until it passes 4.
void addExposureBonus(double factor) {
    if (factor == 2) addBonus("Exposure");
    else if (factor == 3) addBonus("Double Exposure");
    else if (factor == 4) addBonus("Triple Exposure");
    else if (factor > 4) addBonus("Severe Exposure");
}

}  // namespace enemies

namespace enemies {

// Only ever raises the time: with 60 asked for, 30 becomes 60 but 90 stays 90.
void raiseBonusTime(double atLeast) {
    if (global.bonustime < atLeast) global.bonustime = atLeast;
}


// The tests stop at the first that holds, so no coin is tossed for two or more bullets. A
// toughness of exactly 0 has not yet run out.
bool bulletKills(int bullets, double energie) { return bullets > 1 || randomBelowOne(2) || energie < 0; }

double randomFrame(const Instance& self) {
    const int frames = sprite_get_number(self.sprite_index);
    return frames > 1 ? std::floor(random(frames)) : 0;
}

// Halves round away from zero: 14 gives 10, 15 gives 20 and -15 gives -20.
double roundTo10(double a) { return std::round(a / 10) * 10; }

// Sets the sign of the speed instead of flipping it, so an instance that stays outside for several
// steps keeps heading in and does not jitter at the edge.
void roomEdgeBounce(Instance& self) {
    if (self.x < 0) self.hspeed = std::abs(double(self.hspeed));
    if (self.x > room_width()) self.hspeed = -std::abs(double(self.hspeed));
    if (self.y < 0) self.vspeed = std::abs(double(self.vspeed));
    if (self.y > room_height()) self.vspeed = -std::abs(double(self.vspeed));
}

void bounceAhead(Instance& self, double frames) {
    const double h = self.hspeed, v = self.vspeed;
    // If the combined point is free nothing turns, even where one axis taken alone would be
    // blocked.
    if (self.place_free(self.x + frames * h, self.y + frames * v)) return;
    if (!self.place_free(self.x + frames * h, self.y)) self.hspeed = -h;
    if (!self.place_free(self.x, self.y + frames * v)) self.vspeed = -v;
}

// Leaves an instance on a running path alone, as well as one that overlaps nothing. Twenty probes
// make a full turn and each turn lies 1 px further out, from 4.05 px to 8.95 px, so the first free
// spot found is also the nearest one probed.
void stuckEscape(Instance& self) {
    if (self.path.running() || self.place_free(self.x, self.y)) return;
    double a = self.direction;
    for (int i = 1; i <= 99; ++i) {
        const double d = 4 + i / 20.0;
        if (self.place_free(self.x + lengthdir_x(d, a), self.y + lengthdir_y(d, a))) {
            self.move_outside_solid(a, d);
            return;
        }
        a += 18;
    }
}

void drawFigure(const Instance& s, const Figure& f) {
    if (f.disc) {
        draw_set_blend_mode(bm_add);
        draw_circle_colour(s.x, s.y, 48 + random(6) + f.light, make_colour_rgb(30, 30, 30), c_black, false);
        draw_set_blend_mode(bm_normal);
    }
    const double legs = f.legFrame < 0 ? 2 * s.image_index : f.legFrame;
    // Drawn once per call so that body and shadow shift together. A jitter of 4 gives an offset
    // from -4 to -2 on each axis; the legs stay in place.
    const double jx = -f.jitter + random(0.5 * f.jitter), jy = -f.jitter + random(0.5 * f.jitter);
    auto legsPiece = [&](bool shadow) {
        if (!f.legs.valid()) return;
        if (shadow) draw_sprite_ext(f.legs, legs, s.x + 1, s.y + 1, 1, 1, f.heading, c_black, 0.5);
        else draw_sprite_ext(f.legs, legs, s.x, s.y, 1, 1, f.heading, c_white, 1);
    };
    auto body = [&](bool shadow) {
        if (shadow)
            draw_sprite_ext(s.sprite_index, s.image_index, s.x + jx + 1, s.y + jy + 1, s.image_xscale,
                            s.image_yscale, f.heading, c_black, 0.5);
        else
            draw_sprite_ext(s.sprite_index, s.image_index, s.x + jx, s.y + jy, s.image_xscale, s.image_yscale,
                            f.heading, s.image_blend, s.image_alpha);
    };
    // The order decides whether the body's shadow falls on the legs: here the legs cover it, in
    // the other branch it darkens them.
    if (f.shadowsFirst) {
        legsPiece(true);
        body(true);
        legsPiece(false);
        body(false);
    } else {
        legsPiece(true);
        legsPiece(false);
        body(true);
        body(false);
    }
}

void withDoorsAsWalls(bool seeThrough, const std::function<void()>& test) {
    std::vector<std::pair<Instance*, bool>> kept;
    // Remembers the old state before forcing it, so that a door which was already solid stays
    // solid afterwards.
    auto shut = [&kept](Instance* i) {
        kept.emplace_back(i, i->solid);
        i->solid = true;
    };
    for (objDoorV* d : world().all<objDoorV>()) shut(d);
    if (seeThrough)
        for (objShootThrough* w : world().all<objShootThrough>()) shut(w);
    test();
    // The test may destroy a door or wall, so only those still alive get their state back.
    for (const auto& [i, solid] : kept)
        if (i->alive()) i->solid = solid;
}

}  // namespace enemies

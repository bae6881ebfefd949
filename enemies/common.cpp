#include "enemies/common.hpp"

#include <cmath>

#include "combat/combat.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace enemies {

objPlayer* player() { return world().first<objPlayer>(); }

int roundedCount(double base, double spread) { return static_cast<int>(std::round(base + random(spread))); }

namespace {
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
    m->friction = 0.15;
}

void woundSpray(double x, double y, double dir, int splats, int drops, int mists) {
    World& w = world();
    const double px = x + lengthdir_x(8, dir), py = y + lengthdir_y(8, dir);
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

void addExposureBonus(double factor) {
    if (factor == 2) addBonus("Exposure");
    else if (factor == 3) addBonus("Double Exposure");
    else if (factor == 4) addBonus("Triple Exposure");
    else if (factor > 4) addBonus("Severe Exposure");
}

}  // namespace enemies

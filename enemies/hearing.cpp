// Hearing a loud shot: the nearest unaware gunmen by route length set out toward the player.
#include <algorithm>
#include <vector>

#include "bosses/chief.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// Spots behind a wall from the player are drawn again; a player standing in a wall would make every spot
// fail, so the draws are bounded and such an enemy is simply not sent.
constexpr int kSpotDraws = 50;

struct Candidate {
    objEnemy* enemy;
    Path route;
    double length;
};

const LateField kOn("on");

void wake(objEnemy& e) { kOn.set(e, 1); }

}  // namespace

void scrHearPlayer() {
    objPlayer* p = enemies::player();
    if (!p) return;
    const double px = p->x, py = p->y;
    const bool hotel = room() == rmHotelEntrance || room() == rmHotelSuite;
    const double range = global.maskindex == 12 ? 100 : 300;
    std::vector<Candidate> candidates;
    for (objEnemy* e : world().all<objEnemy>()) {
        const bool idle = e->is<objEnemyIdle>();
        if (idle && hotel) wake(*e);
        if (idle || e->is<objEnemyStationary>() || e->is<objChief>()) continue;
        if (e->alert != 0 || point_distance(e->x, e->y, px, py) > range) continue;
        if (e->sprite_index == sprEWalkUnarmed || e->sprite_index == sprEGiveUp) continue;
        double sx = 0, sy = 0;
        bool clear = false;
        for (int k = 0; k < kSpotDraws && !clear; ++k) {
            sx = px - 64 + random(128);
            sy = py - 64 + random(128);
            clear = !collision_line_any(px, py, sx, sy, obj<objSolid>(), true);
        }
        if (!clear) continue;
        // Planned apart from the enemy's own route, which only the enemies sent take over.
        Candidate c{e, {}, 0};
        if (!global.grid.path(c.route, e->x, e->y, sx, sy, true)) continue;
        c.length = c.route.length();
        candidates.push_back(std::move(c));
    }
    std::vector<double> lengths;
    for (const Candidate& c : candidates) lengths.push_back(c.length);
    std::sort(lengths.begin(), lengths.end());
    if (lengths.size() > 3) lengths.resize(3);
    int sent = 0;
    for (Candidate& c : candidates) {
        if (std::find(lengths.begin(), lengths.end(), c.length) == lengths.end()) continue;
        if (sent++ >= 3 || !c.enemy->alive()) continue;
        objEnemy& e = *c.enemy;
        e.path_end();
        e.my_path = c.route;
        e.path_start(e.my_path, 2);
        e.alert = 2;
    }
}

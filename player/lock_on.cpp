/*
 * Gathers the enemies that may be targeted, drops those a solid hides from the player, and stores
 * the one nearest the aim point in `global.enemy`. Sight is checked from the player but distance
 * from the given point, so an enemy close to the pointer beats one close to the player.
 */
#include "player/lock_on.hpp"
#include "bosses/mansion.hpp"
#include "enemies/kinds.hpp"

#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"

using namespace vm;

Id scrInstanceNearestExt(double x, double y, std::span<Instance* const> candidates) {
    const Instance* player = world().first<objPlayer>();
    if (!player) return kNoTarget;
    Id best = kNoTarget;
    double bestDistance = 0;
    for (const Instance* c : candidates) {
        if (!c || !c->alive()) continue;
        // Bounding boxes, the candidate itself left out: soft walls, glass and doors do not hide it.
        if (collision_line_any(c->x, c->y, player->x, player->y, obj<objSolid>(), false, c)) continue;
        const double d = point_distance(x, y, c->x, c->y);
        // The first visible candidate is taken whatever its distance; after that, a tie goes to
        // the later one.
        if (!best.valid() || d <= bestDistance) {
            best = c->id;
            bestDistance = d;
        }
    }
    return best;
}

namespace {
const LateType misc("objMiscEnemy");
}  // namespace

std::vector<Instance*> lockOnCandidates() {
    std::vector<Instance*> out;
    // A kind that does not resolve is skipped by the `valid` test.
    for (ObjectType k : {obj<objEnemy>(), obj<objEnemyIdle>(), obj<objEHideM16>(), obj<objBoss>(), obj<objPanther>(), misc.get()})
        if (k.valid())
            for (Instance* i : world().all(k)) out.push_back(i);
    return out;
}

void scrXboxPlayerLockOn() {
    const std::vector<Instance*> c = lockOnCandidates();
    const Id found = scrInstanceNearestExt(global.mousex, global.mousey, c);
    // With no visible candidate the old target is cleared.
    global.enemy = instance_exists(found) ? found : kNoTarget;
}

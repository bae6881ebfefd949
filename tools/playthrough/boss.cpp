// The first boss: he shrugs off single bullets, disarms a player who swings at him and kills on contact, so
// he is met with a shotgun only. The pilot takes one (or another once its rounds are gone), keeps him at a
// shotgun's range and fires when he comes into it; lying after his second knock-down, or begging after the
// last, he is walked onto and finished.
#include <cmath>

#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "story/girlfriend.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

bool shotgun(int weapon) { return weapon == 1 || weapon == 6; }

// The nearest shotgun on the floor with rounds in it, of those nearer the player than him when there are
// any: one behind him is walked to across his path.
objWeapon* nearestShotgun(const Instance& me, const Instance* boss) {
    objWeapon* best = nullptr;
    bool bestFirst = false;
    for (objWeapon* w : world().all<objWeapon>()) {
        if (!shotgun(static_cast<int>(std::floor(w->image_index))) || w->ammo <= 0) continue;
        const bool first = !boss || dist(me, at(*w)) < dist(*boss, at(*w));
        if (!best || (first && !bestFirst) || (first == bestFirst && dist(me, at(*w)) < dist(me, at(*best)))) {
            best = w;
            bestFirst = first;
        }
    }
    return best;
}

}  // namespace

bool bossStep(Run& run, long f) {
    World& w = world();
    objBoss1* boss = w.first<objBoss1>();
    objBoss1Down* down = w.first<objBoss1Down>();
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if ((!boss && !down) || !me) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    p.finish(frame, false);
    p.lockOn(frame, false);
    // His talk, and the moments before it: stand and wait.
    if (boss && boss->state != 2) {
        standStill(run, f);
        return true;
    }
    const int weapon = scrCurrentWeapon();
    const bool ready = shotgun(weapon) && me->ammo > 0;
    Point goal = at(*me);
    bool fire = false, take = false;
    if (down) {
        // From the second knock-down on, or once his plea is over, walking onto him ends it; on the first
        // he gets up again, and is waited for at range with the gun on him.
        const bool finishable = down->dead == 1 || std::floor(down->image_index) == 1;
        p.aim(frame, *me, at(*down));
        if (finishable) {
            goal = at(*down);
        } else if (!ready) {
            if (objWeapon* g = nearestShotgun(*me, nullptr)) goal = at(*g), take = dist(*me, goal) < 10;
        } else if (dist(*me, at(*down)) < 64) {
            goal = awayFrom(*me, at(*down), 32);
        }
    } else if (!ready) {
        // No shotgun in hand: to the nearest on the floor, whatever is held now is swapped for it.
        objWeapon* g = nearestShotgun(*me, boss);
        if (g) goal = at(*g), take = dist(*me, goal) < 10;
        // He is close and the gun is not: away from him first.
        if ((!g || dist(*me, at(*g)) > 24) && dist(*me, at(*boss)) < (g ? 56 : 96))
            goal = awayFrom(*me, at(*boss), 32);
        p.aim(frame, *me, g ? at(*g) : at(*boss));
    } else {
        const double d = dist(*me, at(*boss));
        const bool line = clearLine(*me, at(*boss));
        p.aim(frame, *me, at(*boss));
        // Close enough that the pellets arrive together, not so close that his blow comes first.
        fire = line && d < 80 && me->reload <= 0;
        // Out of line or range, towards him (he may be waiting for a way round furniture); too close,
        // a step back.
        if (!line || d > 90) goal = at(*boss);
        else if (d < 40) goal = awayFrom(*me, at(*boss), 32);
    }
    const Point step = run.router.next(*me, goal, frame);
    const bool stand = dist(*me, goal) < 4;
    p.walk(frame, stand ? 0 : step.x - me->x, stand ? 0 : step.y - me->y);
    p.pickup(frame, take && !p.pickingUp());
    const bool shoot = fire && f - run.lastAttack >= 4;
    if (shoot) run.lastAttack = f;
    p.attack(frame, shoot);
    return true;
}

bool rescueStep(Run& run, long f) {
    World& w = world();
    objGirlfriend* her = w.first<objGirlfriend>();
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (!her || !me || her->active != 1 || her->state != 0) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    const Point goal = at(*her);
    const Point step = run.router.next(*me, goal, frame);
    const bool close = dist(*me, goal) < 40;
    p.walk(frame, close ? 0 : step.x - me->x, close ? 0 : step.y - me->y);
    p.aim(frame, *me, goal);
    p.attack(frame, false);
    p.pickup(frame, false);
    return true;
}

}  // namespace pilot

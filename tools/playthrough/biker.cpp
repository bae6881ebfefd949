// The second character's fight on a level floor: the cleaver for a man at arm's length, a knife for a gunman
// in sight farther off, the knives picked up again once nothing is near, cover from several guns, the finish
// of a man who is down; once the floor is clear, the way out. Fat men are left alone: neither the cleaver
// nor a knife fells one.
#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "combat/combat.hpp"
#include "engine/assets.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "levels/car.hpp"
#include "levels/transit.hpp"
#include "player/biker.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// How far the cleaver's two lunges reach, less a little for a man who walks on.
constexpr double kCleaverReach = 30;

Instance* bikerTarget(const objPlayerBiker& me) {
    World& w = world();
    Instance* best = nullptr;
    double bestRank = 0;
    for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>()})
        for (Instance* e : w.all(k)) {
            if (e->is<objEnemyFat>()) continue;
            // A man in sight first, then by distance.
            const double rank = dist(me, at(*e)) + (clearLine(me, at(*e)) ? 0 : 400);
            if (!best || rank < bestRank) {
                best = e;
                bestRank = rank;
            }
        }
    return best;
}

// His story form: held by a scene, it waits; once the task is done it walks to the bike's side, where the
// bike takes him, else out by the room's exit.
Step bikerHomeStep(Run& run, objPlayerBikerHouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    run.dead = false;
    if (me.active != 1) {
        p.walk(frame, 0, 0);
        return Step::Played;
    }
    Point goal = at(me);
    Point push{0, 0};
    if (const objMCBike* bike = world().first<objMCBike>(); bike && global.done == 1) {
        const double a = (bike->image_angle - 90) * M_PI / 180;
        goal = {bike->x + 12 * std::cos(a), bike->y - 12 * std::sin(a)};
    } else if (auto exit = chooseExit(run.cleared)) {
        goal = exit->where;
        push = exit->push;
    }
    Point step = run.router.next(me, goal, frame);
    // Close in on the spot by the bike with short steps, or it is walked past.
    if (dist(me, goal) < 6) step = dist(me, goal) < 1.5 ? at(me) : goal;
    if (dist(me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me.x + push.x * 32, me.y + push.y * 32};
    p.walk(frame, step.x - me.x, step.y - me.y);
    p.aim(frame, me, goal);
    return Step::Played;
}

}  // namespace

Instance* looseKnife(const Run& run, const objPlayerBiker& me, double within, long f) {
    Instance* best = nullptr;
    for (objThrowingKnife* k : world().all<objThrowingKnife>())
        if (double(k->speed) <= 0 && dist(me, at(*k)) < within && !givenUpOn(run, k->id, f) &&
            (!best || dist(me, at(*k)) < dist(me, at(*best))))
            best = k;
    return best;
}

void goForKnife(Run& run, const objPlayerBiker& me, const Instance& knife, long f) {
    // No nearer to it for a while (it lies where the walk cannot come, against a wall or under a table's
    // edge): it is given up.
    const double d = dist(me, at(knife));
    if (run.knife != knife.id || d < run.knifeNearest - 4) {
        run.knife = knife.id;
        run.knifeNearest = d;
        run.knifeSince = f;
    } else if (f - run.knifeSince > 150) {
        run.givenUp.emplace_back(knife.id, std::numeric_limits<long>::max());  // for good
    }
}

std::optional<Step> bikerStep(Run& run, long f) {
    World& w = world();
    objPlayerBiker* me = w.first<objPlayerBiker>();
    if (!me) return std::nullopt;
    if (me->is<objPlayerBikerHouse>()) return bikerHomeStep(run, *static_cast<objPlayerBikerHouse*>(me), f);
    run.dead = false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    if (run.deaths != run.restartsMet) {
        run.restartsMet = run.deaths;
        // A variation's wait is kept: the deaths are counted afresh in it, so its first step meets a restart
        // it has not seen.
        run.holdUntil = std::max(run.holdUntil, f + 13 * (run.deaths % 5));
        run.router.forget();
        p.walk(frame, 0, 0);
        return Step::Played;
    }
    if (f < run.holdUntil) {
        p.walk(frame, 0, 0);
        return Step::Played;
    }
    Instance* target = bikerTarget(*me);
    // A gunman who has him in his line is answered first: with a knife while one is in hand, else from
    // cover round the corner, where the cleaver meets him as he comes.
    Instance* threat = nullptr;
    for (objEnemy* e : w.all<objEnemy>())
        if (gunman(*e) && dist(*me, at(*e)) < 260 && sightLine(*e, at(*me)) &&
            (!threat || dist(*me, at(*e)) < dist(*me, at(*threat))))
            threat = e;
    if (threat) target = threat;
    run.trail.note(*me, frame);
    const double targetDist = target ? dist(*me, at(*target)) : 1e9;
    const bool inSight = target && clearLine(*me, at(*target));
    const bool knocked = target && target->is<objKnockedOut>();
    Point goal;
    Point push{0, 0};
    if (!target) {
        // The knives lying about first: they are his only reach.
        if (Instance* k = looseKnife(run, *me, 1e9, f)) {
            goForKnife(run, *me, *k, f);
            goal = at(*k);
        } else {
            if (noteCleared(run, f) && run.stopWhenCleared && !w.first<objTransitioner>() && !w.first<objMCBike>())
                return Step::Done;
            auto exit = chooseExit(run.cleared);
            if (!exit) {
                std::fprintf(stderr, "playthrough: no way out of %s\n", std::string(assets().name(w.room())).c_str());
                return Step::Failed;
            }
            goal = exit->where;
            push = exit->push;
        }
    } else {
        goal = at(*target);
        // A knife close by is taken on the way while the man is not in sight.
        if (!inSight)
            if (Instance* k = looseKnife(run, *me, 80, f)) {
                goForKnife(run, *me, *k, f);
                goal = at(*k);
            }
    }
    // In the line of two guns or more, or of one with no knife to answer it, back round the corner it came by
    // and let them come one at a time; a gunman who has not seen him yet is crept up on.
    std::optional<Point> cover;
    const int guns = target ? gunsOn(at(*me)) : 0;
    const bool unaware = target && target->is<objEnemy>() && static_cast<const objEnemy*>(target)->alert == 0;
    if (guns >= 2 || (guns == 1 && me->ammo <= 0 && !unaware))
        if (targetDist > kCleaverReach) cover = run.trail.cover(*me);
    // From cover, the man who comes is waited for.
    bool wait = false;
    if (!cover && target && !inSight && target->is<objEnemy>() && gunman(*target) &&
        static_cast<const objEnemy*>(target)->alert >= 1 && targetDist < 240) {
        if (run.waitingSince < 0) run.waitingSince = f;
        wait = f - run.waitingSince < 150;
    } else if (inSight || !target) {
        run.waitingSince = -1;
    }
    Point step = cover ? run.router.next(*me, *cover, frame) : run.router.next(*me, goal, frame);
    if (wait) step = at(*me);
    // The cleaver lands a step ahead: a man right underfoot is stepped back from first.
    if (target && !knocked && targetDist < 8) step = awayFrom(*me, at(*target), 16);
    if (!cover && dist(*me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me->x + push.x * 32, me->y + push.y * 32};
    p.walk(frame, step.x - me->x, step.y - me->y);
    p.aim(frame, *me, target ? at(*target) : goal);
    // A man who is down is finished where he lies.
    const bool finish = knocked && targetDist < 12 && me->reload == 0 && f - run.lastFinish >= 6;
    if (finish) run.lastFinish = f;
    p.finish(frame, finish);
    // A gunman in sight beyond the cleaver gets a knife, and so does a man at rest, who would arm himself once
    // he saw the biker; a press is one throw.
    const bool throwIt = target && !knocked && inSight && me->ammo > 0 && me->reload == 0 &&
                         targetDist > kCleaverReach + 10 && targetDist < 220 &&
                         (gunman(*target) || target->isKind(obj<objEnemyIdle>()));
    p.pickup(frame, throwIt && !p.pickingUp());
    const bool swing = target && !knocked && inSight && targetDist < kCleaverReach && f - run.lastAttack >= 3;
    if (swing) run.lastAttack = f;
    p.attack(frame, swing);
    return Step::Played;
}

}  // namespace pilot

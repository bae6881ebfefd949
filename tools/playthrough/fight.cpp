// The fight on a level floor: the nearest hostile in sight first, else the nearest anywhere; a weapon when
// empty-handed, cover from several guns, a wait beside the doorway for a man who comes, the finish of a man
// knocked down; once the floor is clear, the way out.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/combat.hpp"
#include "engine/assets.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "levels/car.hpp"
#include "levels/transit.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

Step fightStep(Run& run, objPlayerMouse& me, long f) {
    World& w = world();
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    Router& router = run.router;
    Trail& trail = run.trail;
    auto& cleared = run.cleared;
    auto& givenUp = run.givenUp;
    auto& heldAt = run.heldAt;
    auto& heldSince = run.heldSince;
    auto& waitingSince = run.waitingSince;
    auto& dogSince = run.dogSince;
    auto& lastAttack = run.lastAttack;
    auto& lastFinish = run.lastFinish;
    const RoomId here = run.here;
    const long enteredAt = run.enteredAt;
    // A hostile in sight comes first; else the nearest, wherever it is.
    Instance* target = nullptr;
    bool inSight = false;
    if (hostilesLeft()) {
        for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()})
            for (Instance* e : w.all(k))
                if (dist(me, at(*e)) < 260 && clearLine(me, at(*e)) &&
                    (!inSight || dist(me, at(*e)) < dist(me, at(*target)))) {
                    target = e;
                    inSight = true;
                }
        // Out of sight, the nearest not given up on: one the walk could not get nearer to is left
        // for a while, for the others (a door or a way round may open to it).
        if (!target)
            for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()})
                for (Instance* e : w.all(k)) {
                    const bool skip = std::any_of(givenUp.begin(), givenUp.end(), [&](const auto& g) {
                        return g.first == e->id && g.second > f;
                    });
                    if (!skip && (!target || dist(me, at(*e)) < dist(me, at(*target)))) target = e;
                }
        // Every one given up on: the cells learnt to walk round may be what closes the way (a man
        // who stood in a door), so they are forgotten.
        if (!target) {
            router.forget();
            givenUp.clear();
            target = nearest(me, {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()});
        }
    }
    if (target && !inSight && std::hypot(me.x - heldAt.x, me.y - heldAt.y) < 3) {
        if (f - heldSince > 90) {
            givenUp.emplace_back(target->id, f + 900);
            heldSince = f;
        }
    } else {
        heldAt = at(me);
        heldSince = f;
    }
    Point goal;
    Point push{0, 0};
    if (!target) {
        if (!cleared.count(here.index)) {
            cleared.insert(here.index);
            std::fprintf(stderr, "playthrough: cleared %s in %ld frames (frame %ld)\n",
                         std::string(assets().name(here)).c_str(), f - enteredAt, f);
            if (run.stopWhenCleared && !w.first<objTransitioner>() && !w.first<objPlayerCarEnter>()) return Step::Done;
        }
        auto exit = chooseExit(cleared);
        if (!exit) {
            std::fprintf(stderr, "playthrough: no way out of %s\n", std::string(assets().name(here)).c_str());
            return Step::Failed;
        }
        goal = exit->where;
        push = exit->push;
    } else {
        goal = at(*target);
    }
    const int weapon = scrCurrentWeapon();
    const bool gun = weapon == 0 || weapon == 1 || weapon == 6 || weapon == 7 || (weapon >= 9 && weapon <= 12);
    const bool empty = gun && me.ammo <= 0;
    const bool armed = weapon >= 0 && !empty;
    const bool knocked = target && target->is<objKnockedOut>();
    trail.note(me, frame);
    Instance* pickup = nullptr;
    // Out of rounds or empty-handed, the nearest weapon on the floor (the guns of the dead among
    // them); a melee weapon is kept for the unarmed and the knocked down.
    const double targetDist = target ? dist(me, at(*target)) : 1e9;
    // Fists for a man or a dog at arm's length, when no weapon is nearer.
    bool fists = false;
    if (target && !armed) {
        pickup = nearest(me, {obj<objWeapon>()});
        fists = weapon < 0 && inSight && targetDist < 40 && (!pickup || dist(me, at(*pickup)) > targetDist);
        if (pickup && !fists) goal = at(*pickup);
    }
    const int guns = target ? gunsOn(at(me)) : 0;
    // In the line of several guns, or of one without a gun to answer it, step back to the last spot
    // no gun sees (round the corner or the door it came by) and let them come one at a time.
    std::optional<Point> cover;
    if (guns >= 2 || (guns == 1 && !(armed && gun) && !(knocked && targetDist < 40)))
        if (!(guns == 1 && target && gunman(*target) && targetDist < 40 && armed)) cover = trail.cover(me);
    // A man out of sight who is coming is waited for beside the doorway, gun ready, for a while.
    bool wait = false;
    if (!cover && target && !inSight && armed && gun && target->is<objEnemy>() &&
        static_cast<const objEnemy*>(target)->alert >= 1 && targetDist < 240) {
        if (waitingSince < 0) waitingSince = f;
        wait = f - waitingSince < 150;
    } else if (inSight || !target) {
        waitingSince = -1;
    }
    // Empty-handed, a dog on its round is let go by before walking on.
    bool dogNear = false;
    if (!cover && weapon < 0 && !wait)
        for (objEnemy* e : w.all<objEnemy>())
            if ((e->is<objDogPatrol>() || e->is<objDogPatrolOld>()) && e->alert == 0 && dist(me, at(*e)) < 120)
                dogNear = true;
    if (!dogNear) dogSince = -1;
    else if (dogSince < 0) dogSince = f;
    if (dogNear && f - dogSince < 300) wait = true;
    Point step = cover ? router.next(me, *cover, frame) : router.next(me, goal, frame);
    // With a gun and a hostile in sight, stand and shoot rather than walk into its fire.
    if (!cover && target && inSight && armed && gun && targetDist < 110 && !knocked) step = at(me);
    if (wait) step = at(me);
    if (!cover && dist(me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me.x + push.x * 32, me.y + push.y * 32};
    p.walk(frame, step.x - me.x, step.y - me.y);
    p.aim(frame, me, target ? at(*target) : goal);
    // An empty gun is thrown at a man close by, or away when none is in sight; an empty hand takes
    // the weapon it stands on.
    const bool throwIt = target && empty && (!inSight || targetDist < 90);
    const bool take = (pickup && dist(me, at(*pickup)) < 10) || throwIt;
    p.pickup(frame, take && !p.pickingUp());
    // A man knocked down is finished where he lies.
    const bool finish = knocked && targetDist < 10 && f - lastFinish >= 6;
    if (finish) lastFinish = f;
    p.finish(frame, finish);
    const double reach = fists && !knocked ? 24
                         : !target || !armed || (knocked && !gun) ? 0
                         : gun ? (inSight ? 260 : 0) : 30;
    // A hostile in sight is locked on (the pointer stands on it), so that the aim holds it.
    const bool lock = target && inSight && armed && gun && global.enemy != target->id && !p.lockingOn();
    p.lockOn(frame, lock);
    // Shots spaced so that the aim settles between them and rounds last.
    const bool fire = target && dist(me, at(*target)) < reach && f - lastAttack >= (gun ? 8 : 3);
    if (fire) lastAttack = f;
    p.attack(frame, fire);
    return Step::Played;
}

}  // namespace pilot

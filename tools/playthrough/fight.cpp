// The fight on a level floor: the nearest hostile in sight first, else the nearest anywhere; a weapon when
// empty-handed, cover from several guns, a wait beside the doorway for a man who comes, the finish of a man
// knocked down; once the floor is clear, the way out.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bosses/chief.hpp"
#include "bosses/cleaver_boss.hpp"
#include "combat/combat.hpp"
#include "engine/assets.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "levels/car.hpp"
#include "levels/transit.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// A step away from a man who comes on: of the ways with room to go on along them, the one that ends
// farthest from him, so that a corner does not hold the player.
std::optional<Point> fleeFrom(const Instance& me, Point from) {
    std::optional<Point> best;
    double far = -1;
    for (int a = 0; a < 360; a += 15) {
        const double dx = std::cos(a * M_PI / 180), dy = std::sin(a * M_PI / 180);
        const Point on{me.x + dx * 90, me.y + dy * 90};
        if (!clearLine(me, on)) continue;
        const double d = std::hypot(on.x - from.x, on.y - from.y);
        if (d > far) {
            far = d;
            best = Point{me.x + dx * 32, me.y + dy * 32};
        }
    }
    return best;
}

}  // namespace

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
    // Back from a death, a moment's wait that differs each time, so that the floor does not play the
    // same way into the same death again.
    if (run.deaths != run.restartsMet) {
        run.restartsMet = run.deaths;
        run.holdUntil = f + 13 * (run.deaths % 5);
        // The cells learnt to walk round were learnt on a floor that has since been put back.
        router.forget();
        givenUp.clear();
        p.walk(frame, 0, 0);
        return Step::Played;
    }
    const int weapon = scrCurrentWeapon();
    const bool gun = isGun(weapon);
    const bool empty = gun && me.ammo <= 0;
    // The package in hand is swung like a club, and no weapon can be taken up while it is carried.
    const bool bag = me.sprite_index == sprPWalkBag || me.sprite_index == sprPAttackBag;
    const bool armed = bag || (weapon >= 0 && !empty);
    // Only bullets hurt a fat man, and the chief's bursts cut down a man who walks up to him with a club:
    // without a loaded gun they are left alone while there are others.
    const bool canShoot = armed && gun;
    auto wanted = [&](const Instance& e) { return canShoot || (!e.is<objEnemyFat>() && !e.is<objChief>()); };
    const std::initializer_list<ObjectType> hostiles = {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()};
    // A hostile in sight comes first; else the nearest, wherever it is.
    Instance* target = nullptr;
    bool inSight = false;
    if (hostilesLeft()) {
        // In sight, a man who is down ranks behind one on his feet nearby: finishing takes a while.
        auto rank = [&](const Instance& e, bool sight) {
            return dist(me, at(e)) + (sight && e.is<objKnockedOut>() ? 120 : 0) + (wanted(e) ? 0 : 1000);
        };
        for (ObjectType k : hostiles)
            for (Instance* e : w.all(k))
                if (dist(me, at(*e)) < 260 && clearLine(me, at(*e)) && wanted(*e) &&
                    (!inSight || rank(*e, true) < rank(*target, true))) {
                    target = e;
                    inSight = true;
                }
        // Out of sight, the nearest not given up on: one the walk could not get nearer to is left
        // for a while, for the others (a door or a way round may open to it).
        if (!target)
            for (ObjectType k : hostiles)
                for (Instance* e : w.all(k)) {
                    if (!givenUpOn(run, e->id, f) && (!target || rank(*e, false) < rank(*target, false))) target = e;
                }
        // Every one given up on: the cells learnt to walk round may be what closes the way (a man
        // who stood in a door), so they are forgotten.
        if (!target) {
            router.forget();
            givenUp.clear();
            target = nearest(me, hostiles);
        }
        // With a loaded gun, a gunman who has the player in his line is answered first, through glass
        // as well, wherever the walk was going.
        if (canShoot && !(inSight && gunman(*target))) {
            Instance* threat = nullptr;
            for (objEnemy* e : w.all<objEnemy>())
                if (gunman(*e) && dist(me, at(*e)) < 260 && sightLine(*e, at(me)) &&
                    (!threat || dist(me, at(*e)) < dist(me, at(*threat))))
                    threat = e;
            if (threat) target = threat;
        }
    }
    if (target && !inSight && std::hypot(me.x - heldAt.x, me.y - heldAt.y) < 10) {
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
        if (noteCleared(run, f) && run.stopWhenCleared && !w.first<objTransitioner>() && !w.first<objPlayerCarEnter>())
            return Step::Done;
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
    const bool knocked = target && target->is<objKnockedOut>();
    trail.note(me, frame);
    const double targetDist = target ? dist(me, at(*target)) : 1e9;
    // Out of rounds or empty-handed, the nearest weapon on the floor that is of use (the guns of the dead
    // among them); one in hand is kept, unless a fat man is left who wants a loaded gun.
    const Instance* fat = nearest(me, {obj<objEnemyFat>()});
    const bool fatAfterMe = fat && fat->sprite_index != sprEFatDie && static_cast<const objEnemy*>(fat)->alert >= 1 &&
                            dist(me, at(*fat)) < 200;
    // While the chief fights, his office and the way to it lie in his line: a loaded gun is taken first.
    const objChief* chief = w.first<objChief>();
    const bool chiefFights = chief && chief->state == 2;
    const bool gunFor = !canShoot && target && (target->is<objEnemyFat>() || chiefFights || fatAfterMe);
    Instance* pickup = target && !bag && (!armed || gunFor) ? weaponFor(me, gunFor) : nullptr;
    // Fists for a man or a dog at arm's length, when no weapon is nearer.
    const bool fists = target && !armed && weapon < 0 && inSight && targetDist < 40 &&
                       (!pickup || dist(me, at(*pickup)) > targetDist);
    if (pickup && !fists) goal = at(*pickup);
    const int guns = target ? gunsOn(at(me)) : 0;
    // In the line of several guns, or of one without a gun to answer it, step back to the last spot
    // no gun sees (round the corner or the door it came by) and let them come one at a time.
    // A lone gunman who has not seen the player yet is crept up on: backing off from him would never end.
    std::optional<Point> cover;
    // The chief's alert is his sight of the player (0 when he sees him): he is never unaware.
    const bool unawareGunman = target && gunman(*target) && !target->is<objChief>() &&
                               static_cast<const objEnemy*>(target)->alert == 0;
    if (guns >= 2 || (guns == 1 && !(armed && gun) && !(knocked && targetDist < 40)))
        if (!(guns == 1 && target && gunman(*target) && (targetDist < (gun ? 40 : 64) || unawareGunman) && armed))
            cover = trail.cover(me);
    // A fat man on his feet is kept at a distance (his blow kills, and only bullets hurt him): back along
    // the way it came, else straight away from him, shooting if it can.
    std::optional<Point> flee;
    if (!cover && fat && fat->sprite_index != sprEFatDie && dist(me, at(*fat)) < (canShoot ? 56 : 80))
        flee = fleeFrom(me, at(*fat));
    // A man out of sight who is coming is waited for beside the doorway for a while: gun ready, or with a
    // blade or a club when he carries a gun, to meet him as he comes round.
    bool wait = false;
    if (!cover && target && !inSight && armed && (gun || gunman(*target)) && target->is<objEnemy>() &&
        static_cast<const objEnemy*>(target)->alert >= 1 && targetDist < 240) {
        if (waitingSince < 0) waitingSince = f;
        wait = f - waitingSince < 150;
    } else if (inSight || !target) {
        waitingSince = -1;
    }
    // Empty-handed, a dog on its round is let go by before walking on.
    bool dogNear = false;
    if (!cover && !armed && !wait)
        for (objEnemy* e : w.all<objEnemy>())
            if ((e->is<objDogPatrol>() || e->is<objDogPatrolOld>()) && e->alert == 0 && dist(me, at(*e)) < 120)
                dogNear = true;
    if (!dogNear) dogSince = -1;
    else if (dogSince < 0) dogSince = f;
    if (dogNear && f - dogSince < 300) wait = true;
    // A gun fires past glass and furniture too.
    const bool lineOfFire = target && canShoot && (inSight || sightLine(me, at(*target)));
    Point step = flee ? *flee : cover ? router.next(me, *cover, frame) : router.next(me, goal, frame);
    // With a gun and a hostile in its line, stand and shoot rather than walk into its fire.
    // The chief never comes on: he is shot from wherever he is first in line.
    if (!cover && !flee && lineOfFire && (targetDist < 110 || target->is<objChief>()) && !knocked) step = at(me);
    if (wait && !flee) step = at(me);
    // A swing lands a step ahead: a man right underfoot is stepped back from first.
    if (!cover && !flee && target && armed && !gun && !knocked && targetDist < 8) step = awayFrom(me, at(*target), 16);
    if (!cover && dist(me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me.x + push.x * 32, me.y + push.y * 32};
    // Walking and held in one place for long (wedged between a door's leaf and a wall, where the route
    // cannot see why): a few steps each way in turn, then the route again.
    const bool walking = std::hypot(step.x - me.x, step.y - me.y) > 2;
    if (!walking || std::hypot(me.x - run.stuckAt.x, me.y - run.stuckAt.y) > 10) {
        run.stuckAt = at(me);
        run.stuckSince = f;
    } else if (f - run.stuckSince > 150) {
        static constexpr double kWays[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        const auto& way = kWays[((f - run.stuckSince - 150) / 20) % 4];
        step = {me.x + way[0] * 32, me.y + way[1] * 32};
        if (f - run.stuckSince > 230) run.stuckSince = f - 100;  // the route gets 50 frames again
    }
    p.walk(frame, step.x - me.x, step.y - me.y);
    p.aim(frame, me, target ? at(*target) : goal);
    // An empty gun is thrown at a man close by, or away when none is in sight; an empty hand takes
    // the weapon it stands on, or, held short of it for a while (one that slid under a table's edge),
    // the one within its reach of 32 px.
    const bool throwIt = target && empty && (!inSight || targetDist < 90);
    // Not in the cleaver boss's house, whose club is the one weapon that counts.
    const bool heldShort = walking && f - run.stuckSince > 60 && !w.first<objBoss2>();
    const bool take = (pickup && dist(me, at(*pickup)) < (heldShort ? 24 : 10)) || throwIt;
    p.pickup(frame, take && !p.pickingUp());
    // A man knocked down is finished where he lies.
    const bool finish = knocked && targetDist < 10 && f - lastFinish >= 6;
    if (finish) lastFinish = f;
    p.finish(frame, finish);
    const double reach = fists && !knocked ? 24
                         : !target || !armed || (knocked && !gun) ? 0
                         : gun ? (lineOfFire ? 260 : 0) : 30;
    // A hostile in the line of fire is locked on (the pointer stands on it), so that the aim holds it.
    const bool lock = lineOfFire && global.enemy != target->id && !p.lockingOn();
    p.lockOn(frame, lock);
    // Shots spaced so that the aim settles between them and rounds last.
    const bool fire = target && dist(me, at(*target)) < reach && f - lastAttack >= (gun ? 8 : 3);
    if (fire) lastAttack = f;
    p.attack(frame, fire);
    return Step::Played;
}

}  // namespace pilot

// The police raid: upstairs, once the sniper's laser is on, the last men are fought with the beams kept
// off the player, and once the swat team is in, the stairs down are taken; downstairs, with the level done,
// the car, by the back way, with a shot at any officer who comes close to make him stumble. With --letters, the
// letter still lying upstairs once the swat team is in is taken before the stairs.
#include <cmath>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "levels/car.hpp"
#include "levels/transit.hpp"
#include "progression/collectibles.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// Where a beam stands `k` frames from now.
double beamX(const objLaser& l, int k) {
    double x = l.x, d = l.ldir;
    for (int j = 0; j < k; ++j) {
        if (l.stop != 1) x += 3 * geo::dcos(d);
        d += 2;
    }
    return x;
}

// The nearest any beam comes to the player over the next frames while he walks `dx` a frame.
double closestBeam(const Instance& me, double dx) {
    double best = 1e9;
    for (objLaser* l : world().all<objLaser>()) {
        if (l->on != 1 || me.y <= l->y) continue;
        for (int k = 0; k <= 12; ++k) best = std::min(best, std::abs(me.x + dx * k - beamX(*l, k)));
    }
    return best;
}

// With a beam coming near, the side step that keeps farthest from every beam overrides the walk.
void dodgeBeams(Run& run, const objPlayerMouse& me, long f) {
    if (closestBeam(me, 0) > 30) return;
    double best = -1, way = 0;
    for (double dx : {0.0, -3.0, 3.0}) {
        const double c = closestBeam(me, dx);
        if (c > best + 0.5) {
            best = c;
            way = dx;
        }
    }
    run.p.walk(static_cast<std::uint64_t>(f), way * 10, 0);
}

// A shot at the nearest officer in the line, close by, to make him stumble; else the aim ahead.
void holdOffOfficers(Run& run, objPlayerMouse& me, Point ahead, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objSwat* near = nullptr;
    for (objSwat* o : world().all<objSwat>())
        if (dist(me, at(*o)) < 160 && clearLine(me, at(*o)) && (!near || dist(me, at(*o)) < dist(me, at(*near))))
            near = o;
    const bool loaded = isGun(scrCurrentWeapon()) && me.ammo > 0;
    run.p.aim(frame, me, near ? at(*near) : ahead);
    const bool fire = near && loaded && f - run.lastAttack >= 8;
    if (fire) run.lastAttack = f;
    run.p.attack(frame, fire);
}

}  // namespace

bool raidStep(Run& run, long f) {
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!me) return false;
    const RoomId r = world().room();
    if (r == rmSwatUpstairs) {
        bool lasers = false;
        for (objLaser* l : world().all<objLaser>()) lasers = lasers || l->on == 1;
        if (!lasers) return false;
        if (global.done != 1 || !instance_exists(obj<objSwat>())) {
            fightStep(run, *me, f);
        } else if (objToken* token = run.letters ? lyingToken() : nullptr) {
            // The letter in the glass office, still lying: taken first.
            walkOnto(run, *me, at(*token), {0, 0}, f);
            holdOffOfficers(run, *me, at(*token), f);
            takeToken(run, *me, f);
        } else {
            noteCleared(run, f);
            objTeleporter* down = nullptr;
            for (objTeleporter* t : world().all<objTeleporter>())
                if (t->nextroom == rmSwatDownstairs) down = t;
            if (!down) return false;
            walkOnto(run, *me, middle(*down), {down->addx, down->addy}, f);
            holdOffOfficers(run, *me, middle(*down), f);
        }
        dodgeBeams(run, *me, f);
        return true;
    }
    if (r == rmSwatDownstairs && global.done == 1) {
        objPlayerCarEnter* car = world().first<objPlayerCarEnter>();
        if (!car) return false;
        walkOnto(run, *me, at(*car), {0, 0}, f);
        holdOffOfficers(run, *me, at(*car), f);
        return true;
    }
    return false;
}

}  // namespace pilot

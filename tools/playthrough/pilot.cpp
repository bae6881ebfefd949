/*
 * Turns the state of the room into answers and steps for the room handlers: what is near, what is
 * in line, which guns see a point, which way leads out. Handlers ask these questions every frame,
 * then pass the chosen point to walkTo or walkOnto, which get the next step from run.router and
 * record it through run.p. Nothing is remembered here between frames: the router's route, the
 * buttons held and the rooms cleared live in the Run that is passed in.
 */
#include "tools/playthrough/pilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/geometry.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "levels/elevator.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "player/player.hpp"

namespace pilot {

// A key the layout lacks counts as standing at 0, 0. Pilot::press compares these strings to see
// whether a finger has moved, so a shift lost in the rounding to two places records nothing.
std::string touchAt(const char* key, double dx, double dy) {
    const TouchControlEntry* e = global.mobile_config.find(key);
    char b[48];
    std::snprintf(b, sizeof b, "%.2f %.2f", (e ? e->xx : 0) + dx, (e ? e->yy : 0) + dy);
    return b;
}

double dist(const Instance& a, Point p) { return std::hypot(a.x - p.x, a.y - p.y); }
Point at(const Instance& i) { return {i.x, i.y}; }

Point middle(const Instance& i) {
    // The collision mask, when set, goes before the picture. A strip 32 wide with its origin at 0,
    // stretched 4 times and placed at x 100, has its middle at 100 + 16 * 4 = 164.
    const SpriteInfo* s = assets().sprite(i.mask_index.valid() ? i.mask_index : i.sprite_index);
    if (!s) return at(i);
    return {i.x + (s->width / 2.0 - s->xorigin) * i.image_xscale, i.y + (s->height / 2.0 - s->yorigin) * i.image_yscale};
}

Point awayFrom(const Instance& me, Point from, double step) {
    const double dx = me.x - from.x, dy = me.y - from.y, d = std::hypot(dx, dy);
    // Almost on the point there is no direction to take, and dividing by d could divide by zero.
    if (d < 0.5) return {me.x + step, me.y};
    return {me.x + dx / d * step, me.y + dy / d * step};
}

Point landing(const objMolotov& m) {
    // A bottle already past its limit has no flight left, and so lands where it is, not behind
    // itself.
    const double left = std::max(0.0, m.limit - m.dist);
    return {m.x + vm::lengthdir_x(left, m.direction), m.y + vm::lengthdir_y(left, m.direction)};
}

// A man knocked out still counts, so a floor is not clear until he is finished off.
bool hostilesLeft() {
    return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
           instance_exists(obj<objEHideM16>());
}

Instance* nearest(const Instance& me, std::initializer_list<ObjectType> kinds) {
    Instance* best = nullptr;
    for (ObjectType k : kinds)
        for (Instance* e : world().all(k))
            if (!best || dist(me, at(*e)) < dist(me, at(*best))) best = e;
    return best;
}

bool clearLine(const Instance& me, Point to) {
    scrMoveSolidOn();
    const bool clear = !me.collision_line(me.x, me.y, to.x, to.y, obj<objSolid>(), false, true) &&
                       !me.collision_line(me.x, me.y, to.x, to.y, obj<objShootThrough>(), false, true);
    // The answer is held in a variable so that this runs whether or not the line was clear.
    scrMoveSolidOff();
    return clear;
}

bool sightLine(const Instance& from, Point to) {
    for (ObjectType k : {obj<objSolid>(), obj<objWallSoftH>(), obj<objWallSoftV>(), obj<objDoorV>()})
        if (from.collision_line(from.x, from.y, to.x, to.y, k, false, true)) return false;
    return true;
}

bool gunman(const Instance& e) {
    // The kind is tested first because the cast below is valid for an objEnemy alone.
    if (!e.is<objEnemy>() || e.is<objEnemyMelee>() || e.is<objEnemyMeleeStationary>()) return false;
    const auto& w = static_cast<const objEnemy&>(e);
    return w.sprite_index != sprEWalkUnarmed && w.ammo > 0;
}

int gunsOn(Point p) {
    int n = 0;
    for (objEnemy* e : world().all<objEnemy>())
        if (gunman(*e) && std::hypot(e->x - p.x, e->y - p.y) < 300 && sightLine(*e, p)) ++n;
    return n;
}

bool isGun(int weapon) { return weapon == 0 || weapon == 1 || weapon == 6 || weapon == 7 || (weapon >= 9 && weapon <= 12); }

// The nearest weapon on the floor worth taking: not a gun without rounds; only a loaded gun when one is
// wanted. Else the nearest of any, to throw.
Instance* weaponFor(const Instance& me, bool loadedGun) {
    Instance* best = nullptr;
    for (objWeapon* w : world().all<objWeapon>()) {
        const bool gun = isGun(static_cast<int>(std::floor(w->image_index)));
        // An empty gun is passed over in either case, a blade or club only when a loaded gun is
        // wanted.
        if ((gun && w->ammo <= 0) || (loadedGun && !gun)) continue;
        if (!best || dist(me, at(*w)) < dist(me, at(*best))) best = w;
    }
    // With loadedGun the result may be null even though weapons lie about. Without it, what is
    // left to fall back on is an empty gun, and null means a bare floor.
    return best ? best : loadedGun ? nullptr : nearest(me, {obj<objWeapon>()});
}

bool noteCleared(Run& run, long f) {
    const RoomId here = run.here;
    if (run.cleared.count(here.index)) return false;
    run.cleared.insert(here.index);
    // A floor's time counts from its entry: entered at 500 and cleared at 1700 gives 1200. The -1
    // it starts with marks a floor not yet cleared.
    if (Run::Floor* floor = run.floorIn(here); floor && floor->cleared < 0) floor->cleared = f - floor->entered;
    std::fprintf(stderr, "playthrough: cleared %s in %ld frames (frame %ld)\n", std::string(assets().name(here)).c_str(),
                 f - run.enteredAt, f);
    return true;
}

bool givenUpOn(const Run& run, Id id, long f) {
    // Entries that have run out may stay in the list, as they no longer match: one set until 900
    // holds at 899 and not at 900.
    return std::any_of(run.givenUp.begin(), run.givenUp.end(), [&](const auto& g) { return g.first == id && g.second > f; });
}

void standStill(Run& run, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.walk(frame, 0, 0);
    run.p.attack(frame, false);
    run.p.pickup(frame, false);
}

void walkTo(Run& run, const Instance& me, Point goal, long f, double close) {
    const auto frame = static_cast<std::uint64_t>(f);
    // The router is asked even when he is already there, since it also tracks how long he has been
    // held in one place.
    const Point step = run.router.next(me, goal, frame);
    // With `close` 0 this is never true, and he stops only when the step is within the 2 px that
    // Pilot::walk ignores on each axis.
    const bool there = dist(me, goal) < close;
    run.p.walk(frame, there ? 0 : step.x - me.x, there ? 0 : step.y - me.y);
    run.p.aim(frame, me, goal);
}

std::optional<Exit> chooseExit(const std::set<int>& cleared) {
    objTransitioner* fallback = nullptr;
    for (objTransitioner* t : world().all<objTransitioner>()) {
        if (!cleared.count(t->nextroom.index)) return Exit{middle(*t), {t->addx, t->addy}};
        if (!fallback) fallback = t;
    }
    // An elevator is stood on until it carries the player off.
    objElevator* lift = nullptr;
    for (objElevator* e : world().all<objElevator>()) {
        // A lift that is not valid is left out altogether, even as the last resort.
        if (e->valid != 1) continue;
        if (!cleared.count(e->nextroom.index)) return Exit{at(*e), {0, 0}};
        if (!lift) lift = e;
    }
    if (auto* car = world().first<objPlayerCarEnter>()) return Exit{at(*car), {0, 0}};
    if (fallback) return Exit{middle(*fallback), {fallback->addx, fallback->addy}};
    if (lift) return Exit{at(*lift), {0, 0}};
    return std::nullopt;
}


// Walks the route to a point, then on along `push` (an exit's way out) once there.
void walkOnto(Run& run, objPlayerMouse& me, Point to, Point push, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Point step = run.router.next(me, to, frame);
    // The push is scaled to 32 px to get past the 2 px that Pilot::walk ignores: a push of (0, -1)
    // at (200, 40) aims the step at (200, 8).
    if (dist(me, to) < 8 && (push.x != 0 || push.y != 0)) step = {me.x + push.x * 32, me.y + push.y * 32};
    run.p.walk(frame, step.x - me.x, step.y - me.y);
    run.p.aim(frame, me, to);
}

bool stairsTo(Run& run, objPlayerMouse& me, RoomId room, long f) {
    for (objTeleporter* t : world().all<objTeleporter>())
        if (t->nextroom == room) {
            walkOnto(run, me, middle(*t), {t->addx, t->addy}, f);
            return true;
        }
    // No input was recorded on this path, so keys held before stay held until the caller changes
    // them.
    return false;
}

}  // namespace pilot

// The hotel: its waiters and fat men fall to bullets alone and never count as hostiles, so the fight does
// not see them; its floors are joined by cabins, not walk-off exits. In the suite the player climbs out of
// the window onto the ledge once the rooms are clear, walks it down past the linen room to the terrace and
// comes back in there for the fat man on the toilet, with whatever gun he finds first.
#include <cmath>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "enemies/kinds.hpp"
#include "engine/assets.hpp"
#include "levels/elevator.hpp"
#include "levels/scenery.hpp"
#include "player/scripted_actions.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// The window the suite's ledge starts from, and where the player stands to climb out of it.
constexpr double kWindowX = 480, kWindowY = 256;
const Point kClimbSpot{469, 272};

objWindowV* climbableWindow();

// A waiter on his feet or a fat man still alive: the men only bullets fell. The suite's fat man is left
// for the way in from the ledge.
bool hotelTarget(const Instance& i) {
    if (i.is<objWaiter>()) return true;
    return i.is<objHotelTarget>() && fatmanAlive(i) && !(world().room() == rmHotelSuite && climbableWindow());
}

Instance* nearestTarget(const Instance& me, bool inSight) {
    Instance* best = nullptr;
    for (ObjectType k : {obj<objWaiter>(), obj<objHotelTarget>()})
        for (Instance* i : world().all(k))
            if (hotelTarget(*i) && (!inSight || (dist(me, at(*i)) < 260 && sightLine(me, at(*i)))) &&
                (!best || dist(me, at(*i)) < dist(me, at(*best))))
                best = i;
    return best;
}

objWindowV* climbableWindow() {
    for (objWindowV* w : world().all<objWindowV>())
        if (w->x == kWindowX && w->y == kWindowY && w->sprite_index != assets().findSprite("sprWindowSill")) return w;
    return nullptr;
}

// Walks the route to a point; true once there.
bool walkTo(Run& run, objPlayerMouse& me, Point to, long f, double near = 4) {
    const auto frame = static_cast<std::uint64_t>(f);
    if (dist(me, to) <= near) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    const Point step = run.router.next(me, to, frame);
    run.p.walk(frame, step.x - me.x, step.y - me.y);
    run.p.aim(frame, me, to);
    return false;
}

void shootAt(Run& run, objPlayerMouse& me, const Instance& target, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.walk(frame, 0, 0);
    run.p.aim(frame, me, at(target));
    const bool fire = f - run.lastAttack >= 8;
    if (fire) run.lastAttack = f;
    run.p.attack(frame, fire);
}

}  // namespace

bool hotelStep(Run& run, long f) {
    World& w = world();
    const RoomId r = w.room();
    if (r != rmHotelEntrance && r != rmHotelSuite) return false;
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (!me) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    const bool loaded = isGun(scrCurrentWeapon()) && me->ammo > 0;
    // A waiter or a fat man in the line of a loaded gun is shot first, wherever the fight was going.
    if (loaded)
        if (Instance* t = nearestTarget(*me, true)) {
            shootAt(run, *me, *t, f);
            return true;
        }
    if (hostilesLeft()) return false;
    run.p.attack(frame, false);
    // The suite's rooms are clear and the fat man still sits: out of the window and along the ledge.
    if (r == rmHotelSuite && climbableWindow()) {
        if (!walkTo(run, *me, kClimbSpot, f, 2)) return true;
        run.p.aim(frame, *me, {kWindowX + 8, kClimbSpot.y});
        run.p.attack(frame, !run.p.attacking());
        return true;
    }
    if (Instance* fat = nearestTarget(*me, false)) {
        if (!loaded) {
            if (Instance* gun = weaponFor(*me, true)) {
                walkTo(run, *me, at(*gun), f, 0);
                run.p.pickup(frame, dist(*me, at(*gun)) < 10 && !run.p.pickingUp());
                return true;
            }
            return false;
        }
        walkTo(run, *me, at(*fat), f, 24);
        return true;
    }
    // All down: up in the cabin while the job is still to do, down in it once it is done; the car is
    // the fight's own way out.
    noteCleared(run, f);
    if (r == rmHotelEntrance && global.done == 1) return false;
    // The suite's job is done a moment after its fat man dies: the player waits for it where he stands.
    if (r == rmHotelSuite && global.done == 0) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    if (auto* cabin = w.first<objElevator>()) walkTo(run, *me, at(*cabin), f, 1);
    return true;
}

bool ledgeStep(Run& run, long f) {
    const bool out = world().first<objPlayerOpenWindow>(), walking = world().first<objPWalkWindow>();
    if (!out && !walking) return false;
    // Through the window, then down the ledge to the terrace's railing; the janitor's talk is paged by the
    // run's own handler.
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.attack(frame, false);
    run.p.walk(frame, 0, walking ? 10 : 0);
    return true;
}

}  // namespace pilot

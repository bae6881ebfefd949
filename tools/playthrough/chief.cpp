// The chapter after the hospital. At home the gown comes off: the clothes out of the basket, the jacket
// on, and back down to the car. In the headquarters each floor is fought clear and left by its lift; on
// the top floor, once the chief and his men are down, the keys from the guard room open the cell, the
// prisoner is met and beaten down, the man on the floor is walked onto once he has talked, and the files
// he gives up are taken before the lift goes back down to the car.
#include "bosses/assassin.hpp"
#include "bosses/chief.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "levels/elevator.hpp"
#include "levels/objectives.hpp"
#include "levels/transit.hpp"
#include "story/prisoner.hpp"
#include "story/story.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {


// A press of the action input once in reach, no more often than every six frames.
void pressWhen(Run& run, long f, bool there) {
    const bool press = there && f - run.lastAttack >= 6;
    if (press) run.lastAttack = f;
    run.p.pickup(static_cast<std::uint64_t>(f), press);
}

// The flat and the street below it: dressed first, then down to the car.
bool homeStep(Run& run, objPlayerMouseHouse& me, long f) {
    if (me.active != 1) return false;
    const RoomId r = world().room();
    if (r == rmSequence13Downstairs) {
        if (global.done != 0) return false;  // the story room's way on: the car
        return upTheStairs(run, f);
    }
    if (global.done != 0) return false;  // out by the door
    Instance* thing = nullptr;
    if (objLaundryBasket* b = world().first<objLaundryBasket>(); b && b->clothes == 1) thing = b;
    if (objPlayerJacket* j = world().first<objPlayerJacket>(); !thing && j && j->visible) thing = j;
    if (!thing) return false;
    walkTo(run, me, at(*thing), f, 0);
    const bool there = storyReach(me, *thing);
    if (there) run.p.walk(static_cast<std::uint64_t>(f), 0, 0);
    pressWhen(run, f, there);
    return true;
}

// Onto the lift's floor, to stand there until it carries the player on.
void ride(Run& run, const objPlayerMouse& me, long f) {
    if (const objElevator* e = world().first<objElevator>()) walkTo(run, me, at(*e), f, 3);
}

// The top floor once its men are down: keys, cell, prisoner, the man on the floor, files, lift.
bool topFloor(Run& run, objPlayerMouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    if (objFiles* files = world().first<objFiles>(); files && files->on == 1) {
        walkTo(run, me, at(*files), f, 6);
        pressWhen(run, f, dist(me, at(*files)) < 10);
        return true;
    }
    if (Instance* down = world().nth(obj<objAssassinGround>(), 0)) {
        walkTo(run, me, at(*down), f, 2);
        return true;
    }
    objPrisoner* prisoner = world().first<objPrisoner>();
    if (!prisoner) {
        ride(run, me, f);
        return true;
    }
    if (global.locked != 0) {
        if (objKeys* keys = world().first<objKeys>()) {
            walkTo(run, me, at(*keys), f, 6);
            pressWhen(run, f, dist(me, at(*keys)) < 10);
        }
        return true;
    }
    objCellDoor* door = world().first<objCellDoor>();
    if (door && door->solid) {
        // Up to the door from below, facing it.
        const Point below{door->x + 16, door->y + 8};
        walkTo(run, me, below, f, 2);
        p.aim(frame, me, {below.x, door->y - 16});
        pressWhen(run, f, dist(me, below) < 4);
        return true;
    }
    p.pickup(frame, false);
    if (prisoner->state < 2) {
        // Into the cell, where he stops and talks.
        walkTo(run, me, {prisoner->x, prisoner->y + 24}, f, 4);
        return true;
    }
    walkTo(run, me, at(*prisoner), f, 12);
    p.attack(frame, dist(me, at(*prisoner)) < 16 && f % 8 < 2);
    return true;
}

}  // namespace

bool chiefStep(Run& run, long f) {
    World& w = world();
    const RoomId r = w.room();
    if (r == rmSequence13Downstairs || r == rmSequence13) {
        objPlayerMouseHouse* house = w.first<objPlayerMouseHouse>();
        return house && homeStep(run, *house, f);
    }
    if (r != rmPoliceHQFloor1 && r != rmPoliceHQFloor2 && r != rmPoliceHQFloor3) return false;
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (!me || hostilesLeft()) return false;
    noteCleared(run, f);
    run.p.attack(static_cast<std::uint64_t>(f), false);
    if (r == rmPoliceHQFloor3) return topFloor(run, *me, f);
    if (r == rmPoliceHQFloor1 && global.done != 0) return false;  // back at the car
    ride(run, *me, f);
    return true;
}

}  // namespace pilot

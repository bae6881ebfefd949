// The second storyline's first two chapters outside the fight: the rider's flat (the phone) and garage (the
// helmet and the bike), the noodle shop once it is clear (its hidden mask, the corner where the cook hides,
// the cook himself), and the bike that ends a level once its task is done.
#include <cmath>

#include "levels/car.hpp"
#include "player/biker.hpp"
#include "progression/collectibles.hpp"
#include "story/noodle_shop.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

// The bike takes the rider whose mask meets a point 8 px off its side, with his x within 6 px of its own:
// he comes to it from the side he is on. Across a bike lying along x, level with its middle, and straight
// in; beside one standing along y, level with it, and in towards its middle, through the few pixels where
// his x is close enough and his mask still meets the point.
void rideBike(Run& run, const Instance& me, const objMCBike& bike, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    const bool upright = std::abs(std::sin(bike.image_angle * M_PI / 180)) > 0.7;
    const double ax = upright ? me.x - bike.x : me.y - bike.y, along = upright ? me.y - bike.y : me.x - bike.x;
    const double side = ax < 0 ? -1 : 1;
    const Point beside = upright ? Point{bike.x + side * 22, bike.y} : Point{bike.x, bike.y + side * 22};
    const Point against = upright ? Point{bike.x, bike.y} : Point{bike.x, bike.y + side * 12};
    // Gone past the middle of an upright one without being taken: out to its side again.
    const bool lined = std::abs(along) < 3 && (upright ? std::abs(ax) < 34 && std::abs(ax) > 2.5
                                                       : std::abs(std::abs(ax) - 22) < 12);
    if (!lined) {
        walkTo(run, me, beside, f, 2);
        return;
    }
    run.p.walk(frame, upright ? against.x - me.x : 0, upright ? 0 : against.y - me.y);
    run.p.aim(frame, me, at(bike));
}

// The flat: the phone on the wall is answered from below it; then out by the door.
void bikerFlatStep(Run& run, objPlayerBikerHouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    objPimpPhone* phone = world().first<objPimpPhone>();
    if (phone && global.talked == 0) {
        const Point below{phone->x, phone->y + 32};
        walkTo(run, me, below, f, 2);
        const bool press = dist(me, below) < 6 && f - run.lastAttack >= 6;
        if (press) run.lastAttack = f;
        p.pickup(frame, press);
        return;
    }
    p.pickup(frame, false);
    if (auto exit = chooseExit(run.cleared)) {
        const Point step = dist(me, exit->where) < 8 ? Point{me.x + exit->push.x * 32, me.y + exit->push.y * 32}
                                                     : run.router.next(me, exit->where, frame);
        p.walk(frame, step.x - me.x, step.y - me.y);
        p.aim(frame, me, exit->where);
    }
}

namespace {

// The noodle shop once nobody is left standing: the mask in the washroom, through the kitchen door into
// the cook's corner, into the cook, and once he is let go back out to the bike. The pointer's right button
// looks for the mask only with a knife in hand: with none left, one lying about is taken up first.
bool shopStep(Run& run, objPlayerBiker& me, long f) {
    if (world().first<objSecretMask>() && me.ammo <= 0)
        if (Instance* knife = looseKnife(run, me, 1e9, f)) {
            goForKnife(run, me, *knife, f);
            walkTo(run, me, at(*knife), f, 0);
            return true;
        }
    if (takeHiddenMask(run, me, f)) return true;
    objSushiGuy* cook = nullptr;
    for (objSushiGuy* c : world().all<objSushiGuy>())
        if (c->on == 1) cook = c;
    if (!cook) return false;
    // Into the corner first, then straight at him.
    const Point goal = inCooksCorner(me.x, me.y) ? at(*cook) : Point{cook->x - 40, cook->y};
    walkTo(run, me, goal, f, 0);
    return true;
}

}  // namespace

bool fightingBiker() {
    const objPlayerBiker* me = world().first<objPlayerBiker>();
    return me && !me->is<objPlayerBikerHouse>();
}

bool arcadeStep(Run& run, long f) {
    World& w = world();
    const RoomId r = w.room();
    if (r != rmMCSequence2 && r != rmMCSequence2Downstairs && r != rmNoodleShop && r != rmArcadeDownstairs &&
        r != rmArcadeUpstairs)
        return false;
    objPlayerBiker* me = w.first<objPlayerBiker>();
    if (!me) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    auto* home = me->is<objPlayerBikerHouse>() ? static_cast<objPlayerBikerHouse*>(me) : nullptr;
    if (home && home->active != 1) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    if (hostilesLeft()) return false;
    if (!home) noteCleared(run, f);
    run.p.attack(frame, false);
    if (r == rmMCSequence2) {
        if (!home) return false;
        bikerFlatStep(run, *home, f);
        return true;
    }
    if (r == rmNoodleShop && shopStep(run, *me, f)) return true;
    objMCBike* bike = w.first<objMCBike>();
    if (!bike || global.done != 1 || bike->sprite_index != sprMCBike) return false;
    run.p.pickup(frame, false);
    rideBike(run, *me, *bike, f);
    return true;
}

}  // namespace pilot

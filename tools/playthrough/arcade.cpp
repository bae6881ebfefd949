// The second storyline's first two chapters outside the fight: the rider's flat (the phone) and garage (the
// helmet and the bike), the noodle shop once it is clear (its hidden mask, the corner where the cook hides,
// the cook himself), and the bike that ends a level once its task is done.
#include <cmath>

#include "levels/car.hpp"
#include "player/biker.hpp"
#include "story/noodle_shop.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

// The bike takes the rider whose mask meets a point 8 px off its side, with his x within 6 px of its own:
// he comes to it from the side he is on, level with its middle, and walks in against it.
void rideBike(Run& run, const Instance& me, const objMCBike& bike, long f) {
    // Along the bike and out of its side, as a point off it is placed.
    const double a = bike.image_angle * M_PI / 180;
    const Point axis{std::cos(a), -std::sin(a)}, out{-axis.y, axis.x};
    const double dx = me.x - bike.x, dy = me.y - bike.y;
    const double along = dx * axis.x + dy * axis.y, across = dx * out.x + dy * out.y;
    const double side = across < 0 ? -1 : 1;
    const Point beside{bike.x + out.x * side * 22, bike.y + out.y * side * 22};
    const bool lined = std::abs(along) < 3 && std::abs(across - side * 22) < 12;
    if (!lined) {
        walkTo(run, me, beside, f, 2);
        return;
    }
    // Lengthwise a bike's side lies 12 px off its middle, crosswise (its x within 6 px) closer.
    const double in = std::abs(out.y) > 0.5 ? 12 : 2;
    const double closer = side * in - across;
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.walk(frame, out.x * closer, out.y * closer);
    run.p.aim(frame, me, at(bike));
}

void riderFlatStep(Run& run, objPlayerBikerHouse& me, long f) {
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
// the cook's corner, into the cook, and once he is let go back out to the bike.
bool shopStep(Run& run, Instance& me, long f) {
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
        riderFlatStep(run, *home, f);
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

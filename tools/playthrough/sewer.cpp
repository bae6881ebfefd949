// The secret under the house on North West 14th St: once the house is done, the crowbar from the yard's
// shed, the grate prised open with it and stepped into; below, the mask in the dead end, the man in the
// crocodile mask met and heard out, then the ladder back up, where the fight's way out (the car) goes on.
#include <cmath>

#include "combat/combat.hpp"
#include "levels/objectives.hpp"
#include "levels/transit.hpp"
#include "progression/collectibles.hpp"
#include "story/crocodile_man.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

constexpr int kCrowbar = 17;

objWeapon* floorCrowbar(const Instance& me) {
    objWeapon* best = nullptr;
    for (objWeapon* w : world().all<objWeapon>())
        if (static_cast<int>(std::floor(w->image_index)) == kCrowbar && (!best || dist(me, at(*w)) < dist(me, at(*best))))
            best = w;
    return best;
}

}  // namespace

bool grateStep(Run& run, long f) {
    World& w = world();
    objSecretSewer* grate = w.first<objSecretSewer>();
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (!grate || !me || global.done != 1 || grate->enter != 0 || hostilesLeft()) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    p.attack(frame, false);
    p.finish(frame, false);
    p.lockOn(frame, false);
    // Open, the grate is stepped into level with it; closed, the crowbar is brought to it.
    if (grate->open == 1 || me->sprite_index == sprPWalkCrowbar) {
        p.pickup(frame, false);
        walkTo(run, *me, {grate->x + 12, grate->y}, f, 2);
        return true;
    }
    objWeapon* bar = floorCrowbar(*me);
    if (!bar) return false;
    walkTo(run, *me, at(*bar), f, 3);
    p.pickup(frame, dist(*me, at(*bar)) < 10 && !p.pickingUp());
    return true;
}

bool sewerStep(Run& run, objPlayerMouseHouse& me, long f) {
    World& w = world();
    objLadder* ladder = w.first<objLadder>();
    if (!ladder || me.active != 1) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    objCrocodileMan* man = w.first<objCrocodileMan>();
    if (objSecretMask* mask = w.first<objSecretMask>()) {
        // The mask is taken with the action press, standing on it.
        walkTo(run, me, at(*mask), f, 3);
        const bool press = dist(me, at(*mask)) < 8 && f - run.lastAttack >= 6;
        if (press) run.lastAttack = f;
        p.pickup(frame, press);
        return true;
    }
    p.pickup(frame, false);
    if (man && man->smirked == 0) {
        walkTo(run, me, at(*man), f, 24);
    } else if (global.done == 1) {
        // The ladder takes the player whose mask meets its own moved 8 px left.
        walkTo(run, me, {ladder->x - 8, ladder->y}, f, 2);
    } else {
        p.walk(frame, 0, 0);
    }
    return true;
}

}  // namespace pilot

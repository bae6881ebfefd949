// The phone company's chapter outside the fight: the rider's flat (the phone) and the yard below it (the
// helmet and the bike); on the top floor, once its men are down, the executive cut down, his desk sat at,
// the masked man it calls cut as he comes and walked into once he kneels; and the bike in the car park
// once the floor is done.
#include "bosses/player_boss.hpp"
#include "levels/car.hpp"
#include "player/biker.hpp"
#include "story/office.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// The cleaver is held down facing a man: the swings follow one another as fast as they come, and any of
// them that meets him as he comes in cuts him.
void cutAt(Run& run, const objPlayerBiker& me, Point him, double reach, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.aim(frame, me, him);
    run.p.attack(frame, dist(me, him) < reach);
}

// The masked man from the desk's call: waited for at the desk while he walks in and talks, met as he goes
// for the golf bag and comes on; once he kneels, walked into for the kick.
void bossStep(Run& run, objPlayerBoss& boss, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    objPlayerBiker* me = world().first<objPlayerBiker>();
    if (!me) {
        p.walk(frame, 0, 0);
        p.attack(frame, false);
        return;
    }
    auto* home = me->is<objPlayerBikerHouse>() ? static_cast<objPlayerBikerHouse*>(me) : nullptr;
    if (home) {
        p.attack(frame, false);
        if (home->active != 1 || boss.state != 5) {
            p.walk(frame, 0, 0);
            return;
        }
        walkTo(run, *me, at(boss), f, 0);
        return;
    }
    // His club reaches 12 px: the cleaver meets him from farther off, so he is faced where he comes from
    // and the blade kept going.
    p.walk(frame, 0, 0);
    cutAt(run, *me, at(boss), 48, f);
}

}  // namespace

bool phoneCompanyStep(Run& run, long f) {
    World& w = world();
    const RoomId r = w.room();
    if (r != rmMCSequence3 && r != rmMCSequence3Downstairs && r != rmPhoneHomEntranceBiker && r != rmPhoneHomUpstairsBiker)
        return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    // Seated at the desk while its hack runs: nothing to do but wait for the man it calls.
    if (w.first<objPlayerBikerHack>()) {
        standStill(run, f);
        return true;
    }
    // The stamp ends the top floor: it is clear, whatever knives still lie about on the way to the cabins.
    if (r == rmPhoneHomUpstairsBiker && global.done == 1) noteCleared(run, f);
    if (r == rmPhoneHomUpstairsBiker && global.done != 1)
        if (objPlayerBoss* boss = w.first<objPlayerBoss>()) {
            bossStep(run, *boss, f);
            return true;
        }
    objPlayerBiker* me = w.first<objPlayerBiker>();
    if (!me || hostilesLeft()) return false;
    auto* home = me->is<objPlayerBikerHouse>() ? static_cast<objPlayerBikerHouse*>(me) : nullptr;
    // Held by a scene or putting the helmet on.
    if (home && home->active != 1) {
        p.walk(frame, 0, 0);
        return true;
    }
    if (r == rmMCSequence3) {
        if (!home) return false;
        bikerFlatStep(run, *home, f);
        return true;
    }
    if (r == rmPhoneHomUpstairsBiker && global.done != 1) {
        if (objCEO* ceo = w.first<objCEO>()) {
            // He talks once the rider is close and backs away; the cleaver ends it.
            walkTo(run, *me, at(*ceo), f, 0);
            if (!home) cutAt(run, *me, at(*ceo), 40, f);
            return true;
        }
        p.attack(frame, false);
        objCeoTable* desk = w.first<objCeoTable>();
        if (!desk || desk->active != 1) {
            p.walk(frame, 0, 0);
            return true;
        }
        // He sits down at the desk from its top edge, level with the screen.
        const Point seat{desk->x + 12, desk->y - 18};
        walkTo(run, *me, seat, f, 1.5);
        const bool press = dist(*me, seat) < 3 && f - run.lastAttack >= 6;
        if (press) run.lastAttack = f;
        p.pickup(frame, press);
        return true;
    }
    objMCBike* bike = w.first<objMCBike>();
    if (!bike || global.done != 1 || bike->sprite_index != sprMCBike) return false;
    if (!home) noteCleared(run, f);
    p.attack(frame, false);
    p.pickup(frame, false);
    rideBike(run, *me, *bike, f);
    return true;
}

}  // namespace pilot

// The second storyline's last chapter. The flat's phone and the yard's bike; in the basement the janitor's
// line and his mate's run sat out, the computer hacked from its front and its line paged, then down the
// manhole. In the hideout the mask in the niche first, then up to the janitor who talks; the talk paged
// (on the pointer the first question of each turn is pointed at before the press), the first janitor cut
// down with the cleaver and the second walked into; then the ladder, back up to the bike, and the ride out
// left as soon as the bike has arrived.
#include <cmath>

#include "levels/car.hpp"
#include "levels/elevator.hpp"
#include "levels/transit.hpp"
#include "player/biker.hpp"
#include "story/bike_ending.hpp"
#include "story/final_dialogue.hpp"
#include "story/janitors.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// The frames a page is read for before the next press.
constexpr long kReading = 20;
// Where the pointer lies on the first of a turn's two questions, on the 1920 x 1080 display.
constexpr Point kFirstQuestion{960, 870};
// How near the cleaver is swung: it lands 12 px ahead of him.
constexpr double kCleaverReach = 16;

// A press of the page input once the page is up and read.
void pageWhenRead(Run& run, const objDialoguePanel& d, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.walk(frame, 0, 0);
    const bool up = d.stop == 0 && d.blackx >= 45 && d.change == 0 && d.reload == 0;
    const bool press = up && f - run.lastAttack >= kReading;
    if (press) run.lastAttack = f;
    run.p.page(frame, press);
}

bool finalDialogue(Run& run, long f) {
    if (objFinalDialogue* d = world().first<objFinalDialogue>()) {
        if (d->question == 1) run.p.point(static_cast<std::uint64_t>(f), kFirstQuestion.x, kFirstQuestion.y);
        pageWhenRead(run, *d, f);
        return true;
    }
    if (objFinalDialogue2* d = world().first<objFinalDialogue2>()) {
        pageWhenRead(run, *d, f);
        return true;
    }
    return false;
}

void basement(Run& run, objPlayerBikerHouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objJanitorComputer* pc = world().first<objJanitorComputer>();
    if (pc && pc->active == 1) {
        // He sits down from its front, his x within 12 px of its own: the press is held once there.
        const Point front{pc->x, pc->y - 18};
        walkTo(run, me, front, f, 1);
        run.p.aim(frame, me, at(*pc));
        run.p.attack(frame, dist(me, front) < 3);
        return;
    }
    run.p.attack(frame, false);
    if (global.done == 1) {
        if (const objMCBike* bike = world().first<objMCBike>()) rideBike(run, me, *bike, f);
        return;
    }
    // The manhole takes him where his mask meets its own moved 4 px right, 74 to 82 px below its top.
    if (const objManhole* hole = world().first<objManhole>()) walkTo(run, me, {hole->x + 95, hole->y + 78}, f, 1);
}

void hideout(Run& run, objPlayerBiker& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    World& w = world();
    if (me.is<objPlayerBikerHouse>()) {
        run.p.attack(frame, false);
        if (takeHiddenMask(run, me, f)) return;
        run.p.pickup(frame, false);
        for (objJanitor* j : w.all<objJanitor>())
            if (j->active == 1) {
                // He starts the talk within 60 px.
                walkTo(run, me, at(*j), f, 40);
                return;
            }
        // The ladder takes him where his mask meets its own moved 8 px left.
        if (const objLadder* ladder = w.first<objLadder>(); ladder && global.done == 1)
            walkTo(run, me, {ladder->x - 8, ladder->y}, f, 2);
        else
            run.p.walk(frame, 0, 0);
        return;
    }
    // In his fighting form after the talk: the nearest janitor cut down, the other walked into.
    objJanitor* next = nullptr;
    for (objJanitor* j : w.all<objJanitor>())
        if (!next || dist(me, at(*j)) < dist(me, at(*next))) next = j;
    if (!next) {
        standStill(run, f);
        return;
    }
    const bool cut = w.first<objJanitorGolvikDie>() != nullptr;
    walkTo(run, me, at(*next), f, cut ? 0 : kCleaverReach - 4);
    const bool swing = !cut && dist(me, at(*next)) < kCleaverReach && clearLine(me, at(*next)) && f - run.lastAttack >= 3;
    if (swing) run.lastAttack = f;
    run.p.attack(frame, swing);
}

// The ride out: left once the bike has arrived and the credits have risen a little (0.2 px a frame).
void bikeEnding(Run& run, const objBikeEnding& e, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.walk(frame, 0, 0);
    const bool risen = e.state == 1 && e.credits_y < world().room_height() - 24;
    run.p.leave(frame, e.fade == 0 && risen && !run.p.leaving());
}

}  // namespace

bool resolutionStep(Run& run, long f) {
    World& w = world();
    const RoomId r = w.room();
    if (r == rmBikeEnding) {
        if (const objBikeEnding* e = w.first<objBikeEnding>()) bikeEnding(run, *e, f);
        else standStill(run, f);
        return true;
    }
    if (r != rmMCSequence4 && r != rmMCSequence4Downstairs && r != rmJanitors && r != rmHideout) return false;
    if (r == rmHideout && finalDialogue(run, f)) return true;
    objPlayerBiker* me = w.first<objPlayerBiker>();
    if (!me) {
        // Seated at the computer, climbing, or cut down: nothing to press.
        if (w.first<objPlayerBikerHack>() || w.first<objBikerClimbDown>() || w.first<objBikerKillTavrin>()) {
            standStill(run, f);
            return true;
        }
        return false;
    }
    auto* home = me->is<objPlayerBikerHouse>() ? static_cast<objPlayerBikerHouse*>(me) : nullptr;
    if (home && home->active != 1) {
        standStill(run, f);
        return true;
    }
    if (r == rmHideout) {
        hideout(run, *me, f);
        return true;
    }
    if (!home) return false;
    if (r == rmMCSequence4) {
        bikerFlatStep(run, *home, f);
    } else if (r == rmMCSequence4Downstairs) {
        const objMCBike* bike = w.first<objMCBike>();
        if (!bike || global.done != 1) return false;
        rideBike(run, *home, *bike, f);
    } else {
        basement(run, *home, f);
    }
    return true;
}

}  // namespace pilot

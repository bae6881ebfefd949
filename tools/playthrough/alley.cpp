// The alley behind the station. The fight takes the yard's men with the package in hand (after two deaths
// there, the package first); then the package goes into the dumpster from below its left half, facing it; the hobo it brings out talks (paged like any
// talk) and fights. Only a punch or a bat swing at close range floors him, and his own swing kills at closer
// range still, so the pilot keeps just outside it, steps in to strike while he is not swinging, and steps
// back. Once he is down it walks onto him with the finish held, and the execution is struck as any other.
#include <algorithm>
#include <cmath>

#include "bosses/hobo.hpp"
#include "engine/world.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "story/alley.hpp"
#include "tools/playthrough/pilot.hpp"
#include "velmora_assets.hpp"

namespace pilot {

namespace {

// Where the drop is made from: below the dumpster's left half, a step short of touching it.
constexpr double kDropDx = 20, kDropDy = 44;
// The hobo's swing reaches about 13 px from him and starts inside 18 px; a punch lands from about 21 px.
constexpr double kStrikeFrom = 20, kKeepOff = 26;

bool swinging(const objHobo& h) { return h.sprite_index == sprHoboAttack || double(h.image_speed) >= 0.5; }

// Walks toward a point, the router finding the way, or, with `straight`, straight on when it is close and in
// sight (the router plans between free cells, and a man lying by a wall is in none); true once within `near`.
bool walkTo(Run& run, objPlayerMouse& me, Point goal, double near, long f, bool straight = false) {
    const auto frame = static_cast<std::uint64_t>(f);
    if (dist(me, goal) <= near) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    Point step = run.router.next(me, goal, frame);
    if (straight && dist(me, goal) < 40 && clearLine(me, goal)) step = goal;
    run.p.walk(frame, step.x - me.x, step.y - me.y);
    return false;
}

// The highest one-way line that holds a player who goes below it: the men still above it are fought first,
// since once he is below he cannot come back up to them, and an unarmed one may not come down to him.
double holdingLine() {
    double line = 1e9;
    for (objHorBarrier* b : world().all<objHorBarrier>())
        if (b->ylimit > 0) line = std::min(line, double(b->y));
    return line;
}

// The nearest man standing or lying above the line, while the player is above it too.
Instance* leftAbove(const objPlayerMouse& me, double line) {
    if (me.y >= line) return nullptr;
    Instance* best = nullptr;
    for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>()})
        for (Instance* e : world().all(k))
            if (e->y < line && (!best || dist(me, at(*e)) < dist(me, at(*best)))) best = e;
    return best;
}

// Walks up to him and swings the package; a man down is finished where he lies.
void fightAbove(Run& run, objPlayerMouse& me, Instance& e, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    const bool down = e.is<objKnockedOut>();
    const double d = dist(me, at(e));
    walkTo(run, me, at(e), down ? 4 : 18, f, down);
    run.p.aim(frame, me, at(e));
    const bool finish = down && d < 10 && f - run.lastFinish >= 6;
    if (finish) run.lastFinish = f;
    run.p.finish(frame, finish);
    const bool swing = !down && d < 30 && clearLine(me, at(e)) && f - run.lastAttack >= 3;
    if (swing) run.lastAttack = f;
    run.p.attack(frame, swing);
}

void dropThePackage(Run& run, objPlayerMouse& me, const objDumpster& d, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    const Point spot{d.x + kDropDx, d.y + kDropDy};
    const bool there = walkTo(run, me, spot, 3, f);
    run.p.aim(frame, me, {d.x + kDropDx, d.y});
    // The dumpster takes it while the attack is held; a press every few frames, so the facing settles first.
    run.p.attack(frame, there && f % 6 < 3);
}

// Steps back from the hobo, away from where he stands.
void stepBack(Run& run, objPlayerMouse& me, const Instance& h, long f) {
    const Point away = awayFrom(me, at(h), 32);
    run.p.walk(static_cast<std::uint64_t>(f), away.x - me.x, away.y - me.y);
}

void fightTheHobo(Run& run, objPlayerMouse& me, objHobo& h, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    const double d = dist(me, at(h));
    run.p.aim(frame, me, at(h));
    run.p.finish(frame, false);
    if (swinging(h) && d < kKeepOff) {
        stepBack(run, me, h, f);
        run.p.attack(frame, false);
        return;
    }
    // Ready to swing and near: wait outside his reach for him to come into the punch's.
    const bool ready = h.reload <= 0;
    if (d > kStrikeFrom) {
        if (ready && d < kKeepOff) run.p.walk(frame, 0, 0);
        else walkTo(run, me, at(h), kStrikeFrom, f);
    } else if (d < 15) {
        stepBack(run, me, h, f);
    } else {
        run.p.walk(frame, 0, 0);
    }
    const bool strike = d <= kStrikeFrom + 1 && f - run.lastAttack >= 4;
    if (strike) run.lastAttack = f;
    run.p.attack(frame, strike);
}

void finishTheHobo(Run& run, objPlayerMouse& me, const objHoboKnockedOut& k, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.attack(frame, false);
    walkTo(run, me, at(k), 2, f);
    run.p.aim(frame, me, at(k));
    // Held, not pressed: he is finished as soon as the player stands on him with it down.
    run.p.finish(frame, true);
}

// The run's deaths when it came into the alley.
long deathsOnEntry(const Run& run) {
    static long enteredAt = -1, deaths = 0;
    if (enteredAt != run.enteredAt) {
        enteredAt = run.enteredAt;
        deaths = run.deaths;
    }
    return deaths;
}

}  // namespace

bool alleyStep(Run& run, long f) {
    World& w = world();
    if (w.room() != rmAlley) return false;
    objPlayerMouse* me = w.first<objPlayerMouse>();
    objDumpster* d = w.first<objDumpster>();
    if (!me || !d) return false;
    if (d->on == 0) {
        // The yard first, with the package in hand; the men above the line before any below it.
        if (Instance* e = leftAbove(*me, holdingLine())) {
            fightAbove(run, *me, *e, f);
            return true;
        }
        // Twice killed in the yard with the package in hand: it goes into the dumpster first, and the fight
        // goes on with what the floor gives.
        if (hostilesLeft() && run.deaths - deathsOnEntry(run) < 2) return false;
        dropThePackage(run, *me, *d, f);
        return true;
    }
    if (auto* k = w.first<objHoboKnockedOut>()) {
        finishTheHobo(run, *me, *k, f);
        return true;
    }
    objHobo* h = w.first<objHobo>();
    if (!h || h->state == 1) return false;
    fightTheHobo(run, *me, *h, f);
    return true;
}

}  // namespace pilot

// The mansion's hall and roof. Up the hall until the master walks the player in; the trophy from its stand,
// swung at each panther as it comes and stepped back from while it rears to strike; the trophy thrown at the
// bodyguard once he runs in, the man walked onto where he lies and again where he crawls; then a sword from
// the three he leaves, kept behind a pillar while the master fires and thrown while he reloads, twice. Once
// he is dead the phone is waited for and answered, his gun taken and the lift ridden up to the roof, where
// the player walks out toward the railing.
#include <cmath>

#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "engine/geometry.hpp"
#include "levels/elevator.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

constexpr double kSwordIndex = 34, kTrophyIndex = 20;
// Below the bodyguard's line, where his knives do not fly; and the spot to meet the panthers from.
constexpr Point kWaitSpot{320, 300};
constexpr Point kUpTheHall{320, 440};
// The pillars the master's bullets cannot pass.
constexpr Point kPillars[] = {{160, 208}, {480, 208}, {160, 368}, {480, 368}};

Point plus(Point p, double len, double dir) { return {p.x + lengthdir_x(len, dir), p.y + lengthdir_y(len, dir)}; }

bool holdsTrophy(const Instance& me) { return me.sprite_index == sprPWalkTrophy || me.sprite_index == sprPAttackTrophy; }
bool holdsThrowable(const objPlayer& me) { return me.sprite_index == sprPWalkThrow; }
bool emptyHanded(const Instance& me) { return me.sprite_index == sprPWalkUnarmed || me.sprite_index == sprPAttackPunch; }

objWeapon* floorWeapon(const Instance& me, double index) {
    objWeapon* best = nullptr;
    for (objWeapon* w : world().all<objWeapon>())
        if (std::floor(w->image_index) == index && (!best || dist(me, at(*w)) < dist(me, at(*best)))) best = w;
    return best;
}

// The pick-up input goes down on one frame and up on the next, once in reach.
void takeWhen(Run& run, long f, bool there) { run.p.pickup(static_cast<std::uint64_t>(f), there && !run.p.pickingUp()); }

// To a weapon and up with it.
bool fetch(Run& run, objPlayerMouse& me, Instance* w, long f) {
    if (!w) return false;
    // A press still held from the talk's pages would swing away every chance of a pick-up.
    run.p.attack(static_cast<std::uint64_t>(f), false);
    walkTo(run, me, at(*w), f, 0);
    // A weapon by a wall may lie where the route cannot quite take him: it is in reach well before.
    takeWhen(run, f, dist(me, at(*w)) < 16);
    return true;
}

// Behind the pillar that best hides the player from the master: the side of it away from him.
Point cover(const Instance& me, Point boss) {
    Point best{0, 0};
    double bestScore = 1e9;
    for (Point p : kPillars) {
        const Point spot = plus(p, 30, point_direction(boss.x, boss.y, p.x, p.y));
        const double score = dist(me, spot);
        if (score < bestScore) {
            bestScore = score;
            best = spot;
        }
    }
    return best;
}

objPanther* awakePanther() {
    for (objPanther* p : world().all<objPanther>())
        if (p->state != 0) return p;
    return nullptr;
}

void panthers(Run& run, objPlayerMouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    if (!holdsTrophy(me)) {
        fetch(run, me, floorWeapon(me, kTrophyIndex), f);
        return;
    }
    run.p.pickup(frame, false);
    objPanther* cat = awakePanther();
    if (!cat) {
        walkTo(run, me, kWaitSpot, f, 6);
        if (objPanther* next = world().first<objPanther>()) run.p.aim(frame, me, at(*next));
        run.p.attack(frame, false);
        return;
    }
    const double d = dist(me, at(*cat));
    if (cat->state != 3 && !clearLine(me, at(*cat))) {
        // It waits where a pillar hides the player: out where it sees him.
        walkTo(run, me, at(*cat), f, 60);
        run.p.attack(frame, false);
        return;
    }
    if (cat->state == 3) {
        // Out of the strike's reach, still facing it.
        const Point away = awayFrom(me, at(*cat), 16);
        const bool far = d > 44;
        run.p.walk(frame, far ? 0 : away.x - me.x, far ? 0 : away.y - me.y);
        run.p.aim(frame, me, at(*cat));
        run.p.attack(frame, false);
        return;
    }
    // Stand and swing as it comes: a runner closes five pixels a frame, so the swing starts early.
    walkTo(run, me, me.y < 150 ? kWaitSpot : at(me), f, 6);
    run.p.aim(frame, me, at(*cat));
    const double reach = cat->state == 2 ? 64 : 30;
    run.p.attack(frame, d < reach && f % 6 < 3);
}

void bodyguard(Run& run, objPlayerMouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.attack(frame, false);
    if (objBodyguardCrawl* c = world().first<objBodyguardCrawl>()) {
        // Close by while he rolls over and crawls, onto him once he can be finished.
        if (c->wait > 0) walkTo(run, me, plus(at(*c), 28, point_direction(c->x, c->y, me.x, me.y)), f, 4);
        else walkTo(run, me, at(*c), f, 0);
        run.p.pickup(frame, false);
        return;
    }
    objBodyguard* b = world().first<objBodyguard>();
    if (!b) return;
    if (b->sprite_index == sprBodyguardKnockedOut) {
        walkTo(run, me, at(*b), f, 0);
        run.p.pickup(frame, false);
        return;
    }
    if (emptyHanded(me)) {
        if (!fetch(run, me, weaponFor(me, false), f)) walkTo(run, me, kWaitSpot, f, 6);
        return;
    }
    walkTo(run, me, kWaitSpot, f, 6);
    run.p.aim(frame, me, at(*b));
    const bool inLine = b->state == 3 && b->wait <= 0 && clearLine(me, at(*b)) && dist(me, at(*b)) < 220;
    takeWhen(run, f, inLine);
}

void guns(Run& run, objPlayerMouse& me, const objBoss4& boss, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.attack(frame, false);
    const Point him = at(boss);
    const bool firing = boss.sprite_index == sprBoss4Shoot1 || boss.sprite_index == sprBoss4Shoot2 ||
                        boss.sprite_index == sprBoss4GetGuns || boss.sprite_index == sprBoss4Idle;
    const bool swordInHand = holdsThrowable(me) && me.throwindex == kSwordIndex - 27;
    if (!swordInHand) {
        if (!emptyHanded(me)) {
            // Whatever else is held goes, to make room for a sword.
            run.p.aim(frame, me, plus(at(me), 40, 270));
            takeWhen(run, f, true);
            return;
        }
        if (objWeapon* s = floorWeapon(me, kSwordIndex); s && (!firing || boss.ammo == 0)) {
            fetch(run, me, s, f);
            return;
        }
        walkTo(run, me, cover(me, him), f, 4);
        run.p.pickup(frame, false);
        return;
    }
    if (firing) {
        walkTo(run, me, cover(me, him), f, 4);
        run.p.aim(frame, me, him);
        run.p.pickup(frame, false);
        return;
    }
    // Reloading or hit: out from the pillar until he is in line, and the sword thrown.
    const bool inLine = clearLine(me, him);
    if (!inLine) walkTo(run, me, plus(him, 120, point_direction(him.x, him.y, me.x, me.y)), f, 4);
    else run.p.walk(frame, 0, 0);
    run.p.aim(frame, me, him);
    const bool hurts = boss.sprite_index == sprBoss4Reload1 || boss.sprite_index == sprBoss4Reload2;
    takeWhen(run, f, inLine && hurts);
}

// After him: the phone, his gun, the lift.
bool afterHim(Run& run, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objBossPhone* phone = world().first<objBossPhone>();
    if (!phone) return false;
    const Point below{phone->x, phone->y + 22};
    if (objPlayerMouseHouse* h = world().first<objPlayerMouseHouse>()) {
        run.p.attack(frame, false);
        if (h->active != 1 || phone->talked != 0) {
            run.p.walk(frame, 0, 0);
            run.p.pickup(frame, false);
            return true;
        }
        walkTo(run, *h, below, f, 3);
        run.p.aim(frame, *h, at(*phone));
        takeWhen(run, f, storyReach(*h, *phone));
        return true;
    }
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!me) return false;
    run.p.attack(frame, false);
    if (phone->talked == 0) {
        // By the phone before it rings, the hands empty.
        walkTo(run, *me, below, f, 3);
        run.p.pickup(frame, false);
        return true;
    }
    if (objBossgun* gun = world().first<objBossgun>()) {
        walkTo(run, *me, at(*gun), f, 0);
        takeWhen(run, f, me->place_meeting(me->x, me->y, gun));
        return true;
    }
    run.p.pickup(frame, false);
    if (const objElevator* lift = world().first<objElevator>()) walkTo(run, *me, at(*lift), f, 3);
    return true;
}

bool hall(Run& run, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objBoss4* boss = world().first<objBoss4>();
    if (!boss) return afterHim(run, f);
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!me) {
        // Walked in, or held for a talk.
        if (world().first<objPlayerMouseHouse>()) {
            standStill(run, f);
            return true;
        }
        return false;
    }
    if (boss->state == 0) {
        // The weapon in hand is lost at his line anyway.
        walkTo(run, *me, kUpTheHall, f, 0);
        run.p.attack(frame, false);
        run.p.pickup(frame, false);
    } else if (boss->state == 2) {
        panthers(run, *me, f);
    } else if (boss->state == 3) {
        bodyguard(run, *me, f);
    } else if (boss->state == 4) {
        guns(run, *me, *boss, f);
    } else {
        standStill(run, f);
    }
    return true;
}

// The roof: out of the lift house and up toward the railing.
bool roof(Run& run, long f) {
    objPlayer* me = world().first<objPlayerMouse>();
    if (!me) return false;
    walkTo(run, *me, {240, 200}, f, 4);
    return true;
}

}  // namespace

bool mansionStep(Run& run, long f) {
    const RoomId r = world().room();
    if (r == rmMansionMainHall) return hall(run, f);
    if (r == rmMansionBalcony) return roof(run, f);
    return false;
}

}  // namespace pilot

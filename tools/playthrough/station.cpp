// The metro station: on the lower platform, once the men are down, the passenger is felled by hand and his
// briefcase taken; back at street level the bag is swung at the men the train lets out, and the car is
// boarded when they are down (the stairs stay shut while the train stands there).
#include <algorithm>
#include <cmath>

#include "engine/assets.hpp"
#include "enemies/kinds.hpp"
#include "levels/objectives.hpp"
#include "levels/scenery.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

bool carriesBag(const Instance& me) { return me.sprite_index == sprPWalkBag || me.sprite_index == sprPAttackBag; }

// What fells the passenger, held or swung: a fist, a blade or a club. Bullets pass him by.
bool fells(SpriteId s) {
    for (SpriteId b : {sprPWalkUnarmed, sprPAttackPunch, sprPWalkKnife, sprPAttackKnife, sprPWalkSword, sprPAttackSword,
                       sprPWalkBat, sprPAttackBat, sprPWalkClub, sprPAttackClub, sprPWalkPipe, sprPAttackPipe})
        if (s == b) return true;
    return false;
}

// Walks to `goal` with the pointer on the man, and strikes once he is within reach.
void closeIn(Run& run, objPlayerMouse& me, Point goal, Point man, double reach, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    const Point step = run.router.next(me, goal, frame);
    const bool near = dist(me, man) < reach;
    const bool there = near || dist(me, goal) < 4;
    run.p.walk(frame, there ? 0 : step.x - me.x, there ? 0 : step.y - me.y);
    run.p.aim(frame, me, man);
    const bool strike = near && f - run.lastAttack >= 10;
    if (strike) run.lastAttack = f;
    run.p.attack(frame, strike);
}

// The train standing in the station is solid again as soon as no man is inside it, and a player standing
// in it then is shut in: men in it are met at its edge.
const objTrain* shownTrain() {
    const objTrain* t = world().first<objTrain>();
    return t && t->visible ? t : nullptr;
}
// The train's picture, whose top left corner is its position.
Point trainSize(const objTrain& t) {
    const SpriteInfo* s = assets().sprite(t.sprite_index);
    return s ? Point{double(s->width), double(s->height)} : Point{};
}
bool inTrain(const objTrain* t, Point q) {
    if (!t) return false;
    const Point size = trainSize(*t);
    return q.x > t->x - 8 && q.x < t->x + size.x + 8 && q.y > t->y - 8 && q.y < t->y + size.y + 2;
}
Point trainEdge(const objTrain* t, Point q) {
    if (!inTrain(t, q)) return q;
    const Point size = trainSize(*t);
    return {std::clamp(q.x, t->x + 8, t->x + size.x - 8), t->y + size.y + 12};
}

// Back at street level with the bag: the men out of the train meet it, swung from close by; one knocked down
// is finished unless another is upon the player.
void bagFight(Run& run, objPlayerMouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    Instance* awake = nearest(me, {obj<objEnemy>()});
    Instance* down = nearest(me, {obj<objKnockedOut>()});
    const objTrain* train = shownTrain();
    p.pickup(frame, false);
    if (down && !inTrain(train, at(*down)) && (!awake || dist(me, at(*awake)) > 48)) {
        p.attack(frame, false);
        // One who lies where the player cannot stand over him (against a wall) is left to get up.
        const double away = dist(me, at(*down));
        if (run.waitingSince >= 0 && f - run.waitingSince < 240) {
            const Point back = away > 90 ? at(me)
                                         : run.router.next(me, {me.x + (me.x - down->x) / std::max(away, 1.0) * 40,
                                                                me.y + (me.y - down->y) / std::max(away, 1.0) * 40},
                                                           frame);
            p.walk(frame, back.x - me.x, back.y - me.y);
            p.finish(frame, false);
            return;
        }
        run.waitingSince = -1;
        if (std::hypot(me.x - run.heldAt.x, me.y - run.heldAt.y) > 3) {
            run.heldAt = at(me);
            run.heldSince = f;
        } else if (f - run.heldSince > 60) {
            run.waitingSince = f;
            run.heldSince = f;
        }
        const Point step = run.router.next(me, at(*down), frame);
        const bool on = dist(me, at(*down)) < 8;
        p.walk(frame, on ? 0 : step.x - me.x, on ? 0 : step.y - me.y);
        p.aim(frame, me, at(*down));
        const bool finish = on && f - run.lastFinish >= 6;
        if (finish) run.lastFinish = f;
        p.finish(frame, finish);
        return;
    }
    p.finish(frame, false);
    const Point man = trainEdge(train, at(awake ? *awake : *down));
    closeIn(run, me, man, awake ? at(*awake) : man, awake ? 26 : 0, f);
}

// On the briefcase, the button that takes it.
void takeBriefcase(Run& run, objPlayerMouse& me, objBriefcase& bag, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    p.attack(frame, false);
    const bool on = me.place_meeting(me.x, me.y, &bag);
    const Point step = run.router.next(me, at(bag), frame);
    p.walk(frame, on ? 0 : step.x - me.x, on ? 0 : step.y - me.y);
    p.aim(frame, me, at(bag));
    const bool take = on && f - run.lastFinish >= 6;
    if (take) run.lastFinish = f;
    p.pickup(frame, take);
}

// The passenger felled by hand: a weapon that cannot fell him is thrown away first.
void fellPassenger(Run& run, objPlayerMouse& me, const Instance& passenger, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    if (!fells(me.sprite_index)) {
        p.walk(frame, 0, 0);
        p.attack(frame, false);
        p.aim(frame, me, at(passenger));
        p.pickup(frame, !p.pickingUp() && f % 10 == 0);
        return;
    }
    p.pickup(frame, false);
    closeIn(run, me, at(passenger), at(passenger), 18, f);
}

}  // namespace

bool playStation(Run& run, objPlayerMouse& me, long f) {
    const RoomId r = world().room();
    if (r != rmTrainstationDownstairs && r != rmTrainstationEntrance) return false;
    // Men first: the fight knows them, but not the bag.
    if (hostilesLeft()) {
        if (!carriesBag(me) || !nearest(me, {obj<objEnemy>(), obj<objKnockedOut>()})) return false;
        bagFight(run, me, f);
        return true;
    }
    if (r != rmTrainstationDownstairs || carriesBag(me)) return false;
    if (auto* bag = world().first<objBriefcase>()) {
        takeBriefcase(run, me, *bag, f);
        return true;
    }
    auto* passenger = world().first<objESubwayStatic>();
    if (!passenger) return false;
    fellPassenger(run, me, *passenger, f);
    return true;
}

}  // namespace pilot

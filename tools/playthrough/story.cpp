#include "levels/car.hpp"
#include "levels/parcel.hpp"
#include "story/girlfriend.hpp"
#include "story/shop_clerks.hpp"
#include "story/story.hpp"
#include "bosses/van.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// A shop's clerk who has not talked yet, and the spot on his talk side.
ShopClerk* clerkToTalkTo(Point& spot) {
    for (ObjectType k : {obj<objUlvarBar>(), obj<objUlvarPizza>(), obj<objUlvarStore>(), obj<objUlvarVHS>()})
        for (Instance* i : world().all(k)) {
            auto* c = static_cast<ShopClerk*>(i);
            if (c->talked != 0) continue;
            const ShopClerk::Side side = c->side();
            spot = {c->x + (side == ShopClerk::Side::Right ? 32 : 0),
                    c->y + (side == ShopClerk::Side::Below ? 32 : side == ShopClerk::Side::Above ? -32 : 0)};
            return c;
        }
    return nullptr;
}

// A visitor in a shop or bar who has not talked yet, and the spot on his talk side (the video store's on
// his right, the others below him).
objAssassinBar* visitorToTalkTo(Point& spot) {
    for (objAssassinBar* v : world().all<objAssassinBar>()) {
        if (v->talked != 0) continue;
        spot = v->is<objAssassinVHS>() ? Point{v->x + 32, v->y} : Point{v->x, v->y + 32};
        return v;
    }
    return nullptr;
}

// What a clerk has handed over and is still there to take.
Instance* itemToTake() {
    for (ObjectType k : {obj<objSixpack>(), obj<objChipsBag>(), obj<objPizzaTake>(), obj<objVHSTake>(), obj<objDrink>()})
        for (Instance* i : world().all(k))
            if (static_cast<TakeAway*>(i)->on == 1) return i;
    return nullptr;
}

}  // namespace

// In a story room: play what waits to be played (the answering machine, the parcel while the phone has
// rung), then leave by the car, else the door; in a dream, walk up to the figures.
void storyStep(Run& run, objPlayerMouseHouse& me, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    long& lastPress = run.lastAttack;
    if (me.active != 1) {
        p.walk(frame, 0, 0);
        return;
    }
    // The boss on his knees in the office lobby is walked into.
    if (const objBoss3Kneel* k = world().first<objBoss3Kneel>()) {
        const Point step = run.router.next(me, at(*k), frame);
        p.walk(frame, step.x - me.x, step.y - me.y);
        p.aim(frame, me, at(*k));
        return;
    }
    Instance* thing = nullptr;
    for (objAnsweringMachine* m : world().all<objAnsweringMachine>())
        if (m->active == 1) thing = m;
    if (!thing && global.phone == 1) thing = world().first<objBox>();
    // A phone that rings on a cleared floor is answered.
    for (objPhone* ph : world().all<objPhone>())
        if (!thing && ph->called == 1 && ph->answered == 0) thing = ph;
    // In the party house, once she has talked: she is carried out to the car.
    if (objGirlfriend* g = world().first<objGirlfriend>(); !thing && g && g->state == 2) thing = g;
    // In a shop: the clerk's talk from his side, then what he hands over.
    Point spot;
    ShopClerk* clerk = thing ? nullptr : clerkToTalkTo(spot);
    objAssassinBar* visitor = thing || clerk ? nullptr : visitorToTalkTo(spot);
    if (!thing && !clerk && !visitor) thing = itemToTake();
    // The bartender pours once the talk is over: the drink is waited for.
    bool pouring = false;
    for (objUlvarBar* c : world().all<objUlvarBar>()) pouring = pouring || (c->talked == 1 && c->served < 2);
    Point goal, push{0, 0};
    const RoomId r = world().room();
    if (pouring && !thing) {
        p.walk(frame, 0, 0);
        return;
    } else if (clerk || visitor) {
        goal = spot;
    } else if (thing) {
        goal = at(*thing);
    } else if (r == rmDream1 || r == rmDream2 || r == rmDream3) {
        goal = {me.x, 100};  // up to the figures, who hold him and talk
    } else if (auto* car = world().first<objPlayerCarEnter>()) {
        goal = at(*car);  // the way on from a story room; an exit beside the car leads back up
    } else if (auto exit = chooseExit(run.cleared)) {
        goal = exit->where;
        push = exit->push;
    } else {
        p.walk(frame, 0, 0);
        return;
    }
    Point step = run.router.next(me, goal, frame);
    if (dist(me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me.x + push.x * 32, me.y + push.y * 32};
    const bool there = clerk     ? clerk->sideTest(me) && dist(me, goal) < 6
                       : visitor ? visitor->sideTest(me) && dist(me, goal) < 6
                                 : thing && storyReach(me, *thing);
    p.walk(frame, there ? 0 : step.x - me.x, there ? 0 : step.y - me.y);
    p.aim(frame, me, clerk ? at(*clerk) : visitor ? at(*visitor) : goal);
    const bool press = there && static_cast<long>(frame) - lastPress >= 6;
    if (press) lastPress = static_cast<long>(frame);
    p.pickup(frame, press);
}

}  // namespace pilot

/*
 * Drives what a player takes or rides to finish a floor: pick-ups, the briefcase, the restart
 * button and the elevator. The base fixture places a player with a facing and turns the left
 * trigger into presses; the elevator fixture builds on it with a room that may or may not have a
 * controller. Results are read from `global.locked`, `global.done` and the controller's fade
 * fields, so the first two start as locked and not done.
 */
#include <string>

#include "levels/elevator.hpp"
#include "levels/level_globals.hpp"
#include "levels/objectives.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Objectives : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        global.locked = 1;
        global.done = 0;
    }
    // `dir` is in degrees: at 0 an item with a positive x offset is in front of him, at 180 it is
    // behind.
    objPlayerMouse* at(double x, double y, double dir) {
        auto* p = w().create<objPlayerMouse>(x, y);
        p->dir = dir;
        return p;
    }
    void pull(bool held) {
        axis(PadAxis::TriggerLeft, held ? 1 : 0);
        steps(1);
    }
    // Ends with the trigger released, so the next press counts as a new one.
    void press() {
        pull(true);
        pull(false);
    }
};

// Keys and files are taken only face to face from close by; the keycard whenever the player is on it.
TEST_F(Objectives, WhatTheTriggerTakesAndFromWhere) {
    struct Case {
        const char* why;
        const char* item;
        double dx, dir;  // the item's offset from the player, and his facing
        bool filesOn;
        bool taken;
    } cases[] = {
        {"keys in front", "objKeys", 12, 0, false, true},
        {"keys behind him", "objKeys", 12, 180, false, false},
        {"a keycard under him, whatever his facing", "objKeycard", 0, 180, false, true},
        {"files not yet switched on", "objFiles", 12, 0, false, false},
        {"files switched on, in front", "objFiles", 12, 0, true, true},
    };
    for (const Case& c : cases) {
        make();
        // SetUp runs once for the whole test, so the lock one case opened is closed again here.
        global.locked = 1;
        room("at " + std::to_string(200 + c.dx) + " 200 " + c.item + "\n");
        if (auto* f = one<objFiles>()) f->on = c.filesOn;
        at(200, 200, c.dir);
        press();
        // The room holds one item of one kind, so a sum of 0 over the three kinds means it was
        // taken.
        const bool gone = count<objKeys>() + count<objKeycard>() + count<objFiles>() == 0;
        EXPECT_EQ(gone, c.taken) << c.why;
        if (c.taken && std::string(c.item) != "objFiles") {
            EXPECT_EQ(global.locked, 0) << c.why;
        }
    }
}

TEST_F(Objectives, AHeldTriggerTakesNothingUntilPressedAgain) {
    room("at 260 200 objKeys\n");
    auto* p = at(200, 200, 0);
    pull(true);
    // Now 12 px short of the keys, the distance at which a fresh press takes them; only the
    // trigger still being held prevents it.
    p->x = 248;
    pull(true);
    EXPECT_EQ(count<objKeys>(), 1) << "still the first press";
    pull(false);
    pull(true);
    EXPECT_EQ(count<objKeys>(), 0);
}

TEST_F(Objectives, TakingTheBriefcaseEndsTheFloorAndDropsTheGun) {
    for (bool armed : {true, false}) {
        make();
        room("at 200 200 objBriefcase\n");
        auto* p = at(200, 200, 0);
        p->sprite_index = armed ? sprPWalkShotgun : sprPWalkUnarmed;
        p->ammo = armed ? 4 : 0;
        press();
        EXPECT_EQ(count<objBriefcase>(), 0);
        EXPECT_EQ(global.done, 1);
        EXPECT_EQ(p->sprite_index, sprPWalkBag);
        // Must hold before the thrown gun is read below.
        ASSERT_EQ(count<objWeaponThrow>(), armed ? 1 : 0);
        if (armed) {
            EXPECT_EQ(one<objWeaponThrow>()->ammo, 4);
        }
    }
}

TEST_F(Objectives, StartRestartsOnlyADeadPlayer) {
    room("at 0 0 objEffector\n");
    auto* fx = one<objEffector>();
    auto* p = at(200, 200, 0);
    // Start stays down for both calls, so the player's absence is all that differs.
    button(PadButton::Start, true);
    scrXboxRestart();
    EXPECT_EQ(fx->fade, 0) << "alive";
    p->instance_destroy();
    scrXboxRestart();
    EXPECT_EQ(fx->fade, 1);
}

class Elevators : public Objectives {
protected:
    // Without a room controller, nothing decides the floor is done.
    objElevator* elevator(bool controller = true) {
        room(std::string(controller ? "at 0 0 objEffector\n" : "") + "at 300 200 objElevator\n");
        auto* e = one<objElevator>();
        // The destination and the two unequal offsets can be recognised when they turn up later on
        // the controller and the player.
        e->nextroom = rmDevFloor;
        e->movex = 40;
        e->movey = -20;
        return e;
    }
};

TEST_F(Elevators, WhileEnemiesRemainTheDoorsOpenButNobodyIsTaken) {
    auto* e = elevator();
    target(40, 40, sprEWalkM16);
    at(300, 200, 0);
    steps(80);
    // The eightieth step adds the first 0.5; eleven more give 12 x 0.5 = 6, the open frame.
    EXPECT_EQ(e->index, 0.5) << "they begin to open after the wait";
    steps(11);
    EXPECT_EQ(e->index, 6) << "and finish twelve steps later";
    steps(60);
    EXPECT_EQ(one<objEffector>()->fade, 0) << "the player is not taken";
}

TEST_F(Elevators, ACleanFloorsElevatorDrawsThePlayerInAndCarriesHimOn) {
    auto* e = elevator();
    auto* p = at(308, 205, 0);
    steps(1);
    // Each axis closes by 2 on its own, 308 to 306 and 205 to 203.
    EXPECT_EQ(p->x, 306) << "drawn to the centre 2 px a step";
    EXPECT_EQ(p->y, 203);
    EXPECT_EQ(e->touch, 1) << "held: he cannot steer";
    EXPECT_TRUE(p->persistent);
    steps(80);
    auto* fx = one<objEffector>();
    EXPECT_EQ(fx->fade, 1);
    EXPECT_EQ(fx->next, 1);
    EXPECT_EQ(fx->nextroom, rmDevFloor);
    EXPECT_EQ(p->movex, 40);
    EXPECT_EQ(p->movey, -20);
    EXPECT_EQ(p->move, 1);
}

TEST_F(Elevators, AClearFloorOpensTheDoorsByThemselvesAndAnInertOneWaits) {
    auto* e = elevator(false);
    at(40, 40, 0);
    steps(29);
    EXPECT_LT(e->index, 6);
    steps(1);
    EXPECT_EQ(e->index, 6) << "30 steps with nobody on the pad";
    // This call builds a new room, and `e` from the old one is not read again.
    auto* held = elevator();
    held->valid = 0;
    at(300, 200, 0);
    // A working elevator had begun the fade within 81 steps, so a hundred are enough to show that
    // this one does not.
    steps(100);
    EXPECT_EQ(one<objEffector>()->fade, 0);
}

}  // namespace

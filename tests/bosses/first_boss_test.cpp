#include <string>
#include <vector>

#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/snapshot.hpp"
#include "enemies/path_grid.hpp"
#include "engine/path.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "engine/input.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// The boss's room, entered first with the floors still to clear: the spawner at (320, 160), the way out at
// x 40 and a door of the den at x 200.
const char* kDen = R"(size 480 320
persistent 1
legend # objWallHeavyH merge
map
##############################
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
##############################
end
at 0 0 objEffector
at 120 160 objPlayerMouse
at 40 144 objDoorV
at 200 144 objDoorV
at 320 160 objBoss1Spawn
)";

class FirstBoss : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        load("rmHouse1Downstairs", kDen);
    }
    // The player comes back down with every floor clear.
    void comeBackDown() {
        load("rmBossTestStairs", "size 160 160\n");
        global.done = 1;
        w().room_goto(rmHouse1Downstairs);
        steps(1);
    }
    objBoss1* boss() { return one<objBoss1>(); }
    objPlayer* player() { return one<objPlayer>(); }
    // Comes back down and waits for the fade-in: the talk is open.
    void toTalk() {
        comeBackDown();
        for (int i = 0; i < 60 && boss() && boss()->state == 0; ++i) steps(1);
        ASSERT_TRUE(boss());
        ASSERT_EQ(boss()->state, 1);
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // The fight under way, with the boss holding still until the test moves him.
    void toFight() {
        toTalk();
        closeTalk();
        ASSERT_EQ(boss()->state, 2);
        hold(*boss());
    }
    void hold(objBoss1& b) {
        b.wait = 1000;
        b.speed = 0;
        b.path_end();
    }
    objBullet* bulletAt(const Instance& at, double dir, double caliber = 0) {
        auto* b = w().create<objBullet>(at.x, at.y);
        b->direction = dir;
        b->speed = 0;
        b->caliber = caliber;
        return b;
    }
    // Two bullets at once into the standing boss, then steps until he has stopped sliding.
    objBoss1Down* knockDown() {
        objBoss1* b = boss();
        if (!b) return nullptr;
        bulletAt(*b, 0);
        bulletAt(*b, 20);
        steps(1);
        return one<objBoss1Down>();
    }
    // Steps until a standing boss is back, at most `n` frames.
    objBoss1* waitForGetUp(int n = 200) {
        for (int i = 0; i < n && !boss(); ++i) steps(1);
        if (boss()) hold(*boss());
        return boss();
    }
    void placePlayer(double x, double y, SpriteId s = sprPWalkUnarmed) {
        objPlayer* p = player();
        ASSERT_TRUE(p);
        p->x = x;
        p->y = y;
        p->sprite_index = s;
    }
};

TEST_F(FirstBoss, HeIsPutInOnlyWhenTheRoomIsEnteredAgainWithTheFloorsClear) {
    steps(5);
    EXPECT_EQ(count<objBoss1>(), 0);
    EXPECT_EQ(count<objBoss1Spawn>(), 1);
    EXPECT_FALSE(one<objEffector>()->is<objEffectorHouse>());

    comeBackDown();
    ASSERT_TRUE(boss());
    EXPECT_EQ(boss()->x, 328);
    EXPECT_EQ(boss()->y, 176);
    EXPECT_EQ(boss()->energie, 2);
    EXPECT_EQ(count<objBoss1Spawn>(), 0);
    EXPECT_EQ(count<objBossChair>(), 1);
    ASSERT_EQ(count<objBossJacket>(), 1);
    EXPECT_EQ(one<objBossJacket>()->x, 296);
    // One controller, the story one, for the whole fight.
    EXPECT_EQ(count<objEffector>(), 1);
    EXPECT_TRUE(one<objEffector>()->is<objEffectorHouse>());
    for (objDoorV* d : w().all<objDoorV>()) EXPECT_EQ(bool(d->solid), d->x < 80) << "door at x " << d->x;
}

TEST_F(FirstBoss, HisTalkOpensAfterTheFadeInAndTheFightBeginsWhenItCloses) {
    placePlayer(120, 160, sprPWalkShotgun);
    player()->ammo = 5;
    global.device_used_figers = {1, 0, 1, 0};
    comeBackDown();
    ASSERT_EQ(boss()->state, 0);
    steps(30);
    EXPECT_EQ(boss()->state, 0);  // still fading in
    toTalk();
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(sxeasy_current(), "Pelarin.mp3");
    EXPECT_TRUE(save().exists(kCheckpointSlot));
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{1, 0, 1, 0}));  // put back after the save
    auto* held = one<objPlayerMouseHouse>();
    ASSERT_TRUE(held);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(held->active, 0);
    EXPECT_EQ(held->sprite_index, sprPWalkShotgun);
    EXPECT_EQ(held->ammo, 5);

    closeTalk();
    EXPECT_EQ(boss()->state, 2);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    EXPECT_EQ(p->sprite_index, sprPWalkShotgun);
    EXPECT_EQ(p->ammo, 5);
    EXPECT_EQ(p->maskon, 1);
}

TEST_F(FirstBoss, OnlyBulletsArrivingTogetherKnockHimDown) {
    struct Case {
        const char* what;
        std::vector<double> calibers;  // one bullet each, all in him at once
        double hit;                    // taunts used before
        bool down, taunts;
        int bulletsLeft;
    };
    const Case cases[] = {
        {"a single bullet makes him taunt", {0}, 0, false, true, 0},
        {"a single bullet after a taunt does nothing more", {0}, 1, false, false, 0},
        {"a single bullet after a disarm does nothing more", {0}, 2, false, false, 0},
        {"two pellets at once knock him down", {0, 0}, 0, true, false, 0},
        {"a piercing bullet flies on through him", {1}, 0, false, true, 1},
        {"two piercing bullets knock him down and fly on", {1, 1}, 1, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        make();
        load("rmHouse1Downstairs", kDen);
        toFight();
        boss()->hit = c.hit;
        const double bx = boss()->x, by = boss()->y;
        double dir = 10;
        for (double cal : c.calibers) bulletAt(*boss(), dir += 20, cal);
        steps(1);
        EXPECT_EQ(count<objBoss1Down>(), c.down ? 1 : 0);
        EXPECT_EQ(count<objBoss1>(), c.down ? 0 : 1);
        EXPECT_EQ(count<objBullet>(), c.bulletsLeft);
        EXPECT_EQ(count<objSmokeHit>(), static_cast<int>(c.calibers.size()));
        if (c.down) {
            auto* d = one<objBoss1Down>();
            // Sliding along the mean of 30 and 50 degrees, from where he stood.
            EXPECT_EQ(d->x, bx);
            EXPECT_EQ(d->y, by);
            EXPECT_NEAR(d->direction, 40, 1e-9);
            EXPECT_NEAR(d->image_angle, 40, 1e-9);
            EXPECT_NEAR(d->speed, 1, 1e-9);
            EXPECT_EQ(d->energie, 1);
            EXPECT_EQ(d->image_index, 0);
            EXPECT_EQ(d->dead, 0);
        } else {
            EXPECT_EQ(boss()->sprite_index == sprBoss1Taunt, c.taunts);
            EXPECT_EQ(boss()->hit, c.taunts ? 1 : c.hit);
        }
    }
}

TEST_F(FirstBoss, HeGetsUpTwiceAndTheThirdKnockDownEndsInThePleaAndTheExecution) {
    toFight();
    placePlayer(80, 280);
    // The first two: he lies at frame 0, then at frame 1, and gets up straight into the fight.
    for (double frame : {0.0, 1.0}) {
        objBoss1Down* d = knockDown();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->image_index, frame);
        EXPECT_EQ(d->wait, 60);
        objBoss1* b = waitForGetUp();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->state, 2);
        EXPECT_EQ(b->energie, 1 - frame);
        EXPECT_EQ(count<objPhoneConversation>(), 0);
    }
    objBoss1Down* d = knockDown();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dead, 1);
    EXPECT_EQ(d->wait, 90);
    EXPECT_EQ(d->image_index, 1);
    const Id body = d->id;
    for (int i = 0; i < 200 && d->sprite_index != sprBoss1Beg; ++i) steps(1);
    ASSERT_TRUE(w().exists(body));
    ASSERT_EQ(d->sprite_index, sprBoss1Beg);
    EXPECT_EQ(count<objPhoneConversation>(), 1);  // his plea
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    steps(100);
    EXPECT_GE(d->image_index, 4);  // the plea loops over its last frames
    EXPECT_LE(d->image_index, 7.3 + 1e-6);

    closeTalk();
    ASSERT_TRUE(one<objPlayerMouse>());
    steps(30);
    EXPECT_TRUE(w().exists(body));  // he begs on until the player walks onto him
    placePlayer(d->x + 6, d->y);
    steps(1);
    EXPECT_EQ(count<objBoss1Down>(), 0);
    EXPECT_EQ(count<objPlayer>(), 1);  // the execution stands for the player
    ASSERT_EQ(count<objBoss1Die>(), 1);
    for (int i = 0; i < 400 && count<objBoss1Die>() > 0; ++i) steps(1);
    ASSERT_EQ(count<objBoss1Die>(), 0);
    ASSERT_EQ(count<objDeadBody>(), 1);
    EXPECT_EQ(one<objDeadBody>()->sprite_index, sprBoss1Dead);
    EXPECT_GE(count<objBloodPool>(), 1);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(global.myscore, 0);  // his death pays nothing
    EXPECT_EQ(global.kills, 0);
}

TEST_F(FirstBoss, FromTheSecondKnockDownOnWalkingOntoHimFinishesHimAtOnce) {
    toFight();
    placePlayer(80, 280, sprPWalkShotgun);
    player()->ammo = 4;
    // The first knock-down cannot be finished: he gets up under the player.
    objBoss1Down* d = knockDown();
    steps(12);
    placePlayer(d->x, d->y + 4, sprPWalkShotgun);
    ASSERT_TRUE(waitForGetUp());
    EXPECT_EQ(count<objBoss1Die>(), 0);

    placePlayer(80, 280, sprPWalkShotgun);
    d = knockDown();
    ASSERT_TRUE(d);
    steps(12);  // stopped, and lying well before his wait runs out
    ASSERT_EQ(d->speed, 0);
    ASSERT_GT(d->wait, 0);
    placePlayer(d->x + 5, d->y - 5, sprPWalkShotgun);
    steps(1);
    EXPECT_EQ(count<objBoss1Down>(), 0);
    EXPECT_EQ(count<objBoss1Die>(), 1);
    EXPECT_EQ(count<objPhoneConversation>(), 0);  // no plea
    ASSERT_EQ(count<objWeaponThrow>(), 1);         // the shotgun dropped
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 1);
}

TEST_F(FirstBoss, ASwingingPlayerLosesHisWeaponAndAPunchingOneTakesTheBlow) {
    toFight();
    const double bx = boss()->x, by = boss()->y;
    // The swing that kills an ordinary man where it reaches leaves him standing.
    placePlayer(bx - 22, by, sprPAttackBat);
    player()->dir = 0;
    steps(1);
    ASSERT_TRUE(boss());
    EXPECT_EQ(count<objDeadBody>(), 0);
    EXPECT_EQ(boss()->sprite_index, sprBoss1Walk);

    placePlayer(bx - 12, by, sprPAttackBat);
    steps(1);
    ASSERT_TRUE(one<objPlayerMouse>());
    EXPECT_EQ(player()->sprite_index, sprPWalkUnarmed);
    ASSERT_EQ(count<objWeaponThrow>(), 1);
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 4);
    EXPECT_EQ(boss()->sprite_index, sprBoss1Taunt);
    EXPECT_EQ(boss()->hit, 2);

    // Staying close, unarmed and not swinging, the player gets the blow once the taunt is over.
    for (int i = 0; i < 40 && boss()->sprite_index == sprBoss1Taunt; ++i) {
        ASSERT_TRUE(player()) << "killed while he taunted";
        steps(1);
    }
    placePlayer(bx - 12, by, sprPAttackPunch);
    steps(1);
    EXPECT_EQ(count<objPlayer>(), 0);
    EXPECT_EQ(count<objPlayerDead>(), 1);
    EXPECT_EQ(boss()->sprite_index, sprBoss1Attack);
}

TEST_F(FirstBoss, TheFinishPressRightAheadOfHimTakesNoThroat) {
    toFight();
    const double bx = boss()->x, by = boss()->y;
    const double score = global.myscore;
    // Out of his reach until the player is ready to act again after the talk.
    placePlayer(bx - 60, by);
    for (int i = 0; i < 60 && player()->reload > 0; ++i) steps(1);
    ASSERT_EQ(player()->reload, 0);
    // Right ahead of him, where the throat attack takes any other man (pressed before his blow lands).
    placePlayer(bx - 12, by);
    player()->dir = 0;
    scrKillShield(*player());
    ASSERT_TRUE(boss()) << "the finish press took him";
    EXPECT_EQ(count<objPAttackThroat>(), 0);
    EXPECT_TRUE(one<objPlayerMouse>()) << "the player stays himself";
    EXPECT_EQ(global.myscore, score);
}

TEST_F(FirstBoss, ADoorSlammedIntoHimDoesNotKnockHimDown) {
    toFight();
    objDoorV* door = nullptr;
    for (objDoorV* d : w().all<objDoorV>())
        if (!d->solid) door = d;  // the den's own, not the locked way out
    ASSERT_TRUE(door);
    boss()->x = door->x;
    boss()->y = door->y + 24;
    door->swingspeed = 10;
    door->swinger = 1;
    steps(1);
    EXPECT_TRUE(boss());
    EXPECT_EQ(count<objKnockedOut>(), 0);
}

TEST_F(FirstBoss, WithThePlayerGoneHeStopsForGoodAndTheRestartReloadsTheTalk) {
    global.device_used_figers = {1, 1, 0, 0};
    toTalk();
    steps(5);  // the snapshot's instance records are written four frames after it
    closeTalk();
    auto* fx = one<objEffector>();
    // A restart request while the player lives does nothing.
    w().input().setKey(82, true);
    steps(1);
    w().input().setKey(82, false);
    EXPECT_EQ(fx->fade, 0);

    player()->x = boss()->x + 4;
    player()->y = boss()->y;
    steps(1);
    ASSERT_EQ(count<objPlayer>(), 0);
    steps(1);
    EXPECT_EQ(boss()->state, 1000);
    EXPECT_EQ(boss()->speed, 0);
    steps(60);
    EXPECT_EQ(boss()->state, 1000);

    w().input().setKey(82, true);
    steps(1);
    w().input().setKey(82, false);
    EXPECT_EQ(fx->fade, 1);
    for (int i = 0; i < 60 && !one<objPlayer>(); ++i) steps(1);
    ASSERT_TRUE(boss());
    EXPECT_EQ(boss()->state, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);  // his opening talk on screen again
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{0, 0, 0, 0}));
}

// The developer room plays the fight at once: the room has no talk, so it begins after the fade-in.
class FirstBossRoom : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
    }
};

TEST_F(FirstBossRoom, TheDeveloperRoomOpensWithTheFight) {
    w().start(rmDevBoss);
    steps(60);
    auto* b = one<objBoss1>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->state, 2);
    EXPECT_TRUE(one<objEffector>()->is<objEffectorHouse>());
    EXPECT_TRUE(one<objPlayerMouse>());
}

// The party house entered again with its floors clear: the boss and the player must be able to meet.
TEST_F(FirstBossRoom, InThePartyHouseHeStandsClearOfTheFurnitureWithAWayToTheStairs) {
    global.done = 1;
    global.resetstory = 1;  // keeps the room's code from opening the house again
    w().start(rmHouse1Downstairs);
    steps(2);
    auto* b = one<objBoss1>();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->place_meeting(b->x, b->y, obj<objFurniture>()));
    Path route;
    EXPECT_TRUE(global.grid.path(route, b->x, b->y, 560, 96, true));  // the foot of the stairs
}

// A player comes down at the x he left the landing upstairs by: anywhere along the landing's exit he
// must arrive on free floor, not in the stairwell's wall.
TEST_F(FirstBossRoom, ThePartyHouseStairwellTakesThePlayerFromAnywhereAlongTheLandingExit) {
    w().start(rmHouse1Downstairs);
    steps(1);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    scrMoveSolidOn();
    for (double x = 536; x <= 604; x += 4) EXPECT_FALSE(p->place_meeting(x, 58, obj<objSolid>())) << "x " << x;
    scrMoveSolidOff();
}

// Back down with the floors clear, the garden gate is locked: he cannot be left in the house for the car.
TEST_F(FirstBossRoom, InThePartyHouseTheWayToTheCarIsShutWhileHeLives) {
    global.done = 1;
    global.resetstory = 1;
    w().start(rmHouse1Downstairs);
    steps(2);
    auto* b = one<objBoss1>();
    ASSERT_TRUE(b);
    auto* car = one<objPlayerCarEnter>();
    ASSERT_TRUE(car);
    scrInitPathFinding();
    Path route;
    // Just below the car, where the player gets in.
    EXPECT_FALSE(global.grid.path(route, b->x, b->y, car->x - 24, car->y + 24, true));
    EXPECT_TRUE(global.grid.path(route, b->x, b->y, 72, 200, true)) << "the front yard is his too";
}

}  // namespace

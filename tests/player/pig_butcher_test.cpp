// The pig butcher: its hit tests (the cleaver after K, dogs, fists with and without mask 2, the knock-down's
// pay), the club's key rings, the right button's hold and tap, and the development keys.
#include <string>

#include "engine/geometry.hpp"
#include "levels/objectives.hpp"
#include "progression/score.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The key code Shift is held under while press() taps another key.
constexpr int kKeyShift = 16;

// The pig butcher at (100, 200) facing right, played on the pointer; a man 32 px ahead, within reach.
class PigButcher : public PlayerWorld {
protected:
    // Leaves the pad path that SetUp turned on and plays on the pointer. The fields are set after
    // load() because loading creates the pig, and the values given here have to win. The pointer
    // at (300, 200) is level with the pig at (100, 200), so aiming at it also gives direction 0.
    objPigButcher* start(const std::string& extra = "", const char* roomName = "rmPlayerTest") {
        global.xbox = 0;
        load(roomName, "size 640 480\nat 0 0 objEffector amount=180\nat 100 200 objPigButcher\n" + extra);
        objPigButcher* p = pig();
        p->reload = 0;
        global.mousex = 300;
        global.mousey = 200;
        p->dir = 0;
        return p;
    }
    objPigButcher* pig() { return one<objPigButcher>(); }
    // One frame of the swing `pose` at a man ahead.
    void swingAt(SpriteId pose, SpriteId victim, ObjectType kind = obj<objTestTarget>()) {
        pig()->sprite_index = pose;
        // Holds the swing on frame 1 with the animation stopped, so the single step below meets
        // exactly this pose and frame.
        pig()->image_index = 1;
        pig()->image_speed = 0;
        pig()->dir = 0;  // facing him, whatever the pointer did since
        auto* e = w().create(kind, 132, 200);
        // The sprite goes on after creation, which would otherwise leave its own; it decides
        // whether the victim counts as armed.
        e->sprite_index = victim;
        steps(1);
    }
    // Takes two frames, one with the key down and one with it up, so that a second call counts as
    // a new press.
    void press(int key) {
        w().input().setKey(key, true);
        steps(1);
        w().input().setKey(key, false);
        steps(1);
    }
    SpriteId corpse() {
        auto* c = one<objDeadBody>();
        return c ? c->sprite_index : noSprite;
    }
};

TEST_F(PigButcher, AfterKTheNextKillLeavesTheSpecialCorpseAndTheOnesAfterItBluntOnes) {
    start();
    press('K');
    EXPECT_EQ(pig()->sprite_index, sprPigButcher);
    EXPECT_EQ(global.pigkill, 1);
    swingAt(sprPigButcherAttack, sprEWalkM16);
    EXPECT_EQ(corpse(), sprPellamDead);
    EXPECT_EQ(count<objECrawl>(), 0);
    EXPECT_EQ(global.pigkill, 0);
    // The first corpse has to go, or corpse() could report it again after the second swing. The
    // step lets the removal take effect.
    for (objDeadBody* c : w().all<objDeadBody>()) c->instance_destroy();
    steps(1);
    swingAt(sprPigButcherAttack, sprEWalkM16);
    const SpriteId c = corpse();
    // An ordinary cleaver kill has three outcomes: a body on its back, a body on its front, or a
    // crawler. Without a valid corpse sprite there must be exactly one crawler.
    EXPECT_TRUE(c == sprEBackBlunt || c == sprEFrontBlunt || (!c.valid() && count<objECrawl>() == 1));
}

TEST_F(PigButcher, ADogDiesBluntToTheCleaverAndIsNeverKnockedDown) {
    start();
    swingAt(sprPigButcherAttack, sprDogWalk, obj<objDogPatrol>());
    EXPECT_EQ(corpse(), sprDogDeadBlunt);

    // A new room, because the first dog is already a corpse and the fist needs a live one.
    start();
    swingAt(sprPAttackPunch, sprDogWalk, obj<objDogPatrol>());
    EXPECT_EQ(count<objKnockedOut>(), 0);
    EXPECT_EQ(count<objDogPatrol>(), 1);
}

TEST_F(PigButcher, AFistKnocksDownWithoutMaskTwoAndKillsWithIt) {
    struct Case {
        double mask;
        int down, dead;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{2, 0, 1}}) {
        resetGameState();
        // Set after the reset and before start(), so the mask is already chosen when the pig is
        // created.
        global.maskindex = c.mask;
        start();
        swingAt(sprPAttackPunch, sprEWalkM16);
        EXPECT_EQ(count<objKnockedOut>(), c.down) << c.mask;
        // A killed man may lie dead or crawl, so the two are added up.
        EXPECT_EQ(count<objDeadBody>() + count<objECrawl>(), c.dead) << c.mask;
    }
}

TEST_F(PigButcher, KnockingDownAnArmedManPaysBoldnessNotKillsAnUnarmedOneNothing) {
    struct Case {
        SpriteId victim;
        double points;
    };
    // The exposure factor is 1 with nobody on the alert: 200 + 400.
    for (const Case& c : {Case{sprEWalkM16, 600}, Case{sprEWalkUnarmed, 0}}) {
        // Scores outlive a room change; without the reset the unarmed case would begin with the
        // 600 points of the armed one.
        resetGameState();
        start();
        swingAt(sprPAttackPunch, c.victim);
        ASSERT_EQ(count<objKnockedOut>(), 1);
        EXPECT_EQ(global.myscore, c.points);
        // The whole 600 is booked as boldness, so the total and boldscore agree while killscore
        // stays at 0.
        EXPECT_EQ(global.boldscore, c.points);
        EXPECT_EQ(global.killscore, 0);
    }
}

TEST_F(PigButcher, AWallBetweenEndsTheLethalBlowForEveryMan) {
    // Two men in reach, the first made behind a thin wall: the blow stops at him.
    start("at 118 184 objSolid image_xscale=0.25\n");
    pig()->sprite_index = sprPigButcherAttack;
    w().create<objTestTarget>(132, 196)->sprite_index = sprEWalkM16;
    w().create<objTestTarget>(126, 208)->sprite_index = sprEWalkM16;
    steps(1);
    // The zero covers both men: the second is nearer, about 27 px against 32, and is spared as
    // well once the blow has ended at the first.
    EXPECT_EQ(count<objDeadBody>() + count<objECrawl>(), 0);
    EXPECT_EQ(pig()->x, 100) << "put back where it stood";
}

TEST_F(PigButcher, OnTheClubsClearTopFloorAKeyRingFallsEveryStep) {
    start("", "rmBossClubFloor3");
    steps(5);
    // The count after five steps is the baseline; from there three steps must add exactly three
    // rings.
    const int rings = count<objClubKeys>();
    EXPECT_GE(rings, 5);
    steps(3);
    EXPECT_EQ(count<objClubKeys>(), rings + 3);
    // The limit is 5 + 24 = 29 px from the pig's place; the tiny addition lets a ring at exactly
    // 29 pass the strict comparison.
    for (objClubKeys* k : w().all<objClubKeys>()) EXPECT_LT(point_distance(k->x, k->y, 100, 200), 5 + 3 * 8 + 1e-9);

    start("at 400 400 objTestTarget\n", "rmBossClubFloor3");
    steps(5);
    EXPECT_EQ(count<objClubKeys>(), 0) << "not while a man is left";
}

TEST_F(PigButcher, HoldingTheRightButtonRepeatsTheHoldActionEvery21Frames) {
    start();
    Input& in = w().input();
    in.setMouse(MouseButton::Right, true);
    steps(20);
    // release counts the frames held: it reads 20 on frames 20 and 41, and is back at 0 on frames
    // 21 and 42.
    EXPECT_EQ(pig()->release, 20);
    steps(1);
    EXPECT_EQ(pig()->release, 0) << "the hold action on the 21st frame";
    steps(20);
    EXPECT_EQ(pig()->release, 20);
    steps(1);
    EXPECT_EQ(pig()->release, 0);
    in.setMouse(MouseButton::Right, false);
    steps(1);
}

TEST_F(PigButcher, ShiftCClearsTheRoomWithNothingLeftAndCAloneDoesNothing) {
    start("at 400 100 objTestTarget\nat 400 300 objTestTarget sprite_index=sprEWalkM16\n");
    press('C');
    EXPECT_EQ(count<objEnemy>(), 2);
    // Shift stays down through both frames of press(), which lets go of C alone.
    w().input().setKey(kKeyShift, true);
    press('C');
    w().input().setKey(kKeyShift, false);
    EXPECT_EQ(count<objEnemy>(), 0);
    // The enemies are removed, not killed. One of them carries an M16, so a kill would show as a
    // corpse, a dropped weapon or points.
    EXPECT_EQ(count<objDeadBody>(), 0);
    EXPECT_EQ(count<objWeaponThrow>(), 0);
    EXPECT_EQ(global.myscore, 0);
}

TEST_F(PigButcher, ItsDevelopmentRoomLoadsWithItAsThePlayer) {
    global.xbox = 0;
    w().room_goto(rmDevButcher);
    // The room change is only requested above; the steps let the new room start before anything is
    // counted.
    steps(2);
    ASSERT_EQ(count<objPigButcher>(), 1);
    // Asking for the base type must find the pig, since other code looks the player up as
    // objPlayer.
    EXPECT_EQ(w().first<objPlayer>(), one<objPigButcher>());
    EXPECT_GT(count<objEnemy>(), 0);
}

}  // namespace

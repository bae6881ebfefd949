/*
 * Plays single melee swings against enemies close in front of the player and checks what the world
 * holds one frame later: bodies, thrown guns, score fields and broken glass. A test builds its
 * room, places enemies with target, then calls swing, which holds the right trigger for one frame.
 * Enemies are made after the player, and their order of creation matters where two are in reach.
 * An id is taken before the swing because the enemy may no longer exist after it. Scores live in
 * the shared global state, so the table of kills resets them for each row.
 */
#include <string>

#include "engine/geometry.hpp"
#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The player at (100, 200) facing right holding `pose`; an enemy 32 px ahead, within the swing's reach.
class MeleeHits : public PlayerWorld {
protected:
    // The pose is set after the room is built, so it replaces whatever the player was created
    // with. Clearing reload lets the very first swing strike. The extra layout lines come after
    // the player's, so what they place is made after the player.
    objPlayerMouse* start(SpriteId pose, const std::string& extra = "") {
        room("at 100 200 objPlayerMouse\n" + extra);
        objPlayerMouse* p = player();
        p->sprite_index = pose;
        p->reload = 0;
        return p;
    }
    // The trigger goes back to 0 without another step, so the checks see the world exactly one
    // frame after the press.
    void swing() {
        axis(PadAxis::TriggerRight, 1);
        steps(1);
        axis(PadAxis::TriggerRight, 0);
    }
};

TEST_F(MeleeHits, APunchKnocksAnArmedEnemyDownForBonusPointsAndThrowsItsGun) {
    start(sprPWalkUnarmed);
    auto* e = target(132, 200, sprEWalkM16);
    // An arbitrary count that has to turn up again in the gun that flies off.
    e->ammo = 17;
    const Id struck = e->id;
    global.combo = 1;  // a combo runs: the display counts its timer down every frame
    global.combotime = 10;
    swing();
    EXPECT_FALSE(exists(struck));
    auto* k = one<objKnockedOut>();
    ASSERT_NE(k, nullptr);
    // The knocked-out body records which type of enemy it was made from.
    EXPECT_TRUE(k->type_ == obj<objTestTarget>());
    // angle_difference wraps round the circle, so a body thrown at 355 counts as 5 degrees off and
    // passes. A plain subtraction would give 355.
    EXPECT_LE(std::abs(angle_difference(k->angle, 0)), 10.0 + 1e-9) << "thrown within 10 degrees of the blow";
    EXPECT_GT(double(k->speed), 2.5);
    EXPECT_EQ(one<objScore>()->text, "+600pts");
    EXPECT_EQ(global.myscore, 600);
    // The whole 600 lands in boldscore and none in killscore.
    EXPECT_EQ(global.boldscore, 600);
    EXPECT_EQ(global.killscore, 0);
    EXPECT_EQ(global.combo, 1) << "a knockdown is no kill";
    EXPECT_EQ(global.combotime, 109) << "100 more, less the display's frame";
    // The kill tally does count the knockdown, although the combo and killscore do not.
    EXPECT_EQ(global.kills, 1);
    auto* gun = one<objWeaponThrow>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->image_index, 0);
    EXPECT_EQ(gun->ammo, 17);
}

TEST_F(MeleeHits, KnockingDownAnUnarmedEnemyPaysNothing) {
    start(sprPWalkUnarmed);
    target(132, 200, sprEWalkUnarmed);
    swing();
    EXPECT_EQ(count<objKnockedOut>(), 1);
    EXPECT_EQ(count<objScore>(), 0);
    EXPECT_EQ(global.myscore, 0);
    EXPECT_EQ(count<objWeaponThrow>(), 0);
}

// In each row points is kill plus bold. With an armed victim bold is 200 times one more than the
// alerted bystanders: 200 * 3 = 600 for two of them, 200 * 5 = 1000 for four.
TEST_F(MeleeHits, ALethalSwingKillsAndScoresByArmsAndExposure) {
    struct Case {
        SpriteId weapon, victim;
        int alerted;  // armed enemies elsewhere in the room that are not unaware
        double points, kill, bold;
        std::vector<std::string> bonus;
    } cases[] = {
        {sprPWalkBat, sprEWalkM16, 0, 400, 200, 200, {}},
        {sprPWalkBat, sprEWalkUnarmed, 0, 200, 100, 100, {}},
        {sprPWalkKnife, sprEWalkShotgun, 2, 800, 200, 600, {"Double Exposure"}},
        {sprPWalkSword, sprEWalkShotgun, 4, 1200, 200, 1000, {"Severe Exposure"}},
    };
    for (const Case& c : cases) {
        // Assigns only the ScoreGlobals part of global, so each row counts from zero while the
        // other global settings stay as they are.
        static_cast<ScoreGlobals&>(global) = {};
        std::string bystanders;
        // Bystanders stand at x 400, 430, 460 and 490, far outside the swing's reach, so they
        // affect the score but are not struck.
        for (int i = 0; i < c.alerted; ++i)
            bystanders += "at " + std::to_string(400 + 30 * i) +
                          " 400 objTestTarget sprite_index=sprEWalkM16 alert=1\n";
        // Made before the player, they have raised the multiplier by the time the player swings.
        room(bystanders + "at 100 200 objPlayerMouse\n");
        player()->sprite_index = c.weapon;
        player()->reload = 0;
        const Id victim = target(132, 200, c.victim)->id;
        swing();
        const std::string what(assets().name(c.weapon));
        EXPECT_FALSE(exists(victim)) << what;
        EXPECT_EQ(count<objKnockedOut>(), 0) << what;
        EXPECT_EQ(global.myscore, c.points) << what;
        EXPECT_EQ(global.killscore, c.kill) << what;
        EXPECT_EQ(global.boldscore, c.bold) << what;
        EXPECT_EQ(global.bonuslist, c.bonus) << what;
        EXPECT_EQ(global.combo, 1) << what;
        EXPECT_EQ(count<objWeaponThrow>(), c.victim == sprEWalkUnarmed ? 0 : 1) << what;
        for (objTestTarget* t : w().all<objTestTarget>()) t->instance_destroy();
        EXPECT_EQ(count<objBloodSmoke>(), 4) << what;
    }
}

// A wound may be drawn with more than one sprite and frame, so a row lists every accepted sprite
// and an inclusive range of frames instead of one exact result.
TEST_F(MeleeHits, TheCorpseShowsTheWeaponsWound) {
    struct Case {
        SpriteId weapon;
        std::vector<SpriteId> corpses;
        int low, high;
    } cases[] = {
        {sprPWalkBat, {sprEBackBlunt, sprEFrontBlunt, sprEBackCracked}, 0, 14},
        {sprPWalkKnife, {sprEBackCut}, 2, 4},
        {sprPWalkAxe, {sprEBackSlashed}, 0, 3},
        {sprPWalkPoolBroke, {sprEDeadBackPool, sprEDeadFrontPool}, 0, 1},
    };
    for (const Case& c : cases) {
        start(c.weapon);
        target(132, 200, sprEWalkM16);
        swing();
        const objDeadBody* body = one<objDeadBody>();
        // The lines below dereference body, so a missing corpse has to end the test here.
        ASSERT_NE(body, nullptr) << assets().name(c.weapon);
        EXPECT_NE(std::find(c.corpses.begin(), c.corpses.end(), body->sprite_index), c.corpses.end())
            << assets().name(c.weapon);
        EXPECT_GE(body->image_index, c.low);
        EXPECT_LE(body->image_index, c.high);
    }
}

TEST_F(MeleeHits, AKillWithTheCueBreaksItAndAKillWithTheBrokenCueSpendsIt) {
    objPlayerMouse* p = start(sprPWalkPool);
    target(132, 200, sprEWalkM16);
    swing();
    EXPECT_EQ(p->sprite_index, sprPWalkPoolBroke);
    // Cleared by hand so that the second swing can strike without waiting out the first.
    p->reload = 0;
    target(132, 200, sprEWalkM16);
    swing();
    // Two bodies prove that both swings killed, and that the pose did not change on a miss.
    EXPECT_EQ(count<objDeadBody>(), 2);
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
}

TEST_F(MeleeHits, NoBlowThroughAWallOrADoor) {
    // Both obstacles start at x 118, between the player at 100 and the enemy at 132. Each is tried
    // with a lethal weapon and with bare fists.
    for (const char* wall : {"at 118 184 objSolid image_xscale=0.25 image_yscale=2\n", "at 118 184 objDoorV\n"}) {
        for (SpriteId weapon : {sprPWalkBat, sprPWalkUnarmed}) {
            start(weapon, wall);
            const Id e = target(132, 200, sprEWalkM16)->id;
            swing();
            EXPECT_TRUE(exists(e)) << wall << assets().name(weapon);
            EXPECT_EQ(count<objKnockedOut>() + count<objDeadBody>(), 0);
            EXPECT_EQ(player()->x, 100) << "put back where it stood";
        }
    }
}

TEST_F(MeleeHits, ABlockedKnockDownEndsTheTestButALethalSwingGoesOnToTheNext) {
    // Two enemies in reach, the first made behind a thin wall.
    const std::string wall = "at 118 184 objSolid image_xscale=0.25\n";
    // The enemy at (132, 196) is made first and is the blocked one; the one at (126, 208) can be
    // reached. With fists the blocked first enemy ends the search, so the second stays up too.
    start(sprPWalkUnarmed, wall);
    target(132, 196, sprEWalkM16);
    target(126, 208, sprEWalkM16);
    swing();
    EXPECT_EQ(count<objKnockedOut>(), 0);

    start(sprPWalkBat, wall);
    target(132, 196, sprEWalkM16);
    // Only the reachable enemy's id is kept. Its death together with a count of one corpse shows
    // that the blocked enemy was passed over, not killed.
    const Id open = target(126, 208, sprEWalkM16)->id;
    swing();
    EXPECT_FALSE(exists(open));
    EXPECT_EQ(count<objDeadBody>(), 1);
}

// Unlike a wall or a door, a pane does not stop the blow: the same swing breaks it and kills
// behind it. The break adds one to the platform's Windows statistic, however many shards fly.
TEST_F(MeleeHits, GlassInTheWayShattersAndTheEnemyBehindItIsHit) {
    start(sprPWalkBat, "at 104 192 objGlassPanelV\n");
    const Id e = target(132, 200, sprEWalkM16)->id;
    swing();
    EXPECT_EQ(count<objGlassPanelV>(), 0);
    EXPECT_EQ(count<objGlassPanelVBroken>(), 1);
    EXPECT_EQ(count<objShard>(), 24);
    EXPECT_EQ(store_platform().stats["Windows"], 1);
    EXPECT_FALSE(exists(e));
}

}  // namespace

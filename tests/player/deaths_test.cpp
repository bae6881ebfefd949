/*
 * Kills the player by bullet, melee blow and dog bite, and checks what each death leaves in the
 * room: the corpse's sprite and frame, the dropped weapon, blood and the death count. The start
 * helper rebuilds the room and sets the player's sprite, which also stands for the weapon he
 * holds. Bullets have to fly, so those tests run a frame before looking, while the melee and bite
 * tests call the death script directly and look at once. The last two tests create a corpse
 * without any player and watch it over many frames.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/geometry.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Deaths : public PlayerWorld {
protected:
    objPlayerMouse* start(SpriteId pose, const std::string& extra = "") {
        room("at 100 200 objPlayerMouse\n" + extra);
        objPlayerMouse* p = player();
        p->sprite_index = pose;
        return p;
    }
    // An enemy bullet that reaches the player in the coming frame, flying left.
    objEBullet* shootAt(double x, double y) {
        // At 16 px a frame to the left, a bullet made at x 124 is at 108 after one step, near
        // enough to hit the player at 100.
        auto* b = w().create<objEBullet>(x, y);
        b->direction = 180;
        b->speed = 16;
        return b;
    }
    objPlayerDead* corpse() { return one<objPlayerDead>(); }
};

TEST_F(Deaths, AnEnemyBulletKillsThePlayerWithNoExtraHitsLeft) {
    objPlayerMouse* p = start(sprPWalkBat);
    p->energie = 0;
    shootAt(124, 200);
    steps(1);
    EXPECT_EQ(count<objPlayer>(), 0);
    objPlayerDead* c = corpse();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sprite_index, sprPBackMachinegun);
    EXPECT_GE(c->image_index, 1);
    EXPECT_LE(c->image_index, 4);
    EXPECT_EQ(double(c->direction), 180);
    EXPECT_EQ(c->image_angle, 180);
    EXPECT_EQ(count<objMaskDrop>(), 1);
    EXPECT_EQ(count<objWeaponThrow>(), 0) << "a shot player keeps his weapon";
    EXPECT_EQ(count<objEBullet>(), 0);
    EXPECT_EQ(store_platform().stats["Deaths"], 1);
    EXPECT_GT(count<objBloodDrop>(), 2);
}

TEST_F(Deaths, TwoBulletsAtOnceAlwaysKillWithTheShotgunCorpse) {
    objPlayerMouse* p = start(sprPWalkUnarmed);
    // Two extra hits do not help here: both bullets arrive in the same frame, and that kills
    // outright.
    p->energie = 2;
    shootAt(124, 198);
    shootAt(124, 202);
    steps(1);
    EXPECT_EQ(count<objPlayer>(), 0);
    ASSERT_NE(corpse(), nullptr);
    EXPECT_EQ(corpse()->sprite_index, sprPBackShotgun);
}

TEST_F(Deaths, WithOneExtraHitASingleBulletMayBeSurvivedButTheNextKills) {
    objPlayerMouse* p = start(sprPWalkUnarmed);
    int survived = 0;
    for (int i = 0; i < 20; ++i) {
        p = start(sprPWalkUnarmed);
        p->energie = 1;
        // The bullet may destroy the player, so the id is asked whether he still exists before p
        // is read again.
        const Id id = p->id;
        shootAt(124, 200);
        steps(1);
        if (!exists(id)) continue;
        ++survived;
        EXPECT_EQ(p->energie, 0);
        shootAt(124, 200);
        steps(1);
        EXPECT_FALSE(exists(id)) << "the second bullet";
    }
    // Survival is a matter of chance, so only the extremes are ruled out: 20 rounds must bring at
    // least one survival and one death.
    EXPECT_GT(survived, 0);
    EXPECT_LT(survived, 20);
}

TEST_F(Deaths, ABulletThatHitAWallFirstDoesNotHit) {
    objPlayerMouse* p = start(sprPWalkUnarmed, "at 110 192 objSolid\n");
    // With no extra hit left, a bullet that counted would kill him, so his being alive shows that
    // the wall took it on its way from 128 to 112.
    p->energie = 0;
    shootAt(128, 200);
    steps(1);
    EXPECT_TRUE(exists(p->id));
    EXPECT_EQ(p->energie, 0);
}

TEST_F(Deaths, AMeleeBlowLeavesTheCorpseOfItsWeapon) {
    struct Case {
        const char* killer;
        std::vector<SpriteId> corpses;
        // The lowest and highest corpse frame allowed, both included.
        int low, high;
    } cases[] = {
        {"sprEAttackClub", {sprPBackBlunt, sprPFrontBlunt}, 4, 14},
        {"sprPoliceAttackNightStick", {sprPBackBlunt, sprPFrontBlunt}, 2, 4},
        {"sprEAttackKnife", {sprPBackCut}, 2, 4},
        {"sprEWalkM16", {sprPBackBlunt, sprPFrontBlunt}, 2, 4},  // a sprite no row names
    };
    for (const Case& c : cases) {
        objPlayerMouse* p = start(sprPWalkBat);
        p->ammo = 0;
        // The killer stands 20 px to the left of the player, which makes direction 0 the way away
        // from him.
        auto* killer = target(80, 200, assets().findSprite(c.killer));
        scrPlayerDieMelee(*killer);
        EXPECT_EQ(count<objPlayer>(), 0) << c.killer;
        objPlayerDead* body = corpse();
        ASSERT_NE(body, nullptr) << c.killer;
        EXPECT_NE(std::find(c.corpses.begin(), c.corpses.end(), body->sprite_index), c.corpses.end()) << c.killer;
        EXPECT_GE(body->image_index, c.low) << c.killer;
        EXPECT_LE(body->image_index, c.high) << c.killer;
        EXPECT_EQ(double(body->direction), 0) << "away from the killer";
        EXPECT_EQ(global.shake, 10);
        const objWeaponThrow* bat = one<objWeaponThrow>();
        ASSERT_NE(bat, nullptr) << c.killer;
        EXPECT_EQ(bat->image_index, 4);
        EXPECT_EQ(count<objMaskDrop>(), 1);
    }
}

TEST_F(Deaths, TheEmptyHandedDropNothingAndAKneelingPlayerLetsHisVictimGo) {
    // Of these poses only sprPAttackBash has a victim under the player, so only there must one
    // knocked-out body appear.
    for (SpriteId pose : {sprPWalkUnarmed, sprPAttackPunch, sprPWalkBag, sprPAttackBash}) {
        start(pose);
        scrPlayerDieMelee(*target(80, 200, sprEAttackClub));
        EXPECT_EQ(count<objWeaponThrow>(), 0) << assets().name(pose);
        EXPECT_EQ(count<objKnockedOut>(), pose == sprPAttackBash ? 1 : 0) << assets().name(pose);
    }
    // Kind 4 gives frame 27 + 4 = 31.
    start(sprPWalkThrow)->throwindex = 4;
    scrPlayerDieMelee(*target(80, 200, sprEAttackClub));
    ASSERT_NE(one<objWeaponThrow>(), nullptr);
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 31) << "a throwable is thrown as 27 + its kind";
}

TEST_F(Deaths, ADogsBiteLeavesTheEatenCorpseAndTheImmortalPlayerSurvivesBlowsAndBites) {
    start(sprPWalkKnife);
    scrPlayerDieDogBite(*target(60, 200, sprEWalkUnarmed));
    ASSERT_NE(corpse(), nullptr);
    EXPECT_EQ(corpse()->sprite_index, sprPBackEaten);
    EXPECT_EQ(corpse()->image_index, 0);
    EXPECT_EQ(count<objWeaponThrow>(), 1);

    // Both scripts strike the same player in turn, so he has to come through the blow and then the
    // bite.
    global.immortal = 1;
    start(sprPWalkKnife);
    scrPlayerDieMelee(*target(60, 200, sprEAttackClub));
    scrPlayerDieDogBite(*target(60, 200, sprEWalkUnarmed));
    EXPECT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(count<objPlayerDead>(), 0);
}

TEST_F(Deaths, ACorpseSlidingIntoAWallStopsAtOnceAndBleedsThere) {
    room("at 140 192 objSolid\n");
    auto* c = w().create<objPlayerDead>(120, 200);
    c->sprite_index = sprPBackMachinegun;
    // With nothing in the way, 20 steps of 3 px would carry the corpse from 120 to 180.
    c->direction = 0;
    c->speed = 3;
    steps(20);
    EXPECT_EQ(double(c->speed), 0);
    EXPECT_LT(c->x, 140);
    EXPECT_EQ(c->bled, 1);
    const int pools = count<objBloodPool>();
    EXPECT_GE(pools, 2);
    EXPECT_LE(pools, 4);
    steps(5);
    EXPECT_EQ(count<objBloodPool>(), pools) << "it bleeds once";
    // No death script ran in this test, so the count comes from the corpse itself, and 25 frames
    // have not raised it again.
    EXPECT_EQ(store_platform().stats["Deaths"], 1);
}

TEST_F(Deaths, TheElectrifiedCorpseTwitchesUntilOneLoopInTwentyStopsIt) {
    room("");
    auto* c = w().create<objPlayerDead>(120, 200);
    c->sprite_index = sprPBackElectrified;
    c->image_speed = 0.25;
    // The stop is drawn by chance once a loop, so the thousand steps are a generous limit and not
    // an expected time.
    steps(20 * 50);
    EXPECT_EQ(c->image_speed, 0) << "stopped within a thousand frames";
    EXPECT_EQ(count<objBloodDrop>(), 0);
}

}  // namespace

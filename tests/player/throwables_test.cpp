// Thrown bricks, bottles and darts, boiling water and fire, against enemies that stand still.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Throwables : public PlayerWorld {
protected:
    // Throws to the right. The kind is the image index: in these tests 1 is a bottle, 2 a can, 3 a
    // brick and 6 a dart.
    objThrowingWeapon* thrown(double kind, double x, double y, double speed) {
        auto* t = w().create<objThrowingWeapon>(x, y);
        t->image_index = kind;
        t->direction = 0;
        t->speed = speed;
        return t;
    }
    bool hasLabel(const std::string& l) {
        return std::find(global.bonuslist.begin(), global.bonuslist.end(), l) != global.bonuslist.end();
    }
};

TEST_F(Throwables, ABrickChainsBluntKillsWithItsHitCountAndLabel) {
    room("");
    // The men stand 30 px apart in the line of flight. Twelve steps at 12 px cover up to 144 px
    // from x = 70, enough to pass the last one at 160.
    for (double x : {100.0, 130.0, 160.0}) target(x, 200, sprEWalkUnarmed);
    global.bonustime = 5;
    thrown(3, 70, 200, 12);
    steps(12);
    EXPECT_EQ(count<objEnemy>(), 0);
    EXPECT_EQ(count<objDeadBody>(), 3);
    // The sum below holds only for a factor of 1, so the test stops here if it differs.
    ASSERT_EQ(global.factor, 1);
    // Each kill pays 800 plus 1000 times its place in the chain: 1800 + 2800 + 3800 = 8400.
    EXPECT_EQ(global.myscore, (800 + 1000) + (800 + 2000) + (800 + 3000));
    std::vector<std::string> labels;
    // Other bonuses may be in the list as well; the three of interest are picked out in their
    // order, which must follow the hit count.
    for (const std::string& l : global.bonuslist)
        if (l == "Projectile Kill" || l == "Double Hit" || l == "Triple Hit") labels.push_back(l);
    EXPECT_EQ(labels, (std::vector<std::string>{"Projectile Kill", "Double Hit", "Triple Hit"}));
    EXPECT_EQ(global.bonustime, 20) << "raised to at least 20";
    const auto& a = store_platform().achievements;
    EXPECT_NE(std::find(a.begin(), a.end(), "ACH_PLAIN_LUCK"), a.end());
}

TEST_F(Throwables, ABottleKnocksDownAndBreaksOnAWallWhereACanBounces) {
    room("at 160 184 objSolid image_yscale=2\n");
    target(100, 200, sprEWalkKnife);
    thrown(1, 80, 200, 12);
    // The man is 20 px away and the bottle flies 12 px a step, so it reaches him within two steps.
    steps(3);
    EXPECT_EQ(count<objKnockedOut>(), 1);
    EXPECT_EQ(count<objEnemy>(), 0);
    EXPECT_EQ(global.myscore, 500);

    room("at 160 184 objSolid image_yscale=2\n");
    thrown(1, 130, 200, 12);
    // The wall is 30 px ahead, reached on the third step; the fourth leaves time for the outcome.
    steps(4);
    EXPECT_EQ(count<objThrowingWeapon>(), 0);
    EXPECT_EQ(count<objBrokenBottle>() + count<objWeapon>(), 1) << "the shards, or none once baked";
    EXPECT_EQ(count<objWeapon>(), 0);

    room("at 160 184 objSolid image_yscale=2\n");
    objThrowingWeapon* can = thrown(2, 130, 200, 12);
    steps(4);
    ASSERT_EQ(count<objThrowingWeapon>(), 1);
    // The can survives the same throw: one bounce is counted and its speed has turned to the left.
    EXPECT_EQ(can->bounce, 1);
    EXPECT_LT(double(can->hspeed), 0);
}

TEST_F(Throwables, ADartPaysForEveryStepOverAnArmedEnemyAndNothingForAnUnarmedOne) {
    room("");
    objTestTarget* armed = target(100, 200, sprEWalkKnife);
    thrown(6, 94, 200, 4);
    steps(3);
    EXPECT_TRUE(exists(armed->id)) << "a dart hurts nobody";
    // The number of payments depends on how many steps the dart overlaps the man, so it is read
    // from the list and the score is checked against it at 500 each.
    const int paid = static_cast<int>(std::count(global.bonuslist.begin(), global.bonuslist.end(), "Big Balls"));
    EXPECT_GE(paid, 2);
    EXPECT_EQ(global.myscore, 500 * paid);

    room("");
    target(100, 200, sprEWalkUnarmed);
    thrown(6, 94, 200, 4);
    steps(3);
    // The score is not reset by the new room, so the total staying the same means that the unarmed
    // man added nothing.
    EXPECT_EQ(global.myscore, 500 * paid);
}

TEST_F(Throwables, BoilingWaterKillsTheFirstEnemyItTouchesAndSplashesOnWalls) {
    room("at 200 184 objSolid image_yscale=2\n");
    target(100, 200, sprEWalkShotgun);
    auto* d = w().create<objPWater>(90, 200);
    d->direction = 0;
    d->speed = 8;
    steps(3);
    EXPECT_EQ(count<objEnemy>(), 0);
    EXPECT_EQ(one<objDeadBody>()->sprite_index, sprEDeadBoiling);
    EXPECT_EQ(count<objWeaponThrow>(), 1) << "the shotgun falls";
    EXPECT_EQ(global.myscore, 0) << "a boiled enemy scores nothing";
    EXPECT_EQ(count<objPWater>(), 0);

    // Starts inside the solid at x = 200, so it must splash on its first step, without any flight.
    auto* inWall = w().create<objPWater>(205, 200);
    inWall->speed = 8;
    steps(1);
    EXPECT_EQ(count<objPWater>(), 0);
    EXPECT_GE(count<objWaterPuddle>(), 1);
}

TEST_F(Throwables, FireSetsAnEnemyAblazeButNotTheFatEnemy) {
    room("");
    target(100, 200, sprEWalkKnife);
    w().create<objBottleExplosion>(100, 200);
    // The flames come with the explosion's creation, before a step has run.
    EXPECT_EQ(count<objFlameParticle>(), 30);
    // findType gives null for a name that is not registered, so the expectation is chosen at run
    // time and the test builds either way.
    if (!findType("objBurningGuy")) {
        // Until the burning runner is built, a fire that meets an enemy says so.
        EXPECT_THROW(steps(1), std::logic_error);
        return;
    }
    steps(1);
    EXPECT_EQ(count<objEnemy>(), 0);
    EXPECT_EQ(w().count(ObjectType{findType("objBurningGuy")}), 1);
    const TypeInfo* fat = findType("objEnemyFat");
    if (!fat) GTEST_SKIP() << "the fat enemy is not built";
    // Placed right where the fire was started, so surviving is not a matter of distance.
    Instance* f = w().create(ObjectType{fat}, 100, 200);
    steps(2);
    EXPECT_TRUE(exists(f->id));
}

TEST_F(Throwables, FireBurnsTheCombatPlayerButNotAnExecution) {
    room("at 100 200 objPlayerMouse\n");
    auto* k = w().create<objPKnifeKill>(160, 200);
    // One fire on the execution and one on the player, 60 px apart, so both are tried in the same
    // step.
    w().create<objBottleExplosion>(160, 200);
    w().create<objBottleExplosion>(100, 200);
    steps(1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(count<objPlayerBurningGuy>(), 1);
    EXPECT_TRUE(exists(k->id));
}

TEST_F(Throwables, AMolotovBurstsWhenItHasSlowedToThree) {
    room("");
    auto* m = w().create<objMolotov>(100, 200);
    m->limit = 10000;
    m->direction = 0;
    m->speed = 8;
    // 8 falls by 0.1 a step: the speed is 3 after 50 steps.
    steps(50);
    EXPECT_EQ(count<objBottleExplosion>(), 0);
    // Two steps rather than one: 0.1 is not exact in binary, so after 50 subtractions the speed
    // may sit a hair off 3, and the burst may come on step 51 or 52.
    steps(2);
    EXPECT_EQ(count<objMolotov>(), 0);
    EXPECT_EQ(count<objBottleExplosion>(), 1);
}

}  // namespace

/*
 * Plays the knife execution from its start to the step that replaces it with a corpse, a blood
 * pool and the player. start() spawns the animation alone, with no player or victim in the room,
 * and the tests step to fixed frames: blood at step 27, the end at step 48. The last two tests put
 * a wall where the player would reappear, with global.executionx and executiony as the point to
 * fall back to.
 */
#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class KnifeExecution : public CombatWorld {
protected:
    objPKnifeKill* start(double x, double y, double angle) {
        auto* k = spawn<objPKnifeKill>(x, y);
        k->image_angle = angle;
        k->maskon = 1;
        return k;
    }
};

TEST_F(KnifeExecution, EndsWithACorpseAPoolAndThePlayerBackOnHisFeet) {
    room("");
    global.factor = 3;
    // Starts above the 240 expected at the end, so the test sees the finish bring a longer combo
    // time down.
    global.combotime = 300;
    start(100, 100, 0);
    // One step short of the end: nothing may have been handed over yet.
    steps(47);
    ASSERT_EQ(count<objPKnifeKill>(), 1);
    EXPECT_EQ(count<objDeadBody>(), 0);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    steps(1);
    EXPECT_EQ(count<objPKnifeKill>(), 0);
    auto* c = one<objDeadBody>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sprite_index, sprEFrontSlit);
    EXPECT_TRUE(c->image_index == 0 || c->image_index == 1);
    EXPECT_EQ(c->x, 100);
    EXPECT_EQ(double(c->speed), 0);
    auto* pool = one<objBloodPool>();
    ASSERT_NE(pool, nullptr);
    // The pool lies 24 px ahead of the corpse along the kill's angle of 0.
    EXPECT_NEAR(pool->x, 124, 1e-9);
    EXPECT_NEAR(pool->y, 100, 1e-9);
    auto* p = one<objPlayerMouse>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprite_index, sprPWalkKnife);
    EXPECT_EQ(p->reload, 30 - 1) << "30, less the frame drawn since";
    EXPECT_EQ(p->x, 100) << "over open floor it stays where the victim lay";
    EXPECT_EQ(one<objScore>()->text, "+1800pts");
    // With factor 3 this is 600 a point of factor, split into 600 of killscore and 1200 of
    // boldscore.
    EXPECT_EQ(global.myscore, 1800);
    EXPECT_EQ(global.killscore, 600);
    EXPECT_EQ(global.boldscore, 1200);
    EXPECT_EQ(global.combotime, 240);
    EXPECT_EQ(global.combo, 1);
    // Asserted, since slot 0 of killx means something only once a kill is recorded.
    ASSERT_EQ(global.kills, 1);
    EXPECT_EQ(global.killx[0], 100);
    EXPECT_EQ(global.bonuslist, std::vector<std::string>{"Execution"});
}

TEST_F(KnifeExecution, TheBloodStageFiresOnceAtFrameFour) {
    room("");
    // Angle 90 points up the screen, where y falls, so blood 18 px ahead lies at y 82.
    start(100, 100, 90);
    steps(26);
    EXPECT_EQ(count<objBloodSquirt>(), 0);
    steps(1);
    const int squirts = count<objBloodSquirt>();
    EXPECT_GE(squirts, 2);
    EXPECT_LE(squirts, 3);
    for (auto* s : w().all<objBloodSquirt>()) EXPECT_NEAR(s->y, 100 - 18, 1.0) << "18 px ahead";
    int later = 0;
    // Twenty more steps end at step 47, the last before the animation is replaced.
    for (int n = 0; n < 20; ++n) {
        const int before = count<objBloodSquirt>();
        steps(1);
        // Only rises are added up, so that squirts which vanish meanwhile do not cancel new ones.
        later += std::max(0, count<objBloodSquirt>() - before);
    }
    EXPECT_EQ(later, 0);
}

TEST_F(KnifeExecution, APlayerThatWouldStandInAWallGoesBackToWhereTheFinishBegan) {
    room("at 92 92 objSolid\n");
    global.executionx = 40;
    global.executiony = 60;
    start(100, 100, 0);
    steps(48);
    auto* p = one<objPlayerMouse>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 40);
    EXPECT_EQ(p->y, 60);
    // Half a turn back from the kill's angle of 0, compared as a plain number: 180 would not
    // match.
    EXPECT_EQ(global.angle, -180);
}

TEST_F(KnifeExecution, ThePushOutFreesAPlayerThatStillTouchesAWall) {
    // The wall reaches into the player's place from the right; the start point lies in it too.
    room("at 104 80 objSolid image_yscale=3\n");
    // The fallback point is blocked as well, so moving the player there is not enough and he must
    // also be pushed out.
    global.executionx = 108;
    global.executiony = 100;
    start(100, 100, 0);
    steps(48);
    auto* p = one<objPlayerMouse>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->place_free(p->x, p->y));
    EXPECT_LT(p->x, 108);
    // The push goes left and may cover 16 px at most, which leaves him between x 92 and 108.
    EXPECT_GE(p->x, 108 - 16);
}

}  // namespace

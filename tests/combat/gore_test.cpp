/*
 * Follows blood and body pieces from flight to rest, and from there into the floor layers or into
 * a wait. Small particles bake when a layer exists, pools bake after spreading, and larger pieces
 * wait for pools to go. floorRoom() therefore gives the tests where things vanish, and room()
 * without objSurfacer the ones where splats must stay to be counted. The last tests check how much
 * the scripts and chunks spawn and where the pieces fly.
 */
#include <vector>

#include "core/surfaces.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class Gore : public CombatWorld {
protected:
    int settledParticles() {
        return count<objBloodDrop>() + count<objBloodSplat>() + count<objBloodDrop2>() + count<objBloodSplat2>();
    }
};

TEST_F(Gore, ADropAtRestBecomesASplatThatBakesOnceSpread) {
    floorRoom();
    spawn<objBloodDrop>(100, 100);
    // A drop spawned without speed is already at rest, so its first step turns it into a splat.
    steps(1);
    EXPECT_EQ(count<objBloodDrop>(), 0);
    ASSERT_EQ(count<objBloodSplat>(), 1);
    steps(30);
    EXPECT_EQ(count<objBloodSplat>(), 0);
    EXPECT_EQ(one<objSurfacer>()->save, 1);
}

TEST_F(Gore, ADropBelowItsStopSpeedStopsAndBakesAtOnce) {
    floorRoom();
    auto* d = spawn<objBloodDrop2>(100, 100);
    // Half of the drop's own limit, so the drop is moving and still counts as stopped.
    d->speed = d->speedlimit / 2;
    steps(1);
    EXPECT_EQ(count<objBloodDrop2>(), 0);
}

// Baking waits for a missing floor layer instead of drawing into nothing; the manager makes it again.
TEST_F(Gore, SettledBloodWaitsForAMissingFloor) {
    room("");
    ASSERT_FALSE(surface_exists(global.surf3));
    spawn<objBloodDrop2>(100, 100);
    // Set forward to frame 2, so that the missing layer is what holds the splat back and not its
    // spreading.
    spawn<objBloodSplat2>(120, 100)->image_index = 2;
    steps(5);
    EXPECT_EQ(settledParticles(), 2);
    spawn<objSurfacer>(0, 0);
    // Both particles were ready, so they go within two steps of the manager's arrival.
    steps(2);
    EXPECT_EQ(settledParticles(), 0);
}

TEST_F(Gore, WithBloodAndBakingOffSplatsVanishPoolsStayAndSlidingPiecesWait) {
    floorRoom();
    // Switched off after floorRoom(), so the layers exist and the settings alone decide what
    // happens.
    global.blood = 0;
    global.surfaces = 0;
    spawn<objBloodDrop>(100, 100);
    spawn<objBloodDrop2>(110, 100);
    auto* pool = spawn<objBloodPool>(200, 100);
    auto* guts = spawn<objGuts2>(50, 50);
    guts->speed = 2;
    steps(300);
    EXPECT_EQ(settledParticles(), 0);
    EXPECT_TRUE(w().exists(pool->id));
    // The pool has finished spreading and simply stays, as there is no baking to remove it.
    EXPECT_EQ(pool->image_speed, 0);
    EXPECT_TRUE(w().exists(guts->id));
    // The pool lay well away from the guts, yet they go within two steps of its end: a pool
    // elsewhere in the room holds them back too.
    pool->instance_destroy();
    steps(2);
    EXPECT_EQ(count<objGuts2>(), 0);
}

TEST_F(Gore, TheBoilingPotsWaterNeverBakes) {
    floorRoom();
    auto* water = spawn<objBloodPool>(100, 100);
    water->image_index = 19;
    water->image_blend = 16776960;
    // An ordinary pool for comparison: it bakes within the same 300 steps, so the time was long
    // enough.
    auto* blood = spawn<objBloodPool>(200, 100);
    const Id bloodId = blood->id;
    steps(300);
    EXPECT_TRUE(w().exists(water->id));
    EXPECT_FALSE(w().exists(bloodId));
}

TEST_F(Gore, ABodyPartBakesOnlyOnceItsPoolHasBakedAndItsWaitIsOver) {
    floorRoom();
    auto* part = spawn<objBodyPart>(100, 100);
    const Id id = part->id;
    steps(1);
    ASSERT_EQ(count<objBloodPool>(), 1);
    const Id pool = one<objBloodPool>()->id;
    int poolGone = 0, partGone = 0;
    // n is the number of steps since the part was spawned; it starts at 2 because the step that
    // made the pool has already run.
    for (int n = 2; n <= 400 && !partGone; ++n) {
        steps(1);
        if (!poolGone && !w().exists(pool)) poolGone = n;
        if (!w().exists(id)) partGone = n;
    }
    ASSERT_GT(partGone, 0);
    EXPECT_GE(partGone, 101);
    EXPECT_GE(partGone, poolGone);
}

TEST_F(Gore, ASquirtsSplatsCreepFromItsFarEndTowardTheWound) {
    room("");
    auto* s = spawn<objBloodSquirt>(100, 100);
    s->sprite_index = sprBloodSquirt1;
    s->image_angle = 0;
    steps(60);
    std::vector<double> xs;  // in the order they were made; without a floor they stay
    for (auto* p : w().all<objBloodSplat>()) xs.push_back(p->x);
    ASSERT_GE(xs.size(), 2u);
    // The sum is 128: the first splat lies more than 28 px out from the wound at x 100.
    EXPECT_GT(xs.front(), 100 + 38 - 2 - 8);
    EXPECT_LT(xs.back(), xs.front());
}

TEST_F(Gore, TheMask22ScriptsDoNothingWithoutTheMask) {
    room("");
    scrGoreBash(100, 100, 0, true, true);
    scrGoreCut(100, 100, 0, true);
    scrGoreShot(100, 100, 0, 110, 100, true);
    scrGoreShotgun(100, 100, 0, true, 90, 100, 180, true, true);
    // The room was empty, so a single particle from one of the four scripts would show here.
    EXPECT_EQ(w().instanceCount(), 0u);
    global.maskindex = 22;
    // The same call as before, now with the mask on, so the difference is the mask's alone.
    scrGoreCut(100, 100, 0, true);
    EXPECT_EQ(count<objBloodDrop2>(), 18);
    EXPECT_EQ(count<objBloodSmoke2>(), 6);
    EXPECT_EQ(count<objBloodHit>(), 12);
    EXPECT_EQ(count<objGuts2>(), 8);
    EXPECT_EQ(count<objBloodCut>(), 1);
    EXPECT_GE(count<objBloodSplat2>(), 2);
    EXPECT_LE(count<objBloodSplat2>(), 4);
}

TEST_F(Gore, ABrainChunksPiecesScatterWithin45DegreesOfTheXAxis) {
    room("");
    auto* c = spawn<objBrainChunk2>(100, 100);
    // The chunk flies at 200 degrees, far from the x axis, which shows that its pieces do not take
    // over its heading.
    c->direction = 200;
    c->speed = 2;
    c->dist = 3;
    steps(2);
    ASSERT_GE(count<objBrains2>(), 2);
    ASSERT_LE(count<objBrains2>(), 5);
    // angle_difference wraps around, so a piece at 330 degrees counts as 30 off the axis and
    // passes.
    for (auto* b : w().all<objBrains2>()) EXPECT_LE(std::abs(angle_difference(b->direction, 0)), 45);
    EXPECT_EQ(count<objBloodDrop2>(), 8);
}

}  // namespace

/*
 * Fires bullets along one horizontal line at walls, glass, gates and doors, and checks where they
 * stop, what they break and what they leave behind. fire() puts a bullet on the line and flight()
 * steps the world until it is gone, so the flying tests are a room layout, a shot and a count of
 * the remains. The last two tests call the door functions directly, with no bullet in the room, to
 * pin down push and swing numbers.
 */
#include <cmath>

#include "engine/geometry.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "tests/combat/combat_world.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class Bullets : public CombatWorld {
protected:
    // A bullet fired rightward along y = 104.
    template <class B = objBullet>
    B* fire(double x = 100, double speed = 16) {
        // The pointer is good only while the bullet lives, so a test that waits for its end keeps
        // the id instead. At the default speed of 16 the bullet stands at x 116, 132, 148 and 164
        // after the first four steps.
        auto* b = spawn<B>(x, 104);
        b->direction = 0;
        b->speed = speed;
        b->image_angle = 0;
        return b;
    }
    // Steps until the bullet is gone or `limit` frames have passed; the frames taken.
    int flight(Id bullet, int limit = 60) {
        // A result equal to the limit does not tell whether the bullet is gone, so callers that
        // care ask exists() afterwards.
        int n = 0;
        while (w().exists(bullet) && n < limit) {
            steps(1);
            ++n;
        }
        return n;
    }
};

TEST_F(Bullets, AWallStopsTheBulletAtContactWithSplintersFlyingBack) {
    room("at 200 96 objSolid\n");
    const Id b = fire()->id;
    flight(b);
    EXPECT_FALSE(w().exists(b));
    ASSERT_EQ(count<objHit>(), 1);
    // Flush against the wall's face at x 200 (the bullet reaches 10 px ahead): the impact 14 px on.
    EXPECT_NEAR(one<objHit>()->x, 190 + 14, 1e-6);
    EXPECT_EQ(count<objSmokeHit>(), 1);
    ASSERT_EQ(count<objDebris>(), 4);
    // A cosine below -0.6 keeps the splinters within about 53 degrees of straight left, back
    // toward the shooter.
    for (auto* d : w().all<objDebris>()) EXPECT_LT(geo::dcos(d->direction), -0.6);
}

TEST_F(Bullets, SoftWallsLetItThroughAndKeepTheFirstEntryPoint) {
    room("at 150 96 objWallSoftV\nat 200 96 objWallSoftV\n");
    auto* b = fire();
    const Id id = b->id;
    steps(4);  // into the first wall (x 155 to 161) at x 148, out of it after x 164
    EXPECT_EQ(b->passed, 1);
    // The stored point is the bullet's place one step before contact, 148 - 16 = 132, and the
    // second wall must not overwrite it.
    EXPECT_EQ(b->dirx, 148 - 16);
    EXPECT_EQ(b->diry, 104);
    steps(4);  // and through the second
    ASSERT_TRUE(w().exists(id));
    EXPECT_EQ(b->dirx, 132);
    // Sixteen splinters are four frames of contact, two at each wall.
    EXPECT_EQ(count<objDebris>(), 16) << "four splinters every frame of contact";
    flight(id);
    EXPECT_FALSE(w().exists(id)) << "gone once out of the room";
    EXPECT_EQ(count<objWallSoftV>(), 2);
}

TEST_F(Bullets, GlassBreaksAndCountsAWindowForThePlayersSideOnly) {
    room("at 150 96 objGlassPanelV\nat 250 96 objGlassPanelV\n");
    auto* b = fire();
    auto* e = fire<objEBullet>(230);
    const Id id = b->id;
    // Four steps carry the bullets 64 px, from 100 to 164 and from 230 to 294, so both have
    // crossed their own pane.
    steps(4);
    EXPECT_EQ(count<objGlassPanelVBroken>(), 2);
    EXPECT_EQ(count<objGlassPanelV>(), 0);
    EXPECT_EQ(count<objShard>(), 48);
    EXPECT_TRUE(w().exists(id));
    EXPECT_TRUE(w().exists(e->id));
    // Two panes broke, yet the statistic rose by one: the objEBullet's pane is not counted.
    EXPECT_EQ(store_platform().stats["Windows"], 1);
}

TEST_F(Bullets, AShutGateStopsBulletsAndAnOpenOneLetsThemPass) {
    room("at 200 96 objGate\n");
    const Id shut = fire()->id;
    flight(shut);
    EXPECT_EQ(count<objDebris>(), 4);
    // An open gate is given here by two fields together, solid off and the picture on frame 1.
    one<objGate>()->solid = false;
    one<objGate>()->image_index = 1;
    const Id open = fire()->id;
    // The edge at x 320 is 220 px away, 14 steps at 16 px, while a stop at the gate would end the
    // flight in about half that.
    EXPECT_GT(flight(open), 10) << "on to the room's edge";
    EXPECT_EQ(count<objDebris>(), 4) << "no impact at an open gate";
}

TEST_F(Bullets, ADoorStopsTheBulletAndTakesItsPushUnlessLocked) {
    for (bool locked : {false, true}) {
        make(WorldOptions{});
        room("at 200 90 objDoorV\n");
        auto* d = one<objDoorV>();
        // The door's solid flag stands for its lock here: a solid door stops the bullet without
        // taking the push.
        d->solid = locked;
        const Id b = fire()->id;
        flight(b);
        EXPECT_FALSE(w().exists(b));
        EXPECT_NEAR(d->swingspeed, locked ? 0 : 3.2, 1e-9) << "pushed by 0.2 of its 16 px";
        EXPECT_EQ(count<objDebris>(), 0) << "no splinters from a door";
    }
}

TEST_F(Bullets, AShotMarksAFastSwingAsTheShootersUnlessTheDoorIsAlreadyFast) {
    // Swing before the shot, push, and the expected swing and swinger after it. The rows at -5 and
    // -8.5 show that a door still takes a push at 5 but no longer at 8.5.
    struct Row {
        double swing, push;
        double after;
        double swinger;
    } rows[] = {
        {1, 3.2, 4.2, 1},      // a push past 3.5 is the player's swing
        {-5, 3.2, -1.8, 0},    // slowed below 3.5: nobody's
        {-8.5, 3.2, -8.5, 0},  // already fast: it only stops the bullet
        {-1, -3.2, -4.2, 1},   // fast the other way is the player's too
    };
    room("at 200 90 objDoorV\n");
    auto* d = one<objDoorV>();
    for (const Row& r : rows) {
        d->swingspeed = r.swing;
        // Cleared for each row, so that a swinger left by an earlier row cannot pass for this
        // one's result.
        d->swinger = 0;
        doorTakeShot(*d, r.push, 1);
        EXPECT_NEAR(d->swingspeed, r.after, 1e-9) << "swing " << r.swing;
        EXPECT_EQ(d->swinger, r.swinger) << "swing " << r.swing;
    }
}

TEST_F(Bullets, PushesByDoorKindAndSide) {
    // The push is 0.2 of one speed component: V doors use h (0.2 * 10 = 2) and H doors use v (0.2
    // * 5 = 1). The sign turns over between a door and its 2 variant, and objDoorH starts from the
    // negative one.
    struct Row {
        ObjectType door;
        double h, v;
        double player, enemy;
    } rows[] = {
        {obj<objDoorV>(), 10, 5, 2, 2},   {obj<objDoorV2>(), 10, 5, -2, -2},
        {obj<objDoorH>(), 10, 5, -1, -1}, {obj<objDoorH2>(), 10, 5, 1, 1},
    };
    room("");
    for (const Row& r : rows) {
        Instance* d = w().create(r.door, 0, 0);
        EXPECT_NEAR(bulletDoorPush(*d, r.h, r.v), r.player, 1e-9) << d->typeInfo().name;
        EXPECT_NEAR(bulletDoorPush(*d, r.h, r.v), r.enemy, 1e-9) << d->typeInfo().name << ": the same for enemies";
    }
}

}  // namespace

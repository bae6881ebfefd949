#include <cmath>

#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

struct objTestIdleSitter : objEnemyIdle {
    VM_CLASS(objTestIdleSitter, objEnemyIdle)
};
VM_REGISTER(objTestIdleSitter)
struct objTestPostGuard : objEnemy {
    VM_CLASS(objTestPostGuard, objEnemy)
};
VM_REGISTER(objTestPostGuard)

class KnockedOut : public EnemyWorld {
protected:
    objKnockedOut* body(double x, double y, double dir, double speed, ObjectType type = obj<objEnemy>()) {
        auto* k = w().create<objKnockedOut>(x, y);
        k->type_ = type;
        k->direction = dir;
        k->angle = dir;
        k->speed = speed;
        return k;
    }
};

// A body slides to rest, lies out its wait, and gets up unarmed as its kind, its post where it was struck.
TEST_F(KnockedOut, ABodyGetsUpUnarmedAsItsKindAfterItsWait) {
    struct Row {
        ObjectType type, risesAs;
    } rows[] = {{obj<objEnemy>(), obj<objEnemy>()},
                {obj<objTestPostGuard>(), obj<objTestPostGuard>()},
                {obj<objTestIdleSitter>(), obj<objEnemy>()}};
    for (const Row& r : rows) {
        fresh();
        room("");
        auto* k = body(200, 200, 30, 2, r.type);
        const double wait = k->reload;
        EXPECT_GE(wait, 100);
        EXPECT_LT(wait, 220);
        // Twenty frames of sliding at friction 0.1, then the wait, then the get-up animation.
        steps(20 + static_cast<int>(std::floor(wait)) - 1);
        ASSERT_EQ(count<objKnockedOut>(), 1);
        EXPECT_EQ(k->image_speed, 0);
        EXPECT_EQ(count<objEnemy>(), 0);
        const double restX = k->x, restY = k->y;
        EXPECT_GT(restX, 215);
        steps(40);
        EXPECT_EQ(count<objKnockedOut>(), 0);
        auto* up = one<objEnemy>();
        ASSERT_NE(up, nullptr);
        EXPECT_TRUE(up->isExactly(r.risesAs));
        EXPECT_EQ(up->sprite_index, sprEWalkUnarmed);
        EXPECT_EQ(up->startx, 200);
        EXPECT_EQ(up->starty, 200);
        EXPECT_NEAR(up->x, restX, 2);
        EXPECT_NEAR(up->y, restY, 2);
    }
}

TEST_F(KnockedOut, ARisenEnemyThatWouldStandInAWallGoesToItsPost) {
    room("at 192 192 objWallHeavyH\n");
    auto* k = body(100, 100, 0, 0);
    k->x = 200;
    k->y = 200;  // lying over the wall's cell, as a carried body might
    k->image_speed = 0.35;
    k->image_index = 7.9;
    steps(1);
    auto* up = one<objEnemy>();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->x, 100);
    EXPECT_EQ(up->y, 100);
}

// A one-way line in a doorway holds the player below it. A man struck above the door who slid onto the line
// used to be sent back to his post above it when he got up, where the line held him out of the player's reach
// for good. He gets up where he lay and can walk down through the door; the player still cannot go up.
TEST_F(KnockedOut, AManWhoGetsUpOnAOneWayLineIsNotShutOutBeyondIt) {
    room("at 0 224 objWallHeavyH image_xscale=10\nat 192 224 objWallHeavyH image_xscale=28\n"
         "at 160 224 objHorBarrier ylimit=1 image_xscale=2\n");
    objPlayer* p = hero(176, 320);
    auto* k = body(176, 196, 0, 0);
    k->y = 234;  // slid down onto the line
    k->reload = 5;
    for (int f = 0; f < 400 && count<objKnockedOut>() > 0; ++f) steps(1);
    ASSERT_EQ(count<objKnockedOut>(), 0);
    auto* up = one<objEnemy>();
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(one<objHorBarrier>()->solid) << "the line holds the player below";
    EXPECT_FALSE(p->place_free(176, 234)) << "the player cannot step onto it";
    EXPECT_NEAR(up->y, 234, 2) << "he got up where he lay, not at his post beyond the line";
    EXPECT_TRUE(up->place_free(176, 260)) << "and can come down through the door";
}

// Knocked at 30 degrees into a wall that runs north to south, a body stops against it, turns square to it
// and leans; a leaning body dies to a bullet, which flies on, and a plain or police body does not.
TEST_F(KnockedOut, ABodyStoppedAgainstAWallLeansAndABulletKillsItOnlyThen) {
    struct Row {
        bool wall, police;
        SpriteId pose;
        bool dies;
    } rows[] = {{true, false, sprEGetUpLean, true}, {false, false, sprEGetUp, false},
                {true, true, sprPoliceGetUp, false}};
    for (const Row& r : rows) {
        fresh();
        room(r.wall ? "at 230 100 objWallHeavyV image_yscale=12\n" : "");
        global.factor = 1;
        auto* k = body(200, 200, 30, 3);
        if (r.police) k->sprite_index = sprPoliceGetUp;
        steps(40);
        EXPECT_EQ(double(k->speed), 0);
        EXPECT_EQ(k->sprite_index, r.pose);
        if (r.wall) {
            EXPECT_EQ(k->angle, 0);  // square to the wall, police or not
            EXPECT_FALSE(k->place_meeting(k->x, k->y, obj<objSolid>()));
        }
        // Upright, so that the bullet itself stays clear of the wall.
        auto* b = w().create<objBullet>(k->x, k->y);
        b->image_angle = 90;
        const Id bullet = b->id;
        steps(1);
        EXPECT_EQ(count<objKnockedOut>(), r.dies ? 0 : 1);
        EXPECT_TRUE(w().exists(bullet));
        if (r.dies) {
            auto* c = one<objDeadBody>();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->sprite_index, sprEDeadLean);
            EXPECT_GE(c->image_index, 1);
            EXPECT_LE(c->image_index, 5);
            EXPECT_EQ(global.myscore, 200);
            EXPECT_EQ(global.killscore, 100);
            EXPECT_EQ(global.combo, 1);
        }
    }
}

TEST_F(KnockedOut, AHeavySwingKillsALeaningBodyAgainstTheWallAndAPunchDoesNot) {
    struct Row {
        SpriteId swing;
        double left;
        bool dies;
    } rows[] = {{sprPAttackBat, -1, true}, {sprPAttackClub, 1, true}, {sprPAttackPunch, 1, false}};
    for (const Row& r : rows) {
        fresh();
        room("at 230 100 objWallHeavyV image_yscale=12\n");
        auto* k = body(200, 200, 30, 3);
        steps(40);
        ASSERT_EQ(k->sprite_index, sprEGetUpLean);
        const double standX = k->x - 24;
        auto* p = hero(standX, k->y);
        p->sprite_index = r.swing;
        p->dir = 0;
        p->left = r.left;
        steps(1);
        EXPECT_EQ(p->x, standX);  // put back where it stood
        EXPECT_EQ(count<objKnockedOut>(), r.dies ? 0 : 1);
        if (r.dies) {
            auto* c = one<objDeadBody>();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->sprite_index, sprEDeadWall);
            EXPECT_GE(c->image_index, 3);
            EXPECT_LE(c->image_index, 8);
            EXPECT_EQ(c->image_yscale, r.left);
        }
    }
}

}  // namespace

#include <cmath>

#include "core/core.hpp"
#include "engine/geometry.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

class Pursuit : public EnemyWorld {};

// A standing enemy notices the player only within its range; a walking one at any distance, and engages 15
// frames after the look.
TEST_F(Pursuit, AStandingEnemyNoticesOnlyWithinRangeAWalkingOneAtAnyDistance) {
    struct Row {
        double distance, speed, mask;
        bool notices;
    } rows[] = {{230, 0, 0, false}, {210, 0, 0, true}, {230, 1, 0, true}, {150, 0, 18, false},
                {90, 0, 18, true}};
    for (const Row& r : rows) {
        fresh();
        room("");
        global.maskindex = r.mask;
        hero(100 + r.distance, 400);
        auto* e = enemy(100, 400);
        e->direction = 90;
        e->speed = r.speed;
        steps(1);
        EXPECT_EQ(e->alertwait, r.notices ? 14 : -1) << r.distance << " " << r.speed << " " << r.mask;
        steps(15);
        EXPECT_EQ(e->alert, r.notices ? 1 : 0) << r.distance << " " << r.speed << " " << r.mask;
    }
}

TEST_F(Pursuit, AnEngagedGunmanFiresEveryReloadPlusOneFrames) {
    room("");
    hero(160, 200);
    auto* e = enemy(100, 200, sprEWalkShotgun, 6);
    e->alert = 1;
    e->reload = 0;
    steps(1);
    EXPECT_EQ(e->ammo, 5);
    EXPECT_EQ(count<objEBullet>(), 8);
    steps(60);
    EXPECT_EQ(e->ammo, 5);
    steps(1);
    EXPECT_EQ(e->ammo, 4);
    steps(61 * 4);
    EXPECT_EQ(e->ammo, 0);
    EXPECT_EQ(e->alert, 1);  // dry, he keeps closing in and looking
}

// Seen, then lost behind a wall, an engaged gunman pursues along the grid round the wall to the spot where
// the player was last seen, and searches there.
TEST_F(Pursuit, ALostPlayerIsPursuedAlongTheGridToWhereHeWasLastSeen) {
    // A wall down the room with a gap at the bottom, and a walled corner where the player hides afterwards.
    room("at 320 0 objWallHeavyV image_yscale=25\n"
         "at 544 64 objWallHeavyH image_xscale=6\nat 544 0 objWallHeavyV image_yscale=4\n");
    auto* p = hero(440, 100);
    auto* e = enemy(200, 100);
    e->alert = 1;
    steps(1);
    ASSERT_EQ(e->alert, 3);
    ASSERT_TRUE(e->path.running());
    p->x = 600;
    p->y = 30;
    int frames = 0;
    bool overlapped = false;
    for (; frames < 900 && e->alert != 0; ++frames) {
        steps(1);
        overlapped = overlapped || e->place_meeting(e->x, e->y, obj<objSolid>());
    }
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(e->alert, 0);
    EXPECT_EQ(e->sprite_index, sprESearchM16);
    EXPECT_LT(point_distance(e->x, e->y, 440, 100), 20);
    // The search plays once where it stands and gives way to the walk sprite.
    steps(60);
    EXPECT_EQ(e->sprite_index, sprEWalkM16);
    EXPECT_LT(point_distance(e->x, e->y, 440, 100), 20);
}

TEST_F(Pursuit, AChaseWithNoRouteLeavesTheEnemyUnaware) {
    room("at 300 160 objWallHeavyH image_xscale=5\nat 300 240 objWallHeavyH image_xscale=5\n"
         "at 300 176 objWallHeavyV image_yscale=4\nat 364 176 objWallHeavyV image_yscale=4\n");
    auto* e = enemy(100, 100);
    e->alert = 3;
    scrChase(*e, e->my_path, 340, 208);  // sealed in the box
    EXPECT_EQ(e->alert, 0);
    EXPECT_FALSE(e->path.running());
}

}  // namespace

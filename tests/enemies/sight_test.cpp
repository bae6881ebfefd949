#include <string>

#include "core/core.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

class Sight : public EnemyWorld {};

// The looker at (100, 200) looks at (300, 200) across whatever stands at x = 200.
TEST_F(Sight, WallsSoftWallsAndEveryDoorBlockWhileGlassLetsThrough) {
    struct Row {
        const char* between;
        int seen;
    } rows[] = {
        {"", 0},
        {"at 200 192 objGlassPanelV\n", 2},
        {"at 200 192 objGlassPanelVBroken\n", 2},
        {"at 200 192 objGlassPanelV\nat 240 192 objWallSoftV\n", 1},
        {"at 240 192 objWallSoftV\nat 200 192 objGlassPanelV\n", 1},
        {"at 206 184 objDoorV\n", 1},
        {"at 206 184 objDoorV solid=1\n", 1},
        {"at 200 192 objWallHeavyV\n", 1},
        {"at 200 192 objWallBrickV\n", 1},
    };
    for (const Row& r : rows) {
        fresh();
        room(r.between);
        auto* looker = enemy(100, 200);
        EXPECT_EQ(scrLook(*looker, 300, 200, 4), r.seen) << r.between;
        EXPECT_EQ(global._check, r.seen) << r.between;
        // The doors are back as they were; soft walls are left solid, as movement tests want them.
        for (objDoorV* d : w().all<objDoorV>()) EXPECT_EQ(d->solid, std::string(r.between).find("solid=1") != std::string::npos);
        for (objWallSoftV* s : w().all<objWallSoftV>()) EXPECT_TRUE(s->solid);
    }
}

TEST_F(Sight, ATargetNearerThanTenPixelsIsAlwaysClear) {
    room("at 184 192 objWallHeavyV\n");
    auto* looker = enemy(180, 200);
    EXPECT_EQ(scrLook(*looker, 189, 200, 4), 0);
    EXPECT_EQ(scrLook(*looker, 195, 200, 4), 1);
}

TEST_F(Sight, LineTestsStartOneStepOutAndSeeNonSolidKinds) {
    room("at 80 192 objWallHeavyV\nat 200 192 objWallSoftV\n");
    auto* e = enemy(100, 200);
    // The wall the caller stands against, behind it, is not met; the soft wall on the line is, solid or not.
    EXPECT_EQ(scrCollisionLine(*e, e->x, e->y, 180, 200, 4, obj<objSolid>()), 0);
    EXPECT_EQ(scrCollisionLine(*e, e->x, e->y, 300, 200, 4, obj<objWallSoftV>()), 1);
    EXPECT_EQ(scrCollisionLineExt(*e, e->x, e->y, 300, 200, 4, obj<objDoorV>(), obj<objGlassPanelH>(),
                                  obj<objWallSoftV>()),
              1);
    EXPECT_EQ(scrCollisionLine(*e, e->x, e->y, 180, 200, 4, obj<objWallSoftV>()), 0);
}

TEST_F(Sight, BehindIsMoreThanNinetyDegreesOffTheHeading) {
    struct Row {
        double fromTarget, heading;
        int behind;
    } rows[] = {
        {0, 0, 1},      // the target straight behind
        {0, 180, 0},    // straight ahead
        {270, 0, 0},    // exactly to the side counts as in front
        {270, 180, 0},
        {270, 269, 1},
        {200, 0, 0},    // the target ahead a little to one side (b below 90)
        {200, 150, 1},
        {100, 100, 1},  // b above 270
        {100, 270, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(scrCheckBack(r.fromTarget, r.heading), r.behind) << r.fromTarget << " " << r.heading;
}

// An unaware gunman looks at his next counted look: through glass he turns alerted at once, stands and fires
// through it once his reload runs out; through a wall he never notices.
TEST_F(Sight, AGunmanSeesThePlayerThroughGlassAndNotThroughAWall) {
    struct Row {
        const char* between;
        bool sees;
    } rows[] = {{"at 200 192 objGlassPanelV\n", true}, {"at 200 192 objWallHeavyV\n", false}};
    for (const Row& r : rows) {
        fresh();
        room(r.between);
        hero(300, 200);
        auto* e = enemy(150, 200, sprEWalkSilencer, 13);
        steps(1);
        EXPECT_EQ(e->alert, r.sees ? 2 : 0) << r.between;
        EXPECT_EQ(e->alertwait, -1) << r.between;
        steps(40);
        EXPECT_EQ(count<objEBullet>() > 0 || e->ammo < 13, r.sees) << r.between;
        EXPECT_EQ(double(e->speed), 0) << r.between;
    }
}

}  // namespace

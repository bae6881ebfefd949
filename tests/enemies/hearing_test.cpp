#include <vector>

#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

class Hearing : public EnemyWorld {
protected:
    // Gunmen in a row left of the player at (400, 240), at these distances.
    std::vector<objEnemy*> row(std::initializer_list<double> distances) {
        std::vector<objEnemy*> out;
        for (double d : distances) out.push_back(enemy(400 - d, 240));
        return out;
    }
    static bool sent(const objEnemy* e) { return e->alert == 2 && e->path.running(); }
};

TEST_F(Hearing, AShotIsHeardWithinRangeAndOnlyTheThreeShortestRoutesAreSent) {
    room("");
    hero(400, 240);
    auto near = row({30, 60, 90});
    auto far = row({280, 295, 320});
    scrHearPlayer();
    for (objEnemy* e : near) EXPECT_TRUE(sent(e)) << 400 - e->x;
    for (objEnemy* e : far) EXPECT_FALSE(sent(e)) << 400 - e->x;
    EXPECT_EQ(far[2]->alert, 0);
}

TEST_F(Hearing, TheWornMaskShortensTheRangeTo100) {
    room("");
    global.maskindex = 12;
    hero(400, 240);
    auto gunmen = row({90, 150});
    scrHearPlayer();
    EXPECT_TRUE(sent(gunmen[0]));
    EXPECT_FALSE(sent(gunmen[1]));
}

TEST_F(Hearing, EngagedUnarmedSurrenderedAndUnreachableEnemiesDoNotCome) {
    // A sealed box at the left holds one gunman.
    room("at 16 160 objWallHeavyH image_xscale=5\nat 16 240 objWallHeavyH image_xscale=5\n"
         "at 16 176 objWallHeavyV image_yscale=4\nat 80 176 objWallHeavyV image_yscale=4\n");
    hero(300, 240);
    auto* engaged = enemy(250, 240);
    engaged->alert = 1;
    auto* unarmed = enemy(260, 240, sprEWalkUnarmed);
    auto* surrendered = enemy(270, 240, sprEGiveUp);
    auto* boxed = enemy(56, 208);
    scrHearPlayer();
    EXPECT_EQ(engaged->alert, 1);
    EXPECT_FALSE(engaged->path.running());
    for (objEnemy* e : {unarmed, surrendered, boxed}) EXPECT_FALSE(sent(e)) << e->x;
}

// An enemy that is heard but not sent keeps the route it was walking, and its own route plan.
TEST_F(Hearing, AnEnemyNotSentKeepsItsRoute) {
    room("");
    hero(400, 240);
    auto near = row({30, 60, 90});
    auto* walker = enemy(200, 240);
    walker->startx = 200;
    walker->starty = 400;
    scrReturn(*walker, walker->my_path);
    ASSERT_TRUE(walker->path.running());
    const auto route = walker->path.route;
    const PathPoint goal = walker->my_path.point(walker->my_path.size() - 1);
    scrHearPlayer();
    EXPECT_FALSE(sent(walker));
    EXPECT_EQ(walker->path.route, route);
    EXPECT_EQ(walker->my_path.point(walker->my_path.size() - 1).y, goal.y);
}

// With the player standing inside a wall every spot near him is cut off from him: nobody is sent, and the
// shot is over at once.
TEST_F(Hearing, APlayerInsideAWallSendsNobody) {
    room("at 384 224 objWallHeavyV image_yscale=2 image_xscale=2\n");
    hero(400, 240);
    auto near = row({60});
    scrHearPlayer();
    EXPECT_FALSE(sent(near[0]));
}

class PathGrid : public EnemyWorld {};

// Routes from (100, 200) to (300, 200) across a wall line at x = 192 with a door-sized gap.
TEST_F(PathGrid, WallsAndLockedDoorsBlockOpenDoorsAndBrokenGlassDoNot) {
    const char* wall =
        "at 192 0 objWallHeavyV image_yscale=12\nat 192 224 objWallHeavyV image_yscale=16\n";
    struct Row {
        const char* gap;
        bool route;
    } rows[] = {{"", true},
                {"at 194 192 objDoorV\n", true},
                {"at 194 192 objDoorV solid=1\n", false},
                {"at 192 192 objGlassPanelV image_yscale=2\n", false},
                {"at 192 192 objGlassPanelVBroken image_yscale=2\n", true},
                {"at 192 192 objWallSoftV image_yscale=2\n", false}};
    for (const Row& r : rows) {
        fresh();
        room(std::string(wall) + r.gap);
        Path p;
        EXPECT_EQ(global.grid.path(p, 100, 200, 300, 200, true), r.route) << r.gap;
    }
}

TEST_F(PathGrid, ADoorLockedAfterTheBuildLetsRoutesThroughUntilTheNextBuild) {
    room("at 192 0 objWallHeavyV image_yscale=12\nat 192 224 objWallHeavyV image_yscale=16\n"
         "at 194 192 objDoorV\n");
    one<objDoorV>()->solid = true;
    Path p;
    EXPECT_TRUE(global.grid.path(p, 100, 200, 300, 200, true));
    scrInitPathFinding();
    EXPECT_FALSE(global.grid.path(p, 100, 200, 300, 200, true));
}

}  // namespace

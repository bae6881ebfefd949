/*
 * Tests planning and following of routes in a small world with a 320 by 240 room. Masks or listed
 * cells block parts of a grid of 16 px cells, the grid plans a route into a Path, and an instance
 * then walks a Path step by step. Expected lengths are worked out by hand from 16 px straight
 * steps and diagonal steps of 16 times the square root of two. Sprites must be registered before
 * the instances that look them up are created.
 */
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/path.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

struct objPathWall : Instance {
    VM_CLASS(objPathWall, Instance)
    void create() override {
        // Looked up when the instance is created, so the fixture has to add the sprite first; its
        // 16 by 16 mask is exactly one cell.
        sprite_index = assets().findSprite("sprPathBox");
        solid = true;
    }
};
VM_REGISTER(objPathWall)

struct objPathWalker : Instance {
    VM_CLASS(objPathWalker, Instance)
    int ends = 0;
    // Counts the calls, so a test can tell an end reported once from one reported on every step at
    // the end.
    void pathEnd() override { ++ends; }
};
VM_REGISTER(objPathWalker)

using Cells = std::set<std::pair<int, int>>;

// Collects the blocked cells into a set, so whole grids can be compared whatever order the cells
// were added in.
Cells blockedCells(const MpGrid& g) {
    Cells out;
    for (int y = 0; y < g.vcells(); ++y)
        for (int x = 0; x < g.hcells(); ++x)
            if (g.blocked(x, y)) out.insert({x, y});
    return out;
}

MpGrid gridWith(int w, int h, const Cells& blocked) {
    MpGrid g(0, 0, w, h, 16, 16);
    for (auto [x, y] : blocked) g.add_cell(x, y);
    return g;
}

// Middle of a cell in pixels, along either axis: cell 2 gives 40. It holds only for grids that
// start at 0 with 16 px cells.
double centre(int c) { return c * 16 + 8.0; }

class Paths : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        add("sprPathBox", 16, 16, 0, 0, MaskShape::Box);
        // The origin (24, 2) is the middle of the 48 by 4 bar, so turning an instance turns the
        // bar about its own centre.
        add("sprPathBar", 48, 4, 24, 2, MaskShape::Box);
        load("rmPath", "size 320 240\n");
    }
    void add(const char* name, int w, int h, double ox, double oy, MaskShape shape) {
        SpriteInfo s;
        s.name = name;
        s.width = w, s.height = h, s.xorigin = ox, s.yorigin = oy;
        s.mask = {0, 0, double(w), double(h)};
        s.shape = shape;
        assets().addSprite(s);
    }
};

TEST_F(Paths, GridBlocksTheCellsAMaskOverlaps) {
    MpGrid g = MpGrid::forRoom();
    EXPECT_EQ(g.hcells(), 20);
    EXPECT_EQ(g.vcells(), 15);
    // A wall exactly on a cell blocks that cell only; one across a corner blocks the four around it.
    w().create<objPathWall>(32, 32);
    // Covers x 104 to 120 and y 40 to 56, which straddles the cell borders at 112 and 48. The
    // first wall ends exactly at 48 and must not block column 3.
    w().create<objPathWall>(104, 40);
    g.add_instances(obj<objPathWall>(), true);
    EXPECT_EQ(blockedCells(g), (Cells{{2, 2}, {6, 2}, {7, 2}, {6, 3}, {7, 3}}));
    g.clear_cell(2, 2);
    EXPECT_FALSE(g.blocked(2, 2));
    g.clear_all();
    EXPECT_TRUE(blockedCells(g).empty());
    EXPECT_TRUE(g.blocked(-1, 0));  // outside the grid

    // A bar turned 45 degrees about (80, 80): its bounding box covers cells 3 to 6 both ways, its shape
    // only the band along the diagonal.
    Instance* bar = w().create<objPathWalker>(80, 80);
    bar->sprite_index = assets().findSprite("sprPathBar");
    // Half the turned box is (24 + 2) times 0.707, about 18.4 px, so it spans 61.6 to 98.4: cells
    // 3 to 6 on each axis, 16 in all. The bar rises to the right through (4, 5) and (5, 4), and
    // its thickness clips (4, 4) at the corner (80, 80).
    bar->image_angle = 45;
    MpGrid byBox = MpGrid::forRoom(), byShape = MpGrid::forRoom();
    byBox.add_instance(*bar, false);
    byShape.add_instance(*bar, true);
    EXPECT_EQ(blockedCells(byBox).size(), 16u);
    const Cells exact = blockedCells(byShape);
    EXPECT_TRUE(exact.count({4, 5}) && exact.count({5, 4}) && exact.count({4, 4}));
    EXPECT_FALSE(exact.count({3, 3}) || exact.count({6, 6}));
}

TEST_F(Paths, RoomGridCoversEveryPixel) {
    // Neither side is a multiple of 16: 650 / 16 is 40.6 and 100 / 16 is 6.25, so both counts
    // round up. With 40 columns the grid would end at 640 and the goal at x 645 would lie outside
    // it.
    load("rmPathOdd", "size 650 100\n");
    MpGrid g = MpGrid::forRoom();
    EXPECT_EQ(g.hcells(), 41);
    EXPECT_EQ(g.vcells(), 7);
    Path p;
    EXPECT_TRUE(g.path(p, 8, 8, 645, 90, true));
}

// For the wall in column 2, the route must pass (1, 3), (2, 3) and (3, 3), since a diagonal next
// to (2, 2) would cut its corner. One diagonal and two straight steps lead down to (1, 3), two
// cross, and the way up mirrors the way down: 2 diagonals plus 6 times 16 = 96.
TEST_F(Paths, RoutesOnTheGrid) {
    const double d = std::sqrt(2.0) * 16;
    struct Case {
        const char* what;
        Cells blocked;
        int sx, sy, gx, gy;
        bool diagonal;
        bool found;
        double length;
    } cases[] = {
        {"straight along a row", {}, 0, 0, 5, 0, true, true, 80},
        {"diagonal steps", {}, 0, 0, 3, 3, true, true, 3 * d},
        {"no diagonals", {}, 0, 0, 3, 3, false, true, 96},
        {"a diagonal between two blocked cells", {{1, 0}, {0, 1}}, 0, 0, 1, 1, true, false, 0},
        {"a diagonal past one blocked cell goes round it", {{1, 0}}, 0, 0, 1, 1, true, true, 32},
        {"round the end of a wall", {{2, 0}, {2, 1}, {2, 2}}, 0, 0, 4, 0, true, true, 2 * d + 96},
        {"walled in", {{3, 2}, {4, 2}, {5, 2}, {3, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}}, 0, 0, 4, 3, true, false, 0},
        {"start in a blocked cell", {{0, 0}}, 0, 0, 4, 3, true, false, 0},
        {"the same cell", {}, 2, 2, 2, 2, true, true, 0},
    };
    for (const Case& c : cases) {
        MpGrid g = gridWith(8, 6, c.blocked);
        Path p;
        // A marker point: a failed plan must keep it, while a successful one must replace it or
        // the length would come out wrong.
        p.add_point(-1, -1);
        const bool found = g.path(p, centre(c.sx), centre(c.sy), centre(c.gx), centre(c.gy), c.diagonal);
        EXPECT_EQ(found, c.found) << c.what;
        if (!found) {
            EXPECT_EQ(p.size(), 1u) << c.what << ": a failed plan leaves the path as it was";
            continue;
        }
        EXPECT_NEAR(p.length(), c.length, 1e-9) << c.what;
        // Every step of the route goes to a free neighbour, and a diagonal one only past two free cells.
        for (std::size_t k = 1; k < p.size(); ++k) {
            const int ax = int(p.point(k - 1).x) / 16, ay = int(p.point(k - 1).y) / 16;
            const int bx = int(p.point(k).x) / 16, by = int(p.point(k).y) / 16;
            EXPECT_LE(std::abs(bx - ax), 1) << c.what;
            EXPECT_LE(std::abs(by - ay), 1) << c.what;
            EXPECT_FALSE(g.blocked(bx, by)) << c.what;
            // Both axes changed, so the step is diagonal; the two cells checked are the ones it
            // squeezes between.
            if (ax != bx && ay != by) {
                EXPECT_FALSE(g.blocked(bx, ay) || g.blocked(ax, by)) << c.what;
            }
        }
    }
}

TEST_F(Paths, RouteRunsFromTheStartToTheGoalThemselves) {
    MpGrid g = gridWith(8, 6, {});
    Path p;
    ASSERT_TRUE(g.path(p, 5, 7, 70, 40, true));
    EXPECT_EQ(p.point(0).x, 5);
    EXPECT_EQ(p.point(0).y, 7);
    EXPECT_EQ(p.point(p.size() - 1).x, 70);
    EXPECT_EQ(p.point(p.size() - 1).y, 40);
    // Only the two ends keep their exact pixels; the points between are cell centres, at 8 past a
    // multiple of 16.
    for (std::size_t k = 1; k + 1 < p.size(); ++k) EXPECT_EQ(std::fmod(p.point(k).x, 16), 8);
    EXPECT_FALSE(g.path(p, 5, 7, 200, 40, true));  // the goal lies outside the grid
}

TEST_F(Paths, SmoothRouteKeepsToFreeCells) {
    // A winding corridor: blocked everywhere but an S-shaped lane.
    Cells blocked;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) blocked.insert({x, y});
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1},
                                                        {7, 2}, {7, 3}, {7, 4}, {6, 4}, {5, 4}, {4, 4}, {3, 4},
                                                        {2, 4}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 7}, {3, 7}})
        blocked.erase({x, y});
    MpGrid g = gridWith(9, 9, blocked);
    Path straight, smooth;
    smooth.set_smooth(true);
    smooth.set_precision(2);
    ASSERT_TRUE(g.path(straight, centre(1), centre(1), centre(3), centre(7), true));
    ASSERT_TRUE(g.path(smooth, centre(1), centre(1), centre(3), centre(7), true));
    // Shows that smoothing really rounded the corners; otherwise the samples below would only
    // retrace the straight route. That one takes 20 steps of 16 px, 320 px, so 400 intervals put
    // the samples less than a pixel apart.
    EXPECT_LT(smooth.length(), straight.length());
    for (int k = 0; k <= 400; ++k) {
        const PathPoint q = smooth.position_at(k / 400.0);
        EXPECT_FALSE(g.blocked(int(std::floor(q.x / 16)), int(std::floor(q.y / 16)))) << q.x << "," << q.y;
    }
    EXPECT_EQ(smooth.position_at(1).x, centre(3));
    EXPECT_EQ(smooth.position_at(1).y, centre(7));
}

TEST_F(Paths, FollowingARoute) {
    Path p;
    p.add_point(8, 8);
    p.add_point(72, 8);
    p.add_point(72, 40);  // 96 px
    auto* walker = w().create<objPathWalker>(8, 8);
    walker->speed = 3;
    walker->path_start(p, 2);
    EXPECT_EQ(double(walker->speed), 0);  // the free speed gives way to the route
    p.clear();                            // the walker follows the copy it was given
    // Ten steps at 2 px make 20 of the 96 px. Had the free speed of 3 still applied, x would not
    // be 28.
    steps(10);
    EXPECT_EQ(walker->x, 28);
    EXPECT_EQ(walker->y, 8);
    EXPECT_EQ(double(walker->direction), 0);
    EXPECT_DOUBLE_EQ(walker->path.position, 20.0 / 96);
    // 48 steps in all at 2 px use up exactly 96 px, so the walker lands on the last point.
    // Direction 270 is down, as y grows downwards.
    steps(38);
    EXPECT_EQ(walker->x, 72);
    EXPECT_EQ(walker->y, 40);
    EXPECT_EQ(double(walker->direction), 270);
    EXPECT_EQ(walker->path.position, 1);
    EXPECT_EQ(walker->ends, 1);
    // At its end the route stops and stays on until it is ended; the position stays where it was.
    steps(5);
    EXPECT_TRUE(walker->path.running());
    EXPECT_EQ(walker->ends, 1);
    EXPECT_EQ(walker->x, 72);
    // Ends the route without rewinding it; pathEnd is the separate callback that runs when the end
    // is reached.
    walker->path_end();
    EXPECT_FALSE(walker->path.running());
    EXPECT_EQ(walker->path.position, 1);

    // Not absolute: the same route drawn from where the walker stands.
    Path q;
    q.add_point(8, 8);
    q.add_point(72, 8);
    walker->x = 200, walker->y = 100;
    // The route is shifted by (192, 92) so that its first point falls on the walker; one step of 4
    // px then gives x 204. Taken as absolute, it would pull the walker back to around x 12.
    walker->path_start(q, 4, false);
    steps(1);
    EXPECT_EQ(walker->x, 204);
    EXPECT_EQ(walker->y, 100);
}

}  // namespace

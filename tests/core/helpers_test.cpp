/*
 * Exercises the small core helpers through tables of cases, each row giving the starting state and
 * the result expected. Tests that need instances or a view run on a fixture whose room is loaded
 * empty, so whatever a helper finds there was put in by the test itself. Several loops reuse that
 * one world, so they destroy their instances or reset the view between rows. The angle, late type
 * and sleep checks need no world and run as plain tests.
 */
#include <chrono>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

// Stands as the caller in the nearest and camera tests. Being a different kind from objCoreItem,
// it is never a candidate in its own search.
struct objCoreProbe : Instance {
    VM_CLASS(objCoreProbe, Instance)
    double clear = 0;
    // Listing the member here is what lets the lookup by name find "clear" further down.
    VM_FIELDS(clear)
};
VM_REGISTER(objCoreProbe)

struct objCoreItem : Instance {
    VM_CLASS(objCoreItem, Instance)
};
VM_REGISTER(objCoreItem)

class CoreHelpers : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The size matters to the camera test: its expected numbers rest on a room centre of (200,
        // 200).
        load("rmCoreHelpers", "size 400 400\n");
    }
};

TEST(ScrRotate, ClampsTurnsAndStops) {
    struct Case {
        double current, target, step, expected;
    };
    const Case cases[] = {
        {350, 10, 15, 365},  // crosses 360 and is left unnormalised
        {365, 10, 15, 10},   // above 359 counts as 0, not as 5
        {90, 270, 10, 100},  // exactly 180 apart turns the positive way
        {270, 90, 10, 260},
        {-90, 0, 10, 360},   // below 0 counts as 359, not as 270
        {10, 350, 15, -5},
        {100, 96, 4, 96},    // within one step lands on the target
        {100, 50, 4, 96},
        {0, 0, 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(scrRotate(c.current, c.target, c.step), c.expected)
            << c.current << " -> " << c.target << " by " << c.step;
    // Feeds a result back in: 350 steps to 365, which then counts as 0, and 10 is within one step
    // of 15.
    EXPECT_DOUBLE_EQ(scrRotate(scrRotate(350, 10, 15), 10, 15), 10);
}

// Rank 0 is the nearest. An item at distance zero still takes up its rank but is reported as none,
// so from (50, 50) rank 0 finds nothing and rank 1 gives the item at (60, 50).
TEST_F(CoreHelpers, InstanceNearestRanksDistancesFromTheCaller) {
    struct Case {
        const char* what;
        double cx, cy;
        std::vector<std::pair<double, double>> items;
        int n;
        int expected;  // index into items, -1 for not found
    };
    const std::vector<Case> cases = {
        {"no instance", 0, 0, {}, 0, -1},
        {"nearest", 0, 0, {{30, 0}, {10, 0}, {20, 0}}, 0, 1},
        {"second", 0, 0, {{30, 0}, {10, 0}, {20, 0}}, 1, 2},
        {"farthest", 0, 0, {{30, 0}, {10, 0}, {20, 0}}, 2, 0},
        {"past the end", 0, 0, {{30, 0}, {10, 0}}, 2, -1},
        {"negative rank", 0, 0, {{30, 0}}, -1, -1},
        {"standing on the nearest", 50, 50, {{50, 50}, {60, 50}}, 0, -1},
        {"the next one past it", 50, 50, {{50, 50}, {60, 50}}, 1, 1},
        {"tie gives the later one", 0, 0, {{10, 0}, {0, 10}, {30, 0}}, 0, 1},
        {"and the earlier one the next rank", 0, 0, {{10, 0}, {0, 10}, {30, 0}}, 1, 0},
        {"then the farther one", 0, 0, {{10, 0}, {0, 10}, {30, 0}}, 2, 2},
    };
    for (const Case& c : cases) {
        // Items left from the row before would take ranks in this one.
        for (Instance* i : w().all<objCoreItem>()) i->instance_destroy();
        std::vector<Id> ids;
        // Ids are kept in creation order, so `expected` indexes them directly, and "later" in the
        // tie rows means created later.
        for (auto [x, y] : c.items) ids.push_back(w().create<objCoreItem>(x, y)->id);
        auto* caller = w().create<objCoreProbe>(c.cx, c.cy);
        const Id want = c.expected < 0 ? kNearestNone : ids[c.expected];
        EXPECT_EQ(scrInstanceNearest(*caller, obj<objCoreItem>(), c.n), want) << c.what;
        caller->instance_destroy();
    }
}

TEST_F(CoreHelpers, BracketLeavesBrickWallsSolidAndFatMenNonSolid) {
    const std::vector<ObjectType> softAndGlass = {
        stand_in::type<0>("objWallSoftH"),         stand_in::type<1>("objWallSoftV"),
        stand_in::type<2>("objGlassPanelH"),       stand_in::type<3>("objGlassPanelV"),
        stand_in::type<4>("objGlassPanelHBroken"), stand_in::type<5>("objGlassPanelVBroken")};
    const std::vector<ObjectType> brick = {stand_in::type<6>("objWallBrickH"), stand_in::type<7>("objWallBrickV")};
    const std::vector<ObjectType> fatMen = {stand_in::type<8>("objFatmanEating"),
                                            stand_in::type<9>("objFatmanTelephone")};
    struct Case {
        std::string calls;  // '+' scrMoveSolidOn, '-' scrMoveSolidOff
        bool before;
        bool soft, brick, fat;
    };
    // Brick starts non-solid in "+" and "+-" yet ends solid, so the On call sets it and the Off
    // call leaves it. Fat men start solid in "-" and "-+" and end non-solid, so Off clears them
    // and a following On does not bring them back.
    const Case cases[] = {
        {"+", false, true, true, false},   {"-", true, false, true, false},
        {"+-", false, false, true, false}, {"-+", true, true, true, false},
        {"+-+-", false, false, true, false},
    };
    // True for a kind with no instances too, so the check means something only because each row
    // first creates one of every kind.
    auto all = [&](const std::vector<ObjectType>& kinds, bool solid) {
        for (ObjectType k : kinds)
            for (Instance* i : w().all(k))
                if (i->solid != solid) return false;
        return true;
    };
    for (const Case& c : cases) {
        for (const auto* group : {&softAndGlass, &brick, &fatMen})
            for (ObjectType k : *group) w().create(k, 0, 0)->solid = c.before;
        for (char call : c.calls) call == '+' ? scrMoveSolidOn() : scrMoveSolidOff();
        EXPECT_TRUE(all(softAndGlass, c.soft)) << c.calls;
        EXPECT_TRUE(all(brick, c.brick)) << c.calls;
        EXPECT_TRUE(all(fatMen, c.fat)) << c.calls;
        for (Instance* i : w().everything())
            if (!i->is<objCoreProbe>()) i->instance_destroy();
    }
}

TEST(LateTypeTest, FindsATypeOnceItIsRegistered) {
    const LateType late("objCoreRegisteredLate");
    EXPECT_FALSE(late.get().valid());
    ObjectType t = stand_in::type<10>("objCoreRegisteredLate");
    EXPECT_EQ(late.get(), t);
}

// One call moves the view a tenth of the way to its goal. For (300, 100) the goal centre is a
// fifth of the way to (200, 200), that is (280, 120), so the view's corner heads for (180, 20) and
// reaches (18, 2).
TEST_F(CoreHelpers, ExecutionCameraEasesTowardTheCentreAndTilts) {
    struct Case {
        double x, y;
        double viewX, viewY, angle;  // after one call from a 200 x 200 view at (0, 0)
    };
    // The diagonal rows stand 100 * sqrt(2) from the room centre, and the tilt is that distance
    // times 0.00625, about 0.88 degrees.
    const double tilt = 100 * std::sqrt(2.0) * 0.00625;
    const Case cases[] = {
        {300, 100, 18, 2, -tilt},  // up and right: along 45 degrees
        {300, 300, 18, 18, tilt},  // down and right: along 315 degrees
        {300, 200, 18, 10, 0},     // straight out from the centre: no tilt
        {200, 200, 10, 10, 0},     // on the centre
    };
    auto* probe = w().create<objCoreProbe>(0, 0);
    for (const Case& c : cases) {
        View& v = w().views()[0];
        // The camera eases from wherever the view stands, so each row has to start again from
        // zero.
        v.x = v.y = v.angle = 0;
        v.w = v.h = 200;
        probe->x = c.x;
        probe->y = c.y;
        scr_basic_camera(*probe);
        EXPECT_NEAR(v.x, c.viewX, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.viewY, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(v.angle, c.angle, 1e-9) << c.x << "," << c.y;
    }
    // Held there, the view centre settles on the point a fifth of the way to the room centre.
    probe->x = 300;
    probe->y = 100;
    // Each call leaves nine tenths of the gap, so after 400 the remainder is far below the 1e-6
    // allowed.
    for (int i = 0; i < 400; ++i) scr_basic_camera(*probe);
    const View& v = w().views()[0];
    EXPECT_NEAR(v.x + v.w / 2, 280, 1e-6);
    EXPECT_NEAR(v.y + v.h / 2, 120, 1e-6);
}

TEST_F(CoreHelpers, FieldExistenceIncludesBuiltIns) {
    auto* probe = w().create<objCoreProbe>(0, 0);
    auto* item = w().create<objCoreItem>(0, 0);
    EXPECT_TRUE(variable_local_exists(*probe, "clear"));
    EXPECT_FALSE(variable_local_exists(*item, "clear"));
    EXPECT_TRUE(variable_local_exists(*item, "image_angle"));
}

TEST(Sleep, HoldsForAtLeastTheTimeAsked) {
    const auto start = std::chrono::steady_clock::now();
    sleep(30);
    // Only the lower bound is checked, since a busy machine may wake the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    sleep(-5.0);  // a negative wait returns at once rather than hanging
}

}  // namespace

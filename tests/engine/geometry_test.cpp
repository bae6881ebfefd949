#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/motion.hpp"
#include "engine/spatial.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

std::vector<std::string> g_log;

struct objGeoWall : Instance {
    VM_CLASS(objGeoWall, Instance)
    void create() override {
        sprite_index = assets().findSprite("sprGeoBox");
        solid = true;
    }
};
VM_REGISTER(objGeoWall)

struct objGeoSoftWall : objGeoWall {
    VM_CLASS(objGeoSoftWall, objGeoWall)
};
VM_REGISTER(objGeoSoftWall)

// A body with no sprite of its own; tests give it one.
struct objGeoBody : Instance {
    VM_CLASS(objGeoBody, Instance)
};
VM_REGISTER(objGeoBody)

struct objGeoBullet : Instance {
    VM_CLASS(objGeoBullet, Instance)
    void create() override { sprite_index = assets().findSprite("sprGeoBox"); }
    void hitWall(objGeoWall& w) {
        g_log.push_back(typeInfo().name + " wall " + std::to_string(int(w.x)) + " at " + std::to_string(int(x)));
    }
    void hitSoftWall(objGeoSoftWall&) { g_log.push_back(typeInfo().name + " soft"); }
};
VM_REGISTER(objGeoBullet)

struct objGeoBulletChild : objGeoBullet {
    VM_CLASS(objGeoBulletChild, objGeoBullet)
};
VM_REGISTER(objGeoBulletChild)

// A wall that stops every mover but the bullets' child kind.
struct objGeoSieve : objGeoWall {
    VM_CLASS(objGeoSieve, objGeoWall)
    bool solidTo(const Instance& mover) const override { return !mover.is<objGeoBulletChild>(); }
};
VM_REGISTER(objGeoSieve)

struct objGeoBulletOwn : objGeoBullet {
    VM_CLASS(objGeoBulletOwn, objGeoBullet)
    void ownHit(objGeoWall&) {
        g_log.push_back("own");
        instance_destroy();
    }
};
VM_REGISTER(objGeoBulletOwn)

VM_ON_COLLISION(objGeoBullet, objGeoWall, &objGeoBullet::hitWall)
VM_ON_COLLISION(objGeoBullet, objGeoSoftWall, &objGeoBullet::hitSoftWall)
VM_ON_COLLISION(objGeoBulletOwn, objGeoWall, &objGeoBulletOwn::ownHit)

// Jumps across the room in its step; whoever steps after it must see it where it landed.
struct objGeoJumper : Instance {
    VM_CLASS(objGeoJumper, Instance)
    void create() override { sprite_index = assets().findSprite("sprGeoBox"); }
    void step() override { x = 600; }
};
VM_REGISTER(objGeoJumper)

// Makes a wall, asks something, and only then stretches the wall, as a creator may.
struct objGeoBuilder : Instance {
    VM_CLASS(objGeoBuilder, Instance)
    void create() override { sprite_index = assets().findSprite("sprGeoBox"); }
    void step() override {
        auto* w = world().create<objGeoWall>(100, 300);
        (void)place_free(x, y);
        w->image_xscale = 20;  // [100, 420): across many buckets
    }
};
VM_REGISTER(objGeoBuilder)

struct objGeoWatcher : Instance {
    VM_CLASS(objGeoWatcher, Instance)
    bool saw = false, walled = false, far = false;
    void create() override { sprite_index = assets().findSprite("sprGeoBox"); }
    void step() override {
        saw = place_meeting(600, y, obj<objGeoJumper>());
        walled = collision_line_any(400, 308, 410, 308, obj<objGeoWall>(), true) &&
                 !collision_line_any(0, 308, 20, 308, obj<objGeoWall>(), true);
        far = collision_line_any(500, 350, 510, 350, obj<objGeoWall>(), true);
    }
};
VM_REGISTER(objGeoWatcher)

struct objGeoSentry : Instance {
    VM_CLASS(objGeoSentry, Instance)
    std::string seen;
    void create() override { sprite_index = assets().findSprite("sprGeoBox"); }
    void roomStart() override {
        seen += collision_line_any(180, 0, 180, 200, obj<objGeoWall>(), true) ? "hit" : "miss";
        seen += collision_line_any(20, 0, 20, 200, obj<objGeoWall>(), true) ? " hit" : " miss";
        seen += place_free(x, y) ? " free" : " blocked";
    }
};
VM_REGISTER(objGeoSentry)

// In its step, asks about solids through a crowd while it switches a wall's `solid` on and off.
struct objGeoSwitcher : Instance {
    VM_CLASS(objGeoSwitcher, Instance)
    objGeoWall* wall = nullptr;
    std::string seen;
    void create() override { sprite_index = assets().findSprite("sprGeoBox"); }
    void step() override {
        auto ask = [&] {
            seen += place_free(x, y) ? "free" : "blocked";
            seen += place_empty(x, y) ? " empty" : " full";
            seen += instance_place(x, y, obj<objGeoWall>()) == wall ? " wall; " : " none; ";
        };
        ask();
        wall->solid = true;
        ask();
        wall->solid = false;
        ask();
    }
};
VM_REGISTER(objGeoSwitcher)

class Geometry : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_log.clear();
        add("sprGeoBox", 16, 16, 0, 0, {0, 0, 16, 16}, MaskShape::Box);
        // An arm 10 to 20 px right of the origin, 4 px thick.
        add("sprGeoArm", 20, 10, 0, 5, {10, 3, 20, 7}, MaskShape::Box);
        add("sprGeoRound", 16, 16, 8, 8, {0, 0, 16, 16}, MaskShape::Ellipse);
        add("sprGeoDiamond", 16, 16, 8, 8, {0, 0, 16, 16}, MaskShape::Diamond);
        load("rmGeo", "size 640 480\n");
    }
    void add(const char* name, int w, int h, double ox, double oy, MaskBox m, MaskShape shape) {
        SpriteInfo s;
        s.name = name;
        s.width = w, s.height = h, s.xorigin = ox, s.yorigin = oy, s.mask = m, s.shape = shape;
        assets().addSprite(s);
    }
    SpriteId spr(const char* name) { return assets().findSprite(name); }
    Instance* body(double x, double y, const char* sprite) {
        Instance* b = w().create<objGeoBody>(x, y);
        b->sprite_index = spr(sprite);
        return b;
    }
    objGeoWall* wall(double x, double y) { return w().create<objGeoWall>(x, y); }
};

TEST(GeometryMath, DirectionsAndLengthsInDegrees) {
    EXPECT_EQ(point_direction(0, 0, 10, 0), 0);
    EXPECT_EQ(point_direction(0, 0, 0, -10), 90);  // y grows downward
    EXPECT_EQ(point_direction(0, 0, -10, 0), 180);
    EXPECT_EQ(point_direction(0, 0, 0, 10), 270);
    EXPECT_DOUBLE_EQ(point_direction(0, 0, 1, -1), 45);
    EXPECT_EQ(point_direction(3, 3, 3, 3), 0);
    // Exact on the axes, so that motion along one never drifts off it.
    EXPECT_EQ(lengthdir_x(5, 90), 0);
    EXPECT_EQ(lengthdir_y(5, 90), -5);
    EXPECT_EQ(lengthdir_x(5, 180), -5);
    EXPECT_EQ(lengthdir_y(5, -180), 0);
    EXPECT_EQ(lengthdir_y(5, 630), 5);
    EXPECT_DOUBLE_EQ(point_distance(1, 2, 4, 6), 5);
}

TEST(GeometryMath, AngleDifferenceTakesTheShorterWay) {
    struct Case {
        double a, b, want;
    } cases[] = {{10, 350, 20}, {350, 10, -20}, {180, 0, -180}, {0, 180, -180},
                 {90, -270, 0}, {725, 0, 5},    {-90, 90, -180}, {0, 181, 179}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(angle_difference(c.a, c.b), c.want) << c.a << " - " << c.b;
}

TEST_F(Geometry, MaskTurnsMirrorsAndScalesWithTheInstance) {
    struct Case {
        double xs, ys, angle;
        double inX, inY;  // a point on the arm; the other three sides must be clear
    } cases[] = {
        {1, 1, 0, 115, 100},   {1, 1, 90, 100, 85},  {1, 1, 180, 85, 100},  {1, 1, 270, 100, 115},
        {-1, 1, 0, 85, 100},   {-1, 1, 90, 100, 115}, {1, -1, 90, 100, 85}, {2, 1, 0, 130, 100},
        {1, 1, 45, 110.6, 89.4}, {-1, 1, 45, 89.4, 110.6},
    };
    Instance* arm = body(100, 100, "sprGeoArm");
    for (const Case& c : cases) {
        arm->image_xscale = c.xs, arm->image_yscale = c.ys, arm->image_angle = c.angle;
        const auto label = "scale " + std::to_string(c.xs) + "," + std::to_string(c.ys) + " angle " +
                           std::to_string(c.angle);
        EXPECT_TRUE(point_in_mask(*arm, c.inX, c.inY)) << label;
        // The same point turned a quarter, a half and three quarters about the origin is off the arm.
        for (double turn : {90.0, 180.0, 270.0}) {
            const double dx = c.inX - 100, dy = c.inY - 100;
            const double co = geo::dcos(turn), si = geo::dsin(turn);
            EXPECT_FALSE(point_in_mask(*arm, 100 + dx * co + dy * si, 100 - dx * si + dy * co)) << label << " " << turn;
        }
        EXPECT_FALSE(point_in_mask(*arm, 100, 100)) << label;  // the origin is not on the arm
    }
    // A turned arm against an upright wall: its bounding box reaches the wall, its shape does not.
    arm->image_xscale = arm->image_yscale = 1, arm->image_angle = 45;
    wall(115, 70);  // [115, 130) x [70, 86): inside the arm's bounds (to x 115.56, from y 84.44), off its shape
    EXPECT_FALSE(arm->place_meeting(100, 100, obj<objGeoWall>()));
    EXPECT_TRUE(arm->place_meeting(104, 100, obj<objGeoWall>()));
}

TEST_F(Geometry, RoundAndDiamondMasksAreExact) {
    Instance* round = body(100, 100, "sprGeoRound");
    Instance* diamond = body(300, 100, "sprGeoDiamond");
    // Wall corners inside each mask's bounding box: just outside the shape, then just inside it.
    wall(106, 106);  // corner 8.49 px from the centre
    wall(304.5, 104.5);  // |u| + |v| = 9
    EXPECT_FALSE(round->place_meeting(100, 100, obj<objGeoWall>()));
    EXPECT_FALSE(diamond->place_meeting(300, 100, obj<objGeoWall>()));
    EXPECT_TRUE(round->place_meeting(101, 101, obj<objGeoWall>()));
    EXPECT_TRUE(diamond->place_meeting(301.5, 101.5, obj<objGeoWall>()));
    // Two round masks meet only when their centres are less than the sum of the radii apart.
    Instance* other = body(116, 100, "sprGeoRound");
    EXPECT_FALSE(round->place_meeting(100, 100, other));
    EXPECT_TRUE(round->place_meeting(100.5, 100, other));
    // Point tests: the shape when precise, its bounding box otherwise.
    EXPECT_EQ(collision_point(106, 106, obj<objGeoBody>(), true), nullptr);
    EXPECT_EQ(collision_point(106, 106, obj<objGeoBody>(), false), round);
}

TEST_F(Geometry, TouchingIsNotMeeting) {
    wall(0, 0);
    Instance* box = body(16, 0, "sprGeoBox");
    EXPECT_FALSE(box->place_meeting(16, 0, obj<objGeoWall>()));
    EXPECT_FALSE(box->place_meeting(16, 16, obj<objGeoWall>()));
    EXPECT_TRUE(box->place_meeting(15.5, 15.5, obj<objGeoWall>()));
    EXPECT_FALSE(box->place_free(15.5, 0));
    EXPECT_TRUE(box->place_free(16, 0));
    // Pixel convention for points: the top and left sides belong to the box.
    EXPECT_TRUE(position_meeting(0, 0, obj<objGeoWall>()));
    EXPECT_TRUE(position_meeting(15.999, 15.999, obj<objGeoWall>()));
    EXPECT_FALSE(position_meeting(16, 8, obj<objGeoWall>()));
    EXPECT_FALSE(position_meeting(8, 16, obj<objGeoWall>()));
    // The caller never meets itself; an instance with no mask meets nothing.
    EXPECT_EQ(box->instance_place(16, 0, obj<objGeoBody>()), nullptr);
    Instance* ghost = w().create<objGeoBody>(8, 8);
    EXPECT_FALSE(ghost->place_meeting(8, 8, obj<objGeoWall>()));
    EXPECT_EQ(instance_position(8, 8, obj<objGeoBody>()), nullptr);
}

TEST_F(Geometry, LinesThatGrazeOrRunAlongAnEdgeMiss) {
    wall(32, 32);  // [32, 48) x [32, 48)
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool hit;
    } cases[] = {
        {"along the top edge", 0, 32, 80, 32, false},
        {"along the bottom edge", 0, 48, 80, 48, false},
        {"along the left edge", 32, 0, 32, 80, false},
        {"through the top-left corner only", 22, 42, 42, 22, false},
        {"through the bottom-right corner only", 38, 58, 58, 38, false},
        {"a hair inside the corner", 22, 42.01, 42, 22.01, true},
        {"straight across", 0, 40, 80, 40, true},
        {"ending at the wall's face", 0, 40, 32, 40, false},
        {"starting inside", 40, 40, 90, 90, true},
        {"a point on the top-left corner", 32, 32, 32, 32, true},
        {"a point on the bottom-right corner", 48, 48, 48, 48, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collision_line(c.x1, c.y1, c.x2, c.y2, obj<objGeoWall>(), true) != nullptr, c.hit) << c.what;
        EXPECT_EQ(collision_line_any(c.x1, c.y1, c.x2, c.y2, obj<objGeoWall>(), true), c.hit) << c.what;
    }
}

TEST_F(Geometry, LineReportsTheFirstHitAlongIt) {
    objGeoWall* far = wall(300, 100);
    objGeoWall* near = wall(150, 100);  // made later, met earlier
    EXPECT_EQ(collision_line(0, 108, 400, 108, obj<objGeoWall>(), true), near);
    EXPECT_EQ(collision_line(400, 108, 0, 108, obj<objGeoWall>(), true), far);
    EXPECT_EQ(collision_line(0, 108, 400, 108, obj<objGeoWall>(), true, near), far);  // notme
    // Across the grid of buckets and out of the room on both ends.
    objGeoWall* out = wall(-100, 200);
    EXPECT_EQ(collision_line(700, 208, -300, 208, obj<objGeoWall>(), true), out);
    // A turned box: its bounding box lies on the line, its shape does not.
    Instance* arm = body(200, 300, "sprGeoArm");
    arm->image_angle = 45;
    EXPECT_EQ(collision_line(200, 292, 210, 282, obj<objGeoBody>(), true), nullptr);
    EXPECT_EQ(collision_line(200, 292, 210, 282, obj<objGeoBody>(), false), arm);
}

TEST_F(Geometry, RectangleAndCircleTests) {
    objGeoWall* a = wall(100, 100);
    EXPECT_EQ(collision_rectangle(80, 80, 100, 100, obj<objGeoWall>(), true), nullptr);  // corner to corner
    EXPECT_EQ(collision_rectangle(80, 80, 101, 101, obj<objGeoWall>(), true), a);
    EXPECT_EQ(collision_rectangle(90, 108, 120, 108, obj<objGeoWall>(), true), a);  // no height: a segment
    EXPECT_EQ(collision_circle(90, 90, 14, obj<objGeoWall>(), true), nullptr);     // corner 14.1 px away
    EXPECT_EQ(collision_circle(90, 90, 14.2, obj<objGeoWall>(), true), a);
    EXPECT_EQ(collision_circle(90, 90, 14, obj<objGeoWall>(), false), nullptr);
    EXPECT_EQ(collision_circle(108, 108, 0, obj<objGeoWall>(), true), a);
}

TEST_F(Geometry, MoveToContactStopsFlush) {
    struct Case {
        const char* what;
        const char* sprite;
        double dir, maxdist;
        double wantX, wantY;
    } cases[] = {
        {"right into the wall", "sprGeoBox", 0, 100, 84, 100},
        {"right, held short by maxdist", "sprGeoBox", 0, 10, 10, 100},
        {"left into the other wall", "sprGeoBox", 180, 100, -84, 100},
        {"a round mask right into the wall", "sprGeoRound", 0, 200, 92, 100},
    };
    wall(100, 90);
    wall(-100, 90);
    for (const Case& c : cases) {
        Instance* b = body(0, 100, c.sprite);
        b->move_contact_solid(c.dir, c.maxdist);
        EXPECT_NEAR(b->x, c.wantX, c.sprite == std::string("sprGeoBox") ? 0 : 1e-9) << c.what;
        EXPECT_EQ(b->y, c.wantY) << c.what;
        EXPECT_TRUE(b->place_free(b->x, b->y)) << c.what;
        b->instance_destroy();
    }
    // At a slant into a column of walls: stops where the next hair of motion would meet it.
    for (int k = 0; k < 12; ++k) wall(200, 200 + 16 * k);
    Instance* b = body(100, 300, "sprGeoBox");
    b->move_contact_solid(30, 300);
    EXPECT_NEAR(b->x, 184, 1e-9);
    EXPECT_TRUE(b->place_free(b->x, b->y));
    EXPECT_FALSE(b->place_free(b->x + lengthdir_x(1e-6, 30), b->y + lengthdir_y(1e-6, 30)));
    // Already in a wall: no move. Non-solid instances do not stop it, but do stop move_contact_all.
    Instance* stuck = body(95, 95, "sprGeoBox");
    stuck->move_contact_solid(0, 50);
    EXPECT_EQ(stuck->x, 95);
    Instance* thing = body(0, 300, "sprGeoBox");
    Instance* mover = body(-50, 300, "sprGeoBox");
    mover->move_contact_solid(0, 30);
    EXPECT_EQ(mover->x, -20);
    mover->move_contact_all(0, 30);
    EXPECT_EQ(mover->x, -16);
    EXPECT_TRUE(mover->place_empty(mover->x, mover->y));
    (void)thing;
}

TEST_F(Geometry, MoveOutsideOfSolids) {
    wall(100, 100);
    wall(84, 100);  // two walls side by side: [84, 116)
    Instance* b = body(110, 100, "sprGeoBox");
    b->move_outside_solid(0, 40);
    EXPECT_EQ(b->x, 116);
    b->x = 110;
    b->move_outside_solid(180, 50);
    EXPECT_EQ(b->x, 68);
    b->x = 110;
    b->move_outside_solid(180, 10);  // not far enough: it stops at the limit, still inside
    EXPECT_EQ(b->x, 100);
    b->x = 200;
    b->move_outside_solid(180, 10);  // not in a wall: no move
    EXPECT_EQ(b->x, 200);
}

TEST_F(Geometry, BounceReversesTheSideMet) {
    wall(100, 0);
    for (int k = 1; k < 10; ++k) wall(100, 16 * k);   // a wall to the right, x from 100
    for (int k = 0; k < 6; ++k) wall(16 * k, 200);    // a floor below, y from 200
    wall(200, 200);                                   // a lone block
    struct Case {
        double x, y, hs, vs, wantH, wantV;
    } cases[] = {
        {80, 50, 6, 2, -6, 2},    // into the side wall
        {30, 182, 1, 4, 1, -4},   // into the floor
        {30, 100, 3, 3, 3, 3},    // nothing ahead
        {180, 180, 6, 6, -6, -6}, // head-on into the block's corner
    };
    for (const Case& c : cases) {
        Instance* b = body(c.x, c.y, "sprGeoBox");
        b->hspeed = c.hs, b->vspeed = c.vs;
        b->move_bounce_solid();
        EXPECT_DOUBLE_EQ(b->hspeed, c.wantH) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(b->vspeed, c.wantV) << c.x << "," << c.y;
        b->instance_destroy();
    }
}

TEST_F(Geometry, FrictionEndsAtExactlyZero) {
    for (double start : {1.0, -1.0}) {
        Instance* b = w().create<objGeoBody>(100, 100);
        b->direction = 0;
        b->speed = start;
        b->friction = 0.3;
        steps(3);
        EXPECT_NEAR(std::abs(double(b->speed)), 0.1, 1e-12);
        steps(1);
        EXPECT_EQ(double(b->speed), 0.0);
        EXPECT_EQ(double(b->hspeed), 0.0);
        const double x = b->x;
        steps(2);
        EXPECT_EQ(b->x, x);
        EXPECT_NEAR(x, 100 + start * (0.7 + 0.4 + 0.1), 1e-12);
        b->instance_destroy();
    }
}

TEST_F(Geometry, SpeedDirectionAndComponentsFollowEachOther) {
    Instance* b = w().create<objGeoBody>(0, 0);
    b->hspeed = 3;
    b->vspeed = -4;
    EXPECT_DOUBLE_EQ(double(b->speed), 5);
    EXPECT_NEAR(double(b->direction), 53.130102354, 1e-6);
    b->motion_add(180, 3);
    EXPECT_NEAR(double(b->hspeed), 0, 1e-12);
    EXPECT_DOUBLE_EQ(double(b->speed), 4);
    EXPECT_DOUBLE_EQ(double(b->direction), 90);
    b->speed = 2;
    EXPECT_NEAR(double(b->vspeed), -2, 1e-12);
    steps(1);
    EXPECT_NEAR(b->y, -2, 1e-12);
    EXPECT_EQ(b->yprevious, 0);
}

TEST_F(Geometry, CollisionEventsFollowTheFamilies) {
    // Bullets sitting in walls: each kind of bullet runs the handler nearest to its own kind, and among
    // those the one nearest the wall's kind.
    w().create<objGeoWall>(100, 0)->solid = false;
    w().create<objGeoSoftWall>(200, 0)->solid = false;
    w().create<objGeoBullet>(104, 0);
    w().create<objGeoBulletChild>(204, 0);
    w().create<objGeoBulletOwn>(104, 0);
    steps(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"objGeoBullet wall 100 at 104", "objGeoBulletChild soft", "own"}));
    g_log.clear();
    steps(1);  // contact goes on: raised again; the own kind destroyed itself
    EXPECT_EQ(g_log, (std::vector<std::string>{"objGeoBullet wall 100 at 104", "objGeoBulletChild soft"}));
}

TEST_F(Geometry, CollisionWithASolidPutsTheInstanceBackFirst) {
    wall(100, 0);
    auto* b = w().create<objGeoBullet>(80, 0);
    b->hspeed = 10;  // 80 -> 90 overlaps the wall
    steps(1);
    EXPECT_EQ(g_log, std::vector<std::string>{"objGeoBullet wall 100 at 80"});
    EXPECT_EQ(b->x, 80);
}

// A solid stops only the movers it is solid to: in the free tests, the moves to and out of contact, and the
// put-back before a collision event.
TEST_F(Geometry, ASolidStopsOnlyTheMoversItIsSolidTo) {
    w().create<objGeoSieve>(100, 0);
    auto* held = w().create<objGeoBullet>(80, 0);
    auto* passer = w().create<objGeoBulletChild>(80, 0);
    EXPECT_FALSE(held->place_free(90, 0));
    EXPECT_TRUE(passer->place_free(90, 0));
    held->move_contact_solid(0, 30);
    passer->move_contact_solid(0, 30);
    EXPECT_EQ(held->x, 84);
    EXPECT_EQ(passer->x, 110);
    held->x = passer->x = 105;
    held->move_outside_solid(0, 40);
    passer->move_outside_solid(0, 40);
    EXPECT_EQ(held->x, 116);
    EXPECT_EQ(passer->x, 105);
    held->x = passer->x = 80;
    held->hspeed = passer->hspeed = 10;
    steps(1);
    EXPECT_EQ(held->x, 80) << "put back";
    EXPECT_EQ(passer->x, 90) << "met the wall where it went";
    EXPECT_EQ(g_log, (std::vector<std::string>{"objGeoBullet wall 100 at 80", "objGeoBulletChild wall 100 at 90"}));
}

TEST_F(Geometry, QueriesSeeWhatMovedOrWasMadeEarlierInThePhase) {
    // Enough of each kind that the queries go through the buckets rather than the kind's own list.
    for (int k = 0; k <= SpatialIndex::kSmallKind; ++k) {
        w().create<objGeoJumper>(18 * k, 440);
        wall(18 * k, 460);
    }
    // The builder asks first in the step, before the jumper jumps and the watcher looks.
    w().create<objGeoBuilder>(0, 0);
    auto* jumper = w().create<objGeoJumper>(0, 40);
    auto* watcher = w().create<objGeoWatcher>(300, 40);
    steps(1);
    EXPECT_TRUE(watcher->saw);
    EXPECT_TRUE(watcher->walled);
    EXPECT_FALSE(watcher->far);
    // Moved from outside any handler between frames.
    jumper->instance_destroy();
    objGeoWall* moved = one<objGeoWall>();
    moved->x = 500, moved->y = 344;
    steps(1);
    EXPECT_FALSE(watcher->saw);
    EXPECT_TRUE(watcher->far);
}

TEST_F(Geometry, PlacedWallsAreMetOverTheirWholeStretch) {
    // The run of '#' is one wall stretched by its settings after its creation; the sentry asks at room start.
    w().defineRoom("rmGeoRow",
                   "size 640 480\ncell 16\nlegend # objGeoWall merge\nlegend x objGeoWall\n"
                   "map 0 64\n..##########\nend\nmap 0 400\nxxxxxxxxxxxxxxxxxxxx\nend\n"
                   "at 170 60 objGeoSentry\n");
    w().room_goto(assets().findRoom("rmGeoRow"));
    steps(1);
    EXPECT_EQ(one<objGeoSentry>()->seen, "hit miss blocked");
}

TEST_F(Geometry, NearestFurthestAndDistances) {
    Instance* a = body(100, 100, "sprGeoBox");
    Instance* b = body(100, 140, "sprGeoBox");
    Instance* c = body(140, 100, "sprGeoBox");  // as far as b: the first made wins ties
    EXPECT_EQ(instance_nearest(100, 120, obj<objGeoBody>()), a);
    EXPECT_EQ(instance_nearest(100, 100, obj<objGeoBody>(), a), b);
    EXPECT_EQ(instance_furthest(100, 100, obj<objGeoBody>()), b);
    EXPECT_EQ(instance_nearest(0, 0, obj<objGeoWall>()), nullptr);
    // Between bounding boxes: a's box ends at 116, c's starts at 140.
    EXPECT_DOUBLE_EQ(a->distance_to_object(obj<objGeoBody>()), 24);
    EXPECT_DOUBLE_EQ(a->distance_to_point(120, 119), 5);
    EXPECT_EQ(a->distance_to_point(110, 110), 0);
    EXPECT_EQ(a->distance_to_object(obj<objGeoWall>()), std::numeric_limits<double>::infinity());
    (void)c;
}

TEST_F(Geometry, EveryInstanceOverlappingInCreationOrder) {
    Instance* me = body(100, 100, "sprGeoBox");
    objGeoWall* w3 = wall(110, 110);
    objGeoWall* w1 = wall(90, 90);
    wall(200, 200);
    objGeoSoftWall* w2 = w().create<objGeoSoftWall>(110, 90);
    EXPECT_EQ(me->instance_place_list(100, 100, obj<objGeoWall>()), (std::vector<Instance*>{w3, w1, w2}));
    EXPECT_EQ(me->instance_place(100, 100, obj<objGeoWall>()), w3);
    EXPECT_EQ(me->instance_place(100, 100, obj<objGeoSoftWall>()), w2);
    w3->instance_destroy();
    EXPECT_EQ(me->instance_place(100, 100, obj<objGeoWall>()), w1);
    w1->solid = false;  // solid is read when asked
    w2->solid = false;
    EXPECT_TRUE(me->place_free(100, 100));
    EXPECT_FALSE(me->place_empty(100, 100));
}

TEST_F(Geometry, SolidsSwitchedInAHandlerAreMetAtOnceThroughACrowd) {
    // A crowd of non-solids over the spot, more than a small kind, and walls enough to be filed in buckets.
    for (int k = 0; k <= SpatialIndex::kSmallKind; ++k) {
        body(100 + k % 3, 100, "sprGeoBox");
        wall(300 + 20 * k, 300);
    }
    auto* target = wall(104, 104);
    target->solid = false;
    auto* s = w().create<objGeoSwitcher>(100, 100);
    s->wall = target;
    steps(1);
    EXPECT_EQ(s->seen, "free full wall; blocked full wall; free full wall; ");
}

TEST_F(Geometry, CollisionEventsThroughBucketsFollowTheFamiliesToo) {
    // More walls and bullets than a small kind, among a crowd of other things: each pair raises its own.
    const int n = SpatialIndex::kSmallKind + 8;
    for (int k = 0; k < n; ++k) {
        w().create<objGeoSoftWall>(40 * k, 200)->solid = false;
        w().create<objGeoBulletChild>(40 * k + 4, 200);
        for (int j = 0; j < 3; ++j) body(40 * k + 2, 200, "sprGeoBox");
    }
    w().create<objGeoWall>(0, 300)->solid = false;
    w().create<objGeoBullet>(4, 300);
    steps(1);
    std::vector<std::string> want(n, "objGeoBulletChild soft");
    want.push_back("objGeoBullet wall 0 at 4");
    EXPECT_EQ(g_log, want);
}

}  // namespace

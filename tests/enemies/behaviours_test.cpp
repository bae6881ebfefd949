#include <cmath>

#include "core/core.hpp"
#include "core/room_controller.hpp"
#include "engine/geometry.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"
#include "text/conversation.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

// Kinds that run one behaviour pair each, as the kinds' own objects will.
#define PAIR_KIND(T, Base, Init, Step)     \
    struct T : Base {                      \
        VM_CLASS(T, Base)                  \
        void create() override {           \
            Init(*this);                   \
            image_speed = 0;               \
        }                                  \
        void step() override {             \
            scrMoveSolidOn();              \
            Step(*this);                   \
            scrMoveSolidOff();             \
        }                                  \
    };                                     \
    VM_REGISTER(T)

PAIR_KIND(objTestPatrol, objEnemy, scrEPatrolInit, scrEPatrolStep)
PAIR_KIND(objTestMeleeWalker, objEnemy, scrEMeleeInit, scrEMeleeStep)
PAIR_KIND(objTestMeleeGuard, objEnemy, scrEMeleeStationaryInit, scrEMeleeStationaryStep)
PAIR_KIND(objTestStaticGunman, objEnemy, scrEStaticInit, scrEStaticStep)
PAIR_KIND(objTestFat, objEnemy, scrEFatInit, scrEFatStep)
PAIR_KIND(objTestWallFollower, objEnemy, scrEMobileInit, scrEMobileStep)
PAIR_KIND(objTestHobo, objWalker, scrEMeleeStationaryInit, scrHoboStep)
PAIR_KIND(objTestDoctor, objWalker, scrDPatrolInit, scrDPatrolStep)

class Behaviours : public EnemyWorld {
protected:
    template <class T>
    T* kind(double x, double y, SpriteId s, double dir = 0) {
        auto* e = w().create<T>(x, y);
        e->sprite_index = s;
        e->direction = dir;
        e->startdir = dir;
        e->checkreload = 0;
        return e;
    }
};

// The look that sets a delay of 15 counts as the first frame: a gunman and the fat enemy test before they
// count and engage on the 16th, a melee man counts first and engages on the 15th.
TEST_F(Behaviours, AGunmanOrTheFatEnemyEngagesOnTheSixteenthFrameAMeleeManOnTheFifteenth) {
    room("");
    hero(300, 300);
    auto* gunman = kind<objTestPatrol>(200, 300, sprEWalkM16, 90);
    auto* melee = kind<objTestMeleeWalker>(300, 200, sprEWalkBat, 0);
    auto* fat = kind<objTestFat>(400, 300, sprEFatWalk, 180);
    steps(14);
    EXPECT_EQ(gunman->alert, 0);
    EXPECT_EQ(melee->alert, 0);
    EXPECT_EQ(fat->alert, 0);
    steps(1);
    EXPECT_EQ(gunman->alert, 0);
    EXPECT_EQ(fat->alert, 0);
    EXPECT_EQ(melee->alert, 1);
    steps(1);
    EXPECT_EQ(gunman->alert, 1);
    EXPECT_EQ(fat->alert, 1);
}

TEST_F(Behaviours, APatrollerStandsWhileSearchingAMeleeWalkerWalksOn) {
    room("");
    auto* gunman = kind<objTestPatrol>(200, 200, sprESearchM16, 90);
    auto* melee = kind<objTestMeleeWalker>(300, 200, sprESearchBat, 0);
    steps(1);
    EXPECT_EQ(double(gunman->speed), 0);
    EXPECT_EQ(gunman->image_speed, 0.2);
    EXPECT_EQ(double(melee->speed), 1);
}

TEST_F(Behaviours, TheFatEnemySwingsFromTwentyFourPixelsTheOthersFromEighteen) {
    struct Row {
        bool fat;
        double distance;
        bool swings;
    } rows[] = {{true, 20, true}, {false, 20, false}, {false, 16, true}};
    for (const Row& r : rows) {
        fresh();
        room("");
        hero(200 + r.distance, 200);
        objEnemy* e = r.fat ? static_cast<objEnemy*>(kind<objTestFat>(200, 200, sprEFatWalk))
                            : kind<objTestMeleeWalker>(200, 200, sprEWalkClub);
        e->alert = 1;
        e->reload = 0;
        e->speed = 0;
        steps(1);
        const SpriteId swing = r.fat ? sprEFatAttack : sprEAttackClub;
        EXPECT_EQ(e->sprite_index == swing, r.swings) << r.fat << " " << r.distance;
        if (!r.swings) continue;
        EXPECT_EQ(e->reload, 30);
        // No second swing before the reload has run down.
        e->sprite_index = r.fat ? sprEFatWalk : sprEWalkClub;
        steps(29);
        EXPECT_NE(e->sprite_index, swing);
    }
}

// Pushed off its post, a melee guard sets out on a fresh route back in every frame; a stationary gunman
// keeps the route he is on.
TEST_F(Behaviours, AGuardReturnsToItsPostOnAFreshRouteEveryFrameAGunmanOnlyWhenNoneRuns) {
    room("at 400 0 objWallHeavyV image_yscale=30\n");
    hero(600, 200);
    auto* guard = kind<objTestMeleeGuard>(100, 100, sprEWalkBat);
    auto* gunman = kind<objTestStaticGunman>(100, 300, sprEWalkM16);
    guard->x += 40;
    gunman->x += 40;
    steps(1);
    ASSERT_TRUE(guard->path.running());
    ASSERT_TRUE(gunman->path.running());
    const auto guardRoute = guard->path.route, gunmanRoute = gunman->path.route;
    steps(1);
    EXPECT_NE(guard->path.route, guardRoute);
    EXPECT_EQ(gunman->path.route, gunmanRoute);
    steps(40);
    EXPECT_LE(point_distance(guard->x, guard->y, 100, 100), 4);
    EXPECT_LE(point_distance(gunman->x, gunman->y, 100, 300), 4);
}

// A stopped wall follower walks free along an axis and starts following once a wall lies eight frames
// of travel ahead.
TEST_F(Behaviours, AStoppedWallFollowerWalksFreeUntilAWallIsNear) {
    room("at 300 100 objWallHeavyV image_yscale=12\n");
    hero(600, 400);
    auto* e = kind<objTestWallFollower>(100, 200, sprEWalkM16, 0);
    e->speed = 0;
    steps(1);
    EXPECT_EQ(e->findwall, 1);
    EXPECT_EQ(double(e->speed), 1);
    int frames = 0;
    while (e->findwall == 1 && frames++ < 400) steps(1);
    EXPECT_EQ(e->findwall, 0);
    EXPECT_NEAR(e->x, 300 - 5 - 8, 2);
}

TEST_F(Behaviours, AHoboWhoReachesAShotgunHoldsABat) {
    room("");
    hero(600, 400);
    auto* gun = placeFloorWeapon(160, 200, 1, 6);
    const Id weapon = gun->id;
    auto* hobo = kind<objTestHobo>(100, 200, sprHoboWalk);
    const Id id = hobo->id;
    steps(60);
    ASSERT_TRUE(w().exists(id));
    EXPECT_EQ(hobo->sprite_index, sprHoboWalkBat);
    EXPECT_FALSE(w().exists(weapon));
    EXPECT_EQ(hobo->ammo, 24);  // he takes no rounds
}

// The doctor stops a player he can see in front of him within 120 px, opens his conversation once, and
// the room fades out once no conversation is shown.
TEST_F(Behaviours, TheDoctorPointsAtAPlayerInFrontWithinRangeAndTheRoomFadesOut) {
    struct Row {
        double px, py, talked;
        bool points;
    } rows[] = {{310, 200, 0, true}, {321, 200, 0, false}, {100, 200, 0, false}, {300, 200, 1, true}};
    for (const Row& r : rows) {
        fresh();
        // The hospital's top floor, where the doctor's conversation is.
        load("rmHospitalTopFloor", "size 640 480\n");
        scrInitPathFinding();
        global.talked = r.talked;
        global.doctor = Id{-1234};
        auto* fx = w().create<objEffector>(0, 0);
        auto* p = hero(r.px, r.py);
        auto* doc = kind<objTestDoctor>(200, 200, sprDoctorWalk, 0);
        doc->speed = 0;
        steps(1);
        EXPECT_EQ(doc->sprite_index == sprDoctorPoint, r.points) << r.px;
        EXPECT_EQ(p->active, r.points ? 0 : 1) << r.px;
        if (!r.points) continue;
        EXPECT_EQ(double(doc->speed), 0);
        EXPECT_EQ(global.talked, 1);
        EXPECT_EQ(count<objPhoneConversation>(), r.talked == 0 ? 1 : 0);
        EXPECT_EQ(global.doctor, r.talked == 0 ? doc->id : Id{-1234});
        if (auto* box = one<objPhoneConversation>()) {
            steps(1);
            EXPECT_EQ(fx->fade, 0);
            box->instance_destroy();
        }
        steps(1);
        EXPECT_EQ(fx->fade, 1);
    }
}

}  // namespace

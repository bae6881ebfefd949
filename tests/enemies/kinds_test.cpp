#include <cmath>
#include <functional>
#include <string>

#include "core/effector_globals.hpp"
#include "core/room_controller.hpp"
#include "core/surfaces.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;

constexpr double kHeroX = 300, kHeroY = 300;

using Kinds = enemy_test::KindWorld;

// Each kind placed 60 px from the player in an open room does first what it is there for.
TEST_F(Kinds, EachKindDoesFirstWhatItIsFor) {
    struct Row {
        const char* kind;
        std::function<void(Kinds&)> place;
        int limit;  // frames it may take
        std::function<bool(Kinds&)> done;
    };
    const auto fightingManEngaged = [](Kinds& t) {
        for (objEnemy* e : t.w().all<objEnemy>())
            if (!e->is<objEnemyIdle>() && e->alert == 1) return true;
        return false;
    };
    const auto fires = [](Kinds& t) { return t.count<objEBullet>() > 0; };
    const auto kills = [](Kinds& t) { return t.playerDead(); };
    const Row rows[] = {
        // A melee man charges and his touch kills.
        {"objEnemyMelee", [](Kinds& t) { t.place<objEnemyMelee>(240, kHeroY, sprEWalkBat); }, 120, kills},
        {"objEnemyMeleeStationary",
         [](Kinds& t) { t.place<objEnemyMeleeStationary>(240, kHeroY, sprEWalkKnife); }, 120, kills},
        // The gunmen fire.
        {"objEnemyPatrol", [](Kinds& t) { t.place<objEnemyPatrol>(240, kHeroY, sprEWalkM16); }, 60, fires},
        {"objEnemyStationary", [](Kinds& t) { t.place<objEnemyStationary>(240, kHeroY, sprEWalkM16); }, 60, fires},
        {"objEnemyMobile", [](Kinds& t) { t.place<objEnemyMobile>(240, kHeroY, sprEWalkM16); }, 60, fires},
        // The idle men wake into engaged fighters, the seated ones after rising.
        {"objEnemyDrink", [](Kinds& t) { t.place<objEnemyDrink>(240, kHeroY); }, 16, fightingManEngaged},
        {"objEnemyIdleGuard", [](Kinds& t) { t.place<objEnemyIdleGuard>(240, kHeroY); }, 16, fightingManEngaged},
        {"objEnemyIdlePee", [](Kinds& t) { t.place<objEnemyIdlePee>(240, kHeroY); }, 21, fightingManEngaged},
        {"objEnemyIdleSmoke", [](Kinds& t) { t.place<objEnemyIdleSmoke>(240, kHeroY); }, 16, fightingManEngaged},
        {"objEnemyPhone", [](Kinds& t) { t.place<objEnemyPhone>(240, kHeroY); }, 16, fightingManEngaged},
        {"objEnemySit", [](Kinds& t) { t.place<objEnemySit>(240, kHeroY); }, 31 + 16, fightingManEngaged},
        {"objEnemySitDrink", [](Kinds& t) { t.place<objEnemySitDrink>(240, kHeroY); }, 31 + 16, fightingManEngaged},
        // A dog charges and bites; the fat man swings; the rifleman and the waiter fire.
        {"objDogPatrol", [](Kinds& t) { t.place<objDogPatrol>(200, kHeroY); }, 90, kills},
        {"objEnemyFat", [](Kinds& t) { t.place<objEnemyFat>(240, kHeroY); }, 120, kills},
        {"objEHideM16", [](Kinds& t) { t.place<objEHideM16>(240, kHeroY); }, 40, fires},
        {"objWaiter", [](Kinds& t) { t.place<objWaiter>(240, kHeroY, sprWaiterWalkFood)->speed = 0; }, 24, fires},
        {"objWaiterStationary", [](Kinds& t) { t.place<objWaiterStationary>(240, kHeroY); }, 24, fires},
        // The people who never fight notice him.
        {"objEmployee", [](Kinds& t) { t.place<objEmployee>(240, kHeroY); }, 8,
         [](Kinds& t) { return t.one<objEmployee>()->alert == 1; }},
        {"objFatmanEating", [](Kinds& t) { t.place<objFatmanEating>(240, kHeroY); }, 1,
         [](Kinds& t) { return t.one<objFatmanEating>()->sprite_index == sprFatmanEatingGiveUp; }},
        // The burning man runs for 200 frames and falls.
        {"objBurningGuy", [](Kinds& t) { t.place<objBurningGuy>(200, 200); }, 200,
         [](Kinds& t) { return t.count<objBurningGuy>() == 0 && t.count<objDeadBurning>() == 1; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        fresh();
        room("");
        hero(kHeroX, kHeroY);
        r.place(*this);
        const int took = stepUntil([&] { return r.done(*this); }, r.limit);
        EXPECT_GT(took, 0) << "not within " << r.limit << " frames";
    }
}

// How each kind dies or falls to a heavy bullet: what is left, and what goes.
TEST_F(Kinds, EachKindDiesToABulletAsItShould) {
    struct Row {
        const char* kind;
        std::function<Instance*(Kinds&)> place;
        SpriteId corpse;  // none: no corpse object
        bool survives;    // it lies dead as itself, or bullets pass it
    };
    const Row rows[] = {
        {"objEnemyMelee", [](Kinds& t) -> Instance* { return t.place<objEnemyMelee>(100, 100); }, noSprite, false},
        {"objDogPatrol", [](Kinds& t) -> Instance* { return t.place<objDogPatrol>(100, 100); }, sprDogDeadShot, false},
        {"objWaiter", [](Kinds& t) -> Instance* { return t.place<objWaiter>(100, 100); }, sprWaiterDeadMachinegun, false},
        // A risen rifleman dies; a ducked one lets the bullet pass.
        {"objEHideM16 risen",
         [](Kinds& t) -> Instance* {
             auto* r = t.place<objEHideM16>(100, 100);
             r->image_index = 0;
             return r;
         },
         noSprite, false},
        {"objEHideM16 ducked", [](Kinds& t) -> Instance* { return t.place<objEHideM16>(100, 100); }, noSprite, true},
        // The hotel target stays as its own body.
        {"objFatmanShit", [](Kinds& t) -> Instance* { return t.place<objFatmanShit>(100, 100); }, noSprite, true},
        // Nothing but the neck snap ends a crawler, a burning man or a passenger.
        {"objECrawl", [](Kinds& t) -> Instance* { return t.place<objECrawl>(100, 100); }, noSprite, true},
        {"objBurningGuy", [](Kinds& t) -> Instance* { return t.place<objBurningGuy>(100, 100); }, noSprite, true},
        {"objESubwayStatic", [](Kinds& t) -> Instance* { return t.place<objESubwayStatic>(100, 100); }, noSprite, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        fresh();
        room("");
        Instance* victim = r.place(*this);
        const Id victimId = victim->id;  // the pointer dies with the victim
        shoot(*victim, 0.5, 0);
        steps(2);
        EXPECT_EQ(w().exists(victimId), r.survives);
        if (r.corpse.valid()) {
            EXPECT_EQ(corpses(r.corpse), 1);
        }
    }
}

TEST_F(Kinds, AnEnemyReArmedWithABatBecomesAMeleeManAndStrikes) {
    room("");
    auto* far = hero(600, 60);  // re-arming needs a player in the room
    const Id e = enemy(200, 300, sprEWalkUnarmed)->id;
    auto* bat = w().create<objWeapon>(260, 300);
    bat->image_index = 4;  // the bat
    bat->ammo = 0;
    bat->given = 1;
    steps(60);
    ASSERT_FALSE(w().exists(e));
    auto* melee = one<objEnemyMelee>();
    ASSERT_NE(melee, nullptr);
    EXPECT_EQ(melee->sprite_index, sprEWalkBat) << "the weapon it picked up, not one of its creation";
    far->x = melee->x + 60;
    far->y = melee->y;
    EXPECT_GT(stepUntil([&] { return playerDead(); }, 120), 0);
}

// Touching an engaged melee man kills in that frame; the walker strikes after his behaviour step, the guard
// before it, and neither needs a swing.
TEST_F(Kinds, TouchingAnEngagedMeleeManKillsAtOnce) {
    for (bool guard : {false, true}) {
        SCOPED_TRACE(guard ? "guard" : "walker");
        fresh();
        room("");
        hero(kHeroX, kHeroY);
        objEnemy* e = guard ? static_cast<objEnemy*>(place<objEnemyMeleeStationary>(kHeroX - 8, kHeroY, sprEWalkClub))
                            : place<objEnemyMelee>(kHeroX - 8, kHeroY, sprEWalkClub);
        e->alert = 1;
        e->speed = 0;
        steps(1);
        EXPECT_TRUE(playerDead());
        EXPECT_EQ(e->sprite_index, sprEAttackClub);
    }
}

TEST_F(Kinds, AMeleeGuardTakesANewWeaponAndNoRoundsAtEveryRoomStart) {
    room("at 100 100 objEnemyMeleeStationary\n");
    auto* g = one<objEnemyMeleeStationary>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(scrGetAttack(g->sprite_index) != g->sprite_index) << "a melee weapon";
    EXPECT_EQ(g->ammo, 0);
}

// The gunmen of these kinds carry 24 rounds whatever they are placed with, even under the ammunition mask.
TEST_F(Kinds, AGunmanPlacedWithADoubleBarrelCarriesTwentyFour) {
    global.maskindex = 10;
    room("at 100 100 objEnemyPatrol sprite_index=sprEWalkDoubleBarrel\n");
    EXPECT_EQ(one<objEnemyPatrol>()->ammo, 24);
}

TEST_F(Kinds, AWokenGuardShowsTheRifleAndTheLockMovesToTheReplacement) {
    room("");
    hero(kHeroX, kHeroY);
    auto* idle = place<objEnemyIdleGuard>(240, kHeroY);
    const Id idleId = idle->id;
    global.enemy = idleId;
    stepUntil([&] { return !w().exists(idleId); }, 16);
    auto* e = one<objEnemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sprite_index, sprEWalkM16);
    EXPECT_EQ(e->alert, 1);
    EXPECT_EQ(global.enemy, e->id);
}

// Far away or behind a wall an idle man is not noticed; a heard shot wakes the hearing kinds in the hotel.
TEST_F(Kinds, IdleMenSeeAsFarAs220PxAndHearOnlyInTheHotel) {
    room("at 240 280 objWallHeavyV image_yscale=3\n");
    hero(kHeroX, kHeroY);
    place<objEnemyDrink>(200, kHeroY);   // behind the wall
    place<objEnemyPhone>(kHeroX, 70);    // 230 px away
    steps(40);
    EXPECT_EQ(count<objEnemyDrink>(), 1);
    EXPECT_EQ(count<objEnemyPhone>(), 1);

    load("rmHotelEntrance", "size 640 480\nat 240 280 objWallHeavyV image_yscale=3\n");
    scrInitPathFinding();
    hero(kHeroX, kHeroY);
    place<objEnemyDrink>(200, kHeroY);
    place<objEnemyIdlePee>(200, kHeroY + 10);
    scrHearPlayer();
    steps(1);
    EXPECT_EQ(count<objEnemyDrink>(), 0) << "woken by the shot";
    EXPECT_EQ(count<objEnemyIdlePee>(), 1) << "the peeing man does not hear";
}

// A dog's single bullet at factor 1 scores 100 + 20 + 200; caliber 0 kills it when its toughness is 0.
TEST_F(Kinds, ADogShotOnceScoresThreeHundredAndTwenty) {
    room("");
    auto* dog = place<objDogPatrol>(100, 100);
    dog->energie = 0;
    dog->speed = 0;
    const Id dogId = dog->id;
    shoot(*dog, 0);
    steps(1);
    EXPECT_FALSE(w().exists(dogId));
    EXPECT_EQ(global.myscore, 320);
    EXPECT_EQ(global.killscore, 120);
    EXPECT_EQ(global.boldscore, 200);
}

// A dog walking at speed 1 does not bite even when it touches the player.
TEST_F(Kinds, AWalkingDogDoesNotBiteAndAnUnawareDogDoesNotSeeThroughGlass) {
    room("at 260 290 objGlassPanelV image_yscale=2\n");
    hero(kHeroX, kHeroY);
    auto* dog = place<objDogPatrol>(200, kHeroY);
    dog->speed = 0;
    steps(40);
    EXPECT_EQ(dog->alert, 0) << "the glass hides the player from an unaware dog";

    fresh();
    room("");
    hero(kHeroX, kHeroY);
    auto* walker = place<objDogPatrol>(kHeroX - 4, kHeroY, noSprite, 90);
    walker->checkreload = 100;
    steps(1);
    EXPECT_FALSE(playerDead());
}

TEST_F(Kinds, ADogThatBitComesBackAsANewDogAfterEating) {
    room("");
    hero(kHeroX, kHeroY);
    place<objDogPatrol>(200, kHeroY);
    ASSERT_GT(stepUntil([&] { return playerDead(); }, 90), 0);
    ASSERT_EQ(count<objDogBite>(), 1);
    EXPECT_EQ(count<objDogPatrol>(), 0);
    // The eating starts once the corpse has come to rest, and lasts its 12 frames at 0.15.
    EXPECT_GT(stepUntil([&] { return count<objDogPatrol>() == 1; }, 400), 0);
    EXPECT_EQ(count<objDogBite>(), 0);
    EXPECT_EQ(one<objDogPatrol>()->alert, 0);
}

// One bullet wounds the fat man and he bleeds to death 381 frames later; seven at once kill at his next step.
TEST_F(Kinds, TheFatManBleedsToDeathByHisWounds) {
    room("");
    auto* fat = place<objEnemyFat>(100, 100);
    const Id fatId = fat->id;
    fat->speed = 0;
    shoot(*fat, 0);
    steps(1);
    ASSERT_TRUE(w().exists(fatId));
    EXPECT_EQ(fat->hits, 1);
    steps(380);
    ASSERT_TRUE(w().exists(fatId));
    EXPECT_NE(fat->sprite_index, sprEFatDie) << "still alive 380 frames after the hit";
    EXPECT_EQ(global.myscore, 0);
    steps(1);
    EXPECT_EQ(global.myscore, 670) << "scored the moment he dies";
    stepUntil([&] { return !w().exists(fatId); }, 60);
    EXPECT_EQ(corpses(sprEFatDead), 1);

    fresh();
    room("");
    auto* blasted = place<objEnemyFat>(100, 100);
    const Id blastedId = blasted->id;
    blasted->speed = 1;
    for (int i = 0; i < 7; ++i) shoot(*blasted, 0);
    steps(2);
    EXPECT_FALSE(w().exists(blastedId)) << "moving, he leaves his corpse at once";
    ASSERT_EQ(corpses(sprEFatDead), 1);
    EXPECT_LT(w().first<objDeadBody>()->image_index, 2) << "a shotgun corpse";

    // Standing when he dies, he plays his death and then his corpse slides back at 0.5.
    fresh();
    room("");
    auto* standing = place<objEnemyFat>(100, 100);
    const Id standingId = standing->id;
    standing->hits = 7;
    standing->speed = 0;
    steps(1);
    EXPECT_EQ(standing->sprite_index, sprEFatDie);
    stepUntil([&] { return !w().exists(standingId); }, 60);
    ASSERT_EQ(corpses(sprEFatDead), 1);
    EXPECT_EQ(double(w().first<objDeadBody>()->speed) <= 0.5, true);
}

// A fully ducked rifleman is fully risen in the 20th frame of sight and fires in the 40th, then every 3rd.
TEST_F(Kinds, TheHiddenRiflemanRisesThenFiresEveryThirdFrame) {
    room("");
    hero(kHeroX, kHeroY);
    auto* r = place<objEHideM16>(200, kHeroY, noSprite, 45);
    r->reload = 20;
    steps(19);
    EXPECT_GT(r->image_index, 0);
    steps(1);
    EXPECT_EQ(r->image_index, 0);
    EXPECT_EQ(stepUntil([&] { return count<objEBullet>() > 0; }, 30), 20);
    steps(3);
    EXPECT_EQ(count<objEBullet>(), 2);
}

// A waiter's first look is in his 11th frame; armed, he fires in the 13th frame of sight, then every 3rd,
// and a bullet kills him for (180 + 20) x factor, dropping the Uzi with the rounds he has left.
TEST_F(Kinds, AWaiterDrawsOnSightFiresAndDiesToOneBullet) {
    room("");
    hero(kHeroX, kHeroY);
    auto* waiter = place<objWaiterStationary>(200, kHeroY, sprWaiterWalkWine);
    EXPECT_EQ(stepUntil([&] { return waiter->sprite_index == sprWaiterWalkUzi; }, 20), 11);
    EXPECT_EQ(stepUntil([&] { return count<objEBullet>() > 0; }, 20), 13);
    steps(6);
    EXPECT_EQ(waiter->ammo, 27);
    global.factor = 1;
    const Id waiterId = waiter->id;
    shoot(*waiter, 0);
    steps(1);
    EXPECT_FALSE(w().exists(waiterId));
    EXPECT_EQ(global.gunkill, 1);
    auto* uzi = one<objWeaponThrow>();
    ASSERT_NE(uzi, nullptr);
    EXPECT_EQ(uzi->image_index, 9);
    EXPECT_EQ(uzi->ammo, 27);
}

// A hotel target killed by one bullet while two alerted armed men stand in the room scores 600.
TEST_F(Kinds, AHotelTargetScoresByTheExposureAndStaysAsItsBody) {
    room("");
    hero(kHeroX, kHeroY);
    auto* t = place<objFatmanTelephone>(100, 100);
    w().create<objSurfacer>(0, 0);
    // Two alerted gunmen out of sight of everyone, standing still.
    for (int i = 0; i < 2; ++i) {
        auto* e = enemy(600, 440 - 30 * i);
        e->alert = 2;
        e->ammo = 0;
    }
    steps(1);  // the multiplier counts the frame before
    shoot(*t, 0);
    steps(1);
    EXPECT_EQ(t->sprite_index, sprFatmanTelephoneDie);
    EXPECT_EQ(global.myscore, 600);
    EXPECT_FALSE(fatmanAlive(*t));
    steps(40);
    EXPECT_EQ(t->image_index, 4) << "the telephone target's death runs to frame 4";
}

// Glass alarms an employee and not a worker; an alarmed employee backs away but not into a door.
TEST_F(Kinds, GlassAlarmsAnEmployeeNotAWorkerAndEmployeesKeepClearOfDoors) {
    room("at 250 260 objGlassPanelV image_yscale=5\n");
    hero(kHeroX, kHeroY);
    auto* employee = place<objEmployee>(200, kHeroY - 20);
    auto* worker = place<objWorker>(200, kHeroY + 20);
    steps(12);
    EXPECT_EQ(employee->alert, 1);
    EXPECT_EQ(worker->alert, 0);

    fresh();
    room("at 238 300 objDoorV\n");
    hero(kHeroX, kHeroY);
    auto* e = place<objEmployee>(kHeroX - 40, kHeroY);
    e->alert = 1;
    e->checkreload = 100;
    steps(30);
    EXPECT_FALSE(scrMeetDoor(*e, e->x, e->y)) << "backed away without stepping into the door";
    EXPECT_LT(e->x, kHeroX - 40) << "but away all the same";
}

// The crawler moves only on the strokes of its cycle and turns 4 degrees a step at a wall.
TEST_F(Kinds, ACrawlerPushesOnlyOnItsStrokes) {
    room("at 140 100 objWallHeavyV image_yscale=4\n");
    auto* c = place<objECrawl>(100, 110);
    c->image_angle = 0;
    c->image_index = 3.5;  // between strokes
    c->image_speed = 0;
    steps(1);
    EXPECT_EQ(double(c->speed), 0);
    c->image_index = 1;
    steps(1);
    EXPECT_EQ(double(c->speed), 0.5);
    for (int i = 0; i < 80; ++i) steps(1);
    EXPECT_GT(c->image_angle, 0) << "turned along the wall";
}

// A passenger dies to the punch with a blunt corpse and to the knife with a cut one; the briefcase holder
// drops the briefcase.
TEST_F(Kinds, PassengersDieToBluntAndCutBlows) {
    struct Row {
        SpriteId blow;
        double lowFrame;
    } rows[] = {{sprPAttackPunch, 0}, {sprPAttackBat, 0}, {sprPAttackKnife, 2}, {sprPAttackSword, 2}};
    for (const Row& r : rows) {
        fresh();
        room("");
        auto* p = hero(kHeroX, kHeroY);
        p->sprite_index = r.blow;
        p->dir = 180;
        place<objESubwayStatic>(kHeroX - 10, kHeroY);
        steps(1);
        ASSERT_EQ(count<objESubwayStatic>(), 0);
        const double f = w().first<objDeadBody>()->image_index;
        EXPECT_TRUE(f == r.lowFrame || f == r.lowFrame + 1) << f;
    }
}

}  // namespace

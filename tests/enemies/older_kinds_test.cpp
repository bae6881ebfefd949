// The older kinds: their looks, walks, room starts, the melee swing and the older dog.
#include <cmath>

#include "core/globals.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;

class Older : public enemy_test::KindWorld {};

// An engaged older gunman 200 px away walks at the player without firing, and fires once within 190.
TEST_F(Older, AnEngagedGunmanFiresOnlyWithin190) {
    room("");
    auto* p = hero(400, 300);
    auto* e = place<objEnemyPatrolOld>(200, 300, sprEWalkM16, 0);
    e->alert = 1;
    e->checkreload = 200;  // no look meanwhile
    e->reload = 0;
    const int fired = stepUntil([&] { return count<objEBullet>() > 0; }, 200);
    ASSERT_GT(fired, 0);
    EXPECT_LE(point_distance(e->x, e->y, p->x, p->y), 190);
    EXPECT_GT(fired, 2) << "it had to close in first";
}

// The older look: glass on the line alerts, aiming at the player with a shot in 10 frames; the guard's look has
// no glass state and engages; a blocked line sets `reload` to 20 even for an unaware man.
TEST_F(Older, TheLookThroughGlassAlertsAndTheGuardsEngages) {
    struct Row {
        const char* what;
        bool guard;
        bool glass;
        double alert, reload;
    };
    // The look's 10 is counted down once by the firing step of the same frame.
    const Row rows[] = {{"gunman, glass", false, true, 2, 9},
                        {"guard, glass", true, true, 1, 13},
                        {"gunman, wall", false, false, 0, 20}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fresh();
        room(r.glass ? "at 250 270 objGlassPanelV image_yscale=4\n" : "at 250 270 objWallHeavyV image_yscale=4\n");
        hero(300, 300);
        objEnemy* e = r.guard ? static_cast<objEnemy*>(place<objEnemyMeleeStationaryOld>(200, 300, sprEWalkBat))
                              : place<objEnemyStationaryOld>(200, 300, sprEWalkM16);
        e->checkreload = 0;
        e->alarm[0] = -1;
        steps(1);
        EXPECT_EQ(e->alert, r.alert);
        if (!r.guard) {
            EXPECT_EQ(e->reload, r.reload);
        }
        if (r.alert == 2) {
            EXPECT_EQ(e->chasex, 300);
            EXPECT_EQ(e->chasey, 300);
        }
    }
}

// Beyond 220 px the player changes nothing, whichever way.
TEST_F(Older, ThePlayerBeyond220ChangesNothing) {
    for (double alert : {0.0, 1.0}) {
        fresh();
        room("");
        hero(430, 300);
        auto* e = place<objEnemyStationaryOld>(200, 300, sprEWalkM16);
        e->alert = alert;
        e->ammo = 0;
        e->checkreload = 0;
        steps(1);
        EXPECT_EQ(e->alert, alert);
    }
}

// Every room start redraws the older walker's gun with its full rounds and hands the melee men a new weapon.
TEST_F(Older, RoomStartsRearmTheOlderKinds) {
    room("");
    auto* silenced = place<objEnemyOld>(100, 100, sprEWalkSilencer);
    silenced->ammo = 2;
    silenced->roomStart();
    EXPECT_EQ(silenced->ammo, 13);
    for (int i = 0; i < 12; ++i) {
        auto* e = place<objEnemyOld>(100, 100, sprEWalkM16);
        e->ammo = 1;
        e->roomStart();
        const double full = e->sprite_index == sprEWalkM16 ? 24 : e->sprite_index == sprEWalkShotgun ? 6 : 2;
        EXPECT_TRUE(e->sprite_index == sprEWalkM16 || e->sprite_index == sprEWalkShotgun ||
                    e->sprite_index == sprEWalkDoubleBarrel);
        EXPECT_EQ(e->ammo, full);
        e->instance_destroy();
    }
    auto* disarmed = place<objEnemyMeleeStationaryOld>(100, 100, sprEWalkUnarmed);
    disarmed->roomStart();
    EXPECT_TRUE(scrEnemyIsAttacking(scrGetAttack(disarmed->sprite_index)));
    EXPECT_EQ(disarmed->ammo, 0);
}

// An engaged older melee man touching the player kills only through a swing, once his `reload` has run out.
TEST_F(Older, TheOlderMeleeManKillsOnlyBySwinging) {
    room("");
    hero(300, 300);
    auto* e = place<objEnemyMeleeOld>(290, 300, sprEWalkClub, 0);
    e->alert = 1;
    e->reload = 20;
    e->checkreload = 99;
    steps(10);
    EXPECT_FALSE(playerDead()) << "touching is not enough";
    EXPECT_EQ(e->sprite_index, sprEWalkClub);
    EXPECT_GT(stepUntil([&] { return playerDead(); }, 30), 5);
}

// The older dog: soft walls hide the player from it; a locked door stays locked through its step.
TEST_F(Older, TheOlderDogIsBlindBehindSoftWallsAndLeavesDoorsAsTheyWere) {
    room("at 250 270 objWallSoftV image_yscale=4\nat 100 100 objDoorV solid=1\nat 400 100 objDoorV\n");
    hero(300, 300);
    auto* d = place<objDogPatrolOld>(200, 300);
    d->speed = 0;
    d->checkreload = 0;
    steps(1);
    EXPECT_EQ(d->alert, 0);
    int locked = 0, open = 0;
    for (objDoorV* door : w().all<objDoorV>()) (door->solid ? locked : open) += 1;
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(open, 1);
}

// A charging older dog bites as soon as it passes speed 1; walking at 1 it never does.
TEST_F(Older, TheOlderDogBitesOnlyAtSpeed) {
    for (bool charging : {false, true}) {
        SCOPED_TRACE(charging ? "charging" : "walking");
        fresh();
        room("");
        hero(300, 300);
        auto* d = place<objDogPatrolOld>(296, 300);
        d->checkreload = 99;
        d->alert = charging ? 1 : 0;
        d->speed = charging ? 1.5 : 1;
        steps(1);
        EXPECT_EQ(playerDead() || count<objDogBite>() == 1, charging);
    }
}

}  // namespace

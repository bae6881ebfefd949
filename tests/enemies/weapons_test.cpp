#include <cmath>
#include <string>

#include "engine/geometry.hpp"
#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

class EnemyGuns : public EnemyWorld {};

TEST_F(EnemyGuns, EachGunFiresItsRowOfTheTable) {
    struct Row {
        SpriteId walk;
        int bullets;
        double spread, slowest, fastest, reload, screenShake;
    } rows[] = {{sprEWalkM16, 1, 10, 12, 16, 5, 3},
                {sprEWalkShotgun, 8, 6, 12, 16, 60, 6},
                {sprEWalkDoubleBarrel, 16, 10, 12, 16, 15, 6},
                {sprEWalkSilencer, 1, 3, 16, 16, 10, 2}};
    for (const Row& r : rows) {
        fresh();
        room("");
        auto* e = enemy(200, 200, r.walk, 3);
        e->angle = 30;
        e->reload = 0;
        scrEnemyShoot(*e);
        EXPECT_EQ(count<objEBullet>(), r.bullets);
        for (objEBullet* b : w().all<objEBullet>()) {
            EXPECT_LE(std::abs(angle_difference(b->direction, 30)), r.spread);
            EXPECT_GE(double(b->speed), r.slowest);
            EXPECT_LE(double(b->speed), r.fastest);
            EXPECT_EQ(b->image_angle, double(b->direction));
        }
        EXPECT_EQ(e->ammo, 2);
        EXPECT_EQ(e->reload, r.reload);
        EXPECT_EQ(global.shake, r.screenShake);
        EXPECT_EQ(e->mask_index, sprMask);
        // While reloading it only counts down; out of rounds it does nothing at all.
        scrEnemyShoot(*e);
        EXPECT_EQ(e->reload, r.reload - 1);
        EXPECT_EQ(count<objEBullet>(), r.bullets);
        e->reload = 0;
        e->ammo = 0;
        scrEnemyShoot(*e);
        EXPECT_EQ(count<objEBullet>(), r.bullets);
    }
}

TEST_F(EnemyGuns, AGunmanAgainstAWallSpendsTheShotInSmoke) {
    room("at 208 160 objWallHeavyV image_yscale=5\n");
    auto* e = enemy(200, 200, sprEWalkShotgun, 6);
    e->angle = 0;
    e->reload = 0;
    scrEnemyShoot(*e);
    EXPECT_EQ(count<objEBullet>(), 0);
    EXPECT_EQ(count<objSmokeHit>(), 8);
    EXPECT_EQ(e->ammo, 5);
}

TEST_F(EnemyGuns, MeleeUnarmedOrNotAnotherWeaponIsNeverFired) {
    room("");
    for (SpriteId s : {sprEWalkBat, sprEWalkUnarmed, sprESearchM16}) {
        auto* e = enemy(200, 200, s, 5);
        e->reload = 0;
        scrEnemyShoot(*e);
        EXPECT_EQ(e->ammo, 5);
    }
    EXPECT_EQ(count<objEBullet>(), 0);
}

class MeleeDeath : public EnemyWorld {};

// A weapon that has struck two enemies in its flight scores the second 300 + 500 x F + 2000 with a count
// popup; the victim's weapon flies out with its rounds.
TEST_F(MeleeDeath, ScoresByFactorAndHitsAndDropsTheWeapon) {
    struct Row {
        SpriteId walk;
        double hits, factor, points;
        bool drops;
    } rows[] = {{sprEWalkShotgun, 1, 1, 1800, true},
                {sprEWalkShotgun, 2, 2, 3300, true},
                {sprEWalkUnarmed, 0, 1, 800, false},
                {sprEGiveUp, 1, 3, 2800, false}};
    for (const Row& r : rows) {
        fresh();
        room("");
        global.factor = r.factor;
        global.gunkill = 4;
        auto* killer = w().create<objWeaponThrow>(150, 200);
        auto* e = enemy(200, 200, r.walk, 5);
        const Id victim = e->id;
        scrEnemyDieMelee(*e, *killer, r.hits);
        EXPECT_FALSE(w().exists(victim));
        EXPECT_EQ(global.myscore, r.points);
        EXPECT_EQ(global.killscore, 300);
        EXPECT_EQ(global.boldscore, r.points - 300);
        EXPECT_EQ(global.combo, 1);
        EXPECT_EQ(global.combotime, 240);
        EXPECT_EQ(global.kills, 1);
        EXPECT_EQ(global.gunkill, 0);
        EXPECT_EQ(global.shake, 7);
        int popups = 0;
        for (objScore* s : w().all<objScore>()) {
            ++popups;
            EXPECT_EQ(s->text, s->y > 200 ? std::string("2x") : scoreText(r.points));
        }
        EXPECT_EQ(popups, r.hits > 1 ? 2 : 1);
        auto* corpse = one<objDeadBody>();
        ASSERT_NE(corpse, nullptr);
        EXPECT_EQ(corpse->sprite_index, sprEBackBlunt);
        EXPECT_GE(corpse->image_index, 4);
        EXPECT_LE(corpse->image_index, 13);
        EXPECT_EQ(corpse->image_angle, 0);  // away from the killer
        objWeaponThrow* drop = nullptr;
        for (objWeaponThrow* t : w().all<objWeaponThrow>())
            if (t != killer) drop = t;
        EXPECT_EQ(drop != nullptr, r.drops);
        if (drop) {
            EXPECT_EQ(drop->image_index, 1);
            EXPECT_EQ(drop->ammo, 5);
        }
    }
}

class Rearming : public EnemyWorld {};

// Weapons in clear view only: the nearer one behind glass is passed over for a farther one in sight, and one
// lying right under the enemy is not found at all, without hiding the farther ones.
TEST_F(Rearming, AnUnarmedEnemyWalksToTheNearestWeaponInViewAndPicksItUp) {
    room("at 130 192 objGlassPanelV\n");
    hero(600, 440);
    placeFloorWeapon(160, 200, 1, 6);   // shotgun, behind the glass
    placeFloorWeapon(220, 300, 9, 30);  // not an enemy's weapon
    placeFloorWeapon(100, 300, 7, 9);   // silenced pistol, in view
    placeFloorWeapon(100, 200, 0, 24);  // rifle, under its feet
    auto* e = enemy(100, 200, sprEWalkUnarmed);
    const Id unarmed = e->id;
    for (int i = 0; i < 120 && w().exists(unarmed); ++i) steps(1);
    ASSERT_FALSE(w().exists(unarmed));
    objEnemy* armed = one<objEnemy>();
    ASSERT_NE(armed, nullptr);
    EXPECT_EQ(armed->sprite_index, sprEWalkSilencer);
    EXPECT_EQ(armed->ammo, 9);
    EXPECT_EQ(armed->alert, 0);
    EXPECT_LT(point_distance(armed->x, armed->y, 100, 300), 16);
    EXPECT_EQ(armed->startx, armed->x);
    EXPECT_EQ(count<objWeapon>(), 3);
}

// Two weapons at one distance are two ranks: the later one made, behind glass, does not hide the other.
TEST_F(Rearming, AWeaponInViewIsFoundBesideOneBehindGlassAtTheSameDistance) {
    room("at 130 192 objGlassPanelV\n");
    hero(600, 440);
    placeFloorWeapon(100, 260, 7, 9);  // in view
    placeFloorWeapon(160, 200, 1, 6);  // behind the glass, made later
    const Id unarmed = enemy(100, 200, sprEWalkUnarmed)->id;
    for (int i = 0; i < 120 && w().exists(unarmed); ++i) steps(1);
    ASSERT_FALSE(w().exists(unarmed));
    EXPECT_EQ(one<objEnemy>()->sprite_index, sprEWalkSilencer);
}

TEST_F(Rearming, AWeaponTakenFirstIsGivenUpAndANearPlayerIsBackedAwayFrom) {
    room("");
    auto* p = hero(600, 440);
    auto* gun = placeFloorWeapon(100, 300, 0, 24);
    auto* e = enemy(100, 200, sprEWalkUnarmed);
    steps(5);
    ASSERT_EQ(e->weaponfind, 1);
    gun->instance_destroy();
    steps(1);
    EXPECT_EQ(e->weaponfind, 0);
    // With nothing to take, a player within 64 px is faced and backed away from, 2 px a frame.
    p->x = e->x + 40;
    p->y = e->y;
    const double x0 = e->x;
    steps(1);
    EXPECT_NEAR(e->x, x0 - 2, 1e-9);
    EXPECT_EQ(double(e->direction), 0);
}

}  // namespace

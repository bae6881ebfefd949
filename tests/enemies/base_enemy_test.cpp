/*
 * Checks what the enemy family shares: the rounds given at creation, how alerted enemies raise the
 * score factor, what a bullet does to armed, unarmed and idle enemies, and the turn back at the
 * room's edge. Tests place enemies through EnemyWorld, set fields such as alert and energie
 * directly, then step and read the globals and the instances left behind. A victim's pointer is
 * not used after its death; its id is kept where the test needs to ask about it. Where chance
 * plays a part, a case is repeated over several seeds.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;
using enemy_test::EnemyWorld;

// An idle kind, and a kind whose own default sprite is set before the family's creation runs.
struct objTestIdle : objEnemyIdle {
    VM_CLASS(objTestIdle, objEnemyIdle)
};
VM_REGISTER(objTestIdle)
struct objTestSilencerGuard : objEnemy {
    VM_CLASS(objTestSilencerGuard, objEnemy)
    void create() override {
        // Set before the family's creation, which then keeps this look and fills the rounds from
        // it instead of rolling a rifle.
        sprite_index = sprEWalkSilencer;
        objEnemy::create();
    }
};
VM_REGISTER(objTestSilencerGuard)

class BaseEnemy : public EnemyWorld {
protected:
    bool hasBonus(const std::string& name) {
        return std::find(global.bonuslist.begin(), global.bonuslist.end(), name) != global.bonuslist.end();
    }
    // The start lies 40 px to the left, as if the bullet had flown in from there. It is created
    // right at the given point, so one step is enough for a hit.
    objBullet* bulletAt(double x, double y) {
        auto* b = w().create<objBullet>(x, y);
        b->startx = x - 40;
        b->starty = y;
        return b;
    }
};

// Mask 10 gives a third more rounds, rounded up: 13 becomes 18, 24 becomes 32, 6 becomes 8 and 2
// becomes 3.
TEST_F(BaseEnemy, OnlyARifleIsRolledAndRoundsGoByTheWeaponAndTheMask) {
    struct Row {
        bool silencer;
        double mask;
    } rows[] = {{false, 0}, {false, 10}, {true, 0}, {true, 10}};
    for (const Row& r : rows) {
        // The weapon is rolled, so several seeds are tried; the last branch below fails on any
        // look but the three expected.
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            fresh({.seed = seed});
            room("");
            // Set before the enemy is created, because creation is when the rounds are filled.
            global.maskindex = r.mask;
            objEnemy* e = r.silencer ? w().create<objTestSilencerGuard>(100, 100) : w().create<objEnemy>(100, 100);
            const bool m = r.mask == 10;
            const SpriteId s = e->sprite_index;
            if (r.silencer) {
                EXPECT_EQ(s, sprEWalkSilencer);
                EXPECT_EQ(e->ammo, m ? 18 : 13);
            } else if (s == sprEWalkM16) {
                EXPECT_EQ(e->ammo, m ? 32 : 24);
            } else if (s == sprEWalkShotgun) {
                EXPECT_EQ(e->ammo, m ? 8 : 6);
            } else {
                EXPECT_EQ(s, sprEWalkDoubleBarrel);
                EXPECT_EQ(e->ammo, m ? 3 : 2);
            }
            EXPECT_EQ(e->alert, 0);
            EXPECT_EQ(e->alertwait, -1);
            EXPECT_EQ(e->reload, 13);
            EXPECT_EQ(e->checkreload, std::floor(e->checkreload));
            EXPECT_GE(e->alarm[0], 60);
        }
    }
}

// A look or frame placed in a layout is what the creation handler fills the rounds from; other settings win.
TEST_F(BaseEnemy, PlacedLooksAndFramesCarryTheirRounds) {
    // The third row shows which setting wins: the silencer look alone would give 13 rounds, but
    // the explicit ammo=3 stays.
    struct Row {
        const char* line;
        bool weapon;
        SpriteId sprite;
        double ammo;
    } rows[] = {{"at 100 100 objEnemy sprite_index=sprEWalkSilencer\n", false, sprEWalkSilencer, 13},
                {"at 100 100 objEnemy sprite_index=sprEWalkShotgun\n", false, sprEWalkShotgun, 6},
                {"at 100 100 objEnemy sprite_index=sprEWalkSilencer ammo=3\n", false, sprEWalkSilencer, 3},
                {"at 100 100 objSpecificWeapon image_index=2\n", true, sprWeapons, 0},
                {"at 100 100 objSpecificWeapon image_index=1\n", true, sprWeapons, 6}};
    for (const Row& r : rows)
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            fresh({.seed = seed});
            room(r.line);
            const SpriteId sprite = r.weapon ? one<objSpecificWeapon>()->sprite_index : one<objEnemy>()->sprite_index;
            const double ammo = r.weapon ? one<objSpecificWeapon>()->ammo : one<objEnemy>()->ammo;
            EXPECT_EQ(sprite, r.sprite) << r.line;
            EXPECT_EQ(ammo, r.ammo) << r.line << " seed " << seed;
        }
}

// Every armed enemy that is not unaware counts in its own step; the multiplier of the next frame holds the count.
TEST_F(BaseEnemy, EveryAlertedArmedEnemyAddsOneToTheFactorOfTheNextFrame) {
    room("at 0 0 objSurfacer\n");
    struct Guy {
        SpriteId weapon;
        double alert;
    } guys[] = {{sprEWalkM16, 2}, {sprEWalkShotgun, 3}, {sprEWalkKnife, 1}, {sprEWalkUnarmed, 2},
                {sprEWalkM16, 0}};
    double y = 40;
    // Three of the five count: the rifle, the shotgun and the knife. The unarmed enemy and the
    // unaware one add nothing, so the factor becomes 1 + 3 = 4, one frame after the count.
    for (const Guy& g : guys) enemy(100, y += 40, g.weapon)->alert = g.alert;
    steps(1);
    EXPECT_EQ(global.factor, 1);
    steps(1);
    EXPECT_EQ(global.factor, 4);
    // Without a player they all dropped to unaware, and the frame after counts none.
    steps(1);
    EXPECT_EQ(global.factor, 1);
}

// An armed victim is worth 180 and an unarmed one 140; a victim that is itself alerted raises the
// factor to 2, so 180 becomes 360. A bullet with swat set still kills and leaves corpse and
// weapon, but earns no score and counts no kill.
TEST_F(BaseEnemy, ABulletKillScoresByTheFactorAndLeavesCorpseAndWeapon) {
    struct Row {
        SpriteId weapon;
        double alert;
        bool swat;
        double points;
        const char* bonus;
        bool drops;
    } rows[] = {{sprEWalkM16, 2, false, 360, "Exposure", true},
                {sprEWalkM16, 0, false, 180, nullptr, true},
                {sprEWalkUnarmed, 0, false, 140, nullptr, false},
                {sprEGiveUp, 0, false, 140, nullptr, false},
                {sprEWalkM16, 2, true, 0, nullptr, true}};
    for (const Row& r : rows) {
        fresh();
        room("at 0 0 objSurfacer\n");
        auto* e = enemy(200, 200, r.weapon, 7);
        // Engaged for a frame, then shot.
        e->alert = r.alert;
        steps(1);
        // With no player in the room the step drops the enemy back to unaware, so it is set again
        // for the frame of the kill.
        e->alert = r.alert;
        e->energie = 0;
        const Id victim = e->id;
        bulletAt(200, 200)->swat = r.swat ? 1 : 0;
        steps(1);
        EXPECT_FALSE(w().exists(victim));
        EXPECT_EQ(global.myscore, r.points);
        EXPECT_EQ(global.kills, r.swat ? 0 : 1);
        EXPECT_EQ(global.gunkill, r.swat ? 0 : 1);
        if (!r.swat) {
            EXPECT_EQ(global.killscore, 100);
            EXPECT_EQ(global.combotime, 240);
            // The bonus time grows with the factor: 16 at factor 1, 20 at factor 2.
            EXPECT_EQ(global.bonustime, 12 + 4 * global.factor);
        }
        EXPECT_EQ(r.bonus != nullptr, !global.bonuslist.empty());
        EXPECT_TRUE(!r.bonus || hasBonus(r.bonus));
        EXPECT_EQ(count<objDeadBody>(), 1);
        EXPECT_EQ(count<objWeaponThrow>(), r.drops ? 1 : 0);
        if (auto* drop = one<objWeaponThrow>()) {
            EXPECT_EQ(drop->ammo, 7);
        }
    }
}

TEST_F(BaseEnemy, TwoBulletsAtOnceOrAHeavyRoundAlwaysKillAndAHeavyRoundFliesOn) {
    struct Row {
        int bullets;
        double caliber;
        bool fliesOn;
    } rows[] = {{2, 0, false}, {1, 1, true}};
    for (const Row& r : rows) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            fresh({.seed = seed});
            room("");
            auto* e = enemy(200, 200);
            e->energie = 1;
            const Id victim = e->id;
            for (int i = 0; i < r.bullets; ++i) bulletAt(200, 200 + 2 * i)->caliber = r.caliber;
            steps(1);
            EXPECT_FALSE(w().exists(victim)) << seed;
            EXPECT_EQ(count<objBullet>() > 0, r.fliesOn) << seed;
        }
    }
}

// A shot through a soft wall warns everyone with a clear line to the victim of where it came from.
TEST_F(BaseEnemy, AShotThroughASoftWallWarnsThoseInSightOfTheVictim) {
    room("at 200 100 objWallHeavyV image_yscale=10\n");
    auto* victim = enemy(300, 200);
    victim->energie = 1;
    auto* shotgunner = enemy(300, 320, sprEWalkShotgun, 6);
    auto* rifleman = enemy(420, 200);
    auto* unarmed = enemy(300, 80, sprEWalkUnarmed);
    // Starts alerted so that the 0 below shows it is not warned again, although it stands in sight
    // of the victim.
    unarmed->alert = 2;
    auto* hidden = enemy(120, 200);
    auto* b = bulletAt(300, 200);
    // passed marks a bullet that went through a wall; dirx and diry are the place the warned
    // enemies take over as chasex and chasey.
    b->passed = 1;
    b->dirx = 250;
    b->diry = 190;
    steps(1);
    EXPECT_TRUE(hasBonus("Sneaky Shot"));
    EXPECT_EQ(shotgunner->alert, 2);
    EXPECT_EQ(shotgunner->checkreload, 50);
    EXPECT_EQ(shotgunner->reload, 10);
    EXPECT_EQ(shotgunner->chasex, 250);
    EXPECT_EQ(shotgunner->chasey, 190);
    EXPECT_EQ(rifleman->alert, 2);
    EXPECT_EQ(rifleman->checkreload, 5);
    EXPECT_EQ(unarmed->alert, 0);
    EXPECT_EQ(hidden->alert, 0);
    // 13 is the value given at creation, so the enemy behind the wall was left as it was.
    EXPECT_EQ(hidden->reload, 13);
}

TEST_F(BaseEnemy, AnIdleEnemyDiesToAnyBulletButShotThroughAWallItWakesAlerted) {
    struct Row {
        bool passed;
    } rows[] = {{false}, {true}};
    for (const Row& r : rows) {
        fresh();
        room("");
        auto* idle = enemy<objTestIdle>(200, 200);
        idle->energie = 1;
        bulletAt(200, 200)->passed = r.passed ? 1 : 0;
        steps(1);
        EXPECT_EQ(count<objTestIdle>(), 0);
        EXPECT_EQ(count<objDeadBody>(), r.passed ? 0 : 1);
        EXPECT_EQ(hasBonus("Sneaky Shot"), r.passed);
        if (r.passed) {
            auto* woken = one<objEnemy>();
            ASSERT_NE(woken, nullptr);
            // A plain objEnemy has taken the idle one's place; the exact check rules out a derived
            // kind.
            EXPECT_TRUE(woken->isExactly(obj<objEnemy>()));
            EXPECT_EQ(woken->alert, 2);
        }
    }
}

TEST_F(BaseEnemy, AWanderingEnemyWalkingOffTheRoomIsTurnedBack) {
    room("", 320, 240);
    // 10 px past the right edge and heading further out.
    auto* e = enemy(330, 100);
    e->direction = 0;
    e->speed = 1;
    hero(100, 100);  // out of its sight range, and it is not looking this way
    e->checkreload = 100;
    steps(1);
    EXPECT_EQ(double(e->hspeed), -1);
}

}  // namespace

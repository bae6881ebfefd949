/*
 * Checks that a weapon index, the sprite its carrier shows and the ammunition count agree across
 * the lookup functions. Each test starts in an empty room with one player. A pick-up goes through
 * scrGetWeapon, which changes the player's sprite and marks global.flexibility. The index is then
 * read back with scrCurrentWeaponExt, which is given a sprite, or scrCurrentWeapon, which works
 * from the player's own.
 */
#include <set>

#include "enemies/enemies.hpp"
#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class WeaponIndex : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        room("");
        player = spawn<objPlayerMouse>(100, 100);
    }
    // Picks up a floor weapon of index f.
    void pickUp(int f) {
        auto* w = spawn<objSpecificWeapon>(100, 100);
        // The image index is the weapon index, so it has to be set before scrGetWeapon runs.
        w->image_index = f;
        scrGetWeapon(*w, *player);
        w->instance_destroy();
    }
    objPlayerMouse* player = nullptr;
};

// Every weapon the player can pick up comes back as the same index from the sprite he then carries, so any
// drop of it leaves the weapon he took.
TEST_F(WeaponIndex, EveryCarriedWeaponMapsBackToItsIndex) {
    for (int f = 0; f < kWeaponCount; ++f) {
        // Index 26 leaves the sprite as it was, so after 25 the lookup would still answer 25.
        if (f == 26) continue;
        pickUp(f);
        EXPECT_EQ(scrCurrentWeaponExt(*player, player->sprite_index), f) << "index " << f;
        EXPECT_EQ(scrCurrentWeapon(), f) << "index " << f;
        EXPECT_EQ(global.flexibility[f], 1) << "index " << f;
    }
    EXPECT_EQ(global.barehanded, 0);
}

TEST_F(WeaponIndex, AttackAndOtherCarriersSprites) {
    const std::pair<SpriteId, int> rows[] = {
        {sprPAttackM16, 0},           {sprPAttackDoubleBarrel2, 6},   {sprPAttackTrophy, 20},
        {sprPAttackSilencedUzi, 25},  {sprEAttackKnife, 5},           {sprESearchSilencer, 7},
        {sprPoliceSearchShotgun, 1},  {sprPoliceAttackNightStick, 16}, {sprWaiterWalkWine, 9},
        {sprPHumanShieldMagnumShoot, 10}, {sprEM16Crouching, 0},      {sprPAttackThrow, kUnarmed},
        {sprPAttackPunch, kUnarmed},  {sprPigButcherAttack, kUnarmed}, {sprEWalkUnarmed, kUnarmed},
        {sprEGetUp, kUnarmed},
    };
    for (auto [sprite, index] : rows) EXPECT_EQ(scrCurrentWeaponExt(*player, sprite), index) << sprite.index;
    // The player's own script knows none of the other carriers.
    player->sprite_index = sprEWalkM16;
    EXPECT_EQ(scrCurrentWeapon(), kUnarmed);
    player->sprite_index = sprPAttackTrophy;
    EXPECT_EQ(scrCurrentWeapon(), 20);
}

TEST_F(WeaponIndex, AnIdlePoseYieldsAFreshIndexUpToSixOnEveryCall) {
    std::set<int> seen;
    // With seven equally likely values, 400 draws miss one with a chance of about 1 in 10^26, so
    // the size check below does not fail by luck.
    for (int k = 0; k < 400; ++k) {
        const int i = scrCurrentWeaponExt(*player, sprEIdleSmoke);
        ASSERT_GE(i, 0);
        ASSERT_LE(i, 6);
        seen.insert(i);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(WeaponIndex, PickUpEdges) {
    pickUp(34);  // the bodyguards' swords are carried as throwable kind 7
    EXPECT_EQ(player->sprite_index, sprPWalkThrow);
    EXPECT_EQ(player->throwindex, 7);
    pickUp(26);  // names no weapon: the sprite stays
    EXPECT_EQ(player->sprite_index, sprPWalkThrow);
    EXPECT_EQ(global.flexibility[26], 1);
    // Assigning through the base reference resets just the ScoreGlobals part of global. Without it
    // the marks left by 34 and 26 would raise the count below from 1 to 3.
    static_cast<ScoreGlobals&>(global) = {};
    pickUp(4);
    pickUp(4);
    int marked = 0;
    for (double f : global.flexibility) marked += f == 1;
    EXPECT_EQ(marked, 1);
}

TEST_F(WeaponIndex, SwingsAmmunitionAndTheThroatTable) {
    EXPECT_TRUE(scrIsSwinging(sprPAttackKnife));
    EXPECT_TRUE(scrIsSwinging(sprPAttackDrill));
    EXPECT_FALSE(scrIsSwinging(sprPAttackTrophy));
    EXPECT_FALSE(scrIsSwinging(sprPAttackNightStick));
    EXPECT_FALSE(scrIsSwinging(sprPAttackPunch));
    EXPECT_FALSE(scrIsSwinging(sprPAttackM16));

    EXPECT_EQ(scrIndexToWeapon(0), sprPWalkM16);
    EXPECT_EQ(scrIndexToWeapon(16), sprPWalkNightStick);
    EXPECT_EQ(scrIndexToWeapon(10), sprPWalkUnarmed);

    struct Row {
        int index;
        // A row that expects 99 (indices 10 and 5) means the call leaves the ammunition untouched.
        double gunIndexAmmo;  // what scrGunIndexGetAmmo leaves of 99
    } rows[] = {{0, 24}, {7, 13}, {10, 99}, {12, 35}, {25, 30}, {5, 99}};
    for (auto r : rows) {
        double ammo = 99;
        scrGunIndexGetAmmo(ammo, r.index);
        EXPECT_EQ(ammo, r.gunIndexAmmo) << r.index;
    }
    double ammo = 99;
    EXPECT_EQ(scrGetAmmo(ammo, sprPWalkUzi), 0);
    EXPECT_EQ(ammo, 99);
    // The sprite lookup has its own figures: the M16 gets 20 here but 24 by index 0 above, and the
    // Uzi sprite changes nothing.
    scrGetAmmo(ammo, sprPWalkM16);
    EXPECT_EQ(ammo, 20);
}

}  // namespace

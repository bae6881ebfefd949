// The weapon index and the tables that translate between it and the carriers' sprites.
#include <array>
#include <cmath>
#include <unordered_map>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// The player's walk and attack sprites by weapon index 0 to 25.
struct PlayerWeapon {
    SpriteId walk;
    // The second sprite is filled for the double barrel alone; elsewhere it stays a default id,
    // which playerTable skips.
    std::array<SpriteId, 2> attack;
};
// A row's position is its weapon index, read forwards by scrGetWeapon and backwards by
// playerTable. Moving or inserting a row renumbers the weapons after it, and the numbers in the
// other tables would no longer match.
const std::array<PlayerWeapon, 26>& playerWeapons() {
    static const std::array<PlayerWeapon, 26> t{{
        {sprPWalkM16, {sprPAttackM16}},
        {sprPWalkShotgun, {sprPAttackShotgun}},
        {sprPWalkClub, {sprPAttackClub}},
        {sprPWalkPipe, {sprPAttackPipe}},
        {sprPWalkBat, {sprPAttackBat}},
        {sprPWalkKnife, {sprPAttackKnife}},
        {sprPWalkDoubleBarrel, {sprPAttackDoubleBarrel1, sprPAttackDoubleBarrel2}},
        {sprPWalkSilencer, {sprPAttackSilencer}},
        {sprPWalkSword, {sprPAttackSword}},
        {sprPWalkUzi, {sprPAttackUzi}},
        {sprPWalkMagnum, {sprPAttackMagnum}},
        {sprPWalkScorpion, {sprPAttackScorpion}},
        {sprPWalkMP5, {sprPAttackMP5}},
        {sprPWalkPool, {sprPAttackPool}},
        {sprPWalkPoolBroke, {sprPAttackPoolBroke}},
        {sprPWalkAxe, {sprPAttackAxe}},
        {sprPWalkNightStick, {sprPAttackNightStick}},
        {sprPWalkCrowbar, {sprPAttackCrowbar}},
        {sprPWalkMachete, {sprPAttackMachete}},
        {sprPWalkSledgeHammer, {sprPAttackSledgeHammer}},
        {sprPWalkTrophy, {sprPAttackTrophy}},
        {sprPWalkDrill, {sprPAttackDrill}},
        {sprPWalkPan, {sprPAttackPan}},
        {sprPWalkBoilingPot, {sprPAttackBoilingPot}},
        {sprPWalkPot, {sprPAttackPot}},
        {sprPWalkSilencedUzi, {sprPAttackSilencedUzi}},
    }};
    return t;
}

// Sprite to index for the player's own walk and attack sprites (what scrCurrentWeapon knows).
const std::unordered_map<int, int>& playerTable() {
    // The lambda runs once, at the first call, and later calls share the finished map.
    static const std::unordered_map<int, int> t = [] {
        std::unordered_map<int, int> m;
        const auto& w = playerWeapons();
        for (int i = 0; i < 26; ++i) {
            m[w[i].walk.index] = i;
            // Both barrels' attack sprites lead to the same index, so a weapon keeps its number
            // while it fires.
            for (SpriteId a : w[i].attack)
                if (a.valid()) m[a.index] = i;
        }
        // These poses show no held weapon. Listing them lets scrCurrentWeaponExt stop here without
        // searching the carriers.
        m[sprPWalkUnarmed.index] = kUnarmed;
        m[sprPAttackPunch.index] = kUnarmed;
        m[sprPAttackThrow.index] = kUnarmed;
        return m;
    }();
    return t;
}

// The other carriers' sprites that scrCurrentWeaponExt knows besides the player's.
const std::unordered_map<int, int>& carrierTable() {
    static const std::unordered_map<int, int> t = [] {
        std::unordered_map<int, int> m;
        auto add = [&](int index, std::initializer_list<SpriteId> sprites) {
            // A sprite listed twice would keep the index of the later call.
            for (SpriteId s : sprites) m[s.index] = index;
        };
        add(0, {sprPoliceWalkM16, sprEM16Crouching, sprEAttackM16, sprEWalkM16, sprESearchM16, sprPoliceSearchM16});
        add(1, {sprPoliceWalkShotgun, sprEAttackShotgun, sprEWalkShotgun, sprESearchShotgun, sprPoliceSearchShotgun});
        add(2, {sprEAttackClub, sprEWalkClub, sprESearchClub});
        add(3, {sprEAttackPipe, sprEWalkPipe, sprESearchPipe});
        add(4, {sprEAttackBat, sprEWalkBat, sprESearchBat});
        add(5, {sprEAttackKnife, sprEWalkKnife, sprESearchKnife});
        add(6, {sprEAttackDoubleBarrel1, sprEAttackDoubleBarrel2, sprEWalkDoubleBarrel, sprESearchDoubleBarrel,
                sprPHumanShieldDoubleBarrel, sprPHumanShieldDoubleBarrelShoot1, sprPHumanShieldDoubleBarrelShoot2});
        add(7, {sprEWalkSilencer, sprESearchSilencer, sprPHumanShieldSilencer, sprPHumanShieldSilencerShoot});
        // A waiter carrying food or wine counts as holding weapon 9, just like one with the Uzi
        // drawn.
        add(9, {sprPHumanShieldUzi, sprPHumanShieldUziShoot, sprWaiterWalkUzi, sprWaiterWalkFood, sprWaiterWalkWine});
        add(10, {sprPHumanShieldMagnum, sprPHumanShieldMagnumShoot});
        add(11, {sprPHumanShieldScorpion, sprPHumanShieldScorpionShoot});
        add(12, {sprPHumanShieldMP5, sprPHumanShieldMP5Shoot});
        add(16, {sprPoliceWalkNightStick, sprPoliceAttackNightStick, sprPoliceSearchNightStick});
        add(kUnarmed, {sprPigButcher, sprPigButcherAttack});
        return m;
    }();
    return t;
}

// The floor roll: -1 always, -2 never, else the unlock flag that allows it.
constexpr std::array<int, kWeaponCount> kRoll{
    -1, -1, -1, -1, -1, -1, -1, 15, 0, 8, 2, 5, 12, -2, -2, 13, -2, -2, 3, 9,  // 0-19
    -2, -2, -2, -2, -2, -2, -2,                                                 // 20-26
    14, 1, 4, 7, 10, 6, 11,                                                     // 27-33
    -2};                                                                        // 34

}  // namespace

// Tries the throw pose, then idle poses, then the player's table, then the carriers', and gives
// kUnarmed when none knows the sprite.
int scrCurrentWeaponExt(const Instance& self, SpriteId sprite) {
    if (sprite == sprPWalkThrow) {
        const auto* p = dynamic_cast<const objPlayer*>(&self);
        // Throwing weapons are numbered from 27, so throwindex 3 gives 30. An instance that is not
        // a player has no throwindex and gives 27.
        return 27 + static_cast<int>(p ? p->throwindex : 0);
    }
    // An idle pose gives a random index from 0 to 6, with 0 and 6 half as likely as the others.
    // Two calls can differ, so ask once and keep the answer.
    if (isIdlePose(sprite)) return static_cast<int>(std::round(random(6)));
    const auto& pt = playerTable();
    if (auto it = pt.find(sprite.index); it != pt.end()) return it->second;
    const auto& ct = carrierTable();
    if (auto it = ct.find(sprite.index); it != ct.end()) return it->second;
    return kUnarmed;
}

// Looks at the player alone, so idle poses and other carriers' sprites give kUnarmed here, as does
// a world without a player.
int scrCurrentWeapon() {
    const objPlayer* p = world().first<objPlayer>();
    if (!p) return kUnarmed;
    if (p->sprite_index == sprPWalkThrow) return 27 + static_cast<int>(p->throwindex);
    const auto& pt = playerTable();
    auto it = pt.find(p->sprite_index.index);
    return it != pt.end() ? it->second : kUnarmed;
}

// Reads the weapon index from the frame of self and puts that weapon in the player's hands. Ammo
// is not handled here.
void scrGetWeapon(const Instance& self, objPlayer& player) {
    const int f = static_cast<int>(std::floor(self.image_index));
    if (f >= 0 && f <= 25) {
        player.sprite_index = playerWeapons()[f].walk;
    } else if (f > 26) {
        player.sprite_index = sprPWalkThrow;
        // The reverse of the 27 + throwindex above: frame 30 stores 3. Frame 26 meets neither
        // branch and leaves the player's sprite as it is.
        player.throwindex = f - 27;
    }
    if (f >= 0) {
        // The list grows on demand and fills with 0: index 30 on an empty list makes 31 entries.
        // The test for f >= 0 must come first, because a negative number cast to size_t would be
        // huge.
        if (global.flexibility.size() <= static_cast<std::size_t>(f)) global.flexibility.resize(f + 1, 0.0);
        global.flexibility[f] = 1;
    }
    global.barehanded = 0;
}

// Knows fewer weapons than playerWeapons: index 9, for one, gives the unarmed walk here.
SpriteId scrIndexToWeapon(int index) {
    switch (index) {
        case 0: return sprPWalkM16;
        case 1: return sprPWalkShotgun;
        case 2: return sprPWalkClub;
        case 3: return sprPWalkPipe;
        case 4: return sprPWalkBat;
        case 5: return sprPWalkKnife;
        case 6: return sprPWalkDoubleBarrel;
        case 7: return sprPWalkSilencer;
        case 16: return sprPWalkNightStick;
        default: return sprPWalkUnarmed;
    }
}

// The result goes out through ammo, and the return value is 0 in any case. A sprite not named here
// leaves ammo untouched.
double scrGetAmmo(double& ammo, SpriteId sprite) {
    if (sprite == sprPWalkSilencer) ammo = 12;
    else if (sprite == sprPWalkMP5) ammo = 32;
    else if (sprite == sprPWalkShotgun) ammo = 6;
    else if (sprite == sprPWalkDoubleBarrel) ammo = 2;
    else if (sprite == sprPWalkM16) ammo = 20;
    return 0;
}

// Keeps its own figures, apart from scrGetAmmo and floorWeaponAmmo: index 12 gets 35 here but 32
// in those two, so a change in one does not reach the others. An index without a case leaves ammo
// as it was.
void scrGunIndexGetAmmo(double& ammo, int index) {
    switch (index) {
        case 0: ammo = 24; break;
        case 1: ammo = 6; break;
        case 6: ammo = 2; break;
        case 7: ammo = 13; break;
        case 9: ammo = 30; break;
        case 11: ammo = 20; break;
        case 12: ammo = 35; break;
        case 25: ammo = 30; break;
        default: break;
    }
}

// Compares attack sprites, so the walk sprite of the same weapon gives false.
bool scrIsSwinging(SpriteId s) {
    for (SpriteId m : {sprPAttackAxe, sprPAttackKnife, sprPAttackPipe, sprPAttackBat, sprPAttackClub, sprPAttackPool,
                       sprPAttackPoolBroke, sprPAttackPan, sprPAttackPot, sprPAttackBoilingPot, sprPAttackSword,
                       sprPAttackMachete, sprPAttackSledgeHammer, sprPAttackCrowbar, sprPAttackDrill})
        if (s == m) return true;
    return false;
}

// Unlike the two functions above it returns the amount, and an index without a case gives 0
// instead of keeping an old value.
double floorWeaponAmmo(int index) {
    switch (index) {
        case 0: return 24;
        case 1: return 6;
        case 6: return 2;
        case 7: return 13;
        case 9: return 30;
        case 10: return 6;
        case 11: return 20;
        case 12: return 32;
        default: return 0;
    }
}

bool floorRollAllows(int index) {
    // Keeps the read of kRoll inside the table, so any int may be passed.
    if (index < 0 || index >= kWeaponCount) return false;
    const int r = kRoll[index];
    if (r == -1) return true;
    if (r == -2) return false;
    // Index 7 has flag 15, so it needs at least 16 entries in newgun and a 1 in entry 15. A list
    // too short for the flag counts as locked.
    return static_cast<std::size_t>(r) < global.newgun.size() && global.newgun[r] == 1;
}

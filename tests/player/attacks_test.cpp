/*
 * Plays the player's attacks in small rooms built from text and checks what each one spends,
 * creates and leaves behind. A test calls start() to build a room with the wanted pose and ammo,
 * then either holds the pad trigger and runs frames with steps(), or calls scrPlayerShoot directly
 * when only the first moment of an attack matters. Flags and achievements are read from `global`
 * and the store platform, which are not part of the room.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/geometry.hpp"
#include "levels/doors.hpp"
#include "progression/hud.hpp"
#include "progression/mask_menu.hpp"
#include "core/store_platform.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The player at (100, 200) facing right, ready to attack, holding `pose` with `ammo` rounds.
class Attacks : public PlayerWorld {
protected:
    // `extra` is glued to the end of the room text, so each line in it must bring its own newline.
    // The pointer belongs to the room just built; a test that calls start() again must take the
    // new one.
    objPlayerMouse* start(SpriteId pose, double ammo, const std::string& extra = "") {
        room("at 0 0 objEffector\nat 100 200 objPlayerMouse\n" + extra);
        objPlayerMouse* p = player();
        p->sprite_index = pose;
        p->ammo = ammo;
        p->reload = 0;
        return p;
    }
    void trigger(bool held) { axis(PadAxis::TriggerRight, held ? 1 : 0); }
};

// The first shot falls on frame 1, so the frame counts pin down the gap between shots. The
// silencer's 3 shots in 21 frames allow a gap of at most 10 (frames 1, 11, 21); with a gap of 11
// the third would come on frame 23 and be missed.
TEST_F(Attacks, HeldFireShootsAsOftenAsEachGunsReloadAllows) {
    struct Case {
        SpriteId gun;
        int frames, shots;
    } cases[] = {
        {sprPWalkUzi, 10, 10},        {sprPWalkM16, 10, 5},          {sprPWalkMP5, 10, 5},
        {sprPWalkScorpion, 10, 5},    {sprPWalkSilencedUzi, 10, 5},  {sprPWalkSilencer, 21, 3},
        {sprPWalkMagnum, 17, 3},      {sprPWalkShotgun, 61, 3},      {sprPWalkDoubleBarrel, 2, 1},
    };
    for (const Case& c : cases) {
        // A full magazine: the display holds the rounds to it.
        const double full = magazineCapacity(c.gun);
        objPlayerMouse* p = start(c.gun, full);
        trigger(true);
        steps(c.frames);
        trigger(false);
        // Shots are counted as rounds spent, so a shotgun blast counts once however many pellets
        // it makes.
        EXPECT_EQ(full - p->ammo, c.shots) << assets().name(c.gun);
        // These frames run with the trigger released, so that the attack sprite can play out. The
        // ammo is compared before them.
        steps(40);
        EXPECT_EQ(p->sprite_index, c.gun) << "back to the walking pose";
    }
}

TEST_F(Attacks, AShotgunBlastFansEightPelletsAndAlertsTheArmedWithinEarshot) {
    objPlayerMouse* p = start(sprPWalkShotgun, 6);
    steps(1);
    // The first man is 200 px away. The second is 340 across and 200 down, about 394 px. The
    // unarmed one is only 100 px away, so distance cannot be what keeps him calm.
    auto* nearMan = target(300, 200, sprEWalkM16);
    auto* farMan = target(100 + 340, 400, sprEWalkM16);
    auto* unarmed = target(100, 300, sprEWalkUnarmed);
    p->reload = 0;
    trigger(true);
    steps(1);
    trigger(false);
    ASSERT_EQ(count<objBullet>(), 8);
    for (objBullet* b : w().all<objBullet>()) {
        // angle_difference handles the wrap at 360: a pellet at 354 degrees counts as 6 off, not
        // 354.
        EXPECT_LE(std::abs(angle_difference(b->direction, 0)), 6);
        EXPECT_GT(double(b->speed), 12);
        EXPECT_LE(double(b->speed), 16);
        EXPECT_EQ(b->image_angle, double(b->direction));
        EXPECT_EQ(b->caliber, 0);
    }
    EXPECT_EQ(p->ammo, 5);
    EXPECT_EQ(p->sprite_index, sprPAttackShotgun);
    EXPECT_EQ(p->light, 20 - 3);
    EXPECT_EQ(global.usedgun[1], 1);
    EXPECT_EQ(nearMan->alert, 2);
    EXPECT_EQ(farMan->alert, 0) << "beyond 300 px";
    EXPECT_EQ(unarmed->alert, 0);
}

TEST_F(Attacks, TheSilencedGunsAreNeverHeard) {
    for (SpriteId gun : {sprPWalkSilencer, sprPWalkSilencedUzi}) {
        objPlayerMouse* p = start(gun, 6);
        steps(1);
        // He is armed and 100 px away, nearer than the man whom the shotgun alerts in the test
        // before. The ammo check below shows that a shot really was fired, without which an
        // unalerted man would prove nothing.
        auto* man = target(200, 200, sprEWalkM16);
        p->reload = 0;
        trigger(true);
        steps(1);
        trigger(false);
        EXPECT_EQ(p->ammo, 5);
        EXPECT_EQ(man->alert, 0) << assets().name(gun);
    }
}

TEST_F(Attacks, PointBlankIntoAWallASingleShotIsSpentWithoutABullet) {
    // The wall begins 8 px ahead of the player and is stretched to double height so that it stands
    // across his line of fire at y 200.
    objPlayerMouse* p = start(sprPWalkM16, 3, "at 108 184 objSolid image_yscale=2\n");
    trigger(true);
    steps(1);
    EXPECT_EQ(p->ammo, 2);
    EXPECT_EQ(count<objBullet>(), 0);
    EXPECT_EQ(count<objSmokeHit>(), 1);
    EXPECT_EQ(p->image_angle, 0) << "the player's own shape is back";
}

TEST_F(Attacks, ABlockedShotgunBlastPushesTheUnlockedDoorInFront) {
    struct Case {
        const char* kind;
        double y;  // where the hinge goes: the second kind hangs up from it
        double swing;
    } cases[] = {{"objDoorV", 184, 8}, {"objDoorV2", 216, -8}};
    for (const Case& c : cases) {
        start(sprPWalkShotgun, 6, "at 110 " + std::to_string(int(c.y)) + " " + c.kind + "\n");
        // Asking for objDoorV has to find the objDoorV2 of the second case as well.
        auto* d = one<objDoorV>();
        trigger(true);
        steps(1);
        trigger(false);
        EXPECT_EQ(count<objBullet>(), 0) << c.kind;
        EXPECT_EQ(d->swinger, 1) << c.kind;
        EXPECT_NE(d->swingspeed, 0) << c.kind;
        // Only the direction of the swing is compared, not its size: 8 becomes 1 and -8 becomes
        // -1. The check against 0 above is needed because copysign turns a speed of 0 into 1,
        // which would pass the first case.
        EXPECT_EQ(std::copysign(1.0, d->swingspeed), std::copysign(1.0, c.swing)) << c.kind;
    }
}

TEST_F(Attacks, AnEmptyGunAMaskMenuOrAReloadStartNothing) {
    objPlayerMouse* p = start(sprPWalkUzi, 0);
    trigger(true);
    steps(3);
    EXPECT_EQ(p->sprite_index, sprPWalkUzi);
    EXPECT_EQ(p->reload, 0);

    // A bat needs no ammo, so here the menu alone can hold the swing back.
    p = start(sprPWalkBat, 0);
    w().create<objMaskMenu>(0, 0);
    steps(3);
    EXPECT_EQ(p->sprite_index, sprPWalkBat);

    p = start(sprPWalkBat, 0);
    // The reload drops by one a frame, so after three frames 2 are still left and no swing may
    // begin.
    p->reload = 5;
    steps(3);
    EXPECT_EQ(p->sprite_index, sprPWalkBat);
    trigger(false);
}

TEST_F(Attacks, EachMeleeWeaponSwingsFromItsFirstFrameWithItsReload) {
    struct Case {
        SpriteId walk, attack;
        double frame, speed, reload;
        int used;
    } cases[] = {
        {sprPWalkUnarmed, sprPAttackPunch, 0, 0.5, 20, -1}, {sprPWalkMachete, sprPAttackMachete, 1, 0.5, 12, 10},
        {sprPWalkKnife, sprPAttackKnife, 0, 1, 10, 3},      {sprPWalkBat, sprPAttackBat, 1, 0.7, 25, 2},
        {sprPWalkAxe, sprPAttackAxe, 1, 0.35, 30, 7},      {sprPWalkPoolBroke, sprPAttackPoolBroke, 1, 0.7, 20, 6},
    };
    for (const Case& c : cases) {
        objPlayerMouse* p = start(c.walk, 0);
        // The script is called directly and no step follows, because a step would advance the
        // animation and count the reload down before they are compared.
        scrPlayerShoot(*p);
        EXPECT_EQ(p->sprite_index, c.attack) << assets().name(c.walk);
        EXPECT_EQ(p->image_index, c.frame) << assets().name(c.walk);
        EXPECT_EQ(p->image_speed, c.speed) << assets().name(c.walk);
        EXPECT_EQ(p->reload, c.reload) << assets().name(c.walk);
        if (c.used >= 0) {
            EXPECT_EQ(global.usedmelee[c.used], 1) << assets().name(c.walk);
        }
    }
}

TEST_F(Attacks, ACarriedThrowableFliesAndLeavesTheHandsEmptyAtTheFollowThroughsEnd) {
    objPlayerMouse* p = start(sprPWalkThrow, 0);
    p->throwindex = 3;
    // Starting from -1 makes the later check for 1 show that the throw itself sets the side.
    p->left = -1;
    scrPlayerShoot(*p);
    EXPECT_EQ(p->sprite_index, sprPAttackThrow);
    EXPECT_EQ(p->left, 1);
    EXPECT_EQ(p->reload, 20);
    EXPECT_EQ(global.usedthrow[3], 1);
    const objThrowingWeapon* flying = one<objThrowingWeapon>();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->image_index, 3);
    EXPECT_EQ(double(flying->speed), 12);
    EXPECT_LE(std::abs(angle_difference(flying->direction, 0)), 2);
    steps(30);
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
}

// The used-weapon achievements come on the attack that completes their set, in the level, not only at the
// score screen; entries 9 to 13 of the melee flags are not part of the set.
TEST_F(Attacks, TheAttackThatCompletesAUsedWeaponSetGrantsItsAchievement) {
    struct Case {
        const char* why;
        // A pointer to member lets each row name the flag list that its attack writes to.
        std::vector<double> UsedItemGlobals::*flags;
        std::size_t set;  // entries 0 to set-1 are the set
        int missing;      // the entry left for the attack to set, -1 for none
        SpriteId pose;
        double throwindex, ammo, reload;
        const char* achievement;
        bool granted;
    } cases[] = {
        {"the ninth melee weapon swung", &UsedItemGlobals::usedmelee, 9, 3, sprPWalkKnife, 0, 0, 0,
         "ACH_KNIFE_FOR_PROS", true},
        {"another weapon swung than the one missing", &UsedItemGlobals::usedmelee, 9, 2, sprPWalkKnife, 0, 0, 0,
         "ACH_KNIFE_FOR_PROS", false},
        {"the ninth firearm fired", &UsedItemGlobals::usedgun, 9, 1, sprPWalkShotgun, 0, 6, 0,
         "ACH_GUNS_FOR_SHOW", true},
        {"the seventh throwable thrown", &UsedItemGlobals::usedthrow, 7, 3, sprPWalkThrow, 3, 0, 0,
         "ACH_PITCHER", true},
        {"a set already complete, a press while reloading", &UsedItemGlobals::usedmelee, 9, -1, sprPWalkKnife, 0, 0,
         5, "ACH_KNIFE_FOR_PROS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The store is emptied and started again for each case, so that an achievement granted in
        // an earlier one cannot satisfy this one.
        store_platform() = {};
        steamdll_init();
        objPlayerMouse* p = start(c.pose, c.ammo);
        p->throwindex = c.throwindex;
        p->reload = c.reload;
        UsedItemGlobals& used = global;
        std::vector<double>& flags = used.*c.flags;
        ASSERT_GE(flags.size(), c.set);
        // The whole list is cleared, including entries beyond the set, so a grant also proves that
        // those entries are not required.
        std::fill(flags.begin(), flags.end(), 0.0);
        // With 3 missing, the knife sets entry 3 and completes the set; with 2 missing it sets
        // entry 3 again and entry 2 stays 0. A missing of -1 matches no index, so the set starts
        // complete.
        for (std::size_t i = 0; i < c.set; ++i) flags[i] = static_cast<int>(i) == c.missing ? 0 : 1;
        // In the last case the reload of 5 is still running, yet the grant is expected: the check
        // of the set must not depend on a swing starting.
        scrPlayerShoot(*p);
        const auto& a = store_platform().achievements;
        EXPECT_EQ(std::find(a.begin(), a.end(), c.achievement) != a.end(), c.granted);
    }
}

}  // namespace

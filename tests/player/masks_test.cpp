#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/assets.hpp"
#include "player/masks.hpp"
#include "player/player_services.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Masks : public PlayerWorld {
protected:
    objPlayerMouse* start(const std::string& extra = "") {
        room("at 100 200 objPlayerMouse\n" + extra);
        return player();
    }
    std::pair<double, double> at(objPlayerMouse& p, double frame, bool turned = true) {
        p.image_index = frame;
        return maskCentre(p, turned);
    }
};

// Poses that other folders draw and that do not exist yet; every other name of the table must be a sprite.
constexpr std::string_view kPosesToCome[] = {
    "sprPTrophyKill",       "sprClubOwnerDie",     "sprPWalkLedge",      "sprPlayerClimbDown", "sprPlayerClimbUp",
    "sprPClimbLedge",       "sprPStrangleAssassin", "sprPKillSledgeHammer", "sprPKillMachete",  "sprBodyguardFinish1",
    "sprPKillBottle",       "sprPKillBoilingPot",  "sprPKillHammer",     "sprPKillDart",       "sprPKillDrill",
    "sprPClubBoss2",       "sprPBashBodyguard",  "sprBodyguardFinish2", "sprPAttackFaceKick"};

TEST_F(Masks, EveryPoseOfTheOffsetTableIsASpriteOrStillToCome) {
    for (const MaskOffsetCase& c : maskOffsetCases())
        for (std::string_view name : c.sprites) {
            const bool toCome = std::find(std::begin(kPosesToCome), std::end(kPosesToCome), name) != std::end(kPosesToCome);
            EXPECT_TRUE(toCome || assets().findSprite(name).valid()) << name << " is neither a sprite nor still to come";
        }
}

TEST_F(Masks, TheTableFollowsTheSpriteAndKeepsWhatACaseDoesNotWrite) {
    objPlayerMouse* p = start();
    p->dir = 0;
    p->left = 1;
    struct Case {
        const char* what;
        SpriteId sprite;
        std::vector<double> forward, sideways;  // from frame 0
    } cases[] = {
        {"a sprite without a case bobs over 9 frames", sprPWalkUnarmed, {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, -1, -1, -1, 0, 1, 1, 1, 0}},
        {"carrying the girlfriend bobs over 7", sprPWalkGirlfriend, {0, 0, 0, 0, 0, 0, 0}, {0, -1, -1, 0, 1, 1, 0}},
        {"the throat attack sits 6 px back", sprPAttackThroat, std::vector<double>(12, -6), std::vector<double>(12, 0)},
        {"two sprites of one case", sprPAttackCrowbar, std::vector<double>(9, 0), {2, 0, -1, -1, 0, 1, 2, 2, 2}},
        {"the window climb rises forward", sprPClimbWindow,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 7, 7, 9, 9, 11, 12, 20, 20, 19, 19}, std::vector<double>(21, 0)},
    };
    for (const Case& c : cases) {
        scrUpdateMaskPos(*p, c.sprite);
        for (std::size_t f = 0; f < c.forward.size(); ++f) {
            EXPECT_EQ(p->maskaddx[f], c.forward[f]) << c.what << ", frame " << f;
            EXPECT_EQ(p->maskaddy[f], c.sideways[f]) << c.what << ", frame " << f;
        }
    }
    // The climb's 21 entries, then the walk's 9: frames 9 to 20 keep the climb's values, unread by the walk.
    scrUpdateMaskPos(*p, sprPClimbWindow);
    scrUpdateMaskPos(*p, sprPWalkUnarmed);
    EXPECT_EQ(p->maskaddx[8], 0);
    EXPECT_EQ(p->maskaddx[17], 20);
    EXPECT_EQ(p->maskaddx[31], 0) << "never written";
    scrInitMaskPos(*p);
    EXPECT_EQ(p->maskaddx[17], 0);
}

TEST_F(Masks, TheOffsetTurnsWithTheFacingAndFlipsWithTheMirror) {
    objPlayerMouse* p = start();
    scrUpdateMaskPos(*p, sprPAttackThroat);  // 6 px back, no sideways
    p->dir = 90;                             // facing up the screen
    auto [x, y] = at(*p, 3);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 206, 1e-9) << "6 px behind a body that faces up is 6 px lower";
    scrUpdateMaskPos(*p, sprPAttackPipe);  // frame 6: +2 toward the right side
    p->dir = 0;
    p->left = 1;
    std::tie(x, y) = at(*p, 6);
    EXPECT_NEAR(y, 202, 1e-9) << "facing right, the right side is down the screen";
    p->left = -1;
    std::tie(x, y) = at(*p, 6);
    EXPECT_NEAR(y, 198, 1e-9) << "mirrored, the same offset lies on the body's left";
    // On a ledge the offset stays in room axes whatever the facing.
    scrUpdateMaskPos(*p, sprPAttackThroat);
    p->left = 1;
    p->dir = -90;
    std::tie(x, y) = at(*p, 0, false);
    EXPECT_NEAR(x, 94, 1e-9);
    EXPECT_NEAR(y, 200, 1e-9);
}

TEST_F(Masks, StartPowersOfEveryMask) {
    struct Case {
        double mask;
        const char* room;   // "" for a plain room
        SpriteId pose;      // the held weapon afterwards
        double ammo, energie;
        int floorKinds;     // what a plain floor weapon becomes: 0 unchanged, 1 a gun, 2 a melee weapon
    } cases[] = {
        {0, "", sprPWalkBat, 5, 0, 0},   {1, "", sprPWalkBat, 5, 0, 0},   {3, "", sprPWalkBat, 5, 0, 1},
        {6, "", sprPWalkKnife, 0, 0, 0}, {6, "rmPoliceHQFloor1", sprPWalkNightStick, 0, 0, 0},
        {9, "", sprPWalkBat, 5, 1, 0},   {17, "", sprPWalkBat, 5, 0, 2},  {21, "", sprPWalkBat, 5, 2, 0},
        {23, "", sprPWalkDrill, 5, 0, 0}, {25, "", sprPWalkSilencedUzi, 30, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string layout = "size 640 480\nat 100 200 objPlayerMouse\n";
        if (*c.room) load(c.room, layout);
        else room("at 100 200 objPlayerMouse\n");
        objPlayerMouse* p = player();
        p->sprite_index = sprPWalkBat;
        p->ammo = 5;
        p->energie = 0;
        objWeapon* plain = placeFloorWeapon(300, 300, 10, 3);
        objWeapon* fixed = w().create<objSpecificWeapon>(400, 300);
        fixed->image_index = 10;
        global.maskindex = c.mask;
        scrGetMaskPowers(*p);
        EXPECT_EQ(p->sprite_index, c.pose) << c.mask << " " << c.room;
        EXPECT_EQ(p->ammo, c.ammo) << c.mask;
        EXPECT_EQ(p->energie, c.energie) << c.mask;
        const int k = static_cast<int>(plain->image_index);
        const bool asSaid = c.floorKinds == 0   ? k == 10
                            : c.floorKinds == 1 ? (k == 0 || k == 1 || k == 6)
                                                : (k >= 2 && k <= 5);
        EXPECT_TRUE(asSaid) << c.mask << ": the floor weapon became " << k;
        EXPECT_EQ(plain->ammo, 3) << "the start power leaves the rounds as they were";
        EXPECT_EQ(fixed->image_index, 10) << "a placed weapon keeps its kind";
    }
}

// The powers that apply while a mask is worn, each where its owner reads it: a table of the mask and the
// behaviour it alters, against the same situation without it.
TEST_F(Masks, EachWornMaskAltersItsBehaviour) {
    struct Case {
        const char* what;
        double mask;
        std::function<double()> measure;
        double with, without;
    };
    const auto walkSpeed = [this] {
        start();
        axis(PadAxis::LeftX, 1);
        steps(40);
        axis(PadAxis::LeftX, 0);
        return player()->myspeed;
    };
    const auto armedAmmo = [this] {
        start("at 300 300 objTestTarget sprite_index=sprEWalkKnife\n");
        return one<objTestTarget>()->ammo;
    };
    // 1 while a two-hit man is still standing after one bullet.
    const auto standsOneBullet = [this] {
        start();
        objTestTarget* e = target(300, 300, sprEWalkKnife);
        e->energie = 1;
        const Id man = e->id;
        auto* b = w().create<objBullet>(300, 300);
        b->startx = 260;
        b->starty = 300;
        steps(1);
        return w().exists(man) ? 1.0 : 0.0;
    };
    // 1 once an unaware dog 60 px away has noticed the player (or already bitten him and become its bite).
    const auto dogNotices = [this] {
        start();
        auto* dog = w().create<objDogPatrol>(160, 200);
        dog->speed = 0;
        const Id id = dog->id;
        steps(40);
        const auto* d = static_cast<const objDogPatrol*>(w().find(id));
        return !d || d->alert > 0 ? 1.0 : 0.0;
    };
    // How many men a fast thrown melee weapon leaves knocked down (rather than dead).
    const auto knockedByThrow = [this] {
        start();
        target(300, 300, sprEWalkM16);
        throwWeapon(300, 300, 3, 0, 0, 8);
        steps(1);
        return static_cast<double>(count<objKnockedOut>());
    };
    // The sign of the walk along x while the stick is pushed right.
    const auto walkSide = [this] {
        start();
        axis(PadAxis::LeftX, 1);
        steps(20);
        axis(PadAxis::LeftX, 0);
        return player()->x > 100 ? 1.0 : -1.0;
    };
    const Case cases[] = {
        {"mask 5 walks at 3.5", 5, walkSpeed, 3.5, 3},
        {"mask 8 keeps an unaware dog from looking", 8, dogNotices, 0, 1},
        {"mask 15 kills with every bullet", 15, standsOneBullet, 0, 1},
        {"mask 20 turns the walk round", 20, walkSide, -1, 1},
        {"mask 24 kills with a thrown weapon instead of knocking down", 24, knockedByThrow, 0, 1},
        {"mask 16 walks at 4", 16, walkSpeed, 4, 3},
        {"mask 10 gives enemies a third more rounds, rounded up", 10, armedAmmo, 32, 24},
    };
    for (const Case& c : cases) {
        global.maskon = 1;
        global.maskindex = c.mask;
        const double with = c.measure();
        global.maskindex = 0;
        const double without = c.measure();
        EXPECT_EQ(with, c.with) << c.what;
        EXPECT_EQ(without, c.without) << c.what;
    }
}

}  // namespace

/*
 * Checks how the combat player behaves when it is created, while frames run, when a pose ends and
 * when it is carried into another room. Tests lay out a room through start(), set fields or
 * globals, then either step frames or call scrPlayerAnimationEnd and globalMousePressed directly
 * to try one event alone. Much of the outcome is read from `global` and from the room's
 * objEffector. Globals outlast a room, so looped cases set what they depend on again, and a
 * pointer from an earlier start() must not be used after the next one.
 */
#include <string>

#include "core/room_controller.hpp"
#include "core/surfaces.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class CombatPlayer : public PlayerWorld {
protected:
    // Each call loads a new room with the player at (100, 200) and returns the player found there.
    objPlayerMouse* start(const std::string& extra = "") {
        room("at 100 200 objPlayerMouse\n" + extra);
        return player();
    }
};

TEST_F(CombatPlayer, MakesSureItsRoomHasAControllerAndAFloorUnlessResumedFromPause) {
    start();
    EXPECT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(count<objSurfacer>(), 1);
    // Set before the room is laid out, because the player decides on these objects as it is made.
    // The layout names neither of them, so the counts show the player's doing.
    global.paused = 1;
    start();
    EXPECT_EQ(count<objEffector>(), 0);
    EXPECT_EQ(count<objSurfacer>(), 0);
}

// The extra hits go with the selected mask, on the face or off it; a reload of the room gives them again.
TEST_F(CombatPlayer, MasksNineAndTwentyOneGiveExtraHitsWithTheMaskOnOrOff) {
    struct Case {
        double mask, on, energie;
    } cases[] = {{9, 1, 1}, {9, 0, 1}, {21, 1, 2}, {21, 0, 2}};
    for (const Case& c : cases) {
        global.maskindex = c.mask;
        global.maskon = c.on;
        objPlayerMouse* p = start("at 0 0 objEffector\n");
        EXPECT_EQ(p->energie, c.energie) << "made with mask " << c.mask << " on " << c.on;
        // Cleared so that the value can come from the reload alone: mask 21 goes 2, 0 and back to
        // 2, even with the mask off.
        p->energie = 0;
        global.loaded = 1;
        steps(1);
        EXPECT_EQ(p->energie, c.energie) << "reloaded with mask " << c.mask << " on " << c.on;
    }
}

TEST_F(CombatPlayer, ANewPlayerMadeInsideAWallGoesBackToWhereTheFinishBegan) {
    start("at 200 200 objSolid\n");
    global.executionx = 150;
    global.executiony = 120;
    // Made by hand once the finish point is set, at (204, 204) inside the solid. No step follows,
    // so creation alone must move it to (150, 120).
    auto* q = w().create<objPlayerMouse>(204, 204);
    EXPECT_EQ(q->x, 150);
    EXPECT_EQ(q->y, 120);
    EXPECT_EQ(q->reload, 20);
    EXPECT_EQ(q->sprite_index, sprPWalkUnarmed);
}

TEST_F(CombatPlayer, RaisesTheStageClearBannerEachTimeTheLastHostileGoes) {
    const ObjectType banner = stand_in::type<2>("objCheckpoint");
    start();
    auto* e = target(400, 400, sprEWalkM16);
    steps(2);
    EXPECT_EQ(w().count(banner), 0) << "while an enemy lives";
    // The bullet is made before the enemy goes, so no frame in between finds the room clear.
    auto* b = w().create<objEBullet>(600, 50);
    e->instance_destroy();
    steps(2);
    EXPECT_EQ(w().count(banner), 0) << "an enemy bullet still flies";
    b->instance_destroy();
    steps(1);
    EXPECT_EQ(w().count(banner), 1);
    steps(5);
    EXPECT_EQ(w().count(banner), 1) << "once while the room stays clear";

    target(400, 400, sprEWalkM16);
    // One frame has to see the new enemy, so that its going is a change from hostile to clear
    // again.
    steps(1);
    for (objTestTarget* t : w().all<objTestTarget>()) t->instance_destroy();
    steps(1);
    EXPECT_EQ(w().count(banner), 2) << "again for the new arrivals";
    global.done = 1;
    // The same arrival and departure as before, so the count staying at 2 is due to global.done.
    target(400, 400, sprEWalkM16);
    steps(1);
    for (objTestTarget* t : w().all<objTestTarget>()) t->instance_destroy();
    steps(1);
    EXPECT_EQ(w().count(banner), 2) << "never once the level is done";
}

TEST_F(CombatPlayer, EnteringARoomWithoutEnemiesRaisesNoBanner) {
    const ObjectType banner = stand_in::type<2>("objCheckpoint");
    start();
    // No enemy was ever here, so there is no last one to go; an empty room alone is not enough.
    steps(5);
    EXPECT_EQ(w().count(banner), 0);
}

TEST_F(CombatPlayer, ShowsTheFinishIconOverABodyAndThePickUpIconNearAWeapon) {
    objPlayerMouse* p = start();
    steps(1);
    EXPECT_EQ(one<objEffector>()->action, 0);
    placeFloorWeapon(120, 200, 4, 0);
    steps(1);
    EXPECT_EQ(one<objEffector>()->action, 2);
    // The weapon still lies 20 px away, so the change from 2 to 1 shows that a body under the
    // player takes precedence over it.
    w().create<objKnockedOut>(p->x, p->y);
    steps(1);
    EXPECT_EQ(one<objEffector>()->action, 1);
}

TEST_F(CombatPlayer, EachPoseReturnsToItsWalkAtTheEndOfItsAnimation) {
    struct Case {
        SpriteId attack, walk;
        bool flips;
    } cases[] = {
        {sprPAttackBoilingPot, sprPWalkPot, true},    {sprPAttackPoolBroke, sprPWalkPoolBroke, false},
        {sprPAttackThrow, sprPWalkUnarmed, false},    {sprPAttackPunch, sprPWalkUnarmed, true},
        {sprPAttackDoubleBarrel1, sprPWalkDoubleBarrel, false}, {sprPAttackKnife, sprPWalkKnife, true},
    };
    objPlayerMouse* p = start();
    for (const Case& c : cases) {
        p->sprite_index = c.attack;
        // Put back to 1 for each case, since the one before may have turned it. A punch ends in
        // the unarmed walk with left at -1, a throw in the same walk with left still 1.
        p->left = 1;
        p->image_speed = 1;
        scrPlayerAnimationEnd(*p);
        EXPECT_EQ(p->sprite_index, c.walk) << assets().name(c.attack);
        EXPECT_EQ(p->left, c.flips ? -1 : 1) << assets().name(c.attack);
        EXPECT_EQ(p->image_speed, 0);
    }
}

TEST_F(CombatPlayer, PuttingTheMaskOnGivesItsPowersAtOnce) {
    struct Case {
        double mask;
        SpriteId pose;
        double ammo, energie;
    } cases[] = {{25, sprPWalkSilencedUzi, 30, 0}, {23, sprPWalkDrill, 0, 0}, {9, sprPWalkUnarmed, 5, 1},
                 {21, sprPWalkUnarmed, 5, 2}, {6, sprPWalkKnife, 0, 0}};
    for (const Case& c : cases) {
        // Clears just this part of the globals, so marks made by one mask do not carry over into
        // the next case.
        static_cast<UsedItemGlobals&>(global) = {};
        objPlayerMouse* p = start();
        global.maskindex = c.mask;
        global.maskon = 0;
        p->sprite_index = sprPMaskSlip;
        // 5 is a marker: mask 25 replaces it with 30, masks 23 and 6 empty it to 0, and masks 9
        // and 21 leave it and give 1 and 2 extra hits.
        p->ammo = 5;
        p->energie = 0;
        scrPlayerAnimationEnd(*p);
        EXPECT_EQ(p->sprite_index, c.pose) << c.mask;
        EXPECT_EQ(p->ammo, c.ammo) << c.mask;
        EXPECT_EQ(p->energie, c.energie) << c.mask;
        EXPECT_EQ(p->maskon, 1);
        EXPECT_EQ(global.maskon, 1);
        EXPECT_EQ(global.usedmask[static_cast<int>(c.mask)], 1);
    }
    // The records were cleared at the start of the last pass, so this reads what mask 6 alone left
    // behind.
    EXPECT_EQ(global.usedgun[8], 0) << "only the silenced gun's mask marks it";
}

TEST_F(CombatPlayer, TheDoorUnlockPoseHandsOverToAFreshPlayerWithTheMaskOn) {
    objPlayerMouse* p = start();
    p->sprite_index = sprPUnlockDoor;
    p->ammo = 7;
    // The id is kept because the pointer is no use once the player has been replaced; the new
    // player has the same type, so ids tell them apart.
    const Id old = p->id;
    scrPlayerAnimationEnd(*p);
    EXPECT_FALSE(exists(old));
    objPlayerMouse* next = player();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->id, old);
    EXPECT_EQ(next->ammo, 7);
    EXPECT_EQ(next->maskon, 1);
    EXPECT_EQ(global.maskon, 1);
}

TEST_F(CombatPlayer, APlayerCarriedIntoTheNextRoomStaysPersistentFor36Frames) {
    objPlayerMouse* p = start();
    steps(2);
    p->persistent = true;
    p->move = 1;
    p->movex = 200;
    p->movey = -8;
    // Read before the room changes, as the camera has to shift by the same 200 px as the player.
    const double xview = p->xview;
    load("rmPlayerNext", "size 640 480\n");  // the room starts and its first frame runs
    // The new layout names no player, so the one found is the carried one, moved from (100, 200)
    // by (200, -8) to (300, 192).
    ASSERT_EQ(player(), p);
    EXPECT_EQ(p->x, 300);
    EXPECT_EQ(p->y, 192);
    EXPECT_EQ(p->move, 0);
    EXPECT_NEAR(w().views()[0].x, xview + 200, 4) << "the camera carried along, not placed anew";
    EXPECT_EQ(count<objEffector>(), 1);
    // Loading ran frame 1, so this reaches frame 35 with the player still persistent, and the next
    // step is the 36th.
    steps(34);
    EXPECT_TRUE(p->persistent);
    steps(1);
    EXPECT_FALSE(p->persistent) << "36 frames into the room";
}

TEST_F(CombatPlayer, WhileAnExitFadesOutTheCarriedPlayerWalksOnByItself) {
    objPlayerMouse* p = start();
    steps(1);
    p->persistent = true;
    p->addx = 2;
    p->addy = -1;
    one<objEffector>()->amount = 180;
    one<objEffector>()->fade = 1;
    // The stick points against addx, so walking by input would show. Three steps of (2, -1) take
    // (100, 200) to (106, 197).
    axis(PadAxis::LeftX, -1);
    steps(3);
    EXPECT_EQ(p->x, 106);
    EXPECT_EQ(p->y, 197);
    EXPECT_EQ(p->myxspeed, 0) << "no walking of its own";
}

TEST_F(CombatPlayer, TheMiddleButtonLetsALockGoOrLocksTheHostileUnderTheAim) {
    objPlayerMouse* p = start();
    auto* a = target(300, 200, sprEWalkM16);
    global.enemy = a->id;
    p->globalMousePressed(static_cast<int>(MouseButton::Middle));
    EXPECT_EQ(global.enemy, kNoTarget);
    // About 5 px off the enemy's centre, so the aim need not be exact.
    global.mousex = 305;
    global.mousey = 198;
    p->globalMousePressed(static_cast<int>(MouseButton::Middle));
    EXPECT_EQ(global.enemy, a->id);
    // Finding the hostile must not leave the player moved or stretched.
    EXPECT_EQ(p->x, 100) << "put back";
    EXPECT_EQ(p->image_xscale, 1);
}

}  // namespace

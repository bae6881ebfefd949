/*
 * Presses the pick-up control and checks what the player then holds, what flies off and what still
 * lies on the floor. PickUp sets up a player with a given pose and ammo, floor lays weapons down,
 * and pull presses and releases the left trigger over two frames. Most tests go through that
 * trigger; one uses the right mouse button, where the length of the hold matters. The others cover
 * the order in which weapons are chosen, thrown items, the pick-up bonus and tokens.
 */
#include <cmath>
#include <string>

#include "engine/geometry.hpp"
#include "player/player_parts.hpp"
#include "progression/score.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The player at (100, 200) facing right, ready, holding `pose` with `ammo`.
class PickUp : public PlayerWorld {
protected:
    objPlayerMouse* start(SpriteId pose, double ammo) {
        room("at 100 200 objPlayerMouse\n");
        objPlayerMouse* p = player();
        p->sprite_index = pose;
        p->ammo = ammo;
        p->reload = 0;
        return p;
    }
    objWeapon* floor(double x, double y, double index, double ammo) { return placeFloorWeapon(x, y, index, ammo); }
    // The second frame runs with the trigger up, so the player sees the release and the next pull
    // counts as a new press. It also gives a thrown weapon two frames of flight before the checks.
    void pull() {
        axis(PadAxis::TriggerLeft, 1);
        steps(1);
        axis(PadAxis::TriggerLeft, 0);
        steps(1);
    }
    // Null when nothing flies, which the checks for an absent throw rely on.
    objWeaponThrow* flying() { return one<objWeaponThrow>(); }
};

TEST_F(PickUp, TheTriggerTakesSwapsOrThrowsWhatIsHeld) {
    struct Case {
        const char* what;
        SpriteId held;
        double ammo;
        bool weaponNear;        // a shotgun with 6 rounds lies 20 px ahead
        SpriteId after;         // the pose afterwards
        double afterAmmo;
        double thrownIndex;     // -1: nothing flies
        double thrownSpeed;
    } cases[] = {
        {"empty hands take", sprPWalkUnarmed, 0, true, sprPWalkShotgun, 6, -1, 0},
        {"a bat is swapped", sprPWalkBat, 0, true, sprPWalkShotgun, 6, 4, 8},
        {"an emptied gun is thrown", sprPWalkM16, 0, false, sprPWalkUnarmed, 0, 0, 8},
        {"a gun keeps its rounds in flight", sprPWalkMagnum, 3, false, sprPWalkUnarmed, 3, 10, 8},
        {"empty hands with nothing near do nothing", sprPWalkUnarmed, 0, false, sprPWalkUnarmed, 0, -1, 0},
        {"mid-punch nothing leaves the hands", sprPAttackPunch, 0, false, sprPAttackPunch, 0, -1, 0},
    };
    for (const Case& c : cases) {
        objPlayerMouse* p = start(c.held, c.ammo);
        // Freezes the animation, so the punch pose cannot run on to its end during the two frames
        // of the pull.
        p->image_speed = 0;
        if (c.weaponNear) floor(120, 200, 1, 6);
        pull();
        EXPECT_EQ(p->sprite_index, c.after) << c.what;
        if (c.weaponNear) {
            // The swapped bat is not laid down in place of the shotgun but flies off, so the floor
            // ends up empty.
            EXPECT_EQ(count<objWeapon>(), 0) << c.what;
        }
        const objWeaponThrow* t = flying();
        if (c.thrownIndex < 0) {
            EXPECT_EQ(t, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(t->image_index, c.thrownIndex) << c.what;
        EXPECT_EQ(t->ammo, c.ammo) << c.what;
        // Friction takes 0.1 a frame, so a throw at 8 reads 7.8 by now.
        EXPECT_NEAR(double(t->speed), c.thrownSpeed - 0.2, 1e-9) << c.what << " (two frames of friction)";
        // The throw may stray up to 5 degrees from the facing, and the difference is wrapped, so
        // 358 against 0 counts as 2.
        EXPECT_LE(std::abs(angle_difference(t->direction, p->dir)), 5) << c.what;
        EXPECT_EQ(p->release, 0) << c.what << ": 1 after the throw, cleared once the trigger is let go";
    }
}

TEST_F(PickUp, OfTwoWeaponsInReachTheFirstMadeIsTakenWhicheverIsNearer) {
    objPlayerMouse* p = start(sprPWalkUnarmed, 0);
    // The club lies 28 px away and the knife 4 px. The club is taken because it was made first, so
    // swapping these two lines would change the result.
    floor(128, 200, 2, 0);  // a club, farther
    floor(104, 200, 5, 0);  // a knife, nearer
    pull();
    EXPECT_EQ(p->sprite_index, sprPWalkClub);
    EXPECT_EQ(count<objWeapon>(), 1);
}

TEST_F(PickUp, AThrowableHeldNextToAWeaponIsThrownAndTheWeaponKept) {
    objPlayerMouse* p = start(sprPWalkThrow, 0);
    // The same number has to come back as the frame of the flying item and as the slot marked in
    // usedthrow.
    p->throwindex = 2;
    floor(110, 200, 4, 0);
    pull();
    EXPECT_EQ(p->sprite_index, sprPWalkBat);
    const objThrowingWeapon* t = one<objThrowingWeapon>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->image_index, 2);
    // A throwable leaves at 10, faster than the 8 of a thrown weapon, and loses 0.2 over the same
    // two frames.
    EXPECT_NEAR(double(t->speed), 10 - 0.2, 1e-9);
    EXPECT_EQ(global.usedthrow[2], 1);
}

TEST_F(PickUp, HoldingTheTriggerActsOnceAndAPressAnewActsAgain) {
    objPlayerMouse* p = start(sprPWalkUnarmed, 0);
    floor(110, 200, 2, 0);
    axis(PadAxis::TriggerLeft, 1);
    steps(1);
    ASSERT_EQ(p->sprite_index, sprPWalkClub);
    // The knife lies within reach for all five frames, so only the trigger still being down keeps
    // it from being taken.
    floor(110, 200, 5, 0);
    steps(5);
    EXPECT_EQ(p->sprite_index, sprPWalkClub) << "still held";
    axis(PadAxis::TriggerLeft, 0);
    // One frame with the trigger up is enough to arm the next press.
    steps(1);
    axis(PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(p->sprite_index, sprPWalkKnife);
    axis(PadAxis::TriggerLeft, 0);
}

// Only the first row pays. The others each break a condition: the enemy's alert is 2 instead of 1,
// the enemy is unarmed, or the weapon taken is a bat without rounds.
TEST_F(PickUp, ALoadedWeaponTakenWhileAnArmedEnemyIsEngagedPaysDangerousPickup) {
    struct Case {
        double index, ammo;
        SpriteId enemy;
        double alert, points;
    } cases[] = {
        {1, 6, sprEWalkM16, 1, 60}, {1, 6, sprEWalkM16, 2, 0}, {1, 6, sprEWalkUnarmed, 1, 0}, {4, 0, sprEWalkM16, 1, 0},
    };
    for (const Case& c : cases) {
        static_cast<ScoreGlobals&>(global) = {};
        start(sprPWalkUnarmed, 0);
        // The enemy stands far from both player and weapon, so the bonus does not depend on being
        // close to him.
        target(400, 400, c.enemy)->alert = c.alert;
        floor(110, 200, c.index, c.ammo);
        pull();
        EXPECT_EQ(global.myscore, c.points);
        EXPECT_EQ(global.bonuslist.size(), c.points > 0 ? 1u : 0u);
        if (c.points > 0) {
            EXPECT_EQ(global.bonuslist[0], "Dangerous Pickup");
        }
    }
}

TEST_F(PickUp, OnThePointerPathAHoldDropsToTheLeftAndTakesWhatIsNear) {
    global.xbox = 0;
    objPlayerMouse* p = start(sprPWalkBat, 0);
    floor(110, 200, 1, 6);
    w().input().setMouse(MouseButton::Right, true);
    steps(19);
    EXPECT_EQ(p->sprite_index, sprPWalkBat) << "a short hold is still a tap";
    // After 19 frames the bat is still held and after 22 it is gone, so the hold takes effect on
    // one of the frames 20 to 22.
    steps(3);
    EXPECT_EQ(p->sprite_index, sprPWalkShotgun);
    const objWeaponThrow* t = flying();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->image_index, 4);
    // Measures from where the weapon was made, since by now it has moved. Angles run
    // counterclockwise, so 90 more than the facing is the player's left.
    const double side = angle_difference(point_direction(p->x, p->y, t->xstart, t->ystart), p->dir);
    EXPECT_NEAR(side, 90, 1e-6) << "made 8 px to the player's left";
    w().input().setMouse(MouseButton::Right, false);
    steps(1);
    EXPECT_EQ(count<objWeaponThrow>(), 1) << "the release after a hold does not throw as well";
}

TEST_F(PickUp, ATokenIsTakenOnlyWhereThePlayerStands) {
    const ObjectType token = stand_in::type<1>("objToken");
    objPlayerMouse* p = start(sprPWalkBat, 0);
    Instance* here = w().create(token, 100, 200);
    Instance* there = w().create(token, 400, 300);
    double letter = 3;
    // The tokens get letters 3 and 4, so they are not duplicates of each other.
    for (Instance* t : {here, there}) {
        t->sprite_index = sprWeaponMask;
        pl::setNumField(*t, "letter", letter++);
        t->alarm[0] = -1;  // set up already: neither looks for its letter again
    }
    // Taken before the pull, because the token under the player is gone after it and its pointer
    // must not be used.
    const Id touched = here->id, elsewhere = there->id;
    pull();
    EXPECT_FALSE(exists(touched));
    EXPECT_TRUE(exists(elsewhere)) << "one press does not empty the room of letters";
    EXPECT_EQ(p->sprite_index, sprPWalkBat) << "taking a letter is all the press does";
    // With nothing to take, this press would have thrown the bat, so the token uses the press up.
    EXPECT_EQ(count<objWeaponThrow>(), 0);
}

}  // namespace

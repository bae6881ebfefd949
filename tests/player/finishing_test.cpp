// The finish button: which move a press picks, the executions it starts, and how each ends.
#include <cmath>
#include <string>
#include <vector>

#include "core/touch_controller.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "progression/score.hpp"
#include "progression/progress_files.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The player at (100, 200) facing right, holding `pose`, and a knocked-down enemy under him.
class Finishing : public PlayerWorld {
protected:
    // Every call builds a new room, so pointers and bodies from an earlier call must not be used
    // afterwards. The reload is cleared because a press made while reloading is ignored.
    objPlayerMouse* start(SpriteId pose, double throwindex = 0, double ammo = 0) {
        room("at 100 200 objPlayerMouse\n");
        objPlayerMouse* p = player();
        p->sprite_index = pose;
        p->throwindex = throwindex;
        p->ammo = ammo;
        p->reload = 0;
        return p;
    }
    // The pose picks the move: over sprEGetUp the player bashes or executes, over sprEGetUpLean he
    // kicks the head.
    objKnockedOut* downed(double x, double y, SpriteId pose = sprEGetUp, double angle = 0) {
        auto* k = w().create<objKnockedOut>(x, y);
        k->sprite_index = pose;
        k->angle = angle;
        return k;
    }
    void trigger(bool held) { axis(PadAxis::TriggerRight, held ? 1 : 0); }
    // One accepted-or-not press of the execution input: pulled for a step, then let go for a step.
    void press() {
        trigger(true);
        steps(1);
        // The release is part of the press: a trigger that stays pulled strikes no second blow, so
        // the next press would be lost without this step.
        trigger(false);
        steps(1);
    }
    template <class T>
    T* only() {
        // A fatal assertion cannot stand in a function that returns a value, so a wrong count is
        // only recorded here and callers still test the pointer for null.
        EXPECT_EQ(count<T>(), 1);
        return one<T>();
    }
};

TEST_F(Finishing, EachHeldWeaponFinishesWithItsOwnExecution) {
    // One row for each weapon. The knife row reads: after 48 steps a slit corpse lies there with a
    // pool 24 px ahead, the score is 600 + 400 = 1000, of which 600 is kill score, the knife is
    // back in hand and flag 3 is set.
    struct Case {
        const char* why;
        SpriteId held;
        double throwindex;
        const char* kind;
        int steps;                 // steps until the end, the end step included
        SpriteId corpse;
        double pool;               // distance ahead, below 0 for none
        double fixed, multiplied;  // A and M: the points are A + M, the exposure multiplier being 1
        double kill;
        SpriteId walk;             // what the player holds when he is up again
        double backThrow;          // the throwable handed back, below 0 none
        int flag;                  // the used-kill flag
    } cases[] = {
        {"knife", sprPWalkKnife, 0, "objPKnifeKill", 48, sprEFrontSlit, 24, 600, 400, 600, sprPWalkKnife, -1, 3},
        {"machete", sprPAttackMachete, 0, "objPMacheteKill", 111, sprEDeadMachete, -1, 1000, 600, 200,
         sprPWalkMachete, -1, 10},
        {"boiling pot leaves the emptied pot", sprPWalkBoilingPot, 0, "objPBoilingPotKill", 88, sprEDeadBoiling, -1,
         600, 400, 600, sprPWalkPot, -1, 14},
        {"sledgehammer", sprPWalkSledgeHammer, 0, "objPSledgeKill", 55, sprEHeadStomp, 24, 600, 400, 600,
         sprPWalkSledgeHammer, -1, 11},
        {"axe", sprPWalkAxe, 0, "objPAxeKill", 55, sprEAxeKill, 24, 600, 400, 600, sprPWalkAxe, -1, 7},
        {"sword", sprPWalkSword, 0, "objPSwordKill", 101, sprESwordKill, 24, 600, 400, 600, sprPWalkSword, -1, 4},
        {"broken cue leaves the hands empty", sprPWalkPoolBroke, 0, "objPBrokenPoolKill", 128, sprEBrokenPoolKill, 24,
         1000, 400, 200, sprPWalkUnarmed, -1, 6},
        {"pool cue breaks", sprPWalkPool, 0, "objPPoolKill", 55, sprEPoolKill, 24, 600, 400, 600, sprPWalkPoolBroke,
         -1, 5},
        {"drill", sprPWalkDrill, 0, "objPDrillKill", 96, sprEBackDrill, 24, 600, 500, 600, sprPWalkDrill, -1, 12},
        {"scissors come back", sprPWalkThrow, 0, "objPScissorKill", 68, sprEBackScissor, -1, 1000, 600, 200,
         sprPWalkThrow, 0, 16},
        {"the bottle breaks", sprPWalkThrow, 1, "objPBottleKill", 115, sprEGroundBottle, -1, 1000, 600, 200,
         sprPWalkUnarmed, -1, 17},
        {"hammer comes back", sprPWalkThrow, 5, "objPHammerKill", 88, sprEDeadHammer, 24, 600, 400, 600,
         sprPWalkThrow, 5, 19},
        {"dart comes back", sprPWalkThrow, 6, "objPDartKill", 101, sprEDeadDart, -1, 1000, 600, 200, sprPWalkThrow,
         6, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Assigning through the base reference clears only that part of the globals and leaves the
        // rest alone. The totals below are compared exactly, so points or flags from the row
        // before would spoil them.
        static_cast<ScoreGlobals&>(global) = {};
        static_cast<UsedItemGlobals&>(global) = {};
        objPlayerMouse* p = start(c.held, c.throwindex);
        downed(100, 200, sprEGetUp, 0);
        scrKillShield(*p);
        // The type is looked up by name at run time, so a misspelt row has to stop here and not
        // pass as a count of zero.
        const ObjectType kind{findType(c.kind)};
        ASSERT_TRUE(kind.valid());
        ASSERT_EQ(w().count(kind), 1);
        // The execution object takes the place of both the player and his victim, so p is dead
        // from here on.
        EXPECT_EQ(count<objPlayerMouse>() + count<objKnockedOut>(), 0);
        EXPECT_EQ(global.usedkill[c.flag], 1) << "set when the execution starts";
        // Stopping one step short and then taking the last one pins the length exactly: the knife
        // kill must still run after 47 steps and be gone after 48.
        steps(c.steps - 1);
        ASSERT_EQ(w().count(kind), 1) << "still running on the step before its end";
        steps(1);
        EXPECT_EQ(w().count(kind), 0);
        const objDeadBody* corpse = only<objDeadBody>();
        ASSERT_NE(corpse, nullptr);
        EXPECT_EQ(corpse->sprite_index, c.corpse);
        std::vector<objBloodPool*> red;
        // Pools with this one blend value are left out, since the distance in the row speaks only
        // of the others.
        for (objBloodPool* b : w().all<objBloodPool>())
            if (b->image_blend != 16776960) red.push_back(b);
        if (c.pool < 0) {
            EXPECT_TRUE(red.empty());
        } else {
            ASSERT_EQ(red.size(), 1u);
            // The victim lies at angle 0, so ahead means to the right and a distance of 24 puts
            // the pool at x 124.
            EXPECT_NEAR(red[0]->x, 100 + c.pool, 1e-9);
        }
        // The multiplied part counts once only while the factor is 1, so the sum below would be
        // wrong with any other value.
        ASSERT_EQ(global.factor, 1);
        const double points = c.fixed + c.multiplied;
        EXPECT_EQ(one<objScore>()->text, scoreText(points));
        EXPECT_EQ(global.myscore, points);
        EXPECT_EQ(global.killscore, c.kill);
        // What is not kill score is bold score: 1000 - 600 = 400 for the knife, 1600 - 200 = 1400
        // for the machete.
        EXPECT_EQ(global.boldscore, points - c.kill);
        EXPECT_EQ(global.bonuslist, std::vector<std::string>{"Execution"});
        // This is a new player object made when the execution ended, which is why it is fetched
        // again and its sprite and throwable are checked from scratch.
        const objPlayerMouse* up = only<objPlayerMouse>();
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->sprite_index, c.walk);
        // Only scissors, hammer and dart come back as throwables. For the other rows the index is
        // left unchecked.
        if (c.backThrow >= 0) {
            EXPECT_EQ(up->throwindex, c.backThrow);
        }
        EXPECT_EQ(up->ammo, 0);
        EXPECT_EQ(count<objWeaponThrow>(), 0) << "an armed finish drops nothing";
    }
}

TEST_F(Finishing, BareHandedMovesDropTheWeaponAndKeepTheBag) {
    // No step runs in these cases: both the choice of move and the drop of the weapon must be
    // complete when scrKillShield returns.
    struct Case {
        const char* why;
        SpriteId held;
        double throwindex, ammo;
        SpriteId victim;
        const char* kind;
        bool drops;
    } cases[] = {
        {"an empty gun of the shield table bashes and is dropped", sprPWalkUzi, 0, 0, sprEGetUp, "objEnemyBash", true},
        {"a rifle never takes a shield", sprPWalkM16, 0, 20, sprEGetUp, "objEnemyBash", true},
        {"a beer can has no execution", sprPWalkThrow, 2, 0, sprEGetUp, "objEnemyBash", true},
        {"a leaning victim is kicked, whatever is held", sprPWalkKnife, 0, 0, sprEGetUpLean, "objEnemyHeadKick",
         true},
        {"the bag stays with the player", sprPWalkBag, 0, 0, sprEGetUpLean, "objEnemyHeadKick", false},
        {"a bare hand drops nothing", sprPWalkUnarmed, 0, 0, sprEGetUp, "objEnemyBash", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        objPlayerMouse* p = start(c.held, c.throwindex, c.ammo);
        downed(100, 200, c.victim);
        scrKillShield(*p);
        EXPECT_EQ(w().count(ObjectType{findType(c.kind)}), 1);
        EXPECT_EQ(count<objWeaponThrow>(), c.drops ? 1 : 0);
        // The bag is noted on the kick object in place of being thrown down, so that it is not
        // lost while the player object is gone.
        if (c.held == sprPWalkBag) {
            EXPECT_EQ(one<objEnemyHeadKick>()->bag, 1);
        }
    }
}

TEST_F(Finishing, APressWithNothingToDoChangesNothingButTheStartPoint) {
    objPlayerMouse* p = start(sprPWalkKnife);
    // The body lies 100 px away, out of reach, so neither call finds a victim.
    downed(200, 200);
    // Any value other than 0 would do here: the refused press must leave it alone, and the
    // accepted one sets it to 0.
    p->release = 5;
    p->reload = 3;
    scrKillShield(*p);
    EXPECT_EQ(p->release, 5) << "no press while reloading";
    p->reload = 0;
    scrKillShield(*p);
    EXPECT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(p->release, 0);
    // Even a press that finds no victim records where the player stood.
    EXPECT_EQ(global.executionx, 100);
    EXPECT_EQ(one<objKnockedOut>()->image_xscale, 1) << "the reach test puts the bodies back to size";
}

TEST_F(Finishing, AStandingEnemyAheadIsThroatAttackedBeforeTheBodyUnderfoot) {
    objPlayerMouse* p = start(sprPWalkKnife);
    downed(100, 200);
    // The enemy stands 18 px ahead while the body lies right under the player, so the order of the
    // checks decides and not the distance.
    target(118, 200, sprEWalkShotgun);
    scrKillShield(*p);
    auto* t = only<objPAttackThroat>();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->x, 107, 1e-9) << "7 px ahead of the player";
    EXPECT_EQ(count<objKnockedOut>(), 1);
    EXPECT_EQ(count<objWeaponThrow>(), 2) << "the victim's shotgun and the player's knife";
    steps(42);
    EXPECT_EQ(count<objPAttackThroat>(), 0);
    // The factor is read here and not assumed to be 1: the throat attack pays 200 plus 400 times
    // whatever it is.
    EXPECT_EQ(global.myscore, 200 + 400 * global.factor);
}

TEST_F(Finishing, WithMask11TheThroatAttackHandsOverTheVictimsGun) {
    global.maskon = 1;
    global.maskindex = 11;
    objPlayerMouse* p = start(sprPWalkUnarmed);
    target(118, 200, sprEWalkShotgun);
    scrKillShield(*p);
    // The player came with empty hands, so the only weapon that could fall is the victim's
    // shotgun, and with this mask it must not.
    EXPECT_EQ(count<objWeaponThrow>(), 0);
    // The attack lasts as long as it does without the mask, and the gun is in hand only once the
    // player is up again.
    steps(42);
    const objPlayerMouse* up = player();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->sprite_index, sprPWalkShotgun);
    EXPECT_EQ(up->ammo, 6);
}

TEST_F(Finishing, ALoadedShieldGunTakesAHostageButNeverAPoliceOfficer) {
    objPlayerMouse* p = start(sprPWalkMP5, 0, 12);
    // The gun is loaded and would take a hostage, so only the victim's pose can cause the refusal.
    // The press must not fall back to a bash either.
    downed(100, 200, sprPoliceGetUp);
    scrKillShield(*p);
    EXPECT_EQ(count<objPlayerShieldMouse>(), 0);
    EXPECT_EQ(count<objPlayerMouse>(), 1) << "refused: no shield, no execution";
    EXPECT_EQ(count<objKnockedOut>(), 1);

    p = start(sprPWalkMP5, 0, 12);
    downed(100, 200);
    scrKillShield(*p);
    auto* s = only<objPlayerShieldMouse>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite_index, sprPHumanShieldMP5);
    // The rounds move over to the shield object, which fires them and hands back what is left.
    EXPECT_EQ(s->ammo, 12);
    EXPECT_EQ(count<objPlayerMouse>() + count<objKnockedOut>(), 0);
}

TEST_F(Finishing, TheBashNeedsItsCountOfPressesAndNoMore) {
    for (const bool mask2 : {false, true}) {
        SCOPED_TRACE(mask2 ? "mask 2" : "no mask");
        global.maskon = mask2 ? 1 : 0;
        global.maskindex = mask2 ? 2 : 0;
        static_cast<ScoreGlobals&>(global) = {};
        objPlayerMouse* p = start(sprPWalkUnarmed);
        downed(100, 200);
        scrKillShield(*p);
        auto* bash = only<objEnemyBash>();
        ASSERT_NE(bash, nullptr);
        // The bash ends on the press that finds energie at 0, so an energie of 3 takes 4 presses.
        // Without a mask the number is drawn from 2 to 5, and mask 2 brings it down to 1.
        const int presses = static_cast<int>(bash->energie) + 1;
        if (mask2) {
            EXPECT_EQ(presses, 1);
        } else {
            EXPECT_TRUE(presses >= 2 && presses <= 5);
        }
        for (int i = 0; i < presses - 1; ++i) {
            press();
            press();  // during the blow: used up, changes nothing
            ASSERT_EQ(count<objEnemyBash>(), 1);
            // These steps let the blow play out, so that the next press is counted and not used
            // up.
            steps(10);
        }
        // The last press is not made with press(), which would run a second step and hide in which
        // one the bash ended.
        trigger(true);
        steps(1);
        EXPECT_EQ(count<objEnemyBash>(), 0) << "the final press ends it in its own step";
        EXPECT_EQ(only<objDeadBody>()->sprite_index, sprEBackBashed);
        EXPECT_EQ(global.killscore, 200);
        EXPECT_TRUE(global.bonuslist.empty());
        // The trigger is let go so that the second round does not begin with it held.
        trigger(false);
    }
}

// On the keyboard-and-pointer path a left click strikes the blows the trigger strikes on the pad path; on
// the pad path the click does nothing.
TEST_F(Finishing, TheLeftButtonStrikesTheBlowsOnlyOnTheKeyboardAndPointerPath) {
    // The field ends tells whether clicking alone can finish the move: it can with xbox at 0 and
    // cannot with xbox at 1.
    struct Case {
        SpriteId held;
        const char* kind;
        double xbox;
        bool ends;
    };
    const Case cases[] = {
        {sprPWalkUnarmed, "objEnemyBash", 0, true},
        {sprPWalkUnarmed, "objEnemyBash", 1, false},
        {sprPWalkBat, "objPBluntKill", 0, true},
        {sprPWalkBat, "objPBluntKill", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.xbox == 0 ? " keyboard" : " pad"));
        global.maskon = 0;
        objPlayerMouse* p = start(c.held);
        downed(100, 200);
        scrKillShield(*p);
        global.xbox = c.xbox;
        const ObjectType kind = findType(c.kind)->handle();
        ASSERT_EQ(w().count(kind), 1);
        // Eight clicks are more than the five a bash can need, so a move still running afterwards
        // has ignored them. The 20 steps between clicks let each blow finish.
        for (int i = 0; i < 8 && w().count(kind) > 0; ++i) {
            w().input().setMouse(MouseButton::Left, true);
            steps(1);
            w().input().setMouse(MouseButton::Left, false);
            steps(20);
        }
        EXPECT_EQ(w().count(kind) == 0, c.ends);
        global.xbox = 0;
    }
}

TEST_F(Finishing, TheBrickClimbsFourRungsAndEndsFourteenStepsAfterTheLast) {
    global.factor = 1;
    objPlayerMouse* p = start(sprPWalkThrow, 3);
    downed(100, 200);
    scrKillShield(*p);
    ASSERT_NE(only<objPBrickKill>(), nullptr);
    EXPECT_EQ(global.usedkill[18], 1);
    // The trigger held from before counts on the first step; holding it strikes no second blow.
    trigger(true);
    steps(20);
    // Twenty steps of holding have climbed one rung and no more.
    EXPECT_EQ(one<objPBrickKill>()->targetindex, 4);
    trigger(false);
    steps(1);
    // Three more pulls, 14 steps each, climb the remaining rungs.
    for (int i = 0; i < 3; ++i) {
        trigger(true);
        steps(1);
        trigger(false);
        steps(13);
    }
    EXPECT_EQ(one<objPBrickKill>()->targetindex, 15);
    // The last pull was the first of the 14 steps before this one, so this step is the fourteenth
    // after it and ends the execution.
    steps(1);
    EXPECT_EQ(count<objPBrickKill>(), 0);
    const objPlayerMouse* up = player();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->sprite_index, sprPWalkThrow);
    EXPECT_EQ(up->throwindex, 3);
    EXPECT_EQ(global.myscore, 1000 + 400 * global.factor);
    EXPECT_EQ(global.killscore, 200);
    // The corpse keeps the frame of the last rung, 15.
    EXPECT_EQ(only<objDeadBody>()->image_index, 15);
}

TEST_F(Finishing, TheNightstickFinishesAnyoneAsAPoliceOfficerAndFliesHisCap) {
    objPlayerMouse* p = start(sprPWalkNightStick);
    downed(100, 200);
    scrKillShield(*p);
    auto* b = only<objPBluntKill>();
    ASSERT_NE(b, nullptr);
    // A bat starts the same object type, so the sprite is what tells the nightstick apart. The
    // victim was an ordinary enemy, yet the lower sprite is the police one.
    EXPECT_EQ(b->sprite_index, sprPNightStickKill);
    EXPECT_EQ(b->bottom, sprPoliceBluntKill);
    EXPECT_EQ(count<objPoliceHat>(), 1);
    EXPECT_EQ(global.usedkill[8], 1);
}

// ---- the human shield

class HumanShield : public Finishing {
protected:
    // Takes the hostage the way the game does, with a loaded MP5, then turns the carrier. The
    // pointer is put 64 px away along the same line so that aim and facing agree: facing 90 puts
    // it at (100, 136), as y grows downwards.
    objPlayerShieldMouse* carrier(double facing) {
        objPlayerMouse* p = start(sprPWalkMP5, 0, 12);
        downed(100, 200);
        scrKillShield(*p);
        objPlayerShieldMouse* s = one<objPlayerShieldMouse>();
        s->dir = facing;
        global.mousex = 100 + lengthdir_x(64, facing);
        global.mousey = 200 + lengthdir_y(64, facing);
        return s;
    }
    void bulletAt(double x, double y, double heading) {
        auto* b = w().create<objEBullet>(x, y);
        b->direction = heading;
        // The bullet does not fly but is placed on the carrier, so its heading alone tells from
        // which side it came.
        b->speed = 0;
    }
};

TEST_F(HumanShield, TheHostageTakesTheBulletsFromInFront) {
    objPlayerShieldMouse* s = carrier(0);
    // Ten bullets from ahead, one event each: the tenth ends the shield five frames later.
    for (int i = 0; i < 10; ++i) {
        // The headings run through 130, 180 and 230, all within 60 degrees of 180, the reverse of
        // the facing.
        bulletAt(100, 200, 180 + (i % 3 - 1) * 50);
        steps(1);
        ASSERT_EQ(count<objPlayerShieldMouse>(), 1) << "bullet " << i + 1;
        // The hostage starts at 10 and loses one for each bullet, so the tenth leaves 0 with the
        // shield still up.
        EXPECT_EQ(s->energie, 9 - i);
    }
    EXPECT_EQ(count<objPlayerDead>(), 0);
    steps(5);
    EXPECT_EQ(count<objPlayerShieldMouse>(), 0);
    const objPlayerMouse* p = player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprite_index, sprPWalkMP5);
    EXPECT_EQ(p->ammo, 12);
    EXPECT_EQ(count<objDeadBody>(), 1) << "the hostage";
}

TEST_F(HumanShield, TheFrontConeIsSixtyDegreesEitherSideOfTheReverseFacing) {
    // A bullet from straight ahead flies against the facing. Facing 30 makes that 210, so headings
    // 150 and 270 lie exactly 60 away and still count as front, while 271 is 61 away and hits the
    // back. Facing 270 checks that the reverse wraps round to 90.
    struct Case {
        double facing, heading;
        int back;
    } cases[] = {
        {0, 180, 0}, {0, 240, 0}, {0, 241, 1}, {0, 119, 1}, {0, 0, 1},
        {270, 90, 0}, {270, 31, 0}, {270, 29, 1}, {30, 271, 1}, {30, 150, 0}, {30, 270, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrCheckHitBack(c.facing, c.heading), c.back) << c.facing << " " << c.heading;
}

TEST_F(HumanShield, TwoBulletsFromBehindKillTheCarrier) {
    carrier(0);
    // The carrier faces 0, so a bullet that also heads 0 comes from behind him and the hostage
    // cannot stop it.
    bulletAt(100, 200, 0);
    bulletAt(101, 200, 0);
    steps(1);
    EXPECT_EQ(count<objPlayerShieldMouse>(), 0);
    EXPECT_EQ(count<objPlayerDead>(), 1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
}

TEST_F(HumanShield, LettingGoSnapsTheNeckUnlessTheHostageWasHitThreeTimes) {
    for (const double hits : {2.0, 3.0}) {
        SCOPED_TRACE(hits);
        objPlayerShieldMouse* s = carrier(0);
        // Two hits leave 8 and the neck is snapped, three leave 7 and the body is dropped at once.
        s->energie = 10 - hits;
        scrPlayerDropShield(*s);
        if (hits == 3) {
            EXPECT_EQ(count<objPlayerShieldMouse>(), 0);
            EXPECT_EQ(player()->sprite_index, sprPWalkUnarmed) << "dropped at once, the gun with it";
            EXPECT_EQ(one<objDeadBody>()->sprite_index, sprEBackMachinegun);
            continue;
        }
        EXPECT_EQ(s->sprite_index, sprShieldSnapMP5);
        // Eight frames at 0.2 a step take 8 / 0.2 = 40 steps, so the carrier is still there after
        // 39.
        steps(39);
        ASSERT_EQ(count<objPlayerShieldMouse>(), 1) << "the snap plays 8 frames at 0.2";
        steps(1);
        ASSERT_EQ(count<objPlayerShieldMouse>(), 0);
        // After a snap the player has his gun and its 12 rounds back, unlike after the drop at
        // once.
        EXPECT_EQ(player()->sprite_index, sprPWalkMP5);
        EXPECT_EQ(player()->ammo, 12);
        EXPECT_EQ(one<objDeadBody>()->sprite_index, sprEBackShieldSnap);
    }
}

// The keyboard and pointer halves of the carrier, with the gamepad path off.
TEST_F(HumanShield, TheKeysWalkHimTwoPixelsAFrameUntilTheHostageIsHit) {
    // The letter W walks whatever key is bound, and two keys for the same direction do not add up
    // to 4 px. Walking up lowers y, so a full step is -2.
    struct Case {
        const char* why;
        std::string upkey;               // the key bound to up
        std::vector<int> keys;           // held for one step
        double energie;
        double dy;
    } cases[] = {
        {"the letter bound to itself walks once", "W", {'W'}, 10, -2},
        {"still at 9", "W", {'W'}, 9, -2},
        {"not once the hostage is hit twice", "W", {'W'}, 8, 0},
        {"another bound key", "I", {'I'}, 10, -2},
        {"the letter still walks with another key bound", "I", {'W'}, 10, -2},
        {"the bound key and the letter held together", "I", {'I', 'W'}, 10, -2},
        {"an arrow bound, with the letter held too", std::string(1, char(vk::up)), {vk::up, 'W'}, 10, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        objPlayerShieldMouse* s = carrier(90);
        global.xbox = 0;
        global.upkey = c.upkey;
        // Walking still works at 9 and stops at 8, so it takes a second hit on the hostage to hold
        // the carrier in place.
        s->energie = c.energie;
        const double y0 = s->y;
        for (int k : c.keys) w().input().setKey(k, true);
        steps(1);
        for (int k : c.keys) w().input().setKey(k, false);
        EXPECT_EQ(s->y - y0, c.dy);
        if (c.dy != 0) {
            EXPECT_EQ(s->legdir, 90);
        }
        // The binding and the pad path are put back so that the next row starts from the same
        // settings.
        global.upkey = "W";
        global.xbox = 1;
    }
}

TEST_F(HumanShield, ThePointerFiresWhileHeldAndLetsGoOnlyAfterTheRightButtonWasReleased) {
    // The right button held as the hostage is taken.
    w().input().setMouse(MouseButton::Right, true);
    // The step makes the button count as already held, not newly pressed, when the hostage is
    // taken.
    steps(1);
    objPlayerShieldMouse* s = carrier(0);
    // Without the touch controller, which puts the gamepad path back on in every step.
    for (obj_mobilecontroller* c : w().all<obj_mobilecontroller>()) c->instance_destroy();
    global.xbox = 0;
    // While reset is 1 a drop is refused. It falls to 0 in a step that finds the right button up,
    // so the press that took the hostage cannot also let him go.
    ASSERT_EQ(s->reset, 1);
    scrPlayerDropShield(*s);
    EXPECT_EQ(s->sprite_index, sprPHumanShieldMP5) << "held since the start: no drop";
    w().input().setMouse(MouseButton::Right, false);
    steps(1);
    EXPECT_EQ(s->reset, 0);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    // One step of holding fires a single round, 12 down to 11.
    EXPECT_EQ(s->ammo, 11);
    EXPECT_EQ(s->sprite_index, sprPHumanShieldMP5Shoot);
    // The firing sprite has to give way to the carrying one first, so that the change to the snap
    // can only come from the right button.
    steps(10);
    ASSERT_EQ(s->sprite_index, sprPHumanShieldMP5);
    w().input().setMouse(MouseButton::Right, true);
    steps(1);
    w().input().setMouse(MouseButton::Right, false);
    // This is a fresh press with reset at 0, and the hostage was never hit, so the drop begins
    // with the neck snap.
    EXPECT_EQ(s->sprite_index, sprShieldSnapMP5);
    global.xbox = 1;
}

}  // namespace

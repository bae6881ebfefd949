/*
 * Plays the biker through swings, throws, hits taken, finishes and story scenes, and checks what
 * they leave in the room and in `global`. Most fights begin with start(), which runs one frame and
 * clears his reload, and then go on through the pad's triggers and buttons. A finish takes him out
 * of the room and later puts a new biker there, so he is looked up again with biker() after
 * anything that can remove him. The story form, objPlayerBikerHouse, is tested in rooms of its
 * own.
 */
#include <algorithm>
#include <string>

#include "engine/geometry.hpp"
#include "levels/car.hpp"
#include "levels/mission.hpp"
#include "levels/walls.hpp"
#include "player/biker.hpp"
#include "progression/collectibles.hpp"
#include "progression/score.hpp"
#include "tests/player/player_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The biker at (100, 200) facing right, ready to act, on the pad path.
class Biker : public PlayerWorld {
protected:
    // A frame has run, so that the exposure of the men placed before him is reckoned.
    objPlayerBiker* start(const std::string& extra = "") {
        // The extra objects come before the biker in the text, the reverse of the order in the
        // player's attack tests. Each line of `extra` needs its own newline.
        room(extra + "at 100 200 objPlayerBiker\n");
        steps(1);
        objPlayerBiker* p = biker();
        p->reload = 0;
        return p;
    }
    objPlayerBiker* biker() { return one<objPlayerBiker>(); }
    // The trigger is released after the step, so the game first sees it up in whatever step the
    // caller runs next.
    void swing() {
        axis(PadAxis::TriggerRight, 1);
        steps(1);
        axis(PadAxis::TriggerRight, 0);
    }
    // The bullet flies left at 16 px a frame. Made at x 124, it is at 108 after one step, which is
    // near enough to hit the biker at 100.
    objEBullet* shootAt(double x, double y) {
        auto* b = w().create<objEBullet>(x, y);
        b->direction = 180;
        b->speed = 16;
        return b;
    }
};

TEST_F(Biker, HeldTriggersSwingEvery15FramesAndThrowEvery30UntilTheKnivesRunOut) {
    objPlayerBiker* p = start();
    axis(PadAxis::TriggerRight, 1);
    int swings = 0;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        if (p->reload == 14) ++swings;  // the frame a swing began, after the draw's count
    }
    // Swings on frames 1, 16, 31 and 46 make four; the fifth would need frame 61.
    EXPECT_EQ(swings, 4);
    axis(PadAxis::TriggerRight, 0);
    steps(20);
    p->ammo = 2;
    p->reload = 0;
    axis(PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(p->ammo, 1);
    EXPECT_EQ(p->sprite_index, sprBoss2ThrowKnife);
    objThrowingKnife* k = one<objThrowingKnife>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(double(k->direction), 0);
    EXPECT_EQ(double(k->speed), 12);
    // The throw took one frame, so these 29 complete its 30 and the next step is the first that
    // may throw again.
    steps(29);
    EXPECT_EQ(p->ammo, 1) << "the throw's reload holds the next";
    steps(1);
    EXPECT_EQ(p->ammo, 0);
    // The trigger is still held for three more reload lengths, so only the lack of knives can stop
    // a throw.
    steps(90);
    EXPECT_EQ(p->ammo, 0);
    EXPECT_EQ(count<objThrowingKnife>(), 2) << "no knife without one in hand";
    EXPECT_EQ(p->sprite_index, sprBoss2WalkCleaver) << "every throw ends with the cleaver in hand";
}

// An armed man is worth 400 with nobody alerted. Two alerted men double that to 800 and add the
// bonus entry, while an unarmed victim under the same eyes brings 400 and no entry.
TEST_F(Biker, TheCleaverKillsAndScoresByArmsAndExposure) {
    struct Case {
        SpriteId victim;
        int alerted;
        double points;
        std::vector<std::string> bonus;
        int drops;
    } cases[] = {
        {sprEWalkUnarmed, 2, 400, {}, 0},
        {sprEWalkM16, 2, 800, {"Double Exposure"}, 1},
        {sprEWalkShotgun, 0, 400, {}, 1},
    };
    for (const Case& c : cases) {
        // Assigning through the base type clears the score fields alone and leaves the rest of
        // `global` as it was.
        static_cast<ScoreGlobals&>(global) = {};
        std::string bystanders;
        for (int i = 0; i < c.alerted; ++i)
            bystanders += "at " + std::to_string(400 + 30 * i) + " 400 objTestTarget sprite_index=sprEWalkM16 alert=1\n";
        // The bystanders go into the room text so that they already exist in the frame start()
        // runs. They stand at y 400, far out of the cleaver's reach.
        start(bystanders);
        // The id is kept instead of the pointer, because the kill destroys the man and the pointer
        // may not be used after it.
        const Id victim = target(132, 200, c.victim)->id;
        swing();
        const std::string what(assets().name(c.victim));
        EXPECT_FALSE(exists(victim)) << what;
        EXPECT_EQ(global.myscore, c.points) << what;
        EXPECT_EQ(global.bonuslist, c.bonus) << what;
        EXPECT_EQ(one<objScore>()->text, "+" + std::to_string(int(c.points)) + "pts") << what;
        EXPECT_EQ(count<objWeaponThrow>(), c.drops) << what;
        const objDeadBody* body = one<objDeadBody>();
        ASSERT_NE(body, nullptr) << what;
        EXPECT_EQ(body->sprite_index, sprEBackSlashed);
        // Comparing the frame with its own clamped value is a range check: it holds for anything
        // from 0 to 3.
        EXPECT_EQ(body->image_index, std::clamp(body->image_index, 0.0, 3.0));
        EXPECT_EQ(biker()->x, 100) << "the lunge is only a probe";
    }
}

TEST_F(Biker, OneLungeKillsEveryManInReachUntilAFatManOrAWallStopsIt) {
    // Made in this order: the fat man is met second.
    start();
    // The order of creation decides who is tested first, not the distance. The third man stands
    // within reach, as the next room shows, where a man at nearly the same place dies.
    const Id first = target(124, 196, sprEWalkM16)->id;
    const Id fat = w().create<objEnemyFat>(128, 204)->id;
    const Id third = target(130, 200, sprEWalkUnarmed)->id;
    swing();
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(exists(fat));
    EXPECT_TRUE(exists(third)) << "tested after the fat man in that frame";
    EXPECT_EQ(biker()->x, 100);

    start();
    const Id a = target(124, 196, sprEWalkM16)->id;
    const Id b = target(130, 204, sprEWalkShotgun)->id;
    swing();
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
    EXPECT_EQ(count<objDeadBody>(), 2);
    EXPECT_EQ(count<objScore>(), 2);

    // A quarter-width wall at x 118 stands between the biker at 100 and the man at 132, who would
    // otherwise be in reach.
    start("at 118 184 objSolid image_xscale=0.25 image_yscale=2\n");
    const Id walled = target(132, 200, sprEWalkM16)->id;
    swing();
    EXPECT_TRUE(exists(walled));
    EXPECT_EQ(count<objDeadBody>(), 0);
}

TEST_F(Biker, AnIdleManDiesArmedAndADogDropsNothing) {
    start();
    w().create<objEnemyIdleGuard>(132, 200);
    swing();
    EXPECT_EQ(global.myscore, 400) << "scored as armed";
    objWeaponThrow* gun = one<objWeaponThrow>();
    ASSERT_NE(gun, nullptr);
    const int frame = static_cast<int>(gun->image_index);
    // The guard may drop either of two guns, so the frame and the ammo are checked as a pair: a
    // shotgun must hold 6 rounds and an M16 24.
    EXPECT_TRUE((frame == scrCurrentWeaponExt(*biker(), sprEWalkShotgun) && gun->ammo == 6) ||
                (frame == scrCurrentWeaponExt(*biker(), sprEWalkM16) && gun->ammo == 24))
        << frame << " " << gun->ammo;

    // Without this the guard's 400 points could still be in the total when the dog's are checked.
    static_cast<ScoreGlobals&>(global) = {};
    start();
    w().create<objDogPatrol>(132, 200);
    swing();
    EXPECT_EQ(count<objDogPatrol>(), 0);
    EXPECT_EQ(global.myscore, 400) << "a dog scores as armed";
    EXPECT_EQ(count<objWeaponThrow>(), 0);
    ASSERT_NE(one<objDeadBody>(), nullptr);
    EXPECT_EQ(one<objDeadBody>()->sprite_index, sprDogDeadCut);
}

TEST_F(Biker, TwoBulletsAlwaysKillOneKillsAtEvenOddsAndTheNextAlways) {
    start();
    // The two bullets are 4 px apart, one on each side of his line, so that both reach him in the
    // same step.
    shootAt(124, 198);
    shootAt(124, 202);
    steps(1);
    EXPECT_EQ(count<objPlayer>(), 0);
    ASSERT_NE(one<objPlayerDead>(), nullptr);
    EXPECT_EQ(one<objPlayerDead>()->sprite_index, sprMCBackShotgun);
    EXPECT_EQ(count<objMaskDrop>() + count<objMCHelmet>(), 0) << "the helmet stays on";

    int survived = 0, died = 0;
    // At even odds, 24 independent trials all ending alike have a chance of about 1 in 8 million,
    // so both counters should end above zero. Every trial needs a new room, since a biker who has
    // already been hit dies at the next bullet.
    for (int trial = 0; trial < 24; ++trial) {
        start();
        shootAt(124, 200);
        steps(1);
        if (!biker()) {
            ++died;
            EXPECT_EQ(one<objPlayerDead>()->sprite_index, sprMCBackMachinegun);
            continue;
        }
        ++survived;
        shootAt(124, 200);
        steps(1);
        EXPECT_EQ(biker(), nullptr) << "a second hit always kills";
    }
    EXPECT_GT(survived, 0);
    EXPECT_GT(died, 0);
}

TEST_F(Biker, FinishesAreRefusedRightAfterASwingAndGiveTheKnivesBack) {
    objPlayerBiker* p = start();
    p->ammo = 5;
    auto* k = w().create<objKnockedOut>(112, 200);
    k->sprite_index = sprEGetUp;
    swing();
    // The swing took one frame and this press comes on the next, well inside the 15. The later
    // press comes more than 20 frames after the swing.
    button(PadButton::A, true);
    steps(1);
    button(PadButton::A, false);
    steps(1);
    EXPECT_NE(biker(), nullptr) << "within 15 frames of the swing";
    steps(20);
    button(PadButton::A, true);
    steps(1);
    button(PadButton::A, false);
    EXPECT_EQ(biker(), nullptr);
    // Any of the three finishes may be the one that starts, but exactly one must.
    EXPECT_EQ(count<objMCStompKill>() + count<objMCChopKill>() + count<objMCKnifeKill>(), 1);
    // The chop wants its blows pressed; the other two run by themselves.
    for (int i = 0; i < 300 && !biker(); ++i) {
        // Full on even steps and off on odd ones gives a new press every second step. The loop is
        // bounded so that a finish which never ends fails the test instead of hanging it.
        axis(PadAxis::TriggerRight, i % 2 == 0 ? 1 : 0);
        steps(1);
    }
    axis(PadAxis::TriggerRight, 0);
    p = biker();
    ASSERT_NE(p, nullptr) << "the finish gives the game back to the biker";
    EXPECT_EQ(p->ammo, 5);
    EXPECT_EQ(count<objKnockedOut>(), 0);
    EXPECT_GT(count<objDeadBody>(), 0);
}

// Each of his finishes ends with him on his feet again, his knives in hand and the next action held off.
TEST_F(Biker, EachFinishGivesHimBackWithHisKnives) {
    const struct {
        ObjectType kind;
        double reload;  // as made; the draw of that frame has counted one off
    } cases[] = {{obj<objMCStompKill>(), 10}, {obj<objMCChopKill>(), 10}, {obj<objMCKnifeKill>(), 30}};
    for (const auto& c : cases) {
        room("at 0 0 objEffector\n");
        // The finish is created directly, without a biker or a victim, so the place of the
        // execution has to be supplied by hand.
        global.executionx = 200;
        global.executiony = 200;
        auto* e = static_cast<objPlayer*>(w().create(c.kind, 200, 200));
        // The cast is valid only while every kind in the table derives from objPlayer. The 4
        // knives set here are what the new biker must come back with.
        e->ammo = 4;
        for (int i = 0; i < 400 && !biker(); ++i) {
            axis(PadAxis::TriggerRight, i % 2 == 0 ? 1 : 0);
            steps(1);
        }
        axis(PadAxis::TriggerRight, 0);
        const objPlayerBiker* p = biker();
        ASSERT_NE(p, nullptr) << c.kind.info->name;
        EXPECT_EQ(p->ammo, 4) << c.kind.info->name;
        EXPECT_EQ(p->reload, c.reload - 1) << c.kind.info->name;
        EXPECT_EQ(count<objDeadBody>(), 1) << c.kind.info->name;
    }
}

TEST_F(Biker, TheKnifeTriggerTakesTheSecretMasksAheadInsteadOfThrowing) {
    global.masks.assign(26, 0.0);
    global.masks[0] = 1;
    // One mask is 8 px ahead of him and the other far off at (300, 300), yet a single press must
    // take both. The ammo of 3 checked below shows that no knife was spent on it.
    load("rmNoodleShop", "size 640 480\nat 108 200 objSecretMask\nat 300 300 objSecretMask\nat 100 200 objPlayerBiker\n");
    objPlayerBiker* p = biker();
    p->reload = 0;
    axis(PadAxis::TriggerLeft, 1);
    steps(1);
    axis(PadAxis::TriggerLeft, 0);
    EXPECT_EQ(count<objSecretMask>(), 0) << "every mask of the room";
    EXPECT_EQ(count<objThrowingKnife>(), 0);
    EXPECT_EQ(p->ammo, 3);
    // Both masks set this same flag, so only the count of new entries can show that two were
    // taken.
    EXPECT_EQ(global.masks[17], 1);
    EXPECT_EQ(global.newmasks, 2) << "one entry for each mask taken";
}

TEST_F(Biker, TheBannerRisesOnceWhenTheLastManDiesUnlessTheTaskIsDone) {
    start();
    steps(5);
    EXPECT_EQ(count<objCheckpoint>(), 0) << "a room entered empty";

    // The man is part of the room text and so is there from its first frame. The room is then not
    // one entered empty, which would never raise the banner.
    start("at 132 200 objTestTarget sprite_index=sprEWalkM16\n");
    swing();
    steps(3);
    EXPECT_EQ(count<objCheckpoint>(), 1);
    EXPECT_EQ(one<objCheckpoint>()->text, "STAGE CLEAR");

    start("at 132 200 objTestTarget sprite_index=sprEWalkM16\n");
    // This is set after the room is running and before the kill, so that the last man dies with
    // the task already done.
    global.done = 1;
    swing();
    steps(3);
    EXPECT_EQ(count<objCheckpoint>(), 0);
}

TEST_F(Biker, TheHomeFormIsFrozenByScenesPutsOnItsHelmetAndIgnoresBullets) {
    room("at 100 200 objPlayerBikerHouse sprite_index=sprMCWalkNoHelmet\nat 120 200 objMCBike\n");
    auto* h = one<objPlayerBikerHouse>();
    ASSERT_NE(h, nullptr);
    h->active = 0;
    h->aimon = 0;
    // 77 is an arbitrary angle that no aim in this test would produce, so any turning while frozen
    // would show.
    h->dir = 77;
    axis(PadAxis::LeftX, 1);
    steps(10);
    EXPECT_EQ(h->x, 100) << "frozen";
    EXPECT_EQ(h->dir, 77);
    EXPECT_EQ(h->sprite_index, sprMCWalkNoHelmet) << "no helmet before the task is done";
    axis(PadAxis::LeftX, 0);
    shootAt(124, 200);
    // Two steps carry the bullet from 124 over 108 to 92, past the man at 100, so it had its
    // chance to hit him.
    steps(2);
    EXPECT_NE(one<objPlayerBikerHouse>(), nullptr);
    EXPECT_EQ(count<objEBullet>(), 1) << "the bullet flies on";
}

// Beside the bike in a bike room he stops for his helmet only once the task is done, holds still while
// putting it on, and walks with it after; a scene's freeze does not stop the helmet.
TEST_F(Biker, TheHomeFormPutsItsHelmetOnByTheBikeOnceTheTaskIsDone) {
    load("rmMCSequence2Downstairs", "size 640 480\nat 100 200 objPlayerBikerHouse sprite_index=sprMCWalkNoHelmet\n"
                                    "at 120 200 objMCBike\n");
    auto* h = one<objPlayerBikerHouse>();
    ASSERT_NE(h, nullptr);
    global.done = 0;
    steps(5);
    EXPECT_EQ(h->sprite_index, sprMCWalkNoHelmet) << "before the task is done";
    EXPECT_EQ(h->active, 1);
    global.done = 1;
    h->active = 0;
    steps(1);
    EXPECT_EQ(h->sprite_index, sprMCPutOnHelmet);
    // With the step that began it, this makes 30 steps in the helmet pose.
    steps(29);
    EXPECT_EQ(h->sprite_index, sprMCPutOnHelmet) << "30 steps to put it on";
    steps(2);
    EXPECT_EQ(h->sprite_index, sprBoss2Walk);
    // The test had set `active` to 0, so the end of the helmet pose is what gives control back.
    EXPECT_EQ(h->active, 1);
}

// On the pad a trigger held down takes the secret masks only on the frame it rises past half way.
TEST_F(Biker, TheHomeFormsTriggerTakesAMaskOnlyAsItRises) {
    global.masks.assign(26, 0.0);
    global.masks[0] = 1;
    load("rmNoodleShop", "size 640 480\nat 100 200 objPlayerBikerHouse\n");
    axis(PadAxis::TriggerRight, 1);
    // The trigger's rise is over before the mask is created, which leaves only a held trigger to
    // meet it.
    steps(2);
    w().create<objSecretMask>(108, 200);
    steps(5);
    EXPECT_EQ(count<objSecretMask>(), 1) << "held since before the mask was there";
    axis(PadAxis::TriggerRight, 0);
    // The game has to see the trigger down at 0 for a step, or the next full value would not count
    // as a rise.
    steps(1);
    axis(PadAxis::TriggerRight, 1);
    steps(1);
    EXPECT_EQ(count<objSecretMask>(), 0);
    EXPECT_EQ(count<objThrowingKnife>(), 0) << "the story form throws nothing";
}

// The phone pose holds at its last frame for as long as the call lasts and gives the walk back in the first
// draw after it.
TEST_F(Biker, ThePhonePoseHoldsThroughTheCall) {
    room("at 100 200 objPlayerBikerHouse\n");
    auto* h = one<objPlayerBikerHouse>();
    h->sprite_index = sprMCPickUpPhone;
    h->image_index = 0;
    h->active = 0;
    auto* call = w().create<objPhoneConversation>(0, 0);
    // 40 steps are far more than the few frames of the pose need, so the animation would have
    // looped or ended by now if the call did not hold it.
    steps(40);
    EXPECT_EQ(h->sprite_index, sprMCPickUpPhone);
    EXPECT_EQ(h->image_index, 3);
    EXPECT_EQ(h->active, 0);
    // Destroying the conversation object is what ends the call.
    call->instance_destroy();
    steps(1);
    EXPECT_EQ(h->sprite_index, sprMCWalkNoHelmet);
    EXPECT_EQ(h->active, 1);
}

}  // namespace

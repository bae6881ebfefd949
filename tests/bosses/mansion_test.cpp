// The mansion's hall: the walk-in past the line, the panther calls and the trophy, the bodyguard's word, fall
// and crawl, the two gun phases and the last shot, and the phone and the gun after him, on the pad too.
#include <cmath>
#include <string>

#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/input.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// A small hall: the master at the top, the door the player comes in by at the bottom.
std::string hall(const std::string& more) {
    // The map has 40 rows of 40 characters, one for each 16 px, which fills the 640 by 640 room.
    // The extra text is appended after the fixed placements, so it must hold whole placement
    // lines, each with its own line end.
    return R"(size 640 640
legend # objWallHeavyH merge
map
########################################
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
########################################
end
at 0 0 objEffectorHouse
at 304 504 objDoorH
at 320 80 objBoss4
at 320 64 objBoss4Chair
at 560 64 objBossPhone
at 320 560 objPlayerMouse
)" + more;
}

// SetUp resets the game state but loads no room: a test calls enter() with the panthers or
// bodyguard it needs, and those decide which stages the master goes through. The helpers step the
// world themselves, so their frames count in the tests' timings.
class Mansion : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        global.xbox = 0;
    }
    void enter(const std::string& more) { load("rmMansionMainHall", hall(more)); }
    objBoss4* boss() { return one<objBoss4>(); }
    void closeTalk() {
        // The step runs whether or not a box was up. Tests that count frames after a talk have to
        // include it.
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // Over the line and walked in: the first talk is up.
    void walkIn() {
        // 470 is past the line, which the first test finds between 480 and 474. The ASSERT leaves
        // only this helper when it fails; the calling test runs on.
        one<objPlayerMouse>()->y = 470;
        for (int i = 0; i < 300 && boss()->state < 2; ++i) steps(1);
        ASSERT_GE(boss()->state, 2);
    }
    // Steps with his rounds taken out of the air as they leave; the rounds he fired.
    int stepsUnderFire(int n) {
        // Removing each round right after the step in which it appears counts it once and keeps it
        // from reaching the player.
        int fired = 0;
        for (int i = 0; i < n; ++i) {
            steps(1);
            for (objEBullet* b : w().all<objEBullet>()) {
                ++fired;
                b->instance_destroy();
            }
        }
        return fired;
    }
    // A sword thrown into him now.
    void throwSword() {
        // The sword starts 4 px below him and moves up, so the next step brings them together; the
        // caller has to make that step. Frame 7 is the sword among thrown weapons, while one lying
        // on the floor has frame 34.
        auto* t = w().create<objThrowingWeapon>(boss()->x, boss()->y + 4);
        t->image_index = 7;
        t->direction = 90;
        t->speed = 1;
    }
    // Straight to his guns: nothing left to fight before them.
    void toGuns() {
        // In an empty hall the second talk follows the first without a fight. Both are closed
        // here, and the wait ends when he takes up his first shooting pose.
        enter("");
        walkIn();
        closeTalk();
        for (int i = 0; i < 20 && one<objPhoneConversation>() == nullptr; ++i) steps(1);
        closeTalk();
        for (int i = 0; i < 100 && boss()->sprite_index != sprBoss4Shoot1; ++i) steps(1);
        ASSERT_EQ(boss()->sprite_index, sprBoss4Shoot1);
        // His rounds are this test's to count, not to kill with.
        for (objEBullet* b : w().all<objEBullet>()) b->instance_destroy();
        // The player leaves the master's own column at x 320 and stands near the left wall.
        one<objPlayerMouse>()->x = 40;
    }
};

TEST_F(Mansion, OverTheLineThePlayerDropsHisGunIsWalkedUpAndShutInAndTheTalkOpens) {
    enter("");
    auto* p = one<objPlayerMouse>();
    p->sprite_index = sprPWalkM16;
    p->ammo = 12;
    p->y = 480;
    // Two frames at 480 do nothing and one at 474 sets everything off, so the line lies between
    // them.
    steps(2);
    EXPECT_EQ(boss()->state, 0) << "not yet over the line";
    EXPECT_EQ(count<objWeaponThrow>(), 0);
    one<objPlayerMouse>()->y = 474;
    steps(1);
    ASSERT_EQ(count<objWeaponThrow>(), 1) << "dropped once";
    auto* gun = one<objWeaponThrow>();
    // The frame number may carry a fraction, so it is rounded down before it is compared; 0 is the
    // M16.
    EXPECT_EQ(std::floor(double(gun->image_index)), 0);
    EXPECT_EQ(gun->ammo, 12);
    // Straight down is 270, so the gun leaves within 20 degrees of it, back towards the door he
    // came in by.
    EXPECT_GE(double(gun->direction), 250);
    EXPECT_LE(double(gun->direction), 290);
    // The fighting player has been exchanged for the story one, so p is no longer used and the
    // player is looked up again.
    ASSERT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(one<objPlayerMouseHouse>()->sprite_index, sprPWalkUnarmed) << "the weapon is gone";
    for (int i = 0; i < 200 && boss()->state == 0; ++i) steps(1);
    // Asked for by the base type objPlayer, which fits whichever form he has by then.
    EXPECT_LE(one<objPlayer>()->y, 240);
    EXPECT_TRUE(one<objDoorH>()->solid) << "locked";
    // The gun may still be flying or already lie as a weapon, so both kinds are added together.
    EXPECT_EQ(count<objWeaponThrow>() + count<objWeapon>(), 1) << "never dropped twice";
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    // With no panther and no bodyguard placed his next talk waits for this one to close.
    steps(5);
    EXPECT_EQ(boss()->state, 3);
    EXPECT_EQ(count<objPhoneConversation>(), 1) << "one box at a time";
    closeTalk();
    steps(1);
    // The first box is gone, so the single box counted next is the new talk's.
    EXPECT_EQ(boss()->state, 4);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
}

TEST_F(Mansion, PanthersComeOneAtATimeAndOnlyTheTrophyHurtsThemTwiceToDeath) {
    enter("at 200 300 objPanther\nat 440 300 objPanther\n");
    walkIn();
    closeTalk();
    objPanther* first = w().all<objPanther>().begin().operator*();
    // closeTalk() has already used one frame, so these 59 make 60 and the panther still sits; the
    // next step is the 61st and wakes it.
    steps(59);
    EXPECT_EQ(first->state, 0) << "61 frames after the talk, its closing frame the first";
    steps(1);
    EXPECT_EQ(first->state, 1);
    // Adds one for each panther out of state 0; the second must stay seated while the first is up.
    int awake = 0;
    for (objPanther* c : w().all<objPanther>()) awake += c->state != 0;
    EXPECT_EQ(awake, 1);
    // Swung at with a bat, it comes on; with the trophy, it rears and then dies.
    auto* p = one<objPlayerMouse>();
    // Fetched after the talk, since the walk-in exchanges the player object and an earlier pointer
    // would be stale.
    ASSERT_TRUE(p);
    p->x = first->x + 20;
    p->y = first->y;
    p->dir = 180;
    p->sprite_index = sprPAttackBat;
    steps(1);
    EXPECT_NE(first->state, 3) << "the bat does nothing";
    // The panther moved during the last step, so it is put back 14 px in front of the player for
    // the next swing.
    first->x = p->x - 14;
    p->sprite_index = sprPAttackTrophy;
    steps(1);
    ASSERT_EQ(first->state, 3);
    // One trophy hit uses up its energie but only makes it rear; it takes another hit, after the
    // rearing, to kill it.
    EXPECT_EQ(first->energie, 0);
    steps(1);
    EXPECT_EQ(first->state, 3) << "no hit while it rears";
    p->x += 60;  // out of the strike's reach
    p->sprite_index = sprPWalkUnarmed;
    // State and wait are written by hand to end the rearing at once, so the next trophy swing can
    // count.
    first->state = 1;  // as a call does
    first->wait = 0;
    first->x = p->x - 14;
    p->sprite_index = sprPAttackTrophy;
    steps(1);
    // One of the two is left, and the other has become the body checked below.
    EXPECT_EQ(count<objPanther>(), 1);
    auto* body = one<objDeadBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->sprite_index, sprPantherDead);
}

TEST_F(Mansion, ThePantherBitesUnderTwelvePixelsAndASeatedOneTakesItsPlaceAfterTheMeal) {
    enter("at 320 300 objPanther\n");
    walkIn();
    closeTalk();
    auto* cat = one<objPanther>();
    // Sent straight into its run, without the wait after the talk.
    cat->state = 2;
    auto* p = one<objPlayerMouse>();
    p->x = cat->x;
    // From 15 px the first step brings it nearer without a bite. The second step starts closer,
    // and there the bite replaces the player.
    p->y = cat->y + 15;
    steps(1);
    EXPECT_EQ(count<objPlayerMouse>(), 1) << "15 px: it runs on";
    steps(1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(count<objPantherBite>(), 1);
    // The bite is an object of its own that lasts for the meal; when it goes, a panther must be
    // back in state 0 and the master idle.
    for (int i = 0; i < 400 && count<objPantherBite>() > 0; ++i) steps(1);
    ASSERT_EQ(count<objPanther>(), 1);
    EXPECT_EQ(one<objPanther>()->state, 0) << "seated again";
    EXPECT_EQ(boss()->sprite_index, sprBoss4Idle);
}

TEST_F(Mansion, TheBodyguardSpeaksFallsToAThrownWeaponCrawlsAndLeavesThreeSwords) {
    enter("at 424 96 objBodyguard direction=270\nat 100 400 objPanther\n");
    walkIn();
    closeTalk();
    // The placed panther holds the master at its stage through the talk, so the bodyguard's wait
    // starts from a known frame, the one after its removal.
    one<objPanther>()->instance_destroy();
    steps(1);
    EXPECT_EQ(boss()->state, 3);
    auto* g = one<objBodyguard>();
    // With the step above these make 39 frames and he still waits; one more makes 40 and he
    // speaks.
    for (int i = 0; i < 38; ++i) steps(1);
    EXPECT_EQ(g->state, 0) << "40 frames after the last panther";
    steps(1);
    ASSERT_EQ(g->state, 2);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    closeTalk();
    EXPECT_EQ(g->state, 3);
    // A weapon thrown before he fights would pass; now it floors him.
    auto* t = throwWeapon(g->x, g->y, 20, 0, 90, 8);
    steps(1);
    EXPECT_EQ(g->sprite_index, sprBodyguardKnockedOut);
    (void)t;
    // The hall's door, locked by the master, stays locked through the crawl.
    EXPECT_TRUE(one<objDoorH>()->solid);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    // Standing on the floored man is enough to start the kill; no button is pressed.
    p->x = g->x;
    p->y = g->y;
    steps(1);
    EXPECT_EQ(count<objBodyguard>(), 0);
    EXPECT_EQ(count<objPKillBodyguard>(), 1);
    for (int i = 0; i < 600 && count<objBodyguardCrawl>() == 0; ++i) steps(1);
    ASSERT_EQ(count<objBodyguardCrawl>(), 1);
    auto* c = one<objBodyguardCrawl>();
    // The crawl runs for 30 frames first, so a door flag changed by a crawl step and not given
    // back would show here.
    for (int i = 0; i < 30; ++i) steps(1);
    EXPECT_TRUE(one<objDoorH>()->solid) << "each door gets its own flag back after a crawl step";
    auto* q = one<objPlayerMouse>();
    ASSERT_TRUE(q);
    // With the bat in hand the crawling man is finished by the bash.
    q->sprite_index = sprPWalkBat;
    // He keeps crawling, so the player is put on him again before each step. c is read only while
    // the loop condition has found him, and the player may already have given way to the finisher,
    // hence the check.
    for (int i = 0; i < 80 && count<objBodyguardCrawl>() > 0; ++i) {
        if (auto* again = one<objPlayerMouse>()) {
            again->x = c->x;
            again->y = c->y;
        }
        steps(1);
    }
    EXPECT_EQ(count<objBodyguardCrawl>(), 0);
    EXPECT_EQ(count<objPBodyguardBash>(), 1);
    int swords = 0;
    for (objWeapon* s : w().all<objWeapon>()) swords += std::floor(double(s->image_index)) == 34;
    EXPECT_EQ(swords, 3);
    EXPECT_EQ(count<objWeaponThrow>(), 1) << "the bat dropped as the finisher starts";
    // The master must not go on to his next stage while the finisher still plays.
    EXPECT_EQ(boss()->state, 3) << "the finisher still counts";
}

TEST_F(Mansion, TwoSwordsEndHisGunsHitsOutsideFiringPassAndHisLastShotLeavesGunAndBody) {
    toGuns();
    EXPECT_EQ(boss()->ammo, 60);
    // Forty frames are five rounds of eight, at two shots each: 10 fired, and 60 becomes 50.
    const int fired = stepsUnderFire(40);
    EXPECT_EQ(fired, 10) << "two rounds in every eight frames";
    EXPECT_EQ(boss()->ammo, 60 - fired);
    throwSword();
    stepsUnderFire(1);
    ASSERT_EQ(boss()->sprite_index, sprBoss4Hit1);
    EXPECT_EQ(count<objThrowingWeapon>(), 0);
    auto* mp5 = one<objSpecificWeapon>();
    ASSERT_TRUE(mp5);
    EXPECT_EQ(std::floor(double(mp5->image_index)), 12);
    // The gun he drops is empty, so it gives the player no rounds.
    EXPECT_EQ(mp5->ammo, 0);
    throwSword();
    stepsUnderFire(1);
    EXPECT_EQ(count<objThrowingWeapon>(), 1) << "a hit pose lets it pass";
    // The sword that passed through is removed, or it could hit him the moment he fires again and
    // end the second phase early.
    for (auto* t : w().all<objThrowingWeapon>()) t->instance_destroy();
    for (int i = 0; i < 60 && boss()->sprite_index == sprBoss4Hit1; ++i) stepsUnderFire(1);
    EXPECT_EQ(boss()->sprite_index, sprBoss4Shoot2);
    // The 50 left from the first gun carry over; changing guns doesn't refill him.
    EXPECT_EQ(boss()->ammo, 50) << "the first magazine's rounds go on";
    throwSword();
    stepsUnderFire(1);
    ASSERT_EQ(boss()->sprite_index, sprBoss4Hit2);
    for (int i = 0; i < 60 && boss()->state < 6; ++i) stepsUnderFire(1);
    EXPECT_EQ(boss()->state, 6);
    closeTalk();
    EXPECT_EQ(boss()->state, 7);
    // He is looked up afresh each time round, so the loop ends when he is gone and never reads a
    // removed object.
    for (int i = 0; i < 200 && boss(); ++i) steps(1);
    EXPECT_FALSE(boss());
    EXPECT_EQ(count<objLevelComplete>(), 1);
    EXPECT_EQ(count<objBossgun>(), 1);
    EXPECT_EQ(count<objEmpty>(), 1);
    // His body is a plain objEmpty that only carries the dying sprite.
    EXPECT_EQ(one<objEmpty>()->sprite_index, sprBoss4Die);
    EXPECT_EQ(count<objPlayerMouse>(), 1);
}

// On the pad: the talks paged with A, and a sword thrown with the left trigger while he reloads takes a gun.
TEST_F(Mansion, OnThePadASwordThrownWithTheLeftTriggerWhileHeReloadsTakesAGun) {
    global.xbox = 1;
    enter("");
    walkIn();
    for (int i = 0; i < 600 && boss()->state < 4; ++i) {
        // A is down for two frames in every twelve, so each page gets its own press; 600 frames
        // allow 50 of them.
        w().input().setPadButton(0, PadButton::A, i % 12 < 2);
        steps(1);
    }
    for (int i = 0; i < 600 && count<objPhoneConversation>() > 0; ++i) {
        w().input().setPadButton(0, PadButton::A, i % 12 < 2);
        steps(1);
    }
    w().input().setPadButton(0, PadButton::A, false);
    ASSERT_EQ(count<objPhoneConversation>(), 0) << "paged through with A";
    steps(1);
    // The reload pose is set by hand, so the test needn't wait for him to empty his gun.
    boss()->sprite_index = sprBoss4Reload1;
    boss()->image_index = 2;
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    p->x = boss()->x;
    p->y = boss()->y + 100;
    p->sprite_index = sprPWalkThrow;
    // The same weapon number as in throwSword(). He stands 100 px below the master, and the right
    // stick held at -1 aims him up.
    p->throwindex = 7;
    w().input().setPadAxis(0, PadAxis::RightY, -1);
    // The throw has to be ready before the trigger goes down, as the trigger is then held and not
    // pulled again.
    for (int i = 0; i < 30 && one<objPlayerMouse>()->reload > 0; ++i) steps(1);
    w().input().setPadAxis(0, PadAxis::TriggerLeft, 1);
    for (int i = 0; i < 30 && boss()->sprite_index != sprBoss4Hit1; ++i) steps(1);
    EXPECT_EQ(boss()->sprite_index, sprBoss4Hit1);
}

// The phone after him, answered on the pad with a trigger held; his gun needs a fresh pull.
TEST_F(Mansion, OnThePadThePhoneIsAnsweredWithATriggerHeldAndTheGunTakenWithAFreshPull) {
    global.xbox = 1;
    enter("");
    // The master is taken away and his gun is placed by hand, so the fight isn't needed to reach
    // the phone.
    boss()->instance_destroy();
    auto* gun = w().create<objBossgun>(300, 300);
    auto* phone = one<objBossPhone>();
    steps(1);
    // The trigger stays down from here until the gun is tested, through the wait, the call and the
    // talk. That one long hold answers the phone but must not take the gun.
    w().input().setPadAxis(0, PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0) << "the phone waits 180 frames";
    EXPECT_EQ(count<objBossgun>(), 1) << "the gun waits for the call";
    for (int i = 0; i < 200 && phone->on == 0; ++i) steps(1);
    ASSERT_EQ(phone->on, 1);
    EXPECT_TRUE(one<objEffector>()->is<objEffectorHouse>());
    // Out of reach nothing answers; at the phone, facing it, the held trigger does.
    steps(5);
    EXPECT_EQ(phone->talked, 0);
    auto* h = one<objPlayerMouseHouse>();
    ASSERT_TRUE(h);
    h->x = phone->x;
    // He stands 16 px below the phone, and 90 turns him up towards it; five frames away from it
    // left it unanswered.
    h->y = phone->y + 16;
    h->dir = 90;
    steps(1);
    ASSERT_EQ(phone->talked, 1);
    EXPECT_EQ(global.done, 1);
    closeTalk();
    steps(1);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
    p->x = gun->x;
    p->y = gun->y;
    // Stopped, so it stays under the player for the frames that follow.
    gun->speed = 0;
    steps(3);
    EXPECT_EQ(count<objBossgun>(), 1) << "the trigger was held from before";
    // One step with the trigger up is needed before the next pull counts as new.
    w().input().setPadAxis(0, PadAxis::TriggerLeft, 0);
    steps(1);
    w().input().setPadAxis(0, PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(count<objBossgun>(), 0);
    EXPECT_EQ(one<objPlayerMouse>()->sprite_index, sprPWalkBossgun);
    // Answering set done to 1, and taking the gun puts it back to 0.
    EXPECT_EQ(global.done, 0);
}

TEST_F(Mansion, ABodyguardKnifePassesBrickAndSticksInAHeavyWall) {
    // The brick stands in column 6, x 96 to 112, and the heavy wall in column 13, from x 208. The
    // knife at y 40 flies through the row that has both.
    load("rmMansionMainHall", R"(size 320 160
legend # objWallHeavyH merge
legend B objWallBrickV
map
####################
#..................#
#.....B......#.....#
#.....B......#.....#
#..................#
####################
end
at 0 0 objEffectorHouse
)");
    auto* k = w().create<objBodyguardKnife>(48, 40);
    k->direction = 0;
    k->speed = 12;
    // At 12 px a frame 30 frames would be 360 px, more than the room is wide, so only a wall can
    // leave it between 112 and 216.
    for (int i = 0; i < 30; ++i) steps(1);
    EXPECT_EQ(k->speed, 0);
    EXPECT_GT(k->x, 112) << "through the brick";
    EXPECT_LT(k->x, 216) << "stuck in the heavy wall";
}

}  // namespace

// The prisoner once he is down: he lies, talks as his fall decides, waits, and dies under the player; what the
// player holds and where it stands.
#include "bosses/assassin.hpp"
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "levels/objectives.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

// Drives the downed prisoner through his whole sequence in a small room: slide, wait, talk,
// hand-back and execution. The helpers build on one another: one puts him down, one closes the
// talk, and one runs both to the point where he can be killed. Tests then place the player by hand
// and count instances to see which stage has been reached. The step counts are exact, so a change
// to his timings shows up here.
class AssassinGround : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        global.xbox = 0;
        load("rmPoliceHQFloor3", "size 480 320\nat 0 0 objEffector amount=180\nat 100 160 objPlayerMouse\n");
        steps(1);
    }
    // He goes down at (240, 160), slid by a blow from the west, knocked down or shot.
    objAssassinGround* down(bool shot, double speed = 1) {
        auto* a = w().create<objAssassinGround>(240, 160);
        if (shot) a->sprite_index = sprAssassinTalkShot;
        a->direction = a->image_angle = 0;
        a->speed = speed;
        return a;
    }
    objPlayer* player() { return one<objPlayer>(); }
    void closeTalk() {
        // Destroys the box directly instead of paging through it; the step after it lets the
        // prisoner notice that it is gone.
        for (objPhoneConversation* c : w().all<objPhoneConversation>()) c->instance_destroy();
        steps(1);
    }
    // Lying, talked out and waiting for the player.
    objAssassinGround* waiting(bool shot) {
        auto* a = down(shot);
        // Covers the short slide at speed 1 and the 100 frames of waiting, so the talk is open
        // when it gets closed.
        steps(110);
        closeTalk();
        // With the step inside closeTalk this makes 31, one past the hand-back at 30.
        steps(30);
        return a;
    }
};

TEST_F(AssassinGround, HowHeWentDownChoosesTheTalkAndTheCorpse) {
    struct Case {
        bool shot;
        SpriteId portrait;
        double corpseFrame;
    };
    const Case cases[] = {{false, sprAssassinBruisedFace, 0}, {true, sprAssassinFace, 1}};
    for (const Case& c : cases) {
        // Each case needs a fresh room, since the one before leaves a corpse and a changed player
        // behind.
        make();
        SetUp();
        EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
        auto* files = w().create<objFiles>(400, 60);
        down(c.shot);
        steps(1);
        EXPECT_EQ(count<objPlayerMouseHouse>(), 1) << "the player is held from the moment he goes down";
        steps(110);
        ASSERT_EQ(count<objPhoneConversation>(), 1) << c.shot;
        EXPECT_EQ(count<objEffectorHouse>(), 1);
        EXPECT_EQ(one<objPhoneConversation>()->sprite, c.portrait) << c.shot;
        EXPECT_EQ(files->on, 1) << "the talk makes the files worth taking";
        closeTalk();
        // closeTalk has already taken one step, so this reaches frame 29, the last on which the
        // player is still held.
        steps(28);
        EXPECT_EQ(count<objPlayerMouse>(), 0) << "30 frames after the talk";
        steps(1);
        ASSERT_EQ(count<objPlayerMouse>(), 1);
        EXPECT_EQ(count<objEffectorHouse>(), 0);
        // Together with the line above, this shows that the single controller left is not the
        // house one.
        EXPECT_EQ(count<objEffector>(), 1);
        auto* a = one<objAssassinGround>();
        ASSERT_NE(a, nullptr);
        player()->x = a->x;
        player()->y = a->y;
        steps(1);
        ASSERT_EQ(count<objAssassinDie>(), 1);
        steps(340);
        EXPECT_EQ(count<objAssassinDie>(), 0);
        ASSERT_EQ(count<objDeadBody>(), 1);
        EXPECT_EQ(one<objDeadBody>()->sprite_index, sprAssassinDead);
        EXPECT_EQ(one<objDeadBody>()->image_index, c.corpseFrame) << c.shot;
        EXPECT_EQ(count<objPlayerMouse>(), 1) << "the player back on his feet";
    }
}

TEST_F(AssassinGround, TheWaitBeforeTheTalkCountsOnlyOnceHeLiesStill) {
    auto* a = down(false, 3);
    int sliding = 0;
    // The limit of 20 ends the loop even if he never stops, and the checks below then fail instead
    // of hanging.
    while (a->speed != 0 && sliding < 20) {
        steps(1);
        ++sliding;
    }
    ASSERT_GT(sliding, 1);
    // The full 100 is still there after the slide, so the talk has to open on exactly the 100th
    // step from here, not the 99th.
    EXPECT_EQ(a->wait, 100);
    steps(99);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    steps(1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
}

TEST_F(AssassinGround, AStopInsideAWallIsImmediate) {
    // The wall sits on his own starting point, so he overlaps it from the first step and has no
    // room to slide.
    w().create<objSolid>(240, 160);
    auto* a = down(false, 3);
    steps(1);
    EXPECT_EQ(a->speed, 0);
}

TEST_F(AssassinGround, OnlyStandingOnHimStartsTheExecution) {
    // The slide has moved him from x 240, so distances are measured from where he came to rest.
    const double ax = waiting(false)->x;
    // At 7 pixels three steps do nothing, while at 5 a single step is enough, which puts the limit
    // between the two.
    player()->x = ax + 7;
    player()->y = 160;
    steps(3);
    EXPECT_EQ(count<objAssassinDie>(), 0);
    player()->x = ax + 5;
    steps(1);
    EXPECT_EQ(count<objAssassinDie>(), 1);
}

TEST_F(AssassinGround, AnArmedPlayerDropsItsLoadedWeaponABareHandedOneNothing) {
    struct Case {
        SpriteId pose;
        bool drops;
    };
    // The punch pose shows that attacking without a weapon counts as bare-handed too, even with
    // ammo set.
    const Case cases[] = {{sprPWalkShotgun, true}, {sprPAttackPunch, false}, {sprPWalkUnarmed, false}};
    for (const Case& c : cases) {
        make();
        SetUp();
        // Set after SetUp and before the execution, -1 marks the position as unwritten; the
        // bare-handed cases expect to find it unchanged.
        global.executionx = global.executiony = -1;
        const double ax = waiting(false)->x;
        player()->sprite_index = c.pose;
        player()->ammo = 4;
        player()->x = ax + 3;
        player()->y = 160;
        steps(1);
        ASSERT_EQ(count<objAssassinDie>(), 1);
        ASSERT_EQ(count<objWeaponThrow>(), c.drops ? 1 : 0);
        // The recorded x is the player's own, 3 pixels from the prisoner, and not the prisoner's.
        EXPECT_EQ(global.executionx, c.drops ? ax + 3 : -1);
        if (auto* t = one<objWeaponThrow>()) {
            EXPECT_EQ(t->image_index, 1);
            // The 4 rounds given to the player above must reach the dropped weapon unchanged.
            EXPECT_EQ(t->ammo, 4);
        }
    }
}

}  // namespace

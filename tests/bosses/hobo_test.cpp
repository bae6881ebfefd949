// The alley hobo in the fight: what knocks him down, his lethal swing, and on the ground the held finisher
// that ends the level or, left alone, his getting up.
#include "bosses/hobo.hpp"
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/input.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/alley.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

// The space bar's key code, the same as its ASCII value; the keyboard tests hold it to ask for the
// finisher.
constexpr int kKeySpace = 32;

// Each test gets a bare room with the player at 100,120 and no hobo, and places its own. The pad
// test sets xbox to 1 and ends with done at 1, so both are put back to 0 before the room loads.
class HoboFight : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        global.xbox = 0;
        global.done = 0;
        load("rmHoboFloor", "size 320 240\nat 0 0 objEffector amount=180\nat 100 120 objPlayerMouse\n");
        steps(1);
    }
    objPlayerMouse* player() { return one<objPlayerMouse>(); }
    // A fighting hobo `gap` px to the player's right, the player swinging `pose` at him.
    objHobo* facing(SpriteId hoboSprite, SpriteId pose, double gap = 14) {
        // The hobo is put straight into state 2, so a test needs no lead-up to the fight. Nothing
        // happens until the caller steps.
        auto* h = w().create<objHobo>(player()->x + gap, player()->y);
        h->state = 2;
        h->sprite_index = hoboSprite;
        player()->sprite_index = pose;
        player()->dir = 0;
        // The mouse goes 100 px to the right at the player's height, which agrees with dir 0, so
        // turning to the mouse leaves him facing the hobo.
        global.mousex = player()->x + 100;
        global.mousey = player()->y;
        return h;
    }
};

TEST_F(HoboFight, OnlyThePunchAndTheBatSwingKnockHimDown) {
    struct Case {
        const char* pose;
        SpriteId sprite;
        bool down;
    };
    const Case cases[] = {
        {"punch", sprPAttackPunch, true},
        {"bat swing", sprPAttackBat, true},
        {"knife swing", sprPAttackKnife, false},
        {"walking unarmed", sprPWalkUnarmed, false},
    };
    for (const Case& c : cases) {
        // A new room for each row keeps the last row's body out of the counts below.
        make();
        SetUp();
        objHobo* h = facing(sprHoboWalk, c.sprite);
        // Taken before the step, because a hit replaces the hobo with another object and h must
        // not be read afterwards.
        const double hx = h->x;
        steps(1);
        EXPECT_EQ(count<objHoboKnockedOut>(), c.down ? 1 : 0) << c.pose;
        EXPECT_EQ(count<objHobo>(), c.down ? 0 : 1) << c.pose;
        if (auto* k = one<objHoboKnockedOut>()) {
            EXPECT_NEAR(k->image_angle, 0, 1e-9) << c.pose;
            EXPECT_GT(k->x, hx) << c.pose << ": he slides away from the blow";
        }
    }
}

TEST_F(HoboFight, AKnockDownWhileArmedThrowsTheBatAndAClubbingBleeds) {
    facing(sprHoboWalkBat, sprPAttackBat);
    steps(1);
    ASSERT_EQ(count<objHoboKnockedOut>(), 1);
    ASSERT_EQ(count<objWeaponThrow>(), 1);
    // The frame tells which weapon flies: 4 is the bat from his walking pose.
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 4);
    EXPECT_GE(count<objBloodDrop>(), 10);
    EXPECT_EQ(count<objBloodSmoke>(), 4);
}

TEST_F(HoboFight, OnlyAFastSwingKillsThePlayerInFront) {
    // The two speeds lie well to either side of the 0.5 used in the expectation, so the test shows
    // that speed matters but doesn't pin the exact limit.
    for (double speed : {0.2, 1.0}) {
        make();
        SetUp();
        objHobo* h = facing(sprHoboAttack, sprPWalkUnarmed, 12);
        // He stands 12 px to the player's right, so 180 turns both his angle and his direction
        // towards the player.
        h->angle = 180;
        h->direction = 180;
        h->image_speed = speed;
        h->image_index = 1;
        h->alert = 1;
        steps(1);
        EXPECT_EQ(count<objPlayerMouse>(), speed >= 0.5 ? 0 : 1) << speed;
    }
}

// ---- on the ground

class HoboDown : public HoboFight {
protected:
    // He lies `gap` px right of the player, at rest.
    objHoboKnockedOut* lying(double gap) {
        // Made directly, without a knock-down, so he has no slide and the gap is still exact at
        // the first step.
        auto* k = w().create<objHoboKnockedOut>(player()->x + gap, player()->y);
        k->image_angle = 0;
        return k;
    }
};

TEST_F(HoboDown, AHeldFinisherOverHimPicksTheExecutionByThePlayersHands) {
    struct Case {
        const char* hands;
        SpriteId pose;
        ObjectType execution;
    };
    const Case cases[] = {
        {"bare hands", sprPWalkUnarmed, obj<objPHoboBash>()},
        {"a punch", sprPAttackPunch, obj<objPHoboBash>()},
        {"the bat", sprPWalkBat, obj<objPHoboBlunt>()},
        {"a knife", sprPWalkKnife, {}},
    };
    for (const Case& c : cases) {
        make();
        SetUp();
        // 18 px: beyond his outline, within the doubled mask the finisher tests.
        lying(18);
        player()->sprite_index = c.pose;
        // The key is down for a single step, so a finisher has to start on that very frame.
        w().input().setKey(kKeySpace, true);
        steps(1);
        w().input().setKey(kKeySpace, false);
        // The knife row's empty ObjectType is not valid, which marks the row where body and player
        // must both remain. In the other rows one execution object takes the place of both.
        const bool finished = c.execution.valid();
        EXPECT_EQ(count<objHoboKnockedOut>(), finished ? 0 : 1) << c.hands;
        EXPECT_EQ(count<objPlayerMouse>(), finished ? 0 : 1) << c.hands;
        if (finished) {
            EXPECT_EQ(w().count(c.execution), 1) << c.hands;
        }
    }
}

TEST_F(HoboDown, NoFinisherWithoutTheButtonOrOutOfReach) {
    // Each half breaks one condition only: first 30 px with the button down, then 12 px, nearer
    // than the 18 that works above, with the button up.
    lying(30);
    w().input().setKey(kKeySpace, true);
    steps(1);
    EXPECT_EQ(count<objHoboKnockedOut>(), 1) << "out of reach";
    w().input().setKey(kKeySpace, false);
    one<objHoboKnockedOut>()->x = player()->x + 12;
    steps(1);
    EXPECT_EQ(count<objHoboKnockedOut>(), 1) << "button up";
}

TEST_F(HoboDown, OnThePadTheFinisherIsTheMainButtonAndTheBashEndsTheLevel) {
    global.xbox = 1;
    lying(14);
    w().input().setPadButton(0, PadButton::A, true);
    steps(1);
    w().input().setPadButton(0, PadButton::A, false);
    ASSERT_EQ(count<objPHoboBash>(), 1);
    // Each round holds the trigger for one step and releases it for 20, so every blow is a
    // separate pull. The loop stops as soon as done is set, after at most 40 rounds of 21 frames.
    for (int i = 0; i < 40 && global.done == 0; ++i) {
        w().input().setPadAxis(0, PadAxis::TriggerRight, 1);
        steps(1);
        w().input().setPadAxis(0, PadAxis::TriggerRight, 0);
        steps(20);
    }
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objLevelComplete>(), 1);
}

TEST_F(HoboDown, LeftAloneHeGetsUpUnarmedAndFightsWithoutAWord) {
    auto* k = lying(40);
    // With the player gone nothing can finish him or draw him into a fight while the frames are
    // counted.
    player()->instance_destroy();
    k->direction = 0;
    k->speed = 2;
    steps(19);
    EXPECT_GT(double(k->speed), 0) << "still sliding";
    // These 100 frames bring the total to 120, where he must still lie; the next 151 must be
    // enough for him to get up.
    steps(1 + 99);
    EXPECT_EQ(k->image_speed, 0) << "at least 100 frames down once at rest";
    steps(121 + 30);
    ASSERT_EQ(count<objHoboKnockedOut>(), 0);
    ASSERT_EQ(count<objHobo>(), 1);
    auto* h = one<objHobo>();
    EXPECT_EQ(h->state, -1);
    EXPECT_EQ(h->sprite_index, sprHoboWalk);
    // A new player is put in view to show that he opens no conversation and stays in state -1 for
    // 60 frames.
    w().create<objPlayerMouse>(60, 200);
    steps(60);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    EXPECT_EQ(one<objHobo>()->state, -1);
}

}  // namespace

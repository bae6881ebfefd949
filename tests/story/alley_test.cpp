// The alley: the package into the dumpster, the hobo's talk and fight, his knock-down and finishers, and the
// checkpoint that brings a death back to his talk.
#include <string>

#include "bosses/hobo.hpp"
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "levels/mission.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "story/alley.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

constexpr int kKeyR = 82, kKeySpace = 32;

// The alley itself, from the car's arrival.
class Alley : public TestWorld {
protected:
    objPlayer* player() { return w().first<objPlayer>(); }
    // Aims the pointer-path player at (tx, ty): his facing follows the pointer.
    void aim(double tx, double ty) {
        global.mousex = tx;
        global.mousey = ty;
        w().input().mouseRoomX = tx;
        w().input().mouseRoomY = ty;
        if (objPlayer* p = player()) p->dir = point_direction(p->x, p->y, tx, ty);
    }
    void standAt(double x, double y) {
        objPlayer* p = player();
        p->x = p->xprevious = x;
        p->y = p->yprevious = y;
    }
    void clickHeld(int frames) {
        w().input().setMouse(MouseButton::Left, true);
        steps(frames);
        w().input().setMouse(MouseButton::Left, false);
        steps(1);
    }
    // Into the alley, faded in, standing below the dumpster's left half facing it.
    objDumpster* atTheDumpster(double dx = 20, bool pad = false) {
        global.xbox = pad ? 1 : 0;
        w().start(rmAlley);
        // The yard's men stay out of it: these tests are about the dumpster and the hobo.
        for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
        steps(40);
        auto* d = one<objDumpster>();
        standAt(d->x + dx, d->y + 48);
        aim(d->x + dx, d->y);
        return d;
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
};

TEST_F(Alley, TheRoomHoldsTheDumpsterTheCarriedPackageAndItsHostiles) {
    w().start(rmAlley);
    ASSERT_EQ(count<objDumpster>(), 1);
    ASSERT_TRUE(player());
    EXPECT_TRUE(player()->is<objPlayerMouse>());
    EXPECT_EQ(player()->sprite_index, sprPWalkBag);
    EXPECT_GE(count<objEnemy>(), 3);
    EXPECT_EQ(count<objHorBarrier>(), 3);
    EXPECT_EQ(count<objHobo>(), 0);
    steps(2);
    EXPECT_FALSE(player()->persistent);
    EXPECT_TRUE(save().exists("tempsave.sav"));  // the alley before the drop
}

TEST_F(Alley, TheDropNeedsThePlayerLeftOfTheLineAndFacingTheDumpster) {
    struct Case {
        const char* what;
        double dx, dy, aimDx, aimDy;
        bool drops;
    };
    const Case cases[] = {
        {"below the left half, facing it", 20, 48, 20, 0, true},
        {"right of the line", 44, 48, 44, 0, false},
        {"facing away", 20, 48, 20, 200, false},
        {"too far below", 20, 66, 20, 0, false},
    };
    for (const Case& c : cases) {
        make();
        objDumpster* d = atTheDumpster();
        standAt(d->x + c.dx, d->y + c.dy);
        aim(d->x + c.aimDx, d->y + c.aimDy);
        clickHeld(1);
        EXPECT_EQ(d->on, c.drops ? 1 : 0) << c.what;
        EXPECT_EQ(count<objHobo>(), c.drops ? 1 : 0) << c.what;
    }
}

TEST_F(Alley, TheDropOpensTheLidAndTheHoboTalksOnceWithTheFightTrackThenFights) {
    objDumpster* d = atTheDumpster();
    clickHeld(1);
    ASSERT_EQ(d->on, 1);
    EXPECT_EQ(player()->sprite_index, sprPLeaveBag);
    auto* h = one<objHobo>();
    ASSERT_TRUE(h);
    // Made at (52, 304); his first step has already moved him a little.
    EXPECT_NEAR(h->x, 52, 3);
    EXPECT_NEAR(h->y, 304, 3);
    // His first frame: the talk, the story player, the checkpoint.
    EXPECT_EQ(h->state, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(count<objEffectorHouse>(), 1) << "the story controller shows the talk";
    EXPECT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(global.maskon, 1);
    EXPECT_EQ(global.maskload, 0);
    steps(15);
    EXPECT_EQ(d->image_index, 3);  // the lid is open
    d->use(false);
    EXPECT_EQ(count<objHobo>(), 1) << "a second drop does nothing";

    closeTalk();
    EXPECT_EQ(h->state, 2);
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    EXPECT_EQ(player()->sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(player()->maskon, 1);
    EXPECT_EQ(count<objEffectorHouse>(), 0) << "the gameplay controller is back for the fight";
    ASSERT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(one<objEffector>()->amount, 180);
    steps(120);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "he talks once";
}

TEST_F(Alley, ThePadsDropBringsTheHoboThreeFramesLater) {
    objDumpster* d = atTheDumpster(20, true);
    w().input().setPadAxis(0, PadAxis::TriggerRight, 1);
    steps(1);
    w().input().setPadAxis(0, PadAxis::TriggerRight, 0);
    EXPECT_EQ(d->on, 1);
    EXPECT_EQ(count<objHobo>(), 0);
    steps(2);
    EXPECT_EQ(count<objHobo>(), 0);
    steps(1);
    EXPECT_EQ(count<objHobo>(), 1);
}

TEST_F(Alley, TheRoomClosesWithThePackageInAndTheYardClearWhateverBecameOfTheHobo) {
    objDumpster* d = atTheDumpster();
    EXPECT_EQ(global.done, 0) << "the yard is clear but the package is still carried";
    clickHeld(1);
    closeTalk();
    steps(2);
    EXPECT_EQ(d->on, 1);
    EXPECT_EQ(count<objHobo>(), 1);
    EXPECT_EQ(global.done, 1);
}

TEST_F(Alley, ADeathInTheFightReloadsTheHobosTalkWithItsBoxOpen) {
    atTheDumpster();
    clickHeld(1);
    steps(5);  // the checkpoint's records are written four frames after it is taken
    closeTalk();
    auto* h = one<objHobo>();
    ASSERT_EQ(h->state, 2);
    global.device_used_figers = {1, 0, 1, 0};
    global.my_id = h->id;
    scrPlayerDieMelee(*h);
    steps(1);
    ASSERT_EQ(count<objPlayer>(), 0);
    w().input().setKey(kKeyR, true);
    steps(1);
    w().input().setKey(kKeyR, false);
    EXPECT_EQ(one<objEffector>()->fade, 1);
    steps(30);
    ASSERT_EQ(count<objHobo>(), 1);
    EXPECT_EQ(one<objHobo>()->state, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(one<objDumpster>()->on, 1);
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{0, 0, 0, 0}));
}

// ---- the fight, on a bare floor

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
        auto* h = w().create<objHobo>(player()->x + gap, player()->y);
        h->state = 2;
        h->sprite_index = hoboSprite;
        player()->sprite_index = pose;
        player()->dir = 0;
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
        make();
        SetUp();
        objHobo* h = facing(sprHoboWalk, c.sprite);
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
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 4);
    EXPECT_GE(count<objBloodDrop>(), 10);
    EXPECT_EQ(count<objBloodSmoke>(), 4);
}

TEST_F(HoboFight, OnlyAFastSwingKillsThePlayerInFront) {
    for (double speed : {0.2, 1.0}) {
        make();
        SetUp();
        objHobo* h = facing(sprHoboAttack, sprPWalkUnarmed, 12);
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
        w().input().setKey(kKeySpace, true);
        steps(1);
        w().input().setKey(kKeySpace, false);
        const bool finished = c.execution.valid();
        EXPECT_EQ(count<objHoboKnockedOut>(), finished ? 0 : 1) << c.hands;
        EXPECT_EQ(count<objPlayerMouse>(), finished ? 0 : 1) << c.hands;
        if (finished) {
            EXPECT_EQ(w().count(c.execution), 1) << c.hands;
        }
    }
}

TEST_F(HoboDown, NoFinisherWithoutTheButtonOrOutOfReach) {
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
    player()->instance_destroy();
    k->direction = 0;
    k->speed = 2;
    steps(19);
    EXPECT_GT(double(k->speed), 0) << "still sliding";
    steps(1 + 99);
    EXPECT_EQ(k->image_speed, 0) << "at least 100 frames down once at rest";
    steps(121 + 30);
    ASSERT_EQ(count<objHoboKnockedOut>(), 0);
    ASSERT_EQ(count<objHobo>(), 1);
    auto* h = one<objHobo>();
    EXPECT_EQ(h->state, -1);
    EXPECT_EQ(h->sprite_index, sprHoboWalk);
    w().create<objPlayerMouse>(60, 200);
    steps(60);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    EXPECT_EQ(one<objHobo>()->state, -1);
}

}  // namespace

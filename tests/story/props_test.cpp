#include "combat/combat.hpp"
#include "core/room_controller.hpp"
#include "enemies/enemies.hpp"
#include "levels/parcel.hpp"
#include "levels/walls.hpp"
#include "engine/input.hpp"
#include "story/story.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class Props : public TestWorld {
protected:
    objPlayerMouseHouse* player = nullptr;
    void in(const std::string& room, const std::string& lines) {
        load(room, "size 640 480\nat 0 0 objEffectorHouse\n" + lines);
        player = one<objPlayerMouseHouse>();
        global.xbox = 1;
    }
    void trigger(PadAxis a, double v) { w().input().setPadAxis(0, a, v); }
    void closeBox() {
        if (auto* b = one<objPhoneConversation>()) b->close();
    }
};

// Holding a trigger while walking up to a clipping reads it on the first step it lies 12 px ahead, once.
TEST_F(Props, AClippingIsReadOnceWhenItLiesAhead) {
    in("rmSequence3", "at 100 200 objPlayerMouseHouse\nat 160 200 objBedClip\n");
    trigger(PadAxis::RightX, 1);  // facing right
    trigger(PadAxis::TriggerRight, 1);
    int opened = -1;
    for (int i = 0; i < 40 && opened < 0; ++i) {
        player->x += 1;
        steps(1);
        if (count<objPhoneConversation>() == 1) opened = i;
    }
    ASSERT_GE(opened, 0);
    auto* clip = one<objBedClip>();
    EXPECT_EQ(clip->seen, 1);
    EXPECT_LE(clip->x - player->x, 12 + 16);  // not from across the room
    closeBox();
    steps(2);
    EXPECT_EQ(count<objPhoneConversation>(), 0);  // walking on with the trigger held reads nothing more
}

TEST_F(Props, TheJacketRefusesThePressThatEmptiedTheBasketThenDressesFromAnywhere) {
    in("rmSequence13", "at 100 200 objPlayerMouseHouse\nat 118 200 objLaundryBasket\n"
                       "at 400 400 objPlayerJacket visible=0\nat 420 400 objPlayerPants visible=0\n");
    player->sprite_index = sprPWalkHospital;
    player->dir = 0;
    global.done = 0;
    trigger(PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(one<objLaundryBasket>()->clothes, 0);
    EXPECT_TRUE(one<objPlayerJacket>()->visible);
    steps(20);  // still held: the latch keeps the jacket on the floor
    EXPECT_EQ(count<objPlayerJacket>(), 1);
    trigger(PadAxis::TriggerLeft, 0);
    steps(1);
    player->x = 40;  // no position test for the jacket
    trigger(PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(count<objPlayerJacket>(), 0);
    EXPECT_EQ(count<objPlayerPants>(), 0);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(player->sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(one<objEffectorHouse>()->brus, 9);  // ten frames of static, the first drawn in this frame
}

TEST_F(Props, TheBarVisitorTalksFromBelowAndSetsTheRoomsFlag) {
    global.talked = 5;
    in("rmBar3", "at 200 240 objPlayerMouseHouse\nat 200 200 objAssassinBar\n");
    EXPECT_EQ(global.talked, 0);
    trigger(PadAxis::TriggerRight, 1);
    steps(1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(player->active, 0);
    EXPECT_EQ(global.talked, 1);
    closeBox();
    steps(1);
    EXPECT_EQ(player->active, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 0);  // it talks once
}

// The dead man at the table waits for the visitor's talk, then speaks once the player is past him,
// lifting his head while the box is open and letting the player go once it closes.
TEST_F(Props, TheDeadManAtTheTableSpeaksOnlyAfterTheVisitorAndOnlyOnceThePlayerIsPast) {
    in("rmBar3", "at 100 240 objPlayerMouseHouse\nat 150 240 objDeadTable\n");
    global.talked = 0;
    player->x = 200;
    steps(2);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "the visitor has not talked";
    global.talked = 1;
    player->x = 140;
    steps(2);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "not yet past him";
    player->x = 160;
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(global.talked, 2);
    EXPECT_EQ(player->active, 0);
    steps(40);
    EXPECT_EQ(one<objDeadTable>()->image_index, 5);
    closeBox();
    steps(30);
    EXPECT_EQ(one<objDeadTable>()->image_index, 0);
    EXPECT_EQ(player->active, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "he speaks once";
}

TEST_F(Props, TheAnsweringMachineIsSilencedByItsOwnMessageOnly) {
    in("rmSequence4", "at 100 200 objPlayerMouseHouse\nat 124 200 objAnsweringMachine\n");
    auto* m = one<objAnsweringMachine>();
    scrGetMessageUniversal(1.0, player);  // a clipping: another portrait
    steps(1);
    closeBox();
    steps(1);
    EXPECT_EQ(m->active, 1);
    playAnsweringMachine(*m, *player);
    EXPECT_EQ(global.done, 1);
    steps(1);
    closeBox();  // skipped at once: still heard
    steps(1);
    EXPECT_EQ(m->active, 0);
}

// One pull of a trigger plays the message and opens the parcel when both lie ahead; held, it acts no more.
TEST_F(Props, OnePullPlaysTheMachineAndOpensTheBoxAndHoldingItActsOnce) {
    in("rmSequence4", "at 100 200 objPlayerMouseHouse\nat 120 196 objAnsweringMachine\nat 120 206 objBox\n");
    player->dir = 0;
    trigger(PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(one<objBox>()->sprite_index, sprBoxOpen);
    closeBox();
    steps(20);  // still held
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    ASSERT_EQ(count<objBox>(), 1) << "the parcel waits for a fresh pull";
    trigger(PadAxis::TriggerLeft, 0);
    steps(1);
    player->dir = 0;  // the aim point has turned him meanwhile
    trigger(PadAxis::TriggerLeft, 1);
    steps(1);
    EXPECT_EQ(count<objBox>(), 0);
    EXPECT_EQ(count<objOpenedBox>(), 1);
}

// The second character's wall phone answers his home form standing below it, once; the first character's
// story player cannot take it.
TEST_F(Props, TheWallPhoneIsAnsweredFromBelowByTheSecondCharacterOnly) {
    const ObjectType biker = stand_in::type<1>("objPlayerBikerHouse");
    in("rmMCSequence2", "at 200 200 objPimpPhone\nat 200 232 objPlayerMouseHouse\n");
    auto* phone = one<objPimpPhone>();
    EXPECT_EQ(global.talked, 0);
    global.done = global.phone = 0;
    trigger(PadAxis::TriggerRight, 1);
    steps(2);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "not the first character";
    player->instance_destroy();
    Instance* home = w().create(biker, 200, 300);
    home->sprite_index = sprPWalkUnarmed;
    steps(2);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "not from across the room";
    home->y = 232;
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(home->sprite_index, sprMCPickUpPhone);
    EXPECT_EQ(phone->sprite_index, sprPimpPhoneOff);
    EXPECT_EQ(global.talked, 1);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(global.phone, 1);
    closeBox();
    steps(2);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "answered once";
    EXPECT_EQ(phone->sprite_index, sprPimpPhone);
    EXPECT_EQ(phone->image_index, 0);
    EXPECT_EQ(phone->image_speed, 0);
}

}  // namespace

namespace {

using namespace vm;

class StoryHits : public vm::test::TestWorld {};

// A scene's attack pose lasts (the story player does not animate), so its tests act on every frame: a bat
// kills what enters the probe 24 px ahead, a fist knocks it down, a wall between saves it.
TEST_F(StoryHits, AnAttackPoseHitsWhatEntersTheProbe) {
    struct Case {
        const char* why;
        SpriteId pose;
        double enemyX;
        bool wall;
        int corpses, knocked, enemies;
    } cases[] = {
        {"a bat kills at 24 px", sprPAttackBat, 124, false, 1, 0, 0},
        {"a fist knocks down at 12 px", sprPAttackPunch, 112, false, 0, 1, 0},
        {"a walking pose does nothing", sprPWalkUnarmed, 124, false, 0, 0, 1},
        {"a wall between saves the enemy", sprPAttackBat, 124, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::string lines = "size 320 320\nat 100 100 objPlayerMouseHouse\n";
        lines += "at " + std::to_string(c.enemyX) + " 100 objEnemy sprite_index=sprEWalkUnarmed speed=0\n";
        if (c.wall) lines += "at 104 88 objWallHeavyV image_yscale=2\n";
        load("rmStoryHits", lines);
        auto* p = one<objPlayerMouseHouse>();
        p->active = 0;
        p->aimon = 0;
        p->dir = 0;
        p->sprite_index = c.pose;
        steps(1);
        EXPECT_EQ(count<objDeadBody>(), c.corpses) << c.why;
        EXPECT_EQ(count<objKnockedOut>(), c.knocked) << c.why;
        EXPECT_EQ(count<objEnemy>(), c.enemies) << c.why;
        EXPECT_EQ(p->x, 100) << c.why;  // put back after the probe
    }
}

}  // namespace

#include "core/room_controller.hpp"
#include "engine/input.hpp"
#include "story/story.hpp"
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

}  // namespace

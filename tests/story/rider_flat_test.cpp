// The rider's flat: the phone on the wall is answered from below it, and the call is paged through with the
// same button that swings the cleaver. The call holds him in the phone pose until it is over; then he walks.
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "engine/input.hpp"
#include "player/biker.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class RiderFlat : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    void click(MouseButton b) {
        w().input().setMouse(b, true);
        steps(1);
        w().input().setMouse(b, false);
        steps(1);
    }
};

TEST_F(RiderFlat, PagingThePhoneCallKeepsHimOnThePhoneAndFreesHimAfter) {
    load("rmMCSequence2", "size 480 352\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHouse\n"
                          "at 200 56 objPlayerBikerHouse sprite_index=sprMCWalkNoHelmet\nat 200 24 objPimpPhone\n");
    steps(30);  // past his first swing's wait
    click(MouseButton::Right);
    auto* rider = one<objPlayerBikerHouse>();
    ASSERT_NE(one<objPhoneConversation>(), nullptr) << "answered from below";
    ASSERT_EQ(rider->sprite_index, sprMCPickUpPhone);
    for (int i = 0; i < 3; ++i) {
        steps(20);
        click(MouseButton::Left);
        EXPECT_EQ(rider->sprite_index, sprMCPickUpPhone) << "a page is no swing while he holds the phone";
    }
    while (auto* box = one<objPhoneConversation>()) box->close();
    steps(2);
    EXPECT_EQ(rider->sprite_index, sprMCWalkNoHelmet);
    EXPECT_EQ(rider->active, 1) << "he walks once the call is over";
}

}  // namespace

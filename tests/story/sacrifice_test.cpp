// The boat bar's tied man: silent while anyone is left or the clear banner stands, then three talks with
// the player held and the speakers framed between them, then the controls and the fight's controller back.
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "enemies/enemies.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/sacrifice.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// The stage behind a wall from the player, so that its last guard cannot see him.
const char* kStage = R"(size 320 240
legend # objWallHeavyH merge
map
####################
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
#..........#.......#
####################
end
at 0 0 objEffector amount=180
at 80 160 objPlayerMouse sprite_index=sprPWalkM16
at 240 64 objSacrifice
at 240 180 objEnemy
)";

class Sacrifice : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        global.xbox = 0;
        load("rmCorvaneer", kStage);
        one<objPlayerMouse>()->ammo = 12;
    }
    objSacrifice& him() { return *one<objSacrifice>(); }
    // The page count of the open talk, after closing it.
    int close() {
        auto* box = one<objPhoneConversation>();
        if (!box) return -1;
        const int pages = static_cast<int>(box->messages) + 1;
        box->close();
        steps(1);
        return pages;
    }
};

TEST_F(Sacrifice, ThreeTalksOnceTheFloorIsClearThenTheControlsComeBack) {
    steps(30);
    EXPECT_EQ(him().state, 0) << "a man is still standing";
    one<objEnemy>()->instance_destroy();
    // The banner waits for his last bullet to land.
    for (int f = 0; f < 120 && !one<objLevelComplete>(); ++f) steps(1);
    ASSERT_NE(one<objLevelComplete>(), nullptr) << "the floor is clear";
    EXPECT_EQ(him().state, 0) << "not while the banner stands";
    for (int f = 0; f < 120 && him().state == 0; ++f) steps(1);
    ASSERT_EQ(him().state, 1);
    EXPECT_EQ(one<objPlayerMouse>(), nullptr);
    ASSERT_NE(one<objPlayerMouseHouse>(), nullptr);
    EXPECT_EQ(one<objPlayerMouseHouse>()->active, 0) << "held";
    EXPECT_EQ(count<objEffectorHouse>(), 1) << "the story controller draws the talks";
    EXPECT_EQ(close(), 1);
    EXPECT_EQ(count<objFocus>(), 1) << "the speakers stay framed between the talks";
    steps(18);
    EXPECT_EQ(one<objPhoneConversation>(), nullptr);
    steps(2);
    EXPECT_EQ(close(), 2) << "the second talk, 20 frames on";
    steps(20);
    EXPECT_EQ(close(), 1) << "the third";
    EXPECT_EQ(him().state, 4);
    auto* p = one<objPlayerMouse>();
    ASSERT_NE(p, nullptr) << "the controls are back";
    EXPECT_EQ(p->sprite_index, sprPWalkM16);
    EXPECT_EQ(p->ammo, 12);
    EXPECT_EQ(count<objFocus>(), 0);
    EXPECT_EQ(count<objEffectorHouse>(), 0);
    ASSERT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(one<objEffector>()->blackx, 15 - 3) << "the bars carry on from the talk and withdraw";
    steps(60);
    EXPECT_EQ(one<objPhoneConversation>(), nullptr) << "no talk again";
}

}  // namespace

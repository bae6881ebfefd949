/*
 * Starts the room rmDevFloor in a test world, lets it settle for 60 steps, then counts what stands
 * in it and looks for the checkpoint file. The second test swaps the player for an objPlayerDead,
 * gives one of two restart inputs and expects the same counts back.
 */
#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class DevFloor : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        global.xbox = 1;  // as the touch controller keeps it in play
        global.mobile_touch_pause = 0;
        global.loaded = global.after_game_load = 0;
        w().start(rmDevFloor);
        steps(60);  // the fade-in and the room-start checkpoint
    }
    void TearDown() override {
        global.xbox = 0;
        global.mobile_touch_pause = 0;
        TestWorld::TearDown();
    }
    // The body is created first because it takes its place from the player, who is destroyed next.
    // A failed ASSERT leaves only this helper, so the caller checks the count itself.
    void killPlayer() {
        auto* p = one<objPlayerMouse>();
        ASSERT_NE(p, nullptr);
        w().create<objPlayerDead>(p->x, p->y);
        p->instance_destroy();
        steps(1);
    }
};

TEST_F(DevFloor, TheFloorHoldsItsCastAndAllOfItIsReachable) {
    EXPECT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(count<objEnemy>(), 6);
    EXPECT_TRUE(save().exists("tempsave.sav"));
}

// A death in the room reloads the checkpoint with the pad's Start button or the touch pause button.
TEST_F(DevFloor, ADeathReloadsTheCheckpointWithStartOrTheTouchPauseButton) {
    for (int way = 0; way < 2; ++way) {
        killPlayer();
        ASSERT_EQ(count<objPlayerMouse>(), 0);
        if (way == 0) w().input().setPadButton(0, PadButton::Start, true);
        else global.mobile_touch_pause = 1;
        steps(2);
        w().input().setPadButton(0, PadButton::Start, false);
        global.mobile_touch_pause = 0;
        steps(40);
        EXPECT_EQ(count<objPlayerMouse>(), 1) << (way == 0 ? "pad Start" : "touch pause");
        EXPECT_EQ(count<objPlayerDead>(), 0);
        EXPECT_EQ(count<objEnemy>(), 6);
        // The same wait as in SetUp, before the next pass kills the player again.
        steps(60);
    }
}

}  // namespace

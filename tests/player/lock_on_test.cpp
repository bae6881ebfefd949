#include <string>

#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The player at (100, 100) facing right, so the aim point lies at (164, 100); an enemy further along to
// the right with something between them, and one below, farther from the aim point.
class LockOn : public PlayerWorld {
protected:
    void start(const std::string& between) {
        room("at 100 100 objPlayerMouse\n" + between);
        steps(1);
        right = target(300, 100, sprEWalkM16)->id;
        below = target(100, 300, sprEWalkM16)->id;
        steps(1);
    }
    void click() {
        button(PadButton::RightStick, true);
        steps(1);
        button(PadButton::RightStick, false);
        steps(1);
    }
    Id right, below;
};

TEST_F(LockOn, TakesTheNearestHostileToTheAimThatThePlayerCanSee) {
    struct Case {
        const char* between;
        bool rightSeen;
    } cases[] = {
        {"", true},
        {"at 200 84 objSolid image_yscale=2\n", false},
        {"at 200 84 objWallHeavyV image_yscale=2\n", false},
        {"at 200 84 objGlassPanelV image_yscale=2\n", true},
        {"at 200 84 objWallSoftV image_yscale=2\n", true},
        {"at 200 84 objDoorV\n", true},
    };
    for (const Case& c : cases) {
        start(c.between);
        click();
        EXPECT_EQ(global.enemy, c.rightSeen ? right : below) << c.between;
    }
}

// Locked with the right stick at rest, the player turns to the target and stays turned to it.
TEST_F(LockOn, ALockedPlayerWithTheStickAtRestFacesTheTarget) {
    start("");
    click();
    ASSERT_EQ(global.enemy, right);
    global.mobile_touch_autoaim = 0;
    for (int frame = 0; frame < 3; ++frame) {
        steps(1);
        EXPECT_NEAR(player()->dir, 0, 1) << "frame " << frame;
    }
    // With the target below, the facing follows it there.
    global.enemy = below;
    steps(2);
    EXPECT_NEAR(player()->dir, 270, 1);
}

TEST_F(LockOn, PressingAgainKeepsTheTargetAndTheCursorSoundsOncePerLock) {
    start("");
    click();
    ASSERT_EQ(global.enemy, right);
    auto* e = one<objEffector>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->c_cursor, c_red);
    EXPECT_TRUE(e->hasPlayedSFX);
    click();
    EXPECT_EQ(global.enemy, right) << "the aim point lies on the target";
    w().find(right)->instance_destroy();
    steps(2);
    EXPECT_EQ(global.enemy, kNoTarget);
    EXPECT_FALSE(e->hasPlayedSFX);
    EXPECT_EQ(e->c_cursor, c_white);
    click();
    EXPECT_EQ(global.enemy, below);
}

TEST_F(LockOn, FindsNothingWhenEveryHostileIsWalledOff) {
    start("at 200 84 objSolid image_yscale=2\nat 84 200 objSolid image_xscale=2\n");
    click();
    EXPECT_EQ(global.enemy, kNoTarget);
}

TEST_F(LockOn, InTouchPlaySwitchingAutoAimOnLocksOncePerSwitch) {
    start("");
    global.controller_connected = 0;
    global.mobile_touch_autoaim = 1;
    steps(1);
    EXPECT_EQ(global.enemy, right);
    global.enemy = kNoTarget;
    steps(2);
    EXPECT_EQ(global.enemy, kNoTarget) << "held on, it does not lock again";
}

}  // namespace

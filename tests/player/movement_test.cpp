/*
 * Holds a stick or a key for a number of frames and checks the player's speed, position and facing
 * afterwards. Walking places the player at (100, 100), and its tests cover speeding up, braking,
 * the diagonal limit, walls and the edge of the room; Facing reuses that start for the right
 * stick. Input stays as set until a test changes it, so a test with several cases has to overwrite
 * what the last one left held. Screen y grows downward, while angles run counterclockwise from the
 * right.
 */
#include <cmath>
#include <vector>

#include "levels/walls.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Walking : public PlayerWorld {
protected:
    objPlayerMouse* start(const std::string& extra = "") {
        room("at 100 100 objPlayerMouse\n" + extra);
        return player();
    }
    // The horizontal speed after each of n frames with the stick held at `stick` (full deflection 1).
    std::vector<double> xSpeeds(double stick, int n) {
        // The stick is still deflected when this returns, so further steps would keep walking. A
        // later call sets its own value before its first frame.
        axis(PadAxis::LeftX, stick);
        std::vector<double> out;
        for (int i = 0; i < n; ++i) {
            steps(1);
            out.push_back(player()->myxspeed);
        }
        return out;
    }
};

// The stick value 15000.0 / 24000 is 0.625, and at exactly that deflection a speed of 2 is neither
// raised nor braked. A last value that repeats shows the limit being held. The speeds are
// multiples of one half, which a double stores exactly, so whole lists can be compared for
// equality.
TEST_F(Walking, SpeedsUpAndBrakesByHalfAPixelToTheTopSpeedOfThePose) {
    struct Case {
        const char* what;
        SpriteId pose;
        double startSpeed, stick;
        std::vector<double> speeds;
    } cases[] = {
        {"from rest to 3", sprPWalkUnarmed, 0, 1, {0.5, 1, 1.5, 2, 2.5, 3, 3}},
        {"carrying the girlfriend", sprPWalkGirlfriend, 0, 1, {0.5, 1, 1.5, 1.5}},
        {"the hospital walk", sprPWalkHospital, 0, -1, {-0.5, -1, -1.5, -2, -2}},
        {"released at 3", sprPWalkUnarmed, 3, 0, {2.5, 2, 1.5, 1, 0.5, 0, 0}},
        {"released at -3", sprPWalkUnarmed, -3, 0, {-2.5, -2, -1.5, -1, -0.5, 0}},
        {"exactly at the threshold the speed holds", sprPWalkUnarmed, 2, 15000.0 / 24000, {2, 2, 2}},
        {"and the other way", sprPWalkUnarmed, -2, -15000.0 / 24000, {-2, -2}},
    };
    for (const Case& c : cases) {
        objPlayerMouse* p = start();
        p->sprite_index = c.pose;
        p->myxspeed = c.startSpeed;
        // The expected list sets the number of frames, so a longer list also runs longer.
        EXPECT_EQ(xSpeeds(c.stick, static_cast<int>(c.speeds.size())), c.speeds) << c.what;
    }
}

TEST_F(Walking, OnTheKeyboardTheBoundKeysWalkAndBothKeysOfAnAxisHoldItsSpeed) {
    global.xbox = 0;
    objPlayerMouse* p = start();
    w().input().setKey('D', true);
    // Three frames of 0.5 give 1.5. With A held as well, each frame adds and takes 0.5, so the
    // speed stays there.
    steps(3);
    EXPECT_EQ(p->myxspeed, 1.5);
    w().input().setKey('A', true);
    steps(3);
    EXPECT_EQ(p->myxspeed, 1.5) << "one step each way";
    w().input().setKey('A', false);
    w().input().setKey('D', false);
    w().input().setKey('S', true);
    // Two frames brake x from 1.5 to 0.5 while y climbs from 0 to 1, so each axis runs on its own.
    steps(2);
    EXPECT_EQ(p->myxspeed, 0.5) << "released, it brakes";
    EXPECT_EQ(p->myyspeed, 1);
    w().input().setKey('S', false);
}

TEST_F(Walking, ADiagonalRunIsHeldToTheTopSpeedPlusTwo) {
    objPlayerMouse* p = start();
    axis(PadAxis::LeftX, 1);
    axis(PadAxis::LeftY, 1);
    steps(20);
    // The limit is on the sum of both axes, 3 + 2 = 5, where two axes at full speed would reach 6.
    // The lower bound of 4.8 shows that the run really gets up to the limit.
    EXPECT_LE(std::abs(p->myxspeed) + std::abs(p->myyspeed), 5 + 1e-9);
    EXPECT_GT(std::abs(p->myxspeed) + std::abs(p->myyspeed), 4.8);
    EXPECT_GT(p->x, 130);
    EXPECT_GT(p->y, 130) << "down the screen";
    EXPECT_NEAR(p->legdir, 315, 1e-9);
}

TEST_F(Walking, TheSelectedMaskTwentyTurnsTheStickEndForEndEvenWhenOff) {
    global.maskindex = 20;
    global.maskon = 0;
    objPlayerMouse* p = start();
    axis(PadAxis::LeftX, 1);
    axis(PadAxis::LeftY, -1);
    // Three frames of 0.5 on each axis, both with the sign turned round.
    steps(3);
    EXPECT_EQ(p->myxspeed, -1.5);
    EXPECT_EQ(p->myyspeed, 1.5) << "up the stick walks down the screen";
}

TEST_F(Walking, IntoAWallCornerItSlidesRoundIt) {
    // The wall's top edge is 2 px below the top of the player's box: blocked going right, free 8 px up.
    objPlayerMouse* p = start("at 110 103 objSolid\n");
    axis(PadAxis::LeftX, 1);
    // The smallest y reached, which is the highest point on the screen.
    double lowest = p->y;
    for (int i = 0; i < 30; ++i) {
        steps(1);
        lowest = std::min(lowest, p->y);
        // Checked on every frame, since a passing overlap with the wall would not show in the
        // final position.
        EXPECT_FALSE(p->place_meeting(p->x, p->y, obj<objSolid>())) << "frame " << i;
    }
    EXPECT_LT(lowest, 98) << "slid up the screen by the top speed";
    EXPECT_GT(p->x, 130) << "and went on past the wall";
}

TEST_F(Walking, AgainstAFlatWallItStopsFlushAndDiagonallyItKeepsThePush) {
    objPlayerMouse* p = start("at 110 40 objSolid image_yscale=8\n");
    axis(PadAxis::LeftX, 1);
    // The run-up of 0.5, 1, 1.5 and 2 sums to the 5 px of free space, so most of the twelve frames
    // press against the wall.
    steps(12);
    EXPECT_EQ(p->x, 105) << "flush with the wall";
    EXPECT_EQ(p->myxspeed, 0) << "every push ends flush and stopped";
    EXPECT_EQ(p->y, 100);

    axis(PadAxis::LeftY, 1);
    steps(8);
    EXPECT_EQ(p->x, 105);
    EXPECT_GT(p->myxspeed, 1) << "the blocked axis keeps its speed while the other moves";
    EXPECT_GT(p->y, 110);
}

TEST_F(Walking, StaysWithinSixtyFourPixelsOfTheRoom) {
    objPlayerMouse* p = start();
    p->x = 5;
    axis(PadAxis::LeftX, -1);
    // The way from 5 to -64 is 69 px. At 3 px a frame sixty frames could cover far more, so it is
    // the limit that stops the player, not the time.
    steps(60);
    EXPECT_EQ(p->x, -64);
}

class Facing : public Walking {};

TEST_F(Facing, FollowsTheRightStickBeyondItsDeadZoneAndKeepsStillOtherwise) {
    struct Case {
        const char* what;
        double rx, ry;  // engine axes, y down
        bool aimFar;
        double dir;
    } cases[] = {
        {"stick up", 0, -1, false, 90},
        {"stick down-left", -0.8, 0.8, false, 225},
        {"inside the dead zone", 0.5, 0, false, 30},
        {"look-far with the stick at rest keeps the facing", 0, 0, true, 30},
        {"look-far with the stick out faces the aim point", 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        // The case before leaves its stick and shoulder button held, so all three are released
        // before the new room runs.
        axis(PadAxis::RightX, 0);
        axis(PadAxis::RightY, 0);
        button(PadButton::LeftShoulder, false);
        objPlayerMouse* p = start();
        // No stick direction in the table gives 30, so finding it again at the end proves that
        // nothing turned the player.
        p->dir = 30;
        steps(1);
        axis(PadAxis::RightX, c.rx);
        axis(PadAxis::RightY, c.ry);
        button(PadButton::LeftShoulder, c.aimFar);
        steps(4);
        EXPECT_NEAR(p->dir, c.dir, 1e-6) << c.what;
    }
}

}  // namespace

// The prisoner in his cell: the pacing, the meeting that stops it for good, the talk and the hand-back,
// bullets that do nothing before the talk is over, and the blow or the shot that lays him down.
#include <cmath>
#include <string>

#include "bosses/assassin.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/input.hpp"
#include "player/player.hpp"
#include "story/prisoner.hpp"
#include "story/story.hpp"
#include "tests/support/hands.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// The top floor's corner: the cell (x above 488, y below 192) walled off from the corridor below it, the
// player out in the corridor.
const char* kCell = R"(size 640 320
legend # objWallHeavyH merge
map
########################################
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................#.......#
#..............................###..####
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
#......................................#
########################################
end
at 0 0 objEffector amount=180
at 560 256 objPlayerMouse
at 576 96 objPrisoner
)";


class Prisoner : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        global.xbox = 0;
        load("rmPoliceHQFloor3", kCell);
    }
    objPrisoner* prisoner() { return one<objPrisoner>(); }
    objPlayer* player() { return one<objPlayer>(); }
    void into(double x, double y) {
        player()->x = x;
        player()->y = y;
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // Met and talked to: the player back in control in the cell.
    void pastTheTalk() {
        into(560, 150);
        steps(1);
        ASSERT_EQ(prisoner()->state, 1);
        closeTalk();
        for (int i = 0; i < 40 && prisoner()->state < 2; ++i) steps(1);
        ASSERT_EQ(prisoner()->state, 2);
    }
    // What took his place on the floor.
    void expectDown(double dir, bool shot) {
        EXPECT_FALSE(prisoner());
        Instance* g = w().first<objAssassinGround>();
        ASSERT_TRUE(g);
        EXPECT_NEAR(double(g->direction), dir, 1e-6);
        EXPECT_NEAR(double(g->image_angle), dir, 1e-6);
        if (shot) {
            EXPECT_EQ(g->sprite_index, sprAssassinTalkShot);
        }
    }
};

TEST_F(Prisoner, HePacesLeftAndRightTurningThroughDownAtTheLeftWallAndUpAtTheRight) {
    objPrisoner* p = prisoner();
    EXPECT_EQ(p->direction, 180);
    bool sawDown = false, sawUp = false, walkedRight = false;
    for (int i = 0; i < 1200; ++i) {
        steps(1);
        const double d = p->direction;
        if (double(p->speed) == 0 && std::abs(d - 270) < 1e-6) sawDown = sawDown || p->turn == 0;
        if (double(p->speed) == 0 && std::abs(d - 90) < 1e-6) sawUp = sawUp || p->turn == 1;
        if (double(p->speed) > 0 && d == 0) walkedRight = true;
        ASSERT_GT(p->x, 496);
        ASSERT_LT(p->x, 624);
    }
    EXPECT_TRUE(sawDown) << "round through the downward facing at the left wall";
    EXPECT_TRUE(walkedRight);
    EXPECT_TRUE(sawUp) << "and through the upward facing at the right";
    EXPECT_EQ(p->on, 1);
}

TEST_F(Prisoner, ThePlayerInTheCellStopsHisPacingForGoodAndOpensHisTalk) {
    // Right of the cell but below it, and above it but left of it, are outside the cell.
    into(560, 200);
    steps(2);
    into(470, 100);
    steps(2);
    EXPECT_EQ(prisoner()->on, 1);

    into(560, 150);
    steps(1);
    EXPECT_EQ(prisoner()->on, 0);
    EXPECT_EQ(prisoner()->state, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    ASSERT_TRUE(one<objEffector>());
    EXPECT_TRUE(one<objEffector>()->is<objEffectorHouse>());
    EXPECT_EQ(one<objEffector>()->amount, 180);
    EXPECT_EQ(prisoner()->speed, 0);

    closeTalk();
    for (int i = 0; i < 28; ++i) steps(1);
    EXPECT_EQ(prisoner()->state, 1) << "30 frames after the box closes";
    steps(2);
    EXPECT_EQ(prisoner()->state, 2);
    EXPECT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_FALSE(one<objEffector>()->is<objEffectorHouse>());
    EXPECT_GT(one<objEffector>()->blackx, 0) << "the letterbox bars still withdrawing";

    // Out of the cell again, he still stands.
    const double x = prisoner()->x;
    into(300, 256);
    steps(60);
    EXPECT_EQ(prisoner()->on, 0);
    EXPECT_EQ(prisoner()->x, x);
}

TEST_F(Prisoner, BulletsDoNothingBeforeHisTalkIsOverAndAShotOneGoesDownLookingShot) {
    auto bulletInHim = [this](double dir) {
        auto* b = w().create<objBullet>(prisoner()->x, prisoner()->y);
        b->direction = dir;
        b->speed = 0;
    };
    // A bullet that does nothing flies on: these, standing in him, are taken away after their frame.
    auto gone = [this] {
        for (objBullet* b : w().all<objBullet>()) b->instance_destroy();
    };
    bulletInHim(30);
    steps(1);
    ASSERT_TRUE(prisoner()) << "pacing";
    EXPECT_EQ(count<objBullet>(), 1) << "not stopped by him";
    gone();
    into(560, 150);
    steps(1);
    bulletInHim(30);
    steps(1);
    ASSERT_TRUE(prisoner()) << "talking";
    gone();
    closeTalk();
    for (int i = 0; i < 40 && prisoner()->state < 2; ++i) steps(1);
    bulletInHim(30);
    steps(1);
    expectDown(30, true);
}

TEST_F(Prisoner, APunchOrANightStickBlowThatReachesHimLaysHimDownAlongTheBlow) {
    struct Case {
        const char* what;
        SpriteId pose;
        double gap;
        bool down;
    } cases[] = {
        {"a punch", sprPAttackPunch, 12, true},
        {"a night stick", sprPAttackNightStick, 12, true},
        {"a punch short of him", sprPAttackPunch, 30, false},
        {"walking up unarmed", sprPWalkUnarmed, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        SetUp();
        pastTheTalk();
        objPlayer* p = player();
        p->x = prisoner()->x - c.gap;
        p->y = prisoner()->y;
        p->dir = 0;
        p->sprite_index = c.pose;
        p->image_speed = 0;
        steps(1);
        if (c.down) {
            expectDown(0, false);
            EXPECT_GT(count<objBloodDrop>(), 0);
        } else {
            EXPECT_TRUE(prisoner());
        }
    }
}

// The talk and the blow played from a real start on the pad and on the touch controls.
class PrisonerByPath : public Prisoner, public ::testing::WithParamInterface<StartPath> {};

TEST_P(PrisonerByPath, HisTalkIsPagedAndThePunchIsTheTrigger) {
    make();
    resetGameState();
    startAsPlayer(GetParam());
    load("rmPoliceHQFloor3", kCell);
    test::Hands hands(w(), GetParam());
    into(560, 150);
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    for (int i = 0; i < 600 && count<objPhoneConversation>() > 0; ++i) {
        hands.page(i % 12 < 2);
        steps(1);
    }
    hands.page(false);
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 0);
    for (int i = 0; i < 40 && prisoner()->state < 2; ++i) steps(1);
    ASSERT_EQ(prisoner()->state, 2);
    // Face to face with him, empty-handed, the aim toward him and the trigger pulled.
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    p->sprite_index = sprPWalkUnarmed;
    p->x = prisoner()->x - 12;
    p->y = prisoner()->y;
    hands.aim(1, 0);
    steps(2);
    hands.fire(true);
    for (int i = 0; i < 30 && prisoner(); ++i) steps(1);
    hands.fire(false);
    EXPECT_FALSE(prisoner()) << "beaten down";
    EXPECT_GT(count<objBloodDrop>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, PrisonerByPath, ::testing::Values(StartPath::Pad, StartPath::Touch),
                         [](const auto& i) { return std::string(test::startPathName(i.param)); });

}  // namespace

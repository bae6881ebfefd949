// The club owner: the zone that starts his scene, the talks and the fall as a story scene, the office doors,
// and the execution at his head; then the whole scene on the pad and on the touch controls in the club's own
// top floor.
#include <cmath>
#include <string>

#include "bosses/club_owner.hpp"
#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/touch_controller.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/hands.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

// The office of the top floor: the owner where the club's layout has him, a locked office door, and the
// player somewhere in the room.
class ClubOwner : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        global.xbox = 0;
        global.done = 0;
        load("rmBossClubFloor3",
             "size 640 480\nat 0 0 objEffectorInstant amount=180\nat 300 300 objPlayerMouse\n"
             "at 516 56 objClubOwner direction=270 image_angle=270\nat 496 168 objDoorH solid=1\n");
        steps(1);
    }
    objClubOwner* owner() { return one<objClubOwner>(); }
    objPlayer* player() { return one<objPlayer>(); }
    void placePlayer(double x, double y) {
        player()->x = x;
        player()->y = y;
    }
    // Closes the open talk as paging through it would.
    void closeTalk() {
        for (objPhoneConversation* c : w().all<objPhoneConversation>()) c->instance_destroy();
        steps(1);
    }
    // From the zone to the owner lying after his plea, the combat player back.
    void throughTheTalks() {
        placePlayer(516, 90);
        steps(21);
        ASSERT_EQ(owner()->state, 2);
        steps(1);
        closeTalk();
        steps(125);
        ASSERT_EQ(owner()->state, 4);
        closeTalk();
        ASSERT_EQ(owner()->state, 5);
    }
};

TEST_F(ClubOwner, TheZoneInFrontOfHimIsStrict) {
    struct Case {
        double x, y;
        bool starts;
    };
    const Case cases[] = {
        {424, 80, false}, {608, 80, false}, {500, 96, false}, {424.5, 95.5, true}, {607.5, 20, true},
    };
    for (const Case& c : cases) {
        make();
        SetUp();
        placePlayer(c.x, c.y);
        steps(1);
        EXPECT_EQ(owner()->state, c.starts ? 1 : 0) << c.x << "," << c.y;
        // The turn and the story scene start in the frame the player steps in.
        EXPECT_EQ(count<objPlayerMouseHouse>(), c.starts ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(count<objEffectorHouse>(), c.starts ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(ClubOwner, TheTalksRunAsAStorySceneAndHandTheRoomBack) {
    placePlayer(440, 80);
    steps(1);
    auto* fx = one<objEffectorHouse>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(count<objEffectorInstant>(), 0);
    EXPECT_EQ(fx->amount, 180);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(global.maskon, 1);
    // He turns toward the player by 10 degrees a frame, and speaks 20 frames after the player came in.
    EXPECT_NEAR(owner()->direction, 260, 1e-9);
    steps(18);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(owner()->sprite_index, sprClubOwnerTalk);
    EXPECT_EQ(one<objPhoneConversation>()->sprite, sprClubOwnerFace);
    steps(1);
    EXPECT_EQ(owner()->image_speed, 0.2) << "he talks while the box is up";

    // The fall: 120 frames, the first 48 of them backing 0.5 px a frame away from the player.
    closeTalk();
    EXPECT_EQ(owner()->sprite_index, sprClubOwnerFall);
    const double y0 = owner()->y;
    steps(120);
    EXPECT_EQ(owner()->state, 3);
    EXPECT_NEAR(owner()->y, y0 - 24, 1e-9);
    steps(1);
    EXPECT_EQ(owner()->state, 4);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(one<objPhoneConversation>()->sprite, sprClubOwnerScaredFace);
    EXPECT_EQ(count<objPlayerMouse>(), 0);

    closeTalk();
    EXPECT_EQ(owner()->state, 5);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    EXPECT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(count<objEffectorHouse>(), 0);
    ASSERT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(one<objEffector>()->blackx, 15 - 3) << "the gameplay controller's bars withdraw";
}

TEST_F(ClubOwner, LyingHeRepeatsTheFallsLastFramesEvery27Frames) {
    throughTheTalks();
    const double frame = owner()->image_index;
    EXPECT_GE(frame, 12);
    EXPECT_LT(frame, 15.25 + 1e-9);
    steps(27);
    EXPECT_NEAR(owner()->image_index, frame, 1e-9);
}

TEST_F(ClubOwner, OnlyThePointAtHisHeadStartsTheExecution) {
    throughTheTalks();
    // In front of him, close: nothing.
    placePlayer(owner()->x, owner()->y + 10);
    steps(5);
    EXPECT_EQ(count<objPKillOwner>(), 0);
    EXPECT_EQ(count<objClubOwner>(), 1);
    placePlayer(owner()->headX(), owner()->headY() + 11);
    steps(1);
    ASSERT_EQ(count<objPKillOwner>(), 1);
    EXPECT_EQ(count<objClubOwner>(), 0);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_NEAR(one<objPKillOwner>()->image_angle, 90, 1e-9) << "his angle as placed, turned round";
}

TEST_F(ClubOwner, AnArmedPlayerLosesTheWeaponEmptyABareHandedOneNothing) {
    struct Case {
        SpriteId pose;
        int thrown;
        double index;
    };
    const Case cases[] = {
        {sprPWalkShotgun, 1, 1}, {sprPWalkBat, 1, 4}, {sprPWalkUnarmed, 0, 0}, {sprPAttackPunch, 0, 0},
    };
    for (const Case& c : cases) {
        make();
        SetUp();
        throughTheTalks();
        player()->sprite_index = c.pose;
        player()->ammo = 5;
        placePlayer(owner()->headX(), owner()->headY());
        steps(1);
        ASSERT_EQ(count<objPKillOwner>(), 1);
        ASSERT_EQ(count<objWeaponThrow>(), c.thrown);
        if (auto* t = one<objWeaponThrow>()) {
            EXPECT_EQ(t->image_index, c.index);
            EXPECT_EQ(t->ammo, 0);
        }
    }
}

TEST_F(ClubOwner, TheOfficeOpensOnlyOnAClearFloorAndNoStageClearShows) {
    struct Case {
        const char* left;
        const char* layout;
        bool opens;
    };
    const Case cases[] = {
        {"nobody", "", true},
        {"a man", "at 100 400 objEnemyPatrol\n", false},
        {"a man knocked out", "at 100 400 objKnockedOut\n", false},
        {"a man held as a shield", "at 100 400 objPlayerShieldMouse\n", false},
    };
    for (const Case& c : cases) {
        make();
        TestWorld::SetUp();
        global.xbox = 0;
        load("rmBossClubFloor3", std::string("size 640 480\nat 0 0 objEffectorInstant amount=180\n") +
                                     "at 516 56 objClubOwner direction=270\nat 496 168 objDoorH solid=1\n" + c.layout);
        // Even with no player the doors answer the floor.
        w().create<objCheckpoint>(0, 0);
        steps(2);
        EXPECT_EQ(one<objDoorH>()->solid, !c.opens) << c.left;
        EXPECT_EQ(count<objCheckpoint>(), 0) << c.left;
    }
}

// The top floor as the club lays it out, on the pad and on the touch controls from a real start: the floor
// cleared, the player walks up to the owner, pages his talks and walks round to his head; the execution ends
// the level and hands back a combat player. The men are taken off the floor by the test, since the scene, not
// the fight, is tested.
class ClubOwnerByPath : public TestWorld, public ::testing::WithParamInterface<StartPath> {
protected:
    // Leans the walking stick toward a point until the player stands within `near` of it. He has way on him
    // and the touch stick reaches him a frame late, so each axis is let go once it would coast to the point.
    bool walkTo(test::Hands& hands, double tx, double ty, double near = 3, int frames = 600) {
        const auto lean = [](double togo, double speed) {
            const bool coasting = togo * speed > 0 && std::abs(togo) <= speed * speed + 1.5 * std::abs(speed);
            return std::abs(togo) <= 1.5 || coasting ? 0.0 : togo > 0 ? 1.0 : -1.0;
        };
        for (int f = 0; f < frames; ++f) {
            objPlayerMouse* p = one<objPlayerMouse>();
            if (!p) break;
            const double dx = tx - p->x, dy = ty - p->y;
            if (std::hypot(dx, dy) < near) {
                hands.walk(0, 0);
                steps(1);
                return true;
            }
            hands.walk(lean(dx, p->myxspeed), lean(dy, p->myyspeed));
            steps(1);
        }
        hands.walk(0, 0);
        return false;
    }
};

TEST_P(ClubOwnerByPath, TheOwnersSceneAndExecutionPlay) {
    resetGameState();
    startAsPlayer(GetParam());
    w().room_goto(rmBossClubFloor3);
    steps(40);
    ASSERT_EQ(w().room(), rmBossClubFloor3);
    ASSERT_EQ(count<objEffectorInstant>(), 1);
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    test::Hands hands(w(), GetParam());
    for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
    steps(2);
    EXPECT_FALSE(one<objDoorH>() == nullptr);
    // Round by the east hall and the corridor to the office door, then up to him.
    ASSERT_TRUE(walkTo(hands, 568, 264));
    ASSERT_TRUE(walkTo(hands, 568, 192));
    ASSERT_TRUE(walkTo(hands, 512, 192));
    ASSERT_TRUE(walkTo(hands, 512, 100));
    hands.walk(0, -1);
    steps(8);
    hands.walk(0, 0);
    objClubOwner* owner = one<objClubOwner>();
    ASSERT_NE(owner, nullptr);
    ASSERT_GE(owner->state, 1);
    // The page button pages the talks; the fall plays between them.
    for (int f = 0; f < 1200 && one<objClubOwner>() && one<objClubOwner>()->state != 5; ++f) {
        hands.page(f % 16 < 2);
        steps(1);
    }
    hands.page(false);
    owner = one<objClubOwner>();
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->state, 5);
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    ASSERT_TRUE(walkTo(hands, owner->headX(), owner->headY() + 8, 3, 300) || count<objPKillOwner>() == 1);
    for (int f = 0; f < 30 && count<objPKillOwner>() == 0 && one<objPlayerMouse>(); ++f) {
        hands.walk(0, -1);
        steps(1);
    }
    hands.walk(0, 0);
    ASSERT_EQ(count<objPKillOwner>(), 1);
    steps(600);
    EXPECT_EQ(count<objPKillOwner>(), 0);
    EXPECT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(global.done, 1);
    bool corpse = false;
    for (objDeadBody* b : w().all<objDeadBody>()) corpse = corpse || b->sprite_index == sprOwnerDead;
    EXPECT_TRUE(corpse);
}

INSTANTIATE_TEST_SUITE_P(Paths, ClubOwnerByPath, ::testing::Values(StartPath::Pad, StartPath::Touch),
                         [](const auto& i) { return std::string(test::startPathName(i.param)); });

}  // namespace

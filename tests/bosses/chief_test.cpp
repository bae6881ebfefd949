// The chief in his office: the talk and the hand-back, the bleeding that kills him on every path, his pay
// and his guns, the bursts he fires at a player he sees (through glass too), and the fight on the pad and on
// the touch controls.
#include <cmath>
#include <string>
#include <vector>

#include "bosses/chief.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "story/story.hpp"
#include "tests/support/hands.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// His office: he stands at the top facing down; a wall with a glass panel in it runs across below him.
const char* kOffice = R"(size 480 320
legend # objWallHeavyH merge
legend G objGlassPanelH
map
##############################
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
###########GGGGGG#############
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
##############################
end
at 0 0 objEffectorHouse
at 240 232 objPlayerMouse
at 240 64 objChief direction=270
)";

class Chief : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        global.xbox = 0;
        load("rmPoliceHQFloor3", kOffice);
    }
    objChief* chief() { return one<objChief>(); }
    objPlayer* player() { return one<objPlayer>(); }
    // Steps until his talk has opened.
    void toTalk() {
        for (int i = 0; i < 400 && chief()->state == 0; ++i) steps(1);
        ASSERT_EQ(chief()->state, 1);
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // Into the fight with his guns out, as the arm animation leaves him.
    void toFight() {
        toTalk();
        closeTalk();
        for (int i = 0; i < 200 && chief()->sprite_index != sprChiefShoot; ++i) steps(1);
        ASSERT_EQ(chief()->state, 2);
        ASSERT_EQ(chief()->sprite_index, sprChiefShoot);
    }
    // A player bullet flying into him now.
    objBullet* shoot(double dir = 90) {
        objChief* c = chief();
        auto* b = w().create<objBullet>(c->x, c->y);
        b->direction = dir;
        b->speed = 0;
        return b;
    }
    // Steps until he starts dying; the steps taken, or -1.
    int stepsToDeath(int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (chief()->sprite_index == sprChiefDie) return i;
        }
        return -1;
    }
};

TEST_F(Chief, TheFadedInRoomOpensHisTalkAndThePauseAfterItHandsTheRoomBackWithHisGunsOut) {
    steps(30);
    EXPECT_EQ(chief()->state, 0) << "the 40 frames before the talk";
    toTalk();
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(global.maskon, 1);
    steps(20);
    EXPECT_EQ(chief()->sprite_index, sprChiefTalk) << "he keeps talking while the box is open";

    closeTalk();
    EXPECT_EQ(chief()->sprite_index, sprChiefArm);
    for (int i = 0; i < 28; ++i) steps(1);
    EXPECT_EQ(chief()->state, 1) << "30 frames of pause";
    steps(2);
    EXPECT_EQ(chief()->state, 2);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    auto* fx = one<objEffector>();
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->is<objEffectorHouse>()) << "a gameplay controller takes the room back";
    EXPECT_EQ(fx->amount, 180);
    EXPECT_EQ(count<objEffector>(), 1);
    for (int i = 0; i < 100 && chief()->sprite_index == sprChiefArm; ++i) steps(1);
    EXPECT_EQ(chief()->sprite_index, sprChiefShoot);
}

TEST_F(Chief, UnhitAgainHeBleedsToDeathAfterOneToFourHitsAtHisOwnPace) {
    // Acting every `every` steps and losing 1 + hits/4 a time, he dies at his `acts`-th acting step.
    struct Case {
        int hits, every, acts;
    } cases[] = {{1, 4, 96}, {2, 3, 80}, {3, 2, 69}, {4, 1, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        make();
        SetUp();
        toFight();
        player()->instance_destroy();  // no one to turn to: he only bleeds
        chief()->hits = c.hits;
        chief()->wait = 0;
        EXPECT_EQ(stepsToDeath(1000), (c.acts - 1) * c.every + 1);
    }
}

TEST_F(Chief, SevenPelletsAtOnceKillHimAtHisNextActingStepAndHisDeathPaysByHisHits) {
    toFight();
    const double before = global.myscore;
    for (int i = 0; i < 7; ++i) shoot(80 + 2 * i);
    steps(1);
    EXPECT_EQ(chief()->hits, 7);
    EXPECT_EQ(count<objBullet>(), 0) << "plain bullets stop in him";
    EXPECT_EQ(chief()->sprite_index, sprChiefShoot) << "no bullet kills him outright";
    EXPECT_EQ(stepsToDeath(10), 1) << "his next acting step";
    const double pay = 2000 + 20 * 7;
    EXPECT_EQ(global.myscore - before, pay * global.factor);
    EXPECT_EQ(global.killscore, pay) << "the kill part without the factor";
    EXPECT_EQ(global.combo, 1);
    EXPECT_GT(global.combotime, 0);
    EXPECT_EQ(global.gunkill, 1);
    EXPECT_EQ(global.kills, 1);
    EXPECT_TRUE(global.bonuslist.empty());
    std::vector<objWeaponThrow*> guns;
    for (objWeaponThrow* t : w().all<objWeaponThrow>()) guns.push_back(t);
    ASSERT_EQ(guns.size(), 2u);
    for (objWeaponThrow* g : guns) {
        EXPECT_EQ(std::floor(double(g->image_index)), 12) << "his submachine guns";
        EXPECT_EQ(g->ammo, 10);
    }
    // Dying, he is a corpse at the animation's end, lying back from where he faced.
    const double facing = chief()->direction;
    for (int i = 0; i < 100 && chief(); ++i) steps(1);
    EXPECT_FALSE(chief());
    auto* body = one<objDeadBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->sprite_index, sprChiefDead);
    EXPECT_DOUBLE_EQ(double(body->image_angle), facing - 180);
}

TEST_F(Chief, ShotBeforeHisGunsAreOutHeBleedsOnlyOnceTheFightBegins) {
    toTalk();
    shoot();
    steps(1);
    shoot();
    steps(1);
    EXPECT_EQ(chief()->hits, 2);
    closeTalk();
    for (int i = 0; i < 25; ++i) steps(1);
    EXPECT_EQ(chief()->blood, 120) << "drawing his guns, he does not bleed";
    for (int i = 0; i < 200 && chief()->sprite_index != sprChiefShoot; ++i) steps(1);
    steps(1);
    EXPECT_LT(chief()->blood, 120);
}

TEST_F(Chief, HeTurnsAndFiresAtAPlayerSeenThroughGlassAndHoldsStillWhenAWallHidesHim) {
    toFight();
    // Behind the glass, off to one side: he turns toward the player and his bursts fly.
    // His rounds are taken out of the air each step, well before they reach the player.
    player()->x = 208;
    player()->y = 232;
    int shots = 0;
    const double want = point_direction(chief()->x, chief()->y, 208, 232);
    for (int i = 0; i < 122 && player(); ++i) {
        const int before = count<objEBullet>();
        steps(1);
        shots += count<objEBullet>() > before ? 1 : 0;
        for (objEBullet* b : w().all<objEBullet>()) b->instance_destroy();
        player()->x = 208;
        player()->y = 232;
    }
    EXPECT_NEAR(chief()->direction, want, 10);
    EXPECT_GE(shots, 24) << "two windows of 6 or 7 shots a cycle";
    EXPECT_LE(shots, 28);

    // Behind the wall: the burst runs out and he holds still at its last frame.
    player()->x = 400;
    const double facing = chief()->direction;
    for (int i = 0; i < 80; ++i) {
        steps(1);
        for (objEBullet* b : w().all<objEBullet>()) b->instance_destroy();
        player()->x = 400;
        player()->y = 232;
    }
    EXPECT_EQ(chief()->image_index, 16);
    EXPECT_EQ(chief()->direction, facing);
    const int before = count<objEBullet>();
    steps(5);
    EXPECT_EQ(count<objEBullet>(), before);
}

// The talk and the fight played from a real start on the pad and on the touch controls.
class ChiefByPath : public Chief, public ::testing::WithParamInterface<StartPath> {};

TEST_P(ChiefByPath, TheTalkIsPagedAndHisFightWonWithTheTrigger) {
    make();
    resetGameState();
    startAsPlayer(GetParam());
    load("rmPoliceHQFloor3", kOffice);
    test::Hands hands(w(), GetParam());
    toTalk();
    for (int i = 0; i < 400 && count<objPhoneConversation>() > 0; ++i) {
        hands.page(i % 12 < 2);
        steps(1);
    }
    hands.page(false);
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 0) << "never paged through";
    for (int i = 0; i < 200 && chief()->sprite_index != sprChiefShoot; ++i) steps(1);
    ASSERT_EQ(chief()->state, 2);
    // The player, just under the window with a loaded M16, aims up at him and holds the trigger.
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    p->sprite_index = sprPWalkM16;
    p->ammo = 40;
    p->x = 240;
    p->y = 120;
    hands.aim(0, -1);
    hands.fire(true);
    for (int i = 0; i < 600 && chief() && chief()->sprite_index != sprChiefDie; ++i) {
        chief()->reload = 10;  // his guns held back: this is the player's side of the fight
        steps(1);
    }
    hands.fire(false);
    ASSERT_TRUE(chief());
    EXPECT_EQ(chief()->sprite_index, sprChiefDie);
    EXPECT_GE(chief()->hits, 1);
    EXPECT_EQ(global.gunkill, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, ChiefByPath, ::testing::Values(StartPath::Pad, StartPath::Touch),
                         [](const auto& i) { return std::string(test::startPathName(i.param)); });

}  // namespace

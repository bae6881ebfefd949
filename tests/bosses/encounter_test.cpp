/*
 * Drives the helpers that a boss scene leans on, one per test and with no boss in the room:
 * swapping the combat player for a story player and back, handing the view to the gameplay
 * controller, saving a checkpoint and restarting after death. Each test loads its own small
 * layout, calls the helper directly and reads the outcome from the room's instances and from
 * `global`.
 */
#include <vector>

#include "bosses/encounter.hpp"
#include "core/core.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "engine/input.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class Encounter : public TestWorld {};

TEST_F(Encounter, TheTalkHoldsThePlayerWithItsLookAndRoundsAndGivesItBack) {
    load("rmEncounterHold", "size 320 240\nat 0 0 objEffector\nat 100 120 objPlayerMouse\n");
    auto* p = one<objPlayerMouse>();
    p->sprite_index = sprPWalkShotgun;
    p->ammo = 5;
    // Set once the player already exists, so the 7 expected on the player handed back has to come
    // through the swap and not from his creation at load.
    global.maskindex = 7;
    objPlayerMouseHouse* held = encounter::holdPlayer();
    steps(1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(held->active, 0);
    EXPECT_EQ(held->sprite_index, sprPWalkShotgun);
    EXPECT_EQ(held->ammo, 5);
    EXPECT_EQ(global.maskon, 1);
    objPlayerMouse* back = encounter::releasePlayer();
    steps(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    EXPECT_EQ(back->x, 100);
    EXPECT_EQ(back->sprite_index, sprPWalkShotgun);
    EXPECT_EQ(back->ammo, 5);
    EXPECT_EQ(back->maskindex, 7);
    EXPECT_EQ(encounter::releasePlayer(false), nullptr) << "no story player left to swap";
}

TEST_F(Encounter, TheHandBackLeavesTheViewAndShowsNoFadeIn) {
    load("rmEncounterBack",
         "size 640 480\nview 0 x 120 y 80 w 384 h 216 port 0 0 1280 720\nat 0 0 objEffectorHouse\n"
         "at 200 200 objPlayerMouse\n");
    steps(2);
    w().views()[0].x = 130;
    encounter::handBackController(200, 200);
    steps(1);
    EXPECT_EQ(count<objEffectorHouse>(), 0);
    auto* fx = one<objEffector>();
    ASSERT_NE(fx, nullptr);
    EXPECT_GE(fx->amount, 180);
    // One frame in, the bars must be partway: 0 would mean none are showing, 15 that they have not
    // begun to move.
    EXPECT_GT(fx->blackx, 0);
    EXPECT_LT(fx->blackx, 15) << "the bars withdraw from where the story controller's stood";
}

TEST_F(Encounter, TheSnapshotHoldsEveryFingerFreeAndPutsThemBack) {
    load("rmEncounterSnap", "size 320 240\nat 0 0 objEffector\nat 100 120 objPlayerMouse\n");
    global.device_used_figers = {1, 0, 2, 3};
    encounter::snapshot();
    // Must be checked before the load below, which overwrites the live list with the saved zeros.
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{1, 0, 2, 3}));
    ASSERT_TRUE(load_globals_data(kCheckpointSlot));
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(Encounter, TheDeadRestartWantsAHeldButtonACorpseAndNoPlayer) {
    load("rmEncounterDead", "size 320 240\nat 0 0 objEffector\n");
    auto fade = [&] { return one<objEffector>()->fade; };
    struct Case {
        bool player, corpse;
        PadButton button;
        double fade;
    };
    const Case cases[] = {
        {false, false, PadButton::Start, 0},  // nothing lies there
        {true, true, PadButton::Start, 0},    // the player lives
        {false, true, PadButton::Start, 1},
        {false, true, PadButton::A, 1},
        {false, true, PadButton::B, 0},
    };
    // The cases share one room, so players, corpses and the fade are cleared each time; otherwise
    // the 1 left by the A row would fail the B row, which expects 0.
    for (const Case& c : cases) {
        for (auto* i : w().all<objPlayer>()) i->instance_destroy();
        for (auto* i : w().all<objPlayerDead>()) i->instance_destroy();
        if (c.player) w().create<objPlayerMouse>(50, 50);
        if (c.corpse) w().create<objPlayerDead>(60, 60);
        one<objEffector>()->fade = 0;
        // The button is down only around the call and no frame is stepped, so the fade is read
        // just as the call left it.
        w().input().setPadButton(0, c.button, true);
        scrXboxRestartDead();
        w().input().setPadButton(0, c.button, false);
        EXPECT_EQ(fade(), c.fade) << "player " << c.player << " corpse " << c.corpse << " button "
                                  << static_cast<int>(c.button);
    }
}

}  // namespace

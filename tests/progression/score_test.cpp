// The score family, the heads-up display's combo and counter, and the sub-scores of a chapter's end.
#include <set>
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "combat/combat.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "progression/hud.hpp"
#include "progression/score.hpp"
#include "tests/support/test_world.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Score : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        steamdll_init();
        TestWorld::SetUp();
        UpdateLang();
        // The pad path is the default for these tests; those about prompts switch it themselves.
        global.xbox = 1;
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // A gameplay room with a player and an enemy left, so the counter does not stand out.
    void level(bool withPlayer = true) {
        load("rmScoreTest", std::string("size 640 360\n") + (withPlayer ? "at 100 100 objPlayerMouse\n" : "") +
                                "at 0 0 objEffector\n");
        steps(1);
    }
    // Dereferences the lookup without a check, so a room holding an objEffector must be loaded
    // first.
    objEffector& fx() { return *one<objEffector>(); }
    std::vector<std::string> granted() { return store_platform().achievements; }
};

TEST_F(Score, ComboPayOutsAndAchievementsByLength) {
    struct Case {
        int kills;
        double bonus;
        std::vector<std::string> achievements;
    };
    const std::vector<std::string> all{"ACH_COMBO_BEGINNER", "ACH_COMBO_INTERMEDIATE", "ACH_COMBO_PRO",
                                       "ACH_COMBO_MASTER", "ACH_COMBO_KING"};
    // A pay-out grants each achievement up to its length, not just the highest. The store is
    // cleared before each case, so twelve kills must bring all five at once.
    const auto first = [&](std::size_t n) { return std::vector<std::string>(all.begin(), all.begin() + n); };
    // From two kills on, the bonus is 125 * n * n + 100 * n: two give 500 + 200 = 700, and ten
    // give 12500 + 1000 = 13500. A single kill is no combo and pays nothing.
    const Case cases[] = {{1, 0, {}},         {2, 700, {}},         {3, 1425, {}},        {4, 2400, first(1)},
                          {5, 3625, first(1)}, {6, 5100, first(2)}, {7, 6825, first(2)},  {8, 8800, first(3)},
                          {9, 11025, first(3)}, {10, 13500, first(4)}, {11, 16225, first(4)}, {12, 19200, first(5)}};
    level();
    for (const Case& c : cases) {
        store_platform().achievements.clear();
        global.bonuslist.clear();
        global.myscore = global.comboscore = global.bonustime = 0;
        global.combo = c.kills;
        // With no time left, the running combo is closed and paid in the very next frame.
        global.combotime = 0;
        steps(1);
        SCOPED_TRACE(c.kills);
        EXPECT_EQ(global.combo, 0);
        EXPECT_EQ(global.comboscore, c.bonus);
        EXPECT_EQ(global.myscore, c.bonus);
        EXPECT_EQ(granted(), c.achievements);
        if (c.kills > 1) {
            ASSERT_EQ(global.bonuslist.size(), 1u);
            EXPECT_EQ(global.bonuslist[0], std::to_string(c.kills) + "x combo");
            EXPECT_EQ(global.comboflash, 1);
            EXPECT_EQ(global.bonustime, 10 + 5 * c.kills);
        } else {
            EXPECT_TRUE(global.bonuslist.empty());
        }
    }
}

TEST_F(Score, AComboEndsOneFrameAfterItsWindow) {
    struct Case {
        double mask;
        int window;
    };
    // Both windows start from the same 240, so the time drains by 2 a frame normally and by 1.5
    // with mask 13. The combo still stands in the frame where its time runs out and is paid in the
    // one after.
    for (const Case c : {Case{0, 120}, Case{13, 160}}) {
        level();
        global.maskindex = c.mask;
        global.combo = 2;  // two kills in one frame
        global.combotime = 240;
        steps(c.window);
        EXPECT_EQ(global.combo, 2) << "mask " << c.mask;
        steps(1);
        EXPECT_EQ(global.combo, 0) << "mask " << c.mask;
        EXPECT_EQ(global.comboscore, 700);
        ASSERT_EQ(global.bonuslist.size(), 1u);
        const objScore* pop = one<objScore>();
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->text, "2x combo#+700");
        // The second pass again expects exactly one entry and 700 points, so the first pass must
        // leave nothing behind.
        global.bonuslist.clear();
        global.comboscore = 0;
    }
}

TEST_F(Score, AKnockdownWithoutAComboStartsNone) {
    level();
    // Time without a combo has to be dropped at once. If it stayed, the next kill would start with
    // time it had not earned.
    global.combotime += 100;  // a knockdown of an armed man while no combo runs
    steps(1);
    EXPECT_EQ(global.combotime, 0);
    EXPECT_EQ(global.combo, 0);
}

TEST_F(Score, ADeadPlayersComboStillPaysButShowsNothing) {
    // Without a player the four kills still pay 2400, but the first combo achievement, the list
    // entry and the popup are all withheld.
    level(false);
    global.combo = 4;
    global.combotime = 0;
    steps(1);
    EXPECT_EQ(global.comboscore, 2400);
    EXPECT_TRUE(granted().empty());
    EXPECT_TRUE(global.bonuslist.empty());
    EXPECT_EQ(count<objScore>(), 0);
}

TEST_F(Score, TheCounterRollsUpInStepsAndEndsOnTheScore) {
    level();
    global.myscore = 5100;
    std::multiset<double> seen;
    int frames = 0;
    // The frame limit ends the loop if the counter stalls short of the score.
    for (double last = global.drawscore; global.drawscore < global.myscore && frames < 1000; ++frames) {
        steps(1);
        seen.insert(global.drawscore - last);
        EXPECT_LE(global.drawscore, global.myscore);
        last = global.drawscore;
    }
    EXPECT_EQ(global.drawscore, 5100);
    // The gap starts at 5100. Nine steps of 500 bring it to 600, four of 100 to 200, nine of 20 to
    // 20, and single points close the rest.
    EXPECT_EQ(frames, 42);  // 9 of 500, 4 of 100, 9 of 20, 20 of 1
    EXPECT_EQ(seen.count(500), 9u);
    EXPECT_EQ(seen.count(100), 4u);
    EXPECT_EQ(seen.count(20), 9u);
    EXPECT_EQ(seen.count(1), 20u);
    steps(5);
    EXPECT_EQ(global.drawscore, 5100);  // and it stays
}

TEST_F(Score, TheArenaCounterAndItsRoomStart) {
    struct Step {
        double gap, main, arena;
    };
    // Each pair of gaps sits on either side of a border. The main counter changes step above 1000,
    // 200 and 20, the arena counter above 1000, 200 and 25. Each step is no larger than its gap,
    // so the counter cannot overshoot, and a negative gap gives 0 so that it does not run
    // backwards.
    for (const Step s : {Step{1001, 500, 200}, Step{1000, 100, 50}, Step{201, 100, 50}, Step{200, 20, 5},
                         Step{26, 20, 5}, Step{25, 20, 1}, Step{20, 1, 1}, Step{1, 1, 1}, Step{0, 0, 0},
                         Step{-50, 0, 0}}) {
        EXPECT_EQ(counterStep(s.gap), s.main) << s.gap;
        EXPECT_EQ(counterStep(s.gap, true), s.arena) << s.gap;
    }
    // The old scores are set before the room is loaded, so the zeros below can only come from the
    // arena's start.
    global.drawscore = 900;
    global.myscore = 900;
    load("rmArenaTest", "size 320 240\nat 0 0 objEffectorInstant\n");
    steps(1);
    EXPECT_EQ(global.drawscore, 0);
    EXPECT_EQ(global.myscore, 0);
}

TEST_F(Score, TheLowerPanelHoldsTheMagazine) {
    level();
    objPlayer* p = one<objPlayer>();
    p->sprite_index = sprPWalkMagnum;
    // Nine rounds are more than this weapon holds. The display step cuts the player's own ammo to
    // 6, not just the printed figure.
    p->ammo = 9;
    steps(1);
    EXPECT_EQ(p->ammo, 6);
    EXPECT_EQ(fx().ammostring, "6/6rnds");
    EXPECT_EQ(magazineCapacity(sprPAttackDoubleBarrel2), 2);
    EXPECT_EQ(magazineCapacity(sprPWalkSilencedUzi), 30);
    EXPECT_EQ(magazineCapacity(sprPWalkSilencedUzi, true), 0);
    EXPECT_EQ(magazineCapacity(sprPWalkUnarmed), 0);
    // The panel slides in by 4 a frame, then rests at 20.
    for (int i = 0; i < 20; ++i) steps(1);
    EXPECT_EQ(fx().ammoy, 20);
}

// The prompts name the controls of the live path: the restart key the player bound, the pad's buttons, or
// the touch controls.
struct PathTexts {
    const char* path;
    // Touch also runs with xbox at 1; what separates it from the pad is that no controller is
    // connected. The remaining numbers are indexes into global.localiz.
    double xbox, touch;
    std::size_t restart, aim, take, thrown, finish;
};
const PathTexts kPathTexts[] = {
    {"keyboard", 0, 0, 70, 73, 75, 77, 79},
    {"pad", 1, 0, 71, 72, 74, 76, 78},
    {"touch", 1, 1, 367, 368, 369, 370, 371},
};

TEST_F(Score, TheDeadPlayersPanels) {
    global.restartkey = "Q";
    load("rmScoreTest", "size 640 360\nat 100 100 objPlayerDead\nat 0 0 objEffector\n");
    for (const PathTexts& c : kPathTexts) {
        global.xbox = c.xbox;
        global.controller_connected = c.touch == 1 ? 0 : 1;
        steps(1);
        EXPECT_EQ(fx().scorestring, global.localiz[69]) << c.path;
        // Only the keyboard prompt starts with the bound key, here "Q"; the other two use their
        // text as it stands.
        const std::string restart = c.restart == 70 ? "Q" + global.localiz[70] : global.localiz[c.restart];
        EXPECT_EQ(fx().ammostring, restart) << c.path;
    }
}

TEST_F(Score, TheFirstChaptersHintsOverrideInOrder) {
    load("rmTrainstationDownstairs", "size 640 360\nat 100 100 objPlayerMouse\nat 0 0 objEffector\n");
    for (const PathTexts& c : kPathTexts) {
        global.xbox = c.xbox;
        global.controller_connected = c.touch == 1 ? 0 : 1;
        one<objPlayer>()->sprite_index = sprPWalkUnarmed;
        // The previous pass leaves a knocked-out man and an armed player. Either would override
        // the aiming hint, so both are undone before each path is checked.
        for (objKnockedOut* k : w().all<objKnockedOut>()) k->instance_destroy();
        steps(1);
        EXPECT_EQ(fx().finishstring, global.localiz[c.aim]) << c.path;
        w().create<objWeapon>(300, 300);
        steps(1);
        EXPECT_EQ(fx().finishstring, global.localiz[c.take]) << c.path;
        for (objWeapon* k : w().all<objWeapon>()) k->instance_destroy();
        one<objPlayer>()->sprite_index = sprPWalkM16;
        steps(1);
        EXPECT_EQ(fx().finishstring, global.localiz[c.thrown]) << c.path;
        // The player still holds the rifle, so this shows that the hint for finishing a man wins
        // over the one for throwing.
        w().create<objKnockedOut>(200, 200);
        steps(1);
        EXPECT_EQ(fx().finishstring, global.localiz[c.finish]) << c.path;
    }
}

TEST_F(Score, PopupGrowsThenFallsAndIsGone) {
    level();
    objScore* pop = scorePopup(100, 100, 600);
    EXPECT_EQ(pop->text, "+600pts");
    EXPECT_EQ(pop->y, 88);
    EXPECT_EQ(global.comboflash, 0);
    const Id id = pop->id;
    int frames = 0;
    // The popup is looked up by its id because the pointer is no longer valid once the object is
    // gone.
    while (w().find(id) && frames < 200) {
        steps(1);
        ++frames;
    }
    EXPECT_GT(frames, 50);
    EXPECT_LT(frames, 70);
}

TEST_F(Score, SubScoresOnAFixtureOfKills) {
    level();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 0}, std::pair{0, 100}, std::pair{100, 100}})
        recordKillPlace(x, y);
    scrCountMobilityScore();
    // The middle of the four places is (50, 50). Each distance is cut to 70 before it is doubled,
    // which gives 560; doubling first would give 141 a kill and 564 in all.
    EXPECT_EQ(global.mobilityscore, 4 * 2 * 70);  // each 70.7 pixels from the middle
    global.mobilityscore = 0;
    // Setting the count to zero is enough to discard the recorded places. The two kills added
    // below are averaged alone, since the old corners would pull the middle away from (40, 40).
    global.kills = 0;
    scrCountMobilityScore();
    EXPECT_EQ(global.mobilityscore, 0);  // no kill
    recordKillPlace(40, 40);
    recordKillPlace(40, 40);
    scrCountMobilityScore();
    EXPECT_EQ(global.mobilityscore, 0);  // all on one spot

    global.flexibility.assign(39, 0.0);
    global.flexibility[0] = global.flexibility[34] = global.flexibility[35] = global.flexibility[38] = 1;
    scrCountFlexibilityScore();
    // Entries 0 and 34 count at 500 each. Entries 35 and 38 are set as well and would make it 2000
    // if the count ran to the end of the list.
    EXPECT_EQ(global.flexibilityscore, 1000);  // 35 to 38 do not count
}

TEST_F(Score, TheTwoResets) {
    global.myscore = global.drawscore = global.comboscore = global.flexibilityscore = 10;
    global.gunkill = 3;
    global.barehanded = 0;
    global.flexibility[5] = 1;
    global.totalscore = 777;
    // scrResetScore clears only the points, while scrInitScore also clears the record of how the
    // kills were made. The total over all chapters survives both.
    scrResetScore();
    EXPECT_EQ(global.myscore + global.drawscore + global.comboscore + global.flexibilityscore, 0);
    EXPECT_EQ(global.gunkill, 3);
    EXPECT_EQ(global.barehanded, 0);
    EXPECT_EQ(global.flexibility[5], 1);
    scrInitScore();
    EXPECT_EQ(global.gunkill, 0);
    // The barehanded flag starts at 1, unlike the counters around it, so the test sets it to 0
    // beforehand to make the reset visible.
    EXPECT_EQ(global.barehanded, 1);
    EXPECT_EQ(global.flexibility[5], 0);
    EXPECT_EQ(global.flexibility.size(), 39u);
    EXPECT_EQ(global.totalscore, 777);
}

}  // namespace

// The chapter table, the grades and the play styles, and the screens that close a chapter, played through.
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "engine/world.hpp"
#include "progression/chapter_table.hpp"
#include "progression/progress_files.hpp"
#include "progression/score.hpp"
#include "progression/score_screens.hpp"
#include "tests/support/test_world.hpp"
#include "text/ui_text.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Number and mask lookups are checked on top of the raw rows, because the helpers signal a missing
// mask differently: scrLevelGetMask gives -1, while chapterMaskOfSequence gives 0.
TEST(ChapterTable, MasksLettersNumbersAndMaxima) {
    for (int i = 0; i < kChapterCount; ++i) {
        SCOPED_TRACE(i);
        const bool noMask = i == 12 || i == 15 || i >= 18;
        EXPECT_EQ(chapterRow(i).mask == -1, noMask);
        EXPECT_EQ(scrLevelGetMask(i), chapterRow(i).mask);
        EXPECT_EQ(chapterRow(i).letter == -1, i >= 16);
        EXPECT_EQ(chapterRow(i).baseLayers, i == 0 || i == 8 ? 16 : 8);
    }
    // Indexes 22 and -1 get the same -1 as a chapter with no mask, so a caller cannot tell the two
    // cases apart from the result.
    EXPECT_EQ(scrLevelGetMask(22), -1);
    EXPECT_EQ(scrLevelGetMask(-1), -1);
    // Every letter is hidden in exactly one chapter.
    std::vector<int> letters(16, 0);
    // The at() call throws on a letter outside 0 to 15, and the comparison with sixteen ones then
    // rules out a letter that is repeated or left out.
    for (int i = 0; i < 16; ++i) letters.at(static_cast<std::size_t>(chapterRow(i).letter)) += 1;
    EXPECT_EQ(letters, std::vector<int>(16, 1));

    EXPECT_EQ(chapterRow(12).plain.entered, rmHospitalTitle);
    EXPECT_EQ(chapterRow(12).intro.entered, rmHospitalCutscene);
    EXPECT_EQ(chapterRow(12).intro.song, chapterRow(12).plain.song);
    EXPECT_EQ(chapterRow(13).plain.key, rmSequence13);
    EXPECT_EQ(chapterRow(13).intro.key, rmSequence13Downstairs);
    EXPECT_EQ(chapterRow(16).intro.song, "");
    EXPECT_EQ(chapterRow(20).intro.entered, rmCorvaneer);
    EXPECT_EQ(chapterRow(21).intro.entered, rmVexashow);

    struct Key {
        RoomId key;
        int number, mask;
    };
    // The chapter number runs one ahead of the mask from rmSequence13 on (14 against 13) because
    // rmSequence12bDownstairs takes number 13 without a mask. After rmChapter, also maskless, the
    // gap is two: rmMCBar is 17 with mask 15. A room that is no chapter key, such as rmMenu or the
    // downstairs of rmMCSequence2, falls back to number 1 and mask 0.
    for (const Key k : {Key{rmSequence1, 1, 1}, Key{rmSequence12, 12, 12}, Key{rmSequence12bDownstairs, 13, 0},
                        Key{rmSequence13, 14, 13}, Key{rmSequence14, 15, 14}, Key{rmChapter, 16, 0},
                        Key{rmMCBar, 17, 15}, Key{rmMCSequence2, 18, 16}, Key{rmMCSequence3, 19, 17},
                        Key{rmMCSequence4, 20, 0}, Key{rmPart, 1, 0}, Key{rmMCSequence2Downstairs, 1, 0},
                        Key{rmMenu, 1, 0}}) {
        EXPECT_EQ(chapterNumberOfKey(k.key), k.number);
        EXPECT_EQ(chapterMaskOfSequence(k.key), k.mask);
    }

    // Both spellings must give 50000. A lookup that minded the case would miss one of them and
    // return the 40000 that the empty title gets below.
    EXPECT_EQ(scrGetMaxpoints("Tension"), 50000);
    EXPECT_EQ(scrGetMaxpoints("TENSION"), 50000);
    EXPECT_EQ(scrGetMaxpoints("HOT&HEAVY"), 138000);
    for (const char* t : {"TRAUMA", "SHOWDOWN", "PRANKCALL", "RESOLUTION", "CORVANE", "EXPOSED", ""})
        EXPECT_EQ(scrGetMaxpoints(t), 40000) << t;
    // Both results equal seven fifteenths of the maximum brought down to a multiple of 500: 28000
    // gives 13066, so 13000, and 40000 gives 18666, so 18500.
    EXPECT_EQ(parScore(28000), 26 * 500);
    EXPECT_EQ(parScore(40000), 37 * 500);
}

// Grades are stored as numbers from 1 (F-) to 15 (A+), with 0 for a text that is no grade. The way
// back yields an empty string for a number out of range or with a fraction, so 2.5 is not rounded
// to a neighbour.
TEST(Grades, TextsAndNumbers) {
    EXPECT_EQ(scrGradeToNumber("A+"), 15);
    EXPECT_EQ(scrGradeToNumber("F-"), 1);
    EXPECT_EQ(scrGradeToNumber("G"), 0);
    EXPECT_EQ(scrGradeToNumber(""), 0);
    EXPECT_EQ(scrNumberToGrade(15), "A+");
    EXPECT_EQ(scrNumberToGrade(7), "C-");
    EXPECT_EQ(scrNumberToGrade(16), "");
    EXPECT_EQ(scrNumberToGrade(-1), "");
    EXPECT_EQ(scrNumberToGrade(2.5), "");
    // The round trip also proves the fifteen texts distinct, since two numbers sharing a text
    // could not both come back.
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(scrGradeToNumber(scrNumberToGrade(n)), n);
}

TEST(Grades, ThresholdsInFifteenths) {
    // With a maximum of 15000 each fifteenth is 1000: exactly k fifteenths is the lower grade.
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        // The comparison is strict from the third fifteenth up: 3000 is still grade 2, 3001 is
        // grade 3, and 15000 is 14. The lower bound of 2 covers the bottom of the scale, where
        // 1000 and 2000 both give 2 and only a score below 1000 gives F-.
        EXPECT_EQ(scrGradeToNumber(gradeFor(1000.0 * k, 15000)), std::max(2, k - 1));
        EXPECT_EQ(scrGradeToNumber(gradeFor(1000.0 * k + 1, 15000)), k == 1 ? 2 : k);
    }
    EXPECT_EQ(gradeFor(999, 15000), "F-");
    EXPECT_EQ(gradeFor(0, 15000), "F-");
    EXPECT_EQ(gradeFor(15000, 15000), "A");
    EXPECT_EQ(gradeFor(15001, 15000), "A+");
    // 18000 times eleven fifteenths as a double falls a hair short of 13200.
    EXPECT_EQ(gradeFor(13200, 18000), "B");
    // Ten fifteenths of 18000 meet 12000 exactly, so the strict comparison keeps C+. The B for
    // 13200 above is one grade more than exact arithmetic would give, so changing the order of the
    // multiplication and division in gradeFor can shift grades at such borders.
    EXPECT_EQ(gradeFor(12000, 18000), "C+");  // exactly ten fifteenths
    EXPECT_EQ(gradeFor(12001, 18000), "B-");
}

// Builds the text that playStyle reads, each bonus repeated and closed by a "#": two Sneaky Shots
// become "Sneaky Shot#Sneaky Shot#". An empty list gives an empty string.
std::string joined(const std::vector<std::pair<std::string, int>>& entries) {
    std::string s;
    for (const auto& [text, n] : entries)
        for (int i = 0; i < n; ++i) s += text + "#";
    return s;
}

class PlayStyles : public test::TestWorld {};

// Read against the English names the grading screen shows.
TEST_F(PlayStyles, EachRuleAndTheLastMatchWins) {
    struct Case {
        std::vector<std::pair<std::string, int>> bonuses;
        std::string style;
    };
    // Nearly every case carries one Exposure, because without it the result is INVISIBLE MAN even
    // when other rules hold. "Double Exposure" and "Severe Exposure" count too, as the word is
    // found inside them.
    const std::pair<std::string, int> exposed{"Exposure", 1};
    const Case cases[] = {
        {{}, "INVISIBLE MAN"},
        {{exposed}, "GENERIC"},
        {{{"Double Exposure", 4}, {"Severe Exposure", 3}}, "EXHIBITIONIST"},
        {{exposed, {"Dangerous Pickup", 4}}, "IMPROVISER"},
        {{exposed, {"Sharp Shooter", 3}}, "MARKSMAN"},
        {{exposed, {"2x combo", 6}}, "COMBO BREAKER"},
        {{exposed, {"Sneaky Shot", 2}}, "COWARD"},
        {{exposed, {"Projectile Kill", 2}}, "PITCHER"},
        {{exposed, {"Door Slam", 5}}, "DOOR MAN"},
        {{exposed, {"Mercy Kill", 3}}, "CHIROPRACTOR"},
        {{exposed, {"5x combo", 1}}, "COMBO TRAINEE"},
        {{exposed, {"9x combo", 1}}, "COMBO SPECIALIST"},
        {{exposed, {"13x combo", 1}}, "COMBO MASTER"},
        {{exposed, {"Execution", 5}}, "EXECUTIONER"},
        {{exposed, {"Execution", 8}}, "EXECUTIONER"},
        {{exposed, {"Execution", 11}}, "SADIST"},
        {{exposed, {"Sharp Shooter", 7}}, "COWARD"},
        // The last rule that holds wins.
        {{{"Sharp Shooter", 3}, {"Door Slam", 5}}, "INVISIBLE MAN"},
        {{exposed, {"Sharp Shooter", 3}, {"Door Slam", 5}}, "DOOR MAN"},
        {{exposed, {"14x combo", 1}}, "COMBO MASTER"},  // matches "4x" and "14x"
        {{exposed, {"16x combo", 1}}, "COMBO TRAINEE"},  // "6x" only
        {{exposed, {"20x combo", 1}}, "GENERIC"},
        {{exposed, {"Execution", 6}, {"7x combo", 1}}, "EXECUTIONER"},
        {{{"Exposure", 7}, {"Sharp Shooter", 3}}, "MARKSMAN"},
    };
    // The expected names come from the "en" table directly, so the test does not depend on the
    // language in use. The result of playStyle is an offset into the PlayStyles block of texts.
    const auto& english = interfaceTable("en").texts;
    for (const Case& c : cases)
        EXPECT_EQ(english[uiIndex(UiText::PlayStyles, static_cast<std::size_t>(playStyle(joined(c.bonuses))))], c.style)
            << joined(c.bonuses);
}

class Screens : public test::TestWorld {
protected:
    void SetUp() override {
        // Globals outlive a test, so they are reset before the world is built and again after it
        // is torn down. Otherwise scores, masks and guns from one test would leak into the next.
        resetGameState();
        steamdll_init();
        TestWorld::SetUp();
        UpdateLang();
        // The tests drive the screens with pad buttons, so the pad path has to be the live one.
        global.xbox = 1;
        load("rmScreensTest", "size 64 64\n");
        scrLoadUnlocked();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // Holds the button for one frame and releases it for one, so that the next call counts as a
    // fresh press.
    void press(PadButton b = PadButton::Start) {
        w().input().setPadButton(0, b, true);
        steps(1);
        w().input().setPadButton(0, b, false);
        steps(1);
    }
    // Presses Start every few frames until the room changes (at most `limit` frames).
    RoomId pressUntilLeaving(int limit = 2000) {
        const RoomId from = w().room();
        // One round takes six frames, two in press() and four in steps(). When the limit runs out
        // the starting room is returned, so a stuck screen fails the caller's comparison instead
        // of hanging the test.
        for (int f = 0; f < limit && w().room() == from; f += 6) {
            press();
            steps(4);
        }
        return w().room();
    }
    std::vector<std::string> granted() { return store_platform().achievements; }
};

TEST_F(Screens, WeaponUnlocksOfARunningTotal) {
    struct Case {
        double before, score;
        int open;  // slots unlocked from slot 0 on
        double newguns, nextgun;
        bool all;
    };
    // Thresholds lie 50000 apart, and a gun is earned only when this chapter's score carries the
    // total past one. In every row nextgun is 50000 times the open slots plus the new guns,
    // counting at least one new: 14 open and 1 new give 750000, and 16 open with none new give
    // 850000.
    const Case cases[] = {
        {40000, 20000, 0, 1, 50000, false},
        {40000, 10000, 0, 0, 50000, false},   // ends exactly on the threshold
        {50000, 10000, 0, 0, 50000, false},   // and the next chapter does not unlock it either
        {50000, 60000, 0, 2, 100000, false},  // a later one can still reach two
        {40000, 120000, 0, 2, 100000, false}, // three thresholds, two slots
        {90000, 20000, 1, 1, 100000, false},
        {740000, 20000, 14, 1, 750000, false},
        {740000, 100000, 15, 1, 800000, false},  // fifteen open: only one more
        {800000, 90000, 16, 0, 850000, true},  // the line is hidden then
    };
    for (const Case& c : cases) {
        global.newgun.assign(17, 0.0);
        for (int k = 0; k < c.open; ++k) global.newgun[static_cast<std::size_t>(k)] = 1;
        // The function receives the total after the chapter and works back to the total before it:
        // 60000 with a score of 20000 started at 40000 and so passed 50000.
        const WeaponUnlocks u = weaponUnlocksFor(c.before + c.score, c.score);
        SCOPED_TRACE(c.before + c.score);
        EXPECT_EQ(u.newguns, c.newguns);
        EXPECT_EQ(u.nextgun, c.nextgun);
        EXPECT_EQ(u.all, c.all);
    }
}

TEST_F(Screens, TheRoomAfterTheGradingScreen) {
    struct Case {
        double score;
        int grade;
        bool maskOwned;
        double newmasks, newguns;
        AfterGrading after;
    };
    // A mask not yet owned needs both at least 5000 points and at least grade 7, a C-. The rows
    // with 4999 points and with grade 6 each miss one condition by the smallest step.
    const Case cases[] = {
        {5000, 7, false, 0, 0, AfterGrading::MaskUnlock},
        {4999, 15, false, 0, 0, AfterGrading::Chain},
        {5000, 6, false, 0, 0, AfterGrading::Chain},
        {90000, 15, true, 0, 0, AfterGrading::Chain},
        {90000, 15, true, 0, 1, AfterGrading::WeaponUnlock},
        {100, 1, true, 2, 0, AfterGrading::MaskUnlock},  // masks found go to the unlock whatever the grade
        {5000, 6, false, 0, 2, AfterGrading::WeaponUnlock},
    };
    for (const Case& c : cases) {
        global.currentmask = 6;
        global.masks.assign(26, 0.0);
        global.masks[0] = 1;
        global.masks[6] = c.maskOwned ? 1 : 0;
        global.newmasks = c.newmasks;
        global.newguns = c.newguns;
        EXPECT_EQ(afterGrading(c.score, c.grade), c.after) << c.score << " " << c.grade;
    }
    global.currentmask = 0;  // no chapter mask at stake: mask 0 is always owned
    global.newmasks = global.newguns = 0;
    EXPECT_EQ(afterGrading(90000, 15), AfterGrading::Chain);
}

TEST_F(Screens, TheSummaryRebuildsTheChapterScore) {
    global.sequence = rmSequence1;  // THE METRO: par 13000
    global.killscore = 4000;
    global.boldscore = 2500;
    global.comboscore = 700;
    // Time is counted in frames, and each frame under 18000 is worth half a point: 18000 - 17000
    // leaves 1000, so 500 points.
    global.time = 17000;  // 500 points of time
    global.myscore = 123;  // the running total is set aside
    global.flexibility.assign(39, 0.0);
    global.flexibility[3] = 1;
    global.totalscore = 45000;
    w().room_goto(rmScore);
    steps(1);
    objScoreStats* s = one<objScoreStats>();
    ASSERT_NE(s, nullptr);
    // The last two terms are the time bonus and the single flexibility entry, 500 each. Mobility
    // adds nothing because no kills were recorded. The sum is 8200, and the old 123 is not in it.
    EXPECT_EQ(global.myscore, 4000 + 2500 + 700 + 500 + 500);
    EXPECT_EQ(s->parscore, "/13000pts");
    EXPECT_EQ(global.totalscore, 45000 + 8200);
    // The total goes from 45000 to 53200 and so passes the first threshold of 50000.
    EXPECT_EQ(global.newguns, 1);
    EXPECT_EQ(global.currentmask, 1);
    // Holding the button runs the reveal fast but never leaves; a fresh press does.
    w().input().setPadButton(0, PadButton::A, true);
    steps(300);
    EXPECT_EQ(s->drawbonus, s->bonus);
    EXPECT_EQ(s->factor, 1);
    EXPECT_EQ(s->fade, 0);
    w().input().setPadButton(0, PadButton::A, false);
    steps(1);
    press();
    EXPECT_EQ(s->fade, 1);
    steps(40);
    EXPECT_EQ(w().room(), rmScoreDetails);
}

TEST_F(Screens, NoTimeBonusPastFiveMinutesAndTheLineComesAtOnceWithoutMobility) {
    global.sequence = rmSequence2;
    global.time = 20000;
    global.killscore = 300;
    w().room_goto(rmScore);
    steps(1);
    objScoreStats* s = one<objScoreStats>();
    // Entry 3 is the time bonus. Without a floor at zero, 20000 frames would give (18000 - 20000)
    // * 0.5, a penalty of 1000.
    EXPECT_EQ(s->bonus[3], 0);
    steps(40);
    EXPECT_EQ(s->factor, 1);  // MOBILITY is 0: the line needs no reveal
}

TEST_F(Screens, GradingKeepsTheBestAndRevealsTheBonuses) {
    global.sequence = rmSequence2;  // NO TALK, maximum 18000
    global.myscore = 13200;
    global.time = 3600;
    // The best grade and score are indexed from zero, so chapter 2 is entry 1, while global.levels
    // below uses the chapter number itself.
    global.grade[1] = 14;
    global.highscore[1] = 20000;
    // One Execution and a 3x combo satisfy no style rule, and the Exposure rules out INVISIBLE
    // MAN, which leaves GENERIC.
    global.bonuslist = {"Exposure", "Execution", "3x combo"};
    w().room_goto(rmScoreDetails);
    steps(1);
    objScoreDetails* d = one<objScoreDetails>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->grade, "B");
    EXPECT_EQ(global.lastgrade, 11);
    EXPECT_EQ(global.grade[1], 14);  // a worse run keeps the best
    EXPECT_EQ(global.highscore[1], 20000);
    EXPECT_EQ(d->highscore, 20000);
    EXPECT_EQ(global.currentlevel, 2);
    EXPECT_EQ(d->style, "GENERIC");
    press();
    EXPECT_EQ(d->fade, 0);  // not before the grade shows
    steps(120);
    EXPECT_EQ(d->current, 3);
    EXPECT_EQ(d->gradeon, 1);
    EXPECT_TRUE(granted().empty());
    // The summary screen normally sets the mask at stake, but this test enters the grading
    // directly and has to set it by hand.
    global.currentmask = 2;
    EXPECT_EQ(pressUntilLeaving(), rmUnlock);  // graded B with the chapter's mask not yet owned
    EXPECT_TRUE(global.bonuslist.empty());
    EXPECT_EQ(global.levels[2], 1);
}

TEST_F(Screens, AnAPlusGrantsItsAchievementAndTheGradeCheckRuns) {
    global.sequence = rmSequence1;
    global.myscore = 30000;
    // Chapter 1 is the only one short of an A+. The second achievement can be granted only if the
    // new grade is stored before the check over all chapters runs.
    global.grade.assign(20, 15.0);
    global.grade[0] = 0;
    w().room_goto(rmScoreDetails);
    steps(80);
    EXPECT_EQ(one<objScoreDetails>()->grade, "A+");
    EXPECT_EQ(granted(), (std::vector<std::string>{"ACH_ACED_IT", "ACH_GET_A_LIFE"}));
    EXPECT_EQ(global.grade[0], 15);
}

}  // namespace

namespace {

using namespace vm;

// A floor of twelve men, killed one a frame before they can draw, then the whole road of screens after it.
TEST_F(Screens, AChaptersEndFromTheLastKillToTheUnlocks) {
    global.sequence = rmSequence6;  // FULL HOUSE: maximum 60000, mask 6
    global.totalscore = 30000;
    std::string layout = "size 640 480\nat 320 240 objPlayerMouse\nat 0 0 objEffector\n";
    for (int i = 0; i < 12; ++i)
        layout += "at " + std::to_string(40 + 48 * i) + " " + std::to_string(i % 2 ? 60 : 420) + " objEnemy\n";
    load("rmHouse2Upstairs", layout);  // a floor that ends its level once clear
    steps(2);
    for (objEnemy* e : w().all<objEnemy>()) {
        // Each kill is scored directly and the man removed, so no weapon or hit enters the result.
        // One kill a frame keeps all twelve in a single combo, well inside its window.
        scoreKill(e->x, e->y, 600, 200, 400);
        e->instance_destroy();
        steps(1);
    }
    ASSERT_EQ(count<objPlayer>(), 1);
    steps(200);  // the combo ends and pays out, and the counter rolls up to it
    // A combo of n kills pays 125 * n * n + 100 * n, so twelve give 18000 + 1200.
    EXPECT_EQ(global.comboscore, 19200);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(global.drawscore, global.myscore);

    w().room_goto(rmScore);  // the car's drive
    steps(2);
    // Kills and combo bring 7200 + 19200 = 26400. Time and mobility are read from the globals
    // because they depend on the frames played and on where the men stood.
    const double chapter = 12 * 600 + 19200 + std::floor((18000 - global.time) * 0.5) +
                           global.mobilityscore;
    EXPECT_EQ(global.myscore, chapter);
    EXPECT_EQ(global.newguns, 1);
    EXPECT_EQ(pressUntilLeaving(), rmScoreDetails);
    steps(2);
    const std::string grade = one<objScoreDetails>()->grade;
    // A C- needs more than seven fifteenths of 60000, which is 28000, so the kills and the combo
    // alone would fall short of the mask.
    EXPECT_GE(scrGradeToNumber(grade), 7);
    EXPECT_EQ(pressUntilLeaving(), rmUnlock);
    steps(1);
    EXPECT_EQ(global.currentmask, 6);
    // A mask and a gun are both due here, and the mask screen comes first. The mask counts as
    // owned once its screen has been left.
    EXPECT_EQ(pressUntilLeaving(), rmWeaponUnlock);
    EXPECT_EQ(global.masks[6], 1);
    EXPECT_EQ(pressUntilLeaving(), rmPizzeria2) << "the chain leads through the chapter's shop";
    EXPECT_EQ(global.newgun[0], 1);
    EXPECT_EQ(global.newgun[1], 0);
    EXPECT_EQ(global.myscore, 0);  // the score family is reset for the next chapter

    // What "saves.dat" holds afterwards.
    const double total = global.totalscore;
    // Clearing the globals before loading proves that the values below come from the saved file
    // and not from memory.
    global = Globals{};
    scrLoadUnlocked();
    EXPECT_EQ(global.grade[5], scrGradeToNumber(grade));
    EXPECT_EQ(global.highscore[5], chapter);
    EXPECT_EQ(global.totalscore, total);
    EXPECT_EQ(global.masks[6], 1);
    EXPECT_EQ(global.newgun[0], 1);
    EXPECT_EQ(global.levels[6], 1);
}

}  // namespace

/*
 * Checks the readers and writers of the progress files: unlocks and scores, achievements, volume,
 * the bonus list, the chosen mask and the language index. Tests put values in the shared globals,
 * call a writer and compare the file, or write raw bytes, call a reader and compare the globals.
 * Much of the work is on bad input, where a reader must keep its defaults, stay inside its arrays
 * and log little. Because the globals outlive a call, tests often set them to wrong values first,
 * so that a reader which does nothing is noticed.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "core/startup.hpp"
#include "engine/number_text.hpp"
#include "progression/progress_files.hpp"
#include "tests/support/test_world.hpp"
#include "text/language.hpp"

namespace {

using namespace vm;

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// The layout of saves.dat is 46 lines: four lines of digits (26 masks, 20 levels, then two of 16),
// the total score, 20 grades, 20 high scores and the puzzle flag. The last 41 come from the loop,
// which puts the line break first so that the text ends without one. Only mask 0 and level 0 start
// unlocked.
std::string defaultSaves() {
    std::string t = "1" + repeat('0', 25) + "\n1" + repeat('0', 19) + "\n" + repeat('0', 16) + "\n" +
                    repeat('0', 16) + "\n0";
    for (int i = 0; i < 41; ++i) t += "\n0";
    return t;
}

class ProgressFiles : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        load("rmProgress", "size 64 64\n");
        global.bonuslist.clear();
    }
    // The optional is dereferenced without a check, so the file must exist when this is called.
    std::string read(const std::string& name) { return *save().readText(name); }
    // Writes straight into the save folder, past the save area's own writer. Binary mode keeps
    // line breaks and odd bytes exactly as given on every platform.
    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(save().root() / name, std::ios::binary) << bytes;
    }
};

TEST_F(ProgressFiles, FirstStartWritesTheDefaultFiles) {
    scrLoadUnlocked();
    scrLoadAchievements();
    EXPECT_EQ(read("saves.dat"), defaultSaves());
    // Five digit lines of 26, 9, 14, 7 and 21 entries, again with no line break at the end.
    EXPECT_EQ(read("achievements.dat"), repeat('0', 26) + "\n" + repeat('0', 9) + "\n" + repeat('0', 14) + "\n" +
                                            repeat('0', 7) + "\n" + repeat('0', 21));
    EXPECT_EQ(global.masks[0], 1);
    EXPECT_EQ(global.levels[0], 1);
    EXPECT_EQ(global.levels[1], 0);
}

TEST_F(ProgressFiles, SavesRoundTripAndKeepsOnlyTheStoredEntries) {
    scrLoadUnlocked();
    global.masks[25] = 1;
    global.levels[19] = 1;
    global.levels[20] = 1;  // reached, but not stored
    global.newgun[15] = 1;
    // The arrays have 22 levels and 17 guns, but the file holds 20 and 16 digits; index 16 is
    // therefore the first gun that isn't stored.
    global.newgun[16] = 1;
    global.letter[3] = 1;
    global.totalscore = 123456;
    global.grade[0] = 15;
    global.highscore[19] = 98765;
    global.puzzledone = 1;
    scrSaveUnlocked();
    const auto lines = *save().readLines("saves.dat");
    ASSERT_EQ(lines.size(), 46u);
    // lines counts from 0: four digit lines and the total take 0 to 4, so the first grade is
    // lines[5] and the last high score lines[44].
    EXPECT_EQ(lines[5], "15") << "a grade of 15 in the first chapter";
    EXPECT_EQ(read("saves.dat").back(), '1') << "no line break after the last line";

    // The globals still hold the values set above, so entries 20 and 16 can only come back as 0 if
    // the reader resets its arrays before it fills them.
    scrLoadUnlocked();
    EXPECT_EQ(global.masks[25], 1);
    EXPECT_EQ(global.levels[19], 1);
    EXPECT_EQ(global.levels[20], 0);
    EXPECT_EQ(global.newgun[15], 1);
    EXPECT_EQ(global.newgun[16], 0);
    EXPECT_EQ(global.letter[3], 1);
    EXPECT_EQ(global.totalscore, 123456);
    EXPECT_EQ(global.highscore[19], 98765);
    EXPECT_EQ(global.puzzledone, 1);
}

// A round score is written in digits, as a player reading the file expects; an older file that held the
// exponent form still reads.
TEST_F(ProgressFiles, ScoresAreWrittenInPlainDigitsAndOldExponentsStillRead) {
    scrLoadUnlocked();
    // A round number is the case to watch: the shortest form of 100000 given by std::to_chars is
    // 1e+05.
    global.totalscore = 100000;
    global.highscore[0] = 2500000;
    global.highscore[1] = 0.5;
    scrSaveUnlocked();
    const auto lines = *save().readLines("saves.dat");
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[4], "100000");
    // High scores start after 4 digit lines, 1 total and 20 grades, at index 25.
    EXPECT_EQ(lines[25], "2500000");
    EXPECT_EQ(lines[26], "0.5");

    std::string old = defaultSaves();
    // The first line that is a lone 0 is the total, because the digit lines before it are longer.
    // The match takes in both line breaks, so both are put back.
    old.replace(old.find("\n0\n"), 3, "\n1e+05\n");  // line 5: the total
    writeRaw("saves.dat", old);
    scrLoadUnlocked();
    EXPECT_EQ(global.totalscore, 100000);

    // The other writers of numbers share the one form.
    EXPECT_EQ(number_text(1e5), "100000");
    EXPECT_EQ(number_text(123456789012.0), "123456789012");
    EXPECT_EQ(number_text(-0.25), "-0.25");
    // The file holds percent, so 1000 is written as 100000.
    global.mvol = 1000;  // out of the slider's range, still written in digits
    scrSaveVol();
    EXPECT_EQ(read("volume.dat").substr(0, 7), "100000\n");
}

// Every reader meets each kind of damage with its defaults, one warning at most, and no crash.
TEST_F(ProgressFiles, DamagedFilesGiveTheDefaults) {
    struct Case {
        const char* what;
        std::string bytes;  // empty with dir: a directory stands in the file's place
        bool dir = false;
    };
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    std::string binary("\x00\xff\x13\x80\x01\x02\n\x7f\xfe", 9);
    const std::vector<Case> cases = {
        {"empty", ""},
        {"short", "1111"},
        {"long", repeat('1', 400) + "\n" + repeat('1', 400) + "\n" + repeat('7', 1000) + "\n" + repeat('\n', 60)},
        {"binary", binary},
        {"a directory", "", true},
    };
    for (const Case& c : cases) {
        for (const char* file : {"saves.dat", "achievements.dat", "volume.dat", "lang.meow"}) {
            // remove_all clears a file as well as a directory, so what the case before left in
            // this place doesn't matter.
            std::filesystem::remove_all(save().root() / file);
            if (c.dir) std::filesystem::create_directory(save().root() / file);
            else writeRaw(file, c.bytes);
        }
        test::LogCapture log;
        // Every mask and gun is set to 1 first, so that a 0 afterwards shows the reader really put
        // the default back.
        global.masks.assign(kMasks, 1.0);
        global.usedgun.assign(9, 1.0);
        global.mvol = global.svol = 1;
        global.language = languageList();
        scrLoadUnlocked();
        scrLoadAchievements();
        scrLoadVol();
        const double lang = readLanguageIndex();
        const std::string what = c.what;
        EXPECT_EQ(global.masks.size(), kMasks) << what;
        EXPECT_EQ(global.levels.size(), 22u) << what;
        EXPECT_EQ(global.newgun.size(), 17u) << what;
        // Mask 0 is left out because its default is 1. The long and short cases are left out
        // because their first line holds valid digits, which are read.
        for (std::size_t i = 1; i < kMasks; ++i)
            if (what != "long" && what != "short") { EXPECT_EQ(global.masks[i], 0) << what << " mask " << i; }
        if (what == "short") {
            EXPECT_EQ(global.masks[3], 1) << "the digits there are read";
            EXPECT_EQ(global.masks[4], 0) << "the rest keeps its default";
        }
        if (what == "long") { EXPECT_EQ(global.newgun[16], 0) << "a long line stops at its array's end"; }
        // In the short case the only line belongs to the masks, so the line for the guns is absent
        // and they all go to 0.
        for (double f : global.usedgun)
            if (what != "long") { EXPECT_EQ(f, 0) << what; }
        EXPECT_EQ(global.mvol, 1) << what;
        EXPECT_EQ(global.svol, 1) << what;
        EXPECT_EQ(lang, 0) << what;
        EXPECT_LE(log.count("saves.dat"), 1) << what;
        EXPECT_LE(log.count("achievements.dat"), 1) << what;
        // Other damage must give exactly one warning for saves.dat. For an empty file or a
        // directory the test only asks for no more than one.
        if (!c.dir && what != "empty") { EXPECT_EQ(log.count("saves.dat"), 1) << what << ": one warning"; }
    }
}

TEST_F(ProgressFiles, LongLinesNeverReachPastTheirArrays) {
    // Seven digit lines of 60 characters, numbers that are not numbers, and more lines than the layout.
    std::string t;
    for (int i = 0; i < 4; ++i) t += repeat('1', 60) + "\n";
    // A number must fill its whole line: 12x gives the default and not 12. The file then runs to
    // 65 lines, and those past the 46th are ignored.
    t += "12x\n";
    for (int i = 0; i < 60; ++i) t += "3\n";
    writeRaw("saves.dat", t);
    scrLoadUnlocked();
    EXPECT_EQ(global.masks.size(), kMasks);
    EXPECT_EQ(global.letter.size(), 16u);
    EXPECT_EQ(global.levels[19], 1);
    EXPECT_EQ(global.levels[20], 0);
    EXPECT_EQ(global.totalscore, 0) << "not a number: the default";
    EXPECT_EQ(global.grade[0], 3);
    // The puzzle flag is taken as the number on its line, so 3 stays 3 and isn't turned into 1.
    EXPECT_EQ(global.puzzledone, 3);
}

TEST_F(ProgressFiles, AGradeOutsideTheGradeTablesKeepsItsDefault) {
    // Lines 6 to 25 are the chapters' grades, indexes into the grade tables.
    std::string t;
    for (int i = 0; i < 4; ++i) t += "0\n";
    t += "0\n";
    // These are the grades of chapters 0 to 4: one above the top index 15, one negative, one
    // fraction, then the two ends of the valid range.
    for (const char* g : {"16", "-1", "2.5", "15", "0"}) t += std::string(g) + "\n";
    for (int i = 10; i < 46; ++i) t += "0\n";
    writeRaw("saves.dat", t);
    scrLoadUnlocked();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(global.grade[c], 0) << "chapter " << c;
    EXPECT_EQ(global.grade[3], 15);
}

TEST_F(ProgressFiles, BonusListRoundTrips) {
    for (const std::vector<std::string>& list :
         {std::vector<std::string>{"Execution", "Door Slam", "3x combo"}, std::vector<std::string>{}}) {
        global.bonuslist = list;
        scrSaveBonusList();
        std::string expected;
        for (const auto& e : list) expected += e + "\n";
        EXPECT_EQ(read("stats.sav"), expected);
        // The stale entry proves that loading replaces the list; with the empty list, the file is
        // empty and the entry must still go.
        global.bonuslist = {"stale"};
        scrLoadBonusList();
        EXPECT_EQ(global.bonuslist, list);
    }
}

// Each entry is drawn on the score screen: the list keeps to what a level can hold, and says where it stopped.
TEST_F(ProgressFiles, ABonusListBeyondWhatALevelHoldsIsCut) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t entries;
        const char* logged;
    };
    std::string many;
    for (std::size_t i = 0; i < kMaxBonuses + 10; ++i) many += "Execution\n";
    // The limits act differently. A file that is too large is refused whole, so even its good
    // first entry is lost. A bad label drops only its own line, so Door Slam after it still
    // counts, giving 2. Too many entries keep the first kMaxBonuses.
    const Case cases[] = {
        {"an 8 MB entry", "Execution\n" + repeat('x', 8u << 20) + "\n", 0, "stats.sav: larger than"},
        {"a long entry", "Execution\n" + repeat('x', kMaxBonusLabel + 1) + "\nDoor Slam\n", 2,
         "stats.sav:2: not a bonus label"},
        {"bytes that are not text", "Execution\n\xff\xfe\n", 1, "stats.sav:2: not a bonus label"},
        {"too many entries", many, kMaxBonuses, "more than 4096 bonuses"},
    };
    for (const Case& c : cases) {
        writeRaw("stats.sav", c.bytes);
        test::LogCapture log;
        scrLoadBonusList();
        EXPECT_EQ(global.bonuslist.size(), c.entries) << c.what;
        EXPECT_EQ(log.count(c.logged), 1) << c.what << ": " << ::testing::PrintToString(log.lines);
    }
}

// Scores are turned into whole numbers on the score screens: a huge one keeps its default.
TEST_F(ProgressFiles, ANumberBeyondAnyScoreKeepsItsDefault) {
    std::string t;
    for (int i = 0; i < 4; ++i) t += "0\n";
    t += "1e300\n";
    for (int i = 5; i < 25; ++i) t += "0\n";
    t += "-5e15\n12\n";
    for (int i = 27; i < 46; ++i) t += "0\n";
    writeRaw("saves.dat", t);
    test::LogCapture log;
    scrLoadUnlocked();
    EXPECT_EQ(global.totalscore, 0);
    EXPECT_EQ(global.highscore[0], 0);
    EXPECT_EQ(global.highscore[1], 12);
    EXPECT_EQ(log.count("saves.dat: line 5 is beyond 1000000000"), 1) << ::testing::PrintToString(log.lines);
}

TEST_F(ProgressFiles, MaskFileChoosesTheMaskOrKeepsTheWornOne) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        double expected;
    };
    // The worn mask is 4, so 4 means that the file was not used. The value 26 is one past the last
    // mask, and a fraction is refused, not rounded.
    const Case cases[] = {
        {"written by the menu", std::nullopt, 7}, {"missing", std::nullopt, 4}, {"no number", "owl", 4},
        {"out of range", "26", 4},                {"fraction", "2.5", 4},       {"chosen", "12", 12},
    };
    for (const Case& c : cases) {
        save().remove("mask.nfo");
        global.maskindex = 4;
        // The first two cases both have no file text, and only this label tells them apart;
        // changing the label here or in the table alone would make the case fail.
        if (std::string(c.what) == "written by the menu") scrSaveMask(7);
        else if (c.file) writeRaw("mask.nfo", *c.file);
        scrLoadMask();
        EXPECT_EQ(global.maskindex, c.expected) << c.what;
        EXPECT_EQ(global.maskon, 1) << c.what;
    }
}

// A writer stopped between writing its temporary file and renaming it over the old one leaves the old file.
TEST_F(ProgressFiles, InterruptedWritersLeaveTheOldFileWhole) {
    // On a first start these two readers write the default files, so all five files exist before
    // their contents are noted.
    scrLoadUnlocked();
    scrLoadAchievements();
    global.bonuslist = {"Execution"};
    scrSaveBonusList();
    scrSaveMask(3);
    global.mvol = 0.57;
    scrSaveVol();
    const std::vector<std::string> files = {"saves.dat", "achievements.dat", "stats.sav", "mask.nfo", "volume.dat"};
    std::vector<std::string> before;
    for (const auto& f : files) before.push_back(read(f));

    // The globals are changed for all five writers, so a write that did go through would show up
    // as a different file.
    global.masks.assign(kMasks, 1.0);
    global.usedmask.assign(26, 1.0);
    global.bonuslist = {"A", "B"};
    global.mvol = 0.1;
    // The flag is static and outlasts this test, so it has to be cleared again below, or later
    // writes would be stopped too.
    SaveArea::failBeforeRenameForTest = true;
    {
        test::LogCapture quiet;
        scrSaveUnlocked();
        scrSaveAchievements();
        scrSaveBonusList();
        scrSaveMask(9);
        scrSaveVol();
    }
    SaveArea::failBeforeRenameForTest = false;
    for (std::size_t i = 0; i < files.size(); ++i) { EXPECT_EQ(read(files[i]), before[i]) << files[i]; }
}

TEST_F(ProgressFiles, VolumeFileLines) {
    struct Case {
        const char* text;
        double mvol, svol;
    };
    // Each line is a percentage read by itself. A missing, empty, unreadable or out-of-range line
    // leaves its own volume at the 1 set before, while the other line still counts: an empty line
    // and then 30 gives 1 and 0.3.
    const Case cases[] = {{"57\n100", 0.57, 1}, {"0\n0", 0, 0}, {"50", 0.5, 1}, {"\n30", 1, 0.3},
                          {"150\n-5", 1, 1},    {"abc\n20", 1, 0.2}};
    for (const Case& c : cases) {
        writeRaw("volume.dat", c.text);
        global.mvol = global.svol = 1;
        test::LogCapture quiet;
        scrLoadVol();
        EXPECT_DOUBLE_EQ(global.mvol, c.mvol) << c.text;
        EXPECT_DOUBLE_EQ(global.svol, c.svol) << c.text;
    }
    // In floating point 0.57 * 100 is slightly below 57, so cutting off the fraction would write
    // 56; the value must be rounded.
    global.mvol = 0.57;
    global.svol = 1;
    scrSaveVol();
    EXPECT_EQ(read("volume.dat"), "57\n100");
}

}  // namespace

#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/save_area.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

TEST(SaveArea, RefusesNamesThatLeaveTheFolder) {
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "..hidden", "c:x", "/etc/passwd"})
        EXPECT_FALSE(SaveArea::validName(bad)) << bad;
    for (const char* good : {"saves.dat", "tempsave.sav", "lang.meow", "skip", "mobile_config.json"})
        EXPECT_TRUE(SaveArea::validName(good)) << good;

    test::TempDir dir;
    SaveArea s(dir.path());
    EXPECT_FALSE(s.writeText("../escape", "x"));
    EXPECT_NE(s.lastError().find("refused"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
    auto r = s.readText("../../etc/passwd");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("refused"), std::string::npos);
}

TEST(SaveArea, TextLinesJsonAndMarkers) {
    test::TempDir dir;
    SaveArea s(dir.path());
    EXPECT_TRUE(s.writeLines("keys.txt", {"87", "65"}));
    auto lines = s.readLines("keys.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"87", "65"}));
    EXPECT_TRUE(s.writeJson("a.json", nlohmann::json{{"k", 1}}));
    EXPECT_EQ((*s.readJson("a.json"))["k"], 1);
    EXPECT_FALSE(s.exists("skip"));
    EXPECT_TRUE(s.touch("skip"));
    EXPECT_TRUE(s.exists("skip"));
    EXPECT_TRUE(s.remove("skip"));
    EXPECT_FALSE(s.exists("skip"));
}

TEST(SaveArea, MissingAndMalformedFilesAreReportedNotThrown) {
    test::TempDir dir;
    SaveArea s(dir.path());
    auto missing = s.readText("nothing.dat");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error.empty());
    std::ofstream(dir.path() / "broken.json") << "{\"a\": [1, 2";
    auto broken = s.readJson("broken.json");
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("not valid JSON"), std::string::npos);
}

TEST(SaveArea, AWriteInterruptedBeforeItsRenameLeavesTheOldFileWhole) {
    test::TempDir dir;
    SaveArea s(dir.path());
    ASSERT_TRUE(s.writeText("saves.dat", "old contents\n"));
    SaveArea::failBeforeRenameForTest = true;
    EXPECT_FALSE(s.writeText("saves.dat", "new"));
    SaveArea::failBeforeRenameForTest = false;
    EXPECT_EQ(*s.readText("saves.dat"), "old contents\n");
    // The next write goes through and replaces the leftover temporary file.
    EXPECT_TRUE(s.writeText("saves.dat", "new"));
    EXPECT_EQ(*s.readText("saves.dat"), "new");
}

// Queued writes land in order on the area's writer; a read waits for them, and each outcome is told on the
// caller's thread once asked for.
TEST(SaveArea, QueuedWritesLandInOrderReadsWaitForThemAndOutcomesComeBackToTheCaller) {
    test::TempDir dir;
    SaveArea s(dir.path());
    std::vector<std::pair<std::string, bool>> told;
    const auto caller = std::this_thread::get_id();
    auto tell = [&](std::string what) {
        return [&told, caller, what](bool landed) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            told.emplace_back(what, landed);
        };
    };
    std::filesystem::create_directory(dir.path() / "taken");  // a folder where a file should go
    s.writeTextLater("slot.sav", std::string(1 << 20, 'a'), tell("first"));
    s.writeLinesLater("slot.sav", {"1", "2"}, tell("second"));
    s.writeTextLater("taken", "x", tell("in the way"));
    s.writeTextLater("../out", "x", tell("refused"));
    ASSERT_EQ(told.size(), 1u) << "a refused name is told at once";
    EXPECT_EQ(told[0], std::make_pair(std::string("refused"), false));
    EXPECT_EQ(*s.readText("slot.sav"), "1\n2\n") << "the read waited for both writes, the later one last";
    s.finishWrites();
    const std::vector<std::pair<std::string, bool>> all = {
        {"refused", false}, {"first", true}, {"second", true}, {"in the way", false}};
    EXPECT_EQ(told, all);
    EXPECT_NE(s.lastError().find("taken"), std::string::npos) << s.lastError();
    s.pollWrites();
    EXPECT_EQ(told.size(), all.size()) << "each outcome is told once";
}

// An area that ends (the game quitting) right after queuing writes ends only once they have landed.
TEST(SaveArea, QueuedWritesAreOnTheDiskOnceTheAreaIsGone) {
    test::TempDir dir;
    const std::string big(4 << 20, 'b');
    {
        SaveArea s(dir.path());
        for (int i = 0; i < 3; ++i) s.writeTextLater("file" + std::to_string(i), big + std::to_string(i));
    }
    SaveArea again(dir.path());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*again.readText("file" + std::to_string(i)), big + std::to_string(i));
}

// A child forked from the game (the machine player tries floors so) has no writer thread of its parent's:
// its own writes still land, and the parent's go on.
TEST(SaveArea, AForkedChildWritesThroughAWriterOfItsOwn) {
    test::TempDir dir;
    SaveArea s(dir.path());
    s.writeTextLater("before", "parent");
    s.finishWrites();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);  // a child whose writes never land ends here rather than hanging the test
        s.writeTextLater("child", "child");
        const auto read = s.readText("child");
        ::_exit(read && *read == "child" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    s.writeTextLater("after", "parent");
    EXPECT_EQ(*s.readText("after"), "parent");
}

}  // namespace

#include <fstream>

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

}  // namespace

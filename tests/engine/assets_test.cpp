/*
 * Writes small JSON asset lists and a room order into a temporary folder, loads them, and checks
 * both what was kept and what was reported. The first test calls the list reader and the sprite
 * parser directly; the later ones fill a DataDir and load a whole Assets from it. Bad entries are
 * expected to produce messages while the rest still loads. The last test compares the loaded
 * names, position by position, with arrays like those built into the program.
 */
#include <fstream>

#include "engine/assets.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

TEST(Assets, ListsOfOneKindAreMergedAndANameGivenTwiceIsAnError) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sprites");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before anything reads it.
    std::ofstream(dir.path() / "sprites" / "a.json") << R"({"sprB": {"frames": 3, "w": 8, "h": 4, "mask": [1, 1, 7, 3]}})";
    std::ofstream(dir.path() / "sprites" / "b.json") << R"({"sprA": {}})";
    std::string error;
    auto all = readAssetLists(dir.path() / "sprites", error);
    ASSERT_TRUE(all) << error;
    // sprA comes from b.json, the second file, so merging in file order would put sprB first.
    EXPECT_EQ(all->begin().key(), "sprA");  // by name, whatever the file
    SpriteInfo b = parseSprite("sprB", (*all)["sprB"]);
    EXPECT_EQ(b.frames, 3);
    EXPECT_EQ(b.xorigin, 4);  // the centre unless given
    EXPECT_EQ(b.mask.right, 7);

    std::ofstream(dir.path() / "sprites" / "c.json") << R"({"sprA": {"frames": 2}})";
    EXPECT_FALSE(readAssetLists(dir.path() / "sprites", error));
    EXPECT_NE(error.find("sprA is also listed"), std::string::npos) << error;
    // Reopening c.json truncates it, so the duplicate sprA is gone and the broken JSON is the only
    // fault left.
    std::ofstream(dir.path() / "sprites" / "c.json") << "[1,";
    EXPECT_FALSE(readAssetLists(dir.path() / "sprites", error));
    EXPECT_NE(error.find("c.json: not valid JSON"), std::string::npos) << error;
}

// A data folder with one sprite list, the fonts and the room order, for the load tests below.
struct DataDir {
    test::TempDir dir;
    DataDir(const std::string& sprites, const std::string& order) {
        // An ofstream does not create missing folders and fails silently, so these must exist
        // before the lists are written.
        for (const char* d : {"sprites", "sounds", "fonts", "rooms"}) std::filesystem::create_directories(dir.path() / d);
        std::ofstream(dir.path() / "sprites" / "a.json") << sprites;
        // The size is a string, so each load through this struct reports a font error; tests
        // therefore search the returned text instead of expecting it to be empty.
        std::ofstream(dir.path() / "fonts" / "fonts.json") << R"({"Font0": {"number": 0, "face": "x.ttf", "size": "big"}})";
        std::ofstream(dir.path() / "rooms" / "order.txt") << order;
    }
    std::string load(Assets& a) {
        std::string errors;
        a.load(dir.path(), &errors);
        return errors;
    }
};

// Only the faulty field falls back: sprA gets 1 frame but keeps width 8, sprB keeps 2 frames but
// gets width 16. Each sprC value is within its own limit; only the product, 1024 x 4096 x 4096, is
// too large.
TEST(Assets, AWrongTypeIsReportedWithItsFileAndTheSpriteKeepsItsPlace) {
    DataDir data(R"({"sprA": {"frames": "16", "w": 8}, "sprB": {"frames": 2, "w": 1e9, "mask": "all", "shape": 3},
                    "sprC": {"frames": 1024, "w": 4096, "h": 4096}})",
                 "rmA\n../../outside\nrmB\n");
    Assets a;
    const std::string errors = data.load(a);
    const std::string file = (data.dir.path() / "sprites" / "a.json").string();
    for (const std::string& want : {file + ": sprA: frames must be a whole number from 1 to 1024, got \"16\"",
                                    file + ": sprB: w must be a whole number from 1 to 4096, got 1000000000.0",
                                    file + ": sprB: mask must be [left, top, right, bottom]", file + ": sprB: shape must be",
                                    file + ": sprC: frames x w x h is more than 16777216 pixels",
                                    std::string("fonts.json: Font0: size has the wrong type or range"),
                                    std::string("\"../../outside\" is not a room name")})
        EXPECT_NE(errors.find(want), std::string::npos) << want << "\n" << errors;
    ASSERT_EQ(a.sprites().size(), 3u);
    EXPECT_EQ(a.sprite(a.findSprite("sprA"))->frames, 1);
    EXPECT_EQ(a.sprite(a.findSprite("sprA"))->width, 8);
    EXPECT_EQ(a.sprite(a.findSprite("sprB"))->frames, 2);
    EXPECT_EQ(a.sprite(a.findSprite("sprB"))->width, 16);
    EXPECT_EQ(a.fonts().at(0).size, 12);
    EXPECT_EQ(a.findRoom("rmB").index, 2);  // the bad name keeps its place, so later rooms keep theirs
}

TEST(Assets, ALinkLoopInAListFolderIsReportedNotThrown) {
    DataDir data("{}", "rmA\n");
    // The link targets are relative, so b.json and c.json point at each other inside the sprites
    // folder.
    std::filesystem::create_symlink("b.json", data.dir.path() / "sprites" / "c.json");
    std::filesystem::create_symlink("c.json", data.dir.path() / "sprites" / "b.json");
    Assets a;
    std::string errors;
    EXPECT_NO_THROW(errors = data.load(a));
    EXPECT_NE(errors.find("b.json: Too many levels of symbolic links"), std::string::npos) << errors;
}

TEST(Assets, ListsThatDifferFromTheCompiledNamesAreNamed) {
    DataDir data(R"({"sprA": {}, "sprC": {}})", "rmA\nrmExtra\nrmB\n");
    Assets a;
    data.load(a);
    // The name arrays end with nullptr, which is how their length is found.
    const char* const sprites[] = {"sprA", "sprB", nullptr};
    const char* const none[] = {nullptr};
    const char* const fonts[] = {"Font0", nullptr};
    const char* const rooms[] = {"rmA", "rmB", nullptr};
    const char* const sameRooms[] = {"rmA", "rmExtra", "rmB", nullptr};
    const char* const sameSprites[] = {"sprA", "sprC", nullptr};
    EXPECT_EQ(compiled_names_difference(a, sameSprites, none, fonts, sameRooms), "");
    // Only the first mismatch of a kind is reported: room 2 differs as well, rmB against nothing,
    // but room 1 alone is named.
    EXPECT_EQ(compiled_names_difference(a, sprites, none, fonts, rooms),
              "sprite 1 is \"sprC\" in the data but \"sprB\" in this build (2 listed, 2 built)\n"
              "room 1 is \"rmExtra\" in the data but \"rmB\" in this build (3 listed, 2 built)\n");
    const char* const oneFont[] = {"Font0", "Font1", nullptr};
    EXPECT_EQ(compiled_names_difference(a, sameSprites, none, oneFont, sameRooms),
              "font 1 is nothing in the data but \"Font1\" in this build (1 listed, 2 built)\n");
}

}  // namespace

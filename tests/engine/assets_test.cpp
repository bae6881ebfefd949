#include <fstream>

#include "engine/assets.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

TEST(Assets, ListsOfOneKindAreMergedAndANameGivenTwiceIsAnError) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sprites");
    std::ofstream(dir.path() / "sprites" / "a.json") << R"({"sprB": {"frames": 3, "w": 8, "h": 4, "mask": [1, 1, 7, 3]}})";
    std::ofstream(dir.path() / "sprites" / "b.json") << R"({"sprA": {}})";
    std::string error;
    auto all = readAssetLists(dir.path() / "sprites", error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->begin().key(), "sprA");  // by name, whatever the file
    SpriteInfo b = parseSprite("sprB", (*all)["sprB"]);
    EXPECT_EQ(b.frames, 3);
    EXPECT_EQ(b.xorigin, 4);  // the centre unless given
    EXPECT_EQ(b.mask.right, 7);

    std::ofstream(dir.path() / "sprites" / "c.json") << R"({"sprA": {"frames": 2}})";
    EXPECT_FALSE(readAssetLists(dir.path() / "sprites", error));
    EXPECT_NE(error.find("sprA is also listed"), std::string::npos) << error;
    std::ofstream(dir.path() / "sprites" / "c.json") << "[1,";
    EXPECT_FALSE(readAssetLists(dir.path() / "sprites", error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

}  // namespace

/*
 * Writes real files, links and FIFOs into a temporary folder and checks how untrusted input is
 * read and how the save area writes. The first tests call the reader, the JSON depth check and the
 * UTF-8 check directly; the SaveArea tests then expect the same refusals through its own read
 * methods. A refused read comes back as an empty result with an error text rather than as an
 * exception. The write tests also depend on constructing a SaveArea, which clears leftover
 * temporary files.
 */
#include <fstream>

#include <sys/stat.h>

#include "engine/outside_file.hpp"
#include "engine/save_area.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;
namespace fs = std::filesystem;

TEST(OutsideFile, OnlyRegularFilesWithinTheirSizeAreRead) {
    test::TempDir dir;
    const fs::path d = dir.path();
    std::ofstream(d / "ok.txt") << "hello";
    fs::create_symlink(d / "ok.txt", d / "link.txt");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", d / "zero");
    fs::create_directory(d / "folder");
    std::ofstream(d / "big.txt") << std::string(2000, 'x');

    EXPECT_EQ(*read_outside_file(d / "ok.txt"), "hello");
    EXPECT_EQ(*read_outside_file(d / "link.txt"), "hello");  // a link to a regular file is that file
    struct Case {
        const char* name;
        const char* error;
    };
    // A FIFO would block for ever, /dev/zero would read without end.
    for (const Case& c : {Case{"fifo", "not a regular file"}, Case{"zero", "not a regular file"},
                          Case{"folder", "not a regular file"}, Case{"big.txt", "larger than 1000 bytes"},
                          Case{"nothing", "missing"}}) {
        // The limit of 1000 matters only for big.txt, which holds 2000 bytes; the other names must
        // fail before their size counts.
        auto r = read_outside_file(d / c.name, 1000);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(OutsideFile, JsonIsParsedToABoundedDepth) {
    // Far beyond the default limit of 64, so depth has to be refused before a recursive parse
    // could exhaust the stack. The brackets balance, which leaves depth as the only fault.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto r = parse_outside_json(deep, "mobile_config.json");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "mobile_config.json: nested deeper than 64 levels");
    // Brackets inside strings are text, and the deepest our files go parses.
    const std::string fine = R"({"a": "[[[[{{{{\"[", "b": )" + std::string(64, '[') + std::string(64, ']') + "}";
    EXPECT_TRUE(json_too_deep(R"({"s": ")" + std::string(500, '[') + R"("})") == std::nullopt);
    // The object is one level and the 64 arrays make 65, so a limit of 65 is inclusive. The
    // escaped quote in "a" must not end the string, or the bracket after it would be counted.
    EXPECT_FALSE(json_too_deep(fine, 65));
    EXPECT_TRUE(parse_outside_json(fine, "x", 65));
    // Shallow but unclosed: a syntax error is also reported through the result, not thrown.
    EXPECT_FALSE(parse_outside_json("{\"a\": 1", "x"));
}

TEST(OutsideFile, Utf8IsCheckedStrictly) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The lone e9 is a Latin-1 letter, which in UTF-8 opens a three-byte sequence that never
    // comes; c3 is cut short in the same way. f4 90 80 80 would be U+110000, one past the last
    // code point.
    for (const Case& c : {Case{"plain", true}, Case{"caf\xc3\xa9", true}, Case{"\xe2\x82\xac \xf0\x9f\x98\x80", true},
                          Case{"caf\xe9", false}, Case{"\xc3", false}, Case{"\xc0\xaf", false} /* overlong */,
                          Case{"\xed\xa0\x80", false} /* surrogate */, Case{"\xf4\x90\x80\x80", false},
                          Case{"\xff", false}})
        EXPECT_EQ(valid_utf8(c.text), c.ok) << c.text;
}

TEST(SaveArea, ReadsRefuseFilesThatAreNotRegularOrTooLarge) {
    test::TempDir dir;
    SaveArea s(dir.path());
    ASSERT_EQ(::mkfifo((dir.path() / "tempsave.sav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "globals1.json");
    EXPECT_FALSE(s.readLines("tempsave.sav"));
    EXPECT_FALSE(s.readJson("globals1.json"));
    // This is broken JSON as well as too deep; expecting the depth message shows that depth is
    // checked before syntax.
    std::ofstream(dir.path() / "a.json") << std::string(100, '{');
    auto deep = s.readJson("a.json");
    EXPECT_NE(deep.error.find("a.json: nested deeper"), std::string::npos) << deep.error;
    std::ofstream(dir.path() / "b.txt") << "12345";
    // Five bytes against a limit of four: the read fails instead of returning a shortened text.
    EXPECT_FALSE(s.readText("b.txt", 4));
}

TEST(SaveArea, TheTemporaryFileFollowsNoLinkAndNothingBlocksIt) {
    test::TempDir dir;
    const fs::path victim = dir.path() / "victim";
    std::ofstream(victim) << "keep";
    {
        // Constructed before the link and folder are planted, because a constructor clears
        // leftovers and could remove the link before a write meets it.
        SaveArea s(dir.path());
        // What a fixed temporary name would meet: a planted link and a folder of that name.
        fs::create_symlink(victim, dir.path() / "saves.dat.tmp~");
        fs::create_directory(dir.path() / "volume.dat.tmp~");
        EXPECT_TRUE(s.writeText("saves.dat", "mine")) << s.lastError();
        EXPECT_TRUE(s.writeText("volume.dat", "5")) << s.lastError();
        EXPECT_EQ(*s.readText("saves.dat"), "mine");
        EXPECT_EQ(*s.readText("volume.dat"), "5");
        EXPECT_EQ(*read_outside_file(victim), "keep");
        // The switch is static and so shared by every SaveArea; left on, it would make later
        // writes fail too.
        SaveArea::failBeforeRenameForTest = true;
        EXPECT_FALSE(s.writeText("saves.dat", "torn"));
        SaveArea::failBeforeRenameForTest = false;
    }
    // The next start clears what interrupted writes left, without following the link.
    SaveArea again(dir.path());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"saves.dat", "victim", "volume.dat", "volume.dat.tmp~"}));
    EXPECT_EQ(*read_outside_file(victim), "keep");
}

TEST(SaveArea, JsonWithTextThatIsNotUtf8IsWrittenNotThrown) {
    test::TempDir dir;
    SaveArea s(dir.path());
    // By default nlohmann::json throws when it dumps a string that is not valid UTF-8, so the
    // write has to replace the stray e9 byte.
    EXPECT_TRUE(s.writeJson("globals1.json", nlohmann::json{{"leveltitle", "caf\xe9"}}));
    auto back = s.readJson("globals1.json");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ((*back)["leveltitle"], "caf\xef\xbf\xbd");  // the replacement character
}

}  // namespace

/*
 * Checks three developer tools: the sprite size report, the sandbox's mouse buttons and the sprite
 * export. The report is parsed back into numbers and compared before and after sprites are removed
 * or added. The sandbox tests press a button for a single step and count the objects it made, over
 * many presses where the outcome is random. The export tests build their own World on the SDL
 * backend, then count and read the .bmp files left on disk.
 */
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/combat.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "levels/dev_tools.hpp"
#include "tests/player/player_world.hpp"
#include "tests/support/sdl_support.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The report's four lines as numbers: sprites, frames, pixels, centimetres.
std::vector<double> report() {
    // Each number is the text between the end of the previous unit and the next unit, so "12
    // sprites#34 subimages" gives 12, then 34. The units must come in this order, as each search
    // starts where the last one ended.
    const std::string text = scrCountSpritesSize();
    std::vector<double> v;
    std::size_t at = 0;
    for (const char* unit : {" sprites", " subimages", " pixels", " cm in print"}) {
        const std::size_t end = text.find(unit, at);
        EXPECT_NE(end, std::string::npos) << unit << " in " << text;
        // An ASSERT cannot be used in a function that returns a value. Four zeros keep the
        // callers' r[0] to r[3] in range after the failure.
        if (end == std::string::npos) return {0, 0, 0, 0};
        v.push_back(std::stod(text.substr(at, end - at)));
        at = end + std::string(unit).size() + 1;  // past the "#"
    }
    return v;
}

SpriteInfo box(const std::string& name, int w, int h, int frames) {
    SpriteInfo s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.frames = frames;
    return s;
}

class DevTools : public PlayerWorld {};

TEST_F(DevTools, TheSpriteReportCountsSpritesBelowOneThousandOnly) {
    // Enough sprites that the report's bound falls inside the table, whatever the game holds.
    std::vector<SpriteId> filler;
    // Entry 999 has to exist for the removal below. A table that already holds 1000 entries or
    // more gets no filler.
    while (int(assets().sprites().size()) < 1000)
        filler.push_back(assets().addSprite(box("sprFiller" + std::to_string(filler.size()), 1, 1, 1)));
    const std::vector<double> r0 = report();
    // Pixels to side to inches to centimetres: 90000 pixels give a side of 300, which is one inch
    // or 2.54 cm.
    EXPECT_NEAR(r0[3], std::sqrt(r0[2]) * 2.54 / 300, 1e-5) << "the side of a square print at 300 dpi";
    // The last one counted is taken out of the table: it goes from every line.
    const SpriteId last(999);
    // A copy, taken before the removal, so that the expected differences do not depend on what the
    // table keeps of a removed sprite.
    const SpriteInfo info = assets().sprites()[last.index];
    ASSERT_FALSE(info.removed);
    assets().removeSprite(last);
    const std::vector<double> r1 = report();
    EXPECT_EQ(r1[0], r0[0] - 1) << "a deleted sprite is skipped";
    EXPECT_EQ(r1[1], r0[1] - info.frames);
    EXPECT_EQ(r1[2], r0[2] - double(info.width) * info.height * info.frames);
    // Past number 999 nothing counts, however large.
    assets().addSprite(box("sprBeyondTheReport", 1000, 1000, 8));
    // The whole vector is compared, so the 8 million extra pixels would show in three of the four
    // numbers. It also needs the new sprite to get a number above 999 and not the place just
    // freed.
    EXPECT_EQ(report(), r1);
}

// The sandbox's two buttons, counted on the frame of the press.
class Sandbox : public PlayerWorld {
protected:
    // clearGore runs a step of its own, so it comes before the button goes down; otherwise that
    // step would use up the press. The button is released after the counted step, so the next call
    // starts with it up.
    std::map<std::string, int> press(MouseButton b) {
        w().input().mouseRoomX = 200;
        w().input().mouseRoomY = 150;
        clearGore();
        w().input().setMouse(b, true);
        steps(1);
        w().input().setMouse(b, false);
        return counts();
    }
    // What the last press threw is swept away, so that the next count is of one press alone.
    void clearGore() {
        // The null pointer only carries the type to sweep and is never dereferenced.
        auto sweep = [&](auto* kind) {
            using T = std::remove_pointer_t<decltype(kind)>;
            for (T* p : w().all<T>()) p->instance_destroy();
        };
        sweep((objBloodDrop*)nullptr), sweep((objBloodCut*)nullptr), sweep((objBloodSplat*)nullptr);
        sweep((objGuts2*)nullptr), sweep((objBloodSmoke*)nullptr), sweep((objBloodHit*)nullptr);
        sweep((objBrains*)nullptr), sweep((objBrainChunk2*)nullptr), sweep((objSkinPiece2*)nullptr);
        steps(1);
    }
    // These are the same nine kinds that clearGore sweeps. A kind counted here but not swept there
    // would carry over from one press to the next. Tests read the map with at(), which throws on a
    // misspelt key.
    std::map<std::string, int> counts() {
        return {{"drops", count<objBloodDrop>()},   {"cuts", count<objBloodCut>()},
                {"splats", count<objBloodSplat>()}, {"guts", count<objGuts2>()},
                {"smoke", count<objBloodSmoke>()},  {"hits", count<objBloodHit>()},
                {"brains", count<objBrains>()},     {"chunks", count<objBrainChunk2>()},
                {"skin", count<objSkinPiece2>()}};
    }
};

TEST_F(Sandbox, TheRightButtonThrowsBloodAndNowAndThenGuts) {
    load("rmSandbox", "size 640 480\nat 0 0 objBulleter\n");
    int withGuts = 0;
    const int n = 60;
    for (int i = 0; i < n; ++i) {
        const auto made = press(MouseButton::Right);
        EXPECT_EQ(made.at("drops"), 22);
        EXPECT_EQ(made.at("cuts"), 3);
        EXPECT_GE(made.at("splats"), 2);
        EXPECT_LE(made.at("splats"), 4);
        EXPECT_TRUE(made.at("guts") == 0 || made.at("guts") == 8) << made.at("guts");
        withGuts += made.at("guts") == 8;
        // These three kinds belong to the left button's throws. The counts cannot be negative, so
        // a sum of 0 means that each of them is 0.
        EXPECT_EQ(made.at("smoke") + made.at("hits") + made.at("brains"), 0);
    }
    // 60 presses should give about 20 with guts; anything from 11 to 29 passes, which leaves room
    // for chance.
    EXPECT_NEAR(withGuts, n / 3, 9) << "one press in three";
}

TEST_F(Sandbox, TheLeftButtonThrowsABurstAndOneOfFourExtras) {
    load("rmSandbox", "size 640 480\nat 0 0 objBulleter\n");
    std::map<std::string, int> extras;
    for (int i = 0; i < 40; ++i) {
        const auto made = press(MouseButton::Left);
        EXPECT_EQ(made.at("drops"), 18);
        EXPECT_EQ(made.at("smoke"), 6);
        EXPECT_EQ(made.at("hits"), 12);
        EXPECT_GE(made.at("splats"), 2);
        EXPECT_LE(made.at("splats"), 4);
        // Each extra is known by its exact amount, so a wrong amount, such as 4 brains, sets no
        // flag and the sum below falls short of one.
        const bool brains = made.at("brains") == 6, chunks = made.at("chunks") == 1 || made.at("chunks") == 2,
                   skin = made.at("skin") == 5, guts = made.at("guts") == 8;
        EXPECT_EQ(brains + chunks + skin + guts, 1) << "one extra a press";
        extras["brains"] += brains;
        extras["chunks"] += chunks;
        extras["skin"] += skin;
        extras["guts"] += guts;
    }
    // An even split of 40 presses is 10 for each extra, so 3 is a loose lower bound. The += above
    // creates a key even when it adds 0, so an extra that never came up is still in the map and
    // fails here.
    for (const auto& [k, n] : extras) EXPECT_GE(n, 3) << k << " comes up";
}

TEST_F(Sandbox, DropsAtRestAndSettledSplatsAreBakedAndGone) {
    load("rmSandbox", "size 640 480\nat 0 0 objBulleter\n");
    // Idle steps first, to show that nothing is thrown without a press.
    steps(30);
    EXPECT_EQ(count<objBloodDrop>() + count<objBloodSplat>(), 0) << "nothing to bake yet";
    press(MouseButton::Right);
    EXPECT_GT(count<objBloodDrop>(), 0);
    steps(600);
    EXPECT_EQ(count<objBloodDrop>(), 0) << "every drop came to rest and went into the surface";
    EXPECT_EQ(count<objBloodSplat>(), 0);
    EXPECT_TRUE(surface_exists(static_cast<int>(one<objBulleter>()->surf)));
}

// ---- the sprite export, on the SDL backend (run under xvfb-run; without a display it skips)

int bmpFiles(const std::filesystem::path& folder) {
    int n = 0;
    // With the error code a missing folder yields an empty range and a count of 0 instead of an
    // exception. Subfolders are not entered.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) n += e.path().extension() == ".bmp";
    return n;
}

TEST(SpriteExport, EveryFrameBelowThreeThousandGoesIntoItsFolderAndNowhereElse) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    // The directory is declared before the world, so it is destroyed after it.
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    w.start(w.defineRoom("rmExport", "size 64 64\n"));
    w.run(1);
    // A name that would climb out of the folder is skipped.
    SpriteInfo bad;
    bad.name = "../../sprEscape";
    const SpriteId escape = assets().addSprite(bad);
    // A sprite made from a surface keeps its pixels only on the GPU.
    const int surf = surface_create(8, 4);
    ASSERT_TRUE(surface_set_target(surf));
    draw_clear(0xc06030);  // blue in the high byte
    surface_reset_target();
    const SpriteId copied = sprite_create_from_surface(surf, 0, 0, 8, 4, 0, 0);
    ASSERT_TRUE(sprite_exists(copied));
    // Freed before the export, so the pixels must come from the sprite's own copy.
    surface_free(surf);
    int frames = 0;
    for (const SpriteInfo& s : assets().sprites())
        if (!s.removed && s.name != bad.name) frames += s.frames;
    scrExportSprites();
    const auto folder = dir.path() / "save" / "qvx_GFX";
    EXPECT_EQ(bmpFiles(folder), frames) << "one file a frame";
    // From save/qvx_GFX the two "../" steps lead up to the temporary directory itself, so that is
    // where the file would land.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sprEscape_0.bmp"));
    EXPECT_EQ(bmpFiles(dir.path() / "save"), 0) << "nothing beside the folder";
    // A brick: its fill and the mortar line across its middle, frame by frame as drawn.
    const test::Shot brick = test::read_bmp(folder / "sprWallBrickV_0.bmp");
    ASSERT_EQ(brick.w, 16);
    ASSERT_EQ(brick.h, 16);
    EXPECT_EQ(brick.at(12, 3), (test::Shot::Px{0x8a, 0x44, 0x32}));
    // The fill's red is 0x8a, so a value under 0x80 at half height tells the line from the fill.
    EXPECT_LT(brick.at(12, 8).r, 0x80) << "the mortar line";
    const test::Shot fromSurface = test::read_bmp(folder / (std::string(assets().name(copied)) + "_0.bmp"));
    ASSERT_EQ(fromSurface.w, 8);
    ASSERT_EQ(fromSurface.h, 4);
    // The clear colour 0xc06030 read from its low byte: red 0x30, green 0x60, blue 0xc0. Pixel (7,
    // 3) is the far corner, so the copy covers the full 8 by 4.
    EXPECT_EQ(fromSurface.at(7, 3), (test::Shot::Px{0x30, 0x60, 0xc0}));
    const SpriteInfo* multi = nullptr;
    for (const SpriteInfo& s : assets().sprites())
        if (!multi && s.frames > 3 && s.name.rfind("spr", 0) == 0) multi = &s;
    ASSERT_NE(multi, nullptr);
    // Frames are numbered from 0: a sprite of 4 frames ends with _3, and _4 must not exist.
    EXPECT_TRUE(std::filesystem::exists(folder / (multi->name + "_" + std::to_string(multi->frames - 1) + ".bmp")));
    EXPECT_FALSE(std::filesystem::exists(folder / (multi->name + "_" + std::to_string(multi->frames) + ".bmp")));
    assets().removeSprite(escape);
    sprite_delete(copied);
}

TEST(SpriteExport, AFolderThatIsALinkIsRefused) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "save");
    std::filesystem::create_directories(dir.path() / "elsewhere");
    // The link's target is a real folder, so files written through the link would arrive there and
    // be counted below.
    std::filesystem::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "save" / "qvx_GFX");
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    w.start(w.defineRoom("rmExport", "size 64 64\n"));
    w.run(1);
    test::LogCapture log;
    scrExportSprites();
    EXPECT_EQ(bmpFiles(dir.path() / "elsewhere"), 0);
    EXPECT_EQ(log.count("not a folder"), 1);
}

// Runs on the fixture's own world instead of the SDL backend. The count is 0 whether the folder is
// empty or was never made.
TEST_F(DevTools, TheSpriteExportWritesNothingWhereNothingIsDrawn) {
    load("rmExport", "size 64 64\n");
    scrExportSprites();
    EXPECT_EQ(bmpFiles(save().root() / "qvx_GFX"), 0);
}

}  // namespace

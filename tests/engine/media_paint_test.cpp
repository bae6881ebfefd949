// Painting sprites from their looks.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/sdl/sprite_paint.hpp"
#include "engine/backend/sdl/sprite_sheet.hpp"
#include "tests/support/test_world.hpp"

namespace vm {
namespace {

SpriteInfo sprite(int w, int h, int frames, const char* look) {
    SpriteInfo s;
    s.name = "sprTest";
    s.width = w;
    s.height = h;
    s.frames = frames;
    s.xorigin = w / 2.0;
    s.yorigin = h / 2.0;
    s.look = nlohmann::json::parse(look);
    return s;
}

struct Px {
    int r, g, b, a;
};
Px px(const Image& img, int x, int y) {
    const auto* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}
#define EXPECT_PX(img, x, y, R, G, B, A)                                          \
    do {                                                                          \
        const Px p_ = px(img, x, y);                                              \
        EXPECT_NEAR(p_.r, R, 2) << "at " << (x) << "," << (y);                    \
        EXPECT_NEAR(p_.g, G, 2) << "at " << (x) << "," << (y);                    \
        EXPECT_NEAR(p_.b, B, 2) << "at " << (x) << "," << (y);                    \
        EXPECT_NEAR(p_.a, A, 2) << "at " << (x) << "," << (y);                    \
    } while (0)

TEST(MediaPaint, ShapesCoverTheirPixelsWithSoftEdges) {
    const auto f = paint_look(sprite(16, 16, 1, R"([
        {"rect": [0, 0, 8, 16], "fill": "#ff0000"},
        {"rect": [8, 0, 8, 8], "fill": 16711680},
        {"circle": [12, 12, 3.5], "fill": "#00ff0080"},
        {"rect": [0, 0, 3.5, 1], "fill": "#ffffff"}])"));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_PX(f[0], 4, 8, 255, 0, 0, 255);
    EXPECT_PX(f[0], 12, 4, 0, 0, 255, 255);  // an integer colour has blue in the high byte
    EXPECT_PX(f[0], 12, 12, 0, 255, 0, 128);
    EXPECT_PX(f[0], 15, 15, 0, 0, 0, 0);
    EXPECT_PX(f[0], 2, 0, 255, 255, 255, 255);
    EXPECT_PX(f[0], 3, 0, 255, 128, 128, 255);  // white covers half of this pixel, over red
}

TEST(MediaPaint, StrokesAndTheShortFormFillTheBox) {
    const auto f = paint_look(sprite(10, 10, 1, R"({"shape": "ellipse", "colour": 255, "stroke": "#ffffff", "width": 2})"));
    EXPECT_PX(f[0], 5, 5, 255, 0, 0, 255);
    EXPECT_PX(f[0], 0, 5, 255, 255, 255, 255);  // the rim
    EXPECT_LT(px(f[0], 0, 0).a, 40) << "a corner of the box lies outside the ellipse and its rim";
    const auto line = paint_look(sprite(10, 10, 1, R"([{"line": [0, 5, 10, 5], "stroke": "#0000ff", "width": 2}])"));
    EXPECT_PX(line[0], 5, 4, 0, 0, 255, 255);
    EXPECT_PX(line[0], 5, 2, 0, 0, 0, 0);
}

TEST(MediaPaint, FramesMoveTurnAndShowShapesByTheirRange) {
    const auto f = paint_look(sprite(16, 16, 4, R"([
        {"rect": [0, 0, 2, 2], "fill": "#ffffff", "move": [4, 0]},
        {"rect": [8, 7, 8, 2], "fill": "#ff0000", "turn": 90},
        {"rect": [0, 14, 2, 2], "fill": "#00ff00", "frames": [2, 3]}])"));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_PX(f[0], 1, 1, 255, 255, 255, 255);
    EXPECT_PX(f[2], 9, 1, 255, 255, 255, 255);
    EXPECT_PX(f[2], 1, 1, 0, 0, 0, 0);
    // The bar right of the origin turns a quarter each frame, counterclockwise: frame 1 points up.
    EXPECT_PX(f[0], 13, 8, 255, 0, 0, 255);
    EXPECT_PX(f[1], 8, 3, 255, 0, 0, 255);
    EXPECT_PX(f[1], 13, 8, 0, 0, 0, 0);
    EXPECT_PX(f[1], 1, 15, 0, 0, 0, 0);
    EXPECT_PX(f[3], 1, 15, 0, 255, 0, 255);
}

TEST(MediaPaint, BrokenLooksNameTheShapeAndWhatIsWrong) {
    struct Case {
        const char* look;
        const char* says;
    } cases[] = {
        {R"("red")", "not a shape or a list"},
        {R"([{"rect": [0, 0, 4]}])", "look[0]: \"rect\" needs 4"},
        {R"([{"rect": [0, 0, 4, 4], "fill": "#ff00"}])", "look[0]: \"fill\" is not a colour"},
        {R"([{"rect": [0, 0, 4, 4], "fill": "#ffffff"}, {"circle": [1, 1, 1]}])", "look[1]: a shape needs a \"fill\""},
        {R"([{"rect": [0, 0, 4, 4], "circle": [1, 1, 1], "fill": "#ffffff"}])", "exactly one"},
        {R"([{"shape": "star", "fill": "#ffffff"}])", "\"shape\" is not one of"},
        {R"([{"rect": [0, 0, 4, 4], "fill": "#ffffff", "spin": 3}])", "unknown key \"spin\""},
        {R"([{"line": [0, 0, 4, 4]}])", "a line needs a \"stroke\""},
        {R"([{"rect": [0, 0, 4, 4], "fill": 16777216}])", "not a colour"},
    };
    for (const auto& c : cases) {
        try {
            paint_look(sprite(8, 8, 1, c.look));
            ADD_FAILURE() << c.look << " was painted";
        } catch (const LookError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.look << ": " << e.what();
        }
    }
}

class MediaPaintData : public test::TestWorld {};

TEST_F(MediaPaintData, EverySpriteOfTheTablePaints) {
    for (const auto& s : assets().sprites()) {
        if (s.look.is_null()) continue;
        try {
            const auto frames = paint_look(s);
            EXPECT_EQ(int(frames.size()), s.frames) << s.name;
        } catch (const LookError& e) {
            ADD_FAILURE() << s.name << ": " << e.what();
        }
    }
}

// The packed sheet a texture is made from: frames in rows within the side, each in a clear border, colours
// premultiplied; frames that cannot fit and damaged bytes give nothing rather than a wrong picture.
TEST(SpriteSheet, PacksFramesInRowsPremultipliedAndRefusesWhatCannotFit) {
    std::vector<Image> frames(3, Image(4, 2));
    for (int f = 0; f < 3; ++f)
        for (std::size_t i = 0; i < frames[f].rgba.size(); i += 4) {
            frames[f].rgba[i] = std::uint8_t(100 * f);
            frames[f].rgba[i + 3] = 128;
        }
    const PackedSheet p = pack_sheet(frames, 13);  // two cells of 6 a row
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.cols, 2);
    EXPECT_EQ(p.texW, 12);
    EXPECT_EQ(p.texH, 8);
    const SheetPixels px = unpack_sheet(p);
    ASSERT_EQ(px.size(), std::size_t(12 * 8 * 4));
    auto at = [&](int x, int y) { return &px[(std::size_t(y) * 12 + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0);                    // the border
    EXPECT_EQ(at(1, 1)[0], 0);                    // frame 0
    EXPECT_EQ(at(7, 1)[0], (100 * 128 + 127) / 255);  // frame 1, premultiplied
    EXPECT_EQ(at(1, 5)[0], (200 * 128 + 127) / 255);  // frame 2, on the second row
    EXPECT_EQ(at(1, 5)[3], 128);

    EXPECT_TRUE(pack_sheet(frames, 5).empty());        // a cell wider than the side
    EXPECT_TRUE(pack_sheet(frames, 7).empty());        // three rows taller than it
    EXPECT_TRUE(pack_sheet({}, 64).empty());
    // A sheet read from a file is drawn only if it is the layout of these frames within this side.
    EXPECT_TRUE(sheet_fits(p, 3, 4, 2, 13));
    EXPECT_TRUE(sheet_fits(pack_sheet(frames, 64), 3, 4, 2, 64));
    EXPECT_FALSE(sheet_fits(p, 3, 4, 2, 11));  // laid out for a larger texture
    EXPECT_FALSE(sheet_fits(p, 5, 4, 2, 13));  // more frames than its rows hold
    EXPECT_FALSE(sheet_fits(p, 1, 4, 2, 13));  // fewer than a row
    EXPECT_FALSE(sheet_fits(p, 3, 4, 3, 13));  // other cells
    EXPECT_LE(p.bytes.size(), packed_bound(3, 4, 2));
    PackedSheet damaged = p;
    damaged.bytes[damaged.bytes.size() / 2] ^= 0x5a;
    damaged.bytes.resize(damaged.bytes.size() - 3);
    EXPECT_TRUE(unpack_sheet(damaged).empty());
}

// A picture read back at run time packs as runs of clear pixels and the pixels between them: clear or inked
// from end to end, inked at either end, and every other pixel; damaged bytes unpack to nothing.
TEST(SpriteSheet, APictureInRunsUnpacksToItsPixels) {
    const int w = 5, h = 3, n = (w + 2) * (h + 2);
    const auto picture = [&](auto inked) {
        std::vector<std::uint8_t> px(std::size_t(n) * 4, 0);
        for (int i = 0; i < n; ++i)
            if (inked(i)) px[std::size_t(i) * 4] = std::uint8_t(i + 1), px[std::size_t(i) * 4 + 3] = 255;
        return px;
    };
    const std::vector<std::vector<std::uint8_t>> pictures = {
        picture([](int) { return false; }),         picture([](int) { return true; }),
        picture([](int i) { return i == 0; }),      picture([&](int i) { return i == n - 1; }),
        picture([](int i) { return i % 2 == 1; }),  picture([](int i) { return i > 3 && i < 20; }),
    };
    for (const auto& px : pictures) {
        const PackedSheet p = pack_frame(px, w, h);
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(std::ranges::equal(unpack_sheet(p), px));
        PackedSheet damaged = p;
        damaged.bytes.resize(damaged.bytes.size() - 2);
        EXPECT_TRUE(unpack_sheet(damaged).empty());
        damaged = p;
        damaged.bytes[0] ^= 0x40;  // the runs' length
        EXPECT_TRUE(unpack_sheet(damaged).empty());
    }
}

}  // namespace
}  // namespace vm

// The lighting on the SDL backend: a dark room lit by two lights, and a shade band's gradient. Needs a display
// (run under xvfb-run); without one the tests skip.
#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "engine/draw.hpp"
#include "tests/support/sdl_support.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// The mean of one channel over a small box, so that a drifting mote does not decide a reading.
double mean(const test::Shot& s, int cx, int cy, int half, int channel) {
    double sum = 0;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const auto p = s.at(x, y);
            sum += channel == 0 ? p.r : channel == 1 ? p.g : p.b;
            ++n;
        }
    return sum / n;
}

test::Shot shoot(World& w, const test::TempDir& dir, const std::string& name) {
    EXPECT_TRUE(screen_save(name));
    (void)w;
    return test::read_bmp(dir.path() / "save" / name);
}

TEST(LightingPicture, TwoLightsCutBrightDiscsOutOfTheDark) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    // A light grey floor; a white light on the left, a red one on the right.
    w.start(w.defineRoom("rmLitRoom", "size 384 216\nbackground 0xc0c0c0\n"
                                      "at 0 0 objLightingEngine\n"
                                      "at 96 108 objLight radius=64 color=0xffffff targetstrength=1\n"
                                      "at 288 108 objLight radius=64 color=0x0000ff targetstrength=1\n"));
    w.run(30);
    const test::Shot shot = shoot(w, dir, "lit.bmp");
    ASSERT_GE(shot.w, 384);
    const double sx = shot.w / 384.0, sy = shot.h / 216.0;
    auto at = [&](double x, double y, int ch) { return mean(shot, int(x * sx), int(y * sy), 2, ch); };
    const double dark = at(192, 30, 0), white = at(96, 108, 0), redR = at(288, 108, 0), redG = at(288, 108, 1);
    EXPECT_LT(dark, 24) << "away from the lights the room is dark";
    EXPECT_GT(white, 150) << "the white light keeps the floor's grey";
    EXPECT_GT(redR, 150) << "the red light keeps the floor's red";
    EXPECT_LT(redG, 40) << "and only its red";
    EXPECT_GT(at(96 + 30, 108, 0), dark + 20) << "the disc fades out toward its rim";
    EXPECT_LT(at(96 + 30, 108, 0), white) << "and is brightest in the middle";
}

TEST(LightingPicture, AShadeBandDarkensAlongItsGradient) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    // A band of 8 by 4 cells shading from nothing at its left edge to 0xc0 taken off at its right.
    w.start(w.defineRoom("rmShadeRoom", "size 384 216\nbackground 0xc0c0c0\n"
                                        "at 64 64 objShadowH image_xscale=8 image_yscale=4 color1=0 color2=0xc0c0c0\n"
                                        "at 256 40 objShadowV image_xscale=2 image_yscale=8 color1=0 color2=0x808080\n"));
    w.run(3);
    const test::Shot shot = shoot(w, dir, "shade.bmp");
    ASSERT_GE(shot.w, 384);
    const double sx = shot.w / 384.0, sy = shot.h / 216.0;
    auto at = [&](double x, double y) { return mean(shot, int(x * sx), int(y * sy), 1, 0); };
    const double outside = at(30, 30), left = at(68, 96), middle = at(128, 96), right = at(188, 96);
    EXPECT_NEAR(outside, 0xc0, 3) << "the floor outside the band";
    EXPECT_NEAR(left, 0xc0, 10) << "black takes nothing away";
    EXPECT_LT(middle, left - 30);
    EXPECT_LT(right, middle - 30) << "darker toward the right";
    EXPECT_NEAR(right, 0xc0 * (1 - 0xb8 / 255.0), 14) << "three quarters taken off at the edge";
    const double top = at(272, 44), bottom = at(272, 164);
    EXPECT_GT(top, bottom + 40) << "the vertical band darkens downward";
}

}  // namespace

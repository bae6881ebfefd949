// The lighting on the SDL backend: a dark room lit by two lights, and a shade band's gradient. Needs a display
// (run under xvfb-run); without one the tests skip.
#include <memory>
#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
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

// A world on the SDL backend, the game's state reset, started in a room of the layout.
std::unique_ptr<World> sdlWorld(SdlBackend* backend, const test::TempDir& dir, const std::string& name,
                                const std::string& layout) {
    resetGameState();
    auto w = std::make_unique<World>(World::Config{
        .dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    w->start(w->defineRoom(name, layout));
    return w;
}

TEST(LightingPicture, TwoLightsCutBrightDiscsOutOfTheDark) {
    VM_NEED_SDL_BACKEND(backend);
    test::TempDir dir;
    // A light grey floor; a white light on the left, a red one on the right.
    auto world = sdlWorld(backend, dir, "rmLitRoom", "size 384 216\nbackground 0xc0c0c0\n"
                                      "at 0 0 objLightingEngine\n"
                                      "at 96 108 objLight radius=64 color=0xffffff targetstrength=1\n"
                                      "at 288 108 objLight radius=64 color=0x0000ff targetstrength=1\n");
    World& w = *world;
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
    test::TempDir dir;
    // A band of 8 by 4 cells shading from nothing at its left edge to 0xc0 taken off at its right.
    auto world = sdlWorld(backend, dir, "rmShadeRoom", "size 384 216\nbackground 0xc0c0c0\n"
                                        "at 64 64 objShadowH image_xscale=8 image_yscale=4 color1=0 color2=0xc0c0c0\n"
                                        "at 256 40 objShadowV image_xscale=2 image_yscale=8 color1=0 color2=0x808080\n");
    World& w = *world;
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

TEST(LightingPicture, DiscoBeamsLetTheirColourThroughTheHalvedRoom) {
    VM_NEED_SDL_BACKEND(backend);
    test::TempDir dir;
    auto world = sdlWorld(backend, dir, "rmDiscoRoom", "size 384 216\nbackground 0xc0c0c0\nat 0 0 objEffector\n"
                                        "at 0 0 objDiscoLights\nat 192 108 objDiscoLight\n");
    World& w = *world;
    w.run(180);  // past the fade-in, still calm: the beams stand every frame
    const test::Shot shot = shoot(w, dir, "disco.bmp");
    ASSERT_GE(shot.w, 384);
    const double sx = shot.w / 384.0, sy = shot.h / 216.0;
    auto at = [&](double x, double y, int ch) { return mean(shot, int(x * sx), int(y * sy), 1, ch); };
    // The surface was drawn in the step, before the ball turned on by 4 degrees.
    const double d = w.first<objDiscoLight>()->dir - 4;
    for (int i = 0; i < 4; ++i) {
        const double a = d + 90 * i, bx = 192 + lengthdir_x(24, a), by = 108 + lengthdir_y(24, a);
        EXPECT_GT(at(bx, by, 0), 150) << "beam " << i << " lets red through";
        EXPECT_GT(at(bx, by, 0), at(bx, by, 2) + 40) << "beam " << i << " is yellow to orange";
        const double gx = 192 + lengthdir_x(40, a + 45), gy = 108 + lengthdir_y(40, a + 45);
        // Between two beams the grey base halves the room (near the middle, where the vignette is faint).
        EXPECT_NEAR(at(gx, gy, 0), 0xc0 / 2, 12) << "between beams " << i << " and " << i + 1;
        EXPECT_NEAR(at(gx, gy, 2), 0xc0 / 2, 12) << "between beams " << i << " and " << i + 1;
    }
}

TEST(LightingPicture, TheBackgroundsGlowDownToBlackOrLightAndTheBonusFlashesRed) {
    VM_NEED_SDL_BACKEND(backend);
    auto shotOf = [&](const std::string& kind, double bonusOnLastFrame, test::TempDir& dir) {
        auto world = sdlWorld(backend, dir, "rmBackdrop", "size 384 216\nbackground 0x000000\nat 0 0 " + kind + "\n");
        World& w = *world;
        w.run(10);
        global.bonustime = bonusOnLastFrame;
        w.run(1);
        return shoot(w, dir, "backdrop.bmp");
    };
    test::TempDir d1, d2, d3;
    const test::Shot dark = shotOf("objBackgroundColor", 0, d1);
    const test::Shot light = shotOf("objBackgroundColorClear", 0, d2);
    const test::Shot bonus = shotOf("objBackgroundColor", 1, d3);
    ASSERT_GE(dark.w, 384);
    const int cx = dark.w / 2, top = 2, bottom = dark.h - 3;
    auto sum = [](const test::Shot& s, int x, int y) {
        return mean(s, x, y, 1, 0) + mean(s, x, y, 1, 1) + mean(s, x, y, 1, 2);
    };
    EXPECT_GT(sum(dark, cx, top), 100) << "a glow along the top";
    EXPECT_GT(sum(dark, cx, top), 3 * sum(dark, cx, bottom)) << "fading to black downward";
    EXPECT_GT(sum(light, cx, top), 450) << "the light background is bright above";
    EXPECT_GT(mean(light, cx, bottom, 1, 0), 220) << "and white to yellow below";
    EXPECT_GT(mean(light, cx, bottom, 1, 1), 220);
    // On the frame the counter runs out the flash is at full strength: red over dark red.
    EXPECT_GT(mean(bonus, cx, bottom, 1, 0), mean(dark, cx, bottom, 1, 0) + 80);
    EXPECT_LT(mean(bonus, cx, bottom, 1, 1), mean(dark, cx, bottom, 1, 1) + 12) << "red only";
    EXPECT_EQ(global.bonustime, 0);
}

}  // namespace

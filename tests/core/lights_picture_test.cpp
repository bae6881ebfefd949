// The lighting on the SDL backend: a dark room lit by two lights, and a shade band's gradient. Needs a display
// (run under xvfb-run); without one the tests skip.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/touch_controller.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "tests/support/sdl_support.hpp"
#include "story/tutorial.hpp"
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

// Every frame is kept for the next shot.
test::Shot shoot(World& w, const test::TempDir& dir, const std::string& name) {
    EXPECT_TRUE(screen_save(name));
    screen_keep();
    (void)w;
    return test::read_bmp(dir.path() / "save" / name);
}

// The mean of the three channels over the whole picture, 0 to 255.
double brightness(const test::Shot& s) {
    double sum = 0;
    for (const std::uint8_t c : s.rgb) sum += c;
    return s.rgb.empty() ? 0 : sum / double(s.rgb.size());
}

// A world on the SDL backend, the game's state reset, started in a room of the data folder as a real start
// would have it: the run-long controller made at launch.
std::unique_ptr<World> sdlDataWorld(SdlBackend* backend, const test::TempDir& dir, const std::string& room) {
    resetGameState();
    auto w = std::make_unique<World>(World::Config{
        .dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    const RoomId r = assets().findRoom(room);
    EXPECT_TRUE(r.valid()) << room;
    w->start(r);
    w->create<obj_mobilecontroller>(0, 0);
    screen_keep();
    return w;
}

// A world on the SDL backend, the game's state reset, started in a room of the layout.
std::unique_ptr<World> sdlWorld(SdlBackend* backend, const test::TempDir& dir, const std::string& name,
                                const std::string& layout) {
    resetGameState();
    auto w = std::make_unique<World>(World::Config{
        .dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    w->start(w->defineRoom(name, layout));
    screen_keep();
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

// The tutorial's rooms start unlit, and still a new player reads them: the hall's floor, its walls, the host and
// the men stand out of the dim picture before any light comes up.
TEST(LightingPicture, TheUnlitTutorialIsDimButReadable) {
    VM_NEED_SDL_BACKEND(backend);
    test::TempDir dir;
    auto world = sdlDataWorld(backend, dir, "rmTutorial");
    World& w = *world;
    objTutorialHobo* host = w.first<objTutorialHobo>();
    ASSERT_NE(host, nullptr);
    host->wait = 100000;  // the first talk holds off: the room as it is played, no panel over it
    w.run(120);           // past the fade-in
    for (const objLight* light : w.all<objLight>()) ASSERT_EQ(light->strength, 0) << "every light still off";
    const test::Shot shot = shoot(w, dir, "tutorial.bmp");
    ASSERT_GE(shot.w, 384);
    const View& v = w.views()[0];
    const double sx = shot.w / v.w, sy = shot.h / v.h;
    auto at = [&](double x, double y) {
        return (mean(shot, int((x - v.x) * sx), int((y - v.y) * sy), 3, 0) +
                mean(shot, int((x - v.x) * sx), int((y - v.y) * sy), 3, 1) +
                mean(shot, int((x - v.x) * sx), int((y - v.y) * sy), 3, 2)) / 3;
    };
    EXPECT_GT(brightness(shot), 0.12 * 255) << "the mean brightness of the picture";
    // The hall's concrete, away from every glow, against the heavy wall below the blue room.
    const double floor = at(360, 160), wall = at(150, 200);
    EXPECT_GT(floor, 30) << "the unlit floor is seen";
    EXPECT_GT(floor, wall + 15) << "and apart from the wall";
}

// Dust drifting through a lit room glints; it never blacks out the picture under it.
TEST(LightingPicture, MotesNeverDarkenTheLitPicture) {
    VM_NEED_SDL_BACKEND(backend);
    for (const std::string kind : {"objLightingEngine", "objTutorialLight"}) {
        test::TempDir dir;
        auto world = sdlWorld(backend, dir, "rmDustRoom", "size 384 216\nbackground 0xc0c0c0\nat 0 0 " + kind +
                                                         "\nat 192 108 objLight radius=400 color=0xffffff "
                                                         "targetstrength=1\n");
        World& w = *world;
        w.run(30);
        auto* layer = w.first<objLightingEngine>();
        ASSERT_NE(layer, nullptr);
        // Every mote drawn at the middle of the light, in mask coordinates, each at its widest.
        for (int i = 0; i < kMotes; ++i) {
            layer->motex[i] = 192 + kMaskMargin + (i % 6) * 8 - 20;
            layer->motey[i] = 108 + kMaskMargin + (i / 6) * 8 - 20;
            layer->size[i] = 3;
        }
        w.step();
        const test::Shot shot = shoot(w, dir, "dust.bmp");
        ASSERT_GE(shot.w, 384);
        const double sx = shot.w / 384.0, sy = shot.h / 216.0;
        int darkest = 255;
        for (int y = int(84 * sy); y < int(132 * sy); ++y)
            for (int x = int(168 * sx); x < int(216 * sx); ++x) darkest = std::min(darkest, shot.at(x, y).r);
        EXPECT_GT(darkest, 0xc0 * 0.8) << kind << ": the darkest pixel among the motes";
    }
}

// On a fresh save no chapter's mask or letter is found: the chapter select shows them in shadow, as shapes a
// player can read, not as a black blob beside the panel.
TEST(LightingPicture, TheChapterSelectShowsAMaskNotFoundAsAShape) {
    VM_NEED_SDL_BACKEND(backend);
    test::TempDir dir;
    auto world = sdlDataWorld(backend, dir, "rmLevelSelect");
    World& w = *world;
    w.run(120);
    const test::Shot shot = shoot(w, dir, "select.bmp");
    ASSERT_GE(shot.w, 640);
    const double sx = shot.w / 640.0, sy = shot.h / 360.0;
    // The mask and the letter stand right of the middle, at 86 percent of the width.
    const int x0 = int(530 * sx), x1 = int(600 * sx), y0 = int(160 * sy), y1 = int(200 * sy);
    const int box = (x1 - x0) * (y1 - y0);
    const int black = shot.count(x0, y0, x1, y1, 0, 0, 0, 12);
    EXPECT_LT(black, box / 20) << black << " of " << box << " pixels are black";
    int brightest = 0;  // over the mask alone: a palm's trunk stands behind the letter
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < int(566 * sx); ++x) {
            const auto p = shot.at(x, y);
            brightest = std::max(brightest, p.r + p.g + p.b);
        }
    EXPECT_GT(brightest, 3 * 90) << "a rim lighter than the room draws the icons' outline";
}

}  // namespace

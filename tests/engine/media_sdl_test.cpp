// The SDL backend on a real renderer: a picture of every blend mode, a surface, a rotated view and text, read
// back from the screenshot; sprite images from files; lost surfaces; sound on SDL_mixer. Needs a display
// (run under xvfb-run); without one the tests skip.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include "engine/backend/sdl/sdl_audio.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/backend/sdl/sprite_cache.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "tests/support/sdl_support.hpp"
#include "tests/support/test_world.hpp"

namespace {
std::function<void()> g_draw, g_gui;
}

struct objMediaScene : vm::Instance {
    VM_CLASS(objMediaScene, vm::Instance)
    void draw() override {
        if (g_draw) g_draw();
    }
    void drawGui() override {
        if (g_gui) g_gui();
    }
};
VM_REGISTER(objMediaScene)

// Draws itself as every instance does without a draw handler of its own.
struct objMediaSprite : vm::Instance {
    VM_CLASS(objMediaSprite, vm::Instance)
};
VM_REGISTER(objMediaSprite)

namespace vm {
namespace {

using test::LogCapture;

#define EXPECT_RGB(shot, x, y, R, G, B)                                                         \
    do {                                                                                        \
        const auto p_ = (shot).at(x, y);                                                        \
        EXPECT_TRUE(std::abs(p_.r - (R)) <= 6 && std::abs(p_.g - (G)) <= 6 && std::abs(p_.b - (B)) <= 6) \
            << "at " << (x) << "," << (y) << ": " << p_.r << " " << p_.g << " " << p_.b << ", wanted " << (R) << " " \
            << (G) << " " << (B);                                                               \
    } while (0)

class MediaSdl : public ::testing::Test {
protected:
    void SetUp() override {
        VM_NEED_SDL_BACKEND(backend);
        backend_ = backend;
    }
    void TearDown() override {
        g_draw = nullptr;
        g_gui = nullptr;
        world_.reset();
    }
    void makeWorld(const std::filesystem::path& data = VELMORA_DATA_DIR) {
        world_ = std::make_unique<World>(
            World::Config{.dataDir = data, .saveDir = dir_.path() / "save", .seed = 1, .backend = backend_});
        screen_keep();
    }
    test::Shot shoot() {
        EXPECT_TRUE(screen_save("shot.bmp"));
        screen_keep();
        return test::read_bmp(dir_.path() / "save" / "shot.bmp");
    }

    test::TempDir dir_;
    SdlBackend* backend_ = nullptr;
    std::unique_ptr<World> world_;
};

TEST_F(MediaSdl, PictureOfBlendModesSurfaceRotatedViewAndText) {
    makeWorld();
    SpriteInfo bar;
    bar.name = "sprMediaBar";
    bar.width = 20;
    bar.height = 10;
    bar.xorigin = 10;
    bar.yorigin = 5;
    bar.look = nlohmann::json::parse(R"([{"rect": [0, 0, 20, 10], "fill": "#ff0000"}])");
    const SpriteId sprBar = assets().addSprite(bar);
    const RoomId rm = world_->defineRoom("rmMediaPicture", R"(size 500 300
background 0
view 0 x 0 y 0 w 200 h 150 port 0 0 200 150
view 1 x 225 y 0 w 200 h 150 angle 90 port 200 0 200 150
at 0 0 objMediaScene
)");
    world_->start(rm);

    // A surface made and drawn into outside the draw phase, as the lighting masks are.
    const int surf = surface_create(32, 32);
    ASSERT_TRUE(surface_set_target(surf));
    draw_clear_alpha(c_yellow, 1);
    draw_set_colour(c_black);
    draw_rectangle(8, 8, 24, 24, false);
    surface_reset_target();
    const SpriteId fromSurface = sprite_create_from_surface(surf, 0, 0, 16, 16, 0, 0);

    const FontId font = assets().fontByNumber(19);
    const std::string english = "Hello", russian = "Привет";
    g_draw = [&] {
        draw_set_blend_mode(bm_normal);
        draw_set_alpha(1);
        draw_set_colour(c_red);
        draw_rectangle(10, 10, 40, 40, false);
        draw_set_blend_mode(bm_add);
        draw_set_colour(c_lime);
        draw_rectangle(30, 30, 60, 60, false);
        draw_set_blend_mode(bm_normal);
        draw_set_colour(c_white);
        draw_rectangle(70, 10, 130, 40, false);
        draw_set_blend_mode(bm_subtract);
        draw_set_colour(c_red);
        draw_rectangle(80, 15, 100, 35, false);
        draw_set_colour(c_black);
        draw_rectangle(104, 15, 112, 35, false);
        draw_set_blend_mode(bm_normal);
        draw_set_colour(c_blue);
        draw_set_alpha(0.5);
        draw_rectangle(118, 15, 128, 35, false);
        draw_set_alpha(1);

        draw_surface_ext(surf, 10, 60, 2, 2, 0, c_white, 1);
        draw_surface_ext(surf, 80, 60, 1, 1, 0, c_white, 0.5);
        draw_sprite(fromSurface, 0, 120, 60);
        draw_sprite_ext(sprBar, 0, 170, 30, 1, 1, 90, c_white, 1);
        d3d_set_fog(true, c_white, 0, 0);
        draw_sprite(sprBar, 0, 170, 60);
        d3d_set_fog(false, 0, 0, 0);
        draw_circle_colour(150, 110, 15, c_white, c_black, false);

        draw_set_font(font);
        draw_set_colour(c_aqua);
        draw_text(10, 128, english);
        draw_text(100, 128, russian);

        // Markers for the turned view.
        draw_set_colour(c_red);
        draw_rectangle(320, 40, 330, 50, false);
        draw_set_colour(c_blue);
        draw_rectangle(350, 70, 360, 80, false);

        // From here on the top-left quarter of the room fills the view.
        d3d_set_projection_ortho(0, 0, 100, 75, 0);
        draw_set_colour(c_fuchsia);
        draw_rectangle(92, 2, 98, 8, false);
    };
    g_gui = [] {
        draw_set_colour(c_lime);
        draw_rectangle(0, 0, 100, 100, false);
    };
    world_->step();
    const test::Shot s = shoot();
    ASSERT_EQ(s.w, 400);
    ASSERT_EQ(s.h, 150);

    EXPECT_RGB(s, 25, 25, 255, 0, 0);    // normal, and the GUI layer is not in the screenshot
    EXPECT_RGB(s, 35, 35, 255, 255, 0);  // green added to red
    EXPECT_RGB(s, 50, 50, 0, 255, 0);    // green added to black
    EXPECT_RGB(s, 90, 25, 0, 255, 255);  // white times one minus red
    EXPECT_RGB(s, 108, 25, 255, 255, 255);  // subtracting black changes nothing
    EXPECT_RGB(s, 75, 25, 255, 255, 255);
    EXPECT_RGB(s, 123, 25, 128, 128, 255);  // blue at half over white
    EXPECT_RGB(s, 14, 64, 255, 255, 0);     // the surface at twice its size
    EXPECT_RGB(s, 42, 92, 0, 0, 0);
    EXPECT_RGB(s, 72, 122, 255, 255, 0);
    EXPECT_RGB(s, 82, 62, 128, 128, 0);     // the surface at half alpha over black
    EXPECT_RGB(s, 122, 62, 255, 255, 0);    // the sprite made from the surface
    EXPECT_RGB(s, 132, 72, 0, 0, 0);
    EXPECT_RGB(s, 170, 37, 255, 0, 0);      // the bar turned upright
    EXPECT_RGB(s, 178, 30, 0, 0, 0);
    EXPECT_RGB(s, 165, 60, 255, 255, 255);  // fog paints the bar's shape white
    EXPECT_RGB(s, 170, 67, 0, 0, 0);
    EXPECT_GT(s.at(150, 110).r, 200);       // circle: white centre, black rim
    EXPECT_LT(s.at(150, 124).r, 60);
    EXPECT_RGB(s, 190, 10, 255, 0, 255);    // the projection doubles the quarter room
    EXPECT_RGB(s, 95, 5, 0, 0, 0);
    // Turned a quarter counterclockwise: what is above the view's centre shows to its right, what is
    // right of it shows below.
    EXPECT_RGB(s, 330, 75, 255, 0, 0);
    EXPECT_RGB(s, 300, 105, 0, 0, 255);
    EXPECT_RGB(s, 300, 45, 0, 0, 0);

    // Text in both alphabets lands inside its measured box, in its colour.
    draw_set_font(font);
    for (auto [x, text] : {std::pair{10, english}, std::pair{100, russian}}) {
        const int w = int(std::ceil(string_width(text))), h = int(std::ceil(string_height(text)));
        EXPECT_GT(s.count(x, 128, x + w, 128 + h, 0, 255, 255, 70), 15) << text;
        EXPECT_GT(s.count(x + w - 4, 128, x + w, 128 + h, 0, 255, 255, 120), 0) << text << " reaches its measured width";
        EXPECT_EQ(s.count(x + w + 1, 124, x + w + 30, 128 + h, 0, 255, 255, 120), 0) << text;
    }
}

// A screen that fills its window at its own size is drawn straight into the window, unless the frame is to be
// kept; a larger window gets it through the screen texture. The screenshot is the room without the GUI layer;
// drawn straight, the window shows the GUI over the room, or the GUI alone with automatic drawing off.
TEST_F(MediaSdl, TheRoomsPictureLeavesTheGuiOutWhetherTheScreenFillsTheWindowOrIsScaled) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaWindow", "size 200 100\nbackground 0x808080\nat 0 0 objMediaScene\n"));
    g_draw = [] {
        draw_set_colour(c_red);
        draw_rectangle(10, 10, 49, 49, false);
    };
    g_gui = [] {
        draw_set_colour(c_blue);
        draw_rectangle(0, 0, 29, 99, false);
    };
    const auto expectRoom = [&] {
        const test::Shot room = shoot();
        ASSERT_EQ(room.w, 200);
        EXPECT_RGB(room, 20, 20, 255, 0, 0);
        EXPECT_RGB(room, 40, 30, 255, 0, 0);
        EXPECT_RGB(room, 150, 50, 128, 128, 128);
    };
    SDL_Window* window = backend_->window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ASSERT_GT(w, 200) << "the window is made larger than so small a screen";
    world_->step();
    {
        SCOPED_TRACE("scaled");
        expectRoom();
    }
    // Made smaller, the window takes its size at once. A kept frame still goes through the screen texture;
    // once the picture is read, the next goes straight into the window, and its picture is not there to save.
    SDL_SetWindowSize(window, 200, 100);
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "at its own size" : "at its own size, by hand");
        set_automatic_draw(automatic);
        world_->step();
        expectRoom();
        ASSERT_TRUE(screen_save("again.bmp"));
        backend_->sdlRenderer().keepWindowPicture();
        world_->step();
        if (automatic) {
            LogCapture log;
            EXPECT_FALSE(screen_save("lost.bmp"));
            EXPECT_EQ(log.count("screen_keep"), 1);
        }
        screen_keep();
        const std::vector<std::uint8_t>& rgb = backend_->sdlRenderer().windowPicture(w, h);
        ASSERT_EQ(w, 200);
        const test::Shot shown{w, h, rgb};
        EXPECT_RGB(shown, 20, 20, 0, 0, 255);
        EXPECT_RGB(shown, 40, 30, automatic ? 255 : 0, 0, 0);
        EXPECT_RGB(shown, 150, 50, automatic ? 128 : 0, automatic ? 128 : 0, automatic ? 128 : 0);
    }
    set_automatic_draw(true);
}

TEST_F(MediaSdl, CentredTextStandsOnBothSidesOfItsPoint) {
    makeWorld();
    const RoomId rm = world_->defineRoom("rmMediaText", "size 200 60\nat 0 0 objMediaScene\n");
    world_->start(rm);
    g_draw = [] {
        draw_set_font(assets().fontByNumber(15));
        draw_set_colour(c_white);
        draw_set_halign(fa_center);
        draw_set_valign(fa_middle);
        draw_text(100, 30, "CENTRE#ЦЕНТР");
        draw_set_halign(fa_left);
        draw_set_valign(fa_top);
    };
    world_->step();
    const test::Shot s = shoot();
    draw_set_font(assets().fontByNumber(15));
    const double w = string_width("CENTRE#ЦЕНТР"), h = string_height("CENTRE#ЦЕНТР");
    const int left = s.count(0, 0, 100, 60, 255, 255, 255, 100), right = s.count(100, 0, 200, 60, 255, 255, 255, 100);
    EXPECT_GT(left, 20);
    EXPECT_NEAR(double(left) / (left + right), 0.5, 0.15);
    EXPECT_EQ(s.count(0, 0, 200, int(30 - h / 2) - 1, 255, 255, 255, 100), 0) << "nothing above the block";
    EXPECT_EQ(s.count(0, 0, int(100 - w / 2) - 1, 60, 255, 255, 255, 100), 0) << "nothing left of the block";
}

TEST_F(MediaSdl, TilesPartsInstancesAndProjectionsIntoSurfaces) {
    makeWorld();
    SpriteInfo tile;
    tile.name = "sprMediaTile";
    tile.width = tile.height = 8;
    tile.look = nlohmann::json::parse(R"([{"rect": [0, 0, 4, 8], "fill": "#ff0000"}, {"rect": [4, 0, 4, 8], "fill": "#0000ff"}])");
    const SpriteId sprTile = assets().addSprite(tile);
    world_->start(world_->defineRoom("rmMediaTiles", R"(size 64 40
at 0 0 objMediaScene
at 40 30 objMediaSprite sprite_index=sprMediaTile image_xscale=2 image_alpha=0.5
)"));
    const int surf = surface_create(20, 20);
    g_draw = [&] {
        draw_sprite_tiled(sprTile, 0, 3, 0);
        draw_set_colour(c_black);
        draw_rectangle(0, 16, 64, 40, false);
        draw_sprite_part(sprTile, 0, 2, 0, 4, 8, 10, 20);  // two red columns, then two blue
        surface_set_target(surf);
        draw_clear_alpha(c_black, 0);
        d3d_set_projection_ortho(100, 100, 10, 10, 0);
        draw_set_colour(c_lime);
        draw_rectangle(100, 100, 105, 105, false);
        surface_reset_target();
        draw_surface(surf, 20, 20);
    };
    world_->step();
    const test::Shot s = shoot();
    EXPECT_RGB(s, 1, 2, 0, 0, 255);  // the copy left of (3, 0) reaches into the view
    EXPECT_RGB(s, 4, 2, 255, 0, 0);
    EXPECT_RGB(s, 8, 2, 0, 0, 255);
    EXPECT_RGB(s, 60, 12, 255, 0, 0);
    EXPECT_RGB(s, 11, 22, 255, 0, 0);
    EXPECT_RGB(s, 13, 22, 0, 0, 255);
    EXPECT_RGB(s, 14, 22, 0, 0, 0);
    EXPECT_RGB(s, 29, 29, 0, 255, 0);  // half the surface's width is the projection's half
    EXPECT_RGB(s, 31, 31, 0, 0, 0);
    // The placed instance at half alpha, twice as wide, drawn by its default handler on top of the black.
    EXPECT_RGB(s, 46, 32, 128, 0, 0);
    EXPECT_RGB(s, 50, 32, 0, 0, 128);
    EXPECT_RGB(s, 57, 32, 0, 0, 0);
}

// A surface shows whatever was last put in it, however it got there: a corner drawn after a clear one, a
// coloured clear, a clear after drawing, an opaque rectangle over all of it, text. Drawn scaled and turned,
// over a grey that must stay where the surface holds nothing.
TEST_F(MediaSdl, ASurfaceShowsWhatWasLastPutInItWhereverItLies) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaInk", "size 240 100\nbackground 0x808080\nat 0 0 objMediaScene\n"));
    int surf[5];
    for (int& s : surf) s = surface_create(20, 20);
    const FontId font = assets().fontByNumber(19);
    g_draw = [&] {
        ASSERT_TRUE(surface_set_target(surf[0]));
        draw_clear_alpha(c_black, 0);
        draw_set_colour(c_red);
        draw_rectangle(15, 15, 19, 19, false);  // only the corner
        surface_reset_target();
        surface_set_target(surf[1]);
        draw_clear_alpha(c_lime, 1);
        surface_reset_target();
        surface_set_target(surf[2]);
        draw_rectangle(0, 0, 19, 19, false);
        draw_clear_alpha(c_black, 0);
        surface_reset_target();
        surface_set_target(surf[3]);
        draw_clear_alpha(c_black, 0);
        draw_set_colour(c_blue);
        draw_rectangle(-5, -5, 30, 30, false);
        surface_reset_target();
        surface_set_target(surf[4]);
        draw_clear_alpha(c_black, 0);
        draw_set_font(font);
        draw_set_colour(c_white);
        draw_text(0, 0, "W");
        surface_reset_target();
        draw_surface_ext(surf[0], 10, 10, 2, 2, 0, c_white, 1);
        draw_surface_ext(surf[1], 100, 10, 2, 2, 90, c_white, 1);  // turned: from (100, 10) up and right
        draw_surface(surf[2], 120, 10);
        draw_surface_ext(surf[3], 160, 60, 1, 1, 180, c_white, 1);
        draw_surface_ext(surf[4], 180, 60, 2, 2, 0, c_white, 1);
    };
    world_->step();
    const test::Shot s = shoot();
    const struct {
        int x, y, r, g, b;
    } seen[] = {
        {45, 45, 255, 0, 0},      {15, 15, 128, 128, 128}, {38, 38, 128, 128, 128},  // the corner, and no more
        {101, 9, 0, 255, 0},      {138, 1, 0, 255, 0},                               // the coloured clear, turned
        {125, 15, 128, 128, 128},                                                    // cleared after drawing
        {159, 59, 0, 0, 255},     {141, 41, 0, 0, 255},                              // covered whole
    };
    for (const auto& p : seen) EXPECT_RGB(s, p.x, p.y, p.r, p.g, p.b);
    int lit = 0;
    for (int y = 60; y < 100; ++y)
        for (int x = 180; x < 220; ++x) lit += s.at(x, y).r > 200;
    EXPECT_GT(lit, 20) << "the letter is there";
}

// Lines and dots spread over many parts of a surface, so that what is inked is cut into rectangles of
// several shapes meeting edge to edge, drawn at half alpha turned and scaled: a pixel drawn twice where two
// parts meet would come out lighter, one left out would show the background through a line.
TEST_F(MediaSdl, ASurfaceInkedInManyPlacesShowsEachOnceAndNothingElse) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaInkPlaces", "size 560 280\nbackground 0x808080\nat 0 0 objMediaScene\n"));
    const int surf = surface_create(160, 160);
    g_draw = [&] {
        ASSERT_TRUE(surface_set_target(surf));
        draw_clear_alpha(c_black, 0);
        draw_set_colour(c_white);
        draw_rectangle(2, 2, 157, 5, false);     // across the top
        draw_rectangle(2, 40, 60, 43, false);    // half as far, below it
        draw_rectangle(20, 2, 23, 150, false);   // down the left, through both
        for (int k = 0; k < 10; ++k) draw_rectangle(70 + 9 * k, 120, 72 + 9 * k, 122, false);
        surface_reset_target();
        draw_surface_ext(surf, 20, 130, 1, 1, 45, c_white, 0.5);
        draw_surface_ext(surf, 270, 5, 1.7, 1.7, 0, c_white, 0.5);
    };
    world_->step();
    const test::Shot s = shoot();
    int once = 0, other = 0;
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 560; ++x) {
            const auto p = s.at(x, y);
            if (std::abs(p.r - 192) <= 3 && p.r == p.g && p.g == p.b) ++once;
            else if (!(std::abs(p.r - 128) <= 1 && p.r == p.g && p.g == p.b)) ++other;
        }
    EXPECT_EQ(other, 0) << "every pixel is the background or drawn once";
    // The scaled copy alone: the lines whole (a filled rectangle spans from corner to corner).
    int scaled = 0;
    for (int y = 0; y < 280; ++y)
        for (int x = 270; x < 560; ++x) scaled += std::abs(s.at(x, y).r - 192) <= 3;
    const int lines = 155 * 3 + 58 * 3 + 3 * 148 - 3 * 3 - 3 * 3 + 10 * 2 * 2;
    EXPECT_GE(scaled, int(lines * 2.89 * 0.95)) << "the lines and dots are there whole";
    EXPECT_GT(once - scaled, int(lines * 0.9)) << "and turned";
}

// A room change frees its layers and makes them again in one frame; what the freed ones held never shows
// through the new ones, which start clear.
TEST_F(MediaSdl, ASurfaceMadeWhereOneWasFreedStartsClear) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaRemade", "size 80 40\nbackground 0x808080\nat 0 0 objMediaScene\n"));
    g_draw = [&] {
        const int old = surface_create(30, 30);
        ASSERT_TRUE(surface_set_target(old));
        draw_clear(c_red);
        surface_reset_target();
        surface_free(old);
        const int made = surface_create(30, 30);
        ASSERT_TRUE(surface_set_target(made));
        draw_set_colour(c_white);
        draw_set_alpha(0.5);
        draw_rectangle(0, 0, 30, 30, false);  // half over whatever the surface starts with
        draw_set_alpha(1);
        surface_reset_target();
        draw_surface(made, 5, 5);
        surface_free(made);
    };
    world_->step();
    EXPECT_RGB(shoot(), 20, 20, 192, 192, 192);
}

TEST_F(MediaSdl, TileAreasRepeatClipAndTakeTheirPlaceAmongTheInstancesByDepth) {
    makeWorld();
    SpriteInfo tile;
    tile.name = "sprMediaFloor";
    tile.width = tile.height = 8;
    tile.look = nlohmann::json::parse(R"([{"rect": [0, 0, 4, 8], "fill": "#ff0000"}, {"rect": [4, 0, 4, 8], "fill": "#0000ff"}])");
    assets().addSprite(tile);
    SpriteInfo block;
    block.name = "sprMediaBlock";
    block.width = block.height = 8;
    block.look = nlohmann::json::parse(R"([{"rect": [0, 0, 8, 8], "fill": "#00ff00"}])");
    assets().addSprite(block);
    world_->start(world_->defineRoom("rmMediaFloor", R"(size 64 40
tiles 100 sprMediaFloor 0 0 10 8
tiles 100 sprMediaFloor 40 0 8 8
tiles 300 sprMediaFloor 0 16 64 8
tiles 50 sprMediaFloor 0 30 64 8
at 40 0 objMediaSprite sprite_index=sprMediaBlock depth=150
at 20 16 objMediaSprite sprite_index=sprMediaBlock depth=200
)"));
    world_->tile_layer_hide(50);
    world_->step();
    const test::Shot s = shoot();
    EXPECT_RGB(s, 1, 2, 255, 0, 0);  // repeated from the area's corner
    EXPECT_RGB(s, 5, 2, 0, 0, 255);
    EXPECT_RGB(s, 9, 2, 255, 0, 0);
    EXPECT_RGB(s, 11, 2, 0, 0, 0);    // clipped at the area's width
    EXPECT_RGB(s, 41, 2, 255, 0, 0);  // a shallower layer covers a deeper instance
    EXPECT_RGB(s, 21, 18, 0, 255, 0); // a deeper layer lies under a shallower instance
    EXPECT_RGB(s, 30, 18, 0, 0, 255);
    EXPECT_RGB(s, 2, 32, 0, 0, 0);    // a hidden layer is not drawn
    world_->tile_layer_show(50);
    world_->step();
    EXPECT_RGB(shoot(), 2, 32, 255, 0, 0);
    // Deleting at a point takes only the area of that depth under it.
    EXPECT_FALSE(world_->tile_delete_at(300, 41, 2));
    EXPECT_TRUE(world_->tile_delete_at(100, 41, 2));
    EXPECT_FALSE(world_->tile_delete_at(100, 41, 2));
    world_->step();
    const test::Shot after = shoot();
    EXPECT_RGB(after, 41, 2, 0, 255, 0);
    EXPECT_RGB(after, 1, 2, 255, 0, 0);
}

// What lies under an opaque floor is hidden: what is left to be seen is the area less the shown, shallower
// areas of frames without a see-through pixel, in rectangles that never overlap; and an opaque frame drawn
// unblended looks as it did blended.
TEST_F(MediaSdl, OnlyShownShallowerOpaqueTileAreasHideWhatIsDrawnUnderThem) {
    makeWorld();
    SpriteInfo solid, holed;
    solid.name = "sprMediaSolid";
    holed.name = "sprMediaHoled";
    solid.width = solid.height = holed.width = holed.height = 8;
    solid.look = nlohmann::json::parse(R"([{"rect": [0, 0, 8, 8], "fill": "#ff0000"}])");
    holed.look = nlohmann::json::parse(R"([{"rect": [0, 0, 8, 4], "fill": "#00ff00"}])");
    assets().addSprite(solid);
    assets().addSprite(holed);
    world_->start(world_->defineRoom("rmMediaCover", R"(size 64 40
background 0xff0000
tiles 100 sprMediaSolid 8 8 16 16
tiles 100 sprMediaSolid 20 4 12 8
tiles 100 sprMediaHoled 40 8 16 16
tiles 300 sprMediaSolid 40 28 16 8
tiles 50 sprMediaSolid 0 28 16 8
at 0 0 objMediaScene depth=200
)"));
    world_->tile_layer_hide(50);
    world_->step();
    const Rect area{2, 2, 60, 36};
    const std::vector<Rect> open = world_->uncovered_by_tiles(area, 200);
    const auto inside = [](const Rect& r, double x, double y) {
        return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
    };
    for (double y = 2.5; y < 38; y += 1)
        for (double x = 2.5; x < 62; x += 1) {
            const bool hidden = inside({8, 8, 16, 16}, x, y) || inside({20, 4, 12, 8}, x, y);
            const auto in = std::count_if(open.begin(), open.end(), [&](const Rect& r) { return inside(r, x, y); });
            ASSERT_EQ(in, hidden ? 0 : 1) << "at " << x << "," << y;
        }
    // Drawn over a shallower instance, or with nothing at all to cover, the area is left whole.
    ASSERT_EQ(world_->uncovered_by_tiles(area, 100).size(), 1u);
    EXPECT_EQ(world_->uncovered_by_tiles({0, 0, 4, 4}, 200).size(), 1u);
    EXPECT_TRUE(world_->uncovered_by_tiles({0, 0, 0, 4}, 200).empty());
    const test::Shot s = shoot();
    EXPECT_RGB(s, 10, 10, 255, 0, 0);
    EXPECT_RGB(s, 44, 10, 0, 255, 0);
    EXPECT_RGB(s, 44, 20, 0, 0, 255);  // the see-through half of its frame
}

// A floor is drawn a block of tiles at a time: the same pixels as tile by tile, at the game's scale and a
// view between pixels, an area cut mid-tile and mid-block, and a frame with see-through pixels over the grey.
TEST_F(MediaSdl, AFloorDrawnInBlocksIsThePixelsOfItsTiles) {
    makeWorld();
    const auto tile = [](const char* name, int w, int h, const char* look) {
        SpriteInfo info;
        info.name = name;
        info.width = w;
        info.height = h;
        info.look = nlohmann::json::parse(look);
        return assets().addSprite(info);
    };
    tile("sprMediaFloor", 16, 16, R"([{"rect": [0, 0, 16, 16], "fill": "#204080"}, {"rect": [3, 5, 7, 9], "fill": "#ff8000"}])");
    tile("sprMediaGrate", 16, 12, R"([{"rect": [0, 0, 16, 6], "fill": "#00ff00"}, {"rect": [9, 6, 11, 12], "fill": "#ffffff"}])");
    world_->start(world_->defineRoom("rmMediaFloor", R"(size 400 300
background 0x808080
view 0 x 0 y 0 w 120 h 90 port 0 0 400 300
tiles 10000 sprMediaFloor 5 5 300 40
tiles 9000 sprMediaGrate 210 57 90 41
at 0 0 objMediaScene
)"));
    View& v = world_->views()[0];
    v.x = 200.3, v.y = 2.6;  // two of the floor's blocks and its cut edge in sight
    world_->step();
    const test::Shot blocks = shoot();
    // The same areas tile by tile, as a renderer without blocks draws them.
    world_->tile_layer_hide(10000);
    world_->tile_layer_hide(9000);
    g_draw = [&] {
        for (const TileArea& t : world_->tiles())
            backend_->sdlRenderer().Renderer::tileArea(t, std::max(t.x, v.x), std::max(t.y, v.y),
                                                       std::min(t.x + t.w, v.x + v.w), std::min(t.y + t.h, v.y + v.h));
    };
    world_->step();
    const test::Shot tiles = shoot();
    ASSERT_EQ(blocks.w, tiles.w);
    int differ = 0;
    for (int y = 0; y < blocks.h; ++y)
        for (int x = 0; x < blocks.w; ++x) differ += !(blocks.at(x, y) == tiles.at(x, y));
    EXPECT_EQ(differ, 0);
    EXPECT_RGB(blocks, 340, 100, 255, 128, 0);  // the floor, to its cut edge
    EXPECT_RGB(blocks, 360, 100, 128, 128, 128);  // and no further
    EXPECT_RGB(blocks, 380, 170, 128, 128, 128);
}

// A circle larger than the screen shows only its inside, which keeps the gradient from its centre to its rim
// everywhere within a unit or two, however it is cut into wedges.
TEST_F(MediaSdl, ACircleBeyondTheScreenShadesItsInsideByTheDistanceFromItsCentre) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaRadial", "size 64 40\nbackground 0x000000\nat 0 0 objMediaScene\n"));
    constexpr double kRadius = 80;
    g_draw = [] { draw_circle_colour(20, 16, kRadius, c_black, c_white, false); };
    world_->step();
    const test::Shot s = shoot();
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 64; x += 3) {
            const double wanted = 255 * std::hypot(x + 0.5 - 20, y + 0.5 - 16) / kRadius;
            ASSERT_NEAR(s.at(x, y).r, wanted, 2.5) << "at " << x << "," << y;
        }
}

// A sprite made from a whole surface keeps what the surface held then, whatever is drawn into the surface
// after, and either outlives the other.
TEST_F(MediaSdl, ASpriteOfAWholeSurfaceKeepsItsPictureThroughTheSurfacesLaterDrawingAndFreeing) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaFrozen", "size 64 40\nbackground 0x000000\nat 0 0 objMediaScene\n"));
    const auto painted = [](auto&& paint) {
        const int s = surface_create(16, 16);
        EXPECT_TRUE(surface_set_target(s));
        paint();
        surface_reset_target();
        return s;
    };
    const auto filled = [&](int colour) { return painted([&] { draw_clear_alpha(colour, 1); }); };
    const int redrawn = filled(c_red), freed = filled(c_lime), kept = filled(c_yellow);
    // Only what was drawn into a surface is drawn of its sprite, wherever and however large it is drawn.
    const int dotted = painted([] {
        draw_clear_alpha(c_black, 0);
        draw_set_colour(c_aqua);
        draw_rectangle(2, 2, 5, 5, false);
    });
    const SpriteId dots = sprite_create_from_surface(dotted, 0, 0, 16, 16, 0, 0);
    surface_free(dotted);
    const SpriteId first = sprite_create_from_surface(redrawn, 0, 0, 16, 16, 0, 0);
    const SpriteId second = sprite_create_from_surface(freed, 0, 0, 16, 16, 0, 0);
    const SpriteId third = sprite_create_from_surface(kept, 0, 0, 16, 16, 0, 0);
    ASSERT_TRUE(surface_set_target(redrawn));
    draw_clear_alpha(c_blue, 1);
    surface_reset_target();
    surface_free(freed);
    sprite_delete(third);
    g_draw = [&] {
        draw_sprite(first, 0, 0, 0);
        draw_surface(redrawn, 20, 0);
        draw_sprite(second, 0, 40, 0);
        draw_surface(kept, 0, 20);
        draw_sprite_ext(dots, 0, 30, 20, 2, 2, 0, c_white, 1);
    };
    world_->step();
    const test::Shot s = shoot();
    EXPECT_RGB(s, 8, 8, 255, 0, 0);
    EXPECT_RGB(s, 28, 8, 0, 0, 255);
    EXPECT_RGB(s, 48, 8, 0, 255, 0);
    EXPECT_RGB(s, 8, 28, 255, 255, 0);
    EXPECT_RGB(s, 17, 8, 0, 0, 0);  // nothing past the sprite's edge
    EXPECT_RGB(s, 38, 28, 0, 255, 255);
    EXPECT_RGB(s, 32, 22, 0, 0, 0);
    EXPECT_RGB(s, 44, 30, 0, 0, 0);
    surface_free(redrawn);
    surface_free(kept);
    // Kept packed while rooms pass without it, it comes back the same.
    g_draw = nullptr;
    for (const char* name : {"rmMediaFrozenA", "rmMediaFrozenB"}) {
        world_->room_goto(world_->defineRoom(name, "size 64 40\nbackground 0x000000\nat 0 0 objMediaScene\n"));
        world_->run(2);
    }
    ASSERT_EQ(backend_->sdlRenderer().held().textured, 0);
    g_draw = [&] { draw_sprite_ext(dots, 0, 30, 20, 2, 2, 0, c_white, 1); };
    world_->step();
    const test::Shot back = shoot();
    EXPECT_RGB(back, 38, 28, 0, 255, 255);
    EXPECT_RGB(back, 32, 22, 0, 0, 0);
    EXPECT_RGB(back, 44, 30, 0, 0, 0);
}

TEST_F(MediaSdl, ImageStripsReplaceLooksAndBrokenAssetsShowAPlaceholderWithOneMessage) {
    const auto data = dir_.path() / "data";
    std::filesystem::create_directories(data / "sprites" / "art");
    std::filesystem::create_directories(data / "sounds");
    std::filesystem::create_directories(data / "fonts");
    std::filesystem::create_directories(data / "rooms");
    std::ofstream(data / "sprites" / "sprites.json") << R"({
        "sprArt": {"frames": 2, "w": 4, "h": 4, "ox": 0, "oy": 0, "look": {"shape": "rect", "colour": 65280}},
        "sprBroken": {"frames": 1, "w": 4, "h": 4, "ox": 0, "oy": 0, "look": {"shape": "rect", "colour": 65280}},
        "sprBadLook": {"frames": 1, "w": 4, "h": 4, "ox": 0, "oy": 0, "look": [{"rect": [0, 0]}]},
        "sprPlain": {"frames": 1, "w": 4, "h": 4, "ox": 0, "oy": 0, "look": {"shape": "rect", "colour": 65280}}})";
    std::ofstream(data / "sounds" / "sounds.json") << "{}";
    std::ofstream(data / "fonts" / "fonts.json") << "{}";
    std::ofstream(data / "rooms" / "order.txt") << "rmArt\n";
    std::ofstream(data / "sprites" / "art" / "sprBroken.png") << "not a picture";
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect half{0, 0, 4, 4};
    SDL_FillRect(strip, &half, SDL_MapRGBA(strip->format, 255, 0, 0, 255));
    half.x = 4;
    SDL_FillRect(strip, &half, SDL_MapRGBA(strip->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(strip, (data / "sprites" / "art" / "sprArt.png").string().c_str()), 0);
    SDL_FreeSurface(strip);

    LogCapture log;
    makeWorld(data);
    world_->start(world_->defineRoom("rmArt", "size 50 10\nat 0 0 objMediaScene\n"));
    g_draw = [] {
        draw_sprite(assets().findSprite("sprArt"), 1, 0, 0);
        draw_sprite(assets().findSprite("sprArt"), 0, 10, 0);
        draw_sprite(assets().findSprite("sprBroken"), 0, 20, 0);
        draw_sprite(assets().findSprite("sprBadLook"), 0, 30, 0);
        draw_sprite(assets().findSprite("sprPlain"), 0, 40, 0);
    };
    backend_->preload();
    world_->run(2);
    const test::Shot s = shoot();
    EXPECT_RGB(s, 2, 2, 0, 0, 255);
    EXPECT_RGB(s, 12, 2, 255, 0, 0);
    EXPECT_RGB(s, 22, 2, 255, 0, 255);
    EXPECT_RGB(s, 32, 2, 255, 0, 255);
    EXPECT_RGB(s, 42, 2, 0, 255, 0);
    EXPECT_EQ(log.count("sprBroken.png"), 1);
    EXPECT_EQ(log.count("sprite sprBadLook: look[0]"), 1);
}

// Painted looks are kept in the save area: the next start reads them, a changed look is painted afresh and
// a damaged file is reported once and written anew.
TEST_F(MediaSdl, PaintedLooksAreKeptAndAChangedOrDamagedKeepIsPaintedAfresh) {
    const auto data = dir_.path() / "keepdata";
    for (const char* d : {"sprites", "sounds", "fonts", "rooms"}) std::filesystem::create_directories(data / d);
    std::ofstream(data / "sounds" / "sounds.json") << "{}";
    std::ofstream(data / "fonts" / "fonts.json") << "{}";
    std::ofstream(data / "rooms" / "order.txt") << "rmKeep\n";
    auto start = [&](const char* colour) {
        std::ofstream(data / "sprites" / "sprites.json")
            << R"({"sprKeepA": {"frames": 2, "w": 4, "h": 4, "ox": 0, "oy": 0, "look": {"shape": "rect", "colour": )"
            << colour << R"(}}, "sprKeepB": {"frames": 1, "w": 4, "h": 4, "ox": 0, "oy": 0,
                             "look": {"shape": "rect", "colour": 255}}})";
        world_.reset();
        makeWorld(data);
        backend_->sdlRenderer().preload(&world_->saveArea());
        backend_->sdlRenderer().finishKeeping();
        world_->start(world_->defineRoom("rmKeep", "size 20 10\nat 0 0 objMediaScene\n"));
        g_draw = [] {
            draw_sprite(assets().findSprite("sprKeepA"), 1, 0, 0);
            draw_sprite(assets().findSprite("sprKeepB"), 0, 10, 0);
        };
        world_->run(2);
        return shoot();
    };
    auto kept = [&] {
        auto bytes = world_->saveArea().readText(SpriteSheetCache::kFile, SpriteSheetCache::kMaxBytes);
        SpriteSheetCache c(nullptr);
        std::string why;
        return bytes && c.parse(*bytes, why) ? c.find("sprKeepA", SpriteSheetCache::digestOf(*assets().sprite(
                                                                           assets().findSprite("sprKeepA")))) != nullptr
                                             : false;
    };
    LogCapture log;
    const test::Shot painted = start("65280");
    EXPECT_RGB(painted, 2, 2, 0, 255, 0);
    EXPECT_RGB(painted, 12, 2, 255, 0, 0);
    ASSERT_TRUE(kept());
    const auto written = std::filesystem::last_write_time(dir_.path() / "save" / SpriteSheetCache::kFile);

    test::Shot s = start("65280");  // nothing changed: read, not written again, drawn the same
    EXPECT_TRUE(s.rgb == painted.rgb);
    EXPECT_EQ(std::filesystem::last_write_time(dir_.path() / "save" / SpriteSheetCache::kFile), written);

    s = start("16711680");  // a changed look is painted as it is now
    EXPECT_RGB(s, 2, 2, 0, 0, 255);
    EXPECT_TRUE(kept());

    // The layout before this one, sealed and under this look's digest: its raw frames, not a packed sheet.
    std::string older("VMSHEET1", 8);
    auto putRaw = [&](auto v) { older.append(reinterpret_cast<const char*>(&v), sizeof v); };
    putRaw(std::uint32_t(1));
    putRaw(std::uint32_t(8));
    older += "sprKeepA";
    putRaw(SpriteSheetCache::digestOf(*assets().sprite(assets().findSprite("sprKeepA"))));
    for (std::uint32_t v : {2, 4, 4}) putRaw(v);
    older += std::string(2 * 4 * 4 * 4, '\x7f');
    putRaw(SpriteSheetCache::checksumOf(older));
    for (const std::string& damage : {std::string(), std::string("VMSHEET2 but not much more"),
                                      std::string("garbage that is long enough to be checked....."), older}) {
        std::ofstream(dir_.path() / "save" / SpriteSheetCache::kFile, std::ios::binary | std::ios::trunc) << damage;
        const int before = log.count(SpriteSheetCache::kFile);
        s = start("16711680");
        EXPECT_RGB(s, 2, 2, 0, 0, 255);
        EXPECT_RGB(s, 12, 2, 255, 0, 0);
        EXPECT_EQ(log.count(SpriteSheetCache::kFile), before + 1) << damage;
        EXPECT_TRUE(kept()) << damage;
    }
    // A flipped byte in the pixels is found by the check.
    auto bytes = *world_->saveArea().readText(SpriteSheetCache::kFile, SpriteSheetCache::kMaxBytes);
    // What the sprites of this build fill bounds the file: a larger one is refused before it is read whole.
    const std::vector<const SpriteInfo*> both = {assets().sprite(assets().findSprite("sprKeepA")),
                                                 assets().sprite(assets().findSprite("sprKeepB"))};
    // Reckoned now: the next start loads the assets again, and these entries with them.
    const std::size_t limit = SpriteSheetCache::bytesFor(both);
    EXPECT_LE(bytes.size(), limit);
    ASSERT_TRUE(world_->saveArea().writeText(SpriteSheetCache::kFile, bytes + std::string(1 << 20, '\0')));
    s = start("16711680");
    EXPECT_RGB(s, 2, 2, 0, 0, 255);
    EXPECT_EQ(log.count("sprites.cache: larger than " + std::to_string(limit)), 1)
        << ::testing::PrintToString(log.lines);
    bytes[bytes.size() / 2] ^= 0x40;
    SpriteSheetCache c(nullptr);
    std::string why;
    EXPECT_FALSE(c.parse(bytes, why));
}

// A sprite's texture is let go once a room has passed without drawing it, and made again from its packed
// frames when it is drawn: the same pixels, under fog too; so is a line of text. A copy of a surface has
// nothing to be made from and stays. Entering a room makes its instances' textures before the first frame.
TEST_F(MediaSdl, ASpriteLetGoBetweenRoomsIsDrawnTheSameWhenItComesBack) {
    makeWorld();
    SpriteInfo info;
    info.name = "sprMediaComesBack";
    info.frames = 2;
    info.width = 12;
    info.height = 8;
    info.look = nlohmann::json::parse(R"([{"rect": [0, 0, 12, 8], "fill": "#3080c0", "alpha": 0.6},
                                         {"ellipse": [6, 4, 4, 3], "fill": "#e0a020", "frames": [1, 1]}])");
    const SpriteId spr = assets().addSprite(info);
    info.name = "sprMediaPlaced";
    const SpriteId placed = assets().addSprite(info);
    backend_->preload();
    const char* scene = "size 64 40\nbackground 0x204020\nat 0 0 objMediaScene\n";
    std::vector<RoomId> rooms;
    for (int k = 0; k < 5; ++k) rooms.push_back(world_->defineRoom("rmMediaBack" + std::to_string(k), scene));
    world_->start(rooms[0]);
    const int surf = surface_create(16, 16);
    ASSERT_TRUE(surface_set_target(surf));
    draw_clear_alpha(c_yellow, 1);
    draw_set_colour(c_black);
    draw_rectangle(0, 0, 7, 4, false);  // a corner that a copy turned or shifted would move
    surface_reset_target();
    const SpriteId copy = sprite_create_from_surface(surf, 0, 0, 16, 16, 0, 0);
    surface_free(surf);
    bool drawing = true;
    g_draw = [&] {
        if (!drawing) return;
        for (int f = 0; f < 2; ++f) draw_sprite(spr, f, 2 + 14 * f, 2);
        d3d_set_fog(true, c_fuchsia, 0, 0);
        draw_sprite(spr, 1, 30, 2);
        d3d_set_fog(false, 0, 0, 0);
        draw_sprite(copy, 0, 44, 2);
        draw_set_font(assets().fontByNumber(19));
        draw_set_colour(c_white);
        draw_text(2, 20, "Back");
    };
    world_->run(2);
    const test::Shot before = shoot();
    EXPECT_RGB(before, 47, 3, 0, 0, 0);
    EXPECT_RGB(before, 52, 12, 255, 255, 0);
    EXPECT_GT(before.count(2, 20, 60, 40, 255, 255, 255, 40), 5);  // the line of text

    drawing = false;
    for (int k = 1; k <= 3; ++k) {
        world_->room_goto(rooms[k]);
        world_->run(2);
    }
    EXPECT_EQ(backend_->sdlRenderer().held().textured, 0);  // the picture of the surface is packed as well
    EXPECT_EQ(backend_->sdlRenderer().held().texts, 0);
    drawing = true;
    world_->room_goto(rooms[4]);
    world_->run(2);
    const test::Shot after = shoot();
    ASSERT_EQ(after.rgb.size(), before.rgb.size());
    EXPECT_TRUE(after.rgb == before.rgb);

    drawing = false;
    const int textured = backend_->sdlRenderer().held().textured;
    world_->room_goto(world_->defineRoom("rmMediaPlaced", std::string(scene) + "at 8 8 objMediaSprite sprite_index=" +
                                                                 std::string(assets().name(placed)) + "\n"));
    world_->step();
    EXPECT_EQ(backend_->sdlRenderer().held().textured, textured + 1);
}

TEST_F(MediaSdl, LostRenderTargetsTakeTheSurfacesAway) {
    makeWorld();
    world_->start(world_->defineRoom("rmMediaLoss", "size 64 64\n"));
    const int a = surface_create(16, 16);
    ASSERT_TRUE(surface_exists(a));
    SDL_Event e{};
    e.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&e);
    ASSERT_TRUE(backend_->poll(world_->input()));
    EXPECT_FALSE(surface_exists(a));
    const int b = surface_create(16, 16);
    EXPECT_TRUE(surface_exists(b));
    EXPECT_NE(a, b);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend_->poll(world_->input())) << "closing the window ends the loop";
}

// ---- sound on SDL_mixer, through SDL's dummy audio driver

class MediaSdlAudio : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        load("rmMediaAudio", "size 64 64\n");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        audio_ = std::make_unique<SdlAudio>(true);
        if (!audio_->ready()) GTEST_SKIP() << "no audio device";
    }
    void TearDown() override {
        audio_.reset();
        TestWorld::TearDown();
    }
    std::unique_ptr<SdlAudio> audio_;
};

// A short Ogg Vorbis file of a tone, to stand in for a track.
std::string oggTone(double seconds) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 2, 44100, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    auto flush = [&](bool all) {
        ogg_page og;
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), std::size_t(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), std::size_t(og.body_len));
        }
    };
    ogg_packet h[3];
    vorbis_analysis_headerout(&vd, &vc, &h[0], &h[1], &h[2]);
    for (auto& p : h) ogg_stream_packetin(&os, &p);
    flush(true);
    const int frames = int(seconds * 44100);
    float** buf = vorbis_analysis_buffer(&vd, frames);
    for (int i = 0; i < frames; ++i) buf[0][i] = buf[1][i] = float(0.3 * std::sin(2 * M_PI * 330 * i / 44100.0));
    vorbis_analysis_wrote(&vd, frames);
    vorbis_analysis_wrote(&vd, 0);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        for (ogg_packet op; vorbis_bitrate_flushpacket(&vd, &op);) {
            ogg_stream_packetin(&os, &op);
            flush(false);
        }
    }
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

TEST_F(MediaSdlAudio, RecipesPlayAndStreamsLoopFromTheirFiles) {
    const SoundId s = assets().addSound({"sndMediaTone", nlohmann::json::parse(R"({"freq": 300, "dur": 2})")});
    audio_->preload();
    audio_->play(s, 10, false);
    EXPECT_TRUE(audio_->isPlaying(s));
    audio_->stop(s);
    EXPECT_FALSE(audio_->isPlaying(s));

    ASSERT_TRUE(save().writeText("Loop.ogg", oggTone(0.2)));
    ASSERT_TRUE(save().writeText("Broken.ogg", "nothing to hear"));

    LogCapture log;
    const StreamId a = audio_->streamOpen("Loop.mp3"), b = audio_->streamOpen("Loop.mp3");
    const StreamId broken = audio_->streamOpen("Broken.mp3");
    audio_->streamPlay(a, true);
    audio_->streamPlay(b, true);
    audio_->streamPlay(broken, true);
    audio_->streamPlay(broken, true);
    audio_->streamGain(a, 0.5);
    SDL_Delay(400);
    EXPECT_TRUE(audio_->streamPlaying(a)) << "a looped stream outlasts its file";
    EXPECT_TRUE(audio_->streamPlaying(b));
    EXPECT_FALSE(audio_->streamPlaying(broken));
    EXPECT_EQ(log.count("Broken.ogg: cannot be played"), 1);
    audio_->streamStop(a);
    EXPECT_FALSE(audio_->streamPlaying(a));
    EXPECT_TRUE(audio_->streamPlaying(b));
    audio_->streamClose(b);
    EXPECT_FALSE(audio_->streamPlaying(b));

    const StreamId once = audio_->streamOpen("Loop.mp3");
    audio_->streamPlay(once, false);
    SDL_Delay(400);
    EXPECT_FALSE(audio_->streamPlaying(once)) << "an unlooped stream ends with its file";
    audio_->streamClose(once);
    SDL_Delay(150);
    EXPECT_EQ(audio_->tracksDecoding(), 0) << "every stopped track was let go";
}

TEST_F(MediaSdlAudio, AFadedStreamStopsAtOnceAndIsLetGoOnceSilent) {
    ASSERT_TRUE(save().writeText("Loop.ogg", oggTone(0.2)));
    const StreamId a = audio_->streamOpen("Loop.mp3");
    audio_->streamPlay(a, true);
    SDL_Delay(50);
    audio_->streamFadeOut(a, 0.3);
    EXPECT_FALSE(audio_->streamPlaying(a)) << "stopped for the game at once";
    audio_->streamClose(a);
    EXPECT_EQ(audio_->tracksDecoding(), 1) << "still heard, falling away";
    SDL_Delay(600);
    EXPECT_EQ(audio_->tracksDecoding(), 0);

    // Played again and again, the tracks that went before are let go: memory stays flat.
    const StreamId b = audio_->streamOpen("Loop.mp3");
    for (int i = 0; i < 20; ++i) audio_->streamPlay(b, true);
    SDL_Delay(100);
    EXPECT_EQ(audio_->tracksDecoding(), 1);
}

TEST(MediaLimiter, HoldsTheSumUnderItsCeilingAndComesBackAfter) {
    Limiter lim(1000, 2);
    std::vector<float> s(2000 * 2, 0.25f);
    for (int i = 100; i < 110; ++i) s[i * 2] = s[i * 2 + 1] = (i % 2 ? -2.5f : 2.5f);
    lim.process(s.data(), 2000);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, float(Limiter::kCeiling) + 1e-6f);
    EXPECT_FLOAT_EQ(s[50 * 2], 0.25f) << "untouched before the burst";
    EXPECT_LT(s[111 * 2], 0.25f * 0.5f) << "held down just after it";
    EXPECT_NEAR(s[1999 * 2], 0.25f, 0.01f) << "back to unity two seconds on";
}

}  // namespace
}  // namespace vm

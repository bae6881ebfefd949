// Frames per second of the SDL renderer: 2,000 turning sprites over a gradient that fills the view, each
// frame drawn, scaled into the window and presented. Needs a display (xvfb-run).
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/globals.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/draw.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"

namespace {
vm::SpriteId g_sprite;
}

// One instance draws all 2,000 sprites, so the frame's time goes to drawing and not to event
// dispatch.
struct objBenchCrowd : vm::Instance {
    VM_CLASS(objBenchCrowd, vm::Instance)
    void draw() override {
        using namespace vm;
        const View& v = world().views()[0];
        draw_rectangle_colour(v.x, v.y, v.x + v.w, v.y + v.h, c_fuchsia, c_aqua, c_black, c_navy, false);
        const double t = double(world().frame());
        for (int i = 0; i < 2000; ++i) {
            // Positions come from the index and the frame number, with no stored state, and fmod
            // wraps them into the view. At frame 0 sprite 20 is at 740 mod 640 = 100 and 1060 mod
            // 360 = 340. The offsets start at 0, which fits a view placed at 0, 0.
            const double x = std::fmod(i * 37.0 + t, v.w), y = std::fmod(i * 53.0 + t * 0.5, v.h);
            draw_sprite_ext(g_sprite, i % 4, x, y, 1, 1, std::fmod(i * 7.0 + t * 3, 360), c_white, 1);
        }
    }
};
VM_REGISTER(objBenchCrowd)

static void BM_RenderSpritesOverGradient(benchmark::State& state) {
    // Declared ahead of the World, which is handed its raw pointer, so that the backend is
    // destroyed after the World.
    std::unique_ptr<vm::SdlBackend> backend;
    try {
        backend = std::make_unique<vm::SdlBackend>(
            vm::SdlOptions{.title = "bench", .hidden = true, .renderDriver = "opengl", .audio = false});
    } catch (const std::exception& e) {
        // A backend that cannot start throws; its message becomes the skip reason and the loop
        // below is not reached.
        state.SkipWithError(e.what());
        return;
    }
    const auto save = std::filesystem::temp_directory_path() / "velmora-bench-render";
    vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1, .backend = backend.get()});
    vm::SpriteInfo s;
    s.name = "sprBenchCrowd";
    // draw() picks images 0 to 3 with i % 4, so the two numbers belong together.
    s.frames = 4;
    s.width = s.height = 16;
    s.xorigin = s.yorigin = 8;
    s.look = nlohmann::json::parse(R"([{"circle": [8, 8, 7], "fill": "#d04040", "stroke": "#200000"},
                                       {"rect": [8, 6, 8, 4], "fill": "#303030", "turn": 90}])");
    g_sprite = vm::assets().addSprite(s);
    w.start(w.defineRoom("rmBenchCrowd", "size 640 360\nview 0 x 0 y 0 w 640 h 360 port 0 0 1280 720\n"
                                         "at 0 0 objBenchCrowd\n"));
    w.step();
    for (auto _ : state) w.step();
    // kIsRate divides the count by the elapsed time, which UseRealTime makes wall clock time, so
    // waiting for the present counts too.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_RenderSpritesOverGradient)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// The dark layer of a lit floor at 1280 × 720: twenty lights and the player's glow cut out of the mask, the
// motes drawn and moved, the mask laid over the view, every frame presented.
static void BM_LightingTwentyLights(benchmark::State& state) {
    std::unique_ptr<vm::SdlBackend> backend;
    try {
        backend = std::make_unique<vm::SdlBackend>(
            vm::SdlOptions{.title = "bench", .hidden = true, .renderDriver = "opengl", .audio = false});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto save = std::filesystem::temp_directory_path() / "velmora-bench-lighting";
    vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1, .backend = backend.get()});
    std::string layout = "size 1280 720\nview 0 x 0 y 0 w 1280 h 720 port 0 0 1280 720\nbackground 0x909090\n"
                         "at 0 0 objLightingEngine\n";
    // Five columns by four rows: light 7 has column 2 and row 1, so it stands at 64 + 512 = 576,
    // 90 + 180 = 270.
    for (int i = 0; i < 20; ++i)
        layout += "at " + std::to_string(64 + (i % 5) * 256) + " " + std::to_string(90 + (i / 5) * 180) +
                  " objLight radius=96 targetstrength=1 strength=1 color=" + std::to_string(0x40ffff + i * 0x0a0a00) +
                  "\n";
    w.start(w.defineRoom("rmBenchLights", layout));
    // The mask covers the view with its margin.
    if (vm::surface_exists(global.surf1)) vm::surface_free(global.surf1);
    // This follows w.start, so that a surface made there is freed above and replaced here. The
    // size is tied to the 1280 by 720 view in the layout.
    global.surf1 = vm::surface_create(1280 + 32, 720 + 32);
    w.step();
    for (auto _ : state) w.step();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_LightingTwentyLights)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// Start-up of the game as it ships: from nothing to the first drawn frame of the first room (the store
// switch handing over to the publisher splash), as the game's main does it: the
// backend, the world with its assets (sprites painted, sounds made), the first room and one frame. On the
// headless backend, and on the SDL backend (needs a display: xvfb-run).
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/world.hpp"

namespace {

std::filesystem::path saveFolder(const char* name) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    return p;
}

}  // namespace

static void BM_StartupToFirstFrameHeadless(benchmark::State& state) {
    const auto save = saveFolder("velmora-bench-startup-null");
    for (auto _ : state) {
        vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1});
        w.start();
        w.step();
        benchmark::DoNotOptimize(w.frame());
    }
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_StartupToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_StartupToFirstFrameSdl(benchmark::State& state) {
    const auto save = saveFolder("velmora-bench-startup-sdl");
    for (auto _ : state) {
        std::unique_ptr<vm::SdlBackend> backend;
        try {
            backend = std::make_unique<vm::SdlBackend>(
                vm::SdlOptions{.title = "bench", .hidden = true, .renderDriver = "opengl", .audio = false});
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1, .backend = backend.get()});
        backend->preload(&w.saveArea());
        w.start();
        w.step();
        benchmark::DoNotOptimize(w.frame());
    }
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_StartupToFirstFrameSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Start to the first drawn frame with 700 sprites in the lists (the game's own and copies of their looks
// under other names), on the SDL renderer: cold, with nothing kept, and again with the packed sheets kept
// in the save area from the run before; and on the headless backend. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/backend/sdl/sprite_cache.hpp"
#include "engine/world.hpp"

namespace {

using namespace vm;

constexpr int kSprites = 700;

void fillTo(int n) {
    std::vector<SpriteInfo> looks;
    for (const SpriteInfo& s : assets().sprites())
        if (!s.look.is_null()) looks.push_back(s);
    for (int k = 0; int(assets().sprites().size()) < n && !looks.empty(); ++k) {
        SpriteInfo s = looks[std::size_t(k) % looks.size()];
        s.name = "sprStartupCopy" + std::to_string(k);
        assets().addSprite(s);
    }
}

using Clock = std::chrono::steady_clock;

// One start: the window, the world and its lists, every sprite painted or read, the first frame drawn. Returns
// the seconds to that frame; `whole` also counts the wait for the kept sheets' write and the teardown.
double start(const std::filesystem::path& save, int* sprites, double* whole) {
    const auto begin = Clock::now();
    double firstFrame = 0;
    {
        SdlBackend backend(SdlOptions{.title = "bench", .hidden = true, .renderDriver = {}, .audio = false});
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1, .backend = &backend});
        fillTo(kSprites);
        *sprites = int(assets().sprites().size());
        backend.preload(&w.saveArea());
        w.start();
        w.step();
        firstFrame = std::chrono::duration<double>(Clock::now() - begin).count();
        backend.sdlRenderer().finishKeeping();  // the first frame does not wait for it; the next start does
    }
    *whole += std::chrono::duration<double>(Clock::now() - begin).count();
    return firstFrame;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const bool keep = state.range(0) == 1;
    const auto save = std::filesystem::temp_directory_path() / "velmora-bench-startup";
    std::filesystem::remove_all(save);
    int sprites = 0;
    double whole = 0;
    try {
        if (keep) start(save, &sprites, &whole);  // the run before, that kept them
        whole = 0;
        for (auto _ : state) {
            if (!keep) std::filesystem::remove(save / SpriteSheetCache::kFile);
            state.SetIterationTime(start(save, &sprites, &whole));
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["sprites"] = sprites;
    // With the write of the kept sheets waited for and the window closed, as a start followed by an exit.
    state.counters["whole_ms"] = benchmark::Counter(whole * 1000, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same start on the headless backend, which paints nothing: the lists, the world and the first frame.
void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    const auto save = std::filesystem::temp_directory_path() / "velmora-bench-startup-headless";
    std::filesystem::remove_all(save);
    int sprites = 0;
    for (auto _ : state) {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1});
        fillTo(kSprites);
        sprites = int(assets().sprites().size());
        w.start();
        w.step();
    }
    state.counters["sprites"] = sprites;
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

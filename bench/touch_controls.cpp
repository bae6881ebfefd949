// The cost of one frame of the touch controls and the touch controller: eight controls reading four fingers
// held on them, and the auto-aim searching a room of hostiles.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "engine/world.hpp"
#include "tests/core/stand_in_types.hpp"

namespace {

using namespace vm;

World::Config config() {
    return {.dataDir = VELMORA_DATA_DIR,
            .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-touch",
            .seed = 7};
}

void BM_TouchFrame(benchmark::State& state) {
    World w(config());
    // Hostiles of the code-less kind and the bare player kind, so that only the touch code runs.
    stand_in::type<0>("objMiscEnemy");
    std::string layout = "size 2000 2000\nat 0 0 obj_mobilecontroller\nat 1000 1000 objPlayer\n";
    for (int i = 0; i < state.range(0); ++i)
        layout += "at " + std::to_string(40 + (i * 97) % 1900) + " " + std::to_string(40 + (i * 61) % 1900) +
                  " objMiscEnemy\n";
    w.start(w.defineRoom("rmBenchTouch", layout));
    ControlsGlobals& g = global;
    g.controller_connected = 0;
    w.run(3);
    // Fingers on the left stick, the right stick, the shot and the grab buttons.
    const TouchLayout l = defaultTouchLayout();
    int f = 0;
    for (const char* key : {"stickl", "stickr", "shot", "but2"}) {
        const TouchControlEntry& e = *l.find(key);
        w.input().setFinger(f++, true, e.xx + 3, e.yy - 2);
    }
    w.run(3);
    if (w.count(obj<obj_mobile_buttons>()) + w.count(obj<obj_mobile_stick>()) != 8 || g.mobile_touch_shot != 1) {
        state.SkipWithError("the touch controls are not up and held");
        return;
    }
    g.mobile_touch_autoaim = 1;
    global.mousex = global.mousey = 1000;
    for (auto _ : state) {
        g.checkautoagain = 1;  // a fresh pick every other frame
        w.step();
    }
    state.counters["enemies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TouchFrame)->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_LayoutFileRoundTrip(benchmark::State& state) {
    const TouchLayout l = defaultTouchLayout();
    for (auto _ : state) benchmark::DoNotOptimize(parseTouchLayout(touchLayoutFileText(l)));
}
BENCHMARK(BM_LayoutFileRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

// The floor layers keep a level's gore at a fixed cost per frame: a frame of a room under its controller and
// surfacer costs the same with a thousand corpses baked into the floor as with none, while the same corpses
// kept as instances cost in proportion to their number.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/world.hpp"

namespace {

using namespace vm;

void BM_FrameWithCorpses(benchmark::State& state) {
    const bool baked = state.range(1) == 1;
    auto save = std::filesystem::temp_directory_path() / "velmora-bench-floor";
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 7});
    w.start(w.defineRoom("rmBenchFloor", "size 1000 1000\nat 0 0 objSurfacer\nat 0 0 objEffector\n"));
    // Baking off keeps the corpses as instances, as the option does.
    global.surfaces = baked ? 1 : 0;
    w.run(2);
    for (int i = 0; i < state.range(0); ++i) {
        objDeadBody* c = w.create<objDeadBody>(random(1000), random(1000));
        c->bled = 1;  // lying still, waiting to be baked
        if (baked) addToSurface(*c, global.surf2, true);
    }
    w.run(2);
    for (auto _ : state) w.step();
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_FrameWithCorpses)
    ->ArgsProduct({{0, 1000}, {1, 0}})
    ->ArgNames({"corpses", "baked"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

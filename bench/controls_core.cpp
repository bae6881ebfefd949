// The cost of the shared readers and helpers that objects call many times a frame: a full reading of the
// virtual pad, one walk of the floor weapons by rank, and one movement bracket over a room of walls.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "engine/world.hpp"
#include "tests/core/stand_in_types.hpp"

namespace {

using namespace vm;

struct objBenchWeapon : Instance {
    VM_CLASS(objBenchWeapon, Instance)
};
VM_REGISTER(objBenchWeapon)

World::Config config() {
    return {.dataDir = VELMORA_DATA_DIR,
            .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-controls-core",
            .seed = 7};
}

void BM_PadFullReading(benchmark::State& state) {
    World w(config());
    w.start(w.defineRoom("rmBenchPad", "size 640 480\n"));
    w.input().setPadButton(0, PadButton::A, true);
    w.input().setPadAxis(0, PadAxis::LeftX, 0.5);
    for (auto _ : state) {
        double sum = 0;
        for (int id = 1; id <= 14; ++id) sum += checkbutton(0, getid(id));
        sum += gettrigger_l() + gettrigger_r() + leftthumb_x() + leftthumb_y() + rightthumb_x() + rightthumb_y();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PadFullReading);

// Ranks 0 to n-1 in turn, as a search for the nearest usable weapon does.
void BM_NearestByRankScan(benchmark::State& state) {
    World w(config());
    w.start(w.defineRoom("rmBenchNearest", "size 2000 2000\n"));
    for (int i = 0; i < state.range(0); ++i) w.create<objBenchWeapon>(random(2000), random(2000));
    Instance* seeker = w.create<objBenchWeapon>(1000, 1000);
    const int n = static_cast<int>(state.range(0)) + 1;
    for (auto _ : state)
        for (int r = 0; r < n; ++r) benchmark::DoNotOptimize(scrInstanceNearest(*seeker, obj<objBenchWeapon>(), r));
}
BENCHMARK(BM_NearestByRankScan)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole order at once, as the weapon search walks it now.
void BM_NearestRanking(benchmark::State& state) {
    World w(config());
    w.start(w.defineRoom("rmBenchRanking", "size 2000 2000\n"));
    for (int i = 0; i < state.range(0); ++i) w.create<objBenchWeapon>(random(2000), random(2000));
    Instance* seeker = w.create<objBenchWeapon>(1000, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(scrInstancesByDistance(*seeker, obj<objBenchWeapon>()));
}
BENCHMARK(BM_NearestRanking)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_MoveSolidBracket(benchmark::State& state) {
    World w(config());
    w.start(w.defineRoom("rmBenchWalls", "size 4000 4000\n"));
    const ObjectType kinds[] = {stand_in::type<0>("objWallSoftH"), stand_in::type<1>("objWallSoftV"),
                                stand_in::type<2>("objGlassPanelH"), stand_in::type<3>("objWallBrickH")};
    for (int i = 0; i < state.range(0); ++i) w.create(kinds[i % 4], random(4000), random(4000));
    for (auto _ : state) {
        scrMoveSolidOn();
        scrMoveSolidOff();
    }
}
BENCHMARK(BM_MoveSolidBracket)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

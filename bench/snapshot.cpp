// The cost of a checkpoint: recording and writing a room of 200 instances, and restoring it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/snapshot.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"

namespace {

using namespace vm;

struct objBenchGuard : objEnemy {
    VM_CLASS(objBenchGuard, objEnemy)
    double alert = 0, alertwait = 0, chasex = 0, chasey = 0, reload = 0, energie = 0, angle = 0;
    std::vector<double> route{1, 2, 3, 4};
    VM_FIELDS(alert, alertwait, chasex, chasey, reload, energie, angle, route)
};
VM_REGISTER(objBenchGuard)

struct Room {
    Room() : w({.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-snap",
                .seed = 3}) {
        w.start(w.defineRoom("rmBenchSnapshot", "size 2000 2000\n"));
        for (int i = 0; i < 200; ++i) w.create<objBenchGuard>(random(2000), random(2000));
    }
    World w;
};

void BM_CheckpointSave(benchmark::State& state) {
    Room r;
    for (auto _ : state) {
        custom_game_save(kCheckpointSlot);
        r.w.run(4);  // the instance half lands four frames later
    }
}
BENCHMARK(BM_CheckpointSave)->Unit(benchmark::kMicrosecond);

// The same four frames without a save: what BM_CheckpointSave spends on the room itself.
void BM_FourFramesWithoutSave(benchmark::State& state) {
    Room r;
    for (auto _ : state) r.w.run(4);
}
BENCHMARK(BM_FourFramesWithoutSave)->Unit(benchmark::kMicrosecond);

// The load's following frame without a load.
void BM_OneFrameWithoutLoad(benchmark::State& state) {
    Room r;
    for (auto _ : state) r.w.step();
}
BENCHMARK(BM_OneFrameWithoutLoad)->Unit(benchmark::kMicrosecond);

void BM_CheckpointLoad(benchmark::State& state) {
    Room r;
    custom_game_save(kCheckpointSlot);
    r.w.run(4);
    for (auto _ : state) {
        custom_game_load(kCheckpointSlot);
        r.w.step();
    }
}
BENCHMARK(BM_CheckpointLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

// The cost of the frame itself: event dispatch, alarms, motion and animation over a full room, with
// instances made and destroyed every frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/world.hpp"

namespace {

using namespace vm;

struct objBenchMover : Instance {
    VM_CLASS(objBenchMover, Instance)
    double life = 0;
    VM_FIELDS(life)
    void create() override {
        direction = random(360);
        speed = 1;
        life = 60 + irandom(120);
        alarm[0] = 30;
    }
    void step() override {
        if (--life <= 0) {
            instance_destroy();
            world().create<objBenchMover>(x, y);
        }
    }
    void alarmEvent(int) override { direction += 45; alarm[0] = 30; }
};
VM_REGISTER(objBenchMover)

void BM_FrameWithChurn(benchmark::State& state) {
    auto save = std::filesystem::temp_directory_path() / "velmora-bench-runtime";
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 7});
    w.start(w.defineRoom("rmBenchRuntime", "size 2000 2000\n"));
    for (int i = 0; i < state.range(0); ++i) w.create<objBenchMover>(random(2000), random(2000));
    w.run(5);
    for (auto _ : state) w.step();
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_FrameWithChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The cost of a frame with 20 executions and 20 fires at once in a walled room with its floor surfaces. An
// execution that ends is started again elsewhere (the players and corpses it leaves are cleared), so the
// room keeps its population; the fires burn on and keep throwing flames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

constexpr int kExecutions = 20;
constexpr int kFires = 20;

std::string layout() {
    std::string s = "size 640 480\nat 0 0 objSurfacer\nlegend # objSolid\nmap\n";
    for (int r = 0; r < 30; ++r) {
        std::string row(40, '.');
        if (r == 0 || r == 29) row.assign(40, '#');
        row[0] = row[39] = '#';
        s += row + "\n";
    }
    return s + "end\n";
}

const char* const kKinds[] = {"objPKnifeKill", "objPMacheteKill", "objPBoilingPotKill", "objPSledgeKill",
                              "objPAxeKill",   "objPSwordKill",   "objPDrillKill",      "objPBottleKill",
                              "objPDartKill",  "objPAttackThroat"};

int running(World& w) {
    int n = 0;
    for (const char* k : kKinds) n += w.count(ObjectType{findType(k)});
    return n;
}

void startExecution(World& w, int i) {
    auto* e = static_cast<objPlayer*>(
        w.create(ObjectType{findType(kKinds[i % 10])}, 48 + random(544), 48 + random(384)));
    e->image_angle = 90 * irandom(3);
    e->maskon = 1;
}

void BM_ExecutionsAndFires(benchmark::State& state) {
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-exec",
             .seed = 7});
    w.start(w.defineRoom("rmExecutionBench", layout()));
    w.step();
    global.maskon = 1;
    for (int k = 0; k < kFires; ++k) w.create<objBottleExplosion>(48 + random(544), 48 + random(384));
    for (int k = 0; k < kExecutions; ++k) startExecution(w, k);
    int next = 0;
    for (auto _ : state) {
        w.step();
        for (objPlayerMouse* p : w.all<objPlayerMouse>()) p->instance_destroy();
        for (objPlayerBurningGuy* p : w.all<objPlayerBurningGuy>()) p->instance_destroy();
        for (objDeadBody* c : w.all<objDeadBody>()) c->instance_destroy();
        for (int n = running(w); n < kExecutions; ++n) startExecution(w, next++);
    }
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_ExecutionsAndFires)->Unit(benchmark::kMicrosecond);

}  // namespace

// The cost of a frame in which the combat player walks, swings a bat on every reload and locks on every
// other frame, in a walled room with still enemies spread over it: the player's own work (walking against
// the walls, the hit tests over every enemy, the lock-on search with its line of sight to each) on top of
// the engine's frame. The enemies stand still so that their own machine is not timed here.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

struct objBenchTarget : objEnemy {
    VM_CLASS(objBenchTarget, objEnemy)
    void create() override {
        objEnemy::create();
        speed = 0;
        alarm.fill(-1);
    }
    void step() override {}
    void alarmEvent(int) override {}
};
VM_REGISTER(objBenchTarget)

namespace {

using namespace vm;

// Walls round the edge and pillars every 8 cells; the player walks the open band along the top.
std::string layout() {
    std::string s = "size 1280 960\nlegend # objSolid\nmap\n";
    for (int r = 0; r < 60; ++r) {
        std::string row(80, '.');
        if (r == 0 || r == 59) row.assign(80, '#');
        row[0] = row[79] = '#';
        if (r > 8 && r % 8 == 0)
            for (int c = 4; c < 80; c += 8) row[c] = '#';
        s += row + "\n";
    }
    return s + "end\nat 40 40 objPlayerMouse\n";
}

void spawnTarget(World& w) {
    auto* e = w.create<objBenchTarget>(40 + random(1200), 200 + random(720));
    e->sprite_index = sprEWalkM16;
}

void BM_PlayerFrame(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-player",
             .seed = 7});
    global.xbox = 1;
    global.controller_connected = 1;
    w.start(w.defineRoom("rmPlayerBench", layout()));
    w.step();
    for (int k = 0; k < targets; ++k) spawnTarget(w);
    Input& in = w.input();
    double stick = 1;
    std::uint64_t frame = 0;
    for (auto _ : state) {
        objPlayer* p = w.first<objPlayer>();
        if (!p) {
            state.SkipWithError("the player died");
            break;
        }
        p->sprite_index = p->sprite_index == sprPWalkUnarmed ? sprPWalkBat : p->sprite_index;
        if (p->x > 1200) stick = -1;
        if (p->x < 80) stick = 1;
        in.setPadAxis(0, PadAxis::LeftX, stick);
        in.setPadAxis(0, PadAxis::TriggerRight, 1);
        in.setPadButton(0, PadButton::RightStick, ++frame % 2 == 0);
        w.step();
        for (int n = w.count(obj<objBenchTarget>()); n < targets; ++n) spawnTarget(w);
    }
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_PlayerFrame)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

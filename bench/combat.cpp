// The cost of a frame of a fight's leftovers: a walled room with its floor surfaces, 300 live gore particles
// and 50 bullets in flight. What bakes, vanishes or hits a wall is made again each frame, so the room keeps
// its population; the making is timed with the frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

constexpr int kParticles = 300;
constexpr int kBullets = 50;
constexpr double kW = 640, kH = 480;

// Brick walls round the edge and a few soft walls and glass panels inside.
std::string layout() {
    std::string s = "size 640 480\nat 0 0 objSurfacer\n";
    s += "legend # objSolid\nlegend s objWallSoftV\nlegend g objGlassPanelV\nmap\n";
    for (int r = 0; r < 30; ++r) {
        std::string row(40, '.');
        if (r == 0 || r == 29) row.assign(40, '#');
        row[0] = row[39] = '#';
        if (r > 4 && r < 25 && r % 6 != 0) row[12] = 's', row[27] = 'g';
        s += row + "\n";
    }
    return s + "end\n";
}

int liveParticles(World& w) {
    return w.count(obj<objBloodDrop>()) + w.count(obj<objBloodSplat>()) + w.count(obj<objBloodDrop2>()) +
           w.count(obj<objBloodSquirt>()) + w.count(obj<objBloodHit>()) + w.count(obj<objBloodPool>()) +
           w.count(obj<objBrains2>()) + w.count(obj<objDebris>());
}

// Splinters and shards stay for the whole room; the oldest go beyond a floor's worth, so that frames stay
// comparable.
template <class T>
void trim(World& w, int keep) {
    int extra = w.count(obj<T>()) - keep;
    for (T* i : w.all<T>()) {
        if (extra-- <= 0) break;
        i->instance_destroy();
    }
}

void spawnParticle(World& w) {
    const double x = 40 + random(kW - 80), y = 40 + random(kH - 80);
    Instance* p = nullptr;
    switch (irandom(5)) {
        case 0: p = w.create<objBloodDrop>(x, y); break;
        case 1: p = w.create<objBloodDrop2>(x, y); break;
        case 2: p = w.create<objBloodSquirt>(x, y); break;
        case 3: p = w.create<objBloodHit>(x, y); break;
        case 4: p = w.create<objDebris>(x, y); break;
        default: p = w.create<objBrains2>(x, y); break;
    }
    p->direction = random(360);
    p->speed = 1 + random(4);
}

void fireBullet(World& w) {
    auto* b = w.create<objBullet>(40 + random(kW - 80), 40 + random(kH - 80));
    b->direction = random(360);
    b->speed = 16;
    b->image_angle = b->direction;
}

void BM_CombatFrame(benchmark::State& state) {
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-combat",
             .seed = 11});
    w.start(w.defineRoom("rmCombatBench", layout()));
    w.step();
    for (int k = 0; k < kParticles; ++k) spawnParticle(w);
    for (int k = 0; k < kBullets; ++k) fireBullet(w);
    for (auto _ : state) {
        w.step();
        trim<objDebris>(w, 150);
        trim<objShard>(w, 150);
        for (int n = liveParticles(w); n < kParticles; ++n) spawnParticle(w);
        for (int n = w.count(obj<objBullet>()); n < kBullets; ++n) fireBullet(w);
    }
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

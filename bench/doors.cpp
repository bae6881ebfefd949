// The cost of a frame of a floor whose forty doors all swing at once, kicked again as they come to rest,
// with a man standing in every fourth doorway for the fast leaves to meet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "enemies/enemies.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

constexpr int kDoors = 40;

// Eight rows of five doorways in a 960 x 640 floor, every other one hinged the other way.
std::string layout() {
    std::string s = "size 960 640\n";
    for (int i = 0; i < kDoors; ++i) {
        const int col = i % 5, row = i / 5;
        const char* kind = (i % 4 == 0) ? "objDoorV" : (i % 4 == 1) ? "objDoorH" : (i % 4 == 2) ? "objDoorV2" : "objDoorH2";
        s += "at " + std::to_string(96 + col * 180) + " " + std::to_string(48 + row * 76) + " " + kind + "\n";
    }
    return s;
}

void BM_DoorsSwinging(benchmark::State& state) {
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-doors",
             .seed = 5});
    w.start(w.defineRoom("rmDoorsBench", layout()));
    w.step();
    int k = 0;
    for (objDoorV* d : w.all<objDoorV>()) {
        d->swingspeed = (k % 2 ? -1 : 1) * (2 + (k % 7));
        // Idle men only get knocked about by slow doors; they stand where the leaves pass.
        if (k++ % 4 == 0) w.create<objEnemy>(d->x + 12, d->y + 12)->sprite_index = sprEWalkUnarmed;
    }
    for (auto _ : state) {
        w.step();
        for (objDoorV* d : w.all<objDoorV>())
            if (d->swingspeed == 0) d->swingspeed = d->image_angle > 0 ? -6 : 6;
    }
    state.counters["doors"] = w.count(obj<objDoorV>());
}
BENCHMARK(BM_DoorsSwinging)->Unit(benchmark::kMicrosecond);

}  // namespace

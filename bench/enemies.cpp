// The cost of a frame of a floor full of pursuers: 100 or 1,000 alerted gunmen chasing the player along the
// path grid through a room of pillars, soft walls, glass and doors, to a bunker whose baffle keeps him out of
// their sight. Every 150 frames (untimed) the pursuers are set out afresh from random spots at least 340 px
// from him, so that every timed frame is a frame of the chase. Then the same crowds once the player is dead,
// half of them piled into one 64 px square: a room of this many must cost no more than linearly more.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "enemies/path_grid.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

constexpr int kWindow = 150;
constexpr int kCols = 60, kRows = 45;  // 960 x 720
constexpr double kHeroX = 456, kHeroY = 360;

bool inBunker(int r, int c) { return r >= 18 && r <= 26 && c >= 25 && c <= 35; }

std::string layout() {
    std::string s = "size 960 720\nlegend # objWallHeavyH\nlegend s objWallSoftV\nlegend g objGlassPanelV\nmap\n";
    for (int r = 0; r < kRows; ++r) {
        std::string row(kCols, '.');
        for (int c = 0; c < kCols; ++c) {
            const bool edge = r == 0 || r == kRows - 1 || c == 0 || c == kCols - 1;
            const bool pillar = r % 6 >= 3 && r % 6 <= 4 && c % 6 >= 3 && c % 6 <= 4;
            if (edge || (pillar && !inBunker(r, c))) row[c] = '#';
            else if (!inBunker(r, c) && c % 12 == 7 && r % 12 >= 6 && r % 12 <= 8) row[c] = r < 22 ? 's' : 'g';
        }
        // The bunker: walls round rows 19 to 25 and columns 26 to 34, open on the right at rows 21 to 23,
        // and a baffle at column 32 that leaves a way round below it.
        if (r >= 19 && r <= 25)
            for (int c = 26; c <= 34; ++c) {
                const bool wall = r == 19 || r == 25 || c == 26 || (c == 34 && (r < 21 || r > 23));
                const bool baffle = c == 32 && r >= 20 && r <= 23;
                if (wall || baffle) row[c] = '#';
            }
        s += row + "\n";
    }
    s += "end\n";
    // A few doors in the pillar lanes, open.
    for (int k = 0; k < 6; ++k) s += "at " + std::to_string(88 + 192 * k) + " 600 objDoorV\n";
    return s;
}

const SpriteId kGuns[] = {sprEWalkM16, sprEWalkShotgun, sprEWalkSilencer, sprEWalkDoubleBarrel};

// Clears the floor of the last window's enemies and of whatever their shots left.
void clearFloor(World& w) {
    for (Instance* i : w.everything())
        if (!i->is<objSolid>() && !i->is<objShootThrough>() && !i->is<objDoorV>() && !i->is<objPlayer>())
            i->instance_destroy();
}

// Sets n pursuers out.
void setOut(World& w, int n) {
    clearFloor(w);
    int made = 0;
    while (made < n) {
        const int c = 1 + static_cast<int>(random(kCols - 2)), r = 1 + static_cast<int>(random(kRows - 2));
        // Far enough out that no one reaches the bunker within the window.
        const double x = c * 16 + 8, y = r * 16 + 8;
        if (inBunker(r, c) || global.grid.blocked(c, r) || point_distance(x, y, kHeroX, kHeroY) < 340) continue;
        auto* e = w.create<objEnemy>(x, y);
        e->sprite_index = kGuns[made % 4];
        e->ammo = 24;
        e->alert = 3;
        e->checkreload = made % 21;
        scrChase(*e, e->my_path, kHeroX, kHeroY);
        if (e->alert == 3) ++made;
        else e->instance_destroy();
    }
}

World::Config config() {
    return {.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-enemies",
            .seed = 7};
}

void BM_PursuitFrame(benchmark::State& state) {
    World w(config());
    w.start(w.defineRoom("rmEnemyBench", layout()));
    scrInitPathFinding();
    w.create<objPlayer>(kHeroX, kHeroY)->sprite_index = sprPWalkUnarmed;
    const int n = static_cast<int>(state.range(0));
    int frame = 0;
    double pursuing = 0, windows = 0;
    for (auto _ : state) {
        if (frame++ % kWindow == 0) {
            state.PauseTiming();
            if (frame > 1) {
                for (objEnemy* e : w.all<objEnemy>()) pursuing += e->alert == 3 ? 1 : 0;
                windows += 1;
            }
            setOut(w, n);
            state.ResumeTiming();
        }
        w.step();
    }
    state.counters["pursuing_at_window_end"] = windows > 0 ? pursuing / windows : 0;
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_PursuitFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3);

// Half in the 64 px square of open floor at (176, 176), the rest anywhere free; the player is gone.
void setOutCrowd(World& w, int n) {
    clearFloor(w);
    for (int k = 0; k < n; ++k) {
        double x = 176 + random(64), y = 176 + random(64);
        if (k % 2) {
            int c, r;
            do {
                c = 1 + static_cast<int>(random(kCols - 2));
                r = 1 + static_cast<int>(random(kRows - 2));
            } while (global.grid.blocked(c, r));
            x = c * 16 + 8, y = r * 16 + 8;
        }
        auto* e = w.create<objEnemy>(x, y);
        e->sprite_index = kGuns[k % 4];
    }
}

void BM_CrowdAfterDeath(benchmark::State& state) {
    World w(config());
    w.start(w.defineRoom("rmEnemyCrowdBench", layout()));
    scrInitPathFinding();
    const int n = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 600 == 0) {
            state.PauseTiming();
            setOutCrowd(w, n);
            state.ResumeTiming();
        }
        w.step();
    }
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_CrowdAfterDeath)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

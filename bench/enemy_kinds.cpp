// The cost of a frame of one room holding 100 enemies of every fighting kind, all alerted at once: melee men
// charging, gunmen firing, dogs running, fat men closing in, riflemen risen, waiters armed, among pillars,
// soft walls and glass. The player cannot die, so the fight never ends; every 150 frames (untimed) the room
// is set out afresh so that every timed frame is a frame of the alerted crowd.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "enemies/path_grid.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

constexpr int kEnemies = 100;
constexpr int kWindow = 150;
constexpr int kCols = 60, kRows = 45;  // 960 x 720
constexpr double kHeroX = 480, kHeroY = 360;

std::string layout() {
    std::string s = "size 960 720\nlegend # objWallHeavyH\nlegend s objWallSoftV\nlegend g objGlassPanelV\nmap\n";
    for (int r = 0; r < kRows; ++r) {
        std::string row(kCols, '.');
        for (int c = 0; c < kCols; ++c) {
            const bool edge = r == 0 || r == kRows - 1 || c == 0 || c == kCols - 1;
            const bool pillar = r % 8 == 4 && c % 8 == 4;
            if (edge || pillar) row[c] = '#';
            else if (c % 16 == 10 && r % 16 >= 6 && r % 16 <= 8) row[c] = r < 22 ? 's' : 'g';
        }
        s += row + "\n";
    }
    s += "end\n";
    return s;
}

// The kinds in turn, each made alerted the way its own code would leave it.
const std::function<Instance*(World&, double, double, int)> kMakers[] = {
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEnemyMelee>(x, y);
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEnemyMeleeStationary>(x, y);
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int n) -> Instance* {
        auto* e = w.create<objEnemyPatrol>(x, y);
        e->sprite_index = n % 2 ? sprEWalkShotgun : sprEWalkM16;
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEnemyStationary>(x, y);
        e->sprite_index = sprEWalkM16;
        e->alert = 2;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEnemyMobile>(x, y);
        e->sprite_index = sprEWalkSilencer;
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEnemy>(x, y);
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objDogPatrol>(x, y);
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEnemyFat>(x, y);
        e->alert = 1;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objEHideM16>(x, y);
        e->image_index = 0;
        return e;
    },
    [](World& w, double x, double y, int) -> Instance* {
        auto* e = w.create<objWaiterStationary>(x, y);
        e->sprite_index = sprWaiterWalkUzi;
        return e;
    },
};

// Clears the room of the last window's crowd and of what their shots left, then sets 100 out alerted.
void setOut(World& w) {
    for (Instance* i : w.everything())
        if (!i->is<objSolid>() && !i->is<objShootThrough>() && !i->is<objDoorV>() && !i->is<objPlayer>())
            i->instance_destroy();
    int made = 0;
    while (made < kEnemies) {
        const int c = 1 + static_cast<int>(random(kCols - 2)), r = 1 + static_cast<int>(random(kRows - 2));
        const double x = c * 16 + 8, y = r * 16 + 8;
        if (global.grid.blocked(c, r) || point_distance(x, y, kHeroX, kHeroY) < 96) continue;
        Instance* e = kMakers[made % std::size(kMakers)](w, x, y, made);
        e->direction = point_direction(x, y, kHeroX, kHeroY);
        ++made;
    }
}

// What the shots leave lying (chips of wall, shards, puffs) is the combat objects' cost, and in this crowd it
// piles up to thousands within a window; `sweep` clears it before every frame, untimed, so that the figure is
// the crowd's own.
void sweepLitter(World& w) {
    for (Instance* i : w.everything())
        if (i->is<objDebris>() || i->is<objShard>() || i->is<objTinyShard>() || i->is<objSmokeHit>() ||
            i->is<objHit>())
            i->instance_destroy();
}

// The crowd's room with its path grid, and the player who cannot die, kept through every setting out.
void enterRoom(World& w, const char* room) {
    w.start(w.defineRoom(room, layout()));
    scrInitPathFinding();
    global.immortal = 1;
    auto* hero = w.create<objPlayer>(kHeroX, kHeroY);
    hero->sprite_index = sprPWalkUnarmed;
    hero->persistent = true;
}

void BM_AlertedKindsFrame(benchmark::State& state) {
    const bool sweep = state.range(0) == 1;
    World w({.dataDir = VELMORA_DATA_DIR,
             .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-enemy-kinds",
             .seed = 11});
    enterRoom(w, "rmEnemyKindsBench");
    int frame = 0;
    double alive = 0, windows = 0;
    for (auto _ : state) {
        if (frame++ % kWindow == 0) {
            state.PauseTiming();
            if (frame > 1) {
                alive += instance_number(obj<objEnemy>());
                windows += 1;
            }
            global.immortal = 1;
            setOut(w);
            state.ResumeTiming();
        }
        if (sweep) {
            state.PauseTiming();
            sweepLitter(w);
            w.step();  // the removals take effect at the start of the next frame
            state.ResumeTiming();
        }
        w.step();
    }
    state.counters["family_alive_at_window_end"] = windows > 0 ? alive / windows : 0;
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_AlertedKindsFrame)->ArgName("swept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

// The raid at its height: the thirteen officers of a raid (the door officer, four waves of two, the van's
// four) among the same crowd of 100, who give up in the first frame of each window and are then shot down;
// every officer sweeps the family for men to surrender and looks for the nearest one to fire at, each frame.
void BM_RaidFrame(benchmark::State& state) {
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-raid",
             .seed = 13});
    enterRoom(w, "rmRaidBench");
    int frame = 0;
    double standing = 0, windows = 0;
    for (auto _ : state) {
        if (frame++ % kWindow == 0) {
            state.PauseTiming();
            if (frame > 1) {
                standing += instance_number(obj<objEGiveUp>());
                windows += 1;
            }
            global.immortal = 1;
            setOut(w);
            for (int k = 0; k < 13; ++k) {
                auto* o = w.create<objSwat>(64 + 64 * k, k % 2 ? 40 : 680);
                o->direction = k % 2 ? 270 : 90;
                o->diradd = k % 4 < 2 ? 1 : -1;
            }
            state.ResumeTiming();
        }
        w.step();
    }
    state.counters["gave_up_left_at_window_end"] = windows > 0 ? standing / windows : 0;
    state.counters["instances"] = static_cast<double>(w.instanceCount());
}
BENCHMARK(BM_RaidFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

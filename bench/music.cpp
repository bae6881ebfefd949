// The music on the SDL backend (SDL's dummy audio driver): what a track's first play costs the game's thread,
// and how much memory stays resident once every rendered track has played. Needs the tracks rendered into
// the build (tools/score/music.cmake); without them both say so and skip.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/backend/sdl/sdl_audio.hpp"
#include "engine/world.hpp"

namespace {

std::vector<std::string> renderedTracks() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(VELMORA_MUSIC_DIR, ec))
        if (e.path().extension() == ".ogg") names.push_back(e.path().stem().string() + ".mp3");
    return names;
}

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A world for the stream files to be found in, and an audio device of its own.
struct Rig {
    std::filesystem::path save = std::filesystem::temp_directory_path() / "velmora-bench-music";
    std::unique_ptr<vm::World> world;
    std::unique_ptr<vm::SdlAudio> audio;
    Rig() {
        std::filesystem::remove_all(save);
        world = std::make_unique<vm::World>(vm::World::Config{.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = 1});
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_EVENTS);
        audio = std::make_unique<vm::SdlAudio>(true);
    }
    ~Rig() {
        audio.reset();
        world.reset();
        SDL_Quit();
        std::filesystem::remove_all(save);
    }
};

}  // namespace

// Each iteration is the first play of another track, as the game starts it: open, play looped, and the
// track before it closed.
static void BM_TrackFirstPlay(benchmark::State& state) {
    const auto tracks = renderedTracks();
    if (tracks.empty()) return state.SkipWithError("no rendered tracks");
    Rig rig;
    if (!rig.audio->ready()) return state.SkipWithError("no audio device");
    vm::StreamId before;
    std::size_t i = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const vm::StreamId s = rig.audio->streamOpen(tracks[i++ % tracks.size()]);
        rig.audio->streamPlay(s, true);
        if (before.valid()) rig.audio->streamClose(before);
        before = s;
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_TrackFirstPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(24);

// Every track played for a moment, one after another; the counter is the memory resident after them all,
// above what the process held before the first.
static void BM_ResidentAfterEveryTrack(benchmark::State& state) {
    const auto tracks = renderedTracks();
    if (tracks.empty()) return state.SkipWithError("no rendered tracks");
    double grown = 0;
    for (auto _ : state) {
        Rig rig;
        if (!rig.audio->ready()) return state.SkipWithError("no audio device");
        const double start = residentMb();
        vm::StreamId before;
        for (const auto& t : tracks) {
            const vm::StreamId s = rig.audio->streamOpen(t);
            rig.audio->streamPlay(s, true);
            if (before.valid()) rig.audio->streamClose(before);
            before = s;
            SDL_Delay(50);
        }
        grown = residentMb() - start;
    }
    state.counters["tracks"] = double(tracks.size());
    state.counters["resident_growth_MB"] = grown;
}
BENCHMARK(BM_ResidentAfterEveryTrack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Velmora: opens the window and runs the game at 60 steps a second, whatever the display's rate.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>

#include <SDL.h>

#include "core/compiled_assets.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace {

// Falls back to a save folder under the current working directory when SDL returns null, so the
// caller gets a path either way.
std::filesystem::path saveFolder() {
    if (char* p = SDL_GetPrefPath("Velmora", "Velmora")) {
        // The path copies the characters, so SDL's buffer can be freed before returning.
        std::filesystem::path dir = p;
        SDL_free(p);
        return dir;
    }
    vm::log_warning(std::string("no per-user data folder (") + SDL_GetError() + "); saving beside the game");
    return std::filesystem::current_path() / "save";
}

}  // namespace

int main() {
    try {
        // Declared before the world, which is given its address, so that it is destroyed after the
        // world.
        vm::SdlBackend backend;
        vm::World world({.dataDir = VELMORA_DATA_DIR,
                         .saveDir = saveFolder(),
                         .seed = std::random_device{}(),
                         .backend = &backend});
        // Checked before preloading and starting, so a mismatch exits with 1 before any step runs.
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "velmora: the data folder does not match this build (rebuild the game):\n%s",
                         diff.c_str());
            return 1;
        }
        backend.preload(&world.saveArea());
        world.start();

        // Counter units per step, kept fractional: at 10,000,000 counts a second, about
        // 166,666.67.
        const double tick = double(SDL_GetPerformanceFrequency()) / 60.0;
        double next = double(SDL_GetPerformanceCounter());
        while (!world.ended()) {
            if (!backend.poll(world.input())) {
                world.game_end();  // closing the window ends the game through its game-end handlers
                world.step();
                break;
            }
            world.step();
            // Advances from the previous deadline, not from now, so one late wake-up shortens the
            // next wait instead of accumulating.
            next += tick;
            const double now = double(SDL_GetPerformanceCounter());
            if (now < next) {
                const double ms = (next - now) * 1000.0 / double(SDL_GetPerformanceFrequency());
                // Wakes 0.5 to 1.5 ms early (10.3 ms sleeps 9) and the spin below covers the rest.
                if (ms > 1) SDL_Delay(Uint32(ms - 0.5));
                while (double(SDL_GetPerformanceCounter()) < next) {
                }
            } else if (now - next > tick * 15) {
                // Lags up to 15 ticks, 250 ms, are instead made up by stepping without waiting.
                next = now;  // far behind (a stall): carry on from here instead of racing to catch up
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return 1;
    }
}

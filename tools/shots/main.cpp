// Plays a room on the SDL backend with an input timeline and saves the screen as PNG at chosen frames:
// the pictures of the README. Run it under a display (xvfb-run with a 1920x1080 screen replays a timeline
// recorded headless exactly, as the aim point is read against the display's size).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include "core/compiled_assets.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/draw.hpp"
#include "engine/globals.hpp"
#include "engine/room_file.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "text/language.hpp"

int main(int argc, char** argv) {
    std::string room = "rmDevFloor", timelinePath, outDir = ".";
    long seed = 1;
    std::set<long> at;
    std::vector<std::string> sets;  // NAME=VALUE: a global set before the room starts
    std::string layoutPath;         // a room file of its own, played under the name --room gives
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--room") room = argv[i + 1];
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else if (a == "--timeline") timelinePath = argv[i + 1];
        else if (a == "--out") outDir = argv[i + 1];
        else if (a == "--set") sets.push_back(argv[i + 1]);
        else if (a == "--layout") layoutPath = argv[i + 1];
        else if (a == "--shoot") {
            std::stringstream ss(argv[i + 1]);
            std::string item;
            while (std::getline(ss, item, ',')) at.insert(std::atol(item.c_str()));
        }
    }
    if (at.empty()) {
        std::fprintf(stderr, "usage: shots --room NAME --seed N --timeline FILE --shoot F1,F2 --out DIR [--set GLOBAL=VALUE]...\n"
                     "             [--layout FILE.room]\n");
        return 2;
    }
    auto save = std::filesystem::temp_directory_path() / ("velmora-shots-" + std::to_string(::getpid()));
    try {
        vm::SdlBackend backend(vm::SdlOptions{.title = "shots", .hidden = true, .renderDriver = "opengl", .audio = false});
        vm::Timeline timeline;
        if (!timelinePath.empty()) timeline = vm::Timeline::load(timelinePath);
        vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed),
                     .backend = &backend});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "shots: the data folder does not match this build:\n%s", diff.c_str());
            return 1;
        }
        vm::RoomId r = vm::assets().findRoom(room);
        if (!layoutPath.empty()) {
            std::ifstream in(layoutPath);
            std::stringstream text;
            text << in.rdbuf();
            r = w.defineRoom(room, text.str());
        }
        if (!r.valid()) {
            std::fprintf(stderr, "shots: no room %s\n", room.c_str());
            return 1;
        }
        // The interface texts of the saved language, as the start-up screens load them.
        UpdateLang();
        // A value is written as in a room file, as the kind the global already holds.
        for (const std::string& kv : sets) {
            const auto eq = kv.find('=');
            const std::string name = kv.substr(0, eq);
            const auto old = eq == std::string::npos ? std::nullopt : vm::globals().get(name);
            const auto v = old ? vm::parseValueText(vm::kindOf(*old), kv.substr(eq + 1)) : std::nullopt;
            if (!v || !vm::globals().set(name, *v)) {
                std::fprintf(stderr, "shots: cannot set %s\n", kv.c_str());
                return 2;
            }
        }
        w.start(r);
        for (long f = 1; f <= *at.rbegin(); ++f) {
            timeline.apply(static_cast<std::uint64_t>(f), w.input());
            w.step();
            if (!at.count(f)) continue;
            std::string bmp = "shot" + std::to_string(f) + ".bmp";
            if (!vm::screen_save(bmp)) continue;
            SDL_Surface* s = SDL_LoadBMP((save / bmp).string().c_str());
            std::string png = (std::filesystem::path(outDir) / (room + "-" + std::to_string(f) + ".png")).string();
            if (s && IMG_SavePNG(s, png.c_str()) == 0) std::printf("%s\n", png.c_str());
            if (s) SDL_FreeSurface(s);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shots: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return 0;
}

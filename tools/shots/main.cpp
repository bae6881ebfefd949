// Plays a room on the SDL backend with an input timeline and saves the screen as PNG at chosen frames:
// the pictures of the README. Run it under a display (xvfb-run). The game is told the headless display's
// size whatever the screen's, as the aim is worked out against it: a timeline recorded headless replays exactly.
#include <algorithm>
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
#include "core/touch_controller.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/draw.hpp"
#include "engine/globals.hpp"
#include "engine/room_file.hpp"
#include "engine/object.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "text/language.hpp"

namespace {

// Writes the picture as PNG and names it, or says why not; takes the surface.
void report(SDL_Surface* s, const std::string& png, int& unsaved) {
    if (s && IMG_SavePNG(s, png.c_str()) == 0) {
        std::printf("%s\n", png.c_str());
    } else {
        std::fprintf(stderr, "shots: cannot save %s: %s\n", png.c_str(), SDL_GetError());
        ++unsaved;
    }
    if (s) SDL_FreeSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
    std::string room = "rmDevFloor", timelinePath, outDir = ".";
    long seed = 1;
    StartPath path = StartPath::Keyboard;  // the path the replayed timeline was recorded on
    bool badInput = false;
    bool window = false;  // the window as shown, the GUI layer (touch controls) included
    std::set<long> at;
    std::vector<std::string> sets;  // NAME=VALUE: a global set before the room starts
    struct Placed {
        std::string kind;
        double x = 0, y = 0, angle = 0;
    };
    std::vector<Placed> placed;
    std::string layoutPath;  // a room file of its own, played under the name --room gives
    std::string language;    // a language chosen on an earlier visit to the title ("ru")
    std::string saves;       // a progress file the run starts with, as a player's who has come so far
    long inputUntil = -1;    // the last frame of the timeline replayed: a recorded road stopped partway
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--room") room = argv[i + 1];
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else if (a == "--timeline") timelinePath = argv[i + 1];
        else if (a == "--out") outDir = argv[i + 1];
        else if (a == "--input") badInput = !startPathOf(argv[i + 1], path);
        else if (a == "--set") sets.push_back(argv[i + 1]);
        else if (a == "--place") {
            // KIND:X:Y[:ANGLE], made once the room has started: a scene the room itself does not lay out.
            std::stringstream ss(argv[i + 1]);
            Placed p;
            std::string field;
            std::getline(ss, p.kind, ':');
            if (std::getline(ss, field, ':')) p.x = std::atof(field.c_str());
            if (std::getline(ss, field, ':')) p.y = std::atof(field.c_str());
            if (std::getline(ss, field, ':')) p.angle = std::atof(field.c_str());
            placed.push_back(p);
        } else if (a == "--window") {
            window = std::string(argv[i + 1]) == "1";
        } else if (a == "--input-until") {
            inputUntil = std::atol(argv[i + 1]);
        } else if (a == "--language") {
            language = argv[i + 1];
        } else if (a == "--saves") {
            saves = argv[i + 1];
        } else if (a == "--layout") {
            layoutPath = argv[i + 1];
        } else if (a == "--shoot") {
            std::stringstream ss(argv[i + 1]);
            std::string item;
            while (std::getline(ss, item, ',')) at.insert(std::atol(item.c_str()));
        }
    }
    if (at.empty() || badInput) {
        std::fprintf(stderr,
                     "usage: shots --room NAME --seed N --timeline FILE --place KIND:X:Y[:ANGLE] --shoot F1,F2 "
                     "--out DIR [--set GLOBAL=VALUE]... [--layout FILE.room] [--input keyboard|pad|touch] [--window 1] "
                     "[--language en|ru] [--input-until FRAME] [--saves FILE]\n");
        return 2;
    }
    if (std::error_code made; !std::filesystem::create_directories(outDir, made) && made) {
        std::fprintf(stderr, "shots: cannot make %s: %s\n", outDir.c_str(), made.message().c_str());
        return 2;
    }
    auto save = std::filesystem::temp_directory_path() / ("velmora-shots-" + std::to_string(::getpid()));
    if (!saves.empty()) {
        std::error_code made;
        std::filesystem::create_directories(save, made);
        if (!std::filesystem::copy_file(saves, save / "saves.dat", std::filesystem::copy_options::overwrite_existing, made)) {
            std::fprintf(stderr, "shots: cannot use %s as saves.dat: %s\n", saves.c_str(), made.message().c_str());
            return 2;
        }
    }
    int unsaved = 0;  // a picture asked for and not written fails the run
    try {
        vm::SdlBackend backend(vm::SdlOptions{.title = "shots", .hidden = true, .renderDriver = "opengl", .audio = false});
        backend.sdlRenderer().readDisplayAsHeadless(true);
        vm::Timeline timeline;
        if (!timelinePath.empty()) timeline = vm::Timeline::load(timelinePath);
        vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed),
                     .backend = &backend});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "shots: the data folder does not match this build:\n%s", diff.c_str());
            return 1;
        }
        if (!language.empty()) {
            // Written where the title's options keep the choice, so that the run starts in it as a player's
            // next run does, the interface texts with it.
            const std::vector<std::string> codes = languageList();
            const auto it = std::find(codes.begin(), codes.end(), language);
            if (it == codes.end()) {
                std::fprintf(stderr, "shots: no language %s\n", language.c_str());
                return 2;
            }
            if (!w.saveArea().writeText(std::string(kLanguageFile), std::to_string(it - codes.begin()))) {
                std::fprintf(stderr, "shots: %s\n", w.saveArea().lastError().c_str());
                return 1;
            }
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
        // A value is written as in a room file, as the kind the global already holds; it is set once the title
        // has set the run up, before the room starts.
        bool setsTaken = true;
        const auto setGlobals = [&] {
            for (const std::string& kv : sets) {
                const auto eq = kv.find('=');
                const std::string name = kv.substr(0, eq);
                const auto old = eq == std::string::npos ? std::nullopt : vm::globals().get(name);
                const auto v = old ? vm::parseValueText(vm::kindOf(*old), kv.substr(eq + 1)) : std::nullopt;
                if (!v || !vm::globals().set(name, *v)) {
                    std::fprintf(stderr, "shots: cannot set %s\n", kv.c_str());
                    setsTaken = false;
                }
            }
        };
        if (!startAsPlayer(w, {.room = r, .path = path, .beforeRoom = setGlobals})) return 1;
        if (!setsTaken) return 2;
        for (const Placed& p : placed) {
            const vm::TypeInfo* t = vm::findType(p.kind);
            if (!t) {
                std::fprintf(stderr, "shots: no kind %s\n", p.kind.c_str());
                return 1;
            }
            w.create(t->handle(), p.x, p.y)->image_angle = p.angle;
        }
        for (long f = 1; f <= *at.rbegin(); ++f) {
            if (inputUntil < 0 || f <= inputUntil) timeline.apply(static_cast<std::uint64_t>(f), w.input());
            if (at.count(f)) {
                if (window) backend.sdlRenderer().keepWindowPicture();
                else vm::screen_keep();
            }
            w.step();
            if (!at.count(f)) continue;
            std::string png = (std::filesystem::path(outDir) / (room + "-" + std::to_string(f) + ".png")).string();
            if (window) {
                int pw = 0, ph = 0;
                const std::vector<std::uint8_t>& rgb = backend.sdlRenderer().windowPicture(pw, ph);
                SDL_Surface* s = rgb.empty() ? nullptr
                                             : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()),
                                                                                  pw, ph, 24, pw * 3,
                                                                                  SDL_PIXELFORMAT_RGB24);
                report(s, png, unsaved);
                continue;
            }
            std::string bmp = "shot" + std::to_string(f) + ".bmp";
            report(vm::screen_save(bmp) ? SDL_LoadBMP((save / bmp).string().c_str()) : nullptr, png, unsaved);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shots: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return unsaved == 0 ? 0 : 1;
}

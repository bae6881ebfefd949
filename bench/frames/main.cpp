// Frame times of a recorded road, room by room: the road's timeline replayed on the SDL backend (a player's
// start: every sprite painted and every sound rendered first) and, beside it, the same road headless in a
// child process. For each room: the frames spent there, the median, 95th percentile and worst frame in
// milliseconds; then the worst frame of the whole road, the worst frame that changed the room, and the
// resident memory after the first room, at the end and at its peak.
//
// Run it under a display held to one core, the same way every time, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 5 build/bench/bench_frames
//       --room rmSequence1 --seed 1 --timeline tests/tools/data/metro_to_alley.timeline
// (a 1920x1080 screen: the aim point is read against the display's size, as the recording's was).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/compiled_assets.hpp"
#include "core/globals.hpp"
#include "core/touch_controller.hpp"
#include "engine/assets.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "progression/chapter_table.hpp"

namespace {

struct Options {
    std::string room, chapter, timeline, input = "keyboard", driver = "opengl";
    long seed = 1, frames = 0;
    bool headless = false, audio = true;
    std::string shots;     // a folder for the window's pictures at the frames of `shoot`
    std::set<long> shoot;  // (a run that takes pictures is not one to time)
    std::string smaps;     // a path prefix: the process's maps copied there after the first room and at the end
};

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A copy of /proc/self/smaps, to see what the resident memory is made of (bench/smaps.py sums it), and
// what the heap holds in use and free.
void keepSmaps(const std::string& prefix, const char* when) {
    if (prefix.empty()) return;
    std::ifstream in("/proc/self/smaps");
    std::ofstream out(prefix + "-" + when + ".txt");
    out << in.rdbuf();
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    out << "# malloc: in use " << (m.uordblks + m.hblkhd) / 1024 << " kB (" << m.hblkhd / 1024
        << " kB of it mapped on its own), free in the heaps " << m.fordblks / 1024 << " kB\n";
#endif
}

double peakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Times {
    std::vector<double> ms;
    std::size_t order = 0;  // first entered
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

struct Road {
    std::map<std::string, Times> rooms;
    double worst = 0, worstChange = 0;
    std::string worstRoom;
    long worstFrame = 0;
    double firstRoomMb = 0, endMb = 0, peak = 0;
    std::string firstHeld, endHeld;  // what the renderer holds then
};

std::string heldText(vm::SdlBackend& sdl) {
    const vm::SdlRenderer::Held h = sdl.sdlRenderer().held();
    const double mb = 1024.0 * 1024.0;
    char line[300];
    std::snprintf(line, sizeof line,
                  "%d sprites packed in %.1f MB, %d of them in textures %.1f MB, %d text lines %.1f MB, %d surfaces %.1f MB",
                  h.sprites, double(h.spriteSheets) / mb, h.textured, double(h.spriteTextures) / mb, h.texts,
                  double(h.textTextures) / mb, h.surfaceCount, double(h.surfaces) / mb);
    return line;
}

// The window as shown, GUI layer included, as a PPM (to compare byte for byte) and a PNG (to look at).
void savePicture(vm::SdlBackend& sdl, const std::string& folder, long frame) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t>& rgb = sdl.sdlRenderer().windowPicture(w, h);
    if (rgb.empty()) return;
    const std::string base = (std::filesystem::path(folder) / ("frame-" + std::to_string(frame))).string();
    std::ofstream ppm(base + ".ppm", std::ios::binary);
    ppm << "P6\n" << w << " " << h << "\n255\n";
    ppm.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), w, h, 24, w * 3,
                                                            SDL_PIXELFORMAT_RGB24)) {
        IMG_SavePNG(s, (base + ".png").c_str());
        SDL_FreeSurface(s);
    }
}

// Plays the road and times every step. Returns false when the run cannot start.
bool play(const Options& o, vm::World& w, vm::SdlBackend* sdl, Road& road) {
    vm::Timeline timeline;
    if (!o.timeline.empty()) timeline = vm::Timeline::load(o.timeline);
    if (const std::string diff = data_differs_from_build(); !diff.empty()) {
        std::fprintf(stderr, "bench_frames: the data folder does not match this build:\n%s", diff.c_str());
        return false;
    }
    std::optional<vm::RoomId> first;
    if (!o.room.empty()) {
        first = vm::assets().findRoom(o.room);
        if (!first->valid()) {
            std::fprintf(stderr, "bench_frames: no room %s\n", o.room.c_str());
            return false;
        }
    }
    std::optional<vm::RoomId> key;
    if (!o.chapter.empty()) {
        key = vm::assets().findRoom(o.chapter);
        if (!key->valid() || !chapterOfKey(*key)) {
            std::fprintf(stderr, "bench_frames: %s is no chapter's start room\n", o.chapter.c_str());
            return false;
        }
    }
    StartPath path = StartPath::Keyboard;
    if (!startPathOf(o.input, path)) return false;
    if (sdl) sdl->preload(&w.saveArea());
    const auto inChapter = [&] {
        if (key) global.sequence = *key;
    };
    if (!startAsPlayer(w, {.room = first, .path = path, .beforeRoom = inChapter})) return false;
    const long last = o.frames > 0 ? o.frames : long(timeline.lastFrame()) + 60;
    bool leftFirst = false;
    for (long f = 1; f <= last && !w.ended(); ++f) {
        timeline.apply(static_cast<std::uint64_t>(f), w.input());
        const bool shot = sdl && o.shoot.count(f);
        if (shot) sdl->sdlRenderer().keepWindowPicture();
        const std::string room(vm::assets().name(w.room()));
        const auto t0 = std::chrono::steady_clock::now();
        w.step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        Times& t = road.rooms[room];
        if (t.ms.empty()) t.order = road.rooms.size();
        t.ms.push_back(ms);
        if (ms > road.worst) road.worst = ms, road.worstRoom = room, road.worstFrame = f;
        if (shot) savePicture(*sdl, o.shots, f);
        if (vm::assets().name(w.room()) != room) {
            road.worstChange = std::max(road.worstChange, ms);
            if (!leftFirst) {
                road.firstRoomMb = residentMb();
                if (sdl) keepSmaps(o.smaps, "first");
                if (sdl) road.firstHeld = heldText(*sdl);
            }
            leftFirst = true;
        }
    }
    road.endMb = residentMb();
    if (sdl) keepSmaps(o.smaps, "end");
    if (sdl) road.endHeld = heldText(*sdl);
    road.peak = peakMb();
    return true;
}

void usage() {
    std::fprintf(stderr, "usage: bench_frames --timeline FILE [--room NAME] [--chapter KEY] [--seed N] [--frames N] "
                         "[--input keyboard|pad] [--audio 0|1] [--driver NAME] [--headless 1] [--shots DIR --shoot F1,F2] [--smaps PREFIX]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) usage();
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--room") o.room = v;
        else if (a == "--chapter") o.chapter = v;
        else if (a == "--timeline") o.timeline = v;
        else if (a == "--seed") o.seed = std::atol(v.c_str());
        else if (a == "--frames") o.frames = std::atol(v.c_str());
        else if (a == "--input") o.input = v;
        else if (a == "--audio") o.audio = v == "1";
        else if (a == "--driver") o.driver = v;
        else if (a == "--headless") o.headless = v == "1";
        else if (a == "--shots") o.shots = v;
        else if (a == "--smaps") o.smaps = v;
        else if (a == "--shoot") {
            std::stringstream list(v);
            for (std::string item; std::getline(list, item, ',');) o.shoot.insert(std::atol(item.c_str()));
        }
        else usage();
    }
    const auto save = std::filesystem::temp_directory_path() / ("velmora-bench-frames-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    Road road;
    try {
        if (o.headless) {
            vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = std::uint64_t(o.seed)});
            if (!play(o, w, nullptr, road)) return 1;
            for (const auto& [name, t] : road.rooms)
                std::printf("%s %zu %.4f %.4f %.4f\n", name.c_str(), t.ms.size(), quantile(t.ms, 0.5),
                            quantile(t.ms, 0.95), *std::max_element(t.ms.begin(), t.ms.end()));
            std::printf("= %.4f %.4f %.1f %.1f %.1f %s %ld\n", road.worst, road.worstChange, road.firstRoomMb, road.endMb,
                        road.peak, road.worstRoom.c_str(), road.worstFrame);
        }
        if (o.headless) {
            std::filesystem::remove_all(save);  // once the world, and the writes it queued, are done
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_frames: %s\n", e.what());
        return 1;
    }

    // The same road headless first, in a process of its own (one world per process).
    std::string cmd = "'" + std::string(argv[0]) + "' --headless 1";
    for (int i = 1; i + 1 < argc; i += 2) cmd += std::string(" ") + argv[i] + " '" + argv[i + 1] + "'";
    std::map<std::string, std::vector<double>> headless;
    std::vector<double> headlessRoad;
    std::string headlessWorstRoom;
    if (!o.shots.empty()) std::filesystem::create_directories(o.shots);
    if (FILE* p = o.shots.empty() ? ::popen(cmd.c_str(), "r") : nullptr) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::istringstream in(line);
            std::string name;
            in >> name;
            std::vector<double> v;
            for (double x; in >> x;) v.push_back(x);
            if (name == "=") {
                headlessRoad = v;
                in.clear();
            } else {
                headless[name] = v;
            }
        }
        ::pclose(p);
    }
    try {
        vm::SdlBackend backend(
            vm::SdlOptions{.title = "bench", .hidden = true, .renderDriver = o.driver, .audio = o.audio});
        vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = std::uint64_t(o.seed), .backend = &backend});
        const double startMb = residentMb();
        if (!play(o, w, &backend, road)) return 1;
        std::printf("%-28s %6s | %8s %8s %8s | %8s %8s %8s  (ms; left: SDL, right: headless)\n", "room", "frames",
                    "median", "p95", "worst", "median", "p95", "worst");
        std::vector<std::pair<std::size_t, std::string>> order;
        for (const auto& [name, t] : road.rooms) order.emplace_back(t.order, name);
        std::sort(order.begin(), order.end());
        for (const auto& [_, name] : order) {
            const Times& t = road.rooms[name];
            const auto h = headless.find(name);
            std::printf("%-28s %6zu | %8.2f %8.2f %8.2f |", name.c_str(), t.ms.size(), quantile(t.ms, 0.5),
                        quantile(t.ms, 0.95), *std::max_element(t.ms.begin(), t.ms.end()));
            if (h != headless.end() && h->second.size() >= 4)
                std::printf(" %8.3f %8.3f %8.3f", h->second[1], h->second[2], h->second[3]);
            std::printf("\n");
        }
        std::printf("worst frame: SDL %.2f ms (%s, frame %ld)", road.worst, road.worstRoom.c_str(), road.worstFrame);
        if (headlessRoad.size() >= 5) std::printf(", headless %.3f ms", headlessRoad[0]);
        std::printf("\nworst room change: SDL %.2f ms", road.worstChange);
        if (headlessRoad.size() >= 5) std::printf(", headless %.3f ms", headlessRoad[1]);
        std::printf("\nresident MB: SDL before the boot %.1f, after the first room %.1f, at the end %.1f (%+.1f%%), peak %.1f",
                    startMb, road.firstRoomMb, road.endMb, 100.0 * (road.endMb / road.firstRoomMb - 1), road.peak);
        if (headlessRoad.size() >= 5)
            std::printf("; headless after the first room %.1f, at the end %.1f, peak %.1f", headlessRoad[2],
                        headlessRoad[3], headlessRoad[4]);
        std::printf("\nthe renderer holds after the first room: %s\nthe renderer holds at the end: %s\n",
                    road.firstHeld.c_str(), road.endHeld.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_frames: %s\n", e.what());
        return 1;
    }
    std::filesystem::remove_all(save);
    return 0;
}

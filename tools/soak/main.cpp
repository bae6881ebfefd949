// Soak: random input in every room of the order, for a given time, headless. Reports a crash (with the room
// and frame), a hang (no frame for 15 s) and the memory the process holds after each pass over the rooms.
// At the end it says how many rooms of the order it covered (--list names them). The exit status is 0 only
// when nothing crashed or hung.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "core/compiled_assets.hpp"
#include "engine/assets.hpp"
#include "engine/log.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"

namespace {

// What the signal handler and the watchdog print: plain buffers, written without allocating.
char g_where[256] = "starting";
// Raised by the main loop after each step and read by the watchdog thread, hence atomic. The
// watchdog needs only to see it change; its value matters just for the reports.
std::atomic<std::uint64_t> g_frames{0};

// Called before each step, so that a crash or hang inside the step is reported with the right room
// and frame. The frame starts again from 0 in each room, and a long room name is cut to fit the
// buffer.
void setWhere(const std::string& room, std::uint64_t frame) {
    std::snprintf(g_where, sizeof g_where, "room %s, frame %llu of the room", room.c_str(),
                  static_cast<unsigned long long>(frame));
}

// The line buffer is larger than g_where plus the text around it, so n is also the number of bytes
// held. _exit leaves at once, without destructors or exit handlers that could touch the broken
// state; 3 is also the status of a run ended by an exception.
void onCrash(int sig) {
    char line[400];
    const int n = std::snprintf(line, sizeof line, "soak: CRASH (signal %d) in %s\n", sig, g_where);
    if (n > 0) (void)!::write(2, line, static_cast<std::size_t>(n));
    ::_exit(3);
}

// The second field of statm is the resident size in pages. With pages of 4096 bytes, 25600 pages
// give 100 MB. If the file cannot be read the result is 0.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Keys a player of this game presses, and now and then any key at all.
const int kKeys[] = {'W', 'A', 'S', 'D', 'E', 'Q', 'R', ' ', vm::vk::shift, vm::vk::control, vm::vk::escape,
                     vm::vk::enter, vm::vk::left, vm::vk::right, vm::vk::up, vm::vk::down, vm::vk::f1, vm::vk::f2,
                     '1', '2', '3'};

// Changes a few inputs per call and leaves the rest as they were, so keys and buttons stay held
// across frames. A listed key is set in 4% of frames, half of those to down, so a held one is let
// go after about 50 frames on average.
void randomInput(vm::World& w, std::mt19937_64& rng) {
    vm::Input& in = w.input();
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k : kKeys)
        if (unit(rng) < 0.04) in.setKey(k, unit(rng) < 0.5);
    if (unit(rng) < 0.01) in.setKey(int(rng() % vm::Input::kKeys), unit(rng) < 0.5);
    for (auto b : {vm::MouseButton::Left, vm::MouseButton::Right})
        if (unit(rng) < 0.05) in.setMouse(b, unit(rng) < 0.5);
    if (unit(rng) < 0.3) {
        // Room and display positions get the same value, anywhere within the current room's size.
        in.mouseRoomX = in.mouseDisplayX = unit(rng) * w.room_width();
        in.mouseRoomY = in.mouseDisplayY = unit(rng) * w.room_height();
    }
    // The pad comes and goes during play, but four times out of five this sets it connected.
    if (unit(rng) < 0.02) in.pads[0].connected = unit(rng) < 0.8;
    // unit * 2 - 1 spreads the axis over -1 to 1: 0.25 becomes -0.5.
    for (int a = 0; a < static_cast<int>(vm::PadAxis::Count); ++a)
        if (unit(rng) < 0.05) in.setPadAxis(0, static_cast<vm::PadAxis>(a), unit(rng) * 2 - 1);
    if (unit(rng) < 0.05) in.setPadButton(0, static_cast<vm::PadButton>(rng() % 15), unit(rng) < 0.5);
    if (unit(rng) < 0.03)
        in.setFinger(int(rng() % vm::Input::kFingers), unit(rng) < 0.5, unit(rng) * 341, unit(rng) * 192);
}

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr,
                 "soak: %s\nusage: soak [--seconds N] [--frames N] [--seed N] [--list]\n"
                 "  --seconds N  how long to run (default 120)\n"
                 "  --frames N   frames in each room before the next (default 300)\n"
                 "  --seed N     the seed of the world and of the input (default 1)\n"
                 "  --list       name the rooms covered at the end\n",
                 why.c_str());
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    long seconds = 120, framesPerRoom = 300;
    unsigned long long seed = 1;
    bool list = false;
    // Steps by two, over an option and its value. --list has no value, so it moves i back by one:
    // from 1 to 0, and the loop then goes on at 2.
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--list") {
            list = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) usage(a + " needs a value");
        char* end = nullptr;
        const long long v = std::strtoll(argv[i + 1], &end, 10);
        if (*end != '\0' || v < 0) usage(a + " takes a whole number");
        // --frames 0 is raised to 1, so a visited room gets at least one step.
        if (a == "--seconds") seconds = long(v);
        else if (a == "--frames") framesPerRoom = long(std::max(1LL, v));
        else if (a == "--seed") seed = static_cast<unsigned long long>(v);
        else usage("unknown option " + a);
    }
    // Installed before the world is built, so a crash while it loads is reported too, with g_where
    // still at its starting text.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onCrash);
    vm::set_log_sink([](const std::string&) {});  // random input makes the game complain; that is expected

    const auto save = std::filesystem::temp_directory_path() / ("velmora-soak-" + std::to_string(::getpid()));
    // The steady clock is used throughout, so a change of the system time can neither shorten the
    // run nor look like a hang.
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);

    std::atomic<bool> done{false};
    // Looks at the frame counter four times a second and ends the process with status 4 once it
    // has stood still for over 15 s. The time before the first frame counts as well, so building
    // and starting the world must fit within that limit.
    std::thread watchdog([&] {
        std::uint64_t last = g_frames.load();
        auto lastChange = std::chrono::steady_clock::now();
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const std::uint64_t now = g_frames.load();
            if (now != last) {
                last = now;
                lastChange = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - lastChange > std::chrono::seconds(15)) {
                std::fprintf(stderr, "soak: HANG (no frame for 15 s) in %s\n", g_where);
                ::_exit(4);
            }
        }
    });

    // Seeded once and not again on a restart: a new world starts from the same seed but meets
    // different input.
    std::mt19937_64 rng(seed);
    std::unique_ptr<vm::World> w;
    auto fresh = [&] {
        // The old world is destroyed first; assigning alone would build the new one while the old
        // still existed, with both on the same save folder.
        w.reset();
        w = std::make_unique<vm::World>(vm::World::Config{.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = seed});
    };
    fresh();
    if (const std::string diff = data_differs_from_build(); !diff.empty()) {
        std::fprintf(stderr, "soak: the data folder does not match this build:\n%s", diff.c_str());
        return 1;
    }
    w->start();
    // Measured after the start, so the baseline already includes the loaded world.
    const double startMb = residentMb();
    double peakMb = startMb;
    long passes = 0, restarts = 0;
    std::size_t rooms = 0;
    const std::vector<std::string> order = vm::assets().rooms();
    std::vector<bool> covered(order.size(), false);
    int status = 0;
    try {
        while (std::chrono::steady_clock::now() < deadline) {
            // The deadline is checked between rooms, not between frames: a room once entered gets
            // its full count of frames unless the game ends. A pass cut short here still counts as
            // a pass below.
            for (std::size_t r = 0; r < order.size() && std::chrono::steady_clock::now() < deadline; ++r) {
                // Random input can end the game, and the loop below would not step an ended world,
                // so a new one takes over before the next room.
                if (w->ended()) {
                    fresh();
                    w->start();
                    ++restarts;
                }
                // A room's id is its place in the order, so r serves both as the id and as the
                // index into the names and the covered flags.
                w->room_goto(vm::RoomId{static_cast<int>(r)});
                for (long f = 0; f < framesPerRoom && !w->ended(); ++f) {
                    setWhere(order[r], static_cast<std::uint64_t>(f));
                    randomInput(*w, rng);
                    w->step();
                    // Raised only once the step has returned, so a step that never does leaves the
                    // counter still for the watchdog to notice.
                    ++g_frames;
                }
                covered[r] = true;
                ++rooms;
            }
            ++passes;
            // Memory is sampled only at the end of a pass, so the peak is the highest of those
            // samples and the starting value, not of every moment.
            const double mb = residentMb();
            peakMb = std::max(peakMb, mb);
            std::printf("soak: pass %ld, %zu rooms, %llu frames, %.1f MB resident\n", passes, rooms,
                        static_cast<unsigned long long>(g_frames.load()), mb);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: CRASH (exception: %s) in %s\n", e.what(), g_where);
        status = 3;
    }
    // Must come before the join, which would otherwise wait forever. The watchdog sees it after at
    // most one sleep of about 250 ms.
    done = true;
    watchdog.join();
    // The world goes before the save folder it was given is deleted.
    w.reset();
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    // The closing summary claims no crash, so it is left out after an exception; the coverage
    // below is printed either way.
    if (status == 0)
        std::printf("soak: %llu frames over %zu room visits (%ld passes, %ld restarts) in %ld s: no crash, no hang; "
                    "memory %.1f MB at start, %.1f MB peak\n",
                    static_cast<unsigned long long>(g_frames.load()), rooms, passes, restarts, seconds, startMb,
                    peakMb);
    // A short run can end partway through the order: the rooms it never reached are not covered.
    const auto count = static_cast<std::size_t>(std::count(covered.begin(), covered.end(), true));
    std::printf("soak: %zu of %zu rooms of the order covered\n", count, order.size());
    if (list)
        for (std::size_t r = 0; r < order.size(); ++r)
            if (covered[r]) std::printf("  %s\n", order[r].c_str());
    return status;
}

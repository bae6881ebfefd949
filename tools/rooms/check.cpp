// rooms_check: the room checker on the command line. Prints one line a problem, "room: what", and exits 1
// when there is any.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "tools/rooms/checker.hpp"

namespace {
// Printed to stdout when asked for with --help, and to stderr after an error about an option.
const char* kUsage =
    "usage: rooms_check [--data DIR] [--overrides DIR] [--list] [--grid ROOM] [ROOM...]\n"
    "  --data DIR       the data folder (default: the source tree's data/)\n"
    "  --overrides DIR  NAME.room files here stand in for the data folder's layouts\n"
    "  --list           also print what was found in each room\n"
    "  --grid ROOM      draw ROOM's path grid: # blocked, o reachable, . cut off, S start, X target not reached\n"
    "  ROOM...          report only on these rooms (default: every laid-out room of the order)\n";
}

// Returns 0 when no problem was found, 1 when there is one, and 2 when the command line itself is
// wrong, so a script can tell a bad room from a bad call.
int main(int argc, char** argv) {
    rooms::Options o;
    o.dataDir = VELMORA_DATA_DIR;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--list") {
            list = true;
        } else if (a == "--data" || a == "--overrides" || a == "--grid") {
            // The next argument is taken as the value whatever it looks like: "--grid --list" asks
            // for the grid of a room called "--list".
            if (i + 1 >= argc) {
                std::fprintf(stderr, "rooms_check: %s needs a value\n%s", a.c_str(), kUsage);
                return 2;
            }
            const char* v = argv[++i];
            if (a == "--grid") o.drawGrid = v;
            else (a == "--data" ? o.dataDir : o.overrides) = v;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "rooms_check: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        } else {
            o.only.push_back(a);
        }
    }
    const rooms::Report r = rooms::check(o);
    // Names are looked up after the run because r.checked holds just the rooms reported on.
    // Without this a mistyped name would match nothing, give zero problems and exit 0.
    for (const std::string& name : o.only)
        if (std::find(r.checked.begin(), r.checked.end(), name) == r.checked.end()) {
            std::fprintf(stderr, "rooms_check: %s is not a laid-out room of the order\n", name.c_str());
            return 2;
        }
    if (list)
        for (const rooms::Summary& s : r.summaries)
            std::printf("%s: %d hostiles and pick-ups, %d exits, %d player starts\n", s.room.c_str(), s.targets,
                        s.exits, s.starts);
    // Empty unless --grid named a room that is also reported on: with ROOM arguments given, the
    // grid's room has to be among them.
    std::fputs(r.grid.c_str(), stdout);
    for (const rooms::Problem& p : r.problems) std::printf("%s: %s\n", p.room.c_str(), p.what.c_str());
    std::printf("%zu rooms checked, %zu problems\n", r.checked.size(), r.problems.size());
    return r.problems.empty() ? 0 : 1;
}

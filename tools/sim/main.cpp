// The headless simulator: runs the game on the null backend from a new game or a named room, feeds an input
// timeline, and prints the world as JSON at the frames asked for.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/compiled_assets.hpp"
#include "core/touch_controller.hpp"
#include "core/globals.hpp"
#include "engine/timeline.hpp"
#include "engine/value_json.hpp"
#include "engine/world.hpp"
#include "progression/chapter_table.hpp"

namespace {

const char* kUsage =
    "usage: sim [options]\n"
    "  --room NAME        go on from the title to this room (the run always boots as a player's\n"
    "                     does: the first room of the order, the splashes skipped, the title)\n"
    "  --chapter KEY      play the room as within the chapter whose start room is KEY (a start\n"
    "                     partway along its road; the start room names the chapter in play)\n"
    "  --seed N           random seed (default 1)\n"
    "  --frames N         frames to run (default 600)\n"
    "  --timeline FILE    input timeline (see engine/timeline.hpp for its format)\n"
    "  --print LIST       frames to print, comma separated (default: the last frame)\n"
    "  --every N          print every N frames\n"
    "  --save DIR         save area folder (default: a fresh temporary folder)\n"
    "  --data DIR         data folder (default: the source tree's data/)\n"
    "  --only TYPE        print only instances of this kind (descendants included)\n"
    "  --input PATH       keyboard (default), pad (booted with a pad plugged in) or touch (the\n"
    "                     title's touch button clicked)\n";

// A bad command line ends with status 2, while a run that cannot begin returns 1 from main, so a
// calling script can tell them apart. Errors go to stderr, which leaves stdout to the JSON.
[[noreturn]] void usage(const std::string& error) {
    std::fprintf(stderr, "sim: %s\n%s", error.c_str(), kUsage);
    std::exit(2);
}

// Accepts the text only if strtol read all of it: "12x" stops at the x and is refused, "-3" fails
// the sign test, and an empty text needs its own test because strtol then stops right at the
// terminator.
long number(const std::string& flag, const char* text) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < 0) usage(flag + " takes a whole number, not \"" + text + "\"");
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    std::string roomName, chapterName, timelinePath, saveDir, only;
    std::filesystem::path dataDir = VELMORA_DATA_DIR;
    long seed = 1, frames = 600, every = 0;
    std::set<long> printAt;
    StartPath path = StartPath::Keyboard;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Help is handled before the check for a following value, since it is the one option that
        // takes none.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option from here on takes exactly one value, and the next argument is taken as
        // that value whatever it looks like.
        if (i + 1 >= argc) usage(a + " needs a value");
        const char* v = argv[++i];
        if (a == "--room") roomName = v;
        else if (a == "--chapter") chapterName = v;
        else if (a == "--seed") seed = number(a, v);
        else if (a == "--frames") frames = number(a, v);
        else if (a == "--timeline") timelinePath = v;
        else if (a == "--every") every = number(a, v);
        else if (a == "--save") saveDir = v;
        else if (a == "--data") dataDir = v;
        else if (a == "--only") only = v;
        else if (a == "--input") {
            if (!startPathOf(v, path)) usage("--input takes keyboard, pad or touch, not \"" + std::string(v) + "\"");
        }
        else if (a == "--print") {
            // "10,20,10" gives the set {10, 20}: order and repeats do not matter. An empty item,
            // as in "10,,20", is refused by number().
            std::stringstream ss(v);
            std::string item;
            while (std::getline(ss, item, ',')) printAt.insert(number(a, item.c_str()));
        } else {
            usage("unknown option " + a);
        }
    }
    // The last frame is the default only when neither option was given. With --every 50 and
    // --frames 120 the output is frames 50 and 100, not 120; adding --print 120 gives all three.
    if (printAt.empty() && every == 0) printAt.insert(frames);

    vm::Timeline timeline;
    if (!timelinePath.empty()) {
        try {
            // The timeline is read before any world exists, so a bad file ends the run before a
            // save folder comes into play.
            timeline = vm::Timeline::load(timelinePath);
        } catch (const vm::TimelineError& e) {
            std::fprintf(stderr, "sim: %s\n", e.what());
            return 1;
        }
    }
    std::filesystem::path save = saveDir;
    bool tempSave = saveDir.empty();
    // The process id in the name keeps simulators running side by side out of each other's saves.
    if (tempSave)
        save = std::filesystem::temp_directory_path() / ("velmora-sim-" + std::to_string(::getpid()));

    int status = 0;
    {
        // The world lives in this inner block so that it is destroyed before the save folder is
        // removed below.
        vm::World w({.dataDir = dataDir, .saveDir = save, .seed = static_cast<std::uint64_t>(seed)});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "sim: the data folder does not match this build:\n%s", diff.c_str());
            return 1;
        }
        std::optional<vm::RoomId> first;
        if (!roomName.empty()) {
            // An unknown name comes back as an id that is not valid, so it has to be tested before
            // it is used. Without --room the optional stays empty.
            first = vm::assets().findRoom(roomName);
            if (!first->valid()) {
                std::fprintf(stderr, "sim: no room named %s in the room order\n", roomName.c_str());
                return 1;
            }
        }
        std::optional<vm::RoomId> key;
        if (!chapterName.empty()) {
            key = vm::assets().findRoom(chapterName);
            // Existing as a room is not enough: the name must also be the start room of a chapter.
            if (!key->valid() || !chapterOfKey(*key)) {
                std::fprintf(stderr, "sim: %s is no chapter's start room\n", chapterName.c_str());
                return 1;
            }
        }
        // Null means no filter, and every instance is printed.
        const vm::TypeInfo* onlyType = nullptr;
        if (!only.empty() && !(onlyType = vm::findType(only))) {
            std::fprintf(stderr, "sim: no object type named %s\n", only.c_str());
            return 1;
        }
        // Handed to startAsPlayer as its beforeRoom hook; without --chapter it leaves the sequence
        // as the boot set it.
        const auto inChapter = [&] {
            if (key) global.sequence = *key;
        };
        if (!startAsPlayer(w, {.room = first, .path = path, .beforeRoom = inChapter})) return 1;
        // Frames count from 1. The input for frame f is applied before the step, so that same step
        // sees it, and the print below shows the world after it.
        for (long f = 1; f <= frames && !w.ended(); ++f) {
            timeline.apply(static_cast<std::uint64_t>(f), w.input());
            w.step();
            // The test of every > 0 also guards the remainder against division by zero.
            if (printAt.count(f) || (every > 0 && f % every == 0)) {
                nlohmann::json out;
                out["frame"] = f;  // the timeline's frame, past the boot
                out["room"] = std::string(vm::assets().name(w.room()));
                nlohmann::json list = nlohmann::json::array();
                for (vm::Instance* i : w.everything())
                    if (!onlyType || i->typeInfo().isKindOf(*onlyType)) list.push_back(vm::instance_to_json(*i));
                out["instances"] = std::move(list);
                out["globals"] = vm::globals_to_json();
                // An indent of -1 puts each printed frame on one line, so the output can be read
                // line by line. The replace handler swaps invalid UTF-8 in game strings for a
                // replacement character, where the default handler would throw.
                std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            }
        }
        // This is the world's own frame count, not the timeline's f that the JSON carries.
        if (w.ended()) std::fprintf(stderr, "sim: the game ended at frame %llu\n",
                                    static_cast<unsigned long long>(w.frame()));
    }
    // Only the temporary folder is deleted; one given with --save is kept. The error_code form
    // keeps a failed removal from throwing.
    if (tempSave) {
        std::error_code ec;
        std::filesystem::remove_all(save, ec);
    }
    return status;
}

// Writes an input timeline that fights through a level on the keyboard-and-pointer path: it plays headless
// and, frame by frame, walks to a weapon when empty-handed, then to the nearest hostile, aims at it and
// attacks, recording each change of input. Routes follow the enemies' path grid round walls and furniture.
// Once a room is clear it leaves by an exit to a room not yet cleared, or boards the car, and goes on in
// the next room until the car drives off, a room it was told to stop in is reached, or its frames run out.
// The playthrough tests replay such timelines. With --tutorial it plays the tutorial on any input path
// instead (tutorial.hpp), whose pilot also takes over whenever a run comes into the tutorial.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "combat/combat.hpp"
#include "core/compiled_assets.hpp"
#include "core/core.hpp"
#include "core/startup.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "engine/path.hpp"
#include "engine/assets.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "levels/parcel.hpp"
#include "levels/props.hpp"
#include "levels/title_cards.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/mask_menu.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "tools/playthrough/pilot.hpp"
#include "tools/playthrough/tutorial.hpp"
#include "velmora_assets.hpp"

using namespace pilot;

namespace {

// One frame of the run outside the tutorial: a screen or a talk, a story room, a death, an execution, the
// time between rooms, a scene of its own, else the fight.
Step playFrame(Run& run, long f) {
    World& w = world();
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    // A conversation is paged through, a menu confirmed, a screen clicked on.
    if (w.first<objPhoneConversation>() || w.first<objMaskMenu>() || w.first<objTitle>()) {
        p.walk(frame, 0, 0);
        const bool press = f - run.lastAttack >= (w.first<objTitle>() ? 40 : 12);
        if (press) run.lastAttack = f;
        // The title's first item starts a new game.
        if (!w.first<objPhoneConversation>()) p.confirm(frame, press);
        else p.page(frame, press);
        return Step::Played;
    }
    p.letGoPresses(frame);
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (me) run.dead = false;
    if (auto* house = w.first<objPlayerMouseHouse>(); !me && house) {
        storyStep(run, *house, f);
        return Step::Played;
    }
    if (!me) {
        if (w.first<objPlayerDead>()) {
            // A death: with lives to spend, the restart key reloads the checkpoint, as a player would.
            if (!run.dead) {
                run.dead = true;
                run.trail.clear();
                run.waitingSince = -1;
                std::fprintf(stderr, "playthrough: the player died at frame %ld\n", f);
                if (run.deaths++ >= run.maxDeaths) return Step::Failed;
            }
            p.walk(frame, 0, 0);
            p.restart(frame, !p.restarting() && f % 10 == 0);
            return Step::Played;
        }
        // In an execution driven by presses: each blow wants a press of the execution input, which
        // the bare-handed one reads from the pad's right trigger alone.
        if (w.first<objPlayer>()) {
            p.walk(frame, 0, 0);
            p.strike(frame, f % 8 < 2);
            return Step::Played;
        }
        // Between two rooms, in a car, on a title card or a score screen.
        p.walk(frame, 0, 0);
        const bool press = !w.first<objLevelTitle>() && f - run.lastAttack >= 30;
        if (press) run.lastAttack = f;
        p.page(frame, press);
        return Step::Played;
    }
    if (playScene(run, f)) return Step::Played;
    return fightStep(run, *me, f);
}

}  // namespace

// One run from `room` with `seed`: 0 when it cleared what it was sent to, 1 when it failed, 2 for bad
// arguments or data.
int play(const std::string& room, long seed, long frames, long maxDeaths, const std::set<std::string>& stops,
         std::string& timeline) {
    auto save = std::filesystem::temp_directory_path() / ("velmora-pilot-" + std::to_string(::getpid()));
    int status = 1;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed)});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "playthrough: the data folder does not match this build:\n%s", diff.c_str());
            return 2;
        }
        RoomId r = assets().findRoom(room);
        if (!r.valid()) {
            std::fprintf(stderr, "playthrough: no room %s\n", room.c_str());
            return 2;
        }
        w.start(r);
        Run run;
        run.maxDeaths = maxDeaths;
        run.stopWhenCleared = stops.empty();
        run.here = w.room();
        Pilot& p = run.p;
        std::optional<TutorialPilot> tutorial;
        p.out << "# Fights through " << room << " with seed " << seed << " on the keyboard and pointer.\n";
        for (long f = 1; f <= frames; ++f) {
            const auto frame = static_cast<std::uint64_t>(f);
            if (w.room() != run.here) {
                run.here = w.room();
                run.enteredAt = f;
                const std::string name(assets().name(run.here));
                std::fprintf(stderr, "playthrough: entered %s at frame %ld\n", name.c_str(), f);
                if (stops.count(name)) {
                    status = 0;
                    break;
                }
            }
            // The tutorial is played by its own pilot, which follows the host's stages on the input path in use.
            if (w.room() == rmTutorial) {
                if (!tutorial) {
                    p.letGo(frame);
                    const TutorialInput input = global.xbox != 1 ? TutorialInput::Keyboard
                                                : global.controller_connected == 1 ? TutorialInput::Pad
                                                                                   : TutorialInput::Touch;
                    tutorial.emplace(w, input, p.out);
                }
                tutorial->frame(frame);
                w.step();
                continue;
            }
            if (tutorial) {
                tutorial->letGo(frame);
                tutorial.reset();
            }
            const Step step = playFrame(run, f);
            if (step == Step::Done) status = 0;
            if (step != Step::Played) break;
            w.step();
            if (w.ended()) break;
        }
        timeline = p.out.str();
    }
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return status;
}

// The game keeps state of its own between worlds of one process, so each further try runs in a child
// process of its own, as a replay will, and hands its timeline back through a file.
int playApart(const std::string& room, long seed, long frames, long maxDeaths, const std::set<std::string>& stops,
              std::string& timeline) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora-pilot-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + ".timeline");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        std::string mine;
        const int status = play(room, seed, frames, maxDeaths, stops, mine);
        std::ofstream(file) << mine;
        std::fflush(nullptr);
        ::_exit(status);
    }
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return 2;
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    timeline = text.str();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return WEXITSTATUS(raw);
}

int main(int argc, char** argv) {
    std::string room = "rmDevFloor", outPath;
    std::set<std::string> stops;
    long seed = 1, frames = 3600, tries = 1, maxDeaths = 0;
    std::optional<TutorialInput> tutorial;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        TutorialInput input{};
        if (a == "--room") room = argv[i + 1];
        else if (a == "--tutorial" && tutorialInputOf(argv[i + 1], input)) tutorial = input;
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else if (a == "--frames") frames = std::atol(argv[i + 1]);
        else if (a == "--tries") tries = std::max(1L, std::atol(argv[i + 1]));
        else if (a == "--lives") maxDeaths = std::max(0L, std::atol(argv[i + 1]) - 1);
        else if (a == "--out") outPath = argv[i + 1];
        else if (a == "--stop") stops.insert(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: playthrough --room NAME [--seed N] [--tries N] [--lives N] [--frames N] [--stop ROOM]... "
                                 "[--out FILE]\n       playthrough --tutorial keyboard|pad|touch [--seed N] [--frames N] "
                                 "[--out FILE]\n");
            return 2;
        }
    }
    // A run that fails is tried again with the next seed, up to `tries` seeds; the timeline of the last run
    // is written, and the seed it needs is named in its first line.
    int status = 1;
    std::string timeline;
    // The tutorial has a pilot of its own, which follows the host's stages on any input path.
    if (tutorial) status = playTutorial(*tutorial, seed, frames, timeline);
    for (long t = 0; t < tries && status == 1 && !tutorial; ++t) {
        if (t > 0) std::fprintf(stderr, "playthrough: again with seed %ld\n", seed + t);
        status = tries == 1 ? play(room, seed, frames, maxDeaths, stops, timeline)
                            : playApart(room, seed + t, frames, maxDeaths, stops, timeline);
    }
    if (!outPath.empty()) {
        std::ofstream o(outPath);
        o << timeline;
    } else {
        std::fputs(timeline.c_str(), stdout);
    }
    return status;
}

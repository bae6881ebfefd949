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
#include "core/touch_controller.hpp"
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
#include "progression/chapter_table.hpp"
#include "progression/mask_menu.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "tools/playthrough/bonus.hpp"
#include "tools/playthrough/pilot.hpp"
#include "tools/playthrough/tutorial.hpp"
#include "velmora_assets.hpp"

using namespace pilot;

namespace {

// The mask asked for on the mask menu (--mask), or -1 for none.
int wantedMask = -1;

// The way to scroll the mask menu before confirming (-1 up, 1 down, by the shorter way round): none once the
// highlighted mask is the one asked for, or with none asked for (or it is locked) while the highlighted
// mask can be worn (the one worn before, when it is unlocked); else towards the first unlocked mask.
int maskMenuWay(const objMaskMenu& menu) {
    const auto unlocked = [](int m) {
        return m >= 0 && m < static_cast<int>(global.masks.size()) && global.masks[m] == 1;
    };
    const int n = static_cast<int>(menu.masks), at = static_cast<int>(menu.select);
    if (menu.on != 1 || n <= 0) return 0;
    const auto toward = [&](int m) {
        const int down = (m - at + n) % n;
        return down == 0 ? 0 : down <= n - down ? 1 : -1;
    };
    if (wantedMask >= 0 && wantedMask < n && unlocked(wantedMask)) return toward(wantedMask);
    if (unlocked(at)) return 0;
    for (int m = 0; m < n; ++m)
        if (unlocked(m)) return toward(m);
    return 0;
}

// One frame of the run outside the tutorial: a screen or a talk, a story room, a death, an execution, the
// time between rooms, a scene of its own, else the fight.
Step playFrame(Run& run, long f) {
    World& w = world();
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    if (puzzleStep(run, f)) return Step::Played;
    // The mask menu scrolls one entry per push, and the keys repeat while held: one frame's push in eight.
    if (const objMaskMenu* menu = w.first<objMaskMenu>(); menu && !w.first<objPhoneConversation>()) {
        if (const int way = maskMenuWay(*menu); way != 0) {
            p.confirm(frame, false);
            p.walk(frame, 0, f % 8 == 0 ? 10 * way : 0);
            return Step::Played;
        }
    }
    if (chapterSelectStep(run, f) || sacrificeWait(run, f)) return Step::Played;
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
    if (letterStep(run, f)) return Step::Played;
    if (homeStep(run, f) || hospitalStep(run, f) || lastStoreStep(run, f)) return Step::Played;
    if (arcadeStep(run, f) || phoneCompanyStep(run, f) || resolutionStep(run, f)) return Step::Played;
    if (const std::optional<Step> biker = bikerStep(run, f)) return *biker;
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (me) run.dead = false;
    if (chiefStep(run, f)) return Step::Played;
    if (mansionStep(run, f)) return Step::Played;
    if (auto* house = w.first<objPlayerMouseHouse>(); !me && house) {
        if (!sewerStep(run, *house, f)) storyStep(run, *house, f);
        return Step::Played;
    }
    if (!me && ledgeStep(run, f)) return Step::Played;
    if (!me) {
        bool body = false;
        for (objPlayerDead* b : w.all<objPlayerDead>()) body = body || !run.oldBodies.count(b->id);
        // Burnt by a molotov's fire, the player lies as a burnt body of its own kind.
        for (objPlayerDeadBurning* b : w.all<objPlayerDeadBurning>()) body = body || !run.oldBodies.count(b->id);
        if (body) {
            // A death: with lives to spend, the restart key reloads the checkpoint, as a player would.
            if (!run.dead) {
                run.dead = true;
                run.trail.clear();
                run.waitingSince = -1;
                std::fprintf(stderr, "playthrough: the player died at frame %ld\n", f);
                if (Run::Floor* floor = run.floorIn(w.room())) ++floor->deaths;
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
    // A variation first lets the floor move on a little, so that it meets the men elsewhere.
    if (f < run.holdUntil) {
        p.walk(frame, 0, 0);
        return Step::Played;
    }
    if (playScene(run, f)) return Step::Played;
    return fightStep(run, *me, f);
}

}  // namespace

// What a run is asked to do.
struct Options {
    std::string room = "rmDevFloor";
    std::string chapter;  // a start partway along a chapter's road: the chapter's key, as its start room sets it
    long seed = 1, frames = 3600, tries = 1, maxDeaths = 0;
    std::set<std::string> stops;
    long ways = 0;             // with --search: the variations tried on each level floor
    std::string lostDir;       // where lost variations leave their timelines, if anywhere
    long floorFrames = 8000;   // and the frames a variation may take on its floor
    InputPath input = InputPath::Keyboard;
    std::string saves;  // a progress file to play with, as a player's who has come so far
    long pick = -1;     // a chapter picked on the title's chapter select instead of a new game
    long mask = -1;     // the mask chosen on each mask menu, when it is unlocked
    bool puzzle = false;  // with every letter found, the puzzle put together
    bool letters = false;  // the letter tokens on the floors taken
};

// The input path of a name: "keyboard", "pad" or "touch"; false for another.
bool inputOf(const std::string& name, InputPath& out) {
    if (name == "keyboard") out = InputPath::Keyboard;
    else if (name == "pad") out = InputPath::Pad;
    else if (name == "touch") out = InputPath::Touch;
    else return false;
    return true;
}

// A child's answer that its floor was lost, so that the next variation is tried.
constexpr int kFloorLost = 3;

// Plays the level floor just entered with each variation of the pilot in turn, each in a child process from
// this moment with the save area as it stands now; the first child that gets through goes on with the whole
// run and writes its timeline. Returns in that child; the parent only waits, and leaves with the run's end.
void branchFloor(Run& run, long f, const Options& o, const std::filesystem::path& save) {
    namespace fs = std::filesystem;
    const fs::path kept = save.string() + "-at-" + std::to_string(f);
    std::error_code ec;
    save_area().finishWrites();  // the copy and the children see every save made so far
    fs::copy(save, kept, fs::copy_options::recursive, ec);
    const std::string name(assets().name(run.here));
    for (long k = 0; k < o.ways; ++k) {
        if (k > 0) {
            fs::remove_all(save, ec);
            fs::copy(kept, save, fs::copy_options::recursive, ec);
            std::fprintf(stderr, "playthrough: %s again from frame %ld, variation %ld\n", name.c_str(), f, k);
        }
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) break;
        if (child == 0) {
            run.branched = true;
            run.variant = k;
            run.deaths = 0;
            run.floor = run.here;
            run.floorEnd = f + o.floorFrames;
            run.holdUntil = f + 9 * k;
            return;
        }
        int raw = 0;
        const int code = ::waitpid(child, &raw, 0) == child && WIFEXITED(raw) ? WEXITSTATUS(raw) : 2;
        if (code != kFloorLost) {
            fs::remove_all(kept, ec);
            ::_exit(code);
        }
    }
    std::fprintf(stderr, "playthrough: %s lost in every variation\n", name.c_str());
    fs::remove_all(kept, ec);
    ::_exit(1);
}

// One run: 0 when it cleared what it was sent to, 1 when it failed, 2 for bad arguments or data.
int play(const Options& o, long seed, std::string& timeline) {
    auto save = std::filesystem::temp_directory_path() / ("velmora-pilot-" + std::to_string(::getpid()));
    int status = 1;
    {
        if (!o.saves.empty()) {
            std::error_code made;
            std::filesystem::create_directories(save, made);
            if (!std::filesystem::copy_file(o.saves, save / "saves.dat", std::filesystem::copy_options::overwrite_existing, made)) {
                std::fprintf(stderr, "playthrough: cannot use %s as saves.dat: %s\n", o.saves.c_str(), made.message().c_str());
                return 2;
            }
        }
        pickChapter(static_cast<int>(o.pick));
        wantedMask = static_cast<int>(o.mask);
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed)});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "playthrough: the data folder does not match this build:\n%s", diff.c_str());
            return 2;
        }
        RoomId r = assets().findRoom(o.room);
        if (!r.valid()) {
            std::fprintf(stderr, "playthrough: no room %s\n", o.room.c_str());
            return 2;
        }
        std::optional<RoomId> key;
        if (!o.chapter.empty()) {
            key = assets().findRoom(o.chapter);
            if (!key->valid() || !chapterOfKey(*key)) {
                std::fprintf(stderr, "playthrough: %s is no chapter's start room\n", o.chapter.c_str());
                return 2;
            }
        }
        // Booted as a player's game boots, on the input path in use; the replay boots the same.
        const auto inChapter = [&] {
            if (key) global.sequence = *key;
        };
        const StartPath path = o.input == InputPath::Pad     ? StartPath::Pad
                               : o.input == InputPath::Touch ? StartPath::Touch
                                                             : StartPath::Keyboard;
        if (!startAsPlayer(w, {.room = r, .path = path, .beforeRoom = inChapter})) return 2;
        Run run;
        run.p.setPath(o.input);
        run.maxDeaths = o.maxDeaths;
        run.stopWhenCleared = o.stops.empty();
        run.puzzle = o.puzzle;
        run.letters = o.letters;
        std::vector<double> found = global.letter;
        bool letterLeft = false;  // the floor's letter token lay there on the last frame
        // The start room counts as entered on the first frame, so that a floor started in is searched too.
        run.here = RoomId{};
        Pilot& p = run.p;
        std::optional<TutorialPilot> tutorial;
        p.out << "# Fights through " << o.room << " with seed " << seed
              << (o.input == InputPath::Pad     ? " on the pad.\n"
                  : o.input == InputPath::Touch ? " on the touch controls.\n"
                                                : " on the keyboard and pointer.\n");
        for (long f = 1; f <= o.frames; ++f) {
            const auto frame = static_cast<std::uint64_t>(f);
            if (w.room() != run.here) {
                // With the letters, a variation that leaves its floor with the letter still lying there has lost it.
                if (run.branched && run.here == run.floor && letterLeft) {
                    std::fprintf(stderr, "playthrough: left %s without its letter\n", std::string(assets().name(run.floor)).c_str());
                    break;
                }
                run.here = w.room();
                run.enteredAt = f;
                run.oldBodies.clear();
                for (objPlayerDead* b : w.all<objPlayerDead>()) run.oldBodies.insert(b->id);
                for (objPlayerDeadBurning* b : w.all<objPlayerDeadBurning>()) run.oldBodies.insert(b->id);
                const std::string name(assets().name(run.here));
                std::fprintf(stderr, "playthrough: entered %s at frame %ld\n", name.c_str(), f);
                // The room a run starts in is no stop: a road may lead back to it (the title, after a restart).
                if (f > 1 && o.stops.count(name)) {
                    status = 0;
                    break;
                }
                const bool floor = w.room() != rmTutorial && (w.first<objPlayerMouse>() || fightingBiker()) && hostilesLeft();
                if (floor && !run.floorIn(run.here)) {
                    if (o.ways > 0) branchFloor(run, f, o, save);
                    run.floors.push_back({run.here, f, -1, 0, run.variant});
                }
            }
            // A variation that has spent its floor's frames has lost it.
            if (run.branched && w.room() == run.floor && f > run.floorEnd) {
                std::fprintf(stderr, "playthrough: out of frames on %s\n", std::string(assets().name(run.floor)).c_str());
                break;
            }
            // The tutorial is played by its own pilot, which follows the host's stages on the input path in use.
            if (w.room() == rmTutorial) {
                if (!tutorial) {
                    p.letGo(frame);
                    const StartPath input = global.xbox != 1 ? StartPath::Keyboard
                                                : global.controller_connected == 1 ? StartPath::Pad
                                                                                   : StartPath::Touch;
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
            letterLeft = run.letters && w.room() == run.floor && lyingToken();
            w.step();
            for (std::size_t i = 0; i < found.size() && i < global.letter.size(); ++i)
                if (global.letter[i] == 1 && found[i] != 1)
                    std::fprintf(stderr, "playthrough: found letter %zu in %s at frame %ld\n", i,
                                 std::string(assets().name(w.room())).c_str(), f);
            found = global.letter;
            if (w.ended()) break;
        }
        if (status == 0)
            for (const Run::Floor& floor : run.floors)
                std::fprintf(stderr, "playthrough: floor %s entered at frame %ld, cleared in %ld frames, %ld deaths, variation %ld\n",
                             std::string(assets().name(floor.room)).c_str(), floor.entered, floor.cleared, floor.deaths,
                             floor.variant);
        if (status != 0 && run.branched) {
            // A lost variation's inputs, to watch where it went wrong.
            if (!o.lostDir.empty())
                std::ofstream(std::filesystem::path(o.lostDir) /
                              (std::string(assets().name(run.floor)) + "-" + std::to_string(run.variant) + ".timeline"))
                    << p.out.str();
            ::_exit(kFloorLost);
        }
        timeline = p.out.str();
    }
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return status;
}

// The game keeps state of its own between worlds of one process, so each further try runs in a child
// process of its own, as a replay will, and hands its timeline back through a file.
int playApart(const Options& o, long seed, std::string& timeline) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora-pilot-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + ".timeline");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        std::string mine;
        const int status = play(o, seed, mine);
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
    Options o;
    std::string outPath;
    std::optional<StartPath> tutorial;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        StartPath input{};
        if (a == "--room") o.room = argv[i + 1];
        else if (a == "--chapter") o.chapter = argv[i + 1];
        else if (a == "--tutorial" && startPathOf(argv[i + 1], input)) tutorial = input;
        else if (a == "--seed") o.seed = std::atol(argv[i + 1]);
        else if (a == "--frames") o.frames = std::atol(argv[i + 1]);
        else if (a == "--tries") o.tries = std::max(1L, std::atol(argv[i + 1]));
        else if (a == "--lives") o.maxDeaths = std::max(0L, std::atol(argv[i + 1]) - 1);
        else if (a == "--search") o.ways = std::max(0L, std::atol(argv[i + 1]));
        else if (a == "--floor-frames") o.floorFrames = std::max(1L, std::atol(argv[i + 1]));
        else if (a == "--keep-lost") o.lostDir = argv[i + 1];
        else if (a == "--out") outPath = argv[i + 1];
        else if (a == "--stop") o.stops.insert(argv[i + 1]);
        else if (a == "--saves") o.saves = argv[i + 1];
        else if (a == "--pick") o.pick = std::atol(argv[i + 1]);
        else if (a == "--mask") o.mask = std::atol(argv[i + 1]);
        else if (a == "--input" && inputOf(argv[i + 1], o.input)) continue;
        else if (a == "--puzzle" && std::string(argv[i + 1]) == "1") o.puzzle = true;
        else if (a == "--letters" && std::string(argv[i + 1]) == "1") o.letters = true;
        else {
            std::fprintf(stderr, "usage: playthrough --room NAME [--chapter KEY] [--seed N] [--tries N] [--lives N] [--frames N]\n"
                                 "                   [--stop ROOM]... [--search N [--floor-frames N] [--keep-lost DIR]] [--out FILE]\n"
                                 "                   [--saves FILE] [--pick CHAPTER] [--mask N] [--input PATH]\n"
                                 "                   [--puzzle 1] [--letters 1]\n"
                                 "       playthrough --tutorial keyboard|pad|touch [--seed N] [--frames N] [--out FILE]\n"
                                 "--chapter KEY: a room entered partway along a chapter's road plays as within that\n"
                                 "chapter (its start room KEY, e.g. rmSequence1, names it for the score screen and the shop);\n"
                                 "--lives: deaths answered by the restart key, less one (per level floor with --search);\n"
                                 "--search N: each level floor is tried with up to N variations of the player, each from\n"
                                 "the moment it was entered, until one clears it within --floor-frames (8000); --keep-lost DIR\n"
                                 "keeps the timelines of the variations lost, named by floor and variation.\n"
                                 "--saves FILE: the run starts with this progress file as saves.dat; --pick CHAPTER: from\n"
                                 "the title (--room rmMenu) the chapter select is opened and that chapter started;\n"
                                 "--mask N: each mask menu is scrolled to mask N and it is worn, when it is unlocked.\n"
                                 "--puzzle 1: with every letter found, the letter puzzle is put together from the pause\n"
                                 "menu of the last chapter's flat or yard; --letters 1: the letter token of each floor is taken\n"
                                 "once the floor is clear.\n"
                                 "--input keyboard|pad|touch: the keyboard and pointer (the default), a pad, the run booted\n"
                                 "as with a pad connected, or fingers on the touch controls, the title's touch button clicked\n"
                                 "(the sim and shots replay its timeline with the same --input).\n");
            return 2;
        }
    }
    // A run that fails is tried again with the next seed, up to `tries` seeds; the timeline of the last run
    // is written, and the seed it needs is named in its first line.
    int status = 1;
    std::string timeline;
    // The tutorial has a pilot of its own, which follows the host's stages on any input path.
    if (tutorial) status = playTutorial(*tutorial, o.seed, o.frames, timeline);
    for (long t = 0; t < o.tries && status == 1 && !tutorial; ++t) {
        if (t > 0) std::fprintf(stderr, "playthrough: again with seed %ld\n", o.seed + t);
        status = o.tries == 1 ? play(o, o.seed, timeline) : playApart(o, o.seed + t, timeline);
    }
    std::string command = "# Recorded by build/tools/playthrough";
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
    timeline = command + "\n" + timeline;
    if (!outPath.empty()) {
        std::ofstream out(outPath);
        out << timeline;
    } else {
        std::fputs(timeline.c_str(), stdout);
    }
    return status;
}

// The letter puzzle, with --puzzle: once all sixteen letters are found, the first flat or bar a story starts
// in is paused, the puzzle chosen on the pause menu and each letter dragged into a socket of its glyph, then
// the puzzle and the menu are left.
#include <cmath>
#include <string>

#include "player/biker.hpp"
#include "progression/pause.hpp"
#include "progression/puzzle.hpp"
#include "story/story.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

struct Solver {
    bool solving = false;  // the puzzle was opened and is being left
    long phase = 0, phaseAt = 0;  // of the drag: to a letter, pressed, carried, let go
    std::string key;  // the menu key held down, let go on the next frame
    RoomId refusedIn;  // the room whose pause did not open
    long pausedAt = 0;
} solver;

bool allFound() {
    int found = 0;
    for (double l : global.letter) found += l == 1;
    return found >= 16;
}

// A socket of the letter's glyph that holds nothing yet.
const objLetterSocket* socketFor(const objLetter& l) {
    for (const objLetterSocket* s : world().all<objLetterSocket>()) {
        if (s->target != std::floor(l.image_index)) continue;
        bool held = false;
        for (const objLetterDone* d : world().all<objLetterDone>()) held = held || std::abs(d->x - s->x) < 1;
        if (!held) return s;
    }
    return nullptr;
}

// A key of the menus, pressed one frame in eight and let go the next.
void tap(Pilot& p, long f, const char* key) {
    const auto frame = static_cast<std::uint64_t>(f);
    if (!solver.key.empty()) {
        p.emit(frame, "key:" + solver.key, "0");
        solver.key.clear();
    } else if (f % 8 == 0) {
        solver.key = key;
        p.emit(frame, "key:" + solver.key, "1");
    }
}

// One letter at a time: the pointer on a loose letter, pressed; whichever letter the press took up is
// carried to a free socket of its glyph and let go there, where it locks in.
void drag(Run& run, long f) {
    Pilot& p = run.p;
    const auto frame = static_cast<std::uint64_t>(f);
    Solver& s = solver;
    if (f - s.phaseAt < 4) return;
    s.phaseAt = f;
    if (s.phase == 0) {
        for (objLetter* l : world().all<objLetter>())
            if (socketFor(*l)) {
                p.point(frame, l->x, l->y);
                p.attack(frame, false);
                s.phase = 1;
                return;
            }
        return;
    }
    if (s.phase == 1) {
        p.attack(frame, true);
        s.phase = 2;
        return;
    }
    if (s.phase == 2) {
        const objLetter* held = nullptr;
        for (const objLetter* l : world().all<objLetter>())
            if (l->follow == 1) held = l;
        const objLetterSocket* socket = held ? socketFor(*held) : nullptr;
        if (socket) p.point(frame, socket->x, socket->y);
        s.phase = 3;
        return;
    }
    p.attack(frame, false);
    s.phase = 0;
}

}  // namespace

bool puzzleStep(Run& run, long f) {
    if (!run.puzzle) return false;
    World& w = world();
    objPause* pause = w.first<objPause>();
    objPuzzle* puzzle = w.first<objPuzzle>();
    Pilot& p = run.p;
    const auto frame = static_cast<std::uint64_t>(f);
    if (!solver.solving) {
        // In the flat or the bar a story room starts in, once it has faded in.
        if (global.puzzledone == 1 || !allFound() || pause || puzzle) return false;
        if (!(w.first<objPlayerMouseHouse>() || w.first<objPlayerBikerHouse>()) || !w.first<objEffector>() ||
            f - run.enteredAt < 60 || solver.refusedIn == run.here)
            return false;
        solver.solving = true;
        solver.pausedAt = f;
    }
    // A room whose controller keeps the pause shut is left to the next.
    if (!pause && !puzzle && global.puzzledone == 0 && f - solver.pausedAt > 120) {
        solver.solving = false;
        solver.refusedIn = run.here;
        return false;
    }
    p.walk(frame, 0, 0);
    if (puzzle) {
        if (global.puzzledone == 1 || puzzle->off == 1) {
            p.attack(frame, false);
            if (puzzle->off == 0) tap(p, f, "escape");
            return true;
        }
        drag(run, f);
        return true;
    }
    if (pause) {
        if (global.puzzledone == 1) tap(p, f, "escape");
        else if (pause->select != objPause::Puzzle) tap(p, f, "down");
        else tap(p, f, "enter");
        return true;
    }
    if (global.puzzledone == 1) {
        // Both closed: the room goes on, the last key let go.
        if (!solver.key.empty()) p.emit(frame, "key:" + solver.key, "0");
        solver.key.clear();
        solver.solving = false;
        return false;
    }
    tap(p, f, "escape");
    return true;
}

}  // namespace pilot

// The letter puzzle, with --puzzle: once all sixteen letters are found, the last chapter's flat or yard is
// paused, the puzzle chosen on the pause menu and each letter dragged into a socket of its glyph, then
// the puzzle and the menu are left.
#include <cmath>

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

// One letter at a time: the pointer on a loose letter, pressed; whichever letter the press took up is
// carried to a free socket of its glyph and let go there, where it locks in. The puzzle reads the pointer in
// its room's units, which a replay takes as recorded.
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
        // In the last chapter's flat or yard, whose hack reads the puzzle, once it has faded in: the chapters
        // before play as they do on a road without it.
        if (global.puzzledone == 1 || !allFound() || pause || puzzle) return false;
        if ((w.room() != rmMCSequence4 && w.room() != rmMCSequence4Downstairs) || !w.first<objPlayerBikerHouse>() || !w.first<objEffector>() ||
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
    // The menus' keys are pressed one frame in eight, as the mask menu's: down walks the selection.
    const bool press = f % 8 == 0;
    const bool dragging = puzzle && global.puzzledone == 0 && puzzle->off == 0;
    bool down = false, enter = false, leave = false;
    if (dragging) drag(run, f);
    else if (puzzle) leave = press && puzzle->off == 0;
    else if (pause && global.puzzledone == 1) leave = press;
    else if (pause && pause->select != objPause::Puzzle) down = press;
    else if (pause) enter = press;
    else if (global.puzzledone == 1) solver.solving = false;  // both closed: the room goes on
    else leave = press;
    if (!dragging) p.attack(frame, false);
    p.walk(frame, 0, down ? 10 : 0);
    p.confirm(frame, enter);
    p.leave(frame, leave);
    return solver.solving;
}

}  // namespace pilot

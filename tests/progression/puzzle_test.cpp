/*
 * Plays the letter puzzle by moving its cursor and calling the press and release scripts, and
 * checks which letters lock into which sockets. The open() helper chooses the letters the player
 * owns, loads the room and runs one frame; drop() then carries a letter to a socket. A letter that
 * fits becomes an objLetterDone, so tests follow progress by counting those. The solved flag, the
 * achievement and saves.dat show whether solving was recorded.
 */
#include <string>

#include "progression/progress_files.hpp"
#include "progression/puzzle.hpp"
#include "tests/progression/menu_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Puzzle : public menu_test::MenuWorld {
protected:
    objPuzzle* open(std::initializer_list<int> letters) {
        global.letter.assign(16, 0.0);
        for (int i : letters) global.letter[i] = 1;
        load("rmPuzzleTest", "size 400 240\nat 0 0 objPuzzle\n");
        steps(1);
        return one<objPuzzle>();
    }
    objLetter* loose(int glyph) {
        // Returns the first loose letter with this glyph, or null when none is left. Letters with
        // the same glyph are interchangeable here.
        for (objLetter* l : w().all<objLetter>())
            if (l->image_index == glyph) return l;
        return nullptr;
    }
    // Drags `l` to socket `s` with the cursor and lets go there.
    void drop(objPuzzle* p, objLetter* l, int s, double off = 0) {
        // The cursor must be on the letter at the press, or nothing is picked up. The frames after
        // the move let the letter follow, and those after the release let it settle or lock. The
        // off value shifts the drop sideways from the socket's centre.
        p->mousex = l->x;
        p->mousey = l->y;
        scrXboxPuzzlePress(*p);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(l->follow, 1);
        p->mousex = kSocketX[s] + off;
        p->mousey = kSocketY;
        steps(2);
        scrXboxPuzzleRelease(*p);
        steps(2);
    }
    int lockedIn() { return count<objLetterDone>(); }
};

TEST_F(Puzzle, OnlyTheGlyphCountsSoEitherIFitsEitherISocket) {
    objPuzzle* p = open({0, 8});  // the two letters "I"
    EXPECT_EQ(count<objLetterSocket>(), 16);
    ASSERT_EQ(count<objLetter>(), 2);
    // Letters 0 and 8 share glyph 0, so loose(0) finds one for socket 8 and then the other for
    // socket 0.
    drop(p, loose(0), 8);
    EXPECT_EQ(lockedIn(), 1);
    drop(p, loose(0), 0);
    EXPECT_EQ(lockedIn(), 2);
    EXPECT_EQ(count<objLetter>(), 0);
}

TEST_F(Puzzle, AWrongLetterSnapsInLooseAndBlocksTheSocketUntilMoved) {
    objPuzzle* p = open({1, 2});  // "W" and "A"
    objLetter* w_ = loose(1);
    drop(p, w_, 2);  // "W" on an "A" socket
    EXPECT_EQ(lockedIn(), 0);
    EXPECT_EQ(w_->x, kSocketX[2]);
    EXPECT_EQ(w_->y, kSocketY);
    objLetter* a = loose(2);
    drop(p, a, 2, 4);
    EXPECT_EQ(lockedIn(), 0) << "the socket is taken";
    EXPECT_NE(a->x, kSocketX[2]) << "the letter stays where it was dropped";
    // Moving the wrong one away frees the socket (taken at its left edge, clear of the other letter).
    p->mousex = w_->x - 7;
    p->mousey = w_->y;
    scrXboxPuzzlePress(*p);
    p->mousex = 300;
    p->mousey = 180;
    steps(2);
    scrXboxPuzzleRelease(*p);
    drop(p, a, 2);
    EXPECT_EQ(lockedIn(), 1);
}

TEST_F(Puzzle, SolvingTheRowTheFirstTimeMarksItSavesAndUnlocks) {
    objPuzzle* p = open({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    for (int s = 0; s < 16; ++s) {
        objLetter* l = loose(kSocketGlyph[s]);
        ASSERT_NE(l, nullptr) << s;
        drop(p, l, s);
    }
    EXPECT_EQ(lockedIn(), 16);
    EXPECT_EQ(global.puzzledone, 1);
    EXPECT_TRUE(granted("ACH_THE_BOSS"));
    const std::string saved = *save().readText("saves.dat");
    // Loading overwrites the flag in memory, so a 1 after this call came from the file.
    scrLoadUnlocked();
    EXPECT_EQ(global.puzzledone, 1) << "kept in saves.dat";
    (void)saved;
}

TEST_F(Puzzle, FifteenLettersCannotSolveIt) {
    objPuzzle* p = open({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    // Fifteen sockets are filled correctly and the last stays empty, as its letter isn't owned.
    for (int s = 0; s < 15; ++s) drop(p, loose(kSocketGlyph[s]), s);
    EXPECT_EQ(lockedIn(), 15);
    EXPECT_EQ(global.puzzledone, 0);
    EXPECT_FALSE(save().exists("saves.dat"));
}

TEST_F(Puzzle, OnceSolvedItPlaysTheFinishedRowWithoutSavingAgain) {
    global.puzzledone = 1;
    open({});
    EXPECT_EQ(count<objLetter>(), 0);
    // open() has already run one frame, so this ends at frame 29, just before the first letter
    // appears.
    steps(28);
    EXPECT_EQ(lockedIn(), 0) << "30 frames after opening";
    steps(2);
    EXPECT_EQ(lockedIn(), 1);
    // The other 15 letters follow at five frames each, 75 in all; the 20 frames after that show
    // that no more are added.
    steps(5 * 15);
    EXPECT_EQ(lockedIn(), 16);
    steps(20);
    EXPECT_EQ(lockedIn(), 16);
    EXPECT_FALSE(save().exists("saves.dat"));
    EXPECT_FALSE(granted("ACH_THE_BOSS"));
}

TEST_F(Puzzle, ADraggedLetterStopsAtTheBandsEdgeWhileTheCursorGoesOn) {
    objPuzzle* p = open({3});
    objLetter* l = loose(3);
    p->mousex = l->x;
    p->mousey = l->y;
    scrXboxPuzzlePress(*p);
    // The button is never released, so the letter is still held while both move down; only the
    // letter is stopped, at 192.
    for (int i = 0; i < 80; ++i) {
        w().input().setPadAxis(0, PadAxis::LeftY, 1);  // down
        steps(1);
    }
    EXPECT_GT(p->mousey, 192);
    EXPECT_EQ(l->y, 192);
}

TEST_F(Puzzle, BackSlidesEverythingOut) {
    objPuzzle* p = open({0, 5});
    (void)p;
    tap(PadButton::Back);
    steps(40);
    EXPECT_EQ(count<objPuzzle>(), 0);
    EXPECT_EQ(count<objLetterSocket>() + count<objLetter>() + count<objLetterDone>(), 0);
}

}  // namespace

// The pause menu. The room controller keeps the room as it stands, saves its picture in "pause.bmp" and
// goes to rmPause, where objPause shows the picture shimmering under "PAUSED" and four items: Resume (back
// to the kept room), Puzzle (the letter puzzle over the same picture, once a letter is found), Restart (the
// level-restart snapshot, refused while a scripted scene runs) and Quit (the run restarts after a fade).
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objEffector;

// The pad Back button (and the touch pause button) in a gameplay room: the pause capture in the
// controller's name, once its fade-in is complete.
void scrXboxEffectorPause(objEffector& self);

struct objPause : vm::Instance {
    VM_CLASS(objPause, vm::Instance)
    static constexpr int Resume = 0, Puzzle = 1, Restart = 2, Quit = 3;
    double select = 0;
    std::vector<std::string> choice = std::vector<std::string>(4);
    double test = 0;   // 1 while no letter is found: Puzzle cannot be chosen
    double on = 1;     // 1 open, 0 closing toward the game, 2 closing toward the puzzle
    double state = 0;  // 1 while the puzzle has the input
    double fade = 0, c_amount = 180;  // the quit fade
    double blur = 0;    // the picture's shimmer, 0 to 1
    double blacky = 0;  // the bars' opening, 0 to 1
    double factor = 0;  // the text's slide, 0 to 1 open, down to -0.4 leaving
    double textdir1 = 0, textdir2 = 0;
    double dir = 0;
    double sprx = 1, spry = 1;
    double lowres = 4.0 / 9.0;
    double width = 0;  // the display's width at creation
    double wait = 0;   // frames until the keys move the selection again
    PRESS_LATCHES
    VM_FIELDS(select, choice, test, on, state, fade, c_amount, blur, blacky, factor, textdir1, textdir2, dir, sprx,
              spry, lowres, width, wait, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;
    void globalMousePressed(int button) override;

    void up();
    void down();
    void confirm();
    void back();
    bool restartRefused() const;
    // The item under a point of the touch GUI, or -1 (between items, or one that cannot be chosen).
    int itemAt(double guiX, double guiY) const;

private:
    void renderText();
    void tapItems();
};

void scrXboxPauseStart(objPause& self);
void scrXboxPauseBack(objPause& self);
void scrXboxPauseUp(objPause& self);
void scrXboxPauseDown(objPause& self);

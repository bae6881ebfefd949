// The chapter select, opened from the title: one chapter at a time as a turning model of its building, its
// label and title, its mask and its letter, and on request a panel with its best score, its grade and the
// choice of starting with the chapter's story. It starts an open chapter or goes back to the title.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

struct objLevelSelect : vm::Instance {
    VM_CLASS(objLevelSelect, vm::Instance)
    double select = 0;   // the chapter shown
    double levels = 15;  // the last chapter that can be shown: 21 once chapter 15 is open
    double state = 0;    // 1 while the panel is open
    double intro = 0;    // 1: start with the chapter's story; kept across chapters
    double addx = 0;     // the panel's slide, 0 to -96
    double repeats = 8, myrepeats = 1;  // the model's layers: wanted and shown
    double mapdir = 0;                  // the model's turn
    double dir = 90;
    double fade = 0, c_amount = 0, restart = 0;
    std::string song;
    double newsong = 1;
    vm::RoomId mylevel;
    std::vector<vm::SpriteId> level;  // filled at creation, not reflected: no snapshot is taken here
    std::vector<std::string> title, chapter;
    std::vector<double> locked;  // 1 for a chapter 0 to 19 not reached when the screen opened
    PRESS_LATCHES
    VM_FIELDS(select, levels, state, intro, addx, repeats, myrepeats, mapdir, dir, fade, c_amount, restart, song,
              newsong, mylevel, title, chapter, locked, PRESS_LATCH_FIELDS)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;
    void globalMousePressed(int button) override;

    bool isLocked(int chapter) const;
    void move(int by);
    void layers(int by);
    void confirm();
    void back();

private:
    void showModel(double turn);
    void leave();
    void drawLayer(double w, double h);
    void drawPanel(double ox);
};

void scrXboxLevelSelectStart(objLevelSelect& self);
void scrXboxLevelSelectBack(objLevelSelect& self);
void scrXboxLevelSelectLeft(objLevelSelect& self);
void scrXboxLevelSelectRight(objLevelSelect& self);
void scrXboxLevelSelectUp(objLevelSelect& self);
void scrXboxLevelSelectDown(objLevelSelect& self);

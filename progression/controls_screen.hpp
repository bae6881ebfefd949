// The controls screen: the game's fifteen moves one row at a time, each with a turning demo scene, and the
// rebinding of the walking keys and the restart key from a keyboard.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objShowControls : vm::Instance {
    VM_CLASS(objShowControls, vm::Instance)
    double select = 0;  // the row shown, 0..14
    std::vector<std::string> move, control, condition;
    std::vector<vm::SpriteId> sprite;
    double edit = 0;     // 1 while a rebinding is under way
    double current = 0;  // the walking key the next press binds: 0 up, 1 left, 2 down, 3 right
    double wait = 0;     // frames in which key presses are ignored
    double mapdir = 0, dir = 90;
    double fade = 0, c_amount = 0, restart = 0;
    double tablepad = 0;  // the pad path the rows were worded for; refilled when the live path changes
    PRESS_LATCHES
    VM_FIELDS(select, move, control, condition, edit, current, wait, mapdir, dir, fade, c_amount, restart,
              tablepad, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void keyPressed(int key) override;
    void draw() override;

    // Shows `row` with its pose and, for Interact and Pick Up, its prop.
    void showRow(int row);
    // Switches the row's demo to its other phase.
    void demoSwitch();

private:
    void bindKey(int key);
    void drawTexts(double w, double h);
    void drawScene();
};

void scrXboxControlsBack(objShowControls& self);
void scrXboxControlsLeft(objShowControls& self);
void scrXboxControlsRight(objShowControls& self);

// The hospital patient: no weapon, a limp that sways with his dizziness, headaches after walking too long, the
// window, the letter tokens and the keycard doors; he takes his own checkpoint.
#pragma once

#include "controls/controls.hpp"
#include "player/player.hpp"

struct objPlayerHospital : objPlayer {
    VM_CLASS(objPlayerHospital, objPlayer)
    PRESS_LATCHES
    double xview = 0, yview = 0;            // the view without this frame's shake
    double addx = 0, addy = 0;              // written by an exit: the walk while the fade-out runs
    double movex = 0, movey = 0, move = 0;  // written by an exit: the shift at the end of the room
    VM_FIELDS(PRESS_LATCH_FIELDS, xview, yview, addx, addy, movex, movey, move)

    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMousePressed(int button) override;
    void keyPressed(int) override {}  // its W, A, S, D and Enter do nothing
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};

// One frame of the limping walk: the pad's left stick while the gamepad path is on, else the bound keys.
void scrPlayerHospitalMove(objPlayerHospital& self);
void scrXboxPlayerHospitalMove(objPlayerHospital& self);
// The action on a fresh pull of either trigger.
void scrXboxPlayerHospitalMouse(objPlayerHospital& self);
// The action: the marked window, then a letter token.
void scrXboxPlayerHospitalPickup(objPlayerHospital& self);
// The sway of the walk's speed box at phase `g`: 0.25 px turning three degrees a frame.
double hospitalSwayX(double g);
double hospitalSwayY(double g);
// The view tilt of a patient as dizzy as `dizziness` at phase `g`.
double hospitalTilt(double dizziness, double g);

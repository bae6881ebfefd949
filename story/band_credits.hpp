// The music credits that the title's exit item opens, and the end of the program after them: over a swaying
// sunset sea a heading slides together, nine name cards burst outward one after another, the heading parts,
// black bars close in, the picture fades out, and the outside services are let go before the game ends.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objBandCredits : vm::Instance {
    VM_CLASS(objBandCredits, vm::Instance)
    std::string title;              // the heading, written again every step
    std::vector<std::string> band;  // the nine name cards
    double i = -30;                 // steps of the current card; -30 to 0 while the heading slides in
    double current = 0;             // the card; 9 while the heading parts, 10 and above once the bars close
    double addx = 0;                // how far each copy of the heading stands from the centre
    double blackx = 30;             // height of each letterbox bar
    double fade = 0;                // 1 once the fade-out has begun
    double c_amount = 0;            // 0 black to 180 clear
    double dir = 0;
    PRESS_LATCHES
    VM_FIELDS(title, band, i, current, addx, blackx, fade, c_amount, dir, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;

private:
    void drawHeading() const;
    void drawCard() const;
    void drawWaves() const;
};

// Start or back on the pad path (the touch pause button on a phone): straight to the fade-out.
void scrXboxBandCreditsStart(objBandCredits& self);

// Lets the outside services go, clears the markers that must not outlive the run, waits a quarter of a
// second, tells the platform and ends the game.
void scrEndGame();

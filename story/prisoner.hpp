// The prisoner of the headquarters' top floor: a man who paces his locked cell until the player steps into
// it, then stands, faces him and talks. Afterwards a punch or a night-stick blow, or a bullet, lays him on
// the floor as the assassin on the ground, who holds the rest of the scene.
#pragma once

#include "engine/object.hpp"

struct objBullet;

struct objPrisoner : vm::Instance {
    VM_CLASS(objPrisoner, vm::Instance)
    double on = 1;     // 1 while pacing; 0 for good once the player has stepped into the cell
    double turn = 1;   // the next turn: 1 toward the left (180), 0 round to the right (350, then 0)
    double state = 0;  // 0 not met, 1 talking, 2 after the talk
    double wait = 30;  // frames between the end of the talk and the hand-back
    double alert = 1;  // 0 while the player stands in the cell
    VM_FIELDS(on, turn, state, wait, alert)

    void create() override;
    void step() override;
    void draw() override;
    void hitByBullet(objBullet& bullet);

private:
    void pace();
    void meet();
    void beaten();
    // He goes down along `dir`; `shot` gives the lying man the look of a shot one.
    void goDown(double dir, bool shot);
};

// The cell: the part of the floor above y 192 and right of x 488.
bool prisonerCellHolds(double x, double y);

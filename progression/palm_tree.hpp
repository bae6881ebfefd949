// Palm silhouettes behind the menus: each grows from a seedling until it is out of sight, and the screen
// that hosts them draws them in its own colours.
#pragma once

#include "engine/object.hpp"

struct objPalmTree : vm::Instance {
    VM_CLASS(objPalmTree, vm::Instance)
    double amount = 10;  // size; gone past 240
    double amount2 = 8;
    VM_FIELDS(amount, amount2)
    void create() override;
    void step() override;
    void draw() override {}  // the host draws it
};

// A host's entry: ten palms at (x, y), the k-th aged as if planted 45·k frames ago.
void plantPalmGrove(double x, double y);
// Draws every palm in additive blend as a pair spreading from the room's centre, tinted `colour` at the top
// and black at the bottom, the pair's base at y = room height × `baseFactor` − `lift` × size / 240.
void drawPalmTrees(int colour, double baseFactor, double lift);

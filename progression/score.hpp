// The score family that every kill writes, and the points popup that shows a kill's points.
#pragma once

#include <string>

#include "engine/object.hpp"
#include "progression/score_globals.hpp"

// The points popup: a plus sign, the points and "pts". It grows, then shrinks while it falls, and is gone.
struct objScore : vm::Instance {
    VM_CLASS(objScore, vm::Instance)
    std::string text;
    double grow = 1;  // 1 while growing, 0 once it shrinks
    VM_FIELDS(text, grow)
    void create() override;
    void step() override;
    void draw() override;
};

// The text of a popup for `points`: "+", the points and "pts".
std::string scoreText(double points);
// A popup of `points` placed over the victim at (x, y): the popup stands at (x, y - 12).
objScore* scorePopup(double x, double y, double points);
// Stores the place of a scored kill at index `global.kills` of `global.killx` and `global.killy`, and counts it.
void recordKillPlace(double x, double y);
// A scored kill at (x, y): its popup, `points` added to the score, its kill and bonus parts, one more in the
// combo with the combo timer started again, and the kill's place recorded.
void scoreKill(double x, double y, double points, double killPart, double boldPart);
// Appends a bonus label ("Execution") to the level's bonus list.
void addBonus(const std::string& label);
// The score reset of a new run (a new game, the chapter select, the controls screen).
void scrInitScore();

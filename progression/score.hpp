// The score family that every kill writes, its two resets, the points popup that shows a kill's points, and
// the two sub-scores worked out when a chapter ends.
#pragma once

#include <string>

#include "engine/object.hpp"
#include "progression/score_globals.hpp"

// The points popup: it rises while it grows for about fifty frames, then shrinks and drops, and is gone.
struct objScore : vm::Instance {
    VM_CLASS(objScore, vm::Instance)
    std::string text;  // "#" breaks the line
    double scale = 0.6;
    double done = 0;  // 0 growing, 1 shrinking and falling
    double dir = 0;   // colour cycle and wobble
    VM_FIELDS(text, scale, done, dir)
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

// The reset of a new run (a new game, the chapter select, the controls screen).
void scrInitScore();
// The reset between chapters, when the last score screen hands over to the next chapter. The bullet-kill
// count, the bare-hands flag, the weapon pick-ups and the last chapter number carry on.
void scrResetScore();
// Adds 500 for every weapon kind picked up in the run (weapon indexes 0 to 34) to the flexibility score.
void scrCountFlexibilityScore();
// Adds twice the whole-pixel distance of every recorded kill from their mean place to the mobility score.
void scrCountMobilityScore();

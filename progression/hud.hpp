// The heads-up displays, drawn in the room controller's name: the score with its rolling counter, the
// ammunition or state line, the first chapter's control hints, and the end of every combo.
#pragma once

#include <string>

#include "engine/value.hpp"

struct objEffector;

// The gameplay display. It switches drawing to the view's screen coordinates (origin at the view's
// top-left, unrotated) and leaves them so for the caller, and advances global.dir.
void scrScoreDrawStory(objEffector& self);
// The arena display: a faster counter, a combo that bullets cut short, no hints.
void scrScoreDraw(objEffector& self);
// The story rooms' one line: rounds, knives or the restart prompt; no score.
void scrStoryDrawAmmo(objEffector& self);
// The prompt to restart after a death, in the words of the input in use (the key bound to it on the
// keyboard).
std::string restartPrompt();

// The magazine of a held firearm, by the player's sprite; 0 for anything else. The arena's table lacks
// the silenced Uzi.
double magazineCapacity(vm::SpriteId sprite, bool arena = false);
// The combo pay-out for c kills: (100 + 125c)·c, nothing for fewer than two.
double comboBonus(double c);
// One frame of the rolling counter: the step toward `target` from `shown`.
double counterStep(double gap, bool arena = false);

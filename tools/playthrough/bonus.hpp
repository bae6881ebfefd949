// The way into a chapter through the title's chapter select, as a player picks one: down to CHAPTERS on the
// title, then right along the chapters to the one asked for, then a click that starts it.
#pragma once

#include "tools/playthrough/pilot.hpp"

namespace pilot {

// The chapter the run picks on the chapter select (-1: none, the title starts a new game).
void pickChapter(int chapter);
// On the title or the chapter select while a chapter is to be picked: true when this frame was played.
bool chapterSelectStep(Run& run, long f);
// On a cleared floor with the tied man still to talk: the player waits for him instead of leaving.
bool sacrificeWait(Run& run, long f);

}  // namespace pilot

// The tutorial played by the machine player on one input path: the keyboard and pointer, a pad, or the touch
// controls with fingers on their sticks and buttons. It follows the host's stages: the man in the hall, the
// bat and the man of the red room, the shotgun and the man of the yellow room, paging every talk, until the
// part title. The replay in tests/story/tutorial_test.cpp boots the run the same way.
#pragma once

#include <cstdint>
#include <string>

enum class TutorialInput { Keyboard, Pad, Touch };

// The input path of a name ("keyboard", "pad", "touch"); false for another name.
bool tutorialInputOf(const std::string& name, TutorialInput& out);
// Plays from the start of the tutorial with `seed` for at most `frames` frames; writes the timeline and
// returns 0 once the part title is reached, 1 when the run failed.
int playTutorial(TutorialInput path, long seed, long frames, std::string& timeline);

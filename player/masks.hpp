// The table of where the mask sits on the head, frame by frame, for the body sprites that move the head.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

// Frames up to `last` (from the end of the run before) hold `value`.
struct MaskRun {
    int last;
    double value;
};
// One case of the table: the sprites it names, how many entries it writes from frame 0, and the forward and
// sideways offsets in pixels as runs.
struct MaskOffsetCase {
    std::vector<std::string_view> sprites;
    std::size_t entries;
    std::vector<MaskRun> forward, sideways;
};
struct objPlayer;

// The cases in the order scrUpdateMaskPos compares them.
const std::vector<MaskOffsetCase>& maskOffsetCases();
// Where the mask's centre lies on the body at its frame: the offset turned with the facing (`turned`), or in
// room axes as on a ledge climb. Positive sideways is the body's right side while `left` is 1.
std::pair<double, double> maskCentre(const objPlayer& self, bool turned);

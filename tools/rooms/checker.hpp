// The room checker: loads every laid-out room of the room order headless and reports what would go wrong
// in play before anyone walks there. Three rules:
//  - a room loads without a warning (a bad line, an unknown kind, a setting its kind lacks);
//  - every exit (walk-off strip, shifted exit, elevator) leads to a room of the order, and where the road
//    fixes an exit's target and way out, it matches it;
//  - from the player's start (a placed player, or where a neighbour's exit leaves him), every hostile, letter
//    token and hidden mask of the room can be walked to on the enemies' path grid (locked doors open in
//    play, so the walk goes through them), and none of them stands inside a wall or a piece of furniture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rooms {

struct Options {
    std::filesystem::path dataDir;  // the game's data folder (rooms/, sprites/, ...)
    // Layouts that stand in for the data folder's: NAME.room here replaces room NAME (fixtures, drafts).
    std::filesystem::path overrides;
    // Only these rooms are reported on (all rooms are still loaded, for the exits that lead in). Empty: all.
    std::vector<std::string> only;
    // A room whose path grid is drawn into the report: '#' blocked, 'o' reachable, '.' free but cut off,
    // 'S' a start, 'X' a target that cannot be reached.
    std::string drawGrid;
};

struct Problem {
    std::string room;
    std::string what;  // one sentence naming the instance and where it stands
};

struct Summary {
    std::string room;
    int targets = 0, exits = 0, starts = 0;  // hostiles and pick-ups; exits; player starts found
};

struct Report {
    std::vector<std::string> checked;  // the rooms reported on, in the room order
    std::vector<Summary> summaries;    // one a checked room, in the same order
    std::vector<Problem> problems;
    std::string grid;  // the drawing asked for, if any
};

Report check(const Options& options);

}  // namespace rooms

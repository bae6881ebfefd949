// The score family: what every kill writes, with the weapon unlocks and the pick-up record; and the
// chapter's end, which the score screens hand from one to the next.
#pragma once

#include <string>
#include <vector>

#include "engine/globals.hpp"

struct ScoreGlobals {
    double myscore = 0;    // points of the level
    double drawscore = 0;  // the number the heads-up display shows, rolling up toward myscore
    double killscore = 0;  // sum of the kill parts
    double boldscore = 0;  // sum of the bonus parts
    double comboscore = 0;
    double flexibilityscore = 0, mobilityscore = 0;
    double specialscore = 0;  // nothing raises it; the summary adds it all the same
    double combo = 0;         // kills in the running combo
    double combotime = 0;     // frames left in the combo
    double comboflash = 0;    // 1 after a combo paid out: the bonus flash shows yellow
    double bonustime = 0;     // frames the bonus flash stays lit
    double kills = 0;         // scored kills; their places in killx and killy
    std::vector<double> killx, killy;
    double gunkill = 0;  // bullet kills since the last thrown kill
    double factor = 1;   // the exposure multiplier: 1 plus the alerted armed enemies of this frame
    std::vector<double> newgun = std::vector<double>(17, 0.0);       // weapon unlocks; 16 is not stored
    std::vector<double> flexibility = std::vector<double>(39, 0.0);  // weapon indexes picked up in the run
    double barehanded = 0;
    double currentlevel = 0;             // the chapter number graded last
    std::vector<std::string> bonuslist;  // bonus labels earned in the level ("Execution", "Door Slam"...)
    VM_GLOBALS(ScoreGlobals, myscore, drawscore, killscore, boldscore, comboscore, flexibilityscore, mobilityscore,
               specialscore, combo, combotime, comboflash, bonustime, kills, killx, killy, gunkill, factor, newgun,
               flexibility, barehanded, currentlevel, bonuslist)
};

// What the score screens hand on: the mask at stake, the weapons to unlock, the grade just given and the
// masks found in the chapter.
struct ChapterEndGlobals {
    double currentmask = 0;  // the mask on show, or the chapter's own mask (0: none at stake)
    double newguns = 0;      // weapon slots this chapter unlocks: 0, 1 or 2
    double lastgrade = 0;    // grade number of the chapter graded last
    std::vector<double> newmask = std::vector<double>(26, 0.0);  // masks found, in order; newmasks counts them
    VM_GLOBALS(ChapterEndGlobals, currentmask, newguns, lastgrade, newmask)
};

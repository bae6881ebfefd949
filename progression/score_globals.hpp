// The score family: what every kill writes, with the weapon unlocks and the pick-up record.
#pragma once

#include <string>
#include <vector>

#include "engine/globals.hpp"

struct ScoreGlobals {
    double myscore = 0;    // points of the level
    double killscore = 0;  // sum of the kill parts
    double boldscore = 0;  // sum of the bonus parts
    double comboscore = 0;
    double combo = 0;      // kills in the running combo
    double combotime = 0;  // frames left in the combo
    double comboflash = 0;
    double bonustime = 0;  // frames the bonus panel stays lit
    double kills = 0;      // scored kills; their places in killx and killy
    std::vector<double> killx, killy;
    double gunkill = 0;
    double factor = 1;  // the exposure multiplier: 1 plus the alerted armed enemies of this frame
    std::vector<double> newgun = std::vector<double>(17, 0.0);       // weapon unlocks; 16 is not stored
    std::vector<double> flexibility = std::vector<double>(35, 0.0);  // weapon indexes picked up in the level
    double barehanded = 0;
    std::vector<std::string> bonuslist;  // bonus labels earned in the level ("Execution", "Door Slam"...)
    VM_GLOBALS(ScoreGlobals, myscore, killscore, boldscore, comboscore, combo, combotime, comboflash, bonustime,
               kills, killx, killy, gunkill, factor, newgun, flexibility, barehanded, bonuslist)
};

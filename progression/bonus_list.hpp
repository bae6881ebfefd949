// The bonus list of the level in progress and its file "stats.sav", one name a line.
#pragma once

// Clears global.bonuslist and fills it from "stats.sav".
void scrLoadBonusList();
// Rewrites "stats.sav" with the entries of global.bonuslist.
void scrSaveBonusList();

// What a player keeps across runs and across a reload, in four small text files of the save area:
//   "saves.dat"         the progress family: masks, chapters, weapon unlocks, letters, scores, grades
//   "achievements.dat"  the used-item flags the achievement checks read
//   "stats.sav"         the bonus list of the level, carried past a snapshot reload
//   "mask.nfo"          the mask chosen in the mask menu, carried past the reload the menu takes
// Every writer replaces its file whole. A reader that meets a missing, short or damaged file keeps the
// defaults for whatever the file cannot supply and says so once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/globals.hpp"

inline constexpr std::string_view kSavesFile = "saves.dat";
inline constexpr std::string_view kAchievementsFile = "achievements.dat";
inline constexpr std::string_view kBonusListFile = "stats.sav";
inline constexpr std::string_view kMaskFile = "mask.nfo";

inline constexpr std::size_t kMasks = 26;
// What the readers promise: a number of "saves.dat" lies within kMaxSavedNumber of 0; "stats.sav" gives at
// most kMaxBonuses entries of at most kMaxBonusLabel bytes of UTF-8 each (a label is a few words).
inline constexpr double kMaxSavedNumber = 1e9;
inline constexpr std::size_t kMaxBonuses = 4096;
inline constexpr std::size_t kMaxBonusLabel = 64;
inline constexpr std::size_t kMaxBonusListBytes = kMaxBonuses * (kMaxBonusLabel + 2);
inline constexpr std::size_t kChapters = 20;

// The progress family. `newgun` (the weapon unlocks) lives with the score family, which reads it in play.
struct ProgressGlobals {
    std::vector<double> masks = std::vector<double>(kMasks, 0.0);   // found masks; mask 0 is always open
    std::vector<double> levels = std::vector<double>(22, 0.0);      // reached chapters; 20 and 21 not stored
    std::vector<double> letter = std::vector<double>(16, 0.0);      // puzzle letters found
    double totalscore = 0;
    std::vector<double> grade = std::vector<double>(kChapters, 0.0);      // best grade per chapter, 0 to 15
    std::vector<double> highscore = std::vector<double>(kChapters, 0.0);  // best score per chapter
    double puzzledone = 0;
    VM_GLOBALS(ProgressGlobals, masks, levels, letter, totalscore, grade, highscore, puzzledone)
};

// The used-item flags, each 0 or 1: set once the item was used at least once, in any run.
struct UsedItemGlobals {
    std::vector<double> usedmask = std::vector<double>(26, 0.0);
    std::vector<double> usedgun = std::vector<double>(9, 0.0);
    std::vector<double> usedmelee = std::vector<double>(14, 0.0);
    std::vector<double> usedthrow = std::vector<double>(7, 0.0);
    std::vector<double> usedkill = std::vector<double>(21, 0.0);
    VM_GLOBALS(UsedItemGlobals, usedmask, usedgun, usedmelee, usedthrow, usedkill)
};

// Sets the progress family to its defaults and reads "saves.dat" over them; writes the default file when
// there is none.
void scrLoadUnlocked();
// Writes the progress family to "saves.dat".
void scrSaveUnlocked();
// The text of "saves.dat" for the progress family in memory.
std::string savesText();

// Zeroes the flags and reads them back from "achievements.dat"; writes the file with every flag off when it
// is missing.
void scrLoadAchievements();
void scrSaveAchievements();

// Replaces global.bonuslist with the lines of "stats.sav" / writes one line per entry, each ending in a
// line break.
void scrLoadBonusList();
void scrSaveBonusList();

// Writes the chosen mask to "mask.nfo".
void scrSaveMask(double maskIndex);
// Puts the mask of "mask.nfo" on: the worn mask, every player's mask, and the menu closed. With no file (no
// mask chosen yet in this save area) the mask worn now stays.
void scrLoadMask();

// ---- achievement checks: each grants its achievement (through the store layer) whenever its list is full
void scrCheckGrades();      // grade 15 in at least 16 of the 20 chapters
void scrCheckGuns();        // every weapon unlock
void scrCheckLetters();     // every letter
void scrCheckMasks();       // every mask
void scrCheckUsedGuns();    // every firearm fired
void scrCheckUsedKills();   // every kind of execution
void scrCheckUsedMasks();   // every mask worn
void scrCheckUsedMelee();   // the first nine melee weapons swung
void scrCheckUsedThrows();  // every throwable thrown

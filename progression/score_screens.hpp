// The screens that close a chapter, in the order a player meets them: the score summary (rmScore), the
// grading and details screen (rmScoreDetails), the mask unlock (rmUnlock) and the weapon unlock
// (rmWeaponUnlock). The last of them that runs starts the next music, resets the score family and writes
// "saves.dat"; the flags and the running total change in memory on the way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

// The room after the chapter's last score screen; it advances `global.sequence` and may name the track to
// start in `song`. The chapter chain installs the real one with setChapterSequence.
using ChapterSequence = vm::RoomId (*)(vm::RoomId key, std::string& song);
void setChapterSequence(ChapterSequence next);
vm::RoomId nextChapterRoom(std::string& song);

// The weapon slots a new running total unlocks, at most two a chapter, and the total at which the next one
// does (`nextgun`); `all` when every slot is open.
struct WeaponUnlocks {
    double newguns = 0, nextgun = 0;
    bool all = false;
};
WeaponUnlocks weaponUnlocksFor(double newTotal, double chapterScore);
// The room after the grading screen for a chapter score, its grade number and what was earned; rmScore's
// successor rules ahead of the chapter chain (`rmScoreDetails` itself answers the chain's room as none).
enum class AfterGrading { MaskUnlock, WeaponUnlock, Chain };
AfterGrading afterGrading(double score, int gradeNumber);

struct objScoreStats : vm::Instance {
    VM_CLASS(objScoreStats, vm::Instance)
    std::vector<double> bonus = std::vector<double>(7, 0.0), drawbonus = std::vector<double>(7, 0.0),
                        amount = std::vector<double>(7, 0.0);
    std::vector<std::string> labels = std::vector<std::string>(7);  // one a row; `type` is the class's own
    double current = 0, fastforward = 0, factor = 0;
    std::string parscore;
    double par = 0, nextgun = 0, leftgun = 0, allguns = 0;
    double fade = 0, c_amount = 0, dir = 0;
    std::vector<double> palmx = std::vector<double>(5, 0.0), palmindex = std::vector<double>(5, 0.0);
    // The house silhouettes going by: place, height, width and speed of each.
    std::vector<double> housex = std::vector<double>(5, 0.0), househ = std::vector<double>(5, 0.0),
                        housew = std::vector<double>(5, 0.0), housespeed = std::vector<double>(5, 0.0);
    PRESS_LATCHES
    VM_FIELDS(bonus, drawbonus, amount, labels, current, fastforward, factor, parscore, par, nextgun, leftgun, allguns,
              fade, c_amount, dir, palmx, palmindex, housex, househ, housew, housespeed, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
};
// The summary's leave press: refused until the chapter-score line is fully in.
void scrXboxScoreStatsStart(objScoreStats& self);

struct objScoreDetails : vm::Instance {
    VM_CLASS(objScoreDetails, vm::Instance)
    std::string level;
    double time = 0, myscore = 0, maxpoints = 0, skillpoints = 0;
    std::string grade, lastgrade;
    double highscore = 0;
    std::string style = "GENERIC", bonuses;  // the play-style title
    std::vector<std::string> list;  // the bonus list as it was at creation
    double current = 0, dir = 0, dir2 = 0, cdir = 0, gradex = -10, gradeon = 0, alpha = 0, housex = 0;
    double fade = 0, c_amount = 0;
    std::string song = "Rirovud.mp3";
    PRESS_LATCHES
    VM_FIELDS(level, time, myscore, maxpoints, skillpoints, grade, lastgrade, highscore, style, bonuses, list, current,
              dir, dir2, cdir, gradex, gradeon, alpha, housex, fade, c_amount, song, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
};
void scrXboxScoreDetailsStart(objScoreDetails& self);

// The waves of the grading screen's sea; this screen draws them.
struct objWave : vm::Instance {
    VM_CLASS(objWave, vm::Instance)
    std::vector<double> index = std::vector<double>(6, 0.0);
    double dir = 0;
    VM_FIELDS(index, dir)
    void create() override;
    void draw() override {}
};
// A glint on the sea under the sun.
struct objSunSparkle : vm::Instance {
    VM_CLASS(objSunSparkle, vm::Instance)
    void create() override;
};

struct objMaskUnlock : vm::Instance {
    VM_CLASS(objMaskUnlock, vm::Instance)
    double on = 0, maskamount = 180, currentmask = 0, shine = 0, amount = 180, fade = 0, dir = 0;
    std::vector<std::string> name;
    std::string song;
    PRESS_LATCHES
    VM_FIELDS(on, maskamount, currentmask, shine, amount, fade, dir, name, song, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
};
void scrXboxMaskUnlockStart(objMaskUnlock& self);

struct objWeaponUnlock : vm::Instance {
    VM_CLASS(objWeaponUnlock, vm::Instance)
    std::vector<std::string> gun;
    double current = 7, on = 0, factor = 0, last = 0, shine = 0, start_x = 0, dir = 0, fade = 0, c_amount = 0;
    std::string song;
    PRESS_LATCHES
    VM_FIELDS(gun, current, on, factor, last, shine, start_x, dir, fade, c_amount, song, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
};
void scrXboxWeaponUnlockStart(objWeaponUnlock& self);
// The 23 weapon names of the unlock screen; name 7 + k belongs to slot k.
std::vector<std::string> weaponUnlockNames();

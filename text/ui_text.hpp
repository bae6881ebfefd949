// The interface texts that code names by meaning: a key per text (or the first of a numbered block) into
// the table of the language in use, global.localiz. Every key here has a line in each interface file; the
// interface test reads them all.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/globals.hpp"

enum class UiText : std::size_t {
    Back = 8,
    Rounds = 63,
    Yes = 192,
    No = 193,
    // The date card before the second character's chapters: the year and place line, then four months.
    RewindYearAndPlace = 362,
    RewindMonths = 363,
    // The controls screen, one text per row (kControlRows) in each block.
    ControlsMove = 372,
    ControlsPad = 387,
    ControlsKeyboard = 402,
    ControlsCondition = 417,
    // The score summary's rows.
    ScoreKillings = 432,
    ScoreBoldness,
    ScoreCombos,
    ScoreTimeBonus,
    ScoreFlexibility,
    ScoreMobility,
    NewWeaponUnlocked,
    // The grading screen.
    GradeLevel,
    GradeTime,
    GradeSeconds,
    GradeHighscore,
    GradeScore,
    GradePlayStyle,
    Grade,
    // Play styles, in the order of PlayStyle.
    PlayStyles,
    // The part titles: two lines for each of the four parts.
    PartTitles = PlayStyles + 15,
    Paused = PartTitles + 8,
    // The weapons of the unlock screen, by unlock number, then its headings.
    WeaponNames,
    NewWeapon = WeaponNames + 23,
    NewMask,
    Language,
    Surfaces,
    ClearBlood,
    Version,
    // The count before the next weapon: a form per number, as countedText picks them.
    PointsToNextWeapon,
    // A save area that takes no writes.
    ProgressNotKept,
};

inline constexpr std::size_t kPlayStyles = 15, kPartTitleLines = 8, kWeaponNames = 23;

// Every single key and every block with its length, for the check that each has its texts.
struct UiBlock {
    UiText first;
    std::size_t count;
};
inline constexpr std::array<UiBlock, 23> kUiBlocks{{
    {UiText::Back, 1}, {UiText::Rounds, 1}, {UiText::Yes, 1}, {UiText::No, 1},
    {UiText::RewindYearAndPlace, 1}, {UiText::RewindMonths, 4},
    {UiText::ControlsMove, 15}, {UiText::ControlsPad, 15}, {UiText::ControlsKeyboard, 15},
    {UiText::ControlsCondition, 15}, {UiText::ScoreKillings, 7}, {UiText::GradeLevel, 7},
    {UiText::PlayStyles, kPlayStyles}, {UiText::PartTitles, kPartTitleLines}, {UiText::Paused, 1},
    {UiText::WeaponNames, kWeaponNames}, {UiText::NewWeapon, 2}, {UiText::Language, 1}, {UiText::Surfaces, 1},
    {UiText::ClearBlood, 1}, {UiText::Version, 1}, {UiText::PointsToNextWeapon, 1},
    {UiText::ProgressNotKept, 1},
}};

constexpr std::size_t uiIndex(UiText t, std::size_t offset = 0) { return static_cast<std::size_t>(t) + offset; }

// The text of a key (and an offset into its block) in the language in use; empty before the table is read.
inline const std::string& uiText(UiText t, std::size_t offset = 0) {
    static const std::string none;
    const std::size_t i = uiIndex(t, offset);
    return i < global.localiz.size() ? global.localiz[i] : none;
}

// The one list of the game's 22 chapters, and what the score screens and the chapter select read of it:
// the chapter maximum, the grades, the masks the chapters award.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/value.hpp"

inline constexpr int kChapterCount = 22;

// How a chapter is launched: the chapter key, its first level room, the song started ("" for none: the
// music stops) and the room entered.
struct ChapterLaunch {
    vm::RoomId key, firstRoom;
    std::string_view song;
    vm::RoomId entered;
};

struct ChapterRow {
    std::string_view title;    // upper case, drawn as it stands in every language
    std::string_view preview;  // the sprite of the building's slices, bottom first
    int baseLayers;            // layers of the select's preview model
    int mask;                  // the mask the chapter can award, -1 for none
    int letter;                // the letter hidden in the chapter, -1 for none
    ChapterLaunch plain;       // launched without its intro
    ChapterLaunch intro;       // launched with its intro
};

// Row `index` (0 to 21) of the chapter table.
const ChapterRow& chapterRow(int index);
// The select label and the title card's label of a chapter, in the language in use.
std::string chapterSelectLabel(int index);
std::string chapterCardLabel(int index);
// The chapter index whose key (without intro) is `key`: a bonus chapter's key is the mansion's.
std::optional<int> chapterOfKey(vm::RoomId key);
// The title of the chapter in play, by `global.sequence`; empty when the key is no chapter's.
std::string currentChapterTitle();

// The mask chapter `index` awards, -1 for none.
int scrLevelGetMask(int index);
// The chapter mask at stake by the chapter's start room: 1 to 17, 0 when none is.
int chapterMaskOfSequence(vm::RoomId sequence);
// The chapter number of a chapter key: 1 to 20, and 1 for any other room.
int chapterNumberOfKey(vm::RoomId key);

// The maximum points of a chapter by its title, compared in upper case; 40000 for any other title.
double scrGetMaxpoints(std::string_view title);
// A grade's text and its number 0 to 15 ("" is 0, "A+" is 15); anything else is 0 / "".
int scrGradeToNumber(std::string_view grade);
std::string scrNumberToGrade(double number);
// The grade of a chapter score against its maximum, in the double-precision fifteenths.
std::string gradeFor(double score, double maximum);
// The par of a chapter maximum: the C- boundary rounded to the nearest 500.
double parScore(double maximum);
// The play styles, in the order of their interface texts.
enum class PlayStyle {
    Generic, Exhibitionist, Improviser, Marksman, ComboBreaker, Coward, Pitcher, DoorMan, Chiropractor,
    ComboTrainee, ComboSpecialist, ComboMaster, Executioner, Sadist, InvisibleMan
};
// The play style of a bonus list joined with "#".
PlayStyle playStyle(std::string_view bonuses);

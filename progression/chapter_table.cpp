/*
 * Holds the fixed table of chapters and answers questions about it: which chapter a launch key
 * belongs to, its title, labels and mask. It also turns scores into grades and a run's bonus names
 * into a play style. Lookups by key go through global.sequence or a key passed in, and give a
 * fallback for an unknown one. Grades pass between number and text through one shared array, so
 * both directions agree.
 */
#include "progression/chapter_table.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/globals.hpp"
#include "engine/text.hpp"
#include "progression/screen_parts.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// Launch values: no intro enters the title card, with intro the start room itself.
constexpr std::string_view kUmbrast = "Umbrast.mp3", kQuietvale = "Quietvale.mp3";

// A row's position is its chapter index, and the label functions count on it, so rows must not be
// reordered alone. SHOWDOWN, CORVANE and EXPOSED share the plain key rmChapter, and a search by
// key finds SHOWDOWN, the first of them.
const std::array<ChapterRow, kChapterCount>& rows() {
    static const std::array<ChapterRow, kChapterCount> table{{
        {"THE METRO", "sprTrainstation", 16, 1, 13,
         {rmSequence1, rmTrainstationEntrance, "Solvane2.mp3", rmChapter}, {rmSequence1, rmSequence1, kUmbrast, rmSequence1}},
        {"NO TALK", "sprApartment1", 8, 2, 10,
         {rmSequence2, rmApartment1Entrance, "Vevavidi.mp3", rmChapter}, {rmSequence2, rmSequence2, kUmbrast, rmSequence2}},
        {"OVERDOSE", "sprApartment2", 8, 3, 2,
         {rmSequence3, rmApartment2Entrance, "Farovel.mp3", rmChapter}, {rmSequence3, rmSequence3, kUmbrast, rmSequence3}},
        {"DECADENCE", "sprHouse1", 8, 4, 5,
         {rmSequence4, rmHouse1Downstairs, "Kalibrix.mp3", rmChapter}, {rmSequence4, rmSequence4, kUmbrast, rmSequence4}},
        {"TENSION", "sprHouse5", 8, 5, 15,
         {rmSequence5, rmHouse5Downstairs, "Solvane2.mp3", rmChapter}, {rmSequence5, rmSequence5, kUmbrast, rmSequence5}},
        {"FULL HOUSE", "sprHouse2", 8, 6, 12,
         {rmSequence6, rmHouse2Downstairs, "Vevavidi.mp3", rmChapter}, {rmSequence6, rmSequence6, kUmbrast, rmSequence6}},
        {"CLEAN HIT", "sprHotel", 8, 7, 8,
         {rmSequence7, rmHotelEntrance, "Farovel.mp3", rmChapter}, {rmSequence7, rmSequence7, kUmbrast, rmSequence7}},
        {"NEIGHBORS", "sprBuilding", 8, 8, 9,
         {rmSequence8, rmBuildingFloor1, "Kalibrix.mp3", rmChapter}, {rmSequence8, rmSequence8, kUmbrast, rmSequence8}},
        {"PUSH IT", "sprHouse3", 16, 9, 6,
         {rmSequence9, rmHouse3Downstairs, "Glissander.mp3", rmChapter}, {rmSequence9, rmSequence9, kUmbrast, rmSequence9}},
        {"CRACKDOWN", "sprSwatLevel", 8, 10, 14,
         {rmSequence10, rmSwatDownstairs, "Vevavidi.mp3", rmChapter}, {rmSequence10, rmSequence10, kUmbrast, rmSequence10}},
        {"HOT&HEAVY", "sprHouse4", 8, 11, 0,
         {rmSequence11, rmHouse4Middle, "Farovel.mp3", rmChapter}, {rmSequence11, rmSequence11, kUmbrast, rmSequence11}},
        {"DEADLINE", "sprOffice", 8, 12, 7,
         {rmSequence12, rmOfficeEntrance, "Kalibrix.mp3", rmChapter}, {rmSequence12, rmSequence12, kUmbrast, rmSequence12}},
        {"TRAUMA", "sprHospital", 8, -1, 1,
         {rmSequence12bDownstairs, rmHospitalTitle, "Drovana.mp3", rmHospitalTitle},
         {rmSequence12bDownstairs, rmHospitalCutscene, "Drovana.mp3", rmHospitalCutscene}},
        {"ASSAULT", "sprPoliceHQ", 8, 13, 3,
         {rmSequence13, rmPoliceHQFloor1, "Tamberon.mp3", rmChapter},
         {rmSequence13Downstairs, rmSequence13Downstairs, kUmbrast, rmSequence13Downstairs}},
        {"VENGEANCE", "sprBossClub", 8, 14, 4,
         {rmSequence14, rmBossClubFloor1, "Feralin.mp3", rmChapter}, {rmSequence14, rmSequence14, kUmbrast, rmSequence14}},
        {"SHOWDOWN", "sprMansion", 8, -1, 11,
         {rmChapter, rmMansionEntrance, "MarrowMain.mp3", rmChapter}, {rmChapter, rmMansionEntrance, "MarrowMain.mp3", rmChapter}},
        {"SAFEHOUSE", "sprNoodleShop", 8, 15, -1,
         {rmMCBar, rmNoodleShop, "Zenivar.mp3", rmMCChapter}, {rmMCBar, rmRewind, "", rmRewind}},
        {"FUN&GAMES", "sprArcade", 8, 16, -1,
         {rmMCSequence2, rmArcadeDownstairs, "Meloskar2.mp3", rmMCChapter}, {rmMCSequence2, rmMCSequence2, kQuietvale, rmMCSequence2}},
        {"PRANKCALL", "sprPhoneLevel", 8, -1, -1,
         {rmMCSequence3, rmPhoneHomEntranceBiker, "Tamberon.mp3", rmMCChapter}, {rmMCSequence3, rmMCSequence3, kQuietvale, rmMCSequence3}},
        {"RESOLUTION", "sprBossClub2", 8, -1, -1,
         {rmMCSequence4, rmJanitors, "Feralin.mp3", rmMCChapter}, {rmMCSequence4, rmMCSequence4, kQuietvale, rmMCSequence4}},
        {"CORVANE", "sprVenusLevel", 8, -1, -1,
         {rmChapter, rmCorvaneer, "Glissander.mp3", rmChapter}, {rmChapter, rmCorvaneer, "Glissander.mp3", rmCorvaneer}},
        {"EXPOSED", "sprVexashowLogo", 8, -1, -1,
         {rmChapter, rmVexashow, "Zenivar.mp3", rmChapter}, {rmChapter, rmVexashow, "Zenivar.mp3", rmVexashow}},
    }};
    return table;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The position is the grade's number, from 1 for F- to 15 for A+; 0 is no grade.
constexpr std::string_view kGrades[16] = {"",  "F-", "F",  "F+", "D-", "D",  "D+", "C-",
                                          "C", "C+", "B-", "B",  "B+", "A-", "A",  "A+"};

std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    // Matches do not overlap, as the search goes on behind the last one. The word must not be
    // empty, or the search would never move forward.
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

}  // namespace

// at() throws for an index outside the table; a negative one turns into a huge number and throws
// too.
const ChapterRow& chapterRow(int index) { return rows().at(static_cast<std::size_t>(index)); }

// The 22 chapters take texts 138 to 159, and the card labels start right behind at 160, so a
// further row would run into them.
std::string chapterSelectLabel(int index) { return screens::ui(static_cast<std::size_t>(138 + index)); }
std::string chapterCardLabel(int index) { return screens::ui(static_cast<std::size_t>(160 + index)); }

std::optional<int> chapterOfKey(RoomId key) {
    for (int i = 0; i < kChapterCount; ++i)
        if (rows()[static_cast<std::size_t>(i)].plain.key == key) return i;
    return std::nullopt;
}

std::string currentChapterTitle() {
    const auto i = chapterOfKey(global.sequence);
    return i ? std::string(chapterRow(*i).title) : std::string();
}

int scrLevelGetMask(int index) { return index >= 0 && index < kChapterCount ? rows()[static_cast<std::size_t>(index)].mask : -1; }

int chapterMaskOfSequence(RoomId s) {
    static const RoomId kKeys[] = {rmSequence1,  rmSequence2,  rmSequence3,  rmSequence4,   rmSequence5,
                                   rmSequence6,  rmSequence7,  rmSequence8,  rmSequence9,   rmSequence10,
                                   rmSequence11, rmSequence12, rmSequence13, rmSequence14,  rmMCBar,
                                   rmMCSequence2, rmMCSequence3};
    // The bound must match the length of the list above. Numbers start at 1, so 0 is free to mean
    // a key not listed.
    for (int i = 0; i < 17; ++i)
        if (kKeys[i] == s) return i + 1;
    return 0;
}

int chapterNumberOfKey(RoomId key) {
    // The plain launch keys in chapter order; the mansion and the bonus chapters share rmChapter (16).
    const auto i = chapterOfKey(key);
    // An unknown key gives 1, the same as the first chapter.
    return i ? *i + 1 : 1;
}

double scrGetMaxpoints(std::string_view title) {
    static constexpr std::pair<std::string_view, double> kMax[] = {
        {"THE METRO", 28000}, {"NO TALK", 18000},    {"FULL HOUSE", 60000}, {"CLEAN HIT", 34000},
        {"NEIGHBORS", 58000}, {"PUSH IT", 70000},    {"HOT&HEAVY", 138000}, {"VENGEANCE", 74000},
        {"OVERDOSE", 38000},  {"DECADENCE", 47000},  {"TENSION", 50000},    {"ASSAULT", 100000},
        {"CRACKDOWN", 68000}, {"DEADLINE", 74000},   {"SAFEHOUSE", 18000},  {"FUN&GAMES", 50000}};
    // The table is in capitals, so a title in any case matches. One not listed, such as TRAUMA,
    // gets 40000.
    const std::string t = utf8_upper(title);
    for (const auto& [name, max] : kMax)
        if (name == t) return max;
    return 40000;
}

int scrGradeToNumber(std::string_view grade) {
    // Starts at 1 because entry 0 is the empty text; an empty or unknown grade falls through to 0.
    for (int i = 1; i < 16; ++i)
        if (kGrades[i] == grade) return i;
    return 0;
}

std::string scrNumberToGrade(double number) {
    // Fractions, NaN and numbers outside 0 to 15 are turned away before the number is used as an
    // index.
    if (number != std::floor(number) || number < 0 || number > 15) return "";
    return std::string(kGrades[static_cast<int>(number)]);
}

std::string gradeFor(double s, double m) {
    int grade = 2;
    if (s < m * 0.06666666666666667) grade = 1;
    // The last threshold passed wins, in steps of a fifteenth of m. With m 30000, a score of 21000
    // passes 20000 but not 22000 and gets 10, a B-. One of 1500 is below 2000 and gets F-, 3000
    // passes none and keeps the F, and A+ needs more than m itself.
    for (int k = 2; k <= 15; ++k)
        if (s > m * (static_cast<double>(k) / 15.0)) grade = k;
    return std::string(kGrades[grade]);
}

// Seven fifteenths of the maximum, rounded to the nearest 500: 28000 gives about 13067, so 13000.
double parScore(double maximum) { return std::round(maximum * 0.4666666666666667 * 0.002) * 500; }

PlayStyle playStyle(std::string_view bonuses) {
    const std::string b = lower(bonuses);
    const auto n = [&](std::string_view w) { return occurrences(b, w); };
    const auto any = [&](std::initializer_list<std::string_view> ws) {
        return std::any_of(ws.begin(), ws.end(), [&](std::string_view w) { return n(w) > 0; });
    };
    using S = PlayStyle;
    // Each test that holds overwrites the one before, so the order of the lines is the ranking and
    // the last match wins.
    S type = S::Generic;
    if (n("exposure") > 6) type = S::Exhibitionist;
    if (n("dangerous") > 3) type = S::Improviser;
    if (n("sharp") > 2) type = S::Marksman;
    if (n("combo") > 5) type = S::ComboBreaker;
    if (n("sneaky") > 1) type = S::Coward;
    if (n("projectile") > 1) type = S::Pitcher;
    if (n("door") > 4) type = S::DoorMan;
    if (n("mercy") > 2) type = S::Chiropractor;
    // Plain substring search: 14x also contains 4x and matches here first, and the test for 12x to
    // 15x below then overrides it.
    if (any({"7x", "6x", "5x", "4x"})) type = S::ComboTrainee;
    if (any({"10x", "8x", "9x", "11x"})) type = S::ComboSpecialist;
    if (any({"12x", "13x", "14x", "15x"})) type = S::ComboMaster;
    if (n("execution") > 4) type = S::Executioner;
    // Must follow the test for more than 4, which also holds for 11 executions.
    if (n("execution") > 10) type = S::Sadist;
    if (n("sharp") > 6) type = S::Coward;
    // Outranks everything above: a run without a single exposure is InvisibleMan even with a 12x
    // combo, and so is an empty list of bonuses.
    if (n("exposure") == 0) type = S::InvisibleMan;
    return type;
}

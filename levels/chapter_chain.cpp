/*
 * Answers, from constant tables, where the story goes next and which song plays on the way. Start
 * rooms write the chapter state through scrStartRoom, chiefly `global.sequence` (the chapter key)
 * and `global.level`; the other lookups read those globals or a room passed in. After the score
 * screens scrGetSequence advances the key, and a shop's car later drives to whatever that key
 * names. Several lookups also write state, so they are not free to be called just to peek. At
 * program start the chain is registered with the score screens.
 */
#include "levels/chapter_chain.hpp"

#include <array>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/world.hpp"
#include "progression/progress_files.hpp"
#include "progression/score_screens.hpp"
#include "velmora_assets.hpp"
#include "text/ui_text.hpp"

using namespace vm;

namespace {

// An index out of range gives an empty string, so the -1 that stands for "no date" can be passed
// straight in.
std::string interfaceText(int i) {
    return i >= 0 && static_cast<std::size_t>(i) < global.localiz.size() ? global.localiz[static_cast<std::size_t>(i)]
                                                                         : std::string();
}

// ---- after the score screens

struct PartEnd {
    std::size_t part;  // 0 for the first part: its two title lines are interface texts
    RoomId next;  // the room after the part title
};
// `next` becomes the new `global.sequence`, while `leadsTo` is the room to enter now. They differ
// when a shop lies between: after rmSequence1 the key is already rmSequence2, but the player goes
// to rmStore1 first.
struct ChainRow {
    RoomId key, next, leadsTo;
    const char* song = nullptr;  // replaces the screens' song; null keeps it
    std::optional<PartEnd> part{};
    bool opensFinalChapter = false;
};

// A local static is filled on the first call, so even a caller running during static
// initialisation finds the rows ready. Each key appears once. rmPart is a `next` but has no row of
// its own, so the key has to be set again before the following chapter ends.
const std::array<ChainRow, 20>& chain() {
    static const std::array<ChainRow, 20> rows{{
        {rmSequence1, rmSequence2, rmStore1},
        {rmSequence2, rmSequence3, rmPizzeria1},
        {rmSequence3, rmSequence4, rmVideoStore1},
        {rmSequence4, rmPart, rmBar1, nullptr, PartEnd{1, rmDream2}},
        {rmSequence5, rmSequence6, rmStore2},
        {rmSequence6, rmSequence7, rmPizzeria2},
        {rmSequence7, rmSequence8, rmVideoStore2},
        {rmSequence8, rmPart, rmBar2, nullptr, PartEnd{2, rmDream3}},
        {rmSequence9, rmSequence10, rmStore3},
        {rmSequence10, rmSequence11, rmPizzeria3},
        {rmSequence11, rmSequence12, rmVideoStore3},
        {rmSequence12, rmPart, rmBar3, nullptr, PartEnd{3, rmSequence12bDownstairs}},
        {rmSequence12bDownstairs, rmSequence13Downstairs, rmSequence13Downstairs, "Umbrast.mp3"},
        {rmSequence13, rmSequence14, rmSequence14, "Umbrast.mp3"},
        {rmSequence14, rmChapter, rmChapter, "MarrowMain.mp3", std::nullopt, true},
        {rmMCBar, rmMCSequence2, rmMCSequence2, "Quietvale.mp3"},
        {rmMCSequence2, rmMCSequence3, rmMCSequence3, "Quietvale.mp3"},
        {rmMCSequence3, rmMCSequence4, rmMCSequence4, "Quietvale.mp3"},
        {rmMCSequence4, rmBikeEnding, rmBikeEnding, "Auberin.mp3"},
        {rmChapter, rmMenu, rmMenu, "Trotvale.mp3"},
    }};
    return rows;
}

// ---- chapter numbers, in the order they are tried

struct KeyNumber {
    // For a key that a start room sets, the number is that row's `chapter` plus 1: rmSequence13
    // has chapter 13 and number 14. Keep the two tables in step, since scrShowDate turns the
    // number back into an index.
    RoomId key;
    int number;
};
constexpr KeyNumber kNumbers[] = {
    {rmSequence1, 1},   {rmSequence2, 2},   {rmSequence3, 3},   {rmSequence4, 4},
    {rmSequence5, 5},   {rmSequence6, 6},   {rmSequence7, 7},   {rmSequence8, 8},
    {rmSequence9, 9},   {rmSequence10, 10}, {rmSequence11, 11}, {rmSequence12, 12},
    {rmSequence12bDownstairs, 13}, {rmSequence13, 14}, {rmSequence14, 15}, {rmChapter, 16},
    {rmMCBar, 17},      {rmMCSequence2, 18}, {rmMCSequence3, 19}, {rmMCSequence4, 20},
};

// ---- songs

struct RoomSong {
    RoomId room;
    const char* song;
};
// Searched with `global.level`, the chapter's first level room, not with the room the player is
// in.
constexpr RoomSong kChapterSongs[] = {
    {rmTrainstationEntrance, "Solvane2.mp3"}, {rmApartment1Entrance, "Vevavidi.mp3"},
    {rmApartment2Entrance, "Farovel.mp3"},    {rmHouse1Downstairs, "Kalibrix.mp3"},
    {rmHouse5Downstairs, "Solvane2.mp3"},     {rmHouse2Downstairs, "Vevavidi.mp3"},
    {rmHotelEntrance, "Farovel.mp3"},         {rmBuildingFloor1, "Kalibrix.mp3"},
    {rmHouse3Downstairs, "Glissander.mp3"},   {rmSwatDownstairs, "Vevavidi.mp3"},
    {rmHouse4Middle, "Farovel.mp3"},          {rmOfficeEntrance, "Kalibrix.mp3"},
    {rmHospitalTitle, "Drovana.mp3"},         {rmPoliceHQFloor1, "Tamberon.mp3"},
    {rmBossClubFloor1, "Feralin.mp3"},        {rmMansionEntrance, "MarrowMain.mp3"},
    {rmNoodleShop, "Zenivar.mp3"},            {rmArcadeDownstairs, "Meloskar2.mp3"},
    {rmPhoneHomEntranceBiker, "Tamberon.mp3"}, {rmJanitors, "Feralin.mp3"},
    {rmCorvaneer, "Glissander.mp3"},          {rmVexashow, "Zenivar.mp3"},
};
constexpr const char* kDefaultChapterSong = "Pressak.mp3";

// The story car's way to the title card, once the task is done: the chapter's own song.
constexpr RoomSong kToTitleSongs[] = {
    {rmSequence1Downstairs, "Solvane2.mp3"},  {rmSequence2Downstairs, "Vevavidi.mp3"},
    {rmSequence3Downstairs, "Farovel.mp3"},   {rmSequence4Downstairs, "Kalibrix.mp3"},
    {rmSequence5Downstairs, "Solvane2.mp3"},  {rmSequence6Downstairs, "Vevavidi.mp3"},
    {rmSequence7Downstairs, "Farovel.mp3"},   {rmSequence8Downstairs, "Kalibrix.mp3"},
    {rmSequence9Downstairs, "Glissander.mp3"}, {rmSequence10Downstairs, "Vevavidi.mp3"},
    {rmSequence11Downstairs, "Farovel.mp3"},  {rmSequence12Downstairs, "Kalibrix.mp3"},
    {rmSequence13Downstairs, "Tamberon.mp3"}, {rmSequence14Downstairs, "Feralin.mp3"},
    {rmChapter, "MarrowMain.mp3"},
};
// Whatever the task: the bike's roads and the second character's chapters.
constexpr RoomSong kBikeSongs[] = {
    {rmMCBar, "Zenivar.mp3"},           {rmMCSequence2Downstairs, "Meloskar2.mp3"},
    {rmMCSequence3Downstairs, "Tamberon.mp3"}, {rmMCSequence4Downstairs, "Feralin.mp3"},
    {rmNoodleShop, "Velmora2.mp3"},     {rmArcadeDownstairs, "Velmora2.mp3"},
    {rmPhoneHomEntranceBiker, "Quietvale.mp3"}, {rmJanitors, "Auberin.mp3"},
};
// Leaving a shop keeps the music in play; this is the song the interlude starts on the way back.
constexpr RoomSong kShopSongs[] = {
    {rmStore1, "Umbrast.mp3"},    {rmPizzeria1, "Umbrast.mp3"}, {rmVideoStore1, "Umbrast.mp3"},
    {rmStore2, "Umbrast.mp3"},    {rmPizzeria2, "Umbrast.mp3"}, {rmVideoStore2, "Umbrast.mp3"},
    {rmStore3, "Umbrast.mp3"},    {rmPizzeria3, "Umbrast.mp3"}, {rmVideoStore3, "Umbrast.mp3"},
    {rmBar3, "MarrowIntro.mp3"},  {rmBar1, ""},                 {rmBar2, ""},
};

// Null means the room has no row, while an empty string is a row without a song, as for rmBar1.
// Callers rely on the difference, so test the pointer and not the text.
template <std::size_t N>
const char* songOf(const RoomSong (&table)[N], RoomId room) {
    for (const RoomSong& s : table)
        if (s.room == room) return s.song;
    return nullptr;
}

// ---- the interlude: each chapter's downstairs room leads to its shop

struct Pair {
    RoomId from, to;
};
// Read by scrGetSong for the road's music and by scrCarNextInterlude for its destination, so one
// row settles both. The downstairs rooms of chapters 13 and 14 have no shop and get neither.
constexpr Pair kShopOfDownstairs[] = {
    {rmSequence1Downstairs, rmStore1},       {rmSequence2Downstairs, rmPizzeria1},
    {rmSequence3Downstairs, rmVideoStore1},  {rmSequence4Downstairs, rmBar1},
    {rmSequence5Downstairs, rmStore2},       {rmSequence6Downstairs, rmPizzeria2},
    {rmSequence7Downstairs, rmVideoStore2},  {rmSequence8Downstairs, rmBar2},
    {rmSequence9Downstairs, rmStore3},       {rmSequence10Downstairs, rmPizzeria3},
    {rmSequence11Downstairs, rmVideoStore3}, {rmSequence12Downstairs, rmBar3},
};

// ---- the bike

constexpr Pair kBikeRoads[] = {
    {rmMCBar, rmMCChapter},          {rmNoodleShop, rmScore},
    {rmMCSequence2Downstairs, rmMCChapter}, {rmArcadeDownstairs, rmScore},
    {rmMCSequence3Downstairs, rmMCChapter}, {rmPhoneHomEntranceBiker, rmMCSequence4},
    {rmMCSequence4Downstairs, rmMCChapter}, {rmJanitors, rmBikeEnding},
};

// ---- start rooms

const std::array<StartRoom, 19>& startRooms() {
    // Fields left out keep the defaults of StartRoom: rmSequence12b and rmSequence13 have no
    // `date`, so their card text is empty. rmSequence12c names no level, title or key because
    // `keepsChapter` stops scrStartRoom before it would write them.
    static const std::array<StartRoom, 19> rows{{
        {.room = rmSequence1, .chapter = 0, .level = rmTrainstationEntrance, .label = 138, .title = "THE METRO",
         .key = rmSequence1, .date = 40},
        {.room = rmSequence2, .chapter = 1, .level = rmApartment1Entrance, .label = 161, .title = "NO TALK",
         .key = rmSequence2, .date = 41},
        {.room = rmSequence3, .chapter = 2, .level = rmApartment2Entrance, .label = 162, .title = "OVERDOSE",
         .key = rmSequence3, .date = 42},
        {.room = rmSequence4, .chapter = 3, .level = rmHouse1Downstairs, .label = 163, .title = "DECADENCE",
         .key = rmSequence4, .date = 43},
        {.room = rmSequence5, .chapter = 4, .level = rmHouse5Downstairs, .label = 164, .title = "Tension",
         .key = rmSequence5, .date = 44},
        {.room = rmSequence6, .chapter = 5, .level = rmHouse2Downstairs, .label = 165, .title = "FULL HOUSE",
         .key = rmSequence6, .date = 45},
        {.room = rmSequence7, .chapter = 6, .level = rmHotelEntrance, .label = 166, .title = "CLEAN HIT",
         .key = rmSequence7, .date = 46},
        {.room = rmSequence8, .chapter = 7, .level = rmBuildingFloor1, .label = 167, .title = "NEIGHBORS",
         .key = rmSequence8, .date = 47},
        {.room = rmSequence9, .chapter = 8, .level = rmHouse3Downstairs, .label = 168, .title = "PUSH IT",
         .key = rmSequence9, .date = 48},
        {.room = rmSequence10, .chapter = 9, .level = rmSwatDownstairs, .label = 169, .title = "Crackdown",
         .key = rmSequence10, .date = 49},
        {.room = rmSequence11, .chapter = 10, .level = rmHouse4Middle, .label = 170, .title = "HOT&HEAVY",
         .key = rmSequence11, .date = 50},
        {.room = rmSequence12, .chapter = 11, .level = rmOfficeEntrance, .label = 171, .title = "DEADLINE",
         .key = rmSequence12, .date = 51},
        {.room = rmSequence12b, .chapter = 12, .level = rmHospitalCutscene, .label = 172, .title = "Trauma",
         .key = rmSequence12bDownstairs},
        {.room = rmSequence12c, .chapter = 12, .keepsChapter = true},
        {.room = rmSequence13, .chapter = 13, .level = rmPoliceHQFloor1, .label = 173, .title = "Assault",
         .key = rmSequence13},
        {.room = rmSequence14, .chapter = 14, .level = rmBossClubFloor1, .label = 174, .title = "VENGEANCE",
         .key = rmSequence14, .keepsPhoneAndPackage = true, .date = 53},
        {.room = rmMCSequence2, .chapter = 17, .level = rmArcadeDownstairs, .label = 177, .title = "FUN&GAMES",
         .key = rmMCSequence2, .date = 56},
        {.room = rmMCSequence3, .chapter = 18, .level = rmPhoneHomEntranceBiker, .label = 178, .title = "PRANKCALL",
         .key = rmMCSequence3, .keepsPackage = true, .date = 57},
        {.room = rmMCSequence4, .chapter = 19, .level = rmJanitors, .label = 179, .title = "RESOLUTION",
         .key = rmMCSequence4, .date = 58},
    }};
    return rows;
}

// The rooms that are no start room but show a date card.
constexpr struct {
    RoomId room;
    int text;
} kOtherDates[] = {{rmHospitalTopFloor, 54}, {rmMCBar, 55}};

}  // namespace

// Traced for rmSequence4: the key becomes rmPart, the part titles are texts 2 and 3 (2 * 1 and 2 *
// 1 + 1), `global.nextlevel` becomes rmDream2, `song` stays as the caller set it, and rmBar1 is
// returned.
std::optional<RoomId> scrGetSequence(RoomId key, std::string& song) {
    for (const ChainRow& r : chain()) {
        if (r.key != key) continue;
        global.sequence = r.next;
        if (r.part) {
            global.parttitle = {uiText(UiText::PartTitles, 2 * r.part->part),
                                uiText(UiText::PartTitles, 2 * r.part->part + 1)};
            global.nextlevel = r.part->next;
        }
        // rmChapter has no start room row, so scrStartRoom can't set up the final chapter; its
        // level, label and title are written here instead.
        if (r.opensFinalChapter) {
            global.level = rmMansionEntrance;
            global.pretitle = interfaceText(175);
            global.title = "SHOWDOWN";
        }
        if (r.song) song = r.song;
        return r.leadsTo;
    }
    return std::nullopt;
}

// Keys without a number, rmPart among them, count as chapter 1.
int chapterNumber(RoomId key) {
    for (const KeyNumber& k : kNumbers)
        if (k.key == key) return k.number;
    return 1;
}

int scrGetCurrentLevel() { return chapterNumber(global.sequence); }

std::string scr_get_music() {
    const char* s = songOf(kChapterSongs, global.level);
    // The null test is needed: building a std::string from a null pointer is undefined behaviour.
    return s ? s : kDefaultChapterSong;
}

// The task decides first: rmSequence1Downstairs gives "Solvane2.mp3" once `done` is 1 and
// "Rirovud.mp3" before. Rooms found in neither table fall through to the bike and shop tables,
// which don't look at `done`.
std::string scrGetSong(RoomId room) {
    if (global.done == 1) {
        if (const char* s = songOf(kToTitleSongs, room)) return s;
    } else {
        for (const Pair& p : kShopOfDownstairs)
            if (p.from == room) return "Rirovud.mp3";
    }
    if (const char* s = songOf(kBikeSongs, room)) return s;
    // For a shop the song goes into `global.song` and the function still returns an empty string,
    // so the caller can't tell a shop from a room without a song. rmBar1 and rmBar2 set
    // `global.song` to empty.
    if (const char* s = songOf(kShopSongs, room)) {
        for (objEffector* fx : world().all<objEffector>()) fx->newsong = 0;
        global.song = s;
    }
    return {};
}

// Rooms not named here go to the score screens. For the two bonus rooms the call also sets
// `restart` on the room controllers, so ask only when the car is really leaving.
RoomId scrCarNextRoom(RoomId room) {
    if (room == rmTrainstationEntrance) return rmAlley;
    if (room == rmBuildingFloor1) return rmPhoneHomEntrance;
    if (room == rmPhoneHomEntranceBiker) return rmMCSequence4;
    if (room == rmCorvaneer || room == rmVexashow) {
        for (objEffector* fx : world().all<objEffector>()) fx->restart = 1;
        return rmMenu;
    }
    return rmScore;
}

// The song table doubles as the list of shops. The rows with an empty song must stay, or rmBar1
// and rmBar2 would stop being shops and their cars would have nowhere to go.
bool isShopRoom(RoomId room) {
    for (const RoomSong& s : kShopSongs)
        if (s.room == room) return true;
    return false;
}

std::optional<RoomId> scrCarNextInterlude(double& revisit) { return scrCarNextInterlude(vm::room(), revisit); }

std::optional<RoomId> scrCarNextInterlude(RoomId here, double& revisit) {
    for (const Pair& p : kShopOfDownstairs)
        if (p.from == here) return p.to;
    // A shop has no fixed way out; it leads to the current key. Reached after chapter 1's score
    // screens, rmStore1 leads on to rmSequence2; reached from rmSequence1Downstairs with the key
    // still rmSequence1, it leads back there. `revisit` is left untouched for other rooms.
    if (isShopRoom(here)) {
        revisit = 1;
        return global.sequence;
    }
    return std::nullopt;
}

RoomId scrGetRoom() { return scrGetRoom(vm::room()); }

RoomId scrGetRoom(RoomId here) {
    // rmMCBar has no start room row, so the chapter's state is set as the bike leaves. Each call
    // from the bar clears `done`, `phone` and `package` again.
    if (here == rmMCBar) {
        global.done = global.phone = global.package = 0;
        global.level = rmNoodleShop;
        global.pretitle = interfaceText(176);
        global.title = "SAFEHOUSE";
        global.sequence = rmMCBar;
        global.revisit = 0;
    }
    for (const Pair& p : kBikeRoads)
        if (p.from == here) return p.to;
    // A room without a road gives itself back, so the result is a room even when there is nowhere
    // to go.
    return here;
}

int scrShowDate(RoomId room, std::string& text) {
    // Goes by `global.sequence`, not by `room`, so the start room has to set its key first;
    // otherwise the chapter of the old key is opened. With the key rmSequence5 the number is 5 and
    // entry 4 is set. The mark comes before the saves so that they can include it.
    const int chapter = scrGetCurrentLevel() - 1;
    if (chapter >= 0 && static_cast<std::size_t>(chapter) < global.levels.size())
        global.levels[static_cast<std::size_t>(chapter)] = 1;
    scrSaveUnlocked();
    scrSaveAchievements();
    text = interfaceText(dateText(room));
    return room == rmMCBar ? 0 : 100;
}

int dateText(RoomId room) {
    // A start room's row settles the answer even when its date is -1; the second table is tried
    // only for rooms without a row.
    if (const StartRoom* s = startRoom(room)) return s->date;
    for (const auto& d : kOtherDates)
        if (d.room == room) return d.text;
    return -1;
}

// The pointer leads into a static table, so it stays valid and must not be freed; null means
// `room` is not a start room.
const StartRoom* startRoom(RoomId room) {
    for (const StartRoom& s : startRooms())
        if (s.room == room) return &s;
    return nullptr;
}

void scrStartRoom(RoomId room) {
    const StartRoom* row = startRoom(room);
    if (!row || global.resetstory == 1) return;
    // Saved before the next line clears it, so that a row with `keepsPackage` can put it back;
    // `done` and `phone` are still cleared for that row.
    const double package = global.package;
    global.done = global.phone = global.package = 0;
    // Sets both to 1 whatever they held before, unlike `keepsPackage`, which restores the old
    // value.
    if (row->keepsPhoneAndPackage) global.phone = global.package = 1;
    if (row->keepsPackage) global.package = package;
    // Leaves after the task flags are reset but before the chapter is written, so rmSequence12c
    // goes on with the level, title and key already in place.
    if (row->keepsChapter) return;
    global.level = row->level;
    global.pretitle = interfaceText(row->label);
    global.title = row->title;
    global.sequence = row->key;
    global.revisit = 0;
}

// Finds the room by its asset name plus "Downstairs", so renaming either asset breaks the link
// without an error: the result is then the room that follows `start` in the room order.
RoomId downstairsOf(RoomId start) {
    const RoomId below = assets().findRoom(std::string(assets().name(start)) + "Downstairs");
    return below.valid() ? below : world().room_next(start);
}

namespace {
// The last score or unlock screen follows the chain; a key the chain does not know goes to the title menu
// rather than leaving the screen with nowhere to go.
[[maybe_unused]] const bool chainInstalled = [] {
    // Runs as the constant is initialised, so nobody has to call it. The lambda turns "no row"
    // into rmMenu; scrGetSequence itself keeps reporting it as an empty optional.
    setChapterSequence([](RoomId key, std::string& song) { return scrGetSequence(key, song).value_or(rmMenu); });
    return true;
}();
}  // namespace

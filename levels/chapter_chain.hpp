// The chain of chapters as tables: the room that follows a chapter's score screens and how the chapter key
// advances, the chapter number of a key, where the car and the bike go, the song of each road, the chapter
// start rooms' values and the date card.
//
// The road of a chapter: its start room sets the chapter state (level, label, title, key); the car
// downstairs drives to the title card once the room's task is done, or to the shop through the interlude
// before; the title card enters `global.level`; the car at the level's end goes to `scrCarNextRoom`; the
// last score screen goes to `scrGetSequence(global.sequence)`, which advances the key. Between two parts of
// the story the key is `rmPart`, whose card shows `global.parttitle` and goes on to `global.nextlevel`.
// Nothing here is loaded from files.
#pragma once

#include <optional>
#include <string>

#include "engine/value.hpp"

// The room after the score and unlock screens of the chapter whose key is `key`; advances the key. `song`
// holds the caller's song ("Rirovud.mp3") and is replaced where the chain names another. A key without a
// row changes nothing and gives no room.
std::optional<vm::RoomId> scrGetSequence(vm::RoomId key, std::string& song);
// The chapter number, 1 to 20, of `global.sequence`; 1 for a key without a row.
int scrGetCurrentLevel();
int chapterNumber(vm::RoomId key);
// The song of the chapter whose first level room is `global.level`.
std::string scr_get_music();
// The song for a car or bike leaving `room`; empty for none. Leaving a shop keeps the music in play (the
// room controller's `newsong` is taken back) and leaves the interlude's song in `global.song`.
std::string scrGetSong(vm::RoomId room);
// Where the car goes at the end of a level. The bonus chapters' car restarts the run instead (the room
// controller's `restart`).
vm::RoomId scrCarNextRoom(vm::RoomId room);
// Where the interlude leads from the current room, or no room; a shop raises `revisit`.
std::optional<vm::RoomId> scrCarNextInterlude(double& revisit);
std::optional<vm::RoomId> scrCarNextInterlude(vm::RoomId here, double& revisit);
// Where the second character's bike goes from the current room; from his bar it also sets the chapter's
// start values.
vm::RoomId scrGetRoom();
vm::RoomId scrGetRoom(vm::RoomId here);
// The date card of a start room, for the controller that shows it: opens the chapter of the key it finds,
// saves the progress files and sets the card's `text`. Returns the frames the black screen holds before the
// card and the room fade in: 100, none in the second character's bar. The controller counts them down a
// frame at a time, the window alive meanwhile.
int scrShowDate(vm::RoomId room, std::string& text);
// The interface text of the date card shown in `room`; -1 for none.
int dateText(vm::RoomId room);

// The twelve shop rooms between chapters.
bool isShopRoom(vm::RoomId room);

// A start room's row: the values its code writes.
struct StartRoom {
    vm::RoomId room;
    int chapter = 0;          // chapter index, number minus 1
    vm::RoomId level{};       // first level room
    int label = 0;            // interface text of the chapter label
    const char* title = "";
    vm::RoomId key{};         // the chapter key it sets
    bool keepsPhoneAndPackage = false, keepsPackage = false, keepsChapter = false;
    int date = -1;            // interface text of its date card; -1 for none
};
const StartRoom* startRoom(vm::RoomId room);
// What a start room's code writes of the chapter state (its room code also dresses the room).
void scrStartRoom(vm::RoomId room);
// The room below a start room, where the car waits.
vm::RoomId downstairsOf(vm::RoomId startRoom);

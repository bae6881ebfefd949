// The room codes of the level rooms: what each room sets when it is built, after its placed instances have
// been made and given their settings, before any room-start handler. They reset the level's flags, swap the
// look of whole kinds of walls and doors, and remake the floor layers at the room's size. What one placed
// instance differs in (an exit's target, a prop's frame) is the room file's, not the code's.
#pragma once

#include <string_view>
#include <vector>

// The rooms that have a code of this file, as registered.
const std::vector<std::string_view>& levelRoomCodeRooms();

// The shared pieces, for rooms of other files that do the same.
void remakeFloorSurfaces();   // both floor layers at three times this room's size, cleared
void giveWallsSewerLook();    // brick walls take the sewer's bricks
void giveDoorsHospitalLook(); // horizontal doors and plain vertical doors take the hospital's
// Removes every room controller that is not an instant one, when an instant one stands in the room.
void keepOnlyInstantController();

// What the player's files share among themselves: kinds, fields and globals of subsystems that may not be
// built yet, reached by name; the blood of a blow; the melee hit tests.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/core.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

struct objPlayer;
struct objPlayerMouse;
struct objPigButcher;

namespace pl {

// An instance of a kind that may not be built yet: null while its owner has not registered it.
vm::Instance* makeLate(const LateType& t, double x, double y);

// A sprite or sound of another subsystem, by name: none until its owner lists it.
vm::SpriteId spriteNamed(std::string_view name);
vm::SoundId soundNamed(std::string_view name);
bool isSprite(vm::SpriteId s, std::string_view name);
bool anyOf(vm::SpriteId s, std::initializer_list<vm::SpriteId> list);

void play(vm::SoundId s);
void playEither(vm::SoundId a, vm::SoundId b);
// Sets entry i of a used-item list, growing it when needed.
void setFlag(std::vector<double>& flags, int i);
// A count drawn at random, made whole by rounding, the same everywhere.
int count(double n);

// The blood of a blow along `dir` from (x, y): `small` splats and `plain` drops around the point 8 px along
// it, `smokes` mist puffs around the point 16 px along it; each within 3 px of its point.
void bloodBurst(double x, double y, double dir, int small, int plain, int smokes, bool scalePlain);

// The body of a player shot along `dir` by `bullets` bullets, and his mask flying off ahead of it.
void shotCorpse(double x, double y, double dir, int bullets);

// The climb out through the hotel suite's window, for a player standing at its left side while it still
// opens: the held weapon dropped, the climber made, the window opened. False when there is no such window.
bool climbOutOfWindow(objPlayer& self);

// The view tilt of the player at (px, py): it leans with his offset from the room's centre.
double viewTilt(double px, double py);

// Where the look-far button points the camera: along the right stick on the pad path, toward the pointer's
// offset from the display's centre (times `far`) on the pointer path.
void lookFarPoint(const vm::Instance& self, double far, double& tx, double& ty);

// A seated fat man of the two hotel rooms still holds the room: no "STAGE CLEAR" yet.
bool fatManWaits();
// The pointer's lock-on: a second press lets go; the first takes the hostile under the cursor.
void pointerLock(objPlayer& self);

// The melee hit tests at the end of the combat player's step; false when a blocked blow ends the step.
bool meleeHits(objPlayerMouse& self);
// The pig butcher's: a wall, a door, a soft wall or a fat man in the way ends a lethal blow, and after K its
// next kill leaves the special corpse.
bool pigButcherHits(objPigButcher& self);

}  // namespace pl

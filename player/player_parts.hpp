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
struct objEnemy;
struct objDeadBody;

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

// The camera eased a tenth of the way toward 24 px ahead of the player (or the look-far point, `far` times
// the pointer's offset), tilted with him; the view kept in xview, yview.
void followCamera(objPlayer& self, bool aimfar, double far, double& xview, double& yview);
// The pointer's lock: a second press lets go; the first takes the candidate under the cursor (the player's
// box doubled there), a later one over an earlier one.
void pointerLock(objPlayer& self, const std::vector<vm::Instance*>& candidates);
// The light disc, the shadows of legs and body, and the legs.
void drawUnderBody(const objPlayer& self, vm::SpriteId legs);

// The view tilt of the player at (px, py): it leans with his offset from the room's centre.
double viewTilt(double px, double py);

// Where the look-far button points the camera: along the right stick on the pad path, toward the pointer's
// offset from the display's centre (times `far`) on the pointer path.
void lookFarPoint(const vm::Instance& self, double far, double& tx, double& ty);

// A seated fat man of the two hotel rooms still holds the room: no "STAGE CLEAR" yet.
bool fatManWaits();

// The melee hit tests at the end of the combat player's step; false when a blocked blow ends the step.
bool meleeHits(objPlayerMouse& self);
// The pig butcher's: a wall, a door, a soft wall or a fat man in the way ends a lethal blow, and after K its
// next kill leaves the special corpse.
bool pigButcherHits(objPigButcher& self);

// What the swings of every player kind share. A blow at `e` from (fromx, fromy) is blocked by a wall, a
// door or a horizontal soft wall between them.
bool blowBlocked(objEnemy& e, double fromx, double fromy);
// Every glass panel the player's box overlaps shatters away from where he stood (lastx, lasty); `hitSound`
// adds the weapon's knock to both glass sounds, else one glass sound plays while none does.
void shatterGlass(vm::Instance& p, double lastx, double lasty, double shake, bool hitSound);
// The enemies a swing reaches, in instance order: at the player's box now (24 px ahead of where he stood)
// or 12 px ahead of where he stood.
std::vector<objEnemy*> enemiesInReach(const objPlayer& p, double lastx, double lasty);
// The unarmed poses, which score half.
bool unarmedForScore(const objEnemy& e);
// A kill's score: 100 + 100 x factor unarmed; 200 + 200 x factor armed, with the bonus time and the
// exposure bonus name.
void scoreLethalKill(objEnemy& e);
// The body part a slashed corpse of frame 0, 1 or 2 throws along the cut `e`.
void severedPart(const objDeadBody& c, double e);
// The corpse of a player shot along `dir` by `bullets` bullets, in `many` for more than one, else `one`.
void shotBody(double x, double y, double dir, int bullets, vm::SpriteId many, vm::SpriteId one);

}  // namespace pl

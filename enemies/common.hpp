// What the enemies' own files share: the player lookup, the kinds named by subsystems still to come, and
// the blood sprays of hits and deaths.
#pragma once

#include "core/core.hpp"
#include "enemies/enemies.hpp"
#include "engine/object.hpp"

struct objPlayer;

namespace enemies {

// The player, or null while none exists.
objPlayer* player();

// Kinds owned by the other enemy kinds, the levels and the bosses, resolved by name once they exist.
inline const LateType kEnemyMelee("objEnemyMelee");
inline const LateType kEnemyMeleeStationary("objEnemyMeleeStationary");
inline const LateType kEnemyStationary("objEnemyStationary");
inline const LateType kEnemyIdlePee("objEnemyIdlePee");
inline const LateType kEnemyIdleSmoke("objEnemyIdleSmoke");
inline const LateType kPolice("objPolice");
inline const LateType kChief("objChief");
inline const LateType kFurniture("objFurniture");
inline const LateType kPoliceHat("objPoliceHat");
inline const LateType kShell("objShell");

// A rough count of the game's kind: base + random(spread), rounded to the nearest whole number.
int roundedCount(double base, double spread);

// The spray of a wound at (x, y) struck from direction `dir`: `splats` small splats and `drops` plain drops
// flung off the point 8 px along `dir`, and `mists` mists 16 px along it.
void woundSpray(double x, double y, double dir, int splats, int drops, int mists);
// One blood mist at (x, y) drifting along dir - 20 + random(40).
void bloodMist(double x, double y, double dir);

// The exposure bonus name of a multiplier: "Exposure" at 2 up to "Severe Exposure" above 4; none at 1.
void addExposureBonus(double factor);

}  // namespace enemies

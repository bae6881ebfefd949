// What the enemies' own files share: the player lookup, the kinds named by subsystems still to come, and
// the blood sprays of hits and deaths.
#pragma once

#include <functional>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "enemies/enemies.hpp"
#include "engine/collision.hpp"
#include "engine/object.hpp"

struct objPlayer;

namespace enemies {

// The player, or null while none exists.
objPlayer* player();

// Kinds owned by the other enemy kinds, the levels and the bosses, resolved by name once they exist.
inline const LateType kPolice("objPolice");
inline const LateType kChief("objChief");

// The sight walk of scrLook; a dog's own look also stops at an intact glass panel, as blocked.
int sightWalk(vm::Instance& self, double tx, double ty, double step, bool intactGlassBlocks);
// The wall walk of the wall followers: straight along an axis to a wall, then along it on the `diradd` side.
void walkAlongWalls(objWalker& self);

// Every door solid while `test` runs, each given back its own lock afterwards; with `seeThrough` every
// see-through wall too.
void withDoorsAsWalls(bool seeThrough, const std::function<void()>& test);

// A rough count of the game's kind: base + random(spread), rounded to the nearest whole number.
int roundedCount(double base, double spread);

// The spray of a wound at (x, y) struck from direction `dir`: `splats` small splats and `drops` plain drops
// flung off the point 8 px along `dir`, and `mists` mists 16 px along it.
void woundSpray(double x, double y, double dir, int splats, int drops, int mists);
// One blood mist at (x, y) drifting along dir - 20 + random(40).
void bloodMist(double x, double y, double dir);

// The exposure bonus name of a multiplier: "Exposure" at 2 up to "Severe Exposure" above 4; none at 1.
void addExposureBonus(double factor);
void raiseBonusTime(double atLeast);
double roundTo10(double a);

// ---- a bullet hit, in the pieces every kind's own handler is made of

// What a handler reads of the touching bullet, kept before the bullets are counted (and some destroyed).
struct Shot {
    double x, y, dir, caliber, startx, starty, dirx, diry;
    bool passed, swat;
};
Shot readShot(const objBullet& bullet);
// Every player bullet in the body enlarged by half: each leaves a mist, ordinary rounds stop in it.
int countBullets(vm::Instance& self);
// The family's corpse of a bullet death: shotgun sprites for more than one bullet, back or front 2 to 1.
vm::SpriteId gunCorpseSprite(int bullets);
// "Sharp Shooter" for a shot from more than 150 px away.
void sharpShooter(const Shot& s);
// "Sneaky Shot" for a shot through a soft wall (not a swat officer's).
void sneakyShot(const Shot& s);
// Everyone in the family with a clear line to the victim learns where a shot through a soft wall came from;
// `allAlerted` alerts the unarmed too and makes everyone wait 50 frames.
void warnOfShot(const vm::Instance& victim, const Shot& s, bool allAlerted = false);
// A hit kills when it counted more than one bullet, on a coin flip, or when the toughness has run out.
bool bulletKills(int bullets, double energie);
// Registers `hit` as the handler of a player bullet touching a `T`.
template <class T>
bool onBullet(void (*hit)(T&, objBullet&)) {
    vm::register_collision(T::type(), objBullet::type(), [hit](vm::Instance& self, vm::Instance& other) {
        hit(static_cast<T&>(self), static_cast<objBullet&>(other));
    });
    return true;
}
// A random starting frame of the instance's sprite.
double randomFrame(const vm::Instance& self);

// The points of a gun kill of kill part `kill` and bonus part `bold`: (kill + bold) x factor.
void scoreGunKill(double x, double y, double kill, double bold);

// ---- movement shared by the kinds

void roomEdgeBounce(vm::Instance& self);
// When the point `frames` motion steps ahead is not free, reverses the speed on each blocked axis.
void bounceAhead(vm::Instance& self, double frames);
// Out of a solid it overlaps off a route: 99 probes spiralling out from the heading, 18 degrees apart and
// 4 + i/20 px away; it moves out toward the first free one, or stays.
void stuckEscape(vm::Instance& self);

// ---- drawing a character

struct Figure {
    vm::SpriteId legs;     // none for no legs
    double legFrame = -1;  // below 0: twice the body's frame
    double heading = 0;
    double jitter = 0;     // the body is displaced by -jitter + random(jitter / 2) on each axis
    bool disc = true;      // the additive light disc under it
    double light = 0;      // the disc's extra radius
    bool shadowsFirst = false;  // both shadows before legs and body, else each piece after its shadow
};
// The light disc, then legs and body, each as a black shadow at (+1, +1) and then in its colours.
void drawFigure(const vm::Instance& self, const Figure& f);

}  // namespace enemies

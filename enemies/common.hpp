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
struct objBleeder;

namespace enemies {

// The player, or null while none exists.
objPlayer* player();

// The sight walk of scrLook; a dog's own look also stops at an intact glass panel, as blocked.
int sightWalk(vm::Instance& self, double tx, double ty, double step, bool intactGlassBlocks);
// The wall walk of the wall followers: straight along an axis to a wall, then along it on the `diradd` side.
void walkAlongWalls(objWalker& self, void (*follow)(objWalker&));
// The swat officer's alert machine: a wall-following gunman's.
void swatBehaviour(objWalker& self);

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
// The gore of a shotgun corpse by its frame: guts, skin pieces, skin pieces and brains.
void shotgunGore(const objDeadBody& corpse, const Shot& s, bool back);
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

// ---- dogs

// The bite of a dog running into the player: he is eaten, and the dog gives way to the eating dog.
void dogBite(objEnemy& dog, objPlayer& p);
// A dog's bullet hit; the older dog earns no bonus names and no statistic.
void dogShot(objEnemy& dog, objBullet& bullet, bool bonuses);

// ---- the men bullets only wound

// A hit counts the bullets into `hits` and sheds blood; a shot through a soft wall warns everyone in sight.
void woundBleeder(objBleeder& s, objBullet& bullet, bool sneakyShotBonus);
// One frame of bleeding: waiting for the next beat, bled out at it, or thinking on it (or unwounded).
enum class Beat { Thinks, Waits, BledOut };
Beat bleedingBeat(objBleeder& s);
// The points of a bleed-out death: (500 + 20 hits + 150) x factor, with the exposure bonus names.
void scoreBleedOut(const objBleeder& s);
// The light disc, the fat legs (not while dying or searching) and the body turned to its heading.
void drawBleeder(objBleeder& s, vm::SpriteId dying);

// ---- movement shared by the kinds

void roomEdgeBounce(vm::Instance& self);
// When the point `frames` motion steps ahead is not free, reverses the speed on each blocked axis.
void bounceAhead(vm::Instance& self, double frames);
// Out of a solid it overlaps off a route: 99 probes spiralling out from the heading, 18 degrees apart and
// 4 + i/20 px away; it moves out toward the first free one, or stays.
void stuckEscape(vm::Instance& self);

// ---- the shapes the kinds share with their police twins

// The random walker's step and behaviour: the sprite that means unarmed, how it re-arms, what it does.
struct RandomWalker {
    bool edgeBounce = false;  // turned back inside at the room's edges
    vm::SpriteId unarmed;
    void (*rearm)(objWalker&) = nullptr;
    void (*behave)(objEnemy&) = nullptr;
    bool routeAnimationLast = false;  // the route's animation set once, at the very end of the behaviour
};
void randomWalkerCreate(objEnemy& self, bool police);
void randomWalkerStep(objEnemy& self, const RandomWalker& k);
void randomBehaviour(objEnemy& self, const RandomWalker& k);
// The wander alarm; the police walker also waits while alerted, and in every room.
void wander(objEnemy& self, bool police);

// What every armed kind's creation sets once its behaviour initialiser has run.
struct Arming {
    void (*init)(objWalker&);
    double reload = 13;
    double speed = 1;
    double imageSpeed = 0.1;
    bool randomHeading = false;  // else as placed
    bool angleTakesHeading = false;
};
void arm(objEnemy& s, const Arming& a);
// The armed kinds' steps around their behaviour step `behave`.
using Behaviour = void (*)(objWalker&);
void meleeWalkerStep(objEnemy& s, Behaviour behave, bool stopsOnStrike);
void meleeGuardStep(objEnemy& s, Behaviour behave, bool stopsOnStrike);
void patrolStep(objEnemy& s, Behaviour behave);
void stationaryStep(objEnemy& s, Behaviour behave, vm::SpriteId unarmed, Behaviour rearm);
// The stationary gunman's alarm: now and then his mask turns a right angle.
void quarterTurn(objEnemy& s);
// A swing that ends gives the weapon back, the next one from the other side; then a search that ends.
void meleeAnimationEnd(objEnemy& s);
void meleeDraw(objEnemy& s, vm::SpriteId legs);
void gunmanDraw(objEnemy& s, vm::SpriteId legs);
// A melee swing sprite of the enemies, the nightstick's included.
bool meleeSwinging(vm::SpriteId s);

// ---- the reduced knocked-down bodies (passenger, swat officer)

// Pushed back out of a wall it slid into; once at rest it lies out `reload` and starts getting up.
void lieOut(vm::Instance& body, double& reload);
void drawLying(const vm::Instance& body, double angle);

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

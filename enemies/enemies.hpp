// The enemies: the base enemy and its alert machine, the looks, chases and steering every kind is built
// from, the enemy guns, the deaths to swung and thrown weapons, re-arming, the behaviour pairs of the kinds
// and the knocked-down body.
//
// Alert states (`alert`): 0 unaware, 1 engaged, 2 alerted (seen through glass or furniture, a loud shot
// heard, a warning shot through a soft wall), 3 pursuing along a route of the path grid.
// An enemy's weapon is its walk sprite; sprEWalkUnarmed means it has none and goes for one. While it stands
// and searches it shows the search sprite of its walk sprite.
#pragma once

#include "engine/object.hpp"
#include "engine/path.hpp"
#include "enemies/enemy_globals.hpp"

// The fields and routes of every character that runs the enemies' machine: the enemy family and the few
// characters outside it that walk, look and fight the same way (an alley hobo, a patrolling doctor).
struct objWalker : vm::Instance {
    VM_CLASS(objWalker, vm::Instance)
    double alert = 0;
    double alertwait = -1;  // frames until an unaware enemy engages; -1 none pending
    double checkreload = 0; // frames to the next counted look; while unarmed, to the next weapon scan
    double reload = 13;     // frames to the next shot or swing
    double ammo = 24;
    double angle = 0;       // facing for firing and drawing, degrees
    double startx = 0, starty = 0;  // the post the return routes lead back to
    double startdir = 0;    // the heading at creation, which a stopped patroller resumes
    double light = 0;       // extra glow after a shot
    double shake = 0;       // body jitter after a shot
    double weaponfind = 0;  // re-arming: 0 looking for a weapon, 1 walking to `target`
    vm::Id target;          // the floor weapon chosen while re-arming
    double chasex = 0, chasey = 0;  // where a warning shot through a soft wall came from
    double turn = 0;        // 1 while a wall follower rounds a corner toward its wall
    double findwall = 0;    // 1 while a wall follower walks free looking for a wall
    double diradd = 1;      // turning sense of patrols and wall turns, +1 counterclockwise
    double dir = 0;         // degrees a wall follower has turned toward its wall side
    vm::SpriteId lastsprite;
    VM_FIELDS(alert, alertwait, checkreload, reload, ammo, angle, startx, starty, startdir, light, shake,
              weaponfind, target, chasex, chasey, turn, findwall, diradd, dir, lastsprite)

    // The character's own route plan; following one runs on a copy (the built-in `path`).
    vm::Path my_path;
};

// The armed man of the floors and the parent of the walking enemy kinds. A kind without a handler of its
// own runs these, above all the bullet handler that decides how a player bullet wounds, kills and scores.
struct objEnemy : objWalker {
    VM_CLASS(objEnemy, objWalker)
    double energie = 0;  // 0 or 1: whether one bullet may leave it standing
    VM_FIELDS(energie)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};

// The code-less parent of the enemies in idle poses.
struct objEnemyIdle : objEnemy {
    VM_CLASS(objEnemyIdle, objEnemy)
};

// The random walker's initialiser and AI step.
void scrERandomInit(objEnemy& self);
void scrERandomStep(objEnemy& self);
// Exposure: an armed enemy that is not unaware counts itself in its own step; `global.factor` is one plus
// the count of the frame before.
void addExposure(const objWalker& self);

// ---- sight, hearing and the path grid
// The tests run with the caller's collision mask and never move it.

// Sight from the caller to (tx, ty), probing every `step` px: 0 clear, 1 blocked, 2 through glass or
// furniture; also left in `global._check`. Walls, soft walls and every door block; glass and furniture
// do not. Leaves the movement obstacles on.
int scrLook(vm::Instance& self, double tx, double ty, double step);
// Whether the caller's mask at (x, y) overlaps glass (intact or broken) or furniture.
bool scrSeeThroughCollision(const vm::Instance& self, double x, double y);
// Whether the caller's mask, carried in `step` px steps from one step out of (x1, y1) to (x2, y2), meets an
// instance of one of the kinds, solid or not: 1 or 0.
int scrCollisionLine(const vm::Instance& self, double x1, double y1, double x2, double y2, double step,
                     vm::ObjectType kind);
int scrCollisionLineDouble(const vm::Instance& self, double x1, double y1, double x2, double y2, double step,
                           vm::ObjectType kind1, vm::ObjectType kind2);
int scrCollisionLineExt(const vm::Instance& self, double x1, double y1, double x2, double y2, double step,
                        vm::ObjectType kind1, vm::ObjectType kind2, vm::ObjectType kind3);
// 1 when `heading` points more than 90 degrees away from the target (exactly 90 is in front), given the
// direction from the target to the looker; also left in `global._check`.
int scrCheckBack(double fromTarget, double heading);
// A loud shot of the player: the three unaware armed enemies with the shortest routes within 300 px (100
// with mask 12) set out toward a spot near the player, alerted. Idle enemies of the two hotel rooms wake.
void scrHearPlayer();
// The search sprites: whether a sprite is one, a walk sprite's search sprite, a search sprite's walk sprite
// (any other sprite is returned as it is).
bool scrIsSearching(vm::SpriteId sprite);
vm::SpriteId scrSearchSprite(vm::SpriteId sprite);
vm::SpriteId scrStopSearch(vm::SpriteId sprite);

// ---- search, chase and steering, in the name of the enemy; (tx, ty) is the player's position

void scrSearch(objWalker& self, double tx, double ty, double step);            // gunmen, counted
void scrMeleeSearch(objWalker& self, double tx, double ty, double step);       // melee men, counted
void scrChargeSearch(objWalker& self, double tx, double ty, double step);      // every call
void scrChaseSearch(objWalker& self, double tx, double ty, double step);       // pursuing gunmen, counted
void scrMeleeChaseSearch(objWalker& self, double tx, double ty, double step);  // other pursuers, counted
// A route toward a spot within 12 px of the target, or unaware when there is none.
void scrChase(objWalker& self, vm::Path& path, double tx, double ty);
void scrCharge(objWalker& self, double tx, double ty, double extra, double step);  // engaged gunman
void scrAttack(objWalker& self, double tx, double ty, double extra, double step);  // engaged melee approach
void scrAim(objWalker& self, double tx, double ty);                                 // alerted gunman
// A route back to the post, or unaware when there is none.
void scrReturn(objWalker& self, vm::Path& path);
void scrPatrol(objWalker& self);     // along the room's axes, turning at walls
void scrFollowWall(objWalker& self); // along a wall on the `diradd` side
void scrBounce(vm::Instance& self);  // reverses the speed on a blocked axis

// ---- firing, deaths to swung and thrown weapons, lookups, re-arming

// One frame of the enemy's gun: counts `reload` down, or fires by the walk sprite's row of the gun table.
void scrEnemyShoot(objWalker& self);
// A swat officer's rifle at an enemy: as the M16, with player bullets marked as his and no limit of rounds.
void scrSwatShoot(objWalker& self);
// Whether the walk sprite shows no weapon: unarmed, police unarmed, or surrendered.
bool scrEnemyUnarmed(vm::SpriteId sprite);
// The blunt death of `self` at the weapon `killer`, whose `hits` (the enemies it has struck in its flight,
// this one included) raise the points: 300 + 500 x factor + 1000 x hits. The caller keeps the hit count.
void scrEnemyDieMelee(objEnemy& self, vm::Instance& killer, double hits);
// True for the four melee swing sprites of the enemies.
bool scrEnemyIsAttacking(vm::SpriteId sprite);
// The swing sprite of a melee walk sprite; any other sprite as it is.
vm::SpriteId scrGetAttack(vm::SpriteId sprite);
// True for the kinds that thrown weapons pass without effect. Asked about `enemy` by `asker`: the two
// cleaver bosses also turn the asker straight away from themselves and slow it by a fifth.
bool scrCantGetHit(vm::Instance& enemy, vm::Instance& asker);
// True for the six police kinds.
bool scrIsPolice(vm::ObjectType kind);
// Whether the sprite is one of the idle poses, whose wearer carries no weapon in sight.
bool isIdlePose(vm::SpriteId sprite);
// An idle-kind enemy takes a weapon before its drop is reckoned: a knife in the train station's entrance,
// else a shotgun (6 rounds) or an M16 (24 rounds). Any other enemy is left as it is.
void scrIdleGetEnemy(objEnemy& self);
// One frame of re-arming: scan for a usable floor weapon in clear view, walk to it, and become an armed
// enemy holding it; backs away from a near player meanwhile.
void scrGoGetWeapon(objWalker& self);
void scrFindWeapon(objWalker& self);
// The hobo's re-arming: any weapon he reaches becomes his bat, and he stays who he is.
void scrHoboGetWeapon(objWalker& self);

// ---- behaviour pairs of the kinds: an initialiser run in the creation, a step run every frame between
// scrMoveSolidOn and scrMoveSolidOff

void scrEPatrolInit(objWalker& self);
void scrEPatrolStep(objWalker& self);
void scrEPatrolStep3(objWalker& self);  // without its animation settings
void scrEStaticInit(objWalker& self);
void scrEStaticStep(objWalker& self);   // only while a player exists
void scrEMobileInit(objWalker& self);
void scrEMobileStep(objWalker& self);
void scrEMeleeInit(objWalker& self);
void scrEMeleeStep(objWalker& self);
void scrEMeleeStep2(objWalker& self);   // tinted at random every frame, longer reach
void scrEMeleeStationaryInit(objWalker& self);
void scrEMeleeStationaryStep(objWalker& self);
void scrEFatInit(objWalker& self);
void scrEFatStep(objWalker& self);
void scrHoboStep(objWalker& self);
void scrDPatrolInit(objWalker& self);
void scrDPatrolStep(objWalker& self);

// The spray of a wound at (x, y) struck from direction `dir`: `splats` small splats and `drops` plain drops
// flung off the point 8 px along `dir`, and `mists` mists 16 px along it.
void scrWoundSpray(double x, double y, double dir, int splats, int drops, int mists);

// ---- knocked down

// A knocked-down enemy. Its creator makes it at the struck enemy, sets `type` to the enemy's kind, the pose
// sprPoliceGetUp for police, the slide direction and speed and `angle` equal to the direction (some push it
// out of walls backwards), then destroys the enemy. It slides to rest, leans against a wall it stopped at,
// lies 100 to 220 frames and gets up unarmed as its kind, its post where it was struck. A leaning body dies
// to a player bullet or a heavy swing.
struct objKnockedOut : vm::Instance {
    VM_CLASS(objKnockedOut, vm::Instance)
    vm::ObjectType type_;  // "type": what it gets up as; objEnemy unless its creator says otherwise
    double reload = 0;     // frames still to lie once at rest
    double startx = 0, starty = 0;
    double angle = 0;      // the body's heading; the motion direction at the end of every step
    // The field is named "type" for rooms and snapshots; in C++ that name is the class's own type().
    static void reflectFields(vm::FieldTable& t) {
        t.add<ReflectBase, Self>("type", &Self::type_);
        t.add<ReflectBase, Self>("reload", &Self::reload);
        t.add<ReflectBase, Self>("startx", &Self::startx);
        t.add<ReflectBase, Self>("starty", &Self::starty);
        t.add<ReflectBase, Self>("angle", &Self::angle);
    }
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
#include "enemies/kinds.hpp"

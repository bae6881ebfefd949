// The player objects: the parent of every player kind, the combat player, the corpses, and the player
// scripts that other objects call (movement, aim, lock-on, attacks, pick-up and throw, deaths).
#pragma once

#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"
#include "player/player_globals.hpp"

struct objEBullet;

// The parent of every player kind, the execution objects included; exactly one descendant is the player at
// a time, and while none exists the player counts as dead. Its one event is alarm 0, the end of the
// persistence that carries a player into the next room.
struct objPlayer : vm::Instance {
    VM_CLASS(objPlayer, vm::Instance)
    double dir = 0;         // aim and facing, degrees: shots, swings and throws go this way
    double throwindex = 0;  // the throwable carried while the sprite is sprPWalkThrow (weapon index - 27)
    double ammo = 0;        // rounds of the held weapon (shots, for the double barrel)
    double reload = 0;      // frames until the next attack, pick-up or finish; every kind counts it down
    double left = 1;        // +1 or -1: the side of the next swing; the body is drawn mirrored at -1
    double maskon = 0, maskindex = 0;
    double energie = 0;     // enemy bullets the player may still survive
    double light = 0;       // muzzle flash: widens the light disc, falls by 3 a frame
    double release = 0;     // frames the pointer's pick-up button has been held
    double active = 1;      // written by scenes that hand control back
    // Walking, for every kind that walks freely (scrPlayerMoveKeyboard).
    double myxspeed = 0, myyspeed = 0;  // pixels per frame, y downward
    double myspeed = 0;                 // this frame's top speed
    double factor = 0;                  // this frame's leg-animation factor
    double legindex = 0, legdir = 0;    // the legs' frame and heading
    // The mask's offset from the head for each frame of the sprite.
    std::vector<double> maskaddx = std::vector<double>(32, 0.0), maskaddy = std::vector<double>(32, 0.0);
    VM_FIELDS(dir, throwindex, ammo, reload, left, maskon, maskindex, energie, light, release, active, myxspeed,
              myyspeed, myspeed, factor, legindex, legdir, maskaddx, maskaddy)
    void alarmEvent(int n) override;
};

// The combat player.
struct objPlayerMouse : objPlayer {
    VM_CLASS(objPlayerMouse, objPlayer)
    PRESS_LATCHES
    std::vector<double> throwadd = std::vector<double>(9, 0.0);  // the carried throwable's offset by body frame
    vm::SpriteId last_sprite;  // the sprite the mask offsets were filled for
    vm::SpriteId masksprite;   // the mask's own animation during sprPMaskSlip
    double clear = 0;          // 1 while the "STAGE CLEAR" banner may not be raised
    double aimfar = 0;         // the look-far button is held this frame
    double movex = 0, movey = 0, move = 0;  // written by an exit: the shift at the end of the room left
    double addx = 0, addy = 0;              // written by an exit: the walk while the fade-out runs
    double xview = 0, yview = 0;            // the camera, kept for the next room when carried
    double lastx = 0, lasty = 0;            // where the player stood before a melee probe moved it
    VM_FIELDS(PRESS_LATCH_FIELDS, throwadd, last_sprite, masksprite, clear, aimfar, movex, movey, move, addx, addy,
              xview, yview, lastx, lasty)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void globalMouseReleased(int button) override;
    void globalMousePressed(int button) override;
    void globalMouseHeld(int button) override;
    void keyPressed(int key) override;
    void animationEnd() override;
    void roomEnd() override;
    void roomStart() override;
    void draw() override;
    void hitByBullet(objEBullet& bullet);
};

// ---- the pig butcher
// A heavy-set player kind that only a room layout places, played on the pointer and keyboard alone: the
// shared attacks, pick-up and throw, with its own hit tests, the fat man's legs, and two development keys (K
// hands it the cleaver and marks the next kill, Shift+C clears the room of enemies). Its finishers and the
// window climb end with a combat player in its place.
struct objPigButcher : objPlayer {
    VM_CLASS(objPigButcher, objPlayer)
    std::vector<double> throwadd = std::vector<double>(9, 0.0);
    vm::SpriteId last_sprite, masksprite;
    double clear = 0, aimfar = 0, aim = 0;
    double movex = 0, movey = 0, move = 0, addx = 0, addy = 0;
    double xview = 0, yview = 0, lastx = 0, lasty = 0;
    VM_FIELDS(throwadd, last_sprite, masksprite, clear, aimfar, aim, movex, movey, move, addx, addy, xview, yview,
              lastx, lasty)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void globalMouseReleased(int button) override;
    void globalMousePressed(int button) override;
    void globalMouseHeld(int button) override;
    void keyPressed(int key) override;
    void animationEnd() override;
    void roomEnd() override;
    void roomStart() override;
    void draw() override;
    void hitByBullet(objEBullet& bullet);
};

// ---- the human shield
// The combat player walking behind a knocked-down enemy held up as a shield, firing past him. Bullets from in
// front are the hostage's; the state ends when the player lets go, the hostage dies or the player does.
struct objPlayerShieldMouse : objPlayer {
    VM_CLASS(objPlayerShieldMouse, objPlayer)
    PRESS_LATCHES
    double bullets = 0;     // enemy bullets caught in the last bullet event
    double shotgunned = 0;  // 1 once one event brought more than 4: the hostage dies of it
    double snap = 0;        // 1 once the neck-snap sound has played
    double reset = 0;       // 1 while the pointer's right button, held at creation, is still down
    double aim = 0;         // the look-far button is held
    double legindex2 = 0;   // the hostage's legs
    double move = 0, movex = 0, movey = 0, addx = 0, addy = 0, xview = 0, yview = 0;
    vm::SpriteId sprite;       // the collision mask kept while a shot swaps in the bullet's
    vm::SpriteId last_sprite;  // the pose the mask offsets were filled for
    VM_FIELDS(PRESS_LATCH_FIELDS, bullets, shotgunned, snap, reset, aim, legindex2, move, movex, movey, addx, addy,
              xview, yview, sprite, last_sprite)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void globalMousePressed(int button) override;
    void globalMouseHeld(int button) override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
    void hitByBullet(objEBullet& bullet);
    // One frame of the keyboard walk toward `dir` (0 right, 90 up, 180 left, 270 down): 2 px, sliding round
    // corners; nothing once the hostage has been hit.
    void keyWalk(int dir);
};

// One attempt to fire the held gun past the hostage.
void scrPlayerShieldShoot(objPlayerShieldMouse& self);
// Letting go: a hostage hit three times or more falls dead at once, else his neck is snapped first.
void scrPlayerDropShield(objPlayerShieldMouse& self);
void scrPlayerShieldAnimationEnd(objPlayerShieldMouse& self);
// 1 when a bullet travelling along `heading` does not come from within the 60 degree cone in front of a
// carrier facing `facing`, else 0.
int scrCheckHitBack(double facing, double heading);
void scrXboxPlayerShieldMouse(objPlayerShieldMouse& self);
void scrXboxPlayerShieldMove(objPlayerShieldMouse& self);

// ---- corpses

// The corpse of every ordinary death: it slides to rest, stops at walls, bleeds once, and steers the camera.
struct objPlayerAnotherDead : vm::Instance {
    VM_CLASS(objPlayerAnotherDead, vm::Instance)
    double bled = 0;    // 1 once it has bled at rest
    double length = 0;  // how far its blood pools lie
    VM_FIELDS(bled, length)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
// The player's corpse: while it exists and no objPlayer does, the player is dead.
struct objPlayerDead : objPlayerAnotherDead {
    VM_CLASS(objPlayerDead, objPlayerAnotherDead)
};

// The player thrown by an explosion: it slides through walls and leaves one pool where it stops.
struct objPlayerBombDead : vm::Instance {
    VM_CLASS(objPlayerBombDead, vm::Instance)
    double bled = 0;
    VM_FIELDS(bled)
    void create() override;
    void step() override;
    void draw() override;
};

// The player set on fire: it runs, turning at random and bouncing off walls, for 200 frames.
struct objPlayerBurningGuy : vm::Instance {
    VM_CLASS(objPlayerBurningGuy, vm::Instance)
    double diradd = 0;  // degrees turned per step
    VM_FIELDS(diradd)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void draw() override;
};
// What the burning runner leaves.
struct objPlayerDeadBurning : vm::Instance {
    VM_CLASS(objPlayerDeadBurning, vm::Instance)
    void create() override;
    void draw() override;
};

// ---- movement and aim

// The walking step of every freely walking kind, run once per frame from its step: the pad's left stick while
// the gamepad path is on, else the bound keys.
void scrPlayerMoveKeyboard(objPlayer& self);
void scrXboxPlayerMove(objPlayer& self);
// True for the walking poses, whose body frame the walk advances.
bool scrIsWalking(vm::SpriteId sprite);
// The facing on the gamepad path, from the right stick, the aim point and the lock.
double scrXboxPlayerLook(const objPlayer& self);

// ---- actions

// The combat player's pad actions, first thing in its step: fire, pick up or throw, finish, lock on.
void scrXboxPlayerMouse(objPlayerMouse& self);
// Locks onto the hostile of the six lock-on kinds nearest the aim point that the player can see.
void scrXboxPlayerLockOn();
// The pose that follows when the player's animation ends.
void scrPlayerAnimationEnd(objPlayer& self);
// A player's room start: one carried in by an exit keeps the camera it left with (xview, yview) and stays
// persistent for 36 frames; one the room placed brings the camera to itself.
void scrPlayerRoomView(objPlayer& self, double xview, double yview);
// The attack with what the player holds: a swing, a shot, a throw. The pad twin first handles the climb
// out through the hotel suite's window.
void scrPlayerShoot(objPlayer& self);
void scrXboxPlayerShoot(objPlayer& self);
// The pick-up input: take letters and masks, take, swap or throw weapons (tap), drop and swap (hold).
void scrPlayerPickUp(objPlayer& self);
void scrPlayerPickUp2(objPlayer& self);

// ---- deaths. Each kills every player instance at the blow of `killer`; after the call no objPlayer
// exists and an objPlayerDead lies where the player stood.

// Any melee blow; the corpse follows the killer's attack sprite. Nothing while global.immortal is 1.
void scrPlayerDieMelee(vm::Instance& killer);
// A dog's bite; the dog eats on the corpse. Nothing while global.immortal is 1.
void scrPlayerDieDogBite(vm::Instance& killer);
// A panther's bite.
void scrPlayerDiePantherBite(vm::Instance& killer);
// A dog's bite while the player walks behind a human shield; the hostage gets away.
void scrPlayerShieldDieDogBite(vm::Instance& killer);
// The explosion `blast` throws every player it overlaps, away from the point (85, 85) past its origin.
void scrPlayerBlownUp(const vm::Instance& blast);

// ---- masks (player/masks.cpp)

// Entries 0 to 31 of the mask offsets set to 0.
void scrInitMaskPos(objPlayer& self);
// Fills the offsets for the frames of `sprite` (the walk bob for a sprite without a case of its own); entries
// past the case keep what they held.
void scrUpdateMaskPos(objPlayer& self, vm::SpriteId sprite);
// Draws the worn mask (global.maskindex) on the body at its frame, the offset turned with the facing. With
// `init` the mask first takes the caller's angle (`left` 1, `dir` = its angle).
void scrDrawMask(objPlayer& self, bool init);
// The same on a ledge climb: the offset in room axes, only the picture turned.
void scrDrawMaskLedge(objPlayer& self, bool init);
// The carried throwable's offset along the facing for body frames 0 to 8.
void scrInitThrowPos(objPlayerMouse& self);

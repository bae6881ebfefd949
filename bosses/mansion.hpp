// The mansion's hall: its master, his panthers and his bodyguards, his gun and his phone.
//
// The master sits behind his pool. The player who comes up the hall past its line (y 476) drops his weapon,
// is walked up to him, shut in (the hall's doors lock) and talked to. Then the panthers wake one at a time
// and only the trophy lying in the hall hurts them (two blows each). With the last one gone the bodyguards
// speak and attack; a thrown weapon floors one, two finishers end him and leave three swords. With no
// bodyguard left in any stage the master stands up with two submachine guns; each sword that hits him while
// he fires or reloads takes one gun; after the second he talks once more and shoots himself. His gun lies by
// his body; 180 frames later the phone rings under a fresh story controller, and once it is answered the gun
// may be taken and carried out by the lift.
//
// Every stage lives in the instances' own fields (`state`, `wait`), and the hall's story controller takes
// the checkpoint with the master still seated, so a death replays the whole encounter.
#pragma once

#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objPlayer;
struct objThrowingWeapon;
struct objWeaponThrow;
struct objWallHeavyH;

// The kind every boss of the mansion is: the player's lock-on and the hall's lift know it by this name.
struct objBoss : vm::Instance {
    VM_CLASS(objBoss, vm::Instance)
};

struct objBoss4 : objBoss {
    VM_CLASS(objBoss4, objBoss)
    double state = 0;  // 0 waiting, 1 first talk, 2 panthers, 3 bodyguards, 4 guns, 5 last talk, 6 and 7 death
    double wait = 60;  // frames to the next panther call
    double ammo = 0;   // rounds left in the magazine of the gun phase
    double dir = 0;    // the direction to the player plus 90
    VM_FIELDS(state, wait, ammo, dir)

    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void keyPressed(int key) override;
    void hitByThrowable(objThrowingWeapon& blade);

private:
    void waiting(objPlayer& p);
    void guns(const objPlayer& p);
    void aim(const objPlayer& p);
    void shoot(bool second);
    void dying();
    bool advance(double by, double until);
};

// His chair: rises with him when he stands up.
struct objBoss4Chair : vm::Instance {
    VM_CLASS(objBoss4Chair, vm::Instance)
    void create() override;
};

// The pool in front of him, always its lit frame.
struct objBoss4Pool : vm::Instance {
    VM_CLASS(objBoss4Pool, vm::Instance)
    void create() override;
    void draw() override;
};

struct objPanther : vm::Instance {
    VM_CLASS(objPanther, vm::Instance)
    double state = 0;    // 0 seated, 1 walking, 2 running, 3 recoiling and striking back
    double wait = 120;   // frames of walking before it runs; left over when hit, spent standing
    double energie = 1;  // blows it takes before the killing one
    double hit = 0;      // 1 once the strike's swing has sounded
    VM_FIELDS(state, wait, energie, hit)

    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void draw() override;

private:
    // One frame of chasing at `top` speed; false when it bit the player (and is gone).
    bool chase(objPlayer& p, bool running);
    void trophyTest(const objPlayer& p);
    void strike();
};

// A panther feeding on the player's corpse; a fresh seated panther takes its place when it is done.
struct objPantherBite : vm::Instance {
    VM_CLASS(objPantherBite, vm::Instance)
    vm::Id master;  // the corpse
    VM_FIELDS(master)
    void create() override;
    void draw() override;
    void animationEnd() override;
};

struct objBodyguard : vm::Instance {
    VM_CLASS(objBodyguard, vm::Instance)
    double state = 0;  // 0 guarding, 2 talking, 3 fighting, 4 done (the player is dead)
    double wait = 40;  // before the talk once the panthers are gone, then before the attack
    double legindex = 0;
    VM_FIELDS(state, wait, legindex)

    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
    void hitByWeapon(objWeaponThrow& weapon);

private:
    void guarding(objPlayer* p);
    void fighting(objPlayer* p);
    void throwKnife(objPlayer& p);
    void struggle(objPlayer& p);
};

struct objBodyguardKnife : vm::Instance {
    VM_CLASS(objBodyguardKnife, vm::Instance)
    void create() override;
    void step() override;
    void hitHeavyWall(objWallHeavyH& wall);
};

struct objBodyguardCrawl : vm::Instance {
    VM_CLASS(objBodyguardCrawl, vm::Instance)
    double wait = 60;  // frames before it can be finished
    VM_FIELDS(wait)
    void create() override;
    void step() override;
    void draw() override;

private:
    void crawl();
    void finish(objPlayer& p);
};

struct objBossgun : vm::Instance {
    VM_CLASS(objBossgun, vm::Instance)
    PRESS_LATCHES
    double angle_speed = 1;  // spin sense
    double dir = 0;          // glint, sway and arrow phase
    VM_FIELDS(PRESS_LATCH_FIELDS, angle_speed, dir)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // The pick-up; true when the gun was taken.
    bool take();
};
void scrXboxBossgun(objBossgun& self);

struct objBossPhone : vm::Instance {
    VM_CLASS(objBossPhone, vm::Instance)
    double on = 0;      // 1 once the scene has begun
    double wait = 180;  // frames, counted while the gun lies in the room, before it comes on
    double called = 0;  // 1 once it has rung
    double talked = 0;  // 1 once it has been answered
    double dir = 0;     // arrow phase
    VM_FIELDS(on, wait, called, talked, dir)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // The answer; true when the call was taken.
    bool answer();

private:
    void beginScene();
};
void scrXboxBossPhone(objBossPhone& self);

namespace mansion {

// How the player changes between its combat and story kinds in the hall. Every instance of the one kind is
// replaced, so a repeated hand-over does nothing.
struct HandOver {
    bool keepSprite = false;  // the held weapon goes along (its rounds never do)
    double active = 0;        // the story player's `active`
};
void toStory(const HandOver& h = {});
void toCombat(const HandOver& h = {});

// The held weapon, if any, thrown down as a weapon in flight; false when the hands were empty.
bool dropHeld(objPlayer& p, double x, double y, double direction, double speed,
              std::vector<vm::SpriteId> empty);

}  // namespace mansion

// The first boss: a bare-handed man who waits downstairs in the girlfriend's house until the floors are clear.
// He kills with a blow on contact, takes the weapon from a player who swings at him, shrugs off single
// bullets and goes down only to several at the same moment (shotgun pellets). He gets up twice; the third
// time he begs, and the player finishes him with the execution objBoss1Die.
//
// Stages, all kept in the instances' own fields so that a checkpoint reload resumes them:
//   objBoss1Spawn  waits for a room start with global.done 1, then puts the story controller, the boss and
//                  his props in;
//   objBoss1       state 0 until the fade-in is complete, 1 while his opening talk is open (the snapshot is
//                  taken as it opens), 2 the fight, 1000 once the player is gone (for good);
//   objBoss1Down   slides, lies `wait` frames, gets up as a new objBoss1 at state 2, or on the final
//                  knock-down begs (talk key 1) until the player walks onto him;
//   objBoss1Die    the execution, which leaves his corpse and the player unarmed; it pays nothing.
#pragma once

#include "combat/combat.hpp"
#include "enemies/enemies.hpp"
#include "engine/object.hpp"

struct objBullet;

struct objBoss1Spawn : vm::Instance {
    VM_CLASS(objBoss1Spawn, vm::Instance)
    void create() override;
    void roomStart() override;
};

struct objBoss1 : objEnemy {
    VM_CLASS(objBoss1, objEnemy)
    // `energie` (objEnemy's) counts the knock-downs still to come before the final one: 2 on creation.
    double state = 0;    // 0 fade-in, 1 talk, 2 fight, 1000 player gone
    double wait = 30;    // frames to the next chase decision
    double hit = 0;      // taunts used: 0 none, 1 after a single bullet, 2 after a disarm
    double bullets = 0;  // the bullets of the last bullet collision
    double bulldir = 0;  // and their summed directions
    VM_FIELDS(state, wait, hit, bullets, bulldir)

    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void draw() override;
    void keyPressed(int key) override;
    void hitByBullet(objBullet& bullet);
    // The restart request: reloads the checkpoint while no player exists.
    void restartKey();

private:
    bool fight(vm::Instance& player);
    void chase(const vm::Instance& player);
};

struct objBoss1Down : vm::Instance {
    VM_CLASS(objBoss1Down, vm::Instance)
    double energie = 0;  // carried from the boss
    double dead = 0;     // 1 on the final knock-down
    double wait = 60;    // frames to lie before getting up (before begging on the final one)
    VM_FIELDS(energie, dead, wait)

    void create() override;
    void step() override;
    void draw() override;
    // The player walks onto him: the execution takes both their places.
    void execute(objPlayer& player);
};

// The execution, played by the player on the lying boss.
struct objBoss1Die : objExecution {
    VM_CLASS(objBoss1Die, objExecution)
    static void reflectFields(::vm::FieldTable& t) { reflectShared(t); }
    const ExecutionKind& kind() const override;
};

// Props with nothing but their sprite: the boss's chair and the jacket he threw on the floor.
struct objBossChair : vm::Instance {
    VM_CLASS(objBossChair, vm::Instance)
    void create() override;
};
struct objBossJacket : vm::Instance {
    VM_CLASS(objBossJacket, vm::Instance)
    void create() override;
};

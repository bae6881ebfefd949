// The bomb room: pushing open either bomb door sets off the bomb. In one step the men at the bomb are torn up,
// the tinker and the guard are flung across the room, the cables break, a window bursts, both bomb doors are
// blown off and a player inside the blast dies; then a fireball and a smoke that darkens the room, the shake,
// and the music dipped and slowly brought back.
#pragma once

#include "engine/object.hpp"

struct objExplosion : vm::Instance {
    VM_CLASS(objExplosion, vm::Instance)
    double on = 0;       // 0 waiting, 1 the blast's first phase, 2 the smoke fading
    double index = 2;    // the fireball's frame
    double amount = 0;   // the smoke's strength
    double wait = 300;   // frames of the first phase
    double dir = 0;      // the smoke's flicker
    double vol = 0.1;    // the music level being brought back
    double starttime = 0;
    VM_FIELDS(on, index, amount, wait, dir, vol, starttime)
    void create() override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;

private:
    bool triggered() const;
    void blast();
};

// The figures the blast throws; they lie still until then and stop at the first solid, bleeding if moving.
struct objEBombTinker : vm::Instance {
    VM_CLASS(objEBombTinker, vm::Instance)
    void create() override;
    void step() override;
};
struct objEStandGuardBomb : objEBombTinker {
    VM_CLASS(objEStandGuardBomb, objEBombTinker)
    void create() override;
};
struct objBombCables : vm::Instance {
    VM_CLASS(objBombCables, vm::Instance)
    void create() override;
};
struct objBombGround : vm::Instance {
    VM_CLASS(objBombGround, vm::Instance)
    void create() override;
};

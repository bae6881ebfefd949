// The prisoner of the police headquarters once he is down. objPrisoner hands over to objAssassinGround in the
// frame he falls (knocked down: he keeps sprAssassinTalk; shot: sprAssassinTalkShot), with the blow's
// direction as `direction` and `image_angle` and speed 1. He slides to a stop, lies 100 frames, then talks
// (the bruised talk after a knock-down, the plain one after a shot; either switches the files on) as a
// story scene, and 30 frames after the talk closes waits for the player to stand on him: objAssassinDie, the
// execution, leaves his corpse and the player back on his feet.
//
// `state`: 0 lying before the talk; 1 the talk and the 30 frames after it; 2 waiting for the player.
#pragma once

#include "combat/combat.hpp"
#include "engine/object.hpp"

struct objAssassinGround : vm::Instance {
    VM_CLASS(objAssassinGround, vm::Instance)
    double state = 0;
    double wait = 100;  // frames before the talk (state 0), then after it (state 1)
    VM_FIELDS(state, wait)

    void create() override;
    void step() override;

private:
    void execute(vm::Instance& player);
};

struct objAssassinDie : objExecution {
    VM_CLASS(objAssassinDie, objExecution)
    double shot = 0;  // 1 when he went down to a bullet: the corpse's frame
    static void reflectFields(::vm::FieldTable& t) {
        reflectShared(t);
        VM_FIELD_ONE_(shot)
    }
    const ExecutionKind& kind() const override;
};

// The club owner on the club's top floor. He does not fight: once the floor is clear his office doors open,
// and a player who walks up in front of his desk makes him turn and talk; then he falls back, pleads from
// the floor and lies there until the player stands at his head, which starts the execution objPKillOwner
// (that execution ends the chapter). The two talks run as a story scene, with the story player and the story
// controller standing in for the combat ones.
//
// `state`: 0 waiting for the player; 1 turning to him before the talk; 2 the first talk, then the fall;
// 3 the plea opens; 4 the plea; 5 lying, waiting for the player at his head.
#pragma once

#include "engine/object.hpp"

struct objClubOwner : vm::Instance {
    VM_CLASS(objClubOwner, vm::Instance)
    double state = 0;
    double wait = 0;  // frames before the first talk opens
    VM_FIELDS(state, wait)

    void create() override;
    void step() override;
    void draw() override;

    // The zone in front of his desk that starts the scene (strict bounds).
    static bool inZone(double px, double py);
    // The point at his head that the player walks up to.
    double headX() const;
    double headY() const;

private:
    void lyingLoop();
    void execute(vm::Instance& player);
};

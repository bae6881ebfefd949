// The tutorial: the hobo who stands in the middle of three dark rooms (red, blue, yellow), talks the player
// through the controls between short fights, lights the room each talk is about, unlocks the doors stage by
// stage, points at what matters, and at the end sends the game on to the part title and the first dream.
//
// Stages (`state`): 0 the wait before the first talk; 1 talk 0 (moving, punching, finishing); 2 the first
// fight; 3 talk 2 (the bat in the red room); 4 the second fight; 5 talk 4 (the shotgun in the blue room, the
// man in the yellow one); 6 the last fight; 7 the closing talk's set-up; 8 the closing talk, then the exit.
// The talk keys are the state at the moment a talk opens. Waits count only frames in which a player exists,
// and the enemy counts take knocked-down men and men being finished as still there, so a fight ends when its
// last man is dead. One frame after the host is made the checkpoint is taken, so a restart after a death
// replays the whole tutorial from its first talk.
#pragma once

#include "engine/object.hpp"

struct objTutorialHobo : vm::Instance {
    VM_CLASS(objTutorialHobo, vm::Instance)
    double state = 0;  // the stage, 0 to 8
    double wait = 30;  // frames before the next talk
    VM_FIELDS(state, wait)

    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void roomEnd() override;
    void draw() override;
    void keyPressed(int key) override;
};

// The end of the tutorial, by its last talk or by the skip: the controller fades to the part title without
// a change of music, and the part title leads to the first dream and then the first chapter.
void tutorialHandOver();

// Enemies still in a fight: standing, knocked down or being finished by a punch, kick or throat attack.
int tutorialEnemiesA();
// The same with the men being beaten to death with a blunt weapon.
int tutorialEnemiesB();

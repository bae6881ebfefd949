// The chief: he waits in his office on the headquarters' top floor with a submachine gun in each hand. Once
// the room has faded in he talks to the held player, draws his guns and holds his ground, turning toward the
// player while he sees him (through glass too) and firing alternate bursts from the right and the left gun.
// He is never knocked down: every bullet makes him bleed, faster with each hit, and he dies when his blood
// runs out or at his seventh hit, paying his own score and dropping both guns.
//
// `state` 0 before the talk, 1 the talk and the pause after it, 2 the fight. His sprite tells the stages of
// the fight apart: drawing the guns, the firing cycle (whose frame he advances himself), dying.
#pragma once

#include "enemies/enemies.hpp"
#include "engine/object.hpp"

struct objBullet;

struct objChief : objEnemy {
    VM_CLASS(objChief, objEnemy)
    double state = 0;
    double wait = 40;     // the delay before the talk; the pause after it; in the fight, the bleeding delay
    double hits = 0;      // bullets that have hit him
    double blood = 120;   // he dies at 0 or below
    double bullets = 0;   // of the last bullet collision
    double edir = 0;      // the direction of the last colliding bullet
    VM_FIELDS(state, wait, hits, blood, bullets, edir)

    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void draw() override;
    void hitByBullet(objBullet& bullet);

private:
    void bleed();
    void die();
    void fire(double side);
};

// The points his death pays, before the exposure factor.
double chiefPay(double hits);

// The placed objects that take the player from one room of a level to the next, and those that hold him in
// part of a room until the level's objective is met.
//
// No exit changes rooms itself: it asks the room controller (`next`, `fade`, `nextroom`) and makes the
// player persistent, so the same player arrives in the next room, walking on by (addx, addy) while the
// fade-out runs and shifted by (movex, movey) when the room ends. An exit or teleporter is shut (solid and
// hidden) while a hostile is left, open once none is; it never turns solid under the player, and while an
// arrived player is still persistent every open exit he does not stand in is a wall, so he cannot walk
// straight back out. One he arrives standing in takes him only once he has stepped off it and comes back.
#pragma once

#include "engine/object.hpp"
#include "engine/value.hpp"

// The walk-off exit at a doorway or stair.
struct objTransitioner : vm::Instance {
    VM_CLASS(objTransitioner, vm::Instance)
    double addx = 0, addy = 0;  // the way out: one of them is 1 or -1
    vm::RoomId nextroom;
    double dir = 0;             // the arrow's bob, degrees
    double held = 0;            // 1 while the player carried in onto it has not yet stepped off
    VM_FIELDS(addx, addy, nextroom, dir, held)
    void create() override;
    void step() override;
    void draw() override;
    // Grows downward a quarter of its sprite at a time while a copy 1 px lower would touch no solid, so a
    // strip placed at the top of a doorway fills it.
    void growToFill();
};

// The same exit between rooms whose layouts are not aligned: the carried player is also shifted.
struct objTeleporter : objTransitioner {
    VM_CLASS(objTeleporter, objTransitioner)
    double movex = 0, movey = 0;
    VM_FIELDS(movex, movey)
    void step() override;
    void draw() override;
};

// Invisible one-way barriers: the player crosses toward the side `ylimit` (or `xlimit`) names and is held
// there until the level is done. They hold nobody else: a man or a body on the far side must still be able
// to come back to him.
struct objHorBarrier : vm::Instance {
    VM_CLASS(objHorBarrier, vm::Instance)
    double ylimit = 1;
    double alarm_done = 0;  // 1 two frames after creation, when it starts to act
    VM_FIELDS(ylimit, alarm_done)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override {}
    bool solidTo(const vm::Instance& mover) const override;
};
struct objVertBarrier : vm::Instance {
    VM_CLASS(objVertBarrier, vm::Instance)
    double xlimit = 1;
    VM_FIELDS(xlimit)
    void create() override;
    void step() override;
    void draw() override {}
    bool solidTo(const vm::Instance& mover) const override;
};

// A placed picture with no behaviour: what an opened gate leaves.
struct objEmpty : vm::Instance {
    VM_CLASS(objEmpty, vm::Instance)
};

// The foot of a ladder: once the level is done it lifts the house player or the biker out.
struct objLadder : vm::Instance {
    VM_CLASS(objLadder, vm::Instance)
    void step() override;
};

// The manhole the biker's house form climbs down into before the level is done.
struct objManhole : vm::Instance {
    VM_CLASS(objManhole, vm::Instance)
    double enter = 0, dir = 0;
    VM_FIELDS(enter, dir)
    void roomStart() override;
    void step() override;
    void draw() override;
};

// The hospital's elevator: always in service; in the entrance an arrival cabin that takes the checkpoint.
struct objHospitalElevator : vm::Instance {
    VM_CLASS(objHospitalElevator, vm::Instance)
    double wait = 80, wait2 = 15, saved = 0;
    double movex = 0, movey = 0;
    vm::RoomId nextroom;
    VM_FIELDS(wait, wait2, saved, movex, movey, nextroom)
    void create() override;
    void roomStart() override;
    void step() override;
    void draw() override;

private:
    bool inside(const vm::Instance& player);
};

// The hospital entrance's sliding doors: they open as the player comes near.
struct objHospitalEntranceDoors : vm::Instance {
    VM_CLASS(objHospitalEntranceDoors, vm::Instance)
    void create() override;
    void step() override;
};

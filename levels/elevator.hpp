// The elevator, an exit between the floors of a building, and the second character's climbs down a
// manhole and up a ladder.
//
// While hostiles remain, the elevator's doors open for a player on its pad after a wait but it takes
// nobody. Once the floor is clear its doors open by themselves, and a player who steps on the pad is drawn
// to its centre, held, and carried by the room controller to `nextroom`, shifted by (movex, movey). After
// the level, an elevator in the room of the car or the bike no longer takes the player.
#pragma once

#include "engine/object.hpp"
#include "engine/value.hpp"

struct objElevator : vm::Instance {
    VM_CLASS(objElevator, vm::Instance)
    vm::RoomId nextroom;
    double movex = 0, movey = 0;  // the carried player's shift into the next room
    double wait = 80;   // frames before it acts on a player on the pad
    double index = 0;   // the doors: 0 shut to 6 open
    double touch = 0;   // 1 in a step in which it holds the player: the player cannot steer
    double valid = 1;   // 0 while a scene holds it inert
    double dir = 0;     // the guiding arrow's bob
    VM_FIELDS(nextroom, movex, movey, wait, index, touch, valid, dir)
    void create() override;
    void step() override;
    void roomStart() override;
    void draw() override;

    // Whether the player stands on the cabin's floor.
    bool onPad(const vm::Instance& player);
};

struct objBikerClimbDown : vm::Instance {
    VM_CLASS(objBikerClimbDown, vm::Instance)
    double wait = 5;
    VM_FIELDS(wait)
    void create() override;
    void step() override;
    void roomEnd() override;
};
struct objBikerClimbUp : objBikerClimbDown {
    VM_CLASS(objBikerClimbUp, objBikerClimbDown)
    void create() override;
    void step() override;
};

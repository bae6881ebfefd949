// The car and the bike: how the two characters leave a place.
//
// The car stands in the rooms below the start rooms, in the shops and in the first room of each level. Its
// destination is fixed at room start: the title card once the story task is done, else the road interlude
// to the shop (or from a shop to the next chapter). It stays shut until the room's task is done (a shop's
// car is always open), opens its door as the player comes near, pulls him in, and when its animation ends
// asks the room controller to fade out, change the music and go. A level's car drives to the score screens.
#pragma once

#include "engine/object.hpp"
#include "engine/value.hpp"

// A parked police car: hidden and passable until the swat van pulls up and shows it.
struct objCopCar : vm::Instance {
    VM_CLASS(objCopCar, vm::Instance)
    void create() override;
};

struct objPlayerCarEnter : vm::Instance {
    VM_CLASS(objPlayerCarEnter, vm::Instance)
    double engine = 0;   // 1 once the engine has started
    vm::RoomId nextroom; // chosen at room start
    double revisit = 0;  // 1 in a shop: handed to global.revisit when the room ends
    VM_FIELDS(engine, nextroom, revisit)
    void create() override;
    void roomStart() override;
    void step() override;
    void roomEnd() override;

private:
    void board(vm::Instance& player);
    void depart();
};

// The wreck's underside, under a thrashed car.
struct objCarBottom : vm::Instance {
    VM_CLASS(objCarBottom, vm::Instance)
};

// The second character's bike: once the task is done the biker gets on from either side and rides to the
// room that scrGetRoom gives.
struct objMCBike : vm::Instance {
    VM_CLASS(objMCBike, vm::Instance)
    void create() override;
    void step() override;
    void draw() override;
};

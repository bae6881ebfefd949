// The parcel at the door of the first start room, and the walk-off exit. Both are the least the start rooms
// need: the parcel box the story player opens and takes, and the exit strip that carries the player on.
#pragma once

#include "engine/object.hpp"
#include "engine/value.hpp"

// The parcel: closed (sprBox), then open (sprBoxOpen at frame 1); it glints while global.phone is 1.
struct objBox : vm::Instance {
    VM_CLASS(objBox, vm::Instance)
    double dir = 90;
    VM_FIELDS(dir)
    void create() override;
    void draw() override;
};

// The walk-off exit: shut and hidden while hostiles remain; once open, the player who touches it is carried
// into `nextroom`, walking three times (addx, addy) a frame while the controller fades out.
struct objTransitioner : vm::Instance {
    VM_CLASS(objTransitioner, vm::Instance)
    double addx = 0, addy = 0;
    vm::RoomId nextroom;
    double used = 0;
    VM_FIELDS(addx, addy, nextroom, used)
    void create() override;
    void step() override;
    void draw() override;
};

// The parcel at the door of the first start room, which the story player opens and takes.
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

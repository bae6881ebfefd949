#include "levels/doors.hpp"

#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objDoorV)
VM_REGISTER(objDoorH)
VM_REGISTER(objDoorV2)
VM_REGISTER(objDoorH2)

void objDoorV::create() {
    sprite_index = sprDoorV;
    image_speed = 0;
}
void objDoorH::create() {
    sprite_index = sprDoorH;
    image_speed = 0;
}
void objDoorH2::create() {
    sprite_index = sprDoorH;
    image_speed = 0;
}

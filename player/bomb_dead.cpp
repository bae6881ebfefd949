/*
 * Holds one sprite frame still while friction slows the body, and `bled` keeps the resting check
 * from spilling twice.
 */
#include "player/bomb_dead.hpp"

#include "combat/combat.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

VM_REGISTER(objPlayerBombDead)

void objPlayerBombDead::create() {
    sprite_index = sprPlayerBombDead;
    image_speed = 0;
    friction = 0.1;
}

void objPlayerBombDead::step() {
    if (speed != 0 || bled == 1) return;
    bled = 1;
    vm::world().create<objBloodPool>(x, y);
}

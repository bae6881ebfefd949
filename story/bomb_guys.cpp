/*
 * One figure animates by itself at a slow rate; the other advances a frame each step and holds at
 * frame 4.
 */
#include "story/bomb_guys.hpp"

#include <algorithm>

#include "velmora_assets.hpp"

VM_REGISTER(objBombGuy)
VM_REGISTER(objBombGuyDie)

void objBombGuy::create() {
    sprite_index = sprBombGuy;
    image_speed = 0.1;
}

void objBombGuyDie::create() {
    sprite_index = sprBombGuyDie;
    image_speed = 0;
}
void objBombGuyDie::step() { image_index = std::min(4.0, image_index + 1); }

#include "player/scripted_actions.hpp"

#include <algorithm>

#include "core/globals.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

void objPVomit::create() {
    sprite_index = sprPVomit;
    image_speed = 0;
    image_index = 0;
}

void objPVomit::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, 1, 1, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_white, 1);
}

void objVomit::create() {
    sprite_index = sprVomit;
    image_speed = 0;
    depth = 10;
}

VM_REGISTER(objPVomit)
VM_REGISTER(objVomit)

void objPVomit::step() {
    if (image_index < 50) {
        image_index = std::min(50.0, image_index + 0.2);
        if (image_index > 25 && vomit == 0) {
            vomit = 1;
            audio_play_sound(sndVomit, 10, false);
        }
        return;
    }
    auto* p = world().create<objPlayerMouse>(x, y);
    global.maskon = 0;
    p->maskon = 0;
    p->dir = image_angle;
    auto* puddle = world().create<objVomit>(x, y);
    puddle->image_angle = image_angle;
    instance_destroy();
}

/*
 * Draws the parcel over its shadow and, while `global.phone` is 1, lets a cosine phase move it and
 * pulse an added glow.
 */
#include "levels/parcel.hpp"

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/room_controller_parts.hpp"
#include "enemies/enemies.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBox)

void objBox::create() {
    sprite_index = sprBox;
    image_angle = random(360);
    image_speed = 0;
    dir = 90;
}

void objBox::draw() {
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_black, 0.5);
    // Phase 90 gives -1, the resting lift of 1 px; while it glints the offset runs between -2 and
    // 0. Resetting `dir` below starts each glint from rest.
    const double off = geo::dcos(dir) - 1;
    draw_sprite_ext(sprite_index, image_index, x + off, y + off, 1, 1, image_angle, c_white, 1);
    if (global.phone == 1) {
        draw_set_blend_mode(bm_add);
        draw_sprite_ext(sprite_index, image_index, x + off, y + off, 1, 1, image_angle, c_white,
                        0.1 + 0.1 * geo::dcos(dir));
        draw_set_blend_mode(bm_normal);
        dir += 4;
    } else {
        dir = 90;
    }
}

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
VM_REGISTER(objTransitioner)

namespace {

const LateField kAddx("addx");
const LateField kAddy("addy");
const LateType kBoss("objBoss");
}  // namespace

void objBox::create() {
    sprite_index = sprBox;
    image_angle = random(360);
    image_speed = 0;
    dir = 90;
}

void objBox::draw() {
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_black, 0.5);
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

void objTransitioner::create() {
    sprite_index = sprGoArrow;
    image_speed = 0;
    nextroom = world().room_next(room());
}

void objTransitioner::step() {
    const bool shut = instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
                      instance_exists(kBoss.get());
    visible = !shut;
    if (shut || used == 1) return;
    for (objPlayer* p : world().all<objPlayer>()) {
        if (p->persistent || !place_meeting(x, y, p)) continue;
        p->persistent = true;
        kAddx.set(*p, 3 * addx);
        kAddy.set(*p, 3 * addy);
        for (objEffector* fx : world().all<objEffector>()) {
            fx->fade = 1;
            fx->next = 1;
            fx->nextroom = nextroom;
        }
        for (objTransitioner* t : world().all<objTransitioner>())
            if (t->nextroom == nextroom) {
                t->sprite_index = sprArrowGray;
                t->used = 1;
            }
        return;
    }
}

void objTransitioner::draw() {
    const double turn = addx > 0 ? 0 : addx < 0 ? 180 : addy < 0 ? 90 : -90;
    const double pulse = 0.6 + 0.4 * geo::dcos(4 * global.dir);
    draw_sprite_ext(sprite_index, 0, x, y, 1, 1, turn, c_white, pulse);
}

/*
 * Grows each palm by a fixed ratio per step and removes it once its size passes 240; one size
 * value sets its scale, its height on screen and its distance from the centre. Planting ages palms
 * by repeating that same growth, so the two ratios must stay equal.
 */
#include "progression/palm_tree.hpp"

#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPalmTree)

void objPalmTree::create() {
    sprite_index = sprPalmTrees;
    image_speed = 0;
    image_index = irandom(sprite_get_number(sprPalmTrees) - 1);
    if (room() == rmLevelSelect) {
        amount = 5;
        amount2 = 4;
    }
}

void objPalmTree::step() {
    amount *= 1.01;
    amount2 *= 1.0125;
    // From 10 a palm lasts 320 steps; from 5, in the level select, 390.
    if (amount > 240) instance_destroy();
}

void plantPalmGrove(double x, double y) {
    for (int k = 0; k < 10; ++k) {
        objPalmTree* p = world().create<objPalmTree>(x, y);
        // 45 steps of growth make each palm about 1.56 times the one before.
        for (int n = 0; n < 45 * k; ++n) p->amount *= 1.01;
    }
}

void drawPalmTrees(int colour, double baseFactor, double lift) {
    const double cx = room_width() / 2;
    draw_set_blend_mode(bm_add);
    for (objPalmTree* p : world().all<objPalmTree>()) {
        const double a = p->amount;
        const double y = room_height() * baseFactor - lift * a / 240;
        draw_sprite_general(sprPalmTrees, p->image_index, 0, 0, 82, 256, cx + a, y, a / 240, a / 120, 0, colour,
                            colour, c_black, c_black, 1);
        // The mirrored copy spans cx - a - 82·a/240 to cx - a.
        draw_sprite_general(sprPalmTrees, p->image_index, 0, 0, 82, 256, cx - a, y, -a / 240, a / 120, 0, colour,
                            colour, c_black, c_black, 1);
    }
    draw_set_blend_mode(bm_normal);
}

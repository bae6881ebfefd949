#include "core/vignette.hpp"

#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Black at the centre, between navy and cyan at the rim: subtracted, it darkens the edges and leaves red. The
// publisher's splash centres it on the bottom-right corner.
void drawVignette() {
    const View& v = world().views()[0];
    const bool views = world().views_enabled();
    const double w = views ? v.w : room_width(), h = views ? v.h : room_height();
    const bool corner = room() == rmQuarrineSplash;
    const double cx = corner ? w : w / 2, cy = corner ? h : h / 2;
    const double across = corner ? room_width() : w;
    vm::draw_set_blend_mode(bm_subtract);
    draw_circle_colour(cx, cy, 0.6 * across + random(24), c_black, merge_colour(c_navy, c_aqua, 0.25 + random(0.25)),
                       false);
    vm::draw_set_blend_mode(bm_normal);
}

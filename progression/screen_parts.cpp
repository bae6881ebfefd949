/*
 * Holds the text, input and backdrop helpers that the score and unlock screens draw with. The text
 * layer is one surface shared through global.surf1: a screen remakes it on creation, then each
 * frame draws between beginTextLayer and endTextLayer and lays the result over its scene with
 * composeTextLayer.
 */
#include "progression/screen_parts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace screens {

const std::string& ui(std::size_t i) {
    // The fallback is static because the function returns a reference.
    static const std::string none;
    return i < global.localiz.size() ? global.localiz[i] : none;
}

std::string number(double v) {
    char buf[48];
    // Rounds to the nearest whole number rather than cutting: 1234.6 gives "1235".
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

bool startPress(double& latch) { return latchPress(latch, checkbutton(0, getid(5)) >= 1); }

// Reports the held state on every frame, so a caller that wants one action per press keeps its own
// latch.
bool confirmHeld() { return checkbutton(0, getid(5)) >= 1 || checkbutton(0, getid(11)) >= 1; }

bool ensureTextLayer() {
    // A surface can be lost between frames, so it is checked before each use. A new one is not
    // cleared here.
    if (!surface_exists(global.surf1))
        global.surf1 = surface_create(static_cast<int>(room_width()), static_cast<int>(room_height()));
    return surface_exists(global.surf1);
}

void remakeTextLayer() {
    if (surface_exists(global.surf1)) surface_free(global.surf1);
    global.surf1 = -1;
    if (ensureTextLayer() && surface_set_target(global.surf1)) {
        draw_clear_alpha(c_black, 0);
        surface_reset_target();
    }
}

bool beginTextLayer() {
    // After false, endTextLayer must not be called; after true it must, or later drawing stays in
    // the layer.
    if (!ensureTextLayer() || !surface_set_target(global.surf1)) return false;
    draw_clear_alpha(c_black, 0);
    return true;
}

void endTextLayer() { surface_reset_target(); }

void composeTextLayer(double angle) {
    if (!surface_exists(global.surf1)) return;
    const int s = global.surf1;
    const double w = room_width(), h = room_height();
    // Turned about the centre: the corner moves round it.
    const double cx = w / 2 - (w / 2) * geo::dcos(angle) - (h / 2) * geo::dsin(angle);
    // The surface turns about its top left corner, so that corner is moved to hold the centre
    // still. In a 640 by 360 room, angle 0 gives (0, 0) and angle 90 gives (140, 500).
    const double cy = h / 2 + (w / 2) * geo::dsin(angle) - (h / 2) * geo::dcos(angle);
    for (const auto& [ox, oy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        draw_surface_ext(s, cx + ox, cy + oy, 1, 1, angle, c_black, 1);
    draw_surface_ext(s, cx, cy, 1, 1, angle, c_white, 1);
}

int skyColour(double dir) {
    const int warm = merge_colour(merge_colour(c_yellow, c_fuchsia, 0.5 + 0.5 * geo::dcos(dir * 3)), c_red,
                                  0.5 + 0.5 * geo::dsin(dir * 2));
    return warm;
}

void drawSky(double dir, double band) {
    const double w = room_width(), h = room_height();
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, h, false);
    const int top = make_colour_rgb(72, 0, 24), bottom = skyColour(dir);
    draw_rectangle_colour(0, band, w, h - band, top, top, bottom, bottom, false);
    draw_set_colour(c_white);
}

void drawWash(double c, bool fadingOut) {
    // At 180 the wash is fully clear and is skipped.
    if (c < 180) drawFadeWash(c, fadingOut, room_width(), room_height());
}

void drawLetterboxed(double c, bool fadingOut, double w, double h, double bar) {
    if (c < 180) drawFadeWash(c, fadingOut, w, h);
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, bar, false);
    draw_rectangle(0, h - bar, w, h, false);
    draw_set_colour(c_white);
    drawVignette();
}

void stackedText(double x, double y, const std::string& s, int copies, int from, int to, double rise, double grow,
                 double angle) {
    copies = std::max(1, copies);
    for (int k = 0; k < copies; ++k) {
        // Dividing by copies - 1 makes the last copy exactly `to`: three copies blend at 0, 0.5
        // and 1.
        const int c = merge_colour(from, to, copies > 1 ? static_cast<double>(k) / (copies - 1) : 1.0);
        const double scale = 1 + grow * k;
        draw_text_transformed_colour(x + 0.0, y - rise * k, s, scale, scale, angle, c, c, c, c, 1);
    }
}

}  // namespace screens

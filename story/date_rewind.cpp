// The date card of rmRewind: 100 frames rising from black, 60 still, 270 rewinding (the picture torn into
// jittering bands with tracking noise while the day runs back ever faster), 60 settling with the second
// character's music, then his bar.
#include "story/date_rewind.hpp"

#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "text/ui_text.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objDateRewind)

namespace {

constexpr int kFadeIn = 100;

// A random real between 0 and v, of v's sign.
double toward(double v) { return v < 0 ? -random(-v) : random(v); }

double roomW() { return room_width(); }
double roomH() { return room_height(); }

}  // namespace

// Whole strings are compared, so 11, 12 and 13 match no line and fall through to th as English
// wants, while 21, 22 and 23 are listed by hand.
std::string scrNth(const std::string& day) {
    if (day == "1" || day == "21" || day == "31") return "st";
    if (day == "2" || day == "22") return "nd";
    if (day == "3" || day == "23") return "rd";
    return "th";
}

std::string objDateRewind::text() const {
    const auto m = static_cast<std::size_t>(currentmonth);
    const std::string d = std::to_string(static_cast<int>(day));
    // With day 23 and currentmonth 3 this gives the fourth name, then 23rd, then the year and
    // place. An index past the list yields an empty name instead of an out-of-range read.
    return (m < month.size() ? month[m] : std::string()) + " " + d + scrNth(d) + uiText(UiText::RewindYearAndPlace);
}

void objDateRewind::create() {
    day = 23;
    currentmonth = 3;
    month.clear();
    // The names and the date must be in place before the drawing below, since text() reads them.
    for (std::size_t i = 0; i < 4; ++i) month.push_back(uiText(UiText::RewindMonths, i));
    on = 0;
    reload = maxreload = 5;
    factor = 0;
    fadein = 0;
    // Drawn at three times the room's size and shown at a third, so a shift of one surface pixel
    // moves the card by a third of a room pixel.
    surf = surface_create(static_cast<int>(3 * roomW()), static_cast<int>(3 * roomH()));
    if (!surface_set_target(surf)) return;
    draw_clear_alpha(c_black, 0);
    custom_draw_set_font(7);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    const double cx = 1.5 * roomW(), cy = 1.5 * roomH();
    draw_set_colour(c_gray);
    draw_text_transformed(cx + 3, cy + 3, text(), 3, 3, 0);
    draw_set_colour(c_white);
    draw_text_transformed(cx, cy, text(), 3, 3, 0);
    surface_reset_target();
}

void objDateRewind::destroy() { surface_free(surf); }
void objDateRewind::roomEnd() { surface_free(surf); }

void objDateRewind::alarmEvent(int n) {
    // The alarms form a chain: step sets 1 when the fade-in ends, 1 sets 0, 0 sets 2, and 2 leaves
    // the room.
    if (n == 1) {
        on = 1;
        reload = 60;
        sound_play(sndRewind);
        alarm[0] = 270;
    } else if (n == 0) {
        on = 0;
        alarm[2] = 60;
        sxeasy_play("Quietvale.mp3");
    } else if (n == 2) {
        custom_room_goto(rmMCBar);
    }
}

void objDateRewind::step() {
    if (fadein < kFadeIn) {
        fadein += 1;
        if (fadein == kFadeIn) alarm[1] = 60;
        return;
    }
    if (on == 1) {
        // Full strength takes 80 steps to build and about 20 to fade. The last remainder is set to
        // exactly 0, which lets draw skip the noise.
        if (factor < 1) factor += 0.0125;
    } else if (factor > 0.05) {
        factor -= 0.05;
    } else {
        factor = 0;
    }
    // The picture is made again when the display took it.
    if (!surface_exists(surf)) surf = surface_create(static_cast<int>(3 * roomW()), static_cast<int>(3 * roomH()));
    if (surface_set_target(surf)) {
        const double f = factor, w = 3 * roomW(), h = 3 * roomH();
        // The veil: opaque black with no effect; at full strength a dark grey of random alpha, so the texts
        // of the frames before show through as trails.
        draw_set_alpha(1 - random(0.9 * f));
        const int veil = merge_colour(c_black, merge_colour(c_dkgray, c_black, 0.7 + random(0.3)), f);
        draw_rectangle_colour(0, 0, w, h, veil, veil, veil, veil, false);
        draw_set_alpha(1);
        const double dx = (-1 + random(2)) * f, dy = (-1 + random(2)) * f;
        custom_draw_set_font(7);
        draw_set_halign(fa_center);
        draw_set_valign(fa_middle);
        const std::string t = text();
        draw_set_colour(merge_colour(c_gray, merge_colour(c_black, c_ltgray, random(1)), f));
        draw_text_transformed(w / 2 + 3 + dx, h / 2 + 3 + dy, t, 3 - toward(0.2 * dx), 3 - toward(0.4 * dy), 0);
        draw_set_colour(on == 0 ? c_white : merge_colour(c_ltgray, c_white, random(1)));
        draw_text_transformed(w / 2 + dy, h / 2 + dy, t, 3 - toward(0.2 * dx), 3 - toward(0.4 * dy), 0);
        draw_set_colour(c_white);
        surface_reset_target();
    }
    if (on != 1) return;
    if (reload > 0) {
        reload -= 1;
        return;
    }
    if (maxreload > 1) maxreload -= 0.15;
    // The wait shrinks from 5 frames to 1 over 27 day steps. Getting from day 23 of month 3 to day
    // 13 of month 1 takes 72 day steps, about 267 frames with the opening hold of 60, which just
    // fits the 270 of alarm 0; a slower pace would stop the date short.
    reload = std::ceil(maxreload);
    if (day == 13 && currentmonth == 1) return;
    if (day > 1) {
        day -= 1;
    } else if (currentmonth > 1) {
        day = 31;
        currentmonth -= 1;
    }
}

void objDateRewind::draw() {
    const double w = roomW(), h = roomH();
    if (fadein < kFadeIn) {
        draw_set_colour(c_black);
        draw_rectangle(0, 0, w, h, false);
        // Brightness climbs until frame 61 and then holds: frame 31 gives 30 / 60 * 255 = 127.5,
        // half grey.
        const double g = std::min(fadein - 1, 60.0) / 60 * 255;
        draw_surface_ext(surf, 0, 0, 1.0 / 3, 1.0 / 3, 0, make_colour_rgb(g, g, g), 1);
        return;
    }
    if (on == 0) {
        draw_surface_ext(surf, 0, 0, 1.0 / 3, 1.0 / 3, 0, c_white, 1);
    } else {
        const int n = static_cast<int>(std::lround(3 + random(10)));
        double top = 0;
        for (int i = 0; i < n; ++i) {
            // The first band covers 45 percent of the height, the middle ones up to 8 pixels each,
            // and the last takes the rest, so the tears gather around the middle, where the date
            // stands.
            const double bottom = i == 0 ? 0.45 * h : i == n - 1 ? h : top + random(8);
            const double tall = std::max(0.0, bottom - top);
            draw_surface_part_ext(surf, 0, 3 * top, 3 * w, 3 * tall, -1 + random(2), top, 1.0 / 3, 1.0 / 3, c_white, 1);
            // A faint, smoothed second copy with its own sideways shift. Interpolation is switched
            // off again because it is a global drawing state.
            texture_set_interpolation(true);
            draw_surface_part_ext(surf, 0, 3 * top, 3 * w, 3 * tall, -1 + random(2), top, 1.0 / 3, 1.0 / 3, c_white,
                                  random(0.3 * factor));
            texture_set_interpolation(false);
            top = bottom;
        }
    }
    if (factor <= 0) return;
    // The two rows of noise slide in from 30 pixels further out as factor rises and back out as it
    // falls, so they outlast the rewind itself for a moment.
    const double y1 = 0.35 * h + random(6) - (30 - 30 * factor), y2 = 0.65 * h - random(6) + (30 - 30 * factor);
    for (int i = 0; i < 40; ++i)
        for (double y : {y1, y2}) {
            const int grey = merge_colour(c_black, c_white, random(1));
            draw_sprite_ext(sprMagnetic, random(100), random(w), y, 1, 1, 0, grey, (0.5 + random(0.5)) * factor);
        }
}

/*
 * Draws the title screen and also carries out the choice made on it. On each draw the phase
 * counters advance first, then the menu and logo are rendered into the off-screen surface
 * global.surf1, which is laid over the backdrop and palm trees. The fade comes last, and once a
 * fade-out has run down to zero it changes the room.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/startup.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/palm_tree.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

constexpr double kItemsTop = 58;  // below the logo
constexpr double kRow = 20;
constexpr const char* kWarning =
    "PLEASE UPDATE YOUR GAMEPAD DRIVERS#BEFORE ENABLING THIS FEATURE!#ARE YOU SURE YOU WANT TO PROCEED?";
constexpr const char* kDrivers =
    "THE LATEST GAMEPAD DRIVERS ARE FREE TO DOWNLOAD#FROM THE WEB SITE OF YOUR GAMEPAD'S MAKER.";
constexpr const char* kSurfacesHint = "TURN OFF IF YOU ARE GETTING STUCK#BETWEEN FLOORS AND CAN'T PROGRESS";
constexpr const char* kNoVideoMemory = "YOUR SYSTEM IS#OUT OF VIDEO MEMORY#PLEASE RESTART THE GAME!";

// An item that is not highlighted: two copies in opposite phases of the white-cyan flicker.
void plainItem(double x, double y, const std::string& s, double dir, bool disabled) {
    // Since dir grows by 0.25 a draw, this phase turns 2.5 degrees a draw and the flicker repeats
    // every 144 draws.
    const double t = 0.5 + 0.5 * geo::dcos(10 * dir);
    const int back = disabled ? c_gray : merge_colour(c_white, c_aqua, 1 - t);
    const int front = disabled ? c_dkgray : merge_colour(c_white, c_aqua, t);
    draw_set_colour(back);
    draw_text(x + 1, y + 1, s);
    draw_set_colour(front);
    draw_text(x, y, s);
}

// Smears the text to the right, one pixel per copy, from fuchsia towards white, with the palest
// copy on top. The caller's repeats swings between 1 and 11 and is cut to a whole number, so the
// smear grows and shrinks.
void highlighted(double x, double y, const std::string& s, double repeats) {
    for (int k = 0; k < static_cast<int>(repeats); ++k) {
        draw_set_colour(merge_colour(c_fuchsia, c_white, std::min(1.0, 0.085 * k)));
        draw_text(x + k, y, s);
    }
}

// The small texts: a black copy under a white-yellow gradient that turns with the phase.
void shadedNote(double x, double y, const std::string& s, double dir) {
    // The two phases are a quarter turn apart, and the corners take a, b, 1 - a and 1 - b, so the
    // yellow travels round the text. At phase 0 the corners hold 1, 0.5, 0 and 0.5.
    const double a = 0.5 + 0.5 * geo::dcos(4 * dir), b = 0.5 + 0.5 * geo::dsin(4 * dir);
    draw_text_colour(x + 1, y + 1, s, c_black, c_black, c_black, c_black, 1);
    draw_text_colour(x, y, s, merge_colour(c_white, c_yellow, a), merge_colour(c_white, c_yellow, b),
                     merge_colour(c_white, c_yellow, 1 - a), merge_colour(c_white, c_yellow, 1 - b), 1);
}

// The two ranges meet without a jump: black at 0 rises to fuchsia at 90, where the second formula
// also gives fuchsia, and then moves to aqua at 180.
int logoColour(double coldir) {
    if (coldir <= 90) {
        const double s = std::abs(geo::dsin(coldir));
        return merge_colour(c_black, merge_colour(c_white, c_fuchsia, s), s);
    }
    return merge_colour(c_fuchsia, c_aqua, std::abs(geo::dcos(coldir)));
}

}  // namespace

void objTitle::renderMenu() {
    if (!surface_exists(global.surf1)) {
        global.surf1 = surface_create(static_cast<int>(room_width()), static_cast<int>(room_height()) + 64);
        // Without a surface nothing is rendered, and draw shows the video memory message instead.
        if (!surface_exists(global.surf1)) return;
    }
    if (!surface_set_target(global.surf1)) return;
    // Clearing to zero alpha leaves the backdrop visible around the text and logo when the surface
    // is laid over it.
    draw_clear_alpha(c_black, 0);
    const double x = anchorx, top = anchory + kItemsTop;
    custom_draw_set_font(15);
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    auto item = [&](int i, double ix, double y) {
        const std::string& label = alt[static_cast<std::size_t>(i)];
        if (label.empty()) return;
        // While surface baking is on, entry 1 of the Display page is greyed, and it gets no
        // highlight even when selected.
        const bool disabled = level == Display && i == 1 && global.surfaces == 1;
        if (select == i && !disabled) highlighted(ix, y, label, repeats);
        else plainItem(ix, y, label, dir, disabled);
    };
    if (level == Warning) {
        const double t = 0.5 + 0.5 * geo::dcos(10 * dir);
        draw_set_colour(merge_colour(c_white, c_aqua, 1 - t));
        draw_text(x - 1, top - 8, "WARNING!");
        draw_set_colour(merge_colour(c_white, c_aqua, t));
        draw_text(x, top - 8, "WARNING!");
        custom_draw_set_font(23);
        shadedNote(x, top + 14, kWarning, dir);
        draw_set_colour(c_black);
        draw_text(x + 1, top + 51, kDrivers);
        draw_set_colour(c_white);
        draw_text(x, top + 50, kDrivers);
        custom_draw_set_font(15);
        // YES and NO stand side by side.
        item(0, x - 40, top + 4 * kRow);
        item(1, x + 40, top + 4 * kRow);
    } else if (level == Display) {
        item(0, x, top);
        custom_draw_set_font(23);
        shadedNote(x, top + kRow - 2, kSurfacesHint, dir);
        custom_draw_set_font(15);
        // The two-line hint takes the row below entry 0, so the others move down by one: entry 1
        // sits at top + 40 and entry 3 at top + 80.
        for (int i = 1; i < 4; ++i) item(i, x, top + (i + 1) * kRow);
    } else {
        for (int i = 0; i < itemCount(); ++i) item(i, x, top + i * kRow);
    }
    // The logo at the anchor, turning; once coloured in, a trail behind it.
    const double turn = -5 * geo::dsin(4 * dir);
    const int colour = logoColour(coldir);
    if (coldir <= 90) {
        draw_sprite_ext(sprTitle, 0, anchorx, anchory, 1, 1, turn, colour, 1);
    } else {
        // The trail lengthens as coldir runs on, from 1 copy at 92 to 37 at 180.
        const int copies = static_cast<int>(1 + (coldir - 90) * 0.4);
        // The clamp keeps at least the nearest copy overlaid with the sprite's second frame while
        // the cosine is negative.
        const int hot = std::max(1, static_cast<int>(40 * geo::dcos(12 * dir)));
        // Going from the farthest copy to the nearest leaves the one at the anchor on top. Copies
        // lie a quarter pixel apart, so number 36 is 9 pixels out.
        for (int i = copies - 1; i >= 0; --i) {
            const double dx = lengthdir_x(0.25 * i, 4 * dir), dy = lengthdir_y(0.25 * i, 4 * dir);
            draw_sprite_ext(sprTitle, 0, anchorx + dx, anchory + dy, 1, 1, turn,
                            merge_colour(c_fuchsia, colour, std::min(1.0, 0.025 * i)), 1);
            if (i < hot)
                draw_sprite_ext(sprTitle, 1, anchorx + dx, anchory + dy, 1, 1, turn,
                                merge_colour(c_red, c_white, std::min(1.0, 0.025 * i)), 1);
        }
    }
    draw_set_colour(c_white);
    draw_set_halign(fa_left);
    // The returns above happen before the target is set, so this reset always pairs with a
    // successful set; without it the backdrop would be drawn into the menu surface.
    surface_reset_target();
}

void objTitle::draw() {
    coldir = std::min(180.0, coldir + 2);
    // Below 90 the two steps add up to 5 a draw, and from 90 on only the 2 remains. Starting from
    // 0, the logo is coloured in after 18 draws and reaches 180 after 45 more.
    if (coldir < 90) coldir = std::min(90.0, coldir + 3);
    dir += 0.25;
    repeats = 6 + 5 * geo::dcos(10 * dir);
    renderMenu();

    drawSplashBackdrop(dir, 15);
    d3d_set_projection_ortho(0, 0, room_width(), room_height(), 0);
    global.color3 = merge_colour(
        merge_colour(merge_colour(c_blue, c_red, 0.5 + 0.5 * geo::dcos(3.12 * dir)), c_yellow,
                     0.125 - 0.125 * geo::dsin(1.73 * dir)),
        merge_colour(c_white, c_fuchsia, 0.5 + 0.3 * geo::dcos(dir)), 0.5 + 0.5 * geo::dcos(2.33 * dir));
    drawPalmTrees(global.color3, 0.7, 320);

    if (surface_exists(global.surf1)) {
        const int s = global.surf1;
        // Blending with black turns the menu into a silhouette: four copies one pixel off form an
        // outline, and the half-transparent fifth is a drop shadow. The coloured surface must
        // follow them to stay readable.
        draw_surface_ext(s, -1, 0, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 0, 1, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 0, -1, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 1, 0, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 2, 2, 1, 1, 0, c_black, 0.5);
        draw_surface(s, 0, 0);
    } else {
        custom_draw_set_font(19);
        draw_set_halign(fa_center);
        draw_set_valign(fa_top);
        draw_set_colour(c_black);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            draw_text(anchorx + dx, anchory + dy, kNoVideoMemory);
        draw_set_colour(c_white);
        draw_text(anchorx, anchory, kNoVideoMemory);
        draw_set_halign(fa_left);
    }
    fadeAndEnd();
}

// c_amount is the brightness of the fade, 0 to 180. It rises by 10 a draw while fade is 0, taking
// 18 draws from black, and falls by 5 while fade is 1, taking 36.
void objTitle::fadeAndEnd() {
    World& w = world();
    if (w.views_enabled()) w.views()[0].angle = -3 * geo::dsin(3.33 * dir);
    const double vw = room_width(), vh = room_height();
    if (fade == 0 && c_amount < 180) {
        c_amount = std::min(180.0, c_amount + 10);
        drawFadeWash(c_amount, false, vw, vh);
    }
    if (fade == 1 && c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
        drawFadeWash(c_amount, true, vw, vh);
        // Only entry 0 changes the music, so only there does the volume sink with the picture.
        if (select == 0) sxeasy_setVolume(c_amount / 180);
    }
    draw_set_colour(c_black);
    draw_rectangle(0, 0, vw, 15, false);
    draw_rectangle(0, vh - 15, vw, vh, false);
    draw_set_colour(c_white);
    drawVignette();
    // This test follows the countdown, so the draw that brings c_amount to 0 also changes the
    // room.
    if (fade != 1 || c_amount > 0) return;
    if (select == 0) {
        sxeasy_stop();
        sxeasy_setVolume(0);
        sxeasy_play("Nokturo.mp3");
        room_goto(nextlevel);
    } else if (select == 1 && level == Options) {
        // Entry 1 leads to different rooms depending on the page, whereas entries 0 and 4 are
        // taken without looking at it.
        room_goto(rmControls);
    } else if (select == 1 && level == Main) {
        room_goto(rmLevelSelect);
    } else if (select == 4) {
        room_goto(rmBandCredits);
    }
}

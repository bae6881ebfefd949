/*
 * Runs the pause menu in a room of its own, over a picture of the room that was left. Keyboard,
 * pad, pointer and taps all end in the same few methods, which move the selection or set `on`,
 * `state` and `fade`. Stepping turns those into the slide of the texts and opens the puzzle;
 * drawing advances the bars, the blur and the fade, and carries out the two slow exits, back to
 * the last room or to a restarted game. The texts are first rendered to a shared surface, then
 * drawn over the picture with an outline.
 */
#include "progression/pause.hpp"

#include <algorithm>
#include <cmath>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "core/surfaces.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "progression/puzzle.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"
#include "text/ui_text.hpp"

using namespace vm;

VM_REGISTER(objPause)

namespace {

constexpr double kStickPush = 5000;
constexpr int kTeal = 8421376, kMagenta = 16711935, kCyan = 16776960, kDarkGrey = 4210752, kRed = 255;

const std::string& text(std::size_t i) {
    static const std::string none;
    return i < global.localiz.size() ? global.localiz[i] : none;
}

// An empty letter list also counts as none found.
bool noLetterFound() {
    return std::none_of(global.letter.begin(), global.letter.end(), [](double l) { return l == 1; });
}

// Surfaces can be lost while the game runs, so this is asked again before every render. A surface
// at least as large as the room is kept; a smaller one is freed before its replacement is made.
void makeLayer() {
    const int w = static_cast<int>(room_width()), h = static_cast<int>(room_height());
    if (!surface_exists(global.surf1) || surface_get_width(global.surf1) < w || surface_get_height(global.surf1) < h) {
        if (surface_exists(global.surf1)) surface_free(global.surf1);
        global.surf1 = surface_create(w, h);
    }
}

}  // namespace

void scrXboxEffectorPause(objEffector& self) { effectorPauseCapture(self); }

void objPause::create() {
    scrInitXboxButtons(*this);
    // The picture may be missing or have no size, in which case the scale stays 1 and nothing is
    // divided by zero.
    const double sw = sprite_exists(global.sprite) ? sprite_get_width(global.sprite) : 0;
    const double sh = sprite_exists(global.sprite) ? sprite_get_height(global.sprite) : 0;
    sprx = sw > 0 ? room_width() / sw : 1;
    spry = sh > 0 ? room_height() / sh : 1;
    blur = blacky = textdir1 = textdir2 = dir = select = fade = state = wait = 0;
    factor = 0;
    on = 1;
    c_amount = 180;
    width = display_get_width();
    makeLayer();
    if (surface_set_target(global.surf1)) {
        draw_clear_alpha(c_black, 0);
        surface_reset_target();
    }
    // Checked once, at creation: with no letter found the puzzle item is greyed and skipped for as
    // long as this menu lives.
    test = noLetterFound() ? 1 : 0;
    for (int i = 0; i < 4; ++i) choice[i] = text(133 + i);
}

bool objPause::restartRefused() const { return global.perehod == 1; }

// ---- input

void objPause::down() {
    if (on == 0 || fade == 1) return;
    select = select >= 3 ? 0 : select + 1;
    // The order of the two skips matters. Going down from Resume with both middle items
    // unavailable, the first passes Puzzle on to Restart and the second passes Restart on to Quit.
    // Going up, the tests run the other way round.
    if (select == Puzzle && test == 1) select = Restart;
    if (select == Restart && restartRefused()) select = Quit;
}

void objPause::up() {
    if (on == 0 || fade == 1) return;
    select = select <= 0 ? 3 : select - 1;
    if (select == Restart && restartRefused()) select = Puzzle;
    if (select == Puzzle && test == 1) select = Resume;
}

void objPause::confirm() {
    if (state != 0) return;
    switch (static_cast<int>(select)) {
        case Resume:
            if (fade == 1) return;
            global.paused = 1;
            // The menu closes only after the bars are fully in; an earlier press leaves it open.
            // The exact comparison works because drawing clamps `blacky` to 1.
            if (blacky == 1) on = 0;
            break;
        case Puzzle:
            // `on` = 2 sends the texts out while the bars stay, and `state` = 1 blocks further
            // confirms and backs.
            on = 2;
            state = 1;
            break;
        case Restart:
            if (!restartRefused()) custom_game_load("restart.dat");
            break;
        case Quit:
            // This just starts the fade; drawing restarts the game when the fade is done.
            if (on == 1) fade = 1;
            break;
    }
}

void objPause::back() {
    if (state != 0) return;
    global.paused = 1;
    if (blacky == 1) on = 0;
}

void scrXboxPauseStart(objPause& self) { self.confirm(); }
void scrXboxPauseBack(objPause& self) { self.back(); }
void scrXboxPauseUp(objPause& self) { self.up(); }
void scrXboxPauseDown(objPause& self) { self.down(); }

// Enter, Space and Escape act on every path: a player on the keyboard could not leave the menu otherwise,
// since the touch controller keeps the pad path on.
void objPause::keyPressed(int key) {
    if (key == vk::enter || key == vk::space) confirm();
    if (key == vk::escape) back();
}

void objPause::globalMousePressed(int button) {
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Left)) confirm();
}

// Converts a GUI position to room units and gives the item there, or -1 for a miss or an
// unavailable item.
int objPause::itemAt(double gx, double gy) const {
    const double gw = display_get_gui_width(), gh = display_get_gui_height();
    if (gw <= 0 || gh <= 0) return -1;
    const double w = room_width(), h = room_height();
    const double rx = gx / gw * w, ry = gy / gh * h;
    // Each item's row, 20 units high, across the middle where the items stand in every language.
    if (std::abs(rx - w / 2) > 90) return -1;
    // Row i is centred on h / 2 + 20·i, where its text is drawn. A tap 25 below the middle gives
    // (25 + 10) / 20 = 1.75, so item 1.
    const int i = static_cast<int>(std::floor((ry - (h / 2 - 10)) / 20));
    if (i < Resume || i > Quit) return -1;
    if ((i == Puzzle && test == 1) || (i == Restart && restartRefused())) return -1;
    return i;
}

// With the touch controls on, a tap on an item chooses it. A finger a control takes is not a tap.
void objPause::tapItems() {
    // Taps count once the texts have all but arrived: `factor` passes 0.99 on the 17th step of the
    // slide, at 170 degrees.
    if (on != 1 || fade == 1 || state != 0 || factor < 0.99) return;
    if (!touchControlsShown()) return;
    for (int f = 0; f < kTouchFingers; ++f) {
        if (!device_mouse_check_button_pressed(f)) continue;
        const double gx = device_mouse_x_to_gui(f), gy = device_mouse_y_to_gui(f);
        if (touchControlAt(gx, gy)) continue;
        const int i = itemAt(gx, gy);
        if (i < 0) continue;
        select = i;
        confirm();
        // The first finger on an item wins, so two fingers cannot confirm twice in one step.
        return;
    }
}

void objPause::step() {
    tapItems();
    const double sy = leftthumb_y(0);
    if (latchPress(presstart, checkbutton(0, getid(11)) >= 1)) scrXboxPauseStart(*this);
    if (latchPress(pressback, checkbutton(0, getid(6)) >= 1 || checkbutton(0, 12) >= 1)) scrXboxPauseBack(*this);
    if (latchPress(pressup, sy > kStickPush)) scrXboxPauseUp(*this);
    if (latchPress(pressdown, sy < -kStickPush)) scrXboxPauseDown(*this);
    if (wait > 0) wait -= 1;
    const ControlsGlobals& c = global;
    const auto held = [](const std::string& bound, int arrow) {
        const int k = keyCode(bound);
        // The arrow keys work whatever keys are bound.
        return (k > 0 && keyboard_check(k)) || keyboard_check(arrow);
    };
    if (wait == 0 && held(c.upkey, vk::up)) {
        up();
        wait = 3;
    } else if (wait == 0 && held(c.downkey, vk::down)) {
        down();
        wait = 3;
    }
    if (on == 1) {
        // The texts ease in over 18 steps, from 0 to 180 degrees in tens.
        textdir2 = std::min(180.0, textdir2 + 10);
        factor = 0.5 - 0.5 * geo::dcos(textdir2);
    } else {
        // Going out, `factor` falls in a straight line past 0 to −0.4, which carries the texts 260
        // × 1.4 = 364 units aside.
        factor = std::max(-0.4, factor - 0.05);
        // The condition stays true on later steps, so the existence test keeps a second puzzle
        // from being made.
        if (factor <= -0.4 && on == 2 && !instance_exists(obj<objPuzzle>())) world().create<objPuzzle>(x, y);
    }
}

// ---- drawing

void objPause::renderText() {
    makeLayer();
    if (!surface_set_target(global.surf1)) return;
    draw_clear_alpha(c_black, 0);
    const double w = room_width(), h = room_height();
    custom_draw_set_font(22);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    const std::string title = uiText(UiText::Paused);
    double tx = w / 2 - string_width(title) / 2;
    // The title appears letter by letter: at `factor` 0.5 three letters show, and below 0 none.
    const int shown = std::clamp(static_cast<int>(6 * factor), 0, 6);
    for (int i = 0; i < shown; ++i) {
        // Letters are cut by byte and six are expected, so the title must be six single-byte
        // characters to show whole.
        const std::string letter = title.substr(i, 1);
        // Each letter is a stack of 1 to 9 copies, each higher and larger than the last.
        // Neighbours are 60 degrees apart, so the six letters hold one full wave.
        const int n = static_cast<int>(5 + 4 * geo::dcos(textdir1 + 60 * i));
        for (int k = 0; k < n; ++k) {
            draw_set_colour(merge_colour(kTeal, c_white, std::min(1.0, 0.1 * k)));
            draw_text_transformed(tx, 0.35 * h - 0.5 * k, letter, 1 + 0.01 * k, 1 + 0.01 * k, 0);
        }
        tx += string_width(letter);
    }
    textdir1 -= 4;

    custom_draw_set_font(15);
    const bool ru = currentLanguageCode() == "ru";
    draw_set_halign(ru ? fa_center : fa_left);
    const double ix = ru ? w / 2 : w / 2 - 56;
    const double cycle = 0.5 + 0.5 * geo::dcos(2 * dir);
    for (int i = 0; i < 4; ++i) {
        // Items 1 and 3 come in from the right and leave to the left; 0 and 2 the other way.
        const bool odd = i % 2 == 1;
        const double side = (on == 1) == odd ? 1 : -1;
        const double x = ix + side * 260 * (1 - factor), y = h / 2 + 20 * i;
        const std::string& s = choice[static_cast<std::size_t>(i)];
        if (i == static_cast<int>(select)) {
            // The selected item is smeared to the right in 1 to 11 copies, turning from magenta
            // towards white.
            const int n = static_cast<int>(6 + 5 * geo::dcos(2 * dir));
            for (int k = 0; k < n; ++k) {
                draw_set_colour(merge_colour(kMagenta, c_white, std::min(1.0, 0.085 * k)));
                draw_text(x + k, y, s);
            }
            continue;
        }
        const bool unavailable = (i == Puzzle && test == 1) || (i == Restart && restartRefused());
        const int tint = unavailable ? kDarkGrey : kCyan;
        draw_set_colour(merge_colour(c_white, tint, cycle));
        draw_text(x + 1, y + 1, s);
        draw_set_colour(merge_colour(c_white, tint, 1 - cycle));
        draw_text(x, y, s);
    }
    draw_set_colour(c_white);
    // Alignment and render target outlast this method, so both are put back before anything else
    // is drawn.
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    surface_reset_target();
}

void objPause::draw() {
    // The surface is rendered before any drawing to the screen, because rendering switches the
    // target.
    renderText();
    const double w = room_width(), h = room_height();
    // The counters run with or without the picture, so that a missing screenshot never holds the menu shut.
    if (on == 1 || on == 2) {
        blur = std::min(1.0, blur + 0.1);
        blacky = std::min(1.0, blacky + 0.05);
    } else {
        blur = std::max(0.0, blur - 0.05);
        blacky = std::max(0.0, blacky - 0.05);
        if (blacky <= 0) {
            // The picture and its file are no longer needed once the bars are gone. Clearing the
            // handle keeps later tests from finding a deleted sprite.
            if (sprite_exists(global.sprite)) sprite_delete(global.sprite);
            global.sprite = SpriteId{};
            save_area().remove("pause.bmp");
            room_goto(global.lastroom);
            return;
        }
    }
    if (sprite_exists(global.sprite)) {
        const int tint = merge_colour(kRed, kCyan, 0.5 + 0.5 * geo::dcos(dir));
        // Two translucent copies circle opposite each other, at most half a unit from the centre,
        // so the blur grows out of a still picture.
        const double ox = 0.5 * blur * geo::dcos(1.35 * dir), oy = -0.5 * blur * geo::dsin(1.35 * dir);
        dir += 2;
        const bool narrow = width < 1200;
        const double xs = narrow ? lowres : sprx, ys = narrow ? lowres : spry;
        const int blend = merge_colour(c_white, tint, 0.5 * blur);
        draw_sprite_ext(global.sprite, 0, ox, oy, xs, ys, 0, blend, 0.8 + 0.2 * geo::dcos(dir));
        draw_sprite_ext(global.sprite, 0, -ox, -oy, xs, ys, 0, blend, 0.8 - 0.2 * geo::dcos(dir));
    } else {
        // The text's pulse uses this angle too, so it must advance without a picture.
        dir += 2;
    }
    if (surface_exists(global.surf1)) {
        const int s = global.surf1;
        // Four black copies, one unit off in each direction, outline the texts.
        draw_surface_ext(s, -1, 0, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 1, 0, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 0, 1, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 0, -1, 1, 1, 0, c_black, 1);
        draw_surface(s, 0, 0);
    }
    if (fade == 1) {
        // The fade takes 36 draws, 180 to 0 by 5. Volume starts from the level the blur already
        // set: with full blur it goes from 0.5 to 0.25 at the halfway point of 90.
        c_amount = std::max(0.0, c_amount - 5);
        sxeasy_setVolume(c_amount * (1 - 0.5 * blur) / 180);
        const double q = 0.5 + 0.5 * geo::dcos(c_amount);
        // With subtractive blending black leaves the picture and white blacks it out. `r` colours
        // the left edge and is white by the halfway point; `l` colours the right edge and gets
        // there at the end, so the darkness spreads from left to right.
        const int l = merge_colour(c_black, merge_colour(kCyan, c_white, q), q);
        int r = c_white;
        if (c_amount > 90) {
            const double s = std::abs(geo::dsin(c_amount));
            r = merge_colour(c_black, merge_colour(kMagenta, c_white, s), s);
        }
        draw_set_blend_mode(bm_subtract);
        draw_rectangle_colour(-10, -10, w + 10, h + 10, r, l, l, r, false);
        draw_set_blend_mode(bm_normal);
        if (c_amount <= 0) {
            sxeasy_stop();
            sxeasy_setVolume(0);
            sxeasy_close();
            realcleanmem();
            game_restart();
            return;
        }
    } else {
        // Music drops to half volume as the blur comes in and rises back to full as the menu
        // closes.
        sxeasy_setVolume(1 - 0.5 * blur);
    }
    drawVignette();
    // The bars come last, over the fade and the vignette, and are 44 units high when fully in.
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, 44 * blacky, false);
    draw_rectangle(0, h - 44 * blacky, w, h, false);
    draw_set_colour(c_white);
}

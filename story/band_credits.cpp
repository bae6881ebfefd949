/*
 * Runs nine timed cards of text under a pulsing heading, over an animated sea and sun, and then
 * ends the program. step() is the clock: i counts the steps of a card, current the cards, and it
 * renders the heading and card into the text layer. draw() paints the scene, lays that layer over
 * it and adds the fade and the black bars. Escape, the pad and the closing bars all meet in fade:
 * once it is 1, draw() fades picture and music out and calls scrEndGame().
 */
#include "story/band_credits.hpp"

#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "progression/score_screens.hpp"
#include "progression/screen_parts.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBandCredits)

namespace {

// The same in every language.
constexpr const char* kHeading = "SOUNDTRACK PERFORMED BY";
constexpr const char* kBand[] = {"ODESSA VANTREL", "MARRIK SOLVEN",  "THE HALVORNE TAPES",
                                 "PELLA DURANSKI", "JOREN ASKVIST",  "NEON KALVERO",
                                 "TIBOR WELLANDT", "LUCE MARAVEL",   "& THE SALTGRAVE SIX"};
// Must match the number of entries in kBand, since drawCard() indexes the band with every value of
// current below it.
constexpr int kCards = 9;
constexpr double kCardSteps = 80;
constexpr int kRed = 255, kDarkRed = 128, kDarkGrey = 4210752, kOrange = 4235519, kPurple = 8388736;

double w() { return room_width(); }
double h() { return room_height(); }

}  // namespace

void objBandCredits::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    title.clear();
    band.assign(std::begin(kBand), std::end(kBand));
    // Counting from -30 gives the heading a lead-in: its copies start about 300 pixels out and
    // close 10 pixels a step. The first card draws nothing until i is above 0, as its trail length
    // is negative or zero.
    i = -30;
    current = 0;
    addx = 0;
    blackx = 30;
    fade = 0;
    c_amount = 0;
    dir = 0;
    screens::remakeTextLayer();
}

void objBandCredits::step() {
    if (global.xbox == 1) {
        const bool held = checkbutton(0, getid(5)) >= 1 || checkbutton(0, getid(6)) >= 1;
        if (latchPress(presstart, held)) scrXboxBandCreditsStart(*this);
    }
    title = kHeading;
    if (i <= 0) addx = std::abs(10 * i);
    // After the last card the copies part by 10 pixels a step. The maximum keeps them apart when i
    // falls back to 1 at the next card boundary.
    if (current > 8) addx = std::max(addx, 10 * i);
    const bool layer = screens::beginTextLayer();
    if (layer) drawHeading();
    dir += 4;
    // The clock moves even when there is no text layer to draw on, so the timing of the ending
    // does not depend on it. From 1 to 80, each card lasts 80 steps.
    if (i < kCardSteps) {
        i += 1;
    } else {
        current += 1;
        i = 1;
    }
    if (layer) {
        if (current < kCards) drawCard();
        screens::endTextLayer();
    }
}

// Two copies that meet from either side while the cards run and part again after them.
void objBandCredits::drawHeading() const {
    custom_draw_set_font(6);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    const double inner = 0.5 + 0.5 * geo::dcos(3.26 * dir);
    const int deep = merge_colour(kDarkRed, c_black, inner);
    const int a = merge_colour(kRed, deep, 0.5 + 0.5 * geo::dcos(1.5 * dir));
    // A quarter cycle apart from the first, so the two copies do not brighten together.
    const int b = merge_colour(kRed, deep, 0.5 + 0.5 * geo::dcos(1.5 * dir + 90));
    draw_text_colour(w() / 2 - addx, h() * 0.35 - 16, title, a, a, a, a, 1);
    draw_text_colour(w() / 2 + 1 + addx, h() * 0.35 - 15, title, b, b, b, b, 1);
}

// Every letter of the card leaves a trail of up to twenty copies streaming away from the bottom centre,
// growing, turning and whitening: the trail grows for twenty steps, runs outward for forty and shrinks from
// its inner end for the last twenty.
void objBandCredits::drawCard() const {
    const auto& text = band[static_cast<std::size_t>(current)];
    custom_draw_set_font(1);
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    // The copies run from start up to start + times: at i = 10 they are 0 to 9, at 40 they are 20
    // to 39, and at 70 they are 50 to 59, the outer end having stopped.
    const double times = i > 60 ? kCardSteps - i : std::min(i, 20.0);
    const double start = std::max(0.0, i - 20);
    // Letters are drawn one by one, so the centred line is rebuilt by hand from the left edge and
    // each letter's width.
    double left = w() / 2 - string_width(text) / 2;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const std::string letter(1, text[k]);
        const double lw = string_width(letter);
        const double cx = left + lw / 2;
        left += lw;
        // A letter at the centre has a direction of 90 and neither drifts sideways nor turns. One
        // at 70 degrees has turned -5 degrees by the copy e = 50.
        const double mydir = point_direction(w() / 2, h(), cx, h() / 2);
        for (double e = start; e < start + times; e += 1) {
            const int c = merge_colour(kRed, c_white, 0.0125 * e);
            draw_text_transformed_colour(cx + e * geo::dcos(mydir), h() / 2 - 16 - 0.6 * e * geo::dsin(mydir), letter,
                                         1 + 0.005 * e, 1 + 0.01 * e, (mydir - 90) * 0.005 * e, c, c, c, c, 1);
        }
    }
}

// The rows roll from the horizon towards the viewer, widening and reddening.
void objBandCredits::drawWaves() const {
    for (objWave* wave : world().all<objWave>()) {
        // Width, height and distance all come from y: at 100 a row is three times as wide, at full
        // height and 150 pixels below the middle of the room. At or above 0 the height is zero, so
        // a row sent back to -30 stays unseen until it comes forward again.
        wave->image_xscale = 1 + 0.02 * wave->y;
        wave->image_yscale = wave->y > 0 ? 0.01 * wave->y : 0;
        wave->image_blend = wave->y < 0 ? c_black : merge_colour(c_black, kRed, wave->y / (h() + 32));
        const SpriteId s = wave->sprite_index.valid() ? wave->sprite_index : sprWave;
        const double half = sprite_get_width(s) / 2.0 * wave->image_xscale;
        const double wy = h() / 2 + 0.5 * wave->y * wave->image_xscale;
        for (std::size_t k = 0; k < wave->index.size(); ++k) {
            const double frame = std::floor(wave->index[k]);
            for (const double side : {-1.0, 1.0})
                draw_sprite_ext(s, frame, wave->x + side * static_cast<double>(k) * half, wy, wave->image_xscale,
                                wave->image_yscale, wave->image_angle, wave->image_blend, wave->image_alpha);
            wave->index[k] += 0.1;
        }
        if (wave->y < h() + 60) wave->y += 0.5;
        else wave->y = -30;
    }
}

void objBandCredits::draw() {
    World& wd = world();
    if (wd.views_enabled()) wd.views()[0].angle = 2 * geo::dcos(0.2 * dir);
    // The sky, each corner flickering on its own.
    const auto top = [] { return merge_colour(c_black, kDarkGrey, 0.1 + random(0.1)); };
    const auto bottom = [] { return merge_colour(c_black, kDarkRed, random(0.1)); };
    const int c1 = top(), c2 = top(), c3 = bottom(), c4 = bottom();
    draw_rectangle_colour(-30, -30, w() + 30, h() + 30, c1, c2, c3, c4, false);
    // The sun and its glow.
    draw_set_blend_mode(bm_add);
    draw_circle_colour(w() / 2, h() / 3, 192 + 16 * geo::dcos(0.1 * dir), kDarkRed, c_black, false);
    draw_set_blend_mode(bm_normal);
    const int sun = merge_colour(kRed, kOrange, 0.6 + 0.2 * geo::dcos(3 * dir));
    draw_circle_colour(w() / 2, h() / 3, 8, sun, sun, false);
    // The sea.
    const int deep = merge_colour(merge_colour(kPurple, kDarkRed, 0.7 + 0.3 * geo::dcos(0.1 * dir)),
                                  merge_colour(c_black, kOrange, 0.05 + 0.02 * geo::dcos(0.14 * dir)),
                                  0.85 + 0.05 * geo::dcos(0.3 * dir));
    draw_rectangle_colour(-30, h() / 3, w() + 30, h() + 30, c_black, c_black, deep, deep, false);
    drawWaves();
    screens::composeTextLayer();

    const double vw = wd.views_enabled() ? wd.views()[0].w : w(), vh = wd.views_enabled() ? wd.views()[0].h : h();
    // From here on the origin is the view's corner with no tilt, so the wash and the bars cover
    // the view exactly and do not rock with the scene.
    d3d_set_projection_ortho(0, 0, vw, vh, 0);
    bool over = false;
    if (fade == 0) {
        // The picture comes in over 18 draws and goes out over 36, starting from whatever amount
        // it had reached, so leaving during the fade-in does not jump.
        if (c_amount < 180) c_amount = std::min(180.0, c_amount + 10);
        drawFadeWash(c_amount, false, vw, vh);
    } else if (c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
        sxeasy_setVolume(c_amount / 180);
        drawFadeWash(c_amount, true, vw, vh);
    } else {
        drawFadeWash(0, true, vw, vh);
        // The end is only noted here, so that this last frame is completed before scrEndGame()
        // runs.
        over = true;
    }
    if (current > kCards) {
        // The distance above 29 grows by a twentieth each draw, from 1 at the start to 121, which
        // takes about a hundred draws. A starting value of 29 would never move. The bars wait
        // until current is 10, one empty card length after the last name.
        if (blackx < 150) blackx += 0.05 * (blackx - 29);
        else fade = 1;
    }
    draw_set_colour(c_black);
    draw_rectangle(0, 0, vw, blackx, false);
    draw_rectangle(0, vh - blackx, vw, vh, false);
    draw_set_colour(c_white);
    drawVignette();
    if (over) scrEndGame();
}

void objBandCredits::keyPressed(int key) {
    // With the pad in use the key does nothing, and step() takes the pad's buttons instead.
    if (key == vk::escape && global.xbox == 0) fade = 1;
}

void scrXboxBandCreditsStart(objBandCredits& self) { self.fade = 1; }

void scrEndGame() {
    SaveArea& save = save_area();
    // This file stays when the pad is in use, while the three markers below are removed in either
    // case.
    if (save.exists("xbox") && global.xbox == 0) save.remove("xbox");
    for (const char* marker : {"steamon", "steamoff", "alienware"})
        if (save.exists(marker)) save.remove(marker);
    if (global.steamon == 1) {
        // The shutdown call comes while the library is still loaded, so the two lines cannot
        // change places.
        SteamShutdown();
        steamdll_free();
    }
    if (global.xbox == 1) dllfree();
    if (global.alienware == 1) scrAlienWareFree();
    sxeasy_close();
    sleep(250);
    iosGameEnd();
    game_end();
}

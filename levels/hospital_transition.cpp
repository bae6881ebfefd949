/*
 * Records the finished chapter at once on creation, then runs a timed scene wholly from draw,
 * there being no step method. Each draw paints sky, scenery, fade, snow and bars in that order,
 * and the bars' sequence doubles as the scene's clock: when its last step is done, the next room
 * is entered.
 */
#include "levels/hospital_transition.hpp"

#include <algorithm>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/title_cards.hpp"
#include "progression/progress_files.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objHospitalTransition)

namespace {

constexpr int kHospitalChapter = 12;
constexpr double kTopGrade = 15;

// The bars' sequence: each step moves the bars by `by` a frame until they reach `until` (from above when
// `by` is negative), then hands over to the next; the narrowest one holds a while first.
struct BarStep {
    double by, until;
};
// Starting from 129, the first step takes 76 draws to reach 110 and the second 30 more to reach
// 140. With the hold, the whole sequence lasts about 890 draws, which sets the length of the
// scene.
constexpr BarStep kBars[] = {{-0.25, 110}, {1, 140}, {-0.5, 60}, {1, 140},
                             {-0.25, 80},  {0.5, 140}, {-0.25, 119}, {0.5, 140}};
constexpr std::size_t kHoldingStep = 2;

}  // namespace

void objHospitalTransition::create() {
    dir = random(360);
    c_amount = 0;
    for (int i = 0; i < 5; ++i) world().create<objHouseReturn>(random(room_width()), 0);
    PalmRow palms;
    palms.plant();
    palmx = palms.x;
    palmindex = palms.index;
    sxeasy_stop();
    sxeasy_setVolume(1);
    sxeasy_play("MarrowIntro.mp3");
    alpha = random(1);
    state = 0;
    blackx = 129;
    wait = 60;
    const int next = scrGetCurrentLevel();
    if (next >= 0 && static_cast<std::size_t>(next) < global.levels.size())
        global.levels[static_cast<std::size_t>(next)] = 1;
    if (static_cast<std::size_t>(kHospitalChapter) < global.grade.size())
        global.grade[kHospitalChapter] = kTopGrade;
    // Saving comes last so that both the opened level and the grade are in the file.
    scrSaveUnlocked();
}

void objHospitalTransition::bars() {
    const auto s = static_cast<std::size_t>(state);
    if (s >= std::size(kBars)) return;
    const BarStep& b = kBars[s];
    // Checking for arrival before moving keeps the bars still during the hold; otherwise they
    // would go on shrinking past 60 while `wait` runs down.
    const bool reached = b.by < 0 ? blackx <= b.until : blackx >= b.until;
    if (!reached) {
        blackx += b.by;
        if (b.by < 0 ? blackx > b.until : blackx < b.until) return;
    }
    if (s == kHoldingStep && wait > 0) {
        wait -= 1;
        if (wait > 0) return;
    }
    if (s + 1 < std::size(kBars)) state += 1;
    else custom_room_goto(rmSequence13Downstairs);
}

void objHospitalTransition::draw() {
    dir += 0.25;
    const View v = world().views()[0];
    const int top = merge_colour(c_red, 4235519, 0.7 + 0.25 * geo::dcos(dir));
    const int bottom = merge_colour(merge_colour(c_yellow, c_white, 0.5), c_fuchsia, 0.2);
    draw_rectangle_colour(v.x, v.y + 60, v.x + v.w, v.y + v.h - 60, top, top, bottom, bottom, false);

    // The view rolls up to 3.5 degrees either way, once every 360 draws. Only the houses and palms
    // are drawn tilted, so the projection is set level again before the fade.
    d3d_set_projection_ortho(v.x, v.y, v.w, v.h, 3.5 * geo::dcos(4 * dir));
    drawHouses(c_black);
    PalmRow palms;
    // The row is rebuilt from the stored fields for each draw, and its moved positions must be
    // copied back or the palms would stand still.
    palms.x = palmx;
    palms.index = palmindex;
    palms.drawAndMove(true, 2);
    palmx = palms.x;
    palmindex = palms.index;
    d3d_set_projection_ortho(v.x, v.y, v.w, v.h, 0);

    if (c_amount < 180) {
        c_amount = std::min(180.0, c_amount + 10);
        drawFadeWash(c_amount, false, room_width(), room_height());
    }
    bars();

    // The strength wanders by at most 0.05 a draw. It blends from black, which adds nothing in
    // additive mode, so at 0 the snow vanishes.
    alpha = std::clamp(alpha + 0.05 - random(0.1), 0.0, 1.0);
    draw_set_blend_mode(bm_add);
    draw_sprite_tiled_ext(sprNoise, dir, 0, 0, 1, 1,
                          merge_colour(c_black, make_colour_hsv(random(255), random(255), random(255)), alpha), 1);
    draw_set_blend_mode(bm_normal);

    draw_set_colour(c_black);
    draw_rectangle(0, 0, room_width() + 100, blackx, false);
    draw_rectangle(0, room_height() - blackx, room_width() + 100, room_height() + 100, false);
    draw_set_colour(c_white);
    drawVignette();
}

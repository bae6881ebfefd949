// The grading and details screen: the chapter's grade, its records, its bonuses one by one and the play
// style they make; then the way on to the unlock screens or the next chapter.
#include <algorithm>
#include <cmath>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/store_platform.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/chapter_table.hpp"
#include "progression/progress_files.hpp"
#include "progression/score.hpp"
#include "progression/score_screens.hpp"
#include "progression/screen_parts.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"
#include "text/ui_text.hpp"

using namespace vm;
using namespace screens;

VM_REGISTER(objScoreDetails)
VM_REGISTER(objWave)
VM_REGISTER(objSunSparkle)

namespace {

constexpr int kColumn = 13;  // revealed entries shown above the incoming one

// Grows the list with zeros up to the entry, so even a read can lengthen it; a negative index
// means entry 0. The reference is good only until the same list grows again.
double& at(std::vector<double>& v, double i) {
    const auto k = static_cast<std::size_t>(std::max(0.0, i));
    if (v.size() <= k) v.resize(k + 1, 0.0);
    return v[k];
}

}  // namespace

// The order sets the priority: masks come before weapons. A score of 5000 with grade number 7 and
// the mask not owned gives MaskUnlock; at 4999 only a mask already waiting in newmasks does. A
// currentmask beyond the list counts as not owned.
AfterGrading afterGrading(double score, int gradeNumber) {
    const auto mask = static_cast<std::size_t>(std::max(0.0, global.currentmask));
    const bool maskOwned = mask < global.masks.size() && global.masks[mask] == 1;
    if ((score >= 5000 && !maskOwned && gradeNumber >= 7) || global.newmasks > 0) return AfterGrading::MaskUnlock;
    if (global.newguns > 0) return AfterGrading::WeaponUnlock;
    return AfterGrading::Chain;
}

void objWave::create() {
    x = room_width() / 2;
    for (double& i : index) i = irandom(3);
    dir = 0;
}

void objSunSparkle::create() {
    sprite_index = sprSunSparkle;
    // irandom includes its upper bound, hence the minus one. The random first frame and speed keep
    // the glints from blinking in step.
    image_index = irandom(sprite_get_number(sprSunSparkle) - 1);
    image_speed = 0.1 + random(0.1);
    depth = -5;
}

void objScoreDetails::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    remakeTextLayer();
    // A copy of its own, because step() clears global.bonuslist before the room changes while
    // draw() still reads this list.
    list = global.bonuslist;
    bonuses.clear();
    for (const std::string& b : list) bonuses += b + "#";

    level = currentChapterTitle();
    time = global.time;
    myscore = global.myscore;
    // An empty title, from a key that is no chapter's, gets the default maximum of 40000.
    maxpoints = scrGetMaxpoints(level);
    skillpoints = global.myscore;
    grade = gradeFor(skillpoints, maxpoints);
    lastgrade = grade;

    // Numbers run from 1 and the lists from 0, so chapter 1 is stored in entry 0. A room that is
    // no chapter also yields 1 and shares that entry.
    const int n = chapterNumberOfKey(global.sequence);
    global.currentlevel = n;
    const int g = scrGradeToNumber(grade);
    double& best = at(global.grade, n - 1);
    // The stored grade only goes up: with 9 on record a new 7 leaves it at 9, while
    // global.lastgrade still becomes 7.
    if (g > best) best = g;
    double& high = at(global.highscore, n - 1);
    if (skillpoints > high) high = skillpoints;
    // Read after the record is raised, so a new best shows in the header at once.
    highscore = high;
    global.lastgrade = g;
    // The enum value is the index into the style texts, so both must keep the same order.
    style = uiText(UiText::PlayStyles, static_cast<std::size_t>(playStyle(bonuses)));

    // A wedge of glints narrowing down the sea under the sun.
    for (int i = 0; i < 64; ++i) {
        // Row 0 gets 6 glints across 128 px, about the width of the sun; row 59 gets its last one
        // (0.5 rounds to 1) and rows 60 to 63 none.
        const double count = (64 - i) * 0.1;
        for (int k = 0; k < static_cast<int>(std::round(count)); ++k)
            world().create<objSunSparkle>(room_width() / 2 - 64 + i + random(128 - 2 * i), 0.6 * room_height() + i);
    }
    housex = 0;
    dir = random(360);
    fade = 0;
    c_amount = 0;
}

// A press counts only once the grade is shown, as the mouse path in step() also demands, so the
// count cannot be skipped.
void scrXboxScoreDetailsStart(objScoreDetails& self) {
    if (self.gradeon == 1) self.fade = 1;
}

void objScoreDetails::step() {
    SteamRunCallbacks();
    if (global.xbox == 1) {
        if (startPress(presstart)) scrXboxScoreDetailsStart(*this);
    } else if (mouse_check_button(MouseButton::Left) && gradeon == 1) {
        fade = 1;
    }

    const auto size = static_cast<double>(list.size());
    // From 0, ten steps bring dir to 180 and the eleventh reveals the next entry, so each bonus
    // takes 11 steps. The random start shortens only the first one.
    if (dir < 180) {
        dir += 18;
    } else {
        if (current < size) current += 1;
        dir = 0;
    }
    // With no bonuses this holds from the first step. The word slides in 10 px a step, and gradeon
    // then lets the achievement, the grade check and the flash happen just once.
    if (current >= size) {
        if (gradex < room_width() - 120) {
            gradex += 10;
        } else if (gradeon == 0) {
            gradeon = 1;
            if (grade == "A+") SteamSetAchievement("ACH_ACED_IT");
            scrCheckGrades();
            alpha = 1;
        }
    }
    if (alpha > 0) alpha -= 0.1;
    dir2 += 0.25;
    cdir += 4;
    housex -= 0.05;
    if (housex <= -144) housex += 144;

    // Worked out before the fade, because the music is faded only on the way to another chapter;
    // it plays on into the unlock screens.
    const bool toUnlock = afterGrading(skillpoints, scrGradeToNumber(grade)) != AfterGrading::Chain;
    if (fade == 0) {
        c_amount = std::min(180.0, c_amount + 10);
        return;
    }
    if (c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
        if (!toUnlock) sxeasy_setVolume(c_amount / 180);
        // The step that brings c_amount to 0 falls through and leaves the room. From 180 that
        // takes 36 steps, twice as long as the opening.
        if (c_amount > 0) return;
    }
    // The chapter after this one opens in the chapter select.
    at(global.levels, chapterNumberOfKey(global.sequence)) = 1;
    RoomId next;
    switch (afterGrading(skillpoints, scrGradeToNumber(grade))) {
        case AfterGrading::MaskUnlock: next = rmUnlock; break;
        case AfterGrading::WeaponUnlock: next = rmWeaponUnlock; break;
        case AfterGrading::Chain: next = nextChapterRoom(song); break;
    }
    global.bonuslist.clear();
    // Only the way to the next chapter changes the song, resets the score and saves here; the
    // unlock screens are entered with the score still standing. The levels entry is set above,
    // before the save.
    if (next != rmUnlock && next != rmWeaponUnlock) {
        sxeasy_stop();
        sxeasy_setVolume(0);
        sxeasy_play(song);
        scrResetScore();
        scrSaveUnlocked();
    }
    custom_room_goto(next);
    fade = 2;  // the room change is on its way; nothing runs twice
}

void objScoreDetails::draw() {
    const double w = room_width(), h = room_height(), horizon = 0.6 * h;
    drawSky(dir2, 40);
    const int sun = merge_colour(c_orange, c_yellow, 0.5 + 0.5 * geo::dcos(dir2 * 4));
    const int scene = merge_colour(skyColour(dir2), sun, 0.5);
    // Both discs are centred on the horizon; the sea drawn afterwards covers their lower halves
    // and leaves a setting sun.
    draw_circle_colour(w / 2, horizon, 63, sun, sun, false);
    draw_circle_colour(w / 2, horizon, 60, c_yellow, sun, false);
    // The sea below the horizon.
    draw_rectangle_colour(0, horizon, w, h - 40, scene, scene, make_colour_rgb(30, 0, 40), make_colour_rgb(30, 0, 40),
                          false);
    for (objWave* wave : world().all<objWave>()) {
        const int c = merge_colour(scene, c_white, 0.5 + 0.5 * geo::dcos(wave->dir));
        draw_sprite_ext(sprWave, wave->index[0], wave->x, wave->y, wave->image_xscale, wave->image_yscale,
                        wave->image_angle, c, wave->image_alpha);
    }
    // Three rows of houses along the horizon, the far ones palest.
    const double shifts[3] = {housex * 0.666, housex * 0.333, housex};
    const double tints[3] = {0.75, 0.5, 0.25};
    for (int row = 0; row < 3; ++row) {
        const int c = merge_colour(c_black, scene, tints[row] * 0.6);
        for (int i = 0; i < 11; ++i)
            draw_sprite_ext(sprHouseSilhouettes, row == 0 ? 1 : 0, shifts[row] + 48 * i * 1.3 + row * 17, horizon + 1,
                            1, 1, 0, c, 1);
    }
    draw_set_colour(c_black);
    draw_rectangle(0, h - 40, w, h, false);
    draw_set_colour(c_white);

    if (beginTextLayer()) {
        // Header: the chapter, its time, the score and the best.
        draw_set_colour(make_colour_rgb(90, 0, 0));
        for (int i = 0; i < 7; ++i) draw_line(0, 12 + 3 * i, w, 12 + 3 * i);
        custom_draw_set_font(9);
        // The two colours run in opposite phase: at cdir 0 the text is aqua over white, at 180
        // white over aqua.
        const int a = merge_colour(c_white, c_aqua, 0.5 + 0.5 * geo::dcos(cdir)),
                  b = merge_colour(c_aqua, c_white, 0.5 + 0.5 * geo::dcos(cdir));
        const auto twice = [&](double x, double y, const std::string& s) {
            draw_text_colour(x + 1, y + 1, s, b, b, b, b, 1);
            draw_text_colour(x, y, s, a, a, a, a, 1);
        };
        draw_set_valign(fa_top);
        draw_set_halign(fa_left);
        twice(12, 8,
              uiText(UiText::GradeLevel) + "\"" + level + "\"#" + uiText(UiText::GradeTime) +
                  number(std::floor(time / 60)) + uiText(UiText::GradeSeconds));
        draw_set_halign(fa_right);
        twice(w - 12, 8,
              uiText(UiText::GradeHighscore) + number(highscore) + "#" + uiText(UiText::GradeScore) + number(myscore));
        if (gradeon == 1) {
            draw_set_halign(fa_center);
            twice(w / 2, 8, uiText(UiText::GradePlayStyle));
            draw_text_colour(w / 2, 8 + string_height("A"), "\"" + style + "\"", c_lime, c_lime, c_lime, c_lime, 1);
        }
        // The bonus column, newest at the bottom.
        draw_set_halign(fa_right);
        draw_set_valign(fa_middle);
        const auto shown = static_cast<int>(current);
        if (shown < static_cast<int>(list.size())) {
            custom_draw_set_font(2);
            // Swells from 1 copy to 20 at 90 degrees and back. After the random start dir can end
            // a round past 180, say at 197, where the sine is negative; without fabs the count
            // would drop below 1.
            const int copies = 1 + static_cast<int>(std::fabs(19 * geo::dsin(dir)));
            for (int k = 0; k < copies; ++k) {
                const int c = merge_colour(c_orange, c_yellow, static_cast<double>(k) / copies);
                draw_text_transformed_colour(w - 50, 210 - 0.5 * k, list[static_cast<std::size_t>(shown)],
                                             1 + 0.02 * k, 1, 0, c, c, c, c, 1);
            }
        }
        custom_draw_set_font(10);
        // Walks back from the newest revealed entry, 12 px higher each time. With 15 revealed it
        // draws 14 down to 2, the last at y 46.
        for (int i = shown - 1, row = 0; i >= 0 && row < kColumn; --i, ++row) {
            const int c = merge_colour(c_white, c_aqua, 0.5 + 0.5 * geo::dcos(cdir + 40 * i));
            draw_text_colour(w - 50 + 3 * geo::dcos(cdir + 40 * i), 190 - 12 * row, list[static_cast<std::size_t>(i)],
                             c, c, c, c, 1);
        }
        if (current >= static_cast<double>(list.size())) {
            custom_draw_set_font(13);
            draw_set_halign(fa_right);
            draw_text_colour(gradex, 215, uiText(UiText::Grade), c_white, c_white, c_white, c_white, 1);
            if (gradeon == 1) {
                custom_draw_set_font(11);
                draw_set_halign(fa_left);
                // The clamp keeps the grade plain red for two thirds of the cycle; it flashes
                // towards white only while the cosine is above 0.5.
                const int c = merge_colour(c_red, c_white, std::max(0.0, 2 * geo::dcos(cdir) - 1));
                draw_text_colour(w - 110, 215, grade, c, c, c, c, 1);
            }
        }
        draw_set_halign(fa_left);
        draw_set_valign(fa_top);
        draw_set_colour(c_white);
        endTextLayer();
    }
    composeTextLayer(-2 * geo::dsin(2.33 * dir2));
    if (alpha > 0) {
        // The flash takes the current colour, which is white by now; alpha must return to 1 or
        // what is drawn later would be faint too.
        draw_set_alpha(alpha);
        draw_rectangle(0, 0, w, h, false);
        draw_set_alpha(1);
    }
    drawWash(c_amount, fade != 0);
    drawVignette();
}

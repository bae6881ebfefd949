// The score summary: the chapter's score rebuilt from its sub-scores, revealed line by line.
#include <algorithm>
#include <cmath>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "core/surfaces.hpp"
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

// Rebuilds the chapter score from its sub-scores, adds it to the running total and reveals it row
// by row over a moving dusk scene. The sums are settled once in create, which also leaves
// global.newguns and global.currentmask for the screens that follow; step then moves the reveal
// along and draw shows it. A row's label unfolds first, then its number rolls up, and the next row
// opens when that number is complete. Once factor reaches 1 a press starts the fade to
// rmScoreDetails. The replaceable chapter chain behind nextChapterRoom is kept here too.
VM_REGISTER(objScoreStats)

namespace {

constexpr double kUnlockStep = 50000;
constexpr int kRows = 6;  // rows shown; the seventh (special) only counts
constexpr double kRowGap = 24;  // our label font is taller than the rows' 16 pixels

// Until the chapter chain installs its own: the start room of the next chapter in the table.
RoomId standInSequence(RoomId key, std::string&) {
    const auto i = chapterOfKey(key);
    // An unknown key and the last chapter both lead to the menu, and global.sequence then stays as
    // it was.
    if (!i || *i + 1 >= kChapterCount) return rmMenu;
    global.sequence = chapterRow(*i + 1).plain.key;
    return chapterRow(*i + 1).intro.entered;
}

ChapterSequence gSequence = standInSequence;

}  // namespace

void setChapterSequence(ChapterSequence next) { gSequence = next ? next : standInSequence; }

// Not a plain query: the chain moves global.sequence on, so a second call would skip a chapter.
RoomId nextChapterRoom(std::string& song) { return gSequence(global.sequence, song); }

// Expects a total that already includes chapterScore and subtracts it to get the total before.
// With slot 0 locked, a chapter of 80000 that brings the total to 120000 starts from 40000 and
// passes both 50000 and 100000, so newguns is 2.
WeaponUnlocks weaponUnlocksFor(double total, double chapterScore) {
    WeaponUnlocks u;
    const double before = total - chapterScore;
    // The first locked slot among 0 to 14 is the next to open; 15 stands when none of them is
    // locked.
    int i = 15;
    for (int k = 0; k < 15; ++k)
        if (k < static_cast<int>(global.newgun.size()) && global.newgun[static_cast<std::size_t>(k)] == 0) {
            i = k;
            break;
        }
    // Both comparisons are strict, so a total that lands exactly on the mark does not count as
    // crossing it.
    const auto crosses = [&](int slot) {
        const double at = (slot + 1) * kUnlockStep;
        return total > at && before < at;
    };
    if (crosses(i)) u.newguns = 1;
    ++i;
    if (crosses(i)) u.newguns = 2;
    else --i;
    // Without a second crossing, i is back on the first locked slot. With slots 0 and 1 open and a
    // total of 120000, nextgun is 150000.
    u.nextgun = (i + 1) * kUnlockStep;
    int open = 0;
    while (open < 16 && open < static_cast<int>(global.newgun.size()) &&
           global.newgun[static_cast<std::size_t>(open)] == 1)
        ++open;
    // With slots 0 to 14 open only slot 15 is left, so a second unlock would have nothing to open.
    if (open == 15 && u.newguns == 2) u.newguns = 1;
    if (open == 16) {
        u.all = true;
        u.newguns = 0;
    }
    return u;
}

void objScoreStats::create() {
    realcleanmem();
    if (global.barehanded == 1 && chapterNumberOfKey(global.sequence) == 5) SteamSetAchievement("ACH_THESE_ARE_MY_GUNS");
    scrSaveAchievements();
    scrCheckGuns();
    if (global.xbox == 1) scrInitXboxButtons(*this);
    // These two add to sub-scores that bonus copies below, so they have to run before it is
    // filled.
    scrCountFlexibilityScore();
    scrCountMobilityScore();
    scrCheckLetters();
    scrCheckUsedGuns();
    scrCheckUsedMasks();
    scrCheckUsedThrows();
    scrCheckUsedKills();
    SteamCheckFinal();

    // The chapter score is the sum of its sub-scores, whatever the level's running total came to.
    const double timeBonus = std::max(0.0, std::floor((18000 - global.time) * 0.5));
    // The first six entries are the shown rows in label order; the seventh enters the sum alone. A
    // time of 6001 gives a time bonus of floor(11999 * 0.5) = 5999, and from 18000 on it is 0.
    bonus = {global.killscore,        global.boldscore,     global.comboscore, timeBonus,
             global.flexibilityscore, global.mobilityscore, global.specialscore};
    labels.clear();
    for (std::size_t i = 0; i < 6; ++i) labels.push_back(uiText(UiText::ScoreKillings, i));
    labels.push_back("");
    global.myscore = 0;
    for (double b : bonus) global.myscore += b;
    par = parScore(scrGetMaxpoints(currentChapterTitle()));
    parscore = "/" + number(par) + "pts";
    // The total must take in this chapter before weaponUnlocksFor runs, because that function
    // subtracts the chapter score again.
    global.totalscore += global.myscore;
    const WeaponUnlocks u = weaponUnlocksFor(global.totalscore, global.myscore);
    global.newguns = u.newguns;
    nextgun = u.nextgun;
    leftgun = global.totalscore;
    allguns = u.all ? 1 : 0;

    remakeTextLayer();
    for (int i = 0; i < 5; ++i) {
        housex[i] = random(room_width());
        househ[i] = 40 + random(60);
        housew[i] = 60 + random(80);
        housespeed[i] = 0.2 + random(0.4);
        palmx[i] = room_width() / 4 * i;
        palmindex[i] = irandom(5);
    }
    global.currentmask = chapterMaskOfSequence(global.sequence);
    dir = random(360);
}

void scrXboxScoreStatsStart(objScoreStats& self) {
    if (self.factor < 1) return;
    self.fade = 1;
}

// On the pad path the first frame of a press asks to leave and the later held frames fast-forward,
// so a press held from before the total line is in never leaves; it takes a new one. The mouse
// path gets the same split from its held and pressed tests.
void objScoreStats::step() {
    SteamRunCallbacks();
    fastforward = 0;
    if (global.xbox == 1) {
        if (confirmHeld()) {
            if (presstart == 0) scrXboxScoreStatsStart(*this);
            else fastforward = 1;
            presstart = 1;
        } else {
            presstart = 0;
        }
    } else {
        if (mouse_check_button(MouseButton::Left)) fastforward = 1;
        if (mouse_check_button_pressed(MouseButton::Left) && factor >= 1) fade = 1;
    }

    for (int row = 0; row < kRows; ++row) {
        if (row > current) break;
        auto r = static_cast<std::size_t>(row);
        if (amount[r] < 180) {
            amount[r] = std::min(180.0, amount[r] + (fastforward == 1 ? 10 : 4));
            continue;
        }
        // The roll slows as it nears its goal. A gap of 256 drops by 100 once, by 10 six times to
        // 96, by 5 nineteen times to 1, and then snaps, so the number ends exactly on the bonus
        // and the equality tests below can succeed.
        const double gap = bonus[r] - drawbonus[r];
        if (fastforward == 1) drawbonus[r] = bonus[r];
        else if (gap > 200) drawbonus[r] += 100;
        else if (gap > 100) drawbonus[r] += 10;
        else if (gap > 5) drawbonus[r] += 5;
        else drawbonus[r] = bonus[r];
        // Raising current inside the loop lets the next row start in this same frame. It stops at
        // 5, the last shown row.
        if (row == current && drawbonus[r] == bonus[r] && current < kRows - 1) current += 1;
    }
    if (drawbonus[5] == bonus[5] && factor < 1) factor = std::min(1.0, factor + 0.025);

    // The wash clears in 18 frames and, after the leave press, darkens over 36; the room changes
    // on the frame after it reaches 0.
    if (fade == 0) c_amount = std::min(180.0, c_amount + 10);
    else if (c_amount > 0) c_amount = std::max(0.0, c_amount - 5);
    else custom_room_goto(rmScoreDetails);

    dir += 0.25;
    for (std::size_t i = 0; i < 5; ++i) {
        palmx[i] += 8;
        if (palmx[i] >= room_width() + 60) {
            palmx[i] = -60;
            palmindex[i] = irandom(5);
        }
        // Houses drift left while the palms run right. A house wraps only when its right edge has
        // left the screen.
        housex[i] -= housespeed[i];
        if (housex[i] < -housew[i]) housex[i] = room_width() + random(60);
    }
}

void objScoreStats::draw() {
    const double w = room_width(), h = room_height();
    drawSky(dir, 40);
    // Subtracting darkens the sky just above the ground. The normal mode has to come back before
    // the town is drawn.
    vm::draw_set_blend_mode(bm_subtract);
    draw_set_colour(make_colour_rgb(60, 60, 30));
    draw_rectangle(0, h - 58, w, h - 52, false);
    vm::draw_set_blend_mode(bm_normal);
    // The town going by, then the palms racing past in front of it.
    draw_set_colour(c_black);
    for (std::size_t i = 0; i < 5; ++i) {
        const double x = housex[i], top = h - 40 - househ[i];
        draw_rectangle(x, top, x + housew[i], h - 40, false);
        draw_triangle(x - 6, top, x + housew[i] / 2, top - 24, x + housew[i] + 6, top, false);
    }
    draw_rectangle(0, h - 40, w, h, false);
    for (std::size_t i = 0; i < 5; ++i)
        draw_sprite_ext(sprPalmTrees, palmindex[i], palmx[i], h - 170, 0.6, 0.6, 0, c_black, 1);
    draw_set_colour(c_white);

    if (beginTextLayer()) {
        custom_draw_set_font(17);
        draw_set_valign(fa_middle);
        for (int row = 0; row < kRows && row <= current; ++row) {
            const auto r = static_cast<std::size_t>(row);
            const double y = 64 + kRowGap * row + 8;
            draw_set_halign(fa_left);
            // One copy at amount 0, sixteen at 90 and one again at 180, so the label fans out and
            // closes. Counting k down draws the plain white copy last, on top.
            const int copies = 1 + static_cast<int>(std::fabs(15 * geo::dsin(amount[r])));
            for (int k = copies - 1; k >= 0; --k) {
                const int c = merge_colour(c_white, merge_colour(c_yellow, c_fuchsia, 0.5 + 0.5 * geo::dcos(dir * 8 + 20 * k)),
                                           copies > 1 ? static_cast<double>(k) / copies : 0);
                draw_text_transformed_colour(60 + k * 2, y, labels[r], 1 + 0.04 * k, 1, 0, c, c, c, c, 1);
            }
            if (amount[r] >= 180) {
                draw_set_halign(fa_right);
                const std::string v = number(drawbonus[r]) + "pts";
                draw_text_colour(w - 66, y, v, c_teal, c_teal, c_teal, c_teal, 1);
                draw_text_colour(w - 68, y, v, c_aqua, c_aqua, c_aqua, c_aqua, 1);
                draw_text_colour(w - 70, y, v, c_white, c_white, c_white, c_white, 1);
            }
        }
        if (factor > 0) {
            custom_draw_set_font(2);
            draw_set_halign(fa_center);
            // A score equal to par already counts as reached and shows lime.
            const int base = global.myscore < par ? c_red : c_lime;
            const std::string line = number(global.myscore) + parscore;
            const int copies = 1 + static_cast<int>(6 * factor);
            for (int k = 0; k < copies; ++k) {
                const int c = merge_colour(base, c_white, static_cast<double>(k) / copies);
                draw_text_transformed_colour(w / 2, h - 64 - 0.5 * k, line, 1.4 + 0.01 * k, 1.4 + 0.01 * k,
                                             2 * geo::dcos(dir * 6), c, c, c, c, factor);
            }
            std::string unlock;
            // Points still missing are shown only when nothing was unlocked and a slot is still
            // locked.
            if (global.newguns > 0) unlock = uiText(UiText::NewWeaponUnlocked);
            else if (allguns != 1)
                unlock = number(nextgun - leftgun) +
                         countedText(uiText(UiText::PointsToNextWeapon), nextgun - leftgun, currentLanguageCode());
            if (!unlock.empty()) {
                custom_draw_set_font(7);
                draw_set_valign(fa_top);
                const int c = merge_colour(c_yellow, c_orange, 0.5 + 0.5 * geo::dcos(dir * 20));
                draw_text_colour(w / 2, h - 24, unlock, c, c, c, c, factor);
            }
        }
        draw_set_halign(fa_left);
        draw_set_valign(fa_top);
        endTextLayer();
    }
    if (factor > 0) {
        // Nine stripes sliding in under the unlock line.
        vm::draw_set_blend_mode(bm_subtract);
        draw_set_colour(make_colour_rgb(90, 90, 90));
        for (int i = 0; i < 9; ++i) {
            // At factor 0 the stripes lie one room width to the left; at 1, stripe i starts at i *
            // w / 9 and fills half of its ninth.
            const double x = -w + factor * w + i * (w / 9);
            draw_rectangle(x, h - 26 + i % 2, x + w / 18, h - 8, false);
        }
        vm::draw_set_blend_mode(bm_normal);
        draw_set_colour(c_white);
    }
    // Composed only after the layer is closed, over the scenery and under the wash and vignette.
    composeTextLayer(-2 * geo::dsin(2.33 * dir));
    drawWash(c_amount, fade == 1);
    drawVignette();
}

// The bike ending. The reward is written as the scene opens: the chapter open and saved at once, the grade
// A+ kept by the next save, and the ending's mask queued for the unlock screen with the marker that makes
// that screen save and restart the run. Without a mask to show, the wash-out restarts the run itself.
#include "story/bike_ending.hpp"

#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/store_platform.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "levels/props.hpp"
#include "progression/progress_files.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBikeEnding)

namespace {

constexpr std::size_t kChapter = 19, kCreditsText = 361;
constexpr double kTimeOut = 145000;
constexpr int kStart = 5, kBack = 6, kEscape = 27;
constexpr int kCreditsFont = 7;
constexpr double kGradeTop = 15;

// The ending's mask, when not yet found: sent, marked and queued for the unlock screen.
void grantMask(std::size_t mask, const char* achievement, RoomId marker) {
    // A mask already found leaves the achievement, the marker and the queue alone, so playing an
    // ending again does not queue it twice.
    if (global.masks[mask] != 0) return;
    SteamSetAchievement(achievement);
    global.sequence = marker;
    // The count doubles as the next free slot, so the write comes before the increment: with one
    // mask already queued, this one goes to slot 1.
    global.newmask[static_cast<std::size_t>(global.newmasks)] = static_cast<double>(mask);
    global.newmasks += 1;
    global.lastgrade = 0;
}

}  // namespace

void objBikeEnding::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    global.levels[kChapter] = 1;
    scrSaveUnlocked();
    global.newguns = 0;
    if (global.ending == 0) grantMask(18, "ACH_THATS_IT", rmMCSequence2Downstairs);
    if (global.ending == 1) grantMask(20, "ACH_THAT_IS_IT", rmMCSequence3Downstairs);
    x = -96;
    sprite_index = sprMCDrive;
    image_speed = 0;
    state = 0;
    centery = y;
    targety = centery - 6 + random(12);
    dir = 0;
    fade = 0;
    c_amount = 0;
    credits_y = room_height();
    global.grade[kChapter] = kGradeTop;
    start_time = current_time();
    credits = kCreditsText < global.localiz.size() ? global.localiz[kCreditsText] : std::string();
}

void scrXboxBikeEndingStart(objBikeEnding& self) {
    self.image_index = 0;
    self.sprite_index = sprMCDriveOff;
    self.fade = 1;
}

void objBikeEnding::keyPressed(int key) {
    if (key == kEscape && fade != 1) scrXboxBikeEndingStart(*this);
}

void objBikeEnding::step() {
    if (global.xbox == 1 && latchPress(presstart, checkbutton(0, kStart) > 0 || checkbutton(0, kBack) > 0))
        scrXboxBikeEndingStart(*this);
    // Once passed, the limit stays passed and this runs again every step. That changes nothing,
    // since fade is already 1 and the ride-off leaves the frame at 0.
    if (current_time() - start_time > kTimeOut) scrXboxBikeEndingStart(*this);
    if (sprite_index == sprMCDrive) {
        double h = hspeed;
        if (state == 0) {
            // At x = -96 a tenth of the gap is 32.8, which is cut to 8. Near the goal the floor of
            // 0.5 keeps him moving, since a tenth of a shrinking gap alone would not reach 232.
            if (x < 232) h = (232 - x) * 0.1;
            h = std::clamp(h, 0.5, 8.0);
            if (x >= 232) state = 1;
        } else if (x > 200) {
            // Having reached 232 he rolls back, gaining 0.1 a step up to 1 pixel a step leftward,
            // until x is 200 or less; then 0.05 a step brings him to rest roughly ten pixels
            // further on.
            h -= 0.1;
        } else if (h < 0) {
            h = std::min(0.0, h + 0.05);
        } else {
            h = 0;
        }
        hspeed = std::max(-1.0, h);
        image_index = image_index < 3.5 ? image_index + 0.4 : 0;
    } else {
        hspeed = double(hspeed) + 0.5;
    }
    world().create<objDriveSmoke>(x + 16, y)->hspeed = -8;
    // Rounding gives 2 for values from 1.5 to 2.5, so a new height is picked about once in 32
    // steps, within 6 pixels of centery.
    if (std::lround(random(32)) == 2) targety = centery - 6 + random(12);
    if (y < targety) y += 0.1;
    else if (y > targety) y -= 0.1;
    custom_draw_set_font(kCreditsFont);
    // The font set above decides the measured height. The rise ends with the text's bottom edge 80
    // pixels above the room's: a text 100 high stops with its top 180 above it.
    if (state == 1 && credits_y > room_height() - 80 - string_height(credits)) credits_y -= 0.2;
}

void objBikeEnding::draw() {
    // Views above 0 show only the credits and return before the counters below, so dir and
    // c_amount advance with view 0 alone and not once per view.
    if (world().view_current() > 0) {
        custom_draw_set_font(kCreditsFont);
        draw_set_halign(fa_center);
        draw_set_valign(fa_top);
        draw_set_colour(merge_colour(16711935, 8388736, 0.5 + 0.5 * geo::dcos(dir)));
        draw_text(201, credits_y + 1, credits);
        draw_set_colour(merge_colour(c_white, 16776960, 0.5 + 0.5 * geo::dcos(dir - 90)));
        draw_text(200, credits_y, credits);
        draw_set_blend_mode(bm_subtract);
        // Subtracting white at 140 and black at 150 takes everything away at the top and nothing
        // at the bottom, so the rising text dims out over these ten pixels.
        draw_rectangle_colour(0, 140, 400, 150, c_white, c_white, c_black, c_black, false);
        draw_set_blend_mode(bm_normal);
        if (c_amount < 180) {
            draw_set_colour(c_black);
            draw_set_alpha(0.5 + 0.5 * geo::dcos(c_amount));
            draw_rectangle(0, 0, 400, 256, false);
            draw_set_alpha(1);
        }
        draw_set_colour(c_white);
        draw_set_halign(fa_left);
        return;
    }
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, 1, 1, 0, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, 0, c_white, 1);
    const double s = 0.5 + 0.5 * geo::dcos(dir);
    draw_set_blend_mode(bm_subtract);
    const int top = merge_colour(32896, 128, s), bottom = merge_colour(4235519, 8388736, s);
    draw_rectangle_colour(0, 0, 480, 140, top, top, bottom, bottom, false);
    draw_rectangle_colour(0, 130, 480, 140, c_black, c_black, c_white, c_white, false);
    const View& v = world().views()[0];
    const double c = c_amount, cs = 0.5 + 0.5 * geo::dcos(c);
    // Both edge colours are white at 0, which subtracts everything, and black at 180, which
    // subtracts nothing. In between r lags behind: at 90 it is still full white while l is halfway
    // to black.
    const int l = merge_colour(c_black, merge_colour(16776960, c_white, cs), cs);
    const double sn = std::fabs(geo::dsin(c));
    const int r = c <= 90 ? c_white : merge_colour(c_black, merge_colour(16711935, c_white, sn), sn);
    const double x1 = v.x - 10, y1 = v.y - 10, x2 = v.x + v.w + 10, y2 = v.y + v.h + 10;
    bool leave = false;
    if (fade == 0 && c_amount < 180) {
        c_amount = std::min(180.0, c_amount + 2);
        draw_rectangle_colour(x1, y1, x2, y2, l, r, r, l, false);
    } else if (fade == 1 && c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
        sxeasy_setVolume(c_amount / 180);
        draw_rectangle_colour(x1, y1, x2, y2, r, l, l, r, false);
    } else if (fade == 1) {
        leave = true;
    }
    draw_set_blend_mode(bm_normal);
    dir += 1;
    // The room is left only here, after the blend mode has been put back to normal.
    if (!leave) return;
    sxeasy_stop();
    if (global.newmasks > 0) {
        custom_room_goto(rmUnlock);
    } else {
        bgm_Close();
        game_restart();
    }
}

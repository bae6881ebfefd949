// The mask unlock and weapon unlock screens: what a chapter earned, shown one piece at a time.
#include <algorithm>
#include <cmath>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/store_platform.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/collectibles.hpp"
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

// Runs the two reward screens: masks first, then weapons if global.newguns is above 0. Both work
// alike: a press goes to the scrXbox...Start function, which reveals the next reward or sets fade
// to 1, and step then plays the fade and carries out the exit once. Rewards are written to
// global.masks and global.newgun while the screen runs. Whichever screen comes last asks the
// chapter chain for the next room, switches the music, saves and resets the score family, so the
// mask screen leaves all of that alone when weapons follow.
VM_REGISTER(objMaskUnlock)
VM_REGISTER(objWeaponUnlock)

namespace {

// Grows the list with zeros up to the index, so a write always has a place. Negative indexes go to
// 0 and fractions are cut. The reference holds only until the list grows again.
double& at(std::vector<double>& v, double i) {
    const auto k = static_cast<std::size_t>(std::max(0.0, i));
    if (v.size() <= k) v.resize(k + 1, 0.0);
    return v[k];
}

// Reads like at() but never grows the list; an index past the end counts as 0.
double valueAt(const std::vector<double>& v, double i) {
    const auto k = static_cast<std::size_t>(std::max(0.0, i));
    return k < v.size() ? v[k] : 0;
}

// The end of the chain when no weapon unlock follows: the next chapter's room, its music and the save.
RoomId closeChain(std::string& song) {
    // Only chooses the room, and the chain may change song on the way. Music and saving are left
    // to the callers.
    const RoomId next = nextChapterRoom(song);
    return next;
}

}  // namespace

// ---- masks

void objMaskUnlock::create() {
    currentmask = 0;
    name.clear();
    for (int i = 0; i < 26; ++i) name.push_back(scrMaskGetName(i));
    scrInitXboxButtons(*this);
    global.currentmask = chapterMaskOfSequence(global.sequence);
    // With a last grade below 7, or the chapter's mask already owned, the screen opens on the
    // first found mask instead. currentmask is the index of the next entry of newmask to show, so
    // it then starts at 1.
    if (global.lastgrade < 7 || valueAt(global.masks, global.currentmask) == 1) {
        global.currentmask = valueAt(global.newmask, 0);
        currentmask = 1;
    }
    remakeTextLayer();
    dir = random(10000);
    amount = 180;
}

// The first press starts the reveal, and further presses are refused until it has run out. With
// the chapter's mask at stake and two found masks, it takes four presses: reveal, newmask[0],
// newmask[1], leave. maskamount stays 0 after the first, so found masks that follow appear in full
// colour behind a white flash.
void scrXboxMaskUnlockStart(objMaskUnlock& self) {
    if (self.on == 0) {
        self.on = 1;
        return;
    }
    if (self.maskamount != 0) return;
    if (self.currentmask < global.newmasks) {
        global.currentmask = valueAt(global.newmask, self.currentmask);
        self.currentmask += 1;
        self.shine = 1;
    } else {
        scrCheckMasks();
        self.fade = 1;
    }
}

void objMaskUnlock::step() {
    SteamRunCallbacks();
    if (global.xbox == 1) {
        if (startPress(presstart)) scrXboxMaskUnlockStart(*this);
    } else if (mouse_check_button_pressed(MouseButton::Left)) {
        if (on == 0) at(global.masks, global.currentmask) = 1;
        scrXboxMaskUnlockStart(*this);
    }
    if (on == 1 && maskamount > 0) maskamount = std::max(0.0, maskamount - 5);
    // Runs on every frame after the reveal, so masks brought up by later presses are recorded here
    // too.
    if (on == 1 && maskamount == 0) at(global.masks, global.currentmask) = 1;
    if (shine > 0) shine -= 0.1;
    dir += 0.5;

    if (fade != 1) return;
    if (amount > 0) {
        amount = std::max(0.0, amount - 10);
        // The music fades with the picture only when this is the last screen; otherwise it plays
        // on into the weapon unlock.
        if (global.newguns == 0) sxeasy_setVolume(amount / 180);
        if (amount > 0) return;
    }
    at(global.masks, global.currentmask) = 1;
    // The finished chapter is looked up through global.sequence, so this must come before
    // closeChain moves the sequence on.
    at(global.levels, chapterNumberOfKey(global.sequence)) = 1;
    // Clears the count so that the next chapter does not show these masks again.
    global.newmasks = 0;
    // A default track; the chain may put another name in song.
    song = "Rirovud.mp3";
    RoomId next;
    if (global.newguns > 0) {
        next = rmWeaponUnlock;
    } else {
        scrResetScore();
        // These two sequences end in a restart of the game rather than a next room, so progress is
        // saved first and the chain is not asked.
        if (global.sequence == rmMCSequence2Downstairs || global.sequence == rmMCSequence3Downstairs) {
            sxeasy_close();
            scrSaveUnlocked();
            game_restart();
            fade = 2;
            return;
        }
        next = closeChain(song);
        sxeasy_stop();
        // The volume is set to 0 before the new track starts, and nothing here raises it again.
        sxeasy_setVolume(0);
        sxeasy_play(song);
        scrSaveUnlocked();
    }
    custom_room_goto(next);
    // At 2 the exit test above no longer passes, while draw still treats the screen as fading out.
    fade = 2;
}

void objMaskUnlock::draw() {
    const double w = room_width(), h = room_height();
    // As maskamount falls from 180 to 0, lift goes from 0 to 20 and the mask rises by that much.
    const double lift = 10 + 10 * geo::dcos(maskamount);
    const double cx = w / 2, cy = h / 2 - lift;
    // The backdrop: a dark band between black bars, warm rays turning about the mask, a dark rim.
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, h, false);
    const double bar = 56 + 12 * geo::dcos(maskamount) - lift;
    const int purple = make_colour_rgb(40, 0, 60), magenta = make_colour_rgb(120, 0, 90), red = make_colour_rgb(150, 10, 20);
    draw_rectangle_colour(0, bar, w, h / 2, purple, purple, magenta, magenta, false);
    draw_rectangle_colour(0, h / 2, w, h - bar, magenta, magenta, red, red, false);
    vm::draw_set_blend_mode(bm_add);
    const double reveal = 1 - maskamount / 180;
    const double len = w * (0.4 + 0.15 * reveal);
    const int ray = merge_colour(make_colour_rgb(90, 30, 0), make_colour_rgb(90, 70, 10), 0.5 + 0.5 * geo::dcos(dir));
    // Sixteen rays 22.5 degrees apart make the full circle. Each ends in black, which adds nothing
    // in this blend mode, so its tip fades out.
    for (int i = 0; i < 32; i += 2) {
        const double a = dir + 11.25 * i, spread = 3 + 3 * reveal;
        draw_triangle_colour(cx, cy, cx + len * geo::dcos(a - spread), cy - len * geo::dsin(a - spread),
                             cx + len * geo::dcos(a + spread), cy - len * geo::dsin(a + spread), ray, c_black, c_black,
                             false);
    }
    vm::draw_set_blend_mode(bm_subtract);
    // The subtracted colour is black at the centre and light at the edge, so only the surroundings
    // of the mask darken.
    draw_circle_colour(cx, cy, 0.8 * w, c_black, make_colour_rgb(200, 200, 200), false);
    vm::draw_set_blend_mode(bm_normal);
    draw_set_colour(c_black);
    // The bars are drawn again because the rays can reach over them.
    draw_rectangle(0, 0, w, bar, false);
    draw_rectangle(0, h - bar, w, h, false);

    // The mask: a silhouette that takes its colours corner by corner.
    const double scale = 2 + 0.5 * geo::dcos(maskamount) + (0.05 + 0.025 * geo::dcos(maskamount)) * geo::dcos(10 * dir);
    const double tilt = 3 * geo::dcos(12 * dir);
    // Each `from` times its `rate` is 180, so a corner starts at exactly black when its turn comes
    // and all four are full at 0. At maskamount 45 the corners stand at about 0.85, 0.75, 0.5 and
    // 0, clockwise from the top left.
    const auto corner = [&](double from, double rate) {
        return maskamount >= from ? 0.0 : 0.5 + 0.5 * geo::dcos(maskamount * rate);
    };
    const int tl = merge_colour(c_black, c_white, corner(180, 1)), tr = merge_colour(c_black, c_white, corner(135, 4.0 / 3)),
              br = merge_colour(c_black, c_white, corner(90, 2)), bl = merge_colour(c_black, c_white, corner(45, 4));
    // The art fills its cell, so it is drawn at half the scale to leave the caption room.
    const double ds = scale * 0.5;
    const double mx = w / 2 - 55 * ds, my = h / 2 - 65 * ds - lift;
    // A half-transparent black copy two pixels off serves as the shadow, so it has to go first.
    draw_sprite_general(sprMasksBig, global.currentmask, 0, 0, 120, 120, mx + 2, my + 2, ds, ds, tilt,
                        c_black, c_black, c_black, c_black, 0.5);
    draw_sprite_general(sprMasksBig, global.currentmask, 0, 0, 120, 120, mx, my, ds, ds, tilt, tl, tr,
                        br, bl, 1);

    if (beginTextLayer()) {
        custom_draw_set_font(22);
        draw_set_halign(fa_center);
        draw_set_valign(fa_middle);
        const double y = h * 0.75 + 6 + 6 * geo::dcos(maskamount);
        const int copies = std::max(2, static_cast<int>(16 + 10 * geo::dcos(8 * dir)));
        // The name replaces the general caption halfway through the reveal.
        const bool named = on == 1 && maskamount < 90;
        const std::string caption = named ? name[static_cast<std::size_t>(std::clamp(global.currentmask, 0.0, 25.0))] : uiText(UiText::NewMask);
        const int from = named ? c_navy : c_maroon, to = named ? c_teal : c_purple;
        for (int k = 0; k < copies; ++k) {
            const int c = merge_colour(merge_colour(from, to, 0.5), c_white, static_cast<double>(k) / copies);
            const double s = 1 + 0.005 * k;
            draw_text_transformed_colour(w / 2 + k * 0.25, y + k * 0.125, caption, s, s, 3 * geo::dcos(6 * dir), c, c,
                                         c, c, 1);
        }
        draw_set_halign(fa_left);
        draw_set_valign(fa_top);
        endTextLayer();
    }
    composeTextLayer();
    if (shine > 0) {
        // The alpha applies to all later drawing, so it goes back to 1 after the flash.
        draw_set_alpha(shine);
        draw_set_colour(c_white);
        draw_rectangle(0, 0, w, h, false);
        draw_set_alpha(1);
    }
    drawWash(amount, fade != 0);
}

// ---- weapons

std::vector<std::string> weaponUnlockNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kWeaponNames; ++i) names.push_back(uiText(UiText::WeaponNames, i));
    return names;
}

void objWeaponUnlock::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    remakeTextLayer();
    // The row of weapons waits beyond the right edge and slides in from there.
    start_x = room_width() + 40;
    int slot = 15;
    for (int k = 0; k < 15; ++k)
        if (valueAt(global.newgun, k) == 0) {
            slot = k;
            break;
        }
    // Slot k is shown by picture and name 7 + k, so slot 3 gives current 10.
    current = 7 + slot;
    gun = weaponUnlockNames();
}

// Each reveal uses up one of global.newguns, and a press with none left starts the exit. With two
// unlocks and slot 3 first locked, the first press opens slot 3, the second opens slot 4 and moves
// current to 11, and the third leaves. The second is refused until the first weapon is fully shown
// and its flash is over.
void scrXboxWeaponUnlockStart(objWeaponUnlock& self) {
    if (global.newguns <= 0) {
        self.fade = 1;
        return;
    }
    if (self.on == 0) {
        global.newguns -= 1;
        at(global.newgun, self.current - 7) = 1;
        self.on = 1;
        scrCheckGuns();
    } else if (self.factor >= 1 && self.shine <= 0) {
        global.newguns -= 1;
        self.shine = 1;
        sound_play(sndSplashFace);
        self.current += 1;
        at(global.newgun, self.current - 7) = 1;
        scrCheckGuns();
    }
}

void objWeaponUnlock::step() {
    SteamRunCallbacks();
    if (global.xbox == 1) {
        if (startPress(presstart)) scrXboxWeaponUnlockStart(*this);
    } else if (mouse_check_button_pressed(MouseButton::Left)) {
        scrXboxWeaponUnlockStart(*this);
    }
    if (on == 1) {
        if (factor < 1) factor = std::min(1.0, factor + 0.05);
        // last starts at 0, below any value of current, so the first weapon flashes as soon as it
        // has grown to full size.
        if (factor >= 1 && current != last) {
            last = current;
            shine = 1;
            sound_play(sndSplashFace);
        }
    } else if (factor > 0) {
        factor = std::max(0.0, factor - 0.1);
    }
    if (shine > 0) shine -= 0.05;
    dir += 1;
    if (fade == 0) {
        if (c_amount < 180) c_amount = std::min(180.0, c_amount + 5);
        else start_x += (200 - 100 * current - start_x) * 0.05;
        return;
    }
    if (fade != 1) return;
    start_x -= 10;
    if (c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
        // Picture and music fade together over 36 frames while the row slides off to the left.
        sxeasy_setVolume(c_amount / 180);
        if (c_amount > 0) return;
    }
    song = "Rirovud.mp3";
    // The chain comes first because it may rename song and moves global.sequence on; the save, the
    // music and the room change follow.
    const RoomId next = closeChain(song);
    scrSaveUnlocked();
    sxeasy_stop();
    sxeasy_setVolume(0);
    sxeasy_play(song);
    scrResetScore();
    custom_room_goto(next);
    fade = 2;
}

void objWeaponUnlock::draw() {
    scrCheckGuns();
    const double w = room_width(), h = room_height();
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, h, false);
    const int upper = merge_colour(make_colour_rgb(60, 0, 80), make_colour_rgb(170, 10, 30), factor);
    const int lower = merge_colour(c_navy, c_black, factor);
    draw_rectangle_colour(0, 45, w, h - 45, upper, upper, lower, lower, false);
    const int barColour = merge_colour(c_black, c_gray, std::max(0.0, shine));
    draw_set_colour(barColour);
    draw_rectangle(0, 0, w, 45 + 40 * factor - 40, false);
    draw_rectangle(0, h - 45 - 40 * factor + 40, w, h, false);
    draw_set_colour(c_black);
    // The black bars grow from 5 to 45 pixels with factor, meeting the edge of the coloured band
    // at full size.
    draw_rectangle(0, 0, w, std::max(0.0, 5 + 40 * factor), false);
    draw_rectangle(0, h - std::max(0.0, 5 + 40 * factor), w, h, false);

    const int n = std::min(23, sprite_get_number(sprWeaponUnlock));
    for (int i = 0; i < n; ++i) {
        const double x = start_x + 100 * i, y = h / 2;
        const double angle = 25 + 4 * geo::dcos(3 * dir - 70 * i);
        // Weapons still to come are black silhouettes, the current one grows from scale 2 to 3 as
        // it takes its colours, and earlier ones shrink to 1.5 and turn greyer.
        if (i > current) {
            draw_sprite_ext(sprWeaponUnlock, i, x, y, 2, 2, angle, c_black, 1);
        } else if (i == current) {
            const double s = 2 + factor;
            draw_sprite_ext(sprWeaponUnlock, i, x, y, s, s, angle, merge_colour(c_black, c_white, factor), 1);
            if (shine > 0) {
                vm::draw_set_blend_mode(bm_add);
                draw_sprite_ext(sprWeaponUnlock, i, x, y, s, s, angle, c_white, shine);
                vm::draw_set_blend_mode(bm_normal);
            }
        } else {
            const double s = 2 - 0.5 * factor;
            draw_sprite_ext(sprWeaponUnlock, i, x, y, s, s, angle, merge_colour(c_white, c_gray, 0.2 * factor + 0.1), 1);
        }
    }

    if (beginTextLayer()) {
        custom_draw_set_font(17);
        draw_set_halign(fa_center);
        draw_set_valign(fa_middle);
        // The clamp keeps at least one copy, so the heading never vanishes: the raw value swings
        // between -8 and 22.
        const int heads = std::clamp(static_cast<int>(7 + 15 * geo::dcos(3 * dir)), 1, 22);
        for (int k = 0; k < heads; ++k) {
            const int c = merge_colour(merge_colour(c_purple, c_fuchsia, 0.5), c_white, static_cast<double>(k) / heads);
            const double s = 1 + 0.01 * k;
            draw_text_transformed_colour(w / 2, 0.15 * h - 0.5 * k, uiText(UiText::NewWeapon), s, s, 0, c, c, c, c, 1);
        }
        // Swings against the heading and may drop below 1, when the loop draws no name at all. At
        // factor 1 that happens while the cosine is above 0.4; at factor 0 the name is always
        // hidden.
        const int names = std::min(22, static_cast<int>((7 - 15 * geo::dcos(3 * dir)) * factor));
        // Keeps the index within the 23 names.
        const auto i = static_cast<std::size_t>(std::clamp(current, 0.0, 22.0));
        for (int k = 0; k < names; ++k) {
            const int c = merge_colour(merge_colour(c_aqua, c_teal, 0.5), c_white, static_cast<double>(k) / std::max(1, names));
            draw_text_colour(w / 2, 0.85 * h + 0.5 * k, gun[i], c, c, c, c, 1);
        }
        draw_set_halign(fa_left);
        draw_set_valign(fa_top);
        endTextLayer();
    }
    composeTextLayer();
    drawWash(c_amount, fade != 0);
}

/*
 * Lets the player pick a mask before the level starts. Input only moves the selection or makes the
 * choice; the drawing routine then reads that state and advances every slide, so the opening, the
 * closing and the final removal progress only while the menu is drawn. Creation loads the texts,
 * takes off the worn mask and sets an alarm, and the alarm saves the checkpoint one step later. A
 * choice goes to the player, the globals and the mask file together, so that the running level and
 * a later reload agree.
 */
#include "progression/mask_menu.hpp"

#include <algorithm>
#include <cmath>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "engine/text.hpp"
#include "player/player.hpp"
#include "progression/progress_files.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objMaskMenu)

namespace {

constexpr double kStickPush = 5000;
// Colours are packed with red in the lowest byte, then green, then blue: 65535 is 0x00FFFF, full
// red and full green, hence yellow.
constexpr int kOrange = 4235519, kYellow = 65535, kRed = 255, kMagenta = 16711935, kPurple = 8388736,
              kDarkRed = 128, kCyan = 16776960, kLightGrey = 12632256;

const std::string& text(std::size_t i) {
    static const std::string none;
    return i < global.localiz.size() ? global.localiz[i] : none;
}

// A negative index is read as mask 0, and an index past the end of the list counts as locked.
bool unlocked(double mask) {
    const auto i = static_cast<std::size_t>(std::max(0.0, mask));
    return i < global.masks.size() && global.masks[i] == 1;
}

objPlayerMouse* thePlayer() { return world().first<objPlayerMouse>(); }

}  // namespace

// The list is in mask order, so its positions must match the frames of the menu's sprite. Outside
// 0 to 25 the result is a default SpriteId.
SpriteId maskSlipSprite(int i) {
    static const SpriteId sprites[] = {
        sprRoosterMask, sprOwlMask,      sprTigerMask,     sprPigMask,     sprHorseMask,     sprRabbitMask,
        sprWolfMask,    sprGiraffeMask,  sprCollieMask,    sprElephantMask, sprCamelMask,    sprMonkeyMask,
        sprUnicornMask, sprFrogMask,     sprMoleMask,      sprFoxMask,     sprPantherMask,   sprOctopusMask,
        sprChamelionMask, sprFishMask,   sprBatMask,       sprWalrusMask,  sprCrocodileMask, sprLocustMask,
        sprCobraMask,   sprRatMask};
    return i >= 0 && i < 26 ? sprites[i] : SpriteId{};
}

void objMaskMenu::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    if (room() == rmPhoneHomEntrance) sxeasy_play("Veilora.mp3");
    global.barehanded = 1;
    sprite_index = sprMaskMenu;
    masks = sprite_get_number(sprite_index);
    const auto n = static_cast<std::size_t>(masks);
    name.assign(n, "");
    description.assign(n, "");
    // With 26 masks the names are texts 80 to 105 and the descriptions 106 to 131; the two runs
    // touch, so a 27th frame would take its name from the first description.
    for (std::size_t i = 0; i < n; ++i) {
        name[i] = text(80 + i);
        description[i] = text(106 + i);
    }
    on = 1;
    maskx = 0;
    // The column starts 40 below the room's bottom edge, the same height at which the closing fall
    // ends.
    masky = room_height() + 40;
    maskspeed = 8;
    blacky = 32;
    dir = 0;
    wait = 0;
    visible = true;
    global.maskon = 0;
    // The last mask becomes the starting highlight before the global is cleared; in the other
    // order the menu would always open on mask 0.
    select = global.maskindex;
    global.maskindex = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!unlocked(static_cast<double>(i))) name[i] = text(194);
    global.maskload = 0;
    // The view snaps to where the player's camera would put it.
    if (objPlayerMouse* p = thePlayer(); p && world().views_enabled()) {
        // The view's centre lies a fifth of the way from the player to the room's centre. In a
        // room 640 wide with the player at x = 100 it is 100 + 0.2 × (320 − 100) = 144.
        View& v = world().views()[0];
        const double cx = room_width() / 2, cy = room_height() / 2;
        v.x = p->x + 0.2 * (cx - p->x) - v.w / 2;
        v.y = p->y + 0.2 * (cy - p->y) - v.h / 2;
        v.angle = -0.00625 * point_distance(cx, cy, p->x, p->y) * geo::dsin(2 * point_direction(cx, cy, p->x, p->y));
    }
    alarm[0] = 1;
}

// The checkpoint the death reload comes back to: marked to put the chosen mask on again, without fingers.
void objMaskMenu::alarmEvent(int n) {
    if (n != 0) return;
    objPlayerMouse* p = thePlayer();
    // The player's persistence, the flags and the finger list are changed just for the save and
    // put back after it. The two load flags end at 0 whatever they held before, while persistence
    // and fingers get their earlier values back.
    const bool carried = p && p->persistent;
    if (p) p->persistent = false;
    global.loaded = 1;
    global.maskload = 1;
    const std::vector<double> fingers = global.device_used_figers;
    std::fill(global.device_used_figers.begin(), global.device_used_figers.end(), 0.0);
    global.after_game_load = 1;
    custom_game_save("tempsave.sav");
    global.device_used_figers = fingers;
    global.after_game_load = 0;
    global.loaded = 0;
    if (p) p->persistent = carried;
    global.maskload = 0;
}

void objMaskMenu::step() {
    if (global.xbox == 1) {
        const double sy = leftthumb_y(0);
        if (latchPress(presstart, checkbutton(0, getid(11)) >= 1)) scrXboxMaskMenuStart(*this);
        if (latchPress(pressup, sy > kStickPush)) scrXboxMaskMenuUp(*this);
        if (latchPress(pressdown, sy < -kStickPush)) scrXboxMaskMenuDown(*this);
        // With the pad path on, the keyboard code below is not reached and `wait` does not count
        // down.
        return;
    }
    if (wait > 0) wait -= 1;
    const ControlsGlobals& c = global;
    // A held key moves the highlight on every third step, since `wait` is set to 3 and falls by
    // one a step. With both keys held, up wins, because it sets `wait` before down is tested.
    if (const int k = keyCode(c.upkey); wait == 0 && k > 0 && keyboard_check(k)) {
        up();
        wait = 3;
    }
    if (const int k = keyCode(c.downkey); wait == 0 && k > 0 && keyboard_check(k)) {
        down();
        wait = 3;
    }
    if (keyboard_check_pressed(vk::enter)) choose(true);
}

void objMaskMenu::globalMousePressed(int) {
    if (global.xbox == 0) choose(true);
}

void objMaskMenu::up() {
    if (on != 1) return;
    select = select <= 0 ? masks - 1 : select - 1;
}

void objMaskMenu::down() {
    if (on != 1) return;
    select = select >= masks - 1 ? 0 : select + 1;
}

void objMaskMenu::choose(bool pointer) {
    // A locked mask leaves the menu open, and a second press during the closing does nothing, so
    // the choice is made once.
    if (on == 0 || !unlocked(select)) return;
    on = 0;
    const int mask = static_cast<int>(select);
    if (objPlayerMouse* p = thePlayer()) {
        p->reload = 30;
        p->image_index = 0;
        p->image_speed = 0.15;
        p->sprite_index = sprPMaskSlip;
        p->masksprite = maskSlipSprite(mask);
    }
    if (pointer) {
        // The list may be shorter than the mask's index, so it grows first, with the new entries
        // marked unused.
        if (global.usedmask.size() <= static_cast<std::size_t>(mask)) global.usedmask.resize(mask + 1, 0.0);
        global.usedmask[mask] = 1;
        scrSaveAchievements();
    }
    global.maskindex = select;
    if (objPlayerMouse* p = thePlayer()) p->maskindex = select;
    save_area().remove(kMaskFile);
    scrSaveMask(select);
}

void scrXboxMaskMenuUp(objMaskMenu& self) { self.up(); }
void scrXboxMaskMenuDown(objMaskMenu& self) { self.down(); }
void scrXboxMaskMenuStart(objMaskMenu& self) { self.choose(false); }

// ---- drawing

namespace {

// The entry's offset from the column's top: the highlighted entry takes 120 px, the others 80.
double entryOffset(double i, double select) { return i <= select ? 80 * i : 80 * (i - 1) + 120; }

void outlinedName(double x, double y, const std::string& s, double dir) {
    const double k = 0.5 + 0.5 * geo::dcos(4 * dir);
    draw_set_colour(c_black);
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {2, 0}, {0, -1}, {0, 1}, {0, 2}})
        draw_text(x + dx, y + dy, s);
    draw_set_colour(merge_colour(kCyan, c_white, k));
    draw_text(x + 1, y + 1, s);
    draw_set_colour(merge_colour(c_white, kCyan, k));
    draw_text(x, y, s);
}

}  // namespace

void scrDrawMaskMenu(objEffector&) {
    objMaskMenu* m = world().first<objMaskMenu>();
    if (!m) return;
    World& w = world();
    const double W = w.views_enabled() ? w.views()[0].w : room_width();
    const double H = w.views_enabled() ? w.views()[0].h : room_height();
    // The counter advances once per draw and drives all the colour cycles and the tilt below.
    const double dir = (m->dir += 1);

    draw_set_colour(c_black);
    draw_rectangle(0, -1, W, 2 * m->blacky, false);
    draw_rectangle(0, H - 2 * m->blacky, W, H + 1, false);

    // The colour strip behind the column.
    const int a = merge_colour(merge_colour(kOrange, kYellow, 0.5 + 0.5 * geo::dcos(1.6436 * dir)), kRed,
                               0.25 - 0.25 * geo::dsin(2.3234 * dir));
    const int b = merge_colour(merge_colour(kMagenta, kPurple, 0.5 + 0.5 * geo::dcos(2.55 * dir)), kDarkRed,
                               0.4 + 0.4 * geo::dcos(1.567 * dir));
    // Fully open, `maskx` is 32 and the strip runs from x = 48 to 112, centred on the column at
    // 80. At −10 it runs from −120 to −56, out of sight.
    const double left = -80 + 4 * m->maskx, right = -16 + 4 * m->maskx;
    draw_rectangle_colour(left, 0, right, H, a, b, b, a, false);
    draw_sprite(sprPhoneLine, 0, left, 0);
    draw_sprite(sprPhoneLine, 0, right, 0);

    if (m->on == 1) {
        // The strip slides in first, in four draws of 8. After that the column closes a tenth of
        // the remaining distance per draw, until the highlighted row's offset is at half the
        // view's height.
        if (m->maskx < 32) m->maskx += 8;
        else m->masky += 0.1 * (H / 2 - 80 * m->select - m->masky);
    }

    // The column: every entry but the highlighted one, then the highlighted one over them.
    const double sel = m->select;
    const double s = entryOffset(sel, sel);
    const double turn = 5 * geo::dcos(1.765 * s + 2 * dir);
    for (int i = 0; i < static_cast<int>(m->masks); ++i) {
        const bool open = unlocked(i);
        if (i == static_cast<int>(sel)) {
            // Just the shadow of the highlighted entry is drawn here; its picture waits until
            // after the loop, so that the larger sprite covers its neighbours.
            draw_sprite_ext(m->sprite_index, i, 81, m->masky + s + 22, 1.5, 1.5, turn, c_black, 0.5);
            continue;
        }
        const double y = m->masky + entryOffset(i, sel);
        draw_sprite_ext(m->sprite_index, i, 81, y + 2, 1, 1, 0, c_black, 0.5);
        draw_sprite_ext(m->sprite_index, i, 80, y, 1, 1, 0, open ? kLightGrey : c_black, 1);
    }
    draw_sprite_ext(m->sprite_index, sel, 80, m->masky + s + 20, 1.5, 1.5, turn, unlocked(sel) ? c_white : c_black, 1);

    if (m->on == 0) {
        // The closing runs in stages, each starting when the one before is done: the column falls
        // ever faster, then the strip, name and band slide out, then the bars shrink. From fully
        // open the slide takes 21 draws (32 to −10 by 2) and the bars 16 (32 to 0 by 2).
        if (m->masky < room_height() + 40) {
            m->masky += m->maskspeed;
            m->maskspeed += 0.5;
        } else if (m->maskx > -10) {
            m->maskx -= 2;
        } else if (m->blacky > 0) {
            m->blacky -= 2;
        } else {
            m->instance_destroy();
        }
    }

    // The band darkening the right edge.
    draw_set_blend_mode(bm_subtract);
    // Subtractive blending takes the rectangle's colour away from the picture: black on the left
    // changes nothing and white on the right removes everything.
    draw_rectangle_colour(W - 7 * m->maskx, 0, W, H, c_black, c_white, c_white, c_black, false);
    draw_set_blend_mode(bm_normal);

    const auto i = static_cast<std::size_t>(std::max(0.0, sel));
    const double x = 438 - 9 * m->maskx;
    custom_draw_set_font(15);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    if (i < m->name.size()) outlinedName(x, H / 2 + 12, m->name[i], dir);
    // A locked mask shows the locked text that creation put in its name, and no description.
    if (unlocked(sel) && i < m->description.size()) {
        custom_draw_set_font(8);
        const double y = H / 2 + 29 + (currentLanguageCode() == "ru" ? 5 : 0);
        const std::string d = utf8_upper(m->description[i]);
        draw_set_colour(c_black);
        draw_text(x + 2, y + 1, d);
        draw_set_colour(c_white);
        draw_text(x + 1, y, d);
    }
    draw_set_valign(fa_top);
    draw_set_colour(c_white);
}

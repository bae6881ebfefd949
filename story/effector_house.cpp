// The story-room controller: the slow fade and date card of a chapter's start room, the conversation panel
// with the speaker's portrait and the typed page, the hint arrows over what the player should use, static
// bursts, the banners, and the reduced post-load work of story rooms.
#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "levels/mission.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/music.hpp"
#include "core/room_controller_parts.hpp"
#include "core/snapshot.hpp"
#include "core/store_platform.hpp"
#include "core/surfaces.hpp"
#include "core/vignette.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/text.hpp"
#include "player/biker.hpp"
#include "progression/hud.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/parcel.hpp"
#include "player/player_services.hpp"
#include "progression/mask_menu.hpp"
#include "story/ambush.hpp"
#include "story/final_dialogue.hpp"
#include "story/hospital.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objEffectorHouse)

namespace {

// Values kept by name on instances of other types. drawBanners stores each car's banner height and
// angle in them, giving a default for the first read.
const LateField kAmmoy("ammoy");
const LateField kDir("dir");

constexpr int kKeyEscape = 27;
constexpr int kDateFont = 7;
constexpr int kPageFont = kConvPageFont;
// The first two are thicknesses of the top bar, at rest and during a talk; the third is the width
// of the fully opened portrait panel.
constexpr double kBandRest = 15, kBandOpen = 45, kPanelOpen = 180;


// A negative index or one past the table gives an empty string, so a missing text draws as
// nothing.
std::string interfaceText(int i) {
    return i >= 0 && static_cast<std::size_t>(i) < global.localiz.size() ? global.localiz[static_cast<std::size_t>(i)]
                                                                         : std::string();
}

bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }

// The prompt to restart once the man lies shot at home: it slides up from below the bottom edge and
// settles 40 px above it, its two copies shimmering.
void drawRestartBanner(objEffector& fx, double h) {
    // The animation advances here, once per draw. At ammoy -32 the centre line still lies 32 px
    // below the screen, so drawing can be skipped until it has risen past that.
    fx.dir += 8;
    if (fx.ammoy < 40) fx.ammoy += 1;
    if (fx.ammoy <= -32) return;
    const std::string t = restartPrompt();
    custom_draw_set_font(kPageFont);
    const double tw = string_width(t), d = fx.dir, y = h - fx.ammoy;
    draw_set_colour(c_black);
    draw_rectangle(0, y - 11, 24 + tw, y + 11, false);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    draw_set_colour(merge_colour(128, merge_colour(16776960, 16711935, 0.5 - 0.5 * geo::dcos(2.32 * d)),
                                 0.75 + 0.25 * geo::dcos(3 * d)));
    // This copy and the next are shifted by the same angle in opposite directions, so they circle
    // each other by one pixel around the common centre.
    draw_text_transformed(18 + tw / 2 + geo::dcos(d), y - geo::dsin(d), t, 1, 1, 2 * geo::dcos(d));
    draw_set_colour(merge_colour(merge_colour(16776960, 16711935, 0.5 + 0.5 * geo::dcos(2.32 * d)), c_white,
                                 0.5 + 0.5 * geo::dcos(3 * d)));
    draw_text_transformed(18 + tw / 2 - geo::dcos(d), y + geo::dsin(d), t, 1, 1, 2 * geo::dcos(d - 10));
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_set_colour(c_white);
}

// The bottom bar is half as thick again as the top one: b = 45 gives 45 px above and 67.5 px
// below, enough to hold the two text lines that start 57 px and 39 px above the edge.
void band(double w, double h, double b) {
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, b, false);
    draw_rectangle(0, h - 1.5 * b, w, h, false);
    draw_set_colour(c_white);
}

}  // namespace

// The index is written just when the room has a date text, and the pointer may be null for callers
// who need the yes or no alone.
bool storyDateRoom(RoomId room, int* textIndex) {
    const int t = dateText(room);
    if (t >= 0 && textIndex) *textIndex = t;
    return t >= 0;
}

// ---- creation, step and room start

void objEffectorHouse::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    initFields();
    global.dir = 0;
    blackx = kBandRest;
    global.enemy = kNoTarget;
    show_date = 0;
    hold = 0;
    sprite = sprPhone;
    image_xscale = image_yscale = 1;
    if (storyDateRoom(room(), nullptr)) {
        // scrShowDate fills text and returns how many frames to wait. With 0 the card shows at
        // once; otherwise fadeStep counts hold down and then turns it on. Setting start selects
        // the slow fade.
        hold = scrShowDate(room(), text);
        if (hold == 0) show_date = 1;
        start = 1;
    } else {
        start = room() == rmSequence13Downstairs ? 1 : 0;
    }
    global.loaded = 0;
    initAim();
    // Asks step for one checkpoint. It is taken there rather than here, after the rest of this
    // setup has run.
    save = room() == rmMansionMainHall ? 1 : 0;
    leveltitle = instance_exists(obj<objPlayerBiker>()) ? streetTitle(global.sequence, room(), false, true) : std::string();
    levelshow = 240;
    scrLockInEffectInit(*this);
}

void objEffectorHouse::step() {
    SteamRunCallbacks();
    if (global.loaded == 1) {
        // Floor weapons that rolled their own kind roll again; nothing else of the gameplay reload runs here.
        scrRerollFloorWeapons();
        global.loaded = 0;
        scrSurfaceTiles();
    }
    // latchPress stands first in the test so that pressback follows the button even while a dead
    // player blocks the pause.
    const bool back = checkbutton(0, getid(6)) >= 1;
    if (latchPress(pressback, back) && !instance_exists(obj<objPlayerDead>()))
        effectorPauseCapture(*this);
    if (save == 1) {
        save = 0;
        // The player's persistent flag, the two load flags and the finger table take special
        // values just while the slot is written. Each must be put back after the save, or the
        // running game would go on as if freshly loaded, with its touches forgotten.
        objPlayer* p = world().first<objPlayer>();
        const bool kept = p && p->persistent;
        if (p) p->persistent = false;
        global.loaded = global.after_game_load = 1;
        auto fingers = global.device_used_figers;
        std::fill(global.device_used_figers.begin(), global.device_used_figers.end(), 0.0);
        custom_game_save(kCheckpointSlot);
        global.device_used_figers = fingers;
        // The pointer was taken before the save, so the instance is checked again before its flag
        // is restored.
        if (p && p->alive()) p->persistent = kept;
        global.loaded = global.after_game_load = 0;
    }
    scrLockInEffectStep(*this);
}

void objEffectorHouse::roomStart() {
    global.myscore = 0;
    global.paused = 0;
    if (room() == rmTutorial) scrInitPathFinding();
    const RoomId starts[] = {rmSequence1, rmSequence2, rmSequence3, rmSequence4, rmSequence5,
                             rmSequence6, rmSequence7, rmSequence8, rmSequence9};
    // The start rooms get a player at a fixed spot unless one is already there, so a player
    // carried over from another room is not doubled.
    if (std::find(std::begin(starts), std::end(starts), room()) != std::end(starts) &&
        !instance_exists(obj<objPlayer>()))
        world().create<objPlayerMouseHouse>(336, 268);
}

void objEffectorHouse::keyPressed(int key) {
    // Where the gunman sits, his restart leads on to the dream; this one would reload the room instead.
    if (key == kRestartKey && !instance_exists(obj<objAssassinSitUzi>())) restartKey();
    if (key == kKeyEscape) escapeKey();
}

// ---- drawing

double objEffectorHouse::panelRest() const { return kBandRest; }

void objEffectorHouse::placeStoryAim() {
    objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    const bool story = p->is<objPlayerMouseHouse>() || p->isKind(obj<objPlayerBikerHouse>());
    // Ordinary aiming is used without a controller, while button 9 is held, or for a kind of
    // player not listed here. The rest of the method is the stick aiming.
    if (global.xbox != 1 || checkbutton(0, getid(9)) >= 1 || !(story || p->is<objPlayerMouse>() ||
                                                               p->isKind(obj<objPlayerBiker>()))) {
        placeAimPoint();
        return;
    }
    // The first aim is taken from the way the player faces, so there is a valid direction before
    // the stick is touched.
    if (hasmousedir == 0) {
        mousedir = p->dir;
        hasmousedir = 1;
    }
    const double rx = rightthumb_x(), ry = rightthumb_y();
    // Inside the dead zone of 12000 the last direction stays. The vertical axis is negated because
    // the room's y grows downwards: rx 0 and ry 20000 give 90 degrees, a point 64 above the
    // player.
    if (std::hypot(rx, -ry) > 12000) mousedir = point_direction(0, 0, rx, -ry);
    x = p->x + lengthdir_x(64, mousedir);
    y = p->y + lengthdir_y(64, mousedir);
    global.mousex = x;
    global.mousey = y;
    // A live target pulls the aim point onto itself, while x and y stay on the stick's circle. A
    // target that no longer exists clears the lock.
    if (Instance* target = world().find(global.enemy)) {
        global.mousex = target->x;
        global.mousey = target->y;
    } else {
        global.enemy = kNoTarget;
    }
}

// The arrows bob 3 px either way. global.dir grows by 1 per draw, so 6 * g makes a full bob every
// 60 frames; a ringing phone uses its own counter instead.
void objEffectorHouse::drawHintArrows() {
    const double g = global.dir;
    for (objAnsweringMachine* m : world().all<objAnsweringMachine>())
        if (m->active == 1 && m->sprite_index == sprDrawersH24Phone)
            draw_sprite(sprArrow, 2 * m->image_index, m->x, m->y - 16 + 3 * geo::dcos(6 * g));
    for (objPhone* ph : world().all<objPhone>())
        if (ph->called == 1 && ph->answered == 0)
            draw_sprite_ext(sprArrow, 0, ph->x, ph->y - 12 + 3 * geo::dcos(2 * ph->dir), 1, 1, 0, c_white, 1);
    if (global.phone == 1)
        for (objBox* b : world().all<objBox>()) draw_sprite(sprArrow, g, b->x, b->y - 16 + 3 * geo::dcos(6 * g));
}

void objEffectorHouse::drawPanel(double w, double h) {
    const double g = global.dir;
    objPhoneConversation* box = world().first<objPhoneConversation>();
    if (box) {
        index = box->index;
        // Opening: the bars widen from 15 to 45 in 12 frames while the panel grows by 10 a frame,
        // reaching 180 in 18. The min calls make both end on the exact limits.
        if (blackx < kBandOpen) blackx = std::min(kBandOpen, blackx + 2.5);
        if (blackx > kBandRest && phonex < kPanelOpen) phonex = std::min(kPanelOpen, phonex + 10);
    } else {
        // With no conversation and the bars back at rest there is nothing to draw. Until then the
        // panel narrows and the bars draw in along with it.
        if (blackx <= panelRest()) return;
        if (phonex > 0) phonex -= 10;
        if (phonex > 40 && blackx > kBandRest) blackx = std::max(kBandRest, blackx - 2.5);
    }
    phonecolor1 = merge_colour(4235519, 65280, 0.5 + 0.25 * geo::dcos(2 * g));
    phonecolor2 = merge_colour(128, 8388608, 0.5 + 0.25 * geo::dcos(2 * g));
    // A light that is being turned up lends the panel its colour, so the panel matches the lit
    // speaker. If several are, the last one found wins.
    if (instance_exists(obj<objLightingEngine>()))
        for (objLight* l : world().all<objLight>())
            if (l->targetstrength == 1) {
                phonecolor1 = l->color;
                phonecolor2 = c_black;
            }
    const bool panel = box || phonex > 0;
    if (panel) {
        // The two triangles form one four-sided panel whose left edge leans, its foot 70 px
        // further right than its top.
        draw_triangle_colour(w - phonex, 0, w, 0, w, h, phonecolor1, phonecolor1, phonecolor2, false);
        draw_triangle_colour(w - phonex, 0, w - phonex + 70, h, w, h, phonecolor1, phonecolor2, phonecolor2, false);
        draw_sprite_ext(sprPhoneLine, 0, w - phonex, 0, 1, 2, 15, c_white, 1);
    }
    // Drawn after the panel and before the portrait, so the bars cover the panel's ends while the
    // portrait stands in front of them.
    band(w, h, blackx);
    if (panel) {
        const double sway = 4 * geo::dcos(1.67 * g);
        draw_sprite_ext(sprite, index, w - phonex + 130, h / 2 + 3, image_xscale, image_yscale, sway, c_black, 0.5);
        draw_sprite_ext(sprite, index, w - phonex + 128, h / 2, image_xscale, image_yscale, sway, c_white, 1);
    }
    // The words wait for fully open bars. The exact comparison works because blackx is clamped to
    // kBandOpen itself.
    if (!box || blackx != kBandOpen) return;
    // A negative page counts as the first, and one past the end draws no words. The second line
    // may be missing for a page and is then empty.
    const auto page = static_cast<std::size_t>(std::max(0.0, box->current));
    if (page >= box->line1.size()) return;
    const std::string l1 = utf8_upper(box->line1[page]);
    const std::string l2 = page < box->line2.size() ? utf8_upper(box->line2[page]) : std::string();
    custom_draw_set_font(kPageFont);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    // At reload 10 or more the words are black on the black bar; 4 gives 0.4 towards black, and 0
    // the full colours, so a page brightens as reload runs down.
    const double fadeToBlack = std::clamp(0.1 * box->reload, 0.0, 1.0);
    const int shadow = merge_colour(merge_colour(128, 8421376, 0.5 + 0.5 * geo::dcos(g)), c_black, fadeToBlack);
    draw_set_colour(shadow);
    draw_text(17, h - 57, l1);
    draw_text(17, h - 39, l2);
    const int face = merge_colour(merge_colour(c_white, 65535, 0.25 - 0.25 * geo::dcos(g)), c_black, fadeToBlack);
    const double wob = 0.5 * geo::dcos(4 * g);
    draw_set_colour(face);
    draw_text(15.5 - wob, h - 58.5 - wob, l1);
    draw_text(15.5 - wob, h - 40.5 - wob, l2);
    draw_set_colour(c_white);
}

void objEffectorHouse::drawBanners(double w, double h) {
    (void)w;
    for (Instance* car : world().all(obj<objGoToCar>())) {
        double ammo = kAmmoy.get(*car, -32);
        const double d = kDir.get(*car, 0);
        // From -32 the banner climbs 4 px a draw and rests at 40 after 18 draws.
        ammo = ammo < 36 ? ammo + 4 : 40;
        kAmmoy.set(*car, ammo);
        const std::string t = interfaceText(35);
        custom_draw_set_font(kPageFont);
        const double tw = string_width(t);
        draw_set_colour(c_black);
        draw_rectangle(0, h - ammo - 11, 24 + tw, h - ammo + 11, false);
        draw_set_halign(fa_center);
        draw_set_valign(fa_middle);
        draw_set_colour(merge_colour(8421376, 255, 0.5 + 0.5 * geo::dcos(d)));
        draw_text_transformed(18 + tw / 2 + geo::dcos(d), h - ammo - geo::dsin(d), t, 1, 1, 2 * geo::dcos(1.34 * d));
        draw_set_colour(merge_colour(c_white, 65535, 0.2 + 0.2 * geo::dcos(d)));
        const double d2 = d + 10;
        // The angle is stored between the two copies, so the second is drawn 10 degrees ahead of
        // the first.
        kDir.set(*car, d2);
        draw_text_transformed(18 + tw / 2 - geo::dcos(d2), h - ammo + geo::dsin(d2), t, 1, 1,
                              2 * geo::dcos(1.34 * d2 - 10));
        draw_set_halign(fa_left);
        draw_set_valign(fa_top);
        draw_set_colour(c_white);
    }
}

void objEffectorHouse::fadeStep(double w, double h) {
    if (fade == 0) {
        // amount runs from 0 to 180 as the picture opens and back down when it closes. A pending
        // hold keeps it at its starting value until the date card is due.
        if (hold > 0) {
            hold -= 1;
            if (hold == 0) show_date = 1;
            drawWash();
            return;
        }
        if (amount < 180) {
            // The slow start takes 180 frames from 0, the usual one 36.
            amount += start == 1 ? 1 : 5;
            drawWash();
        }
        // Tested after the increase, so the date card and the slow pace end in the same frame that
        // reaches 180.
        if (amount >= 180) {
            start = 0;
            show_date = 0;
        }
        return;
    }
    if (amount > 0) {
        amount -= 10;
        // The volume follows the picture, for example 90 / 180 = 0.5 halfway. On a plain room
        // change or a reload the music is left alone.
        if (restart == 1 || newsong == 1) sxeasy_setVolume(amount / 180);
        drawWash();
        return;
    }
    (void)w;
    (void)h;
    // Reached on the draw after amount has run out. A restart outranks a room change, and with
    // neither set the checkpoint is loaded.
    fade = 0;
    if (restart == 1) {
        sxeasy_stop();
        sxeasy_setVolume(0);
        game_restart();
    } else if (next == 1) {
        if (newsong == 1) {
            if (room() == rmDream1) sxeasy_setVolume(0);
            sxeasy_stop();
            if (!song.empty()) sxeasy_play(song);
        } else if (room() == rmTutorial) {
            sxeasy_stop();
        }
        room_goto(nextroom);
    } else {
        if (reloadClearsSurfaces()) scrResetSurfaces();
        // The marker is written before the load, which replaces the running state; if the slot
        // cannot be loaded, the room starts over.
        save_area().writeText("loaded", "1");
        if (!custom_game_load(kCheckpointSlot)) room_restart();
    }
}

void objEffectorHouse::drawDateCard(double w, double h) {
    if (show_date != 1) return;
    int t = 0;
    const RoomId early[] = {rmSequence1, rmSequence2, rmSequence3, rmSequence4,
                            rmSequence5, rmSequence6, rmSequence7, rmSequence8};
    // The listed rooms look their line up in the current language table at each draw; the others
    // use the text that create stored.
    const std::string line = std::find(std::begin(early), std::end(early), room()) != std::end(early) &&
                                     storyDateRoom(room(), &t)
                                 ? interfaceText(t)
                                 : text;
    custom_draw_set_font(kDateFont);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    // The card fades as the room opens: amount 0 gives full strength, 90 half, and 180 nothing.
    draw_set_alpha(0.5 + 0.5 * geo::dcos(amount));
    draw_set_colour(8421504);
    draw_text(w / 2 + 1, h / 2 + 1, line);
    draw_set_colour(c_white);
    draw_text(w / 2, h / 2, line);
    draw_set_alpha(1);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
}

void objEffectorHouse::drawStatic(double w, double h) {
    if (brus <= 0) return;
    brus -= 1;
    // lastbrus is 0 just before a burst, so the noise starts once. With brus 10 the static shows
    // for 10 draws, and the last one stops the sound and brings lastbrus back to 0 for the next
    // burst.
    if (lastbrus == 0) audio_play_sound(sndNoise, 10, false);
    lastbrus = brus;
    if (brus <= 0) audio_stop_sound(sndNoise);
    draw_sprite_tiled(sprNoise, global.dir / 2, 0, 0);
    // The static fills the whole view, so the bars are laid over it again.
    band(w, h, blackx);
}

void objEffectorHouse::draw() {
    width = display_get_width();
    height = display_get_height();
    const ViewRect v = viewRect();
    placeStoryAim();
    const bool box = conversationOpen();
    // Play time stands still during a conversation and in the mask menu.
    if (!instance_exists(obj<objMaskMenu>()) && !box) global.time += 1;
    if (instance_exists(obj<objDizzy>())) return;
    if (blackx < kBandRest) blackx += 1;
    global.dir += 1;
    const objPlayerMouseHouse* sp = world().first<objPlayerMouseHouse>();
    // The cursor needs a player; the story player can also switch it off through aimon, as the
    // last dream does when his head bursts.
    const bool aim = instance_exists(obj<objPlayer>()) && (!sp || sp->aimon != 0) && pausepicture == 0;
    if (aim) drawActionIcon(global.mousex, global.mousey);
    if (aim && !box && !instance_exists(obj<objDialoguePanel>()))
        drawCursor(global.mousex, global.mousey, c_cursor, bm_cursor);
    drawHintArrows();
    // Up to here drawing is in room coordinates; from here on it is in view coordinates with 0, 0
    // at the top left. Moving a call across this line would misplace what it draws.
    d3d_set_projection_ortho(0, 0, v.w, v.h, 0);
    if (room() == rmSequence12b && !instance_exists(obj<objPlayer>())) drawRestartBanner(*this, v.h);
    drawPanel(v.w, v.h);
    drawStreetTitle();
    drawBanners(v.w, v.h);
    scrStoryDrawAmmo(*this);
    // The order sets the layers: the wash covers the panel and banners, while the player, the date
    // card and the static come after it and stay visible on a dark screen.
    fadeStep(v.w, v.h);
    scrDrawPlayer();
    drawDateCard(v.w, v.h);
    drawStatic(v.w, v.h);
    drawVignette();
}

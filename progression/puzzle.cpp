/*
 * Runs the drag-and-drop letter game from opening to the return to the pause menu. The controller
 * lays out sockets and loose letters, or replays the finished row when the puzzle was already
 * solved. Mouse and pad both move one cursor and end in the same press, release and quit
 * functions, which only set flags. Letters follow the cursor by themselves, and each socket
 * decides in its own step whether a dropped letter snaps or locks. The controller counts the
 * locked letters to detect the solution, and on quitting it slides everything out before it
 * destroys the pieces and itself.
 */
#include "progression/puzzle.hpp"

#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "progression/pause.hpp"
#include "progression/progress_files.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPuzzle)
VM_REGISTER(objLetterSocket)
VM_REGISTER(objLetter)
VM_REGISTER(objLetterDone)

namespace {

constexpr double kStickPush = 15000, kStickPushY = 5000;
constexpr int kMagenta = 16711935, kCyan = 16776960;

objPuzzle* thePuzzle() { return world().first<objPuzzle>(); }

// The puzzle is back to the pause menu: its items slide in again.
void returnToPause() {
    for (objPause* p : world().all<objPause>()) {
        p->on = 1;
        p->state = 0;
        p->textdir1 = 0;
        p->textdir2 = 0;
    }
}

// Exact equality works because a snapped letter gets the socket's own coordinates; a letter lying
// merely close does not count as standing there.
bool standsOn(const Instance& a, double x, double y) { return a.x == x && a.y == y; }

}  // namespace

SpriteId scrGetLetterSprite(int code) {
    static const SpriteId s[] = {sprI, sprW, sprA, sprS, sprB, sprO, sprR, sprN, sprT, sprH, sprE, sprU};
    return code >= 0 && code < 12 ? s[code] : SpriteId{};
}

SpriteId scrGetGlowSprite(int code) {
    static const SpriteId s[] = {sprIGlow, sprWGlow, sprAGlow, sprSGlow, sprBGlow, sprOGlow,
                                 sprRGlow, sprNGlow, sprTGlow, sprHGlow, sprEGlow, sprUGlow};
    return code >= 0 && code < 12 ? s[code] : SpriteId{};
}

// The random y spans 64 to 192, the band objLetter::draw clamps to. Letters carry only a glyph,
// not their number, so letters 0 and 8, both glyph 0, are interchangeable.
void scrCreateLetters() {
    for (int i = 0; i < 16; ++i) {
        if (static_cast<std::size_t>(i) >= global.letter.size() || global.letter[i] != 1) continue;
        auto* l = world().create<objLetter>(random(room_width()), 64 + random(128));
        l->image_index = kSocketGlyph[i];
    }
}

// ---- the controller

void objPuzzle::create() {
    scrInitXboxButtons(*this);
    // The controller shows no sprite of its own but needs a mask, since scrXboxPuzzlePress tests
    // for letters by colliding the controller with them.
    mask_index = sprPuzzlePoint;
    sprite_index = SpriteId{};
    for (int i = 0; i < 16; ++i) world().create<objLetterSocket>(kSocketX[i], kSocketY)->target = kSocketGlyph[i];
    if (global.puzzledone == 0) scrCreateLetters();
    else alarm[0] = 30;
    surf1 = surface_create(static_cast<int>(room_width()), static_cast<int>(room_height()));
    mousex = 200;
    mousey = 127;
    off = 0;
    factor = 0;
    currentletter = 0;
}

void objPuzzle::destroy() {
    if (surface_exists(surf1)) surface_free(surf1);
    surf1 = -1;
}

// The finished row plays again, one letter every 5 frames.
void objPuzzle::alarmEvent(int n) {
    // Stopping when `off` is 1 keeps new letters from appearing during the slide-out. The first
    // letter comes 30 frames after opening and the sixteenth 15 * 5 frames later, at frame 105.
    if (n != 0 || off == 1) return;
    const auto i = static_cast<int>(currentletter);
    if (i >= 16) return;
    auto* d = world().create<objLetterDone>(kSocketX[i], kSocketY);
    d->sprite_index = scrGetLetterSprite(kSocketGlyph[i]);
    d->glowsprite = scrGetGlowSprite(kSocketGlyph[i]);
    sound_play(sndLetter);
    currentletter += 1;
    if (currentletter < 16) alarm[0] = 5;
}

void objPuzzle::keyPressed(int key) {
    if (key == vk::escape) scrXboxPuzzleQuit(*this);
}

void objPuzzle::globalMousePressed(int button) {
    if (global.xbox == 1 || button != static_cast<int>(MouseButton::Left)) return;
    // The cursor is refreshed here so that the press tests the point of this click, not the
    // position stored by the last step.
    mousex = world().input().mouseRoomX;
    mousey = world().input().mouseRoomY;
    scrXboxPuzzlePress(*this);
}

void objPuzzle::globalMouseReleased(int button) {
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Left)) scrXboxPuzzleRelease(*this);
}

void objPuzzle::step() {
    if (global.xbox == 1) {
        const double sx = leftthumb_x(0), sy = leftthumb_y(0);
        if (sx > kStickPush) mousex += 3;
        if (sx < -kStickPush) mousex -= 3;
        // Stick up is positive while room y grows downward, hence the reversed signs.
        if (sy < -kStickPushY) mousey += 3;
        if (sy > kStickPushY) mousey -= 3;
        const bool grab = gettrigger_r() > 100;
        // `pressrtrig` holds the trigger's state from the previous step, so a held trigger gives
        // one press and one release.
        if (grab && pressrtrig == 0) scrXboxPuzzlePress(*this);
        if (!grab && pressrtrig == 1) scrXboxPuzzleRelease(*this);
        pressrtrig = grab ? 1 : 0;
        if (latchPress(pressback, checkbutton(0, getid(6)) >= 1)) scrXboxPuzzleQuit(*this);
    } else {
        mousex = world().input().mouseRoomX;
        mousey = world().input().mouseRoomY;
    }
    // This climbs from the opening on, whether or not the row is full, and reaches 1 after 20
    // steps.
    factor = std::min(1.0, factor + 0.05);
    if (world().count(obj<objLetterDone>()) >= 16) {
        // The flag limits the award and the save to the first solution; a replayed row also
        // reaches sixteen. It is set before the save so that the written file contains it.
        if (global.puzzledone == 0) {
            global.puzzledone = 1;
            SteamSetAchievement("ACH_THE_BOSS");
            scrSaveUnlocked();
        }
        factor = std::min(1.0, factor + 0.05);
    }
    // Sockets and locked letters leave to the right, loose ones to the left, and nothing is
    // destroyed until the last piece is out. The socket at x 30 needs 25 steps: 30 + 25 * 16 =
    // 430, past 416.
    if (off == 1) {
        bool out = true;
        for (Instance* s : world().all<objLetterSocket>()) {
            s->x += 16;
            out = out && s->x >= 416;
        }
        for (Instance* d : world().all<objLetterDone>()) {
            d->x += 16;
            out = out && d->x >= 416;
        }
        for (objLetter* l : world().all<objLetter>()) {
            l->x -= 16;
            // A letter still being dragged would otherwise jump back to the cursor in its own
            // step.
            l->follow = 0;
            out = out && l->x <= -16;
        }
        if (out) {
            for (Instance* s : world().all<objLetterSocket>()) s->instance_destroy();
            for (Instance* d : world().all<objLetterDone>()) d->instance_destroy();
            for (Instance* l : world().all<objLetter>()) l->instance_destroy();
            instance_destroy();
            returnToPause();
        }
    }
}

void objPuzzle::draw() {
    const double w = room_width(), h = room_height();
    if (world().count(obj<objLetterDone>()) >= 16) {
        if (!surface_exists(surf1)) surf1 = surface_create(static_cast<int>(w), static_cast<int>(h));
        if (surface_set_target(surf1)) {
            // The surface keeps its content between frames, so the old glow is cleared to
            // transparent first.
            draw_clear_alpha(c_black, 0);
            draw_set_blend_mode(bm_add);
            for (objLetterDone* d : world().all<objLetterDone>()) {
                const double frame = std::floor(d->image_index);
                // The number of glow copies pulses with the frame, and is at least 1. At factor 1,
                // frame 0 gives 8 copies, frame 3 gives 1 and frame 10 gives 23.
                const int n = std::max(1, static_cast<int>(8 * factor - 16 * factor * geo::dsin(frame * 360 / 13)));
                // Copies are pushed away from a point low in the middle of the room, half a pixel
                // further and 1% larger each. Their colour runs from magenta toward black, which
                // adds no light in additive blending, so the trail fades out.
                const double a = point_direction(w / 2, 0.75 * h, d->x, d->y);
                for (int k = 0; k < n; ++k) {
                    const double t = static_cast<double>(k) / n;
                    draw_sprite_ext(d->glowsprite, d->image_index, d->x + lengthdir_x(0.5 * k, a),
                                    d->y + lengthdir_y(0.5 * k, a), 1 + 0.01 * k, 1 + 0.01 * k, 0,
                                    merge_colour(kMagenta, merge_colour(kCyan, c_black, t), t), 1);
                }
            }
            draw_set_blend_mode(bm_normal);
            surface_reset_target();
            draw_set_blend_mode(bm_add);
            draw_surface(surf1, 0, 0);
            draw_set_blend_mode(bm_normal);
        }
    }
    // The bars are drawn after the cursor and so cover it in the top and bottom 44 pixels.
    draw_sprite(sprCursor, 0, mousex, mousey);
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, 44, false);
    draw_rectangle(0, h - 44, w, h, false);
    draw_set_colour(c_white);
}

void scrXboxPuzzlePress(objPuzzle& self) {
    if (self.off == 1) return;
    bool dragging = false;
    for (objLetter* l : world().all<objLetter>())
        if (l->follow == 1) dragging = true;
    // A press while a letter is held drops it and grabs nothing new.
    if (dragging) {
        for (objLetter* l : world().all<objLetter>()) l->follow = 0;
        return;
    }
    // The controller itself moves to the cursor, which places its mask there. If letters overlap,
    // the last one met in the loop is taken, so one press picks up a single letter.
    self.x = self.mousex;
    self.y = self.mousey;
    objLetter* grabbed = nullptr;
    for (objLetter* l : world().all<objLetter>())
        if (self.place_meeting(self.x, self.y, l)) grabbed = l;
    if (grabbed) grabbed->follow = 1;
}

void scrXboxPuzzleRelease(objPuzzle&) {
    for (objLetter* l : world().all<objLetter>()) l->follow = 0;
}

// Only raises the flag; step does the sliding, the cleanup and the return to the menu.
void scrXboxPuzzleQuit(objPuzzle& self) { self.off = 1; }

// ---- sockets and letters

void objLetterSocket::create() {
    sprite_index = sprLetterSocket;
    image_speed = 0;
    image_alpha = 0.8;
    addy = -160;
}

// A letter dropped here snaps in when the socket is free; one of the right glyph locks in.
void objLetterSocket::step() {
    image_index = 0;
    objLetter* chosen = nullptr;
    for (Instance* i : instance_place_list(x, y, obj<objLetter>())) {
        auto* l = static_cast<objLetter*>(i);
        if (l->follow == 1) {
            // `check` remembers that the letter was dragged here, so one that was merely scattered
            // over a socket does not snap. Frame 1 marks the socket while a held letter is over
            // it.
            l->check = 1;
            image_index = 1;
        } else if (l->check == 1) {
            bool taken = false;
            for (objLetter* o : world().all<objLetter>())
                if (o != l && standsOn(*o, x, y)) taken = true;
            for (objLetterDone* d : world().all<objLetterDone>())
                if (standsOn(*d, x, y)) taken = true;
            if (taken) {
                // On an occupied socket the letter stays where it was dropped and must be dragged
                // again to snap.
                l->check = 0;
            } else {
                l->x = x;
                l->y = y;
            }
        }
        if (standsOn(*l, x, y) && std::floor(l->image_index) == target) chosen = l;
    }
    if (!chosen) return;
    // A wrong letter on the socket keeps the right one out until it is dragged away.
    for (objLetter* o : world().all<objLetter>())
        if (o != chosen && standsOn(*o, x, y)) return;
    const int code = static_cast<int>(target);
    // The replacement is an objLetterDone, which presses do not look for, so a locked letter
    // cannot be picked up again.
    chosen->instance_destroy();
    auto* d = world().create<objLetterDone>(x, y);
    d->sprite_index = scrGetLetterSprite(code);
    d->glowsprite = scrGetGlowSprite(code);
}

void objLetterSocket::draw() {
    // Only the picture drops in, over 20 draws; the socket's real position is final from creation.
    if (addy < 0) addy = std::min(0.0, addy + 8);
    draw_sprite_ext(sprite_index, image_index, x, y + addy, 1, 1, 0, image_blend, image_alpha);
}

void objLetter::create() {
    sprite_index = sprLetter;
    image_speed = 0;
    follow = check = 0;
    addx = random(2) < 1 ? -400 : 400;
}

void objLetter::step() {
    if (follow != 1) return;
    if (objPuzzle* p = thePuzzle()) {
        x = p->mousex;
        y = p->mousey;
    }
}

void objLetter::draw() {
    // This changes the real position, not just the picture. Sockets at y 118 lie inside the band,
    // so a snapped letter is not shifted off its socket.
    y = std::clamp(y, 64.0, 192.0);
    draw_sprite_ext(sprite_index, image_index, x + addx + 1, y + 1, 1, 1, 0, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x + addx, y, 1, 1, 0, image_blend, image_alpha);
    // The slide-in offset shrinks by a fifth per draw: 400 falls to about 43 after ten draws.
    addx *= 0.8;
}

void objLetterDone::create() { image_speed = 0; }

// The row ripples from side to side with the clock.
void objLetterDone::step() {
    const double ms = static_cast<double>(world().frame()) * 1000.0 / 60.0;
    image_index = x * 0.025 - std::round(ms * 0.015);
    const int frames = std::max(1, sprite_get_number(sprite_index));
    // The double fmod brings negative values into range: with 10 frames, -14.25 becomes -4.25,
    // then 5.75. The minimum of 1 above avoids a division by zero.
    image_index = std::fmod(std::fmod(image_index, frames) + frames, frames);
}

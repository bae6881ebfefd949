/*
 * Takes the program from launch to rmMenu through two timed splashes, and keeps the stored volumes
 * and the view rule for small displays. The publisher splash's create does the shared setup, then
 * either jumps to rmMenu because the skip marker exists, or writes that marker and plays on. Both
 * splashes are sets of counters that step advances and draw only reads, so a change of timing
 * belongs in step. The volumes live in the globals; they are read from volume.dat as percentages
 * and written back rounded to whole ones.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/startup.hpp"
#include "core/store_platform.hpp"
#include "core/vignette.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/number_text.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objSteamQuestion)
VM_REGISTER(objOrvandel)
VM_REGISTER(objSplash)

namespace {

// The counters step by tenths and twentieths; kept on that grid, their thresholds fall on the frames they
// are meant to, not one frame late through a rounding error.
double snap(double v) { return std::round(v * 1e6) / 1e6; }

// A volume line: a whole or decimal percentage within 0..100.
bool readPercent(const std::string& line, double& into) {
    // std::from_chars skips no leading blanks and the whole line must be consumed, so blanks are
    // trimmed first, with the carriage return of a CRLF file.
    std::string_view s = line;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "nan" and "inf", and NaN would pass both range comparisons, hence
    // isfinite. On failure `into` is untouched, which is how a bad line keeps its volume.
    if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > 100)
        return false;
    into = v * 0.01;
    return true;
}

// Rounding absorbs binary error (0.29 * 100 falls just under 29) but drops decimals: a line of
// 12.5 loads as 0.125 and is saved as 13.
std::string percentText(double v) { return number_text(std::round(v * 100)); }

// Leaves the draw colour white for whatever is drawn next.
void bands(double w, double h, double height) {
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, height, false);
    draw_rectangle(0, h - height, w, h, false);
    draw_set_colour(c_white);
}

}  // namespace

// ---- volume.dat

void scrLoadVol() {
    if (!save_area().exists(kVolumeFile)) return;
    auto lines = save_area().readLines(kVolumeFile);
    if (!lines) {
        log_warning(lines.error + "; the volumes stay as they are");
        return;
    }
    // Music is the first line, sound the second. Each is judged alone, so a bad music line does
    // not stop the sound line from loading.
    const bool music = lines->size() > 0 && readPercent((*lines)[0], global.mvol);
    const bool sound = lines->size() > 1 && readPercent((*lines)[1], global.svol);
    if (!music || !sound) log_warning(std::string(kVolumeFile) + ": a volume is missing or not a percentage 0 to 100; "
                                      "that volume stays as it is");
}

void scrSaveVol() {
    if (!save_area().writeText(kVolumeFile, percentText(global.mvol) + "\n" + percentText(global.svol)))
        log_warning(save_area().lastError());
}

// ---- the port rule

void applyPortRule(int displayWidth) {
    if (displayWidth >= 1200) {
        world().setViewRule({});
        return;
    }
    // The rule sets only view 0, and view 1 in rmBikeEnding; the other views stay as they were
    // passed in.
    world().setViewRule([](RoomId r, std::array<View, kViews>& views, bool& enabled) {
        enabled = true;
        View v;
        v.visible = true;
        v.x = v.y = 0;
        v.w = 399;
        v.h = 255;
        v.portX = v.portY = 0;
        v.portW = 900;
        v.portH = 576;
        views[0] = v;
        if (r == rmQuarrineSplash) {
            views[0].w = 199;
            views[0].h = 127;
        } else if (r == rmBikeEnding) {
            // Two views stacked on one 900 by 576 area: the upper takes port rows 0 to 315, the
            // lower the remaining 261. The lower is copied from v, not views[0], so it must set
            // its own height and port.
            views[0].h = 139;
            views[0].portH = 315;
            View b = v;
            b.y = 140;
            b.h = 86;
            b.portY = 315;
            b.portH = 261;
            views[1] = b;
        }
    });
}

void scrSetPort() { applyPortRule(display_get_width()); }

// ---- the store switch

void objSteamQuestion::create() {
    global.steamon = 0;
    // With neither marker file present no room change is requested here.
    if (save_area().exists("steamon")) {
        global.steamon = 1;
        steamdll_init();
        SteamInit();
        room_goto_next();
    }
    if (save_area().exists("steamoff")) {
        global.steamon = 0;
        room_goto_next();
    }
}

// ---- the publisher splash

void objOrvandel::create() {
    fade = 0;
    amount = 0;
    alarm[0] = 110;
    scrSetPort();
    // Set before loading, so a missing file or a bad music line leaves the music at full volume.
    global.mvol = 1;
    scrLoadVol();
    sxeasy_init();
    // This path never enters the maker splash, whose roomEnd otherwise starts the music, so it is
    // started here.
    if (save_area().exists(kSkipMarker)) {
        sxeasy_play("Trotvale.mp3");
        room_goto(rmMenu);
        return;
    }
    if (!save_area().touch(kSkipMarker)) log_warning(save_area().lastError());
}

void objOrvandel::alarmEvent(int n) {
    if (n == 0) fade = 1;
}

// The level climbs to 180 in 36 steps and holds until alarm 0 sets fade; it then falls to 0 in 18
// steps, and the step after that leaves the room.
void objOrvandel::step() {
    if (fade == 0) {
        if (amount < 180) amount += 5;
    } else if (amount > 0) {
        amount -= 10;
    } else {
        room_goto_next();
    }
}

void objOrvandel::draw() {
    const double w = room_width(), h = room_height();
    texture_set_interpolation(true);
    draw_sprite_ext(sprOrvandel, 0, w / 2, h / 2, 1.0 / 3, 1.0 / 3, 0, c_white, 1);
    texture_set_interpolation(false);
    d3d_set_projection_ortho(0, 0, w, h, 0);
    // The wash is skipped only while the logo holds at full level. It goes over the logo but under
    // the vignette and bands.
    if (amount < 180 || fade == 1) drawFadeWash(amount, fade == 1, w, h);
    drawVignette();
    bands(w, h, 15);
}

// ---- the maker splash

void drawSplashBackdrop(double dir, double bandHeight) {
    World& wd = world();
    View& v = wd.views()[0];
    const bool views = wd.views_enabled();
    const double w = views ? v.w : room_width(), h = views ? v.h : room_height();
    // The red share runs from 0 to 0.25 and the strength of the top colour from 0.5 to 1; both
    // follow the same sine, so they peak together.
    const int c = merge_colour(merge_colour(c_fuchsia, c_aqua, 0.5 + 0.5 * geo::dcos(3.12 * dir)), c_red,
                               0.125 - 0.125 * geo::dsin(1.73 * dir));
    const int top = merge_colour(c_black, c, 0.75 - 0.25 * geo::dsin(1.73 * dir));
    d3d_set_projection_ortho(0, 0, w, h, 0);
    // Drawn one full view beyond each edge, so that the tilt set below uncovers no empty corners.
    draw_rectangle_colour(-w, -h, 2 * w, 2 * h, top, top, c_black, c_black, false);
    // This drawing call also changes state: it turns view 0 by up to 3 degrees either way.
    if (views) v.angle = -3 * geo::dsin(3.33 * dir);
    (void)bandHeight;
}

void objSplash::create() {
    // A random phase, so the colours and the sway start differently each time.
    dir = random(360);
    depth = 0;
}

void objSplash::step() {
    dir += 0.25;
    if (state == 0) {
        // 256 shrinks to 16 in 15 steps; the 16th plays the sound and enters state 1, and the
        // block for state > 0 already runs in that same step.
        if (startx > 16) startx -= 16;
        else {
            sound_play(sndSplashFace);
            state = 1;
        }
    }
    index2 = snap(index2 + 0.2);
    if (state > 0) {
        if (index1 > 0) {
            index1 = snap(index1 - 0.5);
        } else {
            // State only moves forward, one sound for each change, so no sound repeats. This test
            // precedes the increment: factor2 reaches 0.7 on its 14th step and the sound comes on
            // the 15th.
            if (state == 2 && factor2 > 0.65) {
                sound_play(sndSplashWave);
                state = 3;
            }
            if (factor2 < 1) {
                factor2 = std::min(1.0, snap(factor2 + 0.05));
            } else {
                if (state == 3) {
                    sound_play(sndSplashLogo);
                    state = 4;
                }
                if (index3 > 0) index3 -= 1;
                if (index5 < 16) index5 = std::min(16.0, index5 + 0.25);
                // The last step overshoots the limit, from 37.1 to 37.8, still below the 38 that
                // draw divides by for the tint.
                if (index6 < 37.6) index6 = snap(index6 + 0.7);
            }
        }
        if (state == 1) {
            sound_play(sndSplashAmmo);
            state = 2;
        }
        if (factor1 < 1) factor1 = std::min(1.0, snap(factor1 + 0.03));
        // Waits for index3 to count down from 12, and can start in the very step that brings it to
        // 0.
        if (index3 == 0 && index4 < 19) index4 = std::min(19.0, index4 + 0.5);
    }
    // index5 needs 64 steps to reach 16. Then wait runs for 50 steps and wait2 for 20, and the
    // next step stops the noise and goes to rmMenu.
    if (index5 >= 16) {
        if (wait > 0) {
            wait -= 1;
        } else {
            if (state == 4) {
                sound_play(sndNoise);
                state = 5;
            }
            if (wait2 > 0) {
                wait2 -= 1;
            } else {
                audio_stop_sound(sndNoise);
                room_goto(rmMenu);
            }
        }
    }
}

void objSplash::draw() {
    World& wd = world();
    const View& v = wd.views()[0];
    const bool views = wd.views_enabled();
    const double w = views ? v.w : room_width(), h = views ? v.h : room_height();
    drawSplashBackdrop(dir, 7.5);
    const double cx = w / 2, cy = h / 2;
    if (state == 0) {
        draw_sprite(splQuarrinePieces, 0, cx - startx, cy);
        draw_sprite(splQuarrinePieces, 1, cx + startx, cy);
    } else {
        for (int i = 0; i < 4; ++i) {
            const double s = (1 + 0.1 * i) * factor1, off = 3 * i * factor1, turn = 15 + 25 * i * factor1;
            draw_sprite_ext(splBullet, index2 + 3 * i, cx - off, cy + off, s, s, turn, c_white, 1);
            draw_sprite_ext(splBullet, index2 + 3 * i, cx + off, cy + off, -s, s, -turn, c_white, 1);
        }
        if (index3 > 0 && index3 < 12) {
            // k % 2 and k / 2 give the four diagonal offsets of one pixel, making a black outline
            // under the sprite drawn next.
            for (int k = 0; k < 4; ++k)
                draw_sprite_ext(splWaveComing, index3, cx + (k % 2 ? 1 : -1), cy + (k / 2 ? 1 : -1), 1, 1, 0, c_black, 1);
            draw_sprite(splWaveComing, index3, cx, cy);
        }
        if (index3 == 0) draw_sprite(splSplashShift, index4, cx, cy);
        if (factor2 > 0) {
            draw_sprite_ext(splSpeaker, 0, cx - 4 * factor2 - 14 * factor2, cy + 10, factor2, factor2, 12 * factor2,
                            c_white, 1);
            draw_sprite_ext(splSpeaker, 0, cx + 4 * factor2 + 14 * factor2, cy + 10, -factor2, factor2,
                            -12 * factor2, c_white, 1);
        }
        // The shake fades with the flash: up to 1.75 either way when index1 is 7, none once it
        // reaches 0.
        const double shake = index1 / 4;
        const double fx = cx + random_range(-shake, shake), fy = cy + random_range(-shake, shake);
        for (int k = 0; k < 4; ++k)
            draw_sprite_ext(splQuarrineFlash, index1, fx + (k % 2 ? 1 : -1), fy + (k / 2 ? 1 : -1), 1, 1, 0, c_black, 1);
        draw_sprite(splQuarrineFlash, index1, fx, fy);
    }
    if (factor2 >= 1) {
        draw_sprite(splQuarrineTitle, index5, cx, cy + 29);
        const int tint = merge_colour(c_white, c_red, index6 / 38);
        for (int k = 0; k < 4; ++k)
            draw_sprite_ext(splGames, index6, cx + (k % 2 ? 1 : -1), cy + 41 + (k / 2 ? 1 : -1), 1, 1, 0, c_black, 1);
        draw_sprite_ext(splGames, index6, cx, cy + 41, 1, 1, 0, tint, 1);
    }
    // The noise picture appears in the step where wait reaches 0, one step before its sound.
    if (index5 >= 16 && wait <= 0) draw_sprite_tiled(sprNoise, index2 * 2.5, 0, 0);
    bands(w, h, 7.5);
    drawVignette();
}

void objSplash::roomEnd() { sxeasy_play("Trotvale.mp3"); }

// ---- the rooms' own code

namespace {
// The variable exists only so that its initialiser registers the room code during static
// initialisation, with no call from elsewhere.
[[maybe_unused]] const bool kStartupRoomCode = [] {
    register_room_code("rmEnableSteam", [] { room_goto_next(); });
    register_room_code("rmMenu", [] {
        global.maskindex = 0;
        global.maskon = 0;
    });
    return true;
}();
}  // namespace

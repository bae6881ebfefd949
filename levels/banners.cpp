// The "STAGE CLEAR" and "CHAPTER CLEAR" banners and the go-to-car marker.
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/store_platform.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/mission.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objCheckpoint)
VM_REGISTER(objLevelComplete)
VM_REGISTER(objGoToCar)

namespace {

// Red sits in the low byte: 128 is half red alone, 65535 is full red with full green.
constexpr int kDarkRed = 128, kYellow = 65535;

}  // namespace

// Works in coordinates that start at 0 and span view 0, or the room when that view is not visible,
// so the text stays centred wherever the view is. The projection must be put back at the end, or
// later drawing would land in the wrong place.
void drawWave(const std::string& text, int font, double dir, double factor, double outlineAlpha) {
    const View& v = world().views()[0];
    const bool views = v.visible;
    const double w = views ? v.w : room_width(), h = views ? v.h : room_height();
    d3d_set_projection_ortho(0, 0, w, h, 0);
    custom_draw_set_font(font);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    double x = w / 2 - string_width(text) / 2;
    const double y = h / 2;
    int i = 0;
    for (std::size_t at = 0; at < text.size(); ++i) {
        // One letter: a whole UTF-8 sequence.
        std::size_t len = 1;
        while (at + len < text.size() && (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80) ++len;
        // `i` counts letters, not bytes, so multi-byte letters keep the wave even.
        const std::string letter = text.substr(at, len);
        at += len;
        draw_set_colour(c_black);
        draw_set_alpha(outlineAlpha);
        draw_text(x, y - 1, letter);
        draw_text(x, y + 1, letter);
        draw_text(x + 1, y, letter);
        draw_text(x - 1, y, letter);
        draw_set_alpha(1);
        // Copies stacked upward give the letter its height. At factor 1 a crest gives 9 copies,
        // the top one 2.8 px up, and a trough 1; at factor 0 only the outline is left.
        const int n = static_cast<int>((5 + 4 * geo::dcos(dir + 60 * i)) * factor);
        for (int k = 0; k < n; ++k) {
            draw_set_colour(merge_colour(kDarkRed, kYellow, 0.1 * k));
            draw_text(x, y - 0.35 * k, letter);
        }
        x += string_width(letter);
    }
    draw_set_colour(c_white);
    if (views) d3d_set_projection_ortho(v.x, v.y, v.w, v.h, v.angle);
    else d3d_set_projection_ortho(0, 0, room_width(), room_height(), 0);
}

void objCheckpoint::create() {
    depth = -10000;
    dir = dir2 = 0;
}

void objCheckpoint::draw() {
    if (instance_exists(obj<objLevelComplete>())) {
        instance_destroy();
        return;
    }
    // Read before `dir2` advances, so the draw at 360 still happens: steps of 5 make 73 draws. The
    // factor climbs to 1 at 180 and returns to 0, while the outline stays solid until 180 and then
    // fades too.
    const bool last = dir2 >= 360;
    const double factor = 0.5 - 0.5 * geo::dcos(dir2);
    if (dir2 < 360) dir2 += 5;
    const double outline = dir2 > 180 ? 0.5 - 0.5 * geo::dcos(dir2) : 1;
    drawWave(text, 3, dir, factor, outline);
    dir += 8;
    if (last) instance_destroy();
}

void objLevelComplete::create() {
    depth = -10000;
    text = "CHAPTER CLEAR";
    dir = dir2 = 0;
    if (global.barehanded == 1 && room() == rmHouse2Upstairs) SteamSetAchievement("ACH_THESE_ARE_MY_GUNS");
    if (room() == rmSwatUpstairs) {
        sxeasy_setVolume(1);
        sxeasy_play("Pelarin.mp3");
        save_area().touch("restartmusic");
    } else {
        sound_play(sndComplete);
        sxeasy_setVolume(1);
        sxeasy_play("Nokturo.mp3");
        save_area().touch("restartmusic1");
    }
}

// Runs the same course as objCheckpoint's banner in steps of 4, so 91 draws.
void objLevelComplete::draw() {
    factor = 0.5 - 0.5 * geo::dcos(dir2);
    const bool last = dir2 >= 360;
    if (dir2 < 360) dir2 += 4;
    const double outline = dir2 > 180 ? 0.5 - 0.5 * geo::dcos(dir2) : 1;
    drawWave(text, 17, dir, factor, outline);
    dir += 8;
    if (last) instance_destroy();
}

void objGoToCar::create() {
    // Takes a number from the world's generator, so making a marker shifts later random results.
    dir = random(360);
    ammoy = -32;
}

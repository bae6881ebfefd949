// The hospital's room controller and the dizziness overlay. The overlay draws the controller's letterbox,
// panel, fade, date card and vignette after its own halo and noise, so the controller's fade runs only where
// an overlay stands; at the left edge it takes the patient over and walks him out toward the drive.
#include <algorithm>
#include <cmath>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller_parts.hpp"
#include "core/surfaces.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/path_grid.hpp"
#include "levels/chapter_chain.hpp"
#include "player/hospital_player.hpp"
#include "story/hospital.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Splits the hospital picture between two objects. The controller's own draw only sets the aim
// point and cursor, while objDizzy's draw calls drawOverlay for the rest once its halo and noise
// are down. The exit goes the same way: objDizzy's step writes the fade and the next room into the
// controller's fields, and fadeStep runs from the overlay's draw.
VM_REGISTER(objEffectorHospital)
VM_REGISTER(objDizzy)

namespace {

constexpr double kBandRest = 15;
// Where the patient loses control, and where the room starts to darken behind him.
constexpr double kEdge = 32, kGone = -32;

bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }

objEffectorHospital* controller() { return world().first<objEffectorHospital>(); }

}  // namespace

// ---- the controller

void objEffectorHospital::create() {
    scrInitXboxButtons(*this);
    initFields();
    global.dir = 0;
    blackx = kBandRest;
    show_date = 0;
    hold = 0;
    sprite = sprPhone;
    image_xscale = image_yscale = 1;
    start = 1;
    // Only the top floor asks for a date card; in the other rooms hold and show_date both stay 0.
    if (room() == rmHospitalTopFloor) {
        hold = scrShowDate(room(), text);
        if (hold == 0) show_date = 1;
    }
    global.loaded = 0;
    initAim();
}

void objEffectorHospital::step() {
    const bool back = checkbutton(0, getid(6)) >= 1;
    // latchPress stands first so that it runs every step. A press made while objPlayerDead exists
    // is then latched too, without opening the pause.
    if (latchPress(pressback, back) && !instance_exists(obj<objPlayerDead>())) effectorPauseCapture(*this);
}

void objEffectorHospital::roomStart() {
    global.myscore = 0;
    scrInitPathFinding();
    const RoomId starts[] = {rmSequence1, rmSequence2, rmSequence3, rmSequence4,
                             rmSequence5, rmSequence6, rmSequence7, rmSequence8};
    // A fallback for these eight rooms only: the player is created when the room has none of its
    // own.
    if (std::find(std::begin(starts), std::end(starts), room()) != std::end(starts) &&
        !instance_exists(obj<objPlayer>()))
        world().create<objPlayerMouseHouse>(336, 268);
}

void objEffectorHospital::draw() {
    width = display_get_width();
    height = display_get_height();
    objPlayer* p = world().first<objPlayer>();
    if (p) {
        const bool aimsAlong =
            p->is<objPlayerMouse>() || p->is<objPlayerMouseHouse>() || p->is<objPlayerHospital>();
        if (global.xbox == 1 && checkbutton(0, getid(9)) < 1 && aimsAlong) {
            // The aim starts along the player's facing, once, and then keeps its last angle while
            // the stick is within 12000 of centre. ry is negated because room y grows downward: a
            // stick at (9000, 9000) has length 12728 and aims up and right, about 45 px on each
            // axis.
            if (hasmousedir == 0) {
                mousedir = p->dir;
                hasmousedir = 1;
            }
            const double rx = rightthumb_x(), ry = rightthumb_y();
            if (std::hypot(rx, -ry) > 12000) mousedir = point_direction(0, 0, rx, -ry);
            x = p->x + lengthdir_x(64, mousedir);
            y = p->y + lengthdir_y(64, mousedir);
            global.mousex = x;
            global.mousey = y;
        } else {
            placeAimPoint();
        }
    }
    if (!conversationOpen() && pausepicture == 0) drawCursor(x, y, c_white, bm_add);
}

// Advances the bars and global.dir as well as drawing, so a second call in one frame would run
// both at double speed. The order sets the layers: the date card lies over the fade and the
// vignette over everything.
void objEffectorHospital::drawOverlay(double w, double h) {
    if (blackx < kBandRest) blackx += 1;
    global.dir += 1;
    drawPanel(w, h);
    fadeStep(w, h);
    drawDateCard(w, h);
    drawVignette();
}

// ---- the overlay

void objDizzy::create() {
    // Drawn after the room's instances, whatever their order in the room: it leaves the view on the screen.
    depth = -999;
    // The old surface is freed before its handle is overwritten, or it would leak. The new one is
    // cleared because a fresh surface has undefined contents.
    if (surface_exists(global.surf2)) surface_free(global.surf2);
    const View& v = world().views()[0];
    global.surf2 = surface_create(static_cast<int>(v.portW), static_cast<int>(v.portH));
    if (surface_set_target(global.surf2)) {
        draw_clear_alpha(c_black, 0);
        surface_reset_target();
    }
    dizziness = 0.1;
    noiseindex = 0;
}

void objDizzy::step() {
    objPlayer* p = world().first<objPlayer>();
    if (!p || p->x >= kEdge) return;
    // From here the patient is moved and animated by hand. Starting at x = 31 he needs 43 steps of
    // 1.5 to pass -32, and only then is the fade requested.
    p->active = 0;
    p->x -= 1.5;
    p->image_index += 0.2;
    p->legindex += 0.3;
    if (p->x >= kGone) return;
    if (objEffectorHospital* fx = controller()) {
        fx->fade = 1;
        // Repeats on each step he spends beyond the edge, so the fade gains 9 per step on top of
        // its own progress.
        fx->amount += 9;
        fx->next = 1;
        fx->nextroom = rmHospitalTransition;
        fx->newsong = 0;
    }
}

void objDizzy::draw() {
    const View& v = world().views()[0];
    const double pw = v.portW, ph = v.portH;
    d3d_set_projection_ortho(0, 0, pw, ph, 0);
    // Only the decay happens here; from 1.25 back to rest takes about 230 draws.
    if (dizziness > 0.1) dizziness -= 0.005;
    draw_set_blend_mode(bm_add);
    const double rim = std::clamp(127.5 * dizziness, 0.0, 255.0);
    draw_circle_colour(pw / 2, ph / 2, 0.75 * pw, c_black, make_colour_rgb(rim, rim, rim), false);
    noiseindex += 0.25;
    // The halo was measured in port pixels. The noise and drawOverlay work in view units, so the
    // projection changes here, and blending must be normal again before drawOverlay runs.
    d3d_set_projection_ortho(0, 0, v.w, v.h, 0);
    draw_sprite_ext(sprNoise, noiseindex, 0, 0, 1.5 * v.w / sprite_get_width(sprNoise),
                    v.h / sprite_get_height(sprNoise), 0, merge_colour(c_black, 12632256, 0.5 * dizziness), 1);
    draw_set_blend_mode(bm_normal);
    if (objEffectorHospital* fx = controller()) fx->drawOverlay(v.w, v.h);
}

/*
 * Draws the room controller's frame, first in room coordinates (aim point, action icon, cursor),
 * then in view coordinates (heads-up display, titles, fade wash, darkened rim, letterbox bars).
 * draw() refreshes the display size first, because placeAimPoint scales the mouse by it and leaves
 * the result in global.mousex and global.mousey for the icon and cursor. Drawing also advances
 * state: the title timer, the halo strength, the bar height and global.time move once per drawn
 * frame.
 */
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/room_controller_parts.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "player/player_services.hpp"
#include "progression/hud.hpp"
#include "progression/mask_menu.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"
#include "core/lights.hpp"
#include "levels/scenery.hpp"

using namespace vm;

namespace {


constexpr int kKeyShift = 16;
constexpr int kStreetTitleFont = 7;

// The players whose aim point follows their facing on the pad path.
bool facesAim(const objPlayer& p) {
    return p.is<objPlayerMouse>() || p.is<objPlayerMouseHouse>() || p.isKind(obj<objPlayerBiker>());
}

// The action icon's tint: between cyan and magenta, washed toward white, cycling with the frame counter.
int cyclingTint() {
    // The hue and the whitening run at different rates, so the two cycles drift apart. At d = 0
    // the hue is pure magenta, washed halfway to white.
    const double d = global.dir;
    return merge_colour(merge_colour(c_aqua, c_fuchsia, 0.5 + 0.5 * geo::dcos(3.27 * d)), c_white,
                        0.5 - 0.5 * geo::dsin(1.97 * d));
}

// A filled circle subtracted from the picture.
void subtractCircle(double cx, double cy, double r, int centre, int rim) {
    // Subtracting black changes nothing and subtracting white leaves black, so the two colours say
    // how much the centre and the rim lose. The blend mode persists, hence the reset.
    vm::draw_set_blend_mode(bm_subtract);
    draw_circle_colour(cx, cy, r, centre, rim, false);
    vm::draw_set_blend_mode(bm_normal);
}

}  // namespace

WashColours washColours(double amount) {
    // Both colours are subtracted, so white hides and black clears. At 0 both are white (black
    // screen); at 90 c1 is already half dark while c2 is still white; at 180 both are black and
    // the picture is untouched. The sine is 1 at 90, so c2 leaves white without a jump.
    const double t = 0.5 + 0.5 * geo::dcos(amount);
    const int c1 = merge_colour(c_black, merge_colour(c_aqua, c_white, t), t);
    int c2 = c_white;
    if (amount > 90) {
        const double s = std::abs(geo::dsin(amount));
        c2 = merge_colour(c_black, merge_colour(c_fuchsia, c_white, s), s);
    }
    return {c1, c2};
}

void objEffector::placeAimPoint() {
    objPlayer* p = world().first<objPlayer>();
    // With no player the aim point stays where it was last placed.
    if (!p) return;
    double ax = p->x, ay = p->y;
    if (global.xbox == 1) {
        const double rx = rightthumb_x(), ry = rightthumb_y();
        if (checkbutton(0, getid(9)) >= 1) {
            // The offset follows the stick's tilt: a reading of 10000 on both axes aims 90 right
            // and 60 up. The y reading is subtracted because room y grows downward.
            ax = p->x + 0.009 * rx;
            ay = p->y - 0.006 * ry;
        } else if (instance_exists(obj<objPlayerShieldMouse>())) {
            double d = p->dir;
            const double mx = p->myxspeed, my = p->myyspeed;
            // The stick decides the direction once pushed past 12000, otherwise the movement does,
            // and a player standing still keeps the present facing.
            if (std::hypot(rx, ry) > 12000) d = point_direction(0, 0, rx, -ry);
            else if (std::abs(mx) + std::abs(my) > 0.2) d = point_direction(0, 0, mx, my);
            ax = p->x + lengthdir_x(64, d);
            ay = p->y + lengthdir_y(64, d);
        } else if (facesAim(*p)) {
            ax = p->x + lengthdir_x(64, p->dir);
            ay = p->y + lengthdir_y(64, p->dir);
        }
    } else if (width > 0 && height > 0) {
        const ViewRect v = viewRect();
        const Input& in = world().input();
        const double f = keyboard_check(kKeyShift) ? 1.8 : 1;
        // The pointer's distance from the display centre is scaled to the view: on a 1920-wide
        // display with a 480-wide view, 240 pixels right aims 60 right of the player, or 108 with
        // Shift held.
        ax = p->x + (in.mouseDisplayX - width / 2) * v.w / width * f;
        ay = p->y + (in.mouseDisplayY - height / 2) * v.h / height * f;
    }
    x = ax;
    y = ay;
    global.mousex = ax;
    global.mousey = ay;
    // A locked target pulls the aim point onto itself; the controller keeps the point of the aim.
    if (Instance* target = world().find(global.enemy)) {
        global.mousex = target->x;
        global.mousey = target->y;
    } else {
        // The target no longer exists, so its stale id is dropped.
        global.enemy = kNoTarget;
    }
}

void objEffector::drawActionIcon(double ax, double ay) {
    if (action <= 0) return;
    // Turned against the view's angle, so the icon stays upright on a tilted view.
    const double turn = -viewRect().angle;
    // Action 1 shows frame 0, since 0 means no icon. The black copy one unit off is a shadow.
    draw_sprite_ext(sprCursorAction, action - 1, ax + 1, ay + 1, 1, 1, turn, c_black, 0.5);
    draw_sprite_ext(sprCursorAction, action - 1, ax, ay, 1, 1, turn, cyclingTint(), 1);
}

void objEffector::drawCursor(double ax, double ay, int colour, int blend) {
    const double turn = -viewRect().angle;
    draw_sprite_ext(sprite_index, image_index, ax + 1, ay + 1, 1, 1, turn, c_black, 0.5);
    // The shadow above is drawn before the caller's blend mode applies.
    vm::draw_set_blend_mode(blend);
    draw_sprite_ext(sprite_index, image_index, ax, ay, 1, 1, turn, colour, 1);
    vm::draw_set_blend_mode(bm_normal);
}

void objEffector::drawStreetTitle() {
    if (leveltitle.empty()) return;
    // Copied first, because the title may be cleared before it is drawn.
    const std::string text = leveltitle;
    // The last frame still draws, at alpha 0.
    if (levelshow > 0) levelshow -= 1;
    else leveltitle.clear();
    double alpha = 1;
    // From 240 the title fades in over 60 frames, holds from 180 down to 60, then fades out.
    if (levelshow > 180) alpha = (240 - levelshow) / 60;
    else if (levelshow < 60) alpha = levelshow / 60;
    const ViewRect v = viewRect();
    custom_draw_set_font(kStreetTitleFont);
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    draw_set_alpha(alpha);
    draw_set_colour(c_black);
    draw_text(v.w / 2 + 1, v.h * 0.7 + 1, text);
    draw_set_colour(c_white);
    draw_text(v.w / 2, v.h * 0.7, text);
    draw_set_alpha(1);
    draw_set_halign(fa_left);
}

void objEffector::drawWash() {
    if (fade != 1 && amount >= 180) return;
    const ViewRect v = viewRect();
    drawFadeWash(amount, fade != 0, v.w, v.h);
}

void drawFadeWash(double amount, bool fadingOut, double w, double h) {
    const WashColours c = washColours(amount);
    // The side that clears first leads: the left while fading in, the right while fading out.
    const int left = fadingOut ? c.c2 : c.c1, right = fadingOut ? c.c1 : c.c2;
    vm::draw_set_blend_mode(bm_subtract);
    // Equal colours down each side make the gradient run purely left to right; the margin of 10
    // covers the view's edges.
    draw_rectangle_colour(-10, -10, w + 10, h + 10, left, right, right, left, false);
    vm::draw_set_blend_mode(bm_normal);
}

void objEffector::draw() {
    width = display_get_width();
    height = display_get_height();
    const ViewRect v = viewRect();

    // In room coordinates: the aim point and what is drawn on it.
    placeAimPoint();
    // The picture behind the pause menu is taken without the cursor, which would lie over the items.
    const bool cursor = pausepicture == 0;
    if (cursor) drawActionIcon(global.mousex, global.mousey);
    if (room() == rmHotelSuite)
        for (objWindowV* w : world().all<objWindowV>())
            if (w->x == 480 && w->y == 256 && w->sprite_index != assets().findSprite("sprWindowSill")) {
                objBackgroundColor* bg = world().first<objBackgroundColor>();
                // Without a background object the angle is 0 and the arrow rests at x - 9 instead
                // of swaying.
                const double d = bg ? bg->dir : 0;
                draw_sprite_ext(sprArrow, 0, w->x - 12 + 3 * geo::dcos(32 * d), w->y + 16, 1, 1, 90, c_white, 1);
            }
    if (cursor) drawCursor(global.mousex, global.mousey, c_cursor, bm_cursor);
    for (objDiscoLights* disco : world().all<objDiscoLights>()) {
        vm::d3d_set_projection_ortho(0, 0, v.w, v.h, 0);
        const int surf = static_cast<int>(disco->surf);
        if (surface_exists(surf)) {
            vm::draw_set_blend_mode(bm_subtract);
            draw_surface(surf, 0, 0);
        } else {
            // A surface created in this frame is first drawn in a later one.
            disco->surf = surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
        }
        vm::draw_set_blend_mode(bm_normal);
    }

    const bool maskMenu = instance_exists(obj<objMaskMenu>());
    // The clock counts drawn frames and stands still during the mask menu and phone conversations.
    if (!maskMenu && !instance_exists(obj<objPhoneConversation>())) global.time += 1;

    // From the heads-up display on, in screen coordinates of the view.
    scrScoreDrawStory(*this);
    if (maskMenu) scrDrawMaskMenu(*this);
    else drawStreetTitle();
    // Drawn after the display and titles so that the fade covers them too; what follows lies over
    // the wash.
    drawWash();
    scrDrawPlayer();
    if (global.maskindex == 14 && global.maskon == 1) {
        // Where the glow reaches full cyan, green and blue are taken away and red remains. At
        // bamount 0 both circle colours are black and nothing shows; full strength takes about 20
        // frames.
        const int glow = merge_colour(c_white, c_aqua, 0.6 + 0.4 * geo::dcos(4 * global.dir));
        const double r = 288 + random(24);
        subtractCircle(v.w / 2, v.h / 2, r, merge_colour(c_black, glow, bamount),
                       merge_colour(c_black, c_white, bamount));
        if (bamount < 1) bamount += 0.05;
    }
    // The radius flickers between 288 and 312. The black centre leaves the middle untouched, while
    // the rim loses blue and some green but no red.
    const double r = 288 + random(24);
    subtractCircle(v.w / 2, v.h / 2, r, c_black, merge_colour(c_navy, c_aqua, 0.25 + random(0.25)));
    if (blackx > 0) {
        draw_set_colour(c_black);
        draw_rectangle(0, 0, v.w, blackx, false);
        // The lower bar is half as tall again: 60 gives 60 above and 90 below, closed after 20
        // frames.
        draw_rectangle(0, v.h - 1.5 * blackx, v.w, v.h, false);
        draw_set_colour(c_white);
        blackx -= 3;
    }
}

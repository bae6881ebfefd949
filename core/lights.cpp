/*
 * Shades the picture by blending: a darkness mask, disco beams, a flash, scanlines, shade bands
 * and background gradients. The dark layers redraw the mask in global.surf1 during their step and
 * subtract it from the view in their draw, so the mask is finished before it is shown. They share
 * one step and one draw, and differ through the virtual layer(), glows() and seedMotes(). The
 * disco lights fill a surface of their own and do not draw it themselves. The backgrounds paint a
 * gradient only where floor tiles leave it visible, and one of them also counts global.bonustime
 * down.
 */
#include "core/lights.hpp"

#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/props.hpp"
#include "levels/scenery.hpp"
#include "player/player.hpp"
#include "story/tutorial.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objLight)
VM_REGISTER(objLightingEngine)
VM_REGISTER(objTutorialLight)
VM_REGISTER(objSequence12Light)
VM_REGISTER(objDiscoLights)
VM_REGISTER(objDiscoLight)
VM_REGISTER(objElectricLight)
VM_REGISTER(objScanlines)
VM_REGISTER(objShadowH)
VM_REGISTER(objShadowV)
VM_REGISTER(objBackgroundColor)
VM_REGISTER(objBackgroundColorClear)

namespace {

// Depths: the background under everything, the floor layers (100) above it, the shade bands on the floor
// under the people, the dark layers over the world and under the score popups.
constexpr double kBackgroundDepth = 100000;
constexpr double kShadeDepth = 90;
constexpr double kDarkLayerDepth = -900;
constexpr int kMoteGlint = 0x404040;  // a quarter of the darkness taken off at a mote's centre

struct ViewBox {
    double x, y, w, h;
};
// The first view's rectangle in the room, or the whole room when views are off.
ViewBox viewRect() {
    if (world().views_enabled()) {
        const View& v = world().views()[0];
        return {v.x, v.y, v.w, v.h};
    }
    return {0, 0, room_width(), room_height()};
}

// Frees the mask held in global.surf1 before making another, so a remade mask does not leak the
// old surface. If creation fails, nothing is cleared, and step and draw test surface_exists again
// before they use the handle.
void makeMask(int w, int h, bool transparent) {
    if (surface_exists(global.surf1)) surface_free(global.surf1);
    global.surf1 = surface_create(w, h);
    if (!surface_exists(global.surf1)) return;
    surface_set_target(global.surf1);
    // This fill lasts only until drawMask clears the mask again. Subtracted as it is, white would
    // black out the view and transparent black would leave it unchanged.
    if (transparent) draw_clear_alpha(c_black, 0);
    else draw_clear(c_white);
    surface_reset_target();
}

}  // namespace

// ---- lights

void objLight::create() { visible = true; }

void objLight::step() {
    // Within rounding of the target counts as there, so that 1 to 0.8 takes four steps and never overshoots.
    constexpr double kStep = 0.05, kSlack = 1e-9;
    // The last step assigns the target itself, so strength ends exactly equal to it and rounding
    // does not pile up. Going from 0 to 1 takes twenty frames.
    if (std::abs(targetstrength - strength) <= kStep + kSlack) strength = targetstrength;
    else strength += targetstrength > strength ? kStep : -kStep;
}

// ---- the dark layers

const objLightingEngine::Layer& objLightingEngine::layer() const {
    // The highest value is 250 plus a flicker of less than 5, which stays within the 255 of a
    // colour channel.
    static const Layer l{.maskW = 500, .maskH = 272, .transparentClear = false, .clearValue = 250, .motes = 29};
    return l;
}
// The tutorial's rooms are dim, not black, before their lights come up: a new player has to read the walls,
// the doors, the host and the men while he learns to move.
const objLightingEngine::Layer& objTutorialLight::layer() const {
    // A value of 150 takes off about 150/255 of the picture, so roughly 41% of its brightness
    // stays; a value of 250 leaves about 2%.
    static const Layer l{.maskW = 500, .maskH = 288, .transparentClear = false, .clearValue = 150, .motes = 29};
    return l;
}
const objLightingEngine::Layer& objSequence12Light::layer() const {
    static const Layer l{.maskW = 500, .maskH = 288, .transparentClear = true, .clearValue = 200, .motes = 30};
    return l;
}

// Fills all kMotes entries, although a layer draws and moves only its first `motes`. That count
// must not exceed kMotes, the length of the arrays.
void objLightingEngine::seedMotes() {
    for (int i = 0; i < kMotes; ++i) {
        size[i] = 1 + random(2);
        mydir[i] = random(360);
        myspeed[i] = 1 + random(2);
        diradd[i] = -4 + random(8);
        // In a wide room a mote can start beyond the bounds that moveMotes wraps at. It is brought
        // in by 432 a step: from 1000 to about 568, then to about 136.
        motex[i] = random(room_width());
        motey[i] = random(room_height());
    }
}
void objTutorialLight::seedMotes() {
    for (int i = 0; i < kMotes; ++i) {
        // This range lies inside the wrap bounds of moveMotes whatever the size of the room.
        motex[i] = random(400);
        motey[i] = random(256);
        size[i] = 1 + random(3);
        // Speed equals size, so the larger motes drift faster.
        myspeed[i] = size[i];
        mydir[i] = random(360);
        diradd[i] = -4 + random(8);
    }
}

void objLightingEngine::create() {
    depth = kDarkLayerDepth;
    const Layer& l = layer();
    makeMask(l.maskW, l.maskH, l.transparentClear);
    // `talks` is not reset here, so a count that the room has already set survives.
    talk = reload = 0;
    seedMotes();
}
// The base create still reaches this class's layer() and seedMotes(), because both are virtual.
void objTutorialLight::create() {
    objLightingEngine::create();
    world().create<objFlies>(x, y);
}
void objSequence12Light::create() { objLightingEngine::create(); }

// Called from drawMask while the mask is the target and subtractive blending is on. Gray takes
// about half of the mask away at a disc's centre: 250 becomes about 125, so about half of the
// picture shows there.
void objLightingEngine::glows() {
    const ViewBox v = viewRect();
    for (objPlayer* p : world().all<objPlayer>())
        draw_circle_colour(p->x - v.x + kMaskMargin, p->y - v.y + kMaskMargin, 32 + random(4), c_gray, c_black, false);
}
void objTutorialLight::glows() {
    objLightingEngine::glows();
    const ViewBox v = viewRect();
    // Overlapping discs multiply: two centres on one spot leave about a quarter of the mask, so
    // people standing together are lit more brightly.
    auto glow = [&](const Instance& i) {
        draw_circle_colour(i.x - v.x + kMaskMargin, i.y - v.y + kMaskMargin, 32 + random(4), c_gray, c_black, false);
    };
    for (objEnemy* e : world().all<objEnemy>()) glow(*e);
    for (objTutorialHobo* h : world().all<objTutorialHobo>()) glow(*h);
}

// The clear restores full darkness, then lights, people and motes each take some of it away. The
// blend mode and the target are put back at the end, or later drawing would go into the mask.
void objLightingEngine::drawMask() {
    const Layer& l = layer();
    const ViewBox v = viewRect();
    surface_set_target(global.surf1);
    draw_clear(make_colour_hsv(155, 5 - random(5), l.clearValue + random(5)));
    draw_set_blend_mode(bm_subtract);
    for (objLight* light : world().all<objLight>()) {
        // Strength 0 gives black, which takes nothing off the mask. A white light at strength 0.8
        // with a flicker factor of 0.9 removes 72%: a mask value of 250 drops to 70, and about 73%
        // of the picture shows.
        const int centre = merge_colour(c_black, light->color, light->strength * (0.9 + random(0.1)));
        draw_circle_colour(light->x - v.x + kMaskMargin, light->y - v.y + kMaskMargin,
                           light->radius * (1 + random(0.1)), centre, c_black, false);
    }
    glows();
    // A mote is dust catching the light: it lets a little more of the picture through, never less, so that it
    // glints in the dark and is lost in a lit room (added into the mask, a mote was a black hole in the light).
    for (int i = 0; i < l.motes; ++i)
        draw_circle_colour(motex[i], motey[i], size[i] + random(0.5), kMoteGlint, c_black, false);
    draw_set_blend_mode(bm_normal);
    surface_reset_target();
}

void objLightingEngine::moveMotes() {
    for (int i = 0; i < layer().motes; ++i) {
        motex[i] += lengthdir_x(myspeed[i], mydir[i]);
        motey[i] += lengthdir_y(myspeed[i], mydir[i]);
        // The heading turns by diradd at each step, so a mote moves in curls. About one step in
        // thirty picks a new turning rate.
        mydir[i] += diradd[i];
        if (randomRoundsToTwo(30)) diradd[i] = -4 + random(8);
        // The jump is the full span between the bounds, -16 to 416 across and -16 to 272 down, so
        // a mote comes back at the opposite edge with its overshoot kept: -17 becomes 415.
        if (motex[i] < -16) motex[i] += 432;
        if (motey[i] < -16) motey[i] += 288;
        if (motey[i] > 272) motey[i] -= 288;
        if (motex[i] > 416) motex[i] -= 432;
    }
}

// The mask is remade before drawMask needs it, and is redrawn in that same step.
void objLightingEngine::step() {
    madeThisStep = false;
    if (!surface_exists(global.surf1)) {
        const Layer& l = layer();
        // The plain layer remakes a lost mask at the room's size, the variants at their own.
        if (is<objTutorialLight>() || is<objSequence12Light>()) makeMask(l.maskW, l.maskH, l.transparentClear);
        else makeMask(static_cast<int>(room_width()), static_cast<int>(room_height()) + 64, false);
        madeThisStep = true;
    }
    if (surface_exists(global.surf1)) drawMask();
    moveMotes();
    // Runs before dreamTalk, so once a skip has set talk to talks, dreamTalk can start no further
    // talk.
    holdToSkip();
    if (!is<objTutorialLight>() && !is<objSequence12Light>()) dreamTalk();
}

// Starts the dream's talks one after another while the player is above y 148, then leaves the
// room. Below that line nothing advances, not even the pause between talks.
void objLightingEngine::dreamTalk() {
    const RoomId r = room();
    if (r != rmDream1 && r != rmDream2 && r != rmDream3) return;
    objPlayer* p = world().first<objPlayer>();
    if (!p || p->y >= 148) return;
    // Set before the returns below, so it is repeated both while a conversation runs and while
    // reload counts down.
    p->active = 0;
    if (instance_exists(obj<objPhoneConversation>())) return;
    if (reload > 0) {
        reload -= 1;
        return;
    }
    // The pause runs down only in steps without a conversation. With talks = 2, the first talk
    // starts at once, the second on the 21st such step, and the pass after the next pause finds
    // talk equal to talks and leaves.
    reload = 20;
    if (talk < talks) {
        scrGetMessageUniversal(talk, this);
        if (objEffector* controller = world().first<objEffector>())
            controller->image_xscale = controller->image_yscale = 1.5;
        talk += 1;
    } else {
        dreamExit();
    }
}

// Only writes the request into the room controller, and does nothing when there is none. Calling
// it again in the same room writes the same values.
void objLightingEngine::dreamExit() {
    const RoomId r = room();
    objEffector* controller = world().first<objEffector>();
    if (!controller) return;
    // The last arm stands for rmDream3, since both callers let only the three dream rooms get this
    // far.
    controller->nextroom = r == rmDream1 ? rmSequence1 : r == rmDream2 ? rmSequence5 : rmSequence9;
    controller->next = controller->fade = controller->newsong = 1;
    controller->song = "Umbrast.mp3";
}

// On the keyboard and pointer, holding the right button skips the tutorial or a dream; the pad has no skip.
void objLightingEngine::holdToSkip() {
    const RoomId r = room();
    const bool dream = r == rmDream1 || r == rmDream2 || r == rmDream3;
    if (global.xbox == 1 || (!dream && !is<objTutorialLight>())) return;
    if (!mouse_check_button(MouseButton::Right)) {
        skiphold = 0;
        return;
    }
    // The count goes up before the test, so the 31st step held in a row is the one that skips.
    // Letting go earlier starts again from 0.
    if (++skiphold <= 30) return;
    if (is<objTutorialLight>()) {
        tutorialHandOver();
        return;
    }
    talk = talks;  // the talks are over
    dreamExit();
}

void objLightingEngine::draw() {
    // Only this variant leaves out the frame in which its mask was remade; the others lay theirs
    // down at once.
    if (madeThisStep && is<objSequence12Light>()) return;
    if (!surface_exists(global.surf1)) return;
    const ViewBox v = viewRect();
    draw_set_blend_mode(bm_subtract);
    // Takes back the margin added to the discs: a light 100 pixels into the view is at mask x 116
    // and lands on view x - 16 + 116.
    draw_surface(global.surf1, v.x - kMaskMargin, v.y - kMaskMargin);
    draw_set_blend_mode(bm_normal);
    texture_set_interpolation(false);
}

// ---- disco

void objDiscoLights::create() {
    const ViewBox v = viewRect();
    surf = surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
    global.strobe = 1;
    strobeon = 0;
    alarm[0] = 200;
}

void objDiscoLights::alarmEvent(int n) {
    if (n != 0) return;
    strobeon = strobeon == 1 ? 0 : 1;
    // Gives 260 frames with the strobe on and 60 with it off. After the 200 steady frames set in
    // create, the first alarm switches it on.
    alarm[0] = 60 + 200 * strobeon;
}

void objDiscoLights::roomStart() {
    if (!surface_exists(static_cast<int>(surf))) {
        const ViewBox v = viewRect();
        surf = surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
    }
}
void objDiscoLights::roomEnd() {
    if (surface_exists(static_cast<int>(surf))) surface_free(static_cast<int>(surf));
    // A freed handle must not be kept: if its number were given out again, surface_exists would
    // take another surface for this one.
    surf = -1;
}

void objDiscoLights::step() {
    const ViewBox v = viewRect();
    if (!surface_exists(static_cast<int>(surf))) surf = surface_create(static_cast<int>(v.w), static_cast<int>(v.h));
    // While strobing, the value flips at each step, so the beams show on every other frame. At
    // rest it is held at 1.
    global.strobe = strobeon == 1 ? (global.strobe == 1 ? 0 : 1) : 1;
    const int s = static_cast<int>(surf);
    if (!surface_exists(s)) return;
    surface_set_target(s);
    // Cleared even when the beams are off, so the previous frame's beams do not linger; the
    // surface then stays plain gray.
    draw_clear(c_gray);
    draw_set_blend_mode(bm_subtract);
    for (objDiscoLight* ball : world().all<objDiscoLight>()) {
        const double d = ball->dir, bx = ball->x - v.x, by = ball->y - v.y;
        for (int i = 0; i < 4; ++i) {
            const double a = d + 90 * i;
            // The four beams are a quarter of a colour cycle apart. At d = 0 the shares of orange
            // are 1, 0.5, 0 and 0.5.
            const int colour = merge_colour(c_yellow, c_orange, 0.5 + 0.5 * geo::dcos(0.71 * d + 90 * i));
            if (global.strobe == 1)
                draw_triangle_colour(bx + lengthdir_x(5, a), by + lengthdir_y(5, a),
                                     bx + lengthdir_x(80, a - 25), by + lengthdir_y(80, a - 25),
                                     bx + lengthdir_x(80, a + 25), by + lengthdir_y(80, a + 25), colour,
                                     c_black, c_black, false);
        }
        // Outside the strobe test, so the balls keep turning in frames without beams. This also
        // turns the ball's sprite, which is drawn at dir.
        ball->dir += 4;
    }
    if (global.strobe == 1)
        for (objSpotlight* spot : world().all<objSpotlight>()) {
            const double r = 16 * spot->image_xscale, sx = spot->x - v.x, sy = spot->y - v.y;
            draw_circle_colour(sx, sy, r, merge_colour(spot->color, c_black, 0.5), spot->color, false);
            const double a = spot->image_angle;
            // The far side of the cone is the spot's diameter at right angles to the beam, so cone
            // and spot join without a gap.
            draw_triangle_colour(spot->startx - v.x + lengthdir_x(5, a), spot->starty - v.y + lengthdir_y(5, a),
                                 sx + lengthdir_x(r, a - 90), sy + lengthdir_y(r, a - 90),
                                 sx + lengthdir_x(r, a + 90), sy + lengthdir_y(r, a + 90), spot->color,
                                 merge_colour(c_black, spot->color, 0.5), merge_colour(c_black, spot->color, 0.5),
                                 false);
        }
    draw_set_blend_mode(bm_normal);
    surface_reset_target();
}

void objDiscoLight::create() {
    sprite_index = sprDiscoLight;
    image_speed = 0;
    dir = random(10000);
}
void objDiscoLight::draw() { draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, dir, image_blend, image_alpha); }

// ---- flash and scanlines

void objElectricLight::draw() {
    // The life is counted in draws: radii 20, 18 and so on down to 2 make ten frames, and the
    // eleventh draw destroys the instance.
    if (r <= 0) {
        instance_destroy();
        return;
    }
    draw_set_blend_mode(bm_add);
    draw_circle_colour(x, y, r, merge_colour(c_aqua, c_white, random(1)), c_black, false);
    draw_set_blend_mode(bm_normal);
    r -= 2;
}

void objScanlines::create() {
    // An older instance wins: the new one destroys itself, and the return keeps it from setting
    // itself up. Two at once would subtract the lines twice.
    for (objScanlines* other : world().all<objScanlines>())
        if (other != this) {
            instance_destroy();
            return;
        }
    sprite_index = sprScanlines;
    width = room_width();
    height = room_height();
}
void objScanlines::drawGuiEnd() {
    display_set_gui_size(width, height);
    draw_set_blend_mode(bm_subtract);
    draw_sprite_tiled(sprite_index, 0, random(32), random(32));
    draw_set_blend_mode(bm_normal);
}

// ---- shade bands

void objShadowH::create() {
    depth = kShadeDepth;
    sprite_index = sprShadeBand;
}
void objShadowH::draw() {
    draw_set_blend_mode(bm_subtract);
    // The corner colours run top left, top right, bottom right, bottom left, so color1 fills the
    // left side. An image_xscale of 3 makes the band 48 pixels wide.
    draw_rectangle_colour(x, y, x + 16 * image_xscale, y + 16 * image_yscale, color1, color2, color2, color1, false);
    draw_set_blend_mode(bm_normal);
}
void objShadowV::draw() {
    draw_set_blend_mode(bm_subtract);
    // Here color1 takes both top corners, which turns the shading downward.
    draw_rectangle_colour(x, y, x + 16 * image_xscale, y + 16 * image_yscale, color1, color1, color2, color2, false);
    draw_set_blend_mode(bm_normal);
}

// ---- backgrounds

int backgroundTopColour(double dir) {
    // The share of red runs from 0 to 0.25 and the glow over black from 0.5 to 1. Both follow the
    // same sine, so the colour is brightest when it is reddest.
    const int glow = merge_colour(merge_colour(c_fuchsia, c_aqua, 0.5 + 0.5 * geo::dcos(3.12 * dir)), c_red,
                                  0.125 - 0.125 * geo::dsin(1.73 * dir));
    return merge_colour(c_black, glow, 0.75 - 0.25 * geo::dsin(1.73 * dir));
}

double bonusFlashAmount(double bonustime) {
    // A counter of 10 gives 2.5, then 1.5, then 0.5. A counter of 4 gives exactly 1 and stays
    // there, because the loop only reduces values above 1.
    double amount = bonustime / 4;
    while (amount > 1) amount -= 1;
    return amount;
}

// The amount is the share of black: 1 adds nothing, 0.25 shows three quarters of the colour. As
// the counter falls from 8 to 5 the amounts are 1, 0.75, 0.5 and 0.25, so the flash swells over
// four frames and then drops out.
FlashColours bonusFlash(double amount, bool combo) {
    if (combo) return {merge_colour(c_yellow, c_black, amount), merge_colour(c_orange, c_black, amount)};
    return {merge_colour(c_red, c_black, amount), merge_colour(c_maroon, c_black, amount)};
}

void objBackgroundColor::create() {
    depth = kBackgroundDepth;
    dir = random(1000);
    if (global.alienware == 1) scrAlienWarePink();
    // Starting from the current counter means that a bonus already running is not taken for a new
    // one in draw.
    lastbonus = global.bonustime;
}

namespace {

// A gradient from y1 to y2 drawn over the parts of its rectangle that the floor drawn after it leaves to be
// seen, and only those (a software renderer pays for every pixel drawn).
void drawBackdrop(const std::vector<Rect>& parts, double y1, double y2, int top, int bottom) {
    for (const Rect& p : parts) {
        // The colours come from the part's place in the whole rectangle, so neighbouring parts
        // meet without a seam. With y1 = 0 and y2 = 100, a part at 25 of height 50 runs from 0.25
        // to 0.75. y2 must differ from y1.
        const int a = merge_colour(top, bottom, (p.y - y1) / (y2 - y1));
        const int b = merge_colour(top, bottom, (p.y + p.h - y1) / (y2 - y1));
        draw_rectangle_colour(p.x, p.y, p.x + p.w, p.y + p.h, a, a, b, b, false);
    }
}

}  // namespace

void objBackgroundColor::draw() {
    const ViewBox v = viewRect();
    // Reaches 60 pixels past the view on each side, so a slightly tilted view still finds the
    // gradient at its corners.
    const double x1 = v.x - 60, y1 = v.y - 60, x2 = v.x + v.w + 60, y2 = v.y + v.h + 60;
    dir += 0.25;
    const int top = backgroundTopColour(dir);
    const std::vector<Rect> shown = world().uncovered_by_tiles({x1, y1, x2 - x1, y2 - y1}, depth);
    drawBackdrop(shown, y1, y2, top, c_black);
    if (global.bonustime > 0) {
        // lastbonus holds the counter after the previous draw, so this is true only in the first
        // frame of a bonus.
        if (lastbonus <= 0 && global.alienware == 1) scrAlienWareRed();
        // The count goes down in the draw event, once for each draw of this object. A second such
        // background in the room would make the bonus run out twice as fast.
        global.bonustime -= 1;
        if (global.bonustime <= 0 && global.alienware == 1) scrAlienWarePink();
        amount = bonusFlashAmount(global.bonustime);
        const FlashColours f = bonusFlash(amount, global.comboflash == 1);
        draw_set_blend_mode(bm_add);
        drawBackdrop(shown, y1, y2, f.top, f.bottom);
        draw_set_blend_mode(bm_normal);
    }
    // Stored after the countdown, so a bonus that has just ended leaves 0 here and the next one is
    // seen as new.
    lastbonus = global.bonustime;
}

void objBackgroundColorClear::create() {
    depth = kBackgroundDepth;
    dir = random(1000);
    if (global.alienware == 1) scrAlienWareYellow();
}

void objBackgroundColorClear::draw() {
    const ViewBox v = viewRect();
    dir += 0.25;
    const int glow = merge_colour(merge_colour(c_yellow, c_fuchsia, 0.5 + 0.5 * geo::dcos(3.12 * dir)), c_aqua,
                                  0.125 - 0.125 * geo::dsin(1.73 * dir));
    const int top = merge_colour(c_white, glow, 0.75 - 0.25 * geo::dsin(1.73 * dir));
    // The bottom swings between pure white and pure yellow at a rate of its own, so the two ends
    // of the gradient do not change in step.
    const int bottom = merge_colour(c_white, c_yellow, 0.5 + 0.5 * geo::dcos(2.1245 * dir));
    const double x1 = v.x - 60, y1 = v.y - 60, x2 = v.x + v.w + 60, y2 = v.y + v.h + 60;
    drawBackdrop(world().uncovered_by_tiles({x1, y1, x2 - x1, y2 - y1}, depth), y1, y2, top, bottom);
}

/*
 * Plays the scripted moves in which a figure takes the player's place. Each figure runs its
 * frames, then makes its successor and destroys itself, while the sewer climbs ask the room
 * controller for the next room instead. The windows form a chain: objPlayerOpenWindow makes
 * objPWalkWindow, which leads either through objPlayerEnterWindow to the hospital player or over
 * the ledge to the combat player. Choices travel in the sprite, which a creator may replace after
 * create() has run, so the steps test the sprite to know which variant they play.
 */
#include "player/scripted_actions.hpp"

#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/objectives.hpp"
#include "player/hospital_player.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "story/hospital.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPlayerOpenGrate)
VM_REGISTER(objPlayerOpenWindow)
VM_REGISTER(objPWalkWindow)
VM_REGISTER(objPlayerEnterWindow)
VM_REGISTER(objPlayerRipTape)
VM_REGISTER(objPlayerClimbDown)
VM_REGISTER(objPlayerClimbUp)
VM_REGISTER(objPVomit)
VM_REGISTER(objVomit)

namespace {

const LateType kTapeRipped("objPoliceTapeRipped");

// Slack for frame counts built from fractions: 0.2 added 95 times may end a hair under 19, and
// without the slack an extra step would run.
constexpr double kEps = 1e-6;
// The window walk's span, and where the ledge walk climbs over.
constexpr double kWindowTop = 368, kWindowFoot = 528, kLedgeTop = 192, kLedgeClimb = 464;
constexpr int kWeaponCrowbar = 17;

// The body with its drop shadow, at the drawing angle.
void drawBody(const Instance& self) {
    // Floored once so that shadow and body show the same whole frame; the shadow is drawn first to
    // lie underneath.
    const double f = std::floor(self.image_index);
    draw_sprite_ext(self.sprite_index, f, self.x + 1, self.y + 1, self.image_xscale, self.image_yscale,
                    self.image_angle, c_black, 0.5);
    draw_sprite_ext(self.sprite_index, f, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle,
                    self.image_blend, self.image_alpha);
}

// The worn mask of the ledge climb: its offset taken in room axes, not turned with the body.
void drawMaskLedge(const objPlayer& self) {
    // A negative frame is raised to 0 before the unsigned cast, and frames wrap at 32, so 33.4
    // reads entry 1. A frame past the end of a list takes no offset.
    const auto k = static_cast<std::size_t>(std::max(0.0, std::floor(self.image_index))) % 32;
    const double mx = self.x + (k < self.maskaddx.size() ? self.maskaddx[k] : 0);
    const double my = self.y + (k < self.maskaddy.size() ? self.maskaddy[k] : 0);
    draw_sprite_ext(sprMasks, global.maskindex, mx + 1, my + 1, 1, 1, self.dir, c_black, 0.25);
    draw_sprite_ext(sprMasks, global.maskindex, mx, my, 1, 1, self.dir, self.image_blend, self.image_alpha);
}

// Asks the room controller for `to`; asked again in every step until the room changes.
void askForRoom(RoomId to) {
    for (objEffector* e : world().all<objEffector>()) {
        e->fade = 1;
        e->next = 1;
        e->nextroom = to;
    }
}
bool controllerFading() {
    for (objEffector* e : world().all<objEffector>())
        if (e->fade != 0) return true;
    return false;
}

// Turns to face up first, then waits: true once both are done.
bool facedUpAndWaited(objPlayerClimbDown& self) {
    // The wait runs only once the angle is exactly 0. With wait at 5, five more steps return false
    // and the sixth returns true.
    if (self.image_angle != 0) {
        self.image_angle = scrRotate(self.image_angle, 0, 6);
        return false;
    }
    if (self.wait > 0) {
        self.wait -= 1;
        return false;
    }
    return true;
}

void enterWindow(objPWalkWindow& self) {
    // An exact test: the walk moves by whole pixels and stops at the foot, so it must start on a
    // whole y to land on 528.
    if (self.y != kWindowFoot) return;
    world().create<objPlayerEnterWindow>(self.x, self.y);
    self.instance_destroy();
}

// Both walk functions ask this first, so a key still held cannot move the figure during the climb
// over the ledge.
bool walkFrozen(const objPWalkWindow& self) { return self.active == 0 || self.sprite_index == sprPClimbLedge; }

void walkUp(objPWalkWindow& self) {
    if (walkFrozen(self)) return;
    if (self.sprite_index == sprPWalkWindow) {
        // Down the window walk the frames count up, so up counts them down. At the top only y
        // stops; the frames keep running.
        self.image_index -= 0.2;
        if (self.y > kWindowTop) self.y -= 1;
        self.image_yscale = -1;
    } else if (self.sprite_index == sprPWalkLedge) {
        self.image_index += 0.2;
        if (self.y > kLedgeTop) self.y -= 1;
        self.image_yscale = 1;
    }
}

void walkDown(objPWalkWindow& self) {
    if (walkFrozen(self)) return;
    if (self.sprite_index == sprPWalkWindow) {
        self.image_index += 0.2;
        if (self.y < kWindowFoot) self.y += 1;
        self.image_yscale = 1;
    } else if (self.sprite_index == sprPWalkLedge) {
        self.image_index += 0.2;
        if (self.y < kLedgeClimb) self.y += 1;
        // Tested after the move, so the climb begins in the very step that reaches the edge: from
        // 463, y becomes 464 and the climbing sprite starts at frame 0.
        if (self.y >= kLedgeClimb) {
            self.sprite_index = sprPClimbLedge;
            self.image_index = 0;
        }
        self.image_yscale = 1;
    }
}

}  // namespace

// ---- the sewer grate

void objPlayerOpenGrate::create() {
    sprite_index = sprPOpenGrate;
    image_speed = 0;
    image_index = 0;
    image_angle = 90;
    scrInitMaskPos(*this);
}

void objPlayerOpenGrate::step() {
    // At 0.25 a step, frame 20 comes in the 80th step and opens the sewer, frame 27 in the 108th;
    // the step after that brings the player back.
    if (image_index < 27 - kEps) {
        image_index += 0.25;
    } else {
        // The crowbar stays in the grate.
        world().create<objPlayerMouse>(x, y);
        instance_destroy();
        return;
    }
    if (image_index < 20 - kEps) return;
    for (objSecretSewer* s : world().all<objSecretSewer>()) {
        // This loop runs in every step from frame 20 on; the open flag keeps the sound and the
        // sliding grate to one per sewer.
        if (s->open != 0) continue;
        s->open = 1;
        sound_play(sndManhole);
        world().create<objSewerGrate>(s->x, s->y)->hspeed = -2.5;
    }
}

void objPlayerOpenGrate::roomEnd() { instance_destroy(); }

void objPlayerOpenGrate::draw() {
    drawBody(*this);
    if (global.maskon == 1) scrDrawMask(*this, true);
}

// ---- windows

void objPlayerOpenWindow::create() {
    sprite_index = sprPOpenWindow;
    image_speed = 0;
    image_index = 0;
    image_angle = 180;
}

void objPlayerOpenWindow::step() {
    // 95 steps of 0.2 reach frame 19, and the next step hands over to the walk.
    if (image_index < 19 - kEps) {
        image_index += 0.2;
        return;
    }
    auto* w = world().create<objPWalkWindow>(x, y);
    // The opening sprite picks the route: the climbing one leads to the ledge, any other to the
    // window walk. Set after creation, because create() puts in the window walk's sprite.
    w->sprite_index = sprite_index == sprPClimbWindow ? sprPWalkLedge : sprPWalkWindow;
    instance_destroy();
}

void objPlayerOpenWindow::draw() {
    drawBody(*this);
    if (sprite_index == sprPClimbWindow && global.maskon == 1) scrDrawMask(*this, true);
}

void objPWalkWindow::create() {
    sprite_index = sprPWalkWindow;
    image_speed = 0;
    active = 1;
    scrInitMaskPos(*this);
    // Matches no real sprite, so the first draw loads the mask offsets for whichever sprite the
    // creator has set by then.
    last_sprite = noSprite;
}

void objPWalkWindow::step() {
    View& v = world().views()[0];
    // The view aims a fifth of the way from the figure to the room's centre and closes a tenth of
    // the gap per step. In a room 1000 wide, x 300 aims at 340; a view 400 wide then wants its
    // left edge at 140, and from 100 moves to 104.
    const double tx = x + (room_width() / 2 - x) * 0.2, ty = y + (room_height() / 2 - y) * 0.2;
    v.x += (tx - v.w / 2 - v.x) * 0.1;
    v.y += (ty - v.h / 2 - v.y) * 0.1;
    if (const objDizzy* d = world().first<objDizzy>()) {
        v.angle = hospitalTilt(d->dizziness, global.dir);
    } else {
        v.angle = pl::viewTilt(x, y);
    }

    if (sprite_index == sprPClimbLedge) {
        // The climb takes 50 steps, then the combat player appears beyond the ledge, offset from
        // the figure's own position.
        if (image_index < 10 - kEps) {
            image_index += 0.2;
        } else {
            world().create<objPlayerMouse>(x + 30, y + 34);
            instance_destroy();
            return;
        }
    }
    if (global.xbox == 1) {
        scrXboxPlayerMouseWindow(*this);
        // Entering the window destroys this figure, so the stick must not walk it afterwards.
        if (!alive()) return;
        scrXboxPlayerMoveWindow(*this);
        return;
    }
    // With both keys held on the window walk, the two moves and frame steps cancel out between the
    // limits.
    if (keyboard_check(keyCode(global.upkey))) walkUp(*this);
    if (keyboard_check(keyCode(global.downkey))) walkDown(*this);
}

void objPWalkWindow::globalMousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right))
        enterWindow(*this);
}

void objPWalkWindow::draw() {
    if (sprite_index != last_sprite) {
        scrUpdateMaskPos(*this, sprite_index);
        last_sprite = sprite_index;
    }
    drawBody(*this);
    // Only the ledge sprites get a mask below; on the window walk none is drawn, even when one is
    // worn.
    if (global.maskon != 1) return;
    if (sprite_index == sprPWalkLedge) {
        scrDrawMask(*this, true);
    } else if (sprite_index == sprPClimbLedge) {
        // The head turns away over the ledge as he climbs.
        dir = image_index >= 3 ? -90 : image_index >= 2 ? -45 : 0;
        drawMaskLedge(*this);
    }
}

void scrXboxPlayerMouseWindow(objPWalkWindow& self) {
    // A trigger must pass 100 to count, and enterWindow still refuses anywhere but at the foot.
    if (gettrigger_l() > 100 || gettrigger_r() > 100) enterWindow(self);
}

// The stick has a dead zone: from -10000 to 10000 the figure stands still.
void scrXboxPlayerMoveWindow(objPWalkWindow& self) {
    if (leftthumb_y() > 10000) walkUp(self);
    if (leftthumb_y() < -10000) walkDown(self);
}

void objPlayerEnterWindow::create() {
    sprite_index = sprPEnterWindow;
    image_speed = 0;
    image_index = 0;
    image_angle = 180;
}

void objPlayerEnterWindow::step() {
    // 80 steps of 0.15 reach frame 12 before the patient takes over.
    if (image_index < 12 - kEps) {
        image_index += 0.15;
        return;
    }
    // The patient's own start moves the view; he is given the view as it stands, and it is put back.
    View& v = world().views()[0];
    const double vx = v.x, vy = v.y;
    auto* p = world().create<objPlayerHospital>(x + 3, y);
    p->xview = vx;
    p->yview = vy;
    instance_destroy();
    v.x = vx;
    v.y = vy;
}

void objPlayerEnterWindow::draw() {
    draw_sprite_ext(sprite_index, std::floor(image_index), x, y, image_xscale, image_yscale, image_angle,
                    image_blend, image_alpha);
}

// ---- the police tape

void objPlayerRipTape::create() {
    sprite_index = sprPRipTape;
    image_index = 1;
    // The engine advances these frames, unlike those of the figures stepped by hand; the handover
    // waits for animationEnd.
    image_speed = 0.2;
    ripped = 0;
}

void objPlayerRipTape::step() {
    // ripped limits the sound to one, in the first step past frame 11.
    if (image_index > 11 && ripped == 0) {
        ripped = 1;
        sound_play(sndBox);
    }
}

void objPlayerRipTape::animationEnd() {
    world().create<objPlayerMouseHouse>(x + 16, y - 6)->sprite_index = sprPWalkHospital;
    // makeLate gives null while the kind is unregistered; the handover then goes on without the
    // torn tape.
    if (Instance* t = pl::makeLate(kTapeRipped, x, y)) t->image_blend = make_colour_rgb(192, 192, 192);
    instance_destroy();
}

void objPlayerRipTape::draw() { drawBody(*this); }

// ---- the sewer's climbs

void objPlayerClimbDown::create() {
    sprite_index = sprBoss2Walk;
    image_speed = 0;
    wait = 5;
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
    throwWeapon(x, y, kWeaponCrowbar, 0, -45, 2.5);
}

void objPlayerClimbDown::step() {
    if (!facedUpAndWaited(*this)) return;
    // The change of sprite is also the latch: the ladder sound and the return to frame 0 happen
    // once.
    if (sprite_index == sprBoss2Walk) {
        sprite_index = sprMCClimbDown;
        image_index = 0;
        sound_play(sndLadder);
    }
    askForRoom(rmSecretSewer);
    // The climb stops at frame 7 after about 35 steps and holds there until the room changes.
    if (image_index < 7 - kEps) image_index += 0.2;
}

void objPlayerClimbDown::roomEnd() { instance_destroy(); }

void objPlayerClimbDown::draw() {
    drawBody(*this);
    if (global.maskon == 1) scrDrawMask(*this, true);
}

void objPlayerClimbUp::create() {
    sprite_index = sprPClimbUp;
    image_speed = 0;
    wait = 5;
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
    // A combat player created after this copies the value in its create(), and so arrives masked.
    global.maskon = 1;
}

void objPlayerClimbUp::step() {
    if (!facedUpAndWaited(*this)) return;
    // Must come before the request, which sets fade to 1: the first step finds no fade and sounds,
    // later ones stay quiet while the fade lasts. Asked the other way round, the ladder would be
    // silent.
    if (!controllerFading()) sound_play(sndLadder);
    askForRoom(rmHouse2Downstairs);
    if (image_index < 4 - kEps) image_index += 0.2;
}

// ---- being sick

void objPVomit::create() {
    sprite_index = sprPVomit;
    image_speed = 0;
    image_index = 0;
}

void objPVomit::draw() { drawBody(*this); }

void objVomit::create() {
    sprite_index = sprVomit;
    image_speed = 0;
    depth = 10;
}

void objPVomit::step() {
    if (image_index < 50) {
        // Capped so the count ends on exactly 50 despite rounding, which is why the test above
        // needs no slack.
        image_index = std::min(50.0, image_index + 0.2);
        if (image_index > 25 && vomit == 0) {
            vomit = 1;
            audio_play_sound(sndVomit, 10, false);
        }
        return;
    }
    auto* p = world().create<objPlayerMouse>(x, y);
    // The new player copied global.maskon when it was created, so clearing the global alone would
    // leave the mask on his face; both are cleared.
    global.maskon = 0;
    p->maskon = 0;
    // Gives back the facing that objPlayerMouse::alarmEvent stored in image_angle, since create()
    // set dir to 0.
    p->dir = image_angle;
    auto* puddle = world().create<objVomit>(x, y);
    puddle->image_angle = image_angle;
    instance_destroy();
}

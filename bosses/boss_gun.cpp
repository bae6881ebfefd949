// The master's gun by his body and the phone that rings for the man who killed him: once the call is taken,
// the gun can be carried out.
#include <cmath>

#include "bosses/encounter.hpp"
#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBossgun)
VM_REGISTER(objBossPhone)

namespace {

constexpr double kKeyCall = 4;

// With no phone in the room this is false, and the gun cannot be taken there.
bool phoneTalked() {
    for (objBossPhone* p : world().all<objBossPhone>())
        if (p->talked == 1) return true;
    return false;
}

// Whatever the player holds falls at his feet, spinning off anywhere.
void dropAtFeet(objPlayer& p) {
    mansion::dropHeld(p, p.x, p.y, random(360), 2 + random(1), {sprPWalkUnarmed, sprPAttackPunch});
}

bool pressed(MouseButton b, int button) { return button == static_cast<int>(b); }

}  // namespace

// ---- the gun

void objBossgun::create() {
    sprite_index = sprBossgun;
    image_speed = 0;
    image_angle = random(360);
    // A coin toss for the direction of spin.
    angle_speed = irandom(1) == 0 ? -1 : 1;
    dir = random(360);
    depth = 4;
    if (global.xbox == 1) scrInitXboxButtons(*this);
}

void objBossgun::step() {
    if (!place_free(x, y)) speed = 0;
    // The spin follows the speed, 6 degrees a step at speed 2, so it ends when the gun stops.
    image_angle = double(image_angle) + angle_speed * double(speed) * 3;
    if (global.xbox == 1) scrXboxBossgun(*this);
}

void objBossgun::globalMousePressed(int button) {
    if (pressed(MouseButton::Right, button)) take();
}

void scrXboxBossgun(objBossgun& self) {
    // The latch has to see the trigger on every step, so that one pull makes one attempt.
    if (latchPress(self.pressltrig, gettrigger_l() > 100)) self.take();
}

// Every refusal comes before the first change, so a false return leaves the player and the gun as
// they were.
bool objBossgun::take() {
    if (room() == rmMansionBalcony || !phoneTalked()) return false;
    auto* p = static_cast<objPlayer*>(instance_place(x, y, obj<objPlayer>()));
    if (!p) return false;
    // Comes before the sprite changes, since the sprite shows what he is holding.
    dropAtFeet(*p);
    p->sprite_index = sprPWalkBossgun;
    sound_play(sndPickupWeapon);
    // Reverses the 1 that answer() set when the call was taken.
    global.done = 0;
    instance_destroy();
    return true;
}

void objBossgun::draw() {
    if (room() != rmMansionMainHall) {
        draw_sprite_ext(sprite_index, 0, x + 1, y + 1, 1, 1, image_angle, c_black, 0.5);
        draw_sprite_ext(sprite_index, 0, x, y, 1, 1, image_angle, c_white, 1);
        return;
    }
    // c swings between -1 and 1, which moves the gun by up to two pixels and takes the white glow
    // from 0 to 0.2 alpha.
    const double c = geo::dcos(dir);
    draw_sprite_ext(sprite_index, 0, x, y, 1, 1, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, 0, x - 1 + c, y - 1 + c, 1, 1, image_angle, c_white, 1);
    // Fog starting and ending at 0 paints the sprite flat white. It must be switched off again or
    // later drawing would be whitened too.
    d3d_set_fog(true, c_white, 0, 0);
    draw_sprite_ext(sprite_index, 0, x - 1 + c, y - 1 + c, 1, 1, image_angle, c_white, 0.1 + 0.1 * c);
    d3d_set_fog(false, c_black, 0, 0);
    if (!phoneTalked()) return;
    draw_sprite_ext(sprArrow, 0, x, y - 16 + 3 * c, 1, 1, 0, c_white, 1);
    // Reached only after the call, so until then the gun keeps the still pose of its random
    // starting angle. A full swing takes 45 draws.
    dir += 8;
}

// ---- the phone

void objBossPhone::create() {
    sprite_index = sprBossPhone;
    image_speed = 0;
    image_index = 0;
    on = called = talked = 0;
    wait = 180;
    dir = random(360);
}

// Alarm 0 rings and sets itself again every 200 steps until the call is taken. Alarm 1 gives the
// player back his movement, 90 steps after the first ring.
void objBossPhone::alarmEvent(int n) {
    if (n == 0) {
        if (talked == 1) return;
        sound_play(sndPhoneCall);
        called = 1;
        alarm[0] = 200;
    } else if (n == 1) {
        for (objPlayer* p : world().all<objPlayer>()) p->active = 1;
    }
}

void objBossPhone::step() {
    if (global.xbox == 1) scrXboxBossPhone(*this);
}

void objBossPhone::globalMousePressed(int button) {
    if (pressed(MouseButton::Left, button) || pressed(MouseButton::Right, button)) answer();
}

// Held, not latched: a trigger kept down answers as soon as the player is in reach.
void scrXboxBossPhone(objBossPhone& self) {
    if (gettrigger_r() > 100 || gettrigger_l() > 100) self.answer();
}

// talked lets the call be taken once, and on keeps the phone dead until beginScene() has run.
bool objBossPhone::answer() {
    auto* p = world().first<objPlayerMouseHouse>();
    if (!p || talked != 0 || on != 1 || !storyReach(*p, *this)) return false;
    dropAtFeet(*p);
    p->sprite_index = sprPTakePhone;
    p->image_index = 0;
    p->active = 0;
    image_index = 1;
    scrGetMessageUniversal(kKeyCall, this);
    talked = 1;
    audio_stop_sound(sndPhoneCall);
    sound_play(sndPhone);
    global.done = 1;
    return true;
}

// The scene: the player frozen, a fresh story controller, the first ring a second on.
void objBossPhone::beginScene() {
    alarm[0] = 60;
    alarm[1] = 150;
    // Also stops draw() from starting the scene a second time.
    on = 1;
    mansion::toStory({.keepSprite = true});
    global.maskon = 1;
    for (objEffector* e : world().all<objEffector>()) e->instance_destroy();
    auto* fx = world().create<objEffectorHouse>(x, y);
    fx->blackx = 0;
    fx->amount = 180;
}

void objBossPhone::draw() {
    // The end of the call is noticed here, in the draw event: the box has closed while the player
    // still has the phone sprite.
    if (!encounter::talkOpen() && talked == 1) {
        if (auto* p = world().first<objPlayerMouseHouse>(); p && p->sprite_index == sprPTakePhone) {
            mansion::toCombat();
            global.maskon = 1;
        }
        image_index = 0;
    }
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x - 1, y - 1, 1, 1, image_angle, c_white, 1);
    if (instance_exists(obj<objEmpty>()) && talked == 0 && called == 1) {
        draw_sprite_ext(sprArrow, 0, x, y + 12 + 3 * geo::dcos(dir), 1, 1, 180, c_white, 1);
        // With the arrow showing, dir advances here and again at the end, 8 degrees a draw in all.
        dir += 4;
    }
    // The 180 draws count only while exactly one gun exists.
    if (instance_number(obj<objBossgun>()) == 1) {
        if (wait > 0) wait -= 1;
        else if (on == 0) beginScene();
    }
    dir += 4;
}

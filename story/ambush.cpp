// The ambush at home: the gunman's talk and shots, his restart into the last dream, and the dead woman.
#include "story/ambush.hpp"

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
#include "engine/world.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objAssassinSitUzi)
VM_REGISTER(objGirlfriendDead)

namespace {

constexpr double kSightRange = 100;
constexpr double kTurn = 10, kFirstShot = 40, kBetweenShots = 2;
constexpr double kHerReach = 20;

bool talkOpen() { return instance_exists(obj<objPhoneConversation>()); }

// The shadow goes first, one pixel down and right, so that the sprite covers it. Scale and blend
// are fixed here, so an instance's own scale has no effect.
void shadowed(SpriteId s, double frame, double x, double y, double angle) {
    draw_sprite_ext(s, frame, x + 1, y + 1, 1, 1, angle, c_black, 0.5);
    draw_sprite_ext(s, frame, x, y, 1, 1, angle, c_white, 1);
}

}  // namespace

// ---- the gunman

void objAssassinSitUzi::create() {
    if (!sprite_index.valid()) sprite_index = sprAssassinSitUzi;
    image_speed = 0;
    state = 0;
    direction = 270;
    wait = kFirstShot;
}

void objAssassinSitUzi::restart() {
    // The restart needs the player gone, a body to take the pose from and an effector that is not
    // yet fading.
    if (instance_exists(obj<objPlayer>())) return;
    objPlayerDead* body = world().first<objPlayerDead>();
    objEffector* fx = world().first<objEffector>();
    if (!body || !fx || fx->fade != 0) return;
    // Setting fade also closes the test above, so a button held over several steps starts the
    // change once.
    fx->fade = 1;
    fx->next = 1;
    fx->nextroom = rmSequence12c;
    fx->newsong = 1;
    fx->song = "Argentel.mp3";
    // The pose travels in globals because the body itself belongs to the room being left.
    global.playerx = body->x;
    global.playery = body->y;
    global.playerangle = body->image_angle;
}

void scrXboxAssassinRestart(objAssassinSitUzi& self) {
    if (checkbutton(0, getid(5)) < 1 && checkbutton(0, getid(11)) < 1) return;
    self.restart();
}

void objAssassinSitUzi::keyPressed(int key) {
    if (key == kRestartKey) restart();
}

void objAssassinSitUzi::shoot() {
    audio_play_sound(sndSilencer, 10, false);
    auto* b = world().create<objBullet>(x + lengthdir_x(16, direction), y + lengthdir_y(16, direction));
    // random(4) less 2 spreads the shots up to two degrees to either side of the aim.
    b->direction = direction - 2 + random(4);
    b->speed = 14;
    b->image_angle = b->direction;
    auto* s = world().create<objShell>(x + lengthdir_x(16, direction - 4), y + lengthdir_y(16, direction - 4));
    s->sprite_index = sprUziShell;
    s->image_angle = direction;
    // The shell leaves 80 to 110 degrees clockwise from the aim, to the gunman's right, at a speed
    // of 1 to 4.
    s->direction = direction - 110 + random(30);
    s->speed = 1 + random(3);
    global.shake = 5;
}

void objAssassinSitUzi::step() {
    if (global.xbox == 1) scrXboxAssassinRestart(*this);
    if (boundRestartKeyPressed()) restart();
    objPlayer* p = world().first<objPlayer>();
    alert = sceneSight(*this, kSightRange);
    // Only an alert of 1 stops him here; glass or furniture in the way does not. While he is
    // stopped, the talk check, the turning and the countdown all stand still, and they go on from
    // the same point later.
    if (!p || (alert != 0 && alert != 2)) return;
    if (state == 0) {
        scrGetMessageUniversal(0.0, this);
        p->active = 0;  // and never again free in this room
        state = 1;
    } else if (state == 1) {
        if (talkOpen()) return;
        audio_play_sound(sndPickupWeapon, 10, false);
        state = 2;
    } else if (state == 2) {
        // He turns the shorter way round, at most 10 degrees a step, so a player 90 degrees off
        // takes nine steps to face. The countdown runs during the turn and does not wait for the
        // aim to settle.
        const double turn = angle_difference(point_direction(x, y, p->x, p->y), direction);
        direction += std::clamp(turn, -kTurn, kTurn);
        if (wait > 0) {
            wait -= 1;
        } else {
            shoot();
            // Two steps of counting and then the shot make one shot every third step.
            wait = kBetweenShots;
        }
    }
}

void objAssassinSitUzi::draw() {
    // Until the shooting he is one seated sprite; from then on the legs stay fixed and only the
    // upper body follows direction.
    if (state < 2) {
        shadowed(sprite_index, image_index, x, y, image_angle);
    } else {
        shadowed(sprAssassinSitLegs, 0, x, y, 0);
        shadowed(sprAssassinUzi, 0, x, y, direction);
    }
    draw_sprite_ext(sprRatMask, 0, x, y, 1, 1, direction, c_white, 1);
}

// ---- the woman

void objGirlfriendDead::create() {
    if (!sprite_index.valid()) sprite_index = sprGirlfriendDead;
    image_speed = 0;
    smirked = 0;
}

void objGirlfriendDead::step() {
    // Any other room ends the step here, so she opens her page in rmSequence12b alone.
    if (smirked != 0 || room() != rmSequence12b) return;
    objPlayer* p = world().first<objPlayer>();
    if (!p || point_distance(x, y, p->x, p->y) > kHerReach) return;
    scrGetMessageUniversal(1.0, this);
    smirked = 1;
}

void objGirlfriendDead::draw() { shadowed(sprite_index, image_index, x, y, image_angle); }

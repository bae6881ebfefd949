/*
 * Plays a scripted encounter as a chain of states that step() moves forward, from the player's
 * approach to the execution. The player is held before the first talk and released after the
 * second, and the shared encounter functions open both talks and report when they close. Between
 * them the owner's fall is animated by hand, frame by frame, and ends in a loop on the floor. The
 * player is looked up afresh in every step because the scene swaps him for a story player and
 * back. The last state waits for him to reach a point computed from the owner's direction, then
 * replaces both men with one execution object.
 */
#include "bosses/club_owner.hpp"

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "enemies/enemies.hpp"
#include "core/core.hpp"
#include "engine/geometry.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objClubOwner)

namespace {

constexpr double kEps = 1e-6;
constexpr double kTurn = 10;       // degrees a frame he turns toward the player
constexpr double kFallEnd = 15;    // the fall's last frame
constexpr double kLoopEnd = 15.25, kLoopStart = 12;
constexpr double kHeadReach = 12;  // how near his head the player must come
constexpr double kHeadBack = 14;   // his head, behind his position

// The talk keys of his room.
constexpr double kKeyOffer = 0, kKeyPlea = 1;

// Tells execute() whether there is a weapon to throw away first.
bool bareHanded(SpriteId s) { return s == sprPWalkUnarmed || s == sprPAttackPunch; }

bool floorClear() {
    return !instance_exists(obj<objEnemy>()) && !instance_exists(obj<objKnockedOut>()) &&
           !instance_exists(obj<objPlayerShieldMouse>());
}

}  // namespace

bool objClubOwner::inZone(double px, double py) { return py < 96 && px > 424 && px < 608; }

double objClubOwner::headX() const { return x + lengthdir_x(kHeadBack, direction - 180); }
double objClubOwner::headY() const { return y + lengthdir_y(kHeadBack, direction - 180); }

void objClubOwner::create() {
    if (sprite_index == noSprite) sprite_index = sprClubOwner;
    image_speed = 0;
    state = 0;
}

// Entered from the fall at frame 15, it runs on to 15.25 and then repeats from 12. One round takes
// 27 steps: 26 of 0.125 and one for the jump back.
void objClubOwner::lyingLoop() {
    if (image_index < kLoopEnd - kEps) image_index += 0.125;
    else image_index = kLoopStart;
}

void objClubOwner::step() {
    World& w = world();
    // No "STAGE CLEAR" in his room: his execution brings the chapter's own banner.
    for (objCheckpoint* c : w.all<objCheckpoint>()) c->instance_destroy();
    // Comes before the test for a player, so the doors open even in a step without one.
    if (floorClear()) {
        for (objDoorH* d : w.all<objDoorH>()) d->solid = false;
        for (objDoorH2* d : w.all<objDoorH2>()) d->solid = false;
    }
    objPlayer* p = w.first<objPlayer>();
    if (!p) return;

    if (state == 0 && inZone(p->x, p->y)) {
        state = 1;
        // Twenty steps at 10 degrees each cover 200 degrees, so he faces the player before the
        // talk wherever he started.
        wait = 20;
        // The story controller takes the room once, its bars growing in from nothing over the turn.
        for (objEffector* e : w.all<objEffector>()) e->instance_destroy();
        auto* fx = w.create<objEffectorHouse>(x, y);
        fx->blackx = 0;
        fx->amount = 180;
    }
    if (state == 1) {
        direction = scrRotate(direction, point_direction(x, y, p->x, p->y), kTurn);
        encounter::holdPlayer();
        if (wait > 0) wait -= 1;
        if (wait <= 0) {
            encounter::openTalk(kKeyOffer, *this);
            sprite_index = sprClubOwnerTalk;
            state = 2;
        }
        return;
    }
    if (state == 2) {
        if (encounter::talkOpen()) {
            image_speed = 0.2;
            return;
        }
        // image_speed doubles as the memory of the talk: still above 0 when it closes, it marks
        // the one step that switches to the fall, and then stays 0 while the frames are advanced
        // below.
        if (image_speed > 0) {
            image_index = 0;
            image_speed = 0;
            sprite_index = sprClubOwnerFall;
            return;
        }
        // For the first 48 steps, up to frame 6, he backs away 24 px upward and keeps facing the
        // player. The whole fall takes 120 steps, and his direction, and so the place of his head,
        // is fixed after the backing.
        const bool backing = image_index < 6 - kEps;
        image_index = std::min(kFallEnd, image_index + 0.125);
        if (backing) {
            y -= 0.5;
            direction = scrRotate(direction, point_direction(x, y, p->x, p->y), kTurn);
        }
        if (image_index >= kFallEnd - kEps) state = 3;
        return;
    }
    if (state == 3) {
        lyingLoop();
        encounter::openTalk(kKeyPlea, *this);
        state = 4;
        return;
    }
    if (state == 4) {
        lyingLoop();
        if (encounter::talkOpen()) return;
        encounter::releasePlayer();
        encounter::handBackController(x, y);
        state = 5;
        return;
    }
    if (state == 5) {
        lyingLoop();
        if (point_distance(p->x, p->y, headX(), headY()) < kHeadReach) execute(*p);
    }
}

// The weapon is thrown before the player is destroyed because its place, kind and direction are
// read from him.
void objClubOwner::execute(Instance& player) {
    auto& p = static_cast<objPlayer&>(player);
    if (!bareHanded(p.sprite_index)) {
        // The weapon flies from his hands, empty.
        const double side = p.dir + 90;
        throwWeapon(p.x + lengthdir_x(8, side), p.y + lengthdir_y(8, side), scrCurrentWeaponExt(p, p.sprite_index),
                    0, p.dir + 70 + random(40), 1 + random(2));
    }
    p.instance_destroy();
    auto* kill = world().create<objPKillOwner>(x, y);
    kill->image_angle = image_angle - 180;
    instance_destroy();
}

void objClubOwner::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, 1, 1, direction, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, direction, c_white, 1);
}

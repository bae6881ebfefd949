// The executive's office. He sees through any clear line, however far; from 64 px he talks once with the
// biker held, then keeps facing him and backs off a pixel a step. From his death the floor's cabins do
// nothing until the desk has been used and the fight that follows is won.
#include "story/office.hpp"

#include <algorithm>

#include "bosses/player_boss.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/elevator.hpp"
#include "player/biker.hpp"
#include "story/janitors.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Runs the office from first sight to the boss fight. objCEO wanders on alarm 0 until his step
// gets a clear look at the biker; `alert` then stays 1, and `talked` leads through the talk, the
// hand-back and the retreat. swapBikers changes the biker between his fighting and his held kind,
// and die() leaves him as objPlayerBikerHouse, the kind objCeoTable::tryUse asks for. The desk
// waits until no objCEO exists; its alarm then opens the biker's line, and its step creates
// objPlayerBoss once that line is closed.
VM_REGISTER(objCEO)
VM_REGISTER(objCeoTable)
VM_REGISTER(objCeoDead)

namespace {

constexpr double kTalkRange = 64;

bool boxOpen() { return instance_exists(obj<objPhoneConversation>()); }

void drawShadowed(SpriteId s, double f, double x, double y, double a) {
    draw_sprite_ext(s, f, x + 1, y + 1, 1, 1, a, c_black, 0.5);
    draw_sprite_ext(s, f, x, y, 1, 1, a, c_white, 1);
}

// Every biker of kind From becomes a To at his place, keeping his facing, with the cleaver at his hip.
template <class From, class To>
void swapBikers() {
    for (From* b : world().all<From>()) {
        // A biker whose type merely derives from From is passed over. Place and facing are read
        // before the destroy, and apart from the sprite nothing else is carried across.
        if (&b->typeInfo() != &From::type()) continue;
        const double bx = b->x, by = b->y, d = b->dir;
        b->instance_destroy();
        To* n = world().create<To>(bx, by);
        n->dir = d;
        n->sprite_index = sprBoss2Walk;
    }
}

}  // namespace

void objCEO::create() {
    sprite_index = sprCEO;
    angle = random(360);
    speed = random(2) < 1 ? 0.0 : 1.0;
    direction = angle;
    image_speed = double(speed) * 0.1;
    alert = talked = light = 0;
    checkreload = static_cast<double>(irandom(7));
    alarm[0] = static_cast<int>(60 + random(60));
}

void objCEO::alarmEvent(int n) {
    // Once he is alert this returns before the alarm is set again, so the wandering ends for good.
    if (n != 0 || alert != 0) return;
    alarm[0] = static_cast<int>(60 + random(60));
    angle = random(360);
    speed = random(2) < 1 ? 0.0 : 1.0;
    image_speed = double(speed) * 0.1;
    direction = angle;
    if (double(speed) == 0) image_index = 0;
}

void objCEO::step() {
    // The place_free tests below all run between this call and scrMoveSolidOff; a return added
    // between the two would skip the second.
    scrMoveSolidOn();
    objPlayer* p = world().first<objPlayer>();
    if (p) {
        if (checkreload > 0) checkreload -= 1;
        // Counting and testing in the same step gives a look on each fifth step: 5 goes to 4, 3,
        // 2, 1, then 0 and he looks.
        if (checkreload == 0) {
            checkreload = 5;
            if (scrLook(*this, p->x, p->y, 4) == 0) {
                alert = 1;
                speed = 0;
            }
        }
    }
    if (alert == 1 && p) {
        direction = scrRotate(direction, point_direction(x, y, p->x, p->y), 6);
        speed = 0;
        image_speed = 0;
        dist = point_distance(x, y, p->x, p->y);
        if (dist < kTalkRange) {
            // While the box is open neither branch runs and he merely turns. The first step after
            // it closes, with the biker in range, gives the fighting biker back. Each swap
            // destroys the biker p points at, so p must not be used after it.
            if (talked == 0) {
                scrGetMessageUniversal(0.0, this);
                swapBikers<objPlayerBiker, objPlayerBikerHouse>();
                talked = 1;
            } else if (!boxOpen()) {
                const double b = point_direction(p->x, p->y, x, y);
                // With the biker straight below him b is 90: he faces down and goes 1 px up, y
                // being subtracted because it grows downward. Each axis is tested alone, so a wall
                // on one still lets him slide along the other.
                direction = b - 180;
                if (place_free(x + geo::dcos(b), y)) x += geo::dcos(b);
                if (place_free(x, y - geo::dsin(b))) y -= geo::dsin(b);
                image_speed = 0.1;
                if (talked == 1) {
                    swapBikers<objPlayerBikerHouse, objPlayerBiker>();
                    talked = 2;
                }
            }
        }
    } else if (alert == 0) {
        image_speed = double(speed) * 0.1;
        if (!place_free(x + 4 * double(hspeed), y)) hspeed = -double(hspeed);
        if (!place_free(x, y + 4 * double(vspeed))) vspeed = -double(vspeed);
    }
    scrMoveSolidOff();
    // The cleaver reaches him where the biker stands or 16 px ahead along his facing. This test
    // comes last and returns at once, because die() destroys this instance and may replace the
    // bikers being looped over.
    for (objPlayer* q : world().all<objPlayer>())
        if (q->sprite_index == sprBoss2AttackCleaver &&
            (q->place_meeting(q->x, q->y, this) ||
             q->place_meeting(q->x + lengthdir_x(16, q->dir), q->y + lengthdir_y(16, q->dir), this))) {
            die();
            return;
        }
}

void objCEO::die() {
    const objPlayer* p = world().first<objPlayer>();
    const double from = p ? point_direction(p->x, p->y, x, y) : direction;
    scrCleaverCutBlood(x, y, from);
    swapBikers<objPlayerBiker, objPlayerBikerHouse>();
    auto* body = world().create<objDeadBody>(x, y);
    body->direction = from;
    body->speed = 2;
    body->sprite_index = sprCeoDead;
    body->image_index = static_cast<double>(irandom(3));
    body->image_angle = from;
    sound_play(choose({sndCut1, sndCut2}));
    sound_play(sndHit);
    instance_destroy();
}

void objCEO::draw() {
    angle = direction;
    if (light > 0) light -= 1;
    draw_set_blend_mode(bm_add);
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_hsv(0, 0, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
    drawShadowed(sprEFatLegs, image_index * 2, x, y, angle);
    drawShadowed(sprite_index, image_index, x, y, angle);
    draw_set_colour(c_white);
}

// ---- the desk

void objCeoTable::create() {
    sprite_index = sprCeoTable;
    image_speed = 0.35;
    state = 0;
    active = 1;
    dir = 0;
    if (global.xbox == 1) scrInitXboxButtons(*this);
}

bool objCeoTable::tryUse() {
    if (active == 0 || instance_exists(obj<objCEO>())) return false;
    // A failed sit-down leaves `active` at 1, so a later press can try again; after a successful
    // one a held trigger does nothing more.
    if (!scrSitDownToHack(*this, obj<objPlayerBikerHouse>(), x + 6, x + 18, x + 12, y - 26)) return false;
    alarm[0] = 120;
    active = 0;
    return true;
}

void scrXboxCeoTable(objCeoTable& self) {
    if (gettrigger_r() > 100 || gettrigger_l() > 100) self.tryUse();
}

void objCeoTable::globalMousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right)) tryUse();
}

void objCeoTable::alarmEvent(int n) {
    if (n != 0) return;
    scrGetMessageUniversal(2.0, this);
    // The line has to be opened first: step takes state 1 with no box open as the line being over,
    // and brings in the boss.
    state = 1;
}

void objCeoTable::step() {
    if (global.xbox == 1) scrXboxCeoTable(*this);
    if (state == 1 && !boxOpen()) {
        state = 2;
        world().create<objPlayerBoss>(320, 40);
    } else if (room() == rmPhoneHomUpstairsBiker && state == 0 && !instance_exists(obj<objCEO>())) {
        // Repeated on every step while state is 0, the 120 steps of sitting included, so a cabin
        // made valid in between is shut again.
        for (objElevator* e : world().all<objElevator>()) e->valid = 0;
    }
}

void objCeoTable::draw() {
    drawShadowed(sprite_index, image_index, x, y, image_angle);
    if (room() != rmPhoneHomUpstairsBiker || instance_exists(obj<objCEO>()) || active != 1) return;
    draw_sprite_ext(sprArrow, 0, x + 12, y - 20 + 3 * geo::dcos(dir), 1, 1, 0, c_white, 1);
    dir += 3;
}

void objCeoDead::create() {
    sprite_index = sprCeoDead;
    image_index = static_cast<double>(irandom(11));
    image_angle = random(360);
    image_speed = 0;
}

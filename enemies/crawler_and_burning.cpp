// The crawler, a blunt kill's survivor whom only the combat player's neck snap ends, and the burning man,
// who runs blind for 200 frames and falls burnt. Neither threatens the player nor scores.
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objECrawl)
VM_REGISTER(objBurningGuy)

namespace {

const LateField kBag("bag");


// The crawl cycle pushes on frames strictly inside 0 to 3 and 5 to 9, and above 12.
bool pushing(double f) { return (f > 0 && f < 3) || (f > 5 && f < 9) || f > 12; }

bool finishHeld() { return checkbutton(0, getid(11)) >= 1 || keyboard_check(vk::space); }

// The player lets go of what he holds, and the neck snap takes the crawler's and the player's place.
void finish(objECrawl& c, objPlayerMouse& p) {
    const ObjectType snap = obj<objPAttackSnap>();
    const bool bag = p.sprite_index == sprPWalkBag || p.sprite_index == sprPAttackBag;
    if (p.sprite_index != sprPWalkUnarmed && p.sprite_index != sprPWalkBag) {
        throwWeapon(p.x + lengthdir_x(8, p.dir - 90), p.y + lengthdir_y(8, p.dir - 90),
                    scrCurrentWeaponExt(p, p.sprite_index), p.ammo, p.dir - 110 + random(40), 1 + random(2));
        p.sprite_index = sprPWalkUnarmed;
    }
    Instance* s = world().create(snap, c.x, c.y);
    if (auto* e = dynamic_cast<objPlayer*>(s)) {
        e->maskindex = p.maskindex;
        e->maskon = 1;
    }
    kBag.set(*s, bag ? 1 : 0);
    s->image_angle = c.image_angle;
    p.instance_destroy();
    c.instance_destroy();
}

void flame(const Instance& at) {
    const ObjectType kind = obj<objFlameParticle>();
    if (!kind.valid()) return;
    Instance* f = world().create(kind, at.x, at.y);
    f->direction = random(360);
    f->speed = 2 + random(3);
    f->friction = 0.15;
}

}  // namespace

// ---- objECrawl

void objECrawl::create() {
    if (!sprite_index.valid()) sprite_index = sprECrawl;
    friction = 0.2;
    image_speed = 0;
}

void objECrawl::step() {
    if (friction != 0) {
        if (double(speed) > 0.2) return;  // still sliding from the blow
        speed = 0;
        friction = 0;
    }
    image_speed = 0.15;
    speed = pushing(image_index) ? 0.5 : 0;
    enemies::withDoorsAsWalls(true, [this] {
        if (double(speed) <= 0) return;
        if (!place_free(x + lengthdir_x(16, direction), y + lengthdir_y(16, direction))) image_angle += 4;
        direction = image_angle;
    });
    objPlayer* p = enemies::player();
    if (!p) return;
    auto* mouse = dynamic_cast<objPlayerMouse*>(p);
    if (mouse && mouse->isExactly(obj<objPlayerMouse>()) && point_distance(x, y, p->x, p->y) < 12 && finishHeld())
        finish(*this, *mouse);
}

// ---- objBurningGuy

void objBurningGuy::create() {
    if (!sprite_index.valid()) sprite_index = sprBurningGuy;
    speed = 2;
    image_speed = 0.25;
    diradd = -4 + random(8);
    alarm[0] = 200;
    for (int i = 0; i < 30; ++i) flame(*this);
    sound_play(sndMolotov);
}

void objBurningGuy::alarmEvent(int n) {
    if (n != 0) return;
    world().create<objDeadBurning>(x, y)->image_angle = direction;
    instance_destroy();
}

void objBurningGuy::step() {
    if (randomBelowOne(20)) diradd = -4 + random(8);
    scrMoveSolidOn();
    if (!place_free(x + 4 * double(hspeed), y)) hspeed = -double(hspeed);
    if (!place_free(x, y + double(vspeed))) vspeed = -double(vspeed);
    scrMoveSolidOff();
    direction = double(direction) + diradd;
    flame(*this);
}

void objBurningGuy::draw() {
    enemies::drawFigure(*this, {.legs = sprBurningLegs, .legFrame = image_index, .heading = direction,
                                .disc = false, .shadowsFirst = true});
}

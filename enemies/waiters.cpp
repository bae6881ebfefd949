// The waiters of the hotel floor: they carry wine or food until they see the player, then drop it, draw an
// Uzi and fire from where they stand. One bullet kills a waiter.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"
#include "levels/props.hpp"

using namespace vm;

// The sprite is the only record of a waiter's state: once it is the Uzi sprite, the alarm stops
// choosing walks and the step aims and fires instead of looking out. Nothing here turns it back.
VM_REGISTER(objWaiter)
VM_REGISTER(objWaiterStationary)

namespace {

// The loads, owned by the levels' props.

constexpr int kUziIndex = 9;

bool armed(const objWaiter& w) { return w.sprite_index == sprWaiterWalkUzi; }

void wander(objWaiter& w) {
    // Half of the choices are a standstill; the legs' animation follows, 0 when he stands and 0.15
    // when he walks.
    w.speed = choose({0.0, 1.0});
    w.image_speed = 0.15 * double(w.speed);
}

// He drops what he carries toward his heading minus 65 degrees and draws.
void drawUzi(objWaiter& w) {
    // The load has to be read before the sprite changes below, as the sprite is what tells food
    // from wine. Whatever is not the food sprite counts as wine.
    const ObjectType load = w.sprite_index == sprWaiterWalkFood ? obj<objFoodTray>() : obj<objWineBottle>();
    const double a = double(w.direction) - 65;
    if (load.valid()) {
        Instance* l = world().create(load, w.x + lengthdir_x(7, a), w.y + lengthdir_y(7, a));
        l->direction = a;
        l->speed = 2;
        l->friction = 0.1;
        l->image_angle = w.image_angle;
    }
    sound_play(sndPickupWeapon);
    w.sprite_index = sprWaiterWalkUzi;
}

void fire(objWaiter& w) {
    // The caller has already checked ammo and reload; nothing here does.
    w.ammo -= 1;
    const double a = w.direction;
    auto* b = world().create<objEBullet>(w.x + lengthdir_x(24, a), w.y + lengthdir_y(24, a));
    // The spread is five degrees to each side: a heading of 90 gives bullets between 85 and 95.
    const double d = a - 5 + random(10);
    b->direction = d;
    b->speed = 12;
    b->image_angle = d;
    // The step counts 2 and 1 down before it fires again, so a waiter with the player in sight
    // shoots on every third step.
    w.reload = 2;
    if (w.isExactly(obj<objWaiterStationary>())) {
        sound_play(sndUzi);
    } else if (auto* fx = world().first<objEffector>()) {
        fx->uzisnd = 1;  // one Uzi sound a frame however many waiters fire
    }
}

bool inSight(objWaiter& w, const objPlayer& p) {
    // Only a result of 1 counts as a blocked view.
    const int seen = scrLook(w, p.x, p.y, 4);
    scrMoveSolidOff();
    return seen != 1;
}

void bulletHits(objWaiter& w, objBullet& bullet) {
    const enemies::Shot s = enemies::readShot(bullet);
    global.my_id = w.id;
    const int bullets = enemies::countBullets(w);
    w.energie -= 1 + s.caliber;
    enemies::woundSpray(w.x, w.y, s.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
    if (!enemies::bulletKills(bullets, w.energie)) return;
    // Three bullets at once score 160, and one scores 120.
    enemies::scoreGunKill(w.x, w.y, 100 + 20 * bullets, 80);
    makeCorpse(w.x, w.y, bullets > 1 ? sprWaiterDeadShotgun : sprWaiterDeadMachinegun, irandom_range(1, 4), s.dir,
               s.dir, 1.5 + random(1) + 0.15 * bullets);
    // The gun takes the ammo he has left, so it must be thrown before he is destroyed.
    throwWeapon(w.x, w.y, kUziIndex, w.ammo, s.dir - 70 + random(40), 2 + random(2));
    w.instance_destroy();
}

// The variable exists only so that its initializer registers the handler at program start.
[[maybe_unused]] const bool kBulletHandler = enemies::onBullet(bulletHits);

}  // namespace

void objWaiter::create() {
    if (!sprite_index.valid()) sprite_index = sprWaiterWalkWine;
    direction = random(360);
    wander(*this);
    alarm[0] = 100 + random(300);
}

void objWaiter::alarmEvent(int n) {
    // An armed waiter leaves without setting the alarm again, which ends his wandering for good.
    if (n != 0 || armed(*this)) return;
    wander(*this);
    direction = random(360);
    alarm[0] = 100 + random(300);
}

void objWaiter::step() {
    scrMoveSolidOn();
    enemies::withDoorsAsWalls(false, [this] {
        // Each axis is tested by itself four steps ahead, so a wall met at a slant turns back only
        // the part of the motion that runs into it.
        if (!place_free(x + 4 * double(hspeed), y)) hspeed = -double(hspeed);
        if (!place_free(x, y + double(vspeed))) vspeed = -double(vspeed);
    });
    scrMoveSolidOff();
    const objPlayer* p = enemies::player();
    if (!p) return;
    if (armed(*this)) {
        speed = 0;
        image_speed = 0;
        if (!inSight(*this, *p)) return;
        direction = scrRotate(direction, point_direction(x, y, p->x, p->y), 10);
        // The reload only counts down while he sees the player, because the sight test above
        // returns first.
        if (reload > 0) reload -= 1;
        else if (ammo > 0) fire(*this);
        return;
    }
    if (checkreload > 0) {
        checkreload -= 1;
        return;
    }
    // The next look comes 31 steps later: thirty steps count down to 0, and the one after looks.
    checkreload = 30;
    if (inSight(*this, *p)) drawUzi(*this);
}

void objWaiter::draw() {
    enemies::drawFigure(*this, {.legs = sprWaiterLegs, .heading = direction, .disc = false, .shadowsFirst = true});
}

void objWaiterStationary::create() {
    if (!sprite_index.valid()) sprite_index = sprWaiterWalkWine;
    image_speed = 0.15 * double(speed);
}

// Being empty, it never picks a new speed or heading.
void objWaiterStationary::alarmEvent(int) {}

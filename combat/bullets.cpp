// Bullets of both sides meeting the world: walls and shut gates stop them with an impact, soft walls and
// glass let them through, doors take a push and stop them. Whether a bullet hurts is its target's call.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/spatial.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBullet)
VM_REGISTER(objEBullet)
VM_REGISTER(objHit)
VM_REGISTER(objSmokeHit)

std::vector<Instance*> bulletsInBody(Instance& body, ObjectType kind, bool turned) {
    // The body is enlarged by half only for this query and restored before anything else can read
    // its scale. The bullets are returned, not destroyed; that is left to the caller.
    const double xs = body.image_xscale, ys = body.image_yscale;
    body.image_xscale = xs * 1.5;
    body.image_yscale = ys * 1.5;
    std::vector<Instance*> hits = body.instance_place_list(body.x, body.y, kind);
    body.image_xscale = xs;
    body.image_yscale = ys;
    for (Instance* b : hits) {
        auto* m = world().create<objBloodSmoke>(b->x, b->y);
        // Sends the smoke back along the bullet's path, 10 to 20 degrees off straight back: a
        // bullet flying at 0 gives 190 to 200.
        const double a = double(b->direction) - 170 + random(10);
        m->direction = a;
        m->speed = 1;
        if (turned) m->image_angle = a;
        m->image_xscale = m->image_yscale = 0.8 + random(0.2);
    }
    return hits;
}

namespace {

// Doors use None, walls and shut gates Back, soft walls Scattered.
enum class Debris { None, Back, Scattered };

// The impact 14 px ahead: a flash, a puff and, at a wall, four splinters.
void impact(const Instance& b, Debris debris) {
    World& w = world();
    const double d = b.direction;
    const double px = b.x + lengthdir_x(14, d), py = b.y + lengthdir_y(14, d);
    w.create<objHit>(px, py)->image_angle = d;
    auto* s = w.create<objSmokeHit>(px, py);
    s->image_angle = d;
    s->direction = random(360);
    s->speed = random(0.5);
    if (debris == Debris::None) return;
    for (int i = 0; i < 4; ++i) {
        auto* p = w.create<objDebris>(px, py);
        // Back means within 40 degrees of straight back: a bullet flying at 0 throws splinters
        // between 140 and 220.
        p->direction = debris == Debris::Back ? d - 140 - random(80) : random(360);
        p->speed = random(4);
    }
}

void look(Instance& b) {
    b.sprite_index = sprBullet;
    b.image_speed = 0.5;
    // Impacts use depth -5, and lower depths draw on top, so a hit covers the bullet.
    b.depth = -2;
}

void flicker(Instance& b) { b.image_blend = merge_colour(c_white, c_yellow, random(1)); }

// Gone once its mask lies wholly outside the room.
bool leftRoom(const Instance& b) {
    auto s = mask_shape(b, b.x, b.y);
    // Without a mask the bullet counts as a single point. The test is strict, so one still
    // touching the room's edge stays.
    const geo::Box box = s ? s->bounds : geo::Box{b.x, b.y, b.x, b.y};
    return box.x1 < 0 || box.y1 < 0 || box.x0 > room_width() || box.y0 > room_height();
}

// Stops at a wall: on up to contact, at most two frames' travel, then the impact with debris flying back.
void stopAtWall(Instance& b, bool anyObject) {
    // At speed 12 this allows 24 px. The move must come before the impact, which is placed
    // relative to the bullet, and the destroy comes last.
    const double reach = 2 * double(b.speed);
    if (anyObject) b.move_contact_all(b.direction, reach);
    else b.move_contact_solid(b.direction, reach);
    impact(b, Debris::Back);
    b.instance_destroy();
}

template <class Self, class Other, class Handler>
bool meets(Handler handler) {
    // Wraps a handler with concrete types in the Instance signature the registry takes. The casts
    // are valid because the pair is registered for exactly these types.
    register_collision(Self::type(), Other::type(),
                       [handler](Instance& s, Instance& o) { handler(static_cast<Self&>(s), static_cast<Other&>(o)); });
    return true;
}

// ---- the player's side

void bulletGate(objBullet& b, objGate& g) {
    // A gate that is not solid has no effect, and the bullet flies on.
    if (g.solid) stopAtWall(b, false);
}
void bulletSoftWall(objBullet& b, Instance&) {
    impact(b, Debris::Scattered);
    // Only the first soft wall is remembered, as a point 16 px behind the bullet: at x 100 flying
    // at 0, dirx becomes 84. The impact is made on every contact.
    if (b.passed == 0) {
        b.passed = 1;
        b.dirx = b.x + lengthdir_x(16, double(b.direction) - 180);
        b.diry = b.y + lengthdir_y(16, double(b.direction) - 180);
    }
}
void bulletGlass(objBullet& b, Instance& glass) {
    // Only the player's bullets count towards this statistic; the enemy handler just shatters the
    // glass.
    SteamIncStat("Windows", 1);
    scrShatterGlass(b, glass);
}
void bulletWall(objBullet& b, objSolid&) { stopAtWall(b, false); }
void bulletDoor(objBullet& b, objDoorV& door) {
    impact(b, Debris::None);
    b.instance_destroy();
    // Reads the bullet's speed after instance_destroy, so destruction must not free the object at
    // once. The last argument is 1 for the player's bullets and 2 for the enemies'.
    doorTakeShot(door, bulletDoorPush(door, b.hspeed, b.vspeed), 1);
}

// ---- the enemies' side

void eBulletGate(objEBullet& b, objGate& g) {
    if (g.solid) stopAtWall(b, false);
}
void eBulletSoftWall(objEBullet& b, Instance&) { impact(b, Debris::Scattered); }
void eBulletGlass(objEBullet& b, Instance& glass) { scrShatterGlass(b, glass); }
void eBulletWall(objEBullet& b, objSolid& wall) {
    // Contact with solids would miss a wall that is not solid. The bullet is therefore moved back
    // by one step of travel and then run up against any object.
    if (!wall.solid) {
        b.x -= double(b.hspeed);
        b.y -= double(b.vspeed);
    }
    stopAtWall(b, !wall.solid);
}
void eBulletDoor(objEBullet& b, objDoorV& door) {
    impact(b, Debris::None);
    b.instance_destroy();
    doorTakeShot(door, bulletDoorPush(door, b.hspeed, b.vspeed), 2);
}

// meets always returns true, so && never stops early and all fourteen pairs are registered, in
// this order.
[[maybe_unused]] const bool kBulletCollisions =
    meets<objBullet, objGate>(&bulletGate) && meets<objBullet, objWallSoftH>(&bulletSoftWall) &&
    meets<objBullet, objWallSoftV>(&bulletSoftWall) && meets<objBullet, objGlassPanelH>(&bulletGlass) &&
    meets<objBullet, objGlassPanelV>(&bulletGlass) && meets<objBullet, objSolid>(&bulletWall) &&
    meets<objBullet, objDoorV>(&bulletDoor) && meets<objEBullet, objGate>(&eBulletGate) &&
    meets<objEBullet, objWallSoftH>(&eBulletSoftWall) && meets<objEBullet, objWallSoftV>(&eBulletSoftWall) &&
    meets<objEBullet, objGlassPanelH>(&eBulletGlass) && meets<objEBullet, objGlassPanelV>(&eBulletGlass) &&
    meets<objEBullet, objSolid>(&eBulletWall) && meets<objEBullet, objDoorV>(&eBulletDoor);

}  // namespace

double bulletDoorPush(const Instance& door, double h, double v) {
    // The type is checked before the cast; anything but a door gets no push. Doors take a fifth of
    // what doorPushAlong gives for this velocity.
    return door.is<objDoorV>() ? 0.2 * doorPushAlong(static_cast<const objDoorV&>(door), h, v) : 0;
}

void objBullet::create() {
    // Keeps the firing point, which the enemies' bullets do not record.
    look(*this);
    startx = x;
    starty = y;
}

void objBullet::step() { flicker(*this); }
void objBullet::endStep() {
    // Tested at the end of the step, against the whole mask and not just the origin.
    if (leftRoom(*this)) instance_destroy();
}

void objEBullet::create() { look(*this); }

void objEBullet::step() { flicker(*this); }
void objEBullet::endStep() {
    if (leftRoom(*this)) instance_destroy();
}

void objHit::create() {
    sprite_index = sprHit;
    image_speed = 0.5;
    depth = -5;
}
// The effect lives for one pass of its animation, so its length follows from the sprite and
// image_speed.
void objHit::animationEnd() { instance_destroy(); }

void objSmokeHit::create() {
    sprite_index = sprSmokeHit;
    image_speed = 0.3;
    depth = -5;
}
void objSmokeHit::animationEnd() { instance_destroy(); }

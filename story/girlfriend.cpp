// The rescue in the party house.
#include "story/girlfriend.hpp"

#include "bosses/encounter.hpp"
#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Takes the rescue through three states: waiting for the player, talking, and ready to be carried.
// draw arms it by setting `active` while objBoss1Die exists, and step holds back until that object
// is gone and `wait` has run down. meet then opens the talk and holds the player, step releases
// him when it closes, and pickUp finishes by creating objGoToCar and destroying her.
VM_REGISTER(objGirlfriend)

namespace {

// Her talks: the long one when the player is heard outside the den's wall, at the foot of the driveway;
// the short one face to face.
constexpr double kKeyThroughWall = 2, kKeyFaceToFace = 3;
constexpr double kNear = 64;

bool inDrivewayCorner(const objPlayer& p) { return p.x < 128 && p.y > 456; }

bool bareHanded(SpriteId s) { return s == sprPWalkUnarmed || s == sprPAttackPunch; }

}  // namespace

void objGirlfriend::create() {
    active = 0;
    state = 0;
    wait = 180;
    dir = 0;
    sprite_index = sprGirlfriend;
    image_speed = 0;
    image_index = 0;
}

// The countdown starts only after the execution object has gone, because the first test returns
// before `wait` is touched.
void objGirlfriend::step() {
    objPlayer* p = world().first<objPlayer>();
    if (active == 0 || !p || instance_exists(obj<objBoss1Die>())) return;
    if (wait > 0) {
        wait -= 1;
        return;
    }
    if (state == 0) {
        meet(*p);
    } else if (state == 1) {
        if (encounter::talkOpen()) {
            sprite_index = sprGirlfriendTalk;
            image_speed = 0.1;
            return;
        }
        image_speed = 0;
        image_index = 0;
        // The story player walks again; it stays the story player, who carries her.
        for (objPlayerMouseHouse* h : world().all<objPlayerMouseHouse>()) h->active = 1;
        state = 2;
    } else if (state == 2 && global.xbox == 1) {
        if (gettrigger_l() > 100 || gettrigger_r() > 100) pickUp(*p);
    } else if (state == 2 && mouse_check_button(MouseButton::Left)) {
        // This polls the held button, so walking up to her with it down is enough. The right
        // button arrives through globalMousePressed instead.
        pickUp(*p);
    }
}

void objGirlfriend::meet(objPlayer& p) {
    const bool corner = inDrivewayCorner(p);
    // The corner skips the distance test: a player at (100, 470) is heard however far away she is.
    if (!corner && point_distance(x, y, p.x, p.y) >= kNear) return;
    if (objPlayerMouseHouse* h = encounter::holdPlayer()) scrUpdateMaskPos(*h, h->sprite_index);
    scrGetMessageUniversal(corner ? kKeyThroughWall : kKeyFaceToFace, this);
    state = 1;
}

void objGirlfriend::globalMousePressed(int button) {
    if (state == 2 && global.xbox != 1 && button == static_cast<int>(MouseButton::Right))
        if (objPlayer* p = world().first<objPlayer>()) pickUp(*p);
}

void objGirlfriend::pickUp(objPlayer& p) {
    // Checked again here because globalMousePressed calls this without going through step's
    // guards.
    if (state != 2 || wait > 0 || instance_exists(obj<objBoss1Die>())) return;
    const double px = p.x + lengthdir_x(12, p.dir), py = p.y + lengthdir_y(12, p.dir);
    if (vm::collision_point(px, py, obj<objGirlfriend>(), false) != this) return;
    // The weapon must be dropped before the sprite changes below, since both this test and
    // scrCurrentWeaponExt read the sprite he still has.
    if (!bareHanded(p.sprite_index)) {
        objWeapon* w = placeFloorWeapon(p.x, p.y, scrCurrentWeaponExt(p, p.sprite_index), p.ammo);
        w->direction = p.direction - 45;
        w->speed = 1 + random(1);
        w->friction = 0.2;
    }
    p.sprite_index = sprPWalkGirlfriend;
    scrUpdateMaskPos(p, p.sprite_index);
    world().create<objGoToCar>(x, y);
    for (objDoorV* d : world().all<objDoorV>()) d->solid = false;
    instance_destroy();
}

void objGirlfriend::draw() {
    if (instance_exists(obj<objBoss1Die>())) active = 1;
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
    // The arrow swings between 16 and 24 px to her left, once every 45 drawn frames.
    if (state == 2) draw_sprite_ext(sprArrow, 0, x - 20 + 4 * geo::dcos(dir), y, 1, 1, 90, c_white, 1);
    dir += 8;
}

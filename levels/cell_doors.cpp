// The cell door, the doors the explosion blows out of their frames, and their splinters.
#include <cmath>

#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Keeps a door locked until the floor is clear, and breaks up doors blown out of their frames.
// Mouse presses and controller triggers both end in cellDoorUnlock, which clears `solid` and, for
// an exact objPlayerMouse, swaps in a player who plays the unlocking. A destroyed door runs
// through its frames, then spawns six splinters once; each slides, spins and, at rest, is handed
// to the floor surface.
VM_REGISTER(objCellDoor)
VM_REGISTER(objDestroyedDoor)
VM_REGISTER(objDoorDebris)

namespace {

// Built on the first call and kept, so the returned reference stays valid. The two body angles are
// opposite: 75 + 180 = 255.
const DoorSlamRule& slamCell() {
    static const DoorSlamRule r{.bodyWhenPositive = 75,
                                .bodyWhenNegative = 255,
                                .idleRooms = {rmTrainstationEntrance, rmHouse3Downstairs},
                                .idleRoomWeapon = sprEWalkKnife,
                                .idleWeapons = {sprEWalkClub, sprEWalkBat, sprEWalkKnife, sprEWalkPipe,
                                                sprEWalkM16, sprEWalkShotgun},
                                .otherAmmo = 0,
                                .killsWithMask4 = false,
                                .countsAsBonus = false};
    return r;
}

bool floorHasHostiles() { return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()); }

// Judged by the sprite alone: with a sprite other than these two, the player counts as armed.
bool holdsWeapon(const objPlayer& p) { return p.sprite_index != sprPWalkUnarmed && p.sprite_index != sprPAttackPunch; }

}  // namespace

void objCellDoor::create() {
    objDoorH::create();
    sprite_index = sprCellDoor;
    // `solid` doubles as the locked state: cellDoorUnlock clears it, and both the unlock test and
    // the arrow go by it.
    solid = true;
    dir = 0;
}

void objCellDoor::step() {
    // A trigger held down asks again on each step; once the door is open, `solid` is false and the
    // call returns at once.
    if (global.xbox == 1) scrXboxPrisonDoor(*this);
    objDoorH::step();
}

void objCellDoor::globalMousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right))
        cellDoorUnlock(*this);
}

const DoorSlamRule& objCellDoor::slamRule() const { return slamCell(); }

bool objCellDoor::isHeavy(const Instance& e) const {
    // The inspector is slammed here like anyone else.
    return e.isExactly(obj<objDogPatrol>()) || e.isExactly(obj<objEnemyFat>());
}

void scrXboxPrisonDoor(objCellDoor& self) {
    if (gettrigger_r() > 100 || gettrigger_l() > 100) cellDoorUnlock(self);
}

bool cellDoorUnlock(objCellDoor& self) {
    if (!self.solid || floorHasHostiles() || global.locked != 0) return false;
    // Tests with the door shifted 4 pixels down, so a player standing against its lower side is
    // found.
    auto* p = static_cast<objPlayer*>(self.instance_place(self.x, self.y + 4, obj<objPlayer>()));
    if (!p) return false;
    self.solid = false;
    sound_play(sndPickupWeapon);
    if (!p->isExactly(obj<objPlayerMouse>())) return true;
    // Has to come before the swap, because the weapon is read from the old player's sprite and
    // ammo. It starts 8 pixels out at dir + 90, with an angle scattered from dir + 70 to dir +
    // 110.
    if (holdsWeapon(*p)) {
        throwWeapon(p->x + lengthdir_x(8, p->dir + 90), p->y + lengthdir_y(8, p->dir + 90),
                    scrCurrentWeaponExt(*p, p->sprite_index), p->ammo, p->dir + 70 + random(40), 1 + random(2));
    }
    // The story player plays the unlocking and hands back an empty-handed combat player.
    Instance* made = instance_create(p->x, p->y + 5, obj<objPlayerMouseHouse>());
    if (!made) {
        // Without the story player, skip to where its unlocking ends: empty-handed, mask on.
        p->sprite_index = sprPWalkUnarmed;
        p->ammo = 0;
        p->maskon = 1;
        global.maskon = 1;
        return true;
    }
    p->instance_destroy();
    if (auto* s = made->is<objPlayer>() ? static_cast<objPlayer*>(made) : nullptr) {
        s->active = 0;
        s->ammo = 0;
        s->maskon = 1;
    }
    made->sprite_index = sprPUnlockDoor;
    made->image_index = 0;
    made->image_speed = 0.15;
    global.maskon = 1;
    return true;
}

void objCellDoor::draw() {
    drawDoor(*this);
    if (global.locked != 0 || floorHasHostiles() || !solid) return;
    // `dir` grows by 8 a draw, so the distance swings between 13 (dir 0) and 19 (dir 180) and
    // repeats after 45 draws.
    const double r = 16 - 3 * geo::dcos(dir);
    const double d = image_angle - 90;
    draw_sprite_ext(sprArrow, 0, x + 16 + lengthdir_x(r, d), y + lengthdir_y(r, d), 1, 1, image_angle + 180,
                    image_blend, image_alpha);
    dir += 8;
}

// ---- blown-out doors

void objDestroyedDoor::create() {
    sprite_index = sprDestroyedDoor;
    image_speed = 0;
    friction = 0.15;
    broke = 0;
}

void objDestroyedDoor::step() {
    // Adds 0.3 to 0.5 a step: from frame 0 the door takes about 18 to 30 steps to reach 9 and
    // splinter.
    if (image_index < 9) {
        image_index += 0.3 + random(0.2);
        return;
    }
    if (broke != 0) return;
    broke = 1;
    for (int i = 0; i < 6; ++i) {
        // A horizontal door bursts up and to the left of its hinge, a vertical one up and to the right.
        double px, py, fx, fy;
        if (image_angle == 0) {
            px = x - random(32), py = y - random(60), fx = x - 16, fy = y - 30;
        } else {
            px = x + random(60), py = y - random(32), fx = x + 30, fy = y - 16;
        }
        auto* s = world().create<objDoorDebris>(px, py);
        // (fx, fy) is the middle of the area the splinter was placed in, so the pieces fly outward
        // from it.
        s->direction = point_direction(fx, fy, px, py);
        s->speed = random(4);
        s->friction = 0.2;
    }
}

void objDoorDebris::create() {
    sprite_index = sprDoorDebris;
    image_index = std::floor(random(8));
    image_speed = 0;
    // Rounds to -1, 0 or 1; about half the splinters get 0 and slide without spinning.
    dir_add = std::round(-1 + random(2));
    image_angle = random(360);
    friction = 0.1;
}

void objDoorDebris::step() {
    // The spin fades with the slide: at speed 3 a splinter turns 6 degrees a step, at rest none.
    image_angle += dir_add * double(speed) * 2;
    // A splinter at rest waits for the floor to exist before it becomes part of it.
    if (double(speed) == 0 && surface_exists(global.surf2)) addToSurface(*this, global.surf2, true);
}

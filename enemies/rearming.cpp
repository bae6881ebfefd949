// Re-arming: an enemy without a weapon scans for one lying in clear view, walks to it and picks it up.
#include <algorithm>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// The floor weapons an enemy can take up: frame (weapon index) to the walk sprite it becomes.
constexpr int kLastEnemyWeapon = 7;
const SpriteId kWalkOfWeapon[] = {sprEWalkM16,  sprEWalkShotgun, sprEWalkClub,         sprEWalkPipe,
                                  sprEWalkBat,  sprEWalkKnife,   sprEWalkDoubleBarrel, sprEWalkSilencer};
bool isMelee(int frame) { return frame >= 2 && frame <= 5; }

bool plainUsable(int frame) { return frame >= 0 && frame <= kLastEnemyWeapon; }
// The police take up only their own three: the M16, the shotgun and the nightstick.
constexpr int kNightStick = 16;
bool policeUsable(int frame) { return frame == 0 || frame == 1 || frame == kNightStick; }

// The nearest usable weapon in clear view (no wall, glass or door on the line), or none.
objWeapon* scan(objWalker& self, bool (*usable)(int)) {
    for (Id ranked : scrInstancesByDistance(self, obj<objWeapon>())) {
        // A weapon lying exactly where the enemy stands is not found; the farther ones still are.
        auto* w = world().find<objWeapon>(ranked);
        if (!w || w->image_index < 0 || !usable(static_cast<int>(w->image_index))) continue;
        if (scrCollisionLineExt(self, self.x, self.y, w->x, w->y, 4, obj<objSolid>(), obj<objShootThrough>(),
                                obj<objDoorV>()) == 0)
            return w;
    }
    return nullptr;
}

// Looking: the scan every 11th call; meanwhile a near player is faced and backed away from.
void look(objWalker& self, bool (*usable)(int)) {
    self.target = noone;
    if (self.checkreload > 0) {
        self.checkreload -= 1;
    } else {
        self.checkreload = 10;
        if (objWeapon* w = scan(self, usable)) {
            self.target = w->id;
            self.weaponfind = 1;
        }
    }
    if (self.weaponfind == 1) return;
    const objPlayer* p = enemies::player();
    if (!p || point_distance(self.x, self.y, p->x, p->y) >= 64) return;
    const double toward = point_direction(self.x, self.y, p->x, p->y);
    self.direction = toward;
    const double bx = self.x - lengthdir_x(1, toward), by = self.y - lengthdir_y(1, toward);
    if (self.place_free(bx, by)) {
        self.x = bx;
        self.y = by;
    }
    self.image_speed = 0.1;
}

// Going: walks at 2 px per frame to the weapon; `pickUp` runs on touching it and says whether `self` lives on.
template <class PickUp>
void go(objWalker& self, PickUp pickUp) {
    auto* w = world().find<objWeapon>(self.target);
    if (!w) {
        self.weaponfind = 0;
        self.speed = 0;
        return;
    }
    self.direction = point_direction(self.x, self.y, w->x, w->y);
    self.speed = 2;
    self.image_speed = 0.2;
    if (self.place_meeting(self.x, self.y, w)) {
        sound_play(sndPickupWeapon);
        if (!pickUp(*w)) return;
    }
    const double h = self.hspeed, v = self.vspeed;
    if (!self.place_free(self.x + 3 * h, self.y + 3 * v)) {
        if (!self.place_free(self.x + 3 * h, self.y)) self.hspeed = -h;
        if (!self.place_free(self.x, self.y + 3 * v)) self.vspeed = -v;
        self.weaponfind = 0;
    }
}

template <class PickUp>
void rearm(objWalker& self, PickUp pickUp, bool (*usable)(int) = plainUsable) {
    scrMoveSolidOn();
    if (self.weaponfind == 0) look(self, usable);
    else go(self, pickUp);
    scrMoveSolidOff();
}

}  // namespace

void scrGoGetWeapon(objWalker& self) {
    rearm(self, [&self](objWeapon& w) {
        // Whatever kind it was, it becomes a gunman or a melee man, unaware, posted where it picked up.
        const int frame = std::clamp(static_cast<int>(w.image_index), 0, kLastEnemyWeapon);
        const ObjectType kind = isMelee(frame) ? obj<objEnemyMelee>() : obj<objEnemy>();
        Instance* made = world().create(kind, self.x, self.y);
        if (auto* e = dynamic_cast<objWalker*>(made)) {
            e->sprite_index = kWalkOfWeapon[frame];
            e->ammo = w.ammo;
        }
        w.instance_destroy();
        self.instance_destroy();
        return false;
    });
}

void scrPoliceGetWeapon(objWalker& self) {
    rearm(
        self,
        [&self](objWeapon& w) {
            // A gun makes a random walker again, the nightstick a patrolling nightstick officer; unaware, with
            // the weapon's rounds and no room-start roll.
            const int frame = static_cast<int>(w.image_index);
            objPolice* made = frame == kNightStick ? world().create<objPoliceMelee>(self.x, self.y)
                                                   : world().create<objPolice>(self.x, self.y);
            made->sprite_index = frame == kNightStick ? sprPoliceWalkNightStick
                                 : frame == 0         ? sprPoliceWalkM16
                                                      : sprPoliceWalkShotgun;
            made->ammo = w.ammo;
            w.instance_destroy();
            self.instance_destroy();
            return false;
        },
        policeUsable);
}

void scrFindWeapon(objWalker& self) { scrGoGetWeapon(self); }

void scrHoboGetWeapon(objWalker& self) {
    rearm(self, [&self](objWeapon& w) {
        self.sprite_index = sprHoboWalkBat;
        w.instance_destroy();
        return true;
    });
}

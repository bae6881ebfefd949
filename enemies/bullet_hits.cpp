// The family bullet handler: how a player bullet wounds, kills and scores an enemy of the family, with the
// warning a shot through a soft wall gives and the corpse a bullet death leaves.
#include <cmath>
#include <vector>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace enemies {

// Settles what happens when a player bullet hits an enemy. bulletHits, registered at the bottom,
// copies the bullet into a Shot, gives out the shot bonuses, warns others if the shot came through
// a wall, and takes energy. If the wound kills, it scores, leaves a corpse, throws the weapon and
// destroys the enemy, in that order, because each of these still reads the victim. The scoring and
// gore helpers work from the Shot rather than the bullet, which may be destroyed on the way.
Shot readShot(const objBullet& b) {
    return {b.x,      b.y,      double(b.direction), b.caliber, b.startx,
            b.starty, b.dirx,   b.diry,              b.passed == 1, b.swat == 1};
}

// Reaches just the enemies with a clear line to the victim; a solid, door or soft wall between
// them blocks it.
void warnOfShot(const Instance& victim, const Shot& s, bool allAlerted) {
    for (objEnemy* e : world().all<objEnemy>()) {
        if (scrCollisionLineExt(*e, e->x, e->y, victim.x, victim.y, 4, obj<objSolid>(), obj<objDoorV>(),
                                obj<objWallSoftH>()) != 0)
            continue;
        const SpriteId w = e->sprite_index;
        // An unarmed man is set back to unaware unless allAlerted is true; everyone else reached
        // goes to 2, which makes the random walker aim.
        e->alert = w == sprEWalkUnarmed && !allAlerted ? 0 : 2;
        e->checkreload =
            allAlerted || w == sprEWalkShotgun || w == sprEWalkDoubleBarrel || w == sprEWalkSilencer ? 50 : 5;
        e->reload = 10;
        e->chasex = s.dirx;
        e->chasey = s.diry;
    }
}

// The hits are collected before any is destroyed, so the count includes bullets used up here.
// Those with a caliber other than 0 are counted but left alive.
int countBullets(Instance& self) {
    const std::vector<Instance*> hits = bulletsInBody(self, obj<objBullet>(), true);
    for (Instance* i : hits)
        if (static_cast<objBullet&>(*i).caliber == 0) i->instance_destroy();
    return static_cast<int>(hits.size());
}

SpriteId gunCorpseSprite(int bullets) {
    if (bullets > 1) return random(3) < 2 ? sprEBackShotgun : sprEFrontShotgun;
    return random(3) < 2 ? sprEBackMachinegun : sprEFrontMachinegun;
}

void sharpShooter(const Shot& s) {
    // A shot of exactly 150 earns nothing, and neither does one from the swat.
    if (point_distance(s.startx, s.starty, s.x, s.y) <= 150 || s.swat) return;
    addBonus("Sharp Shooter");
    raiseBonusTime(12);
}

void sneakyShot(const Shot& s) {
    if (s.swat) return;
    addBonus("Sneaky Shot");
    raiseBonusTime(12);
}

void scoreGunKill(double x, double y, double kill, double bold) {
    // With a factor of 2, a kill of 100 and a bold of 80 score 360.
    scoreKill(x, y, (kill + bold) * global.factor, kill, bold);
    global.gunkill += 1;
}

}  // namespace enemies

namespace {

using enemies::raiseBonusTime;
using enemies::Shot;

}  // namespace

// Picks the gore by corpse frame, since the wound sits elsewhere in each. A second spray point is
// measured from the corpse's centre along its angle; for the back sprite, frame 2 puts it 18 out
// and 20 degrees to one side, and m swaps that side when the corpse is mirrored.
void enemies::shotgunGore(const objDeadBody& c, const Shot& s, bool back) {
    const double away = s.dir - 180;
    const int f = static_cast<int>(c.image_index);
    const double h = c.image_angle, m = c.image_yscale < 0 ? -1 : 1;
    auto at = [&c](double dist, double ang, double& px, double& py) {
        px = c.x + lengthdir_x(dist, ang);
        py = c.y + lengthdir_y(dist, ang);
    };
    double px = 0, py = 0;
    if (back) {
        if (f <= 1) {
            scrGoreShotgun(c.x, c.y, away, false, 0, 0, 0, false, true);
        } else if (f == 2) {
            at(18, h + 20 * m, px, py);
            scrGoreShotgun(c.x, c.y, away, true, px, py, h - 90 * m, false, false);
        } else {
            at(23, h, px, py);
            scrGoreShotgun(c.x, c.y, away, true, px, py, h, true, false);
        }
    } else {
        if (f == 3) {
            at(23, h, px, py);
            scrGoreShotgun(c.x, c.y, away, true, px, py, h, true, false);
        } else {
            scrGoreShotgun(c.x, c.y, away, false, 0, 0, 0, false, f == 1);
        }
    }
}

namespace {

// The corpse of a bullet death, by the number of bullets in the body.
void corpse(objEnemy& self, int bullets, const Shot& s) {
    World& w = world();
    SpriteId sp = enemies::gunCorpseSprite(bullets);
    double frame = std::floor(random(4));
    if (sp == sprEBackShotgun) {
        // These two variants match none of the gore branches below, so such a corpse gets no spray
        // from here. The second roll is made only if the first fails.
        if (randomBelowOne(24)) sp = sprEBackShotgunVomit, frame = 0;
        else if (randomBelowOne(24)) sp = sprEBackHeadJerk, frame = 0;
    }
    objDeadBody* c = makeCorpse(self.x, self.y, sp, frame, s.dir, s.dir, 1.5 + random(1) + 0.15 * bullets);
    const double back = s.dir - 180;
    // Swapped after the corpse exists, because this variant also cancels its speed and turns it
    // half round.
    if (sp == sprEBackMachinegun && randomBelowOne(24)) {
        c->sprite_index = sprEBackHeadshot;
        c->image_index = 0;
        c->speed = 0;
        c->image_angle -= 180;
        for (int k = 0; k < 8; ++k) {
            enemies::bloodMist(self.x - 3 + random(6), self.y - 3, s.dir);
            auto* b = w.create<objBloodDrop>(self.x - 3 + random(6), self.y - 3 + random(6));
            // Each drop starts within 3 of the centre on both axes and flies outwards from it.
            b->direction = point_direction(self.x, self.y, b->x, b->y);
            b->speed = 1 + random(5);
        }
        scrGoreShot(self.x, self.y, back, s.x, s.y, true);
    } else if (sp == sprEBackMachinegun || sp == sprEFrontMachinegun) {
        scrGoreShot(self.x, self.y, back, s.x, s.y, false);
    } else if (sp == sprEBackShotgun || sp == sprEFrontShotgun) {
        enemies::shotgunGore(*c, s, sp == sprEBackShotgun);
    }
}

// An unarmed victim halves the bold part: at a factor of 1 the kill is worth 140 instead of 180.
void score(objEnemy& self, bool noweapon) {
    const double f = noweapon ? 0.5 : 1, F = global.factor;
    enemies::scoreGunKill(self.x, self.y, 100, 80 * f);
    raiseBonusTime(12 + 4 * F);
    enemies::addExposureBonus(F);
}

void bulletHits(objEnemy& self, objBullet& bullet) {
    const Shot s = enemies::readShot(bullet);
    // Emptied before the hit is subtracted, so a caliber 0 bullet leaves -1 whatever energy was
    // rolled at creation.
    if (global.maskindex == 15 || self.is<objEnemyIdle>()) self.energie = 0;
    global.my_id = self.id;
    if (s.passed) {
        enemies::sneakyShot(s);
        if (self.is<objEnemyIdle>()) {
            // Shot through a wall, an idle man is not hurt: he is up and alerted.
            const double x = self.x, y = self.y;
            // The position is copied first because the idle man is replaced by a new objEnemy,
            // which rolls its own weapon. Returning here skips the wound, and the bullet is not
            // used up.
            self.instance_destroy();
            world().create<objEnemy>(x, y)->alert = 2;
            return;
        }
        enemies::warnOfShot(self, s);
    }
    const int bullets = enemies::countBullets(self);
    self.energie -= 1 + s.caliber;
    // Awarded for the hit itself, so the enemy need not die.
    enemies::sharpShooter(s);
    enemies::woundSpray(self.x, self.y, s.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
    if (!enemies::bulletKills(bullets, self.energie)) return;
    // Read before scrIdleGetEnemy is handed the victim, so it reflects the sprite he was hit in.
    // It decides both the halved score and whether a weapon is thrown.
    const bool noweapon = self.sprite_index == sprEWalkUnarmed || self.sprite_index == sprEGiveUp;
    scrIdleGetEnemy(self);
    if (!s.swat) score(self, noweapon);
    corpse(self, bullets, s);
    if (!noweapon)
        throwWeapon(self.x, self.y, scrCurrentWeaponExt(self, self.sprite_index), self.ammo, s.dir - 70 + random(40),
                    2 + random(2));
    self.instance_destroy();
}

// Its initialiser does the registering at program start; the value itself is not read.
[[maybe_unused]] const bool kBulletHandler = enemies::onBullet(bulletHits);

}  // namespace

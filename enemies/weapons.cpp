// The enemies' guns, the death to swung and thrown weapons, and the small lookups about enemies and their
// weapons that others use.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bosses/chief.hpp"
#include "bosses/cleaver_boss.hpp"
#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

struct Gun {
    std::vector<SpriteId> sprites;  // the walk sprites that carry the gun
    SoundId sound;
    double reload, shake, screenShake, light;
    bool weaponMask;      // the wall test uses the weapon mask, else the body mask
    int puffs;            // smoke puffs when the muzzle is in a wall
    double puffReach;
    bool puffStopsAtAny;  // at any instance, else at a solid one
    double muzzle;
    int bullets;
    double spread;
    double speed, speedSpread;
    SpriteId shell;       // none for no shell
    double shellReach, shellTurn;  // the shell leaves shellReach px along angle - shellTurn x v
};

// sprites, sound, reload, shake, screen shake, light, weapon mask, puffs, puff reach, puffs stop at any,
// muzzle, bullets, spread, speed, speed spread, shell, shell reach, shell turn
const Gun kGuns[] = {
    {{sprEWalkM16, sprPoliceWalkM16, sprSwatWalkM16}, sndEM16, 5, 1, 3, 10, true, 1, 16, false,
     26, 1, 10, 12, 4, sprM16Shell, 5, 5},
    {{sprEWalkShotgun, sprPoliceWalkShotgun}, sndShotgun, 60, 3, 6, 20, true, 8, 26, true,
     26, 8, 6, 12, 4, sprShotgunShell, 5, 5},
    {{sprEWalkDoubleBarrel}, sndShotgun, 15, 3, 6, 20, true, 16, 26, true,
     26, 16, 10, 12, 4, noSprite, 0, 0},
    {{sprEWalkSilencer}, sndSilencer, 10, 1, 2, 12, false, 1, 16, false,
     20, 1, 3, 16, 0, sprUziShell, 16, 4},
};

const Gun* gunOf(SpriteId s) {
    for (const Gun& g : kGuns)
        for (SpriteId k : g.sprites)
            if (k == s) return &g;
    return nullptr;
}

bool noWeapon(SpriteId s) { return s == sprEWalkUnarmed || s == sprEGiveUp || s == sprPoliceWalkUnarmed; }

// One shot of the gun; a swat officer's shot at an enemy is a player bullet marked as his, from further out.
void fire(objWalker& self, const Gun* g, bool swat) {
    World& w = world();
    self.ammo -= 1;
    sound_play(g->sound);
    self.reload = g->reload;
    self.shake = g->shake;
    self.light = g->light;
    global.shake = g->screenShake;
    const double a = self.angle;
    if (g->weaponMask) self.mask_index = sprWeaponMask;
    if (self.place_meeting(self.x + lengthdir_x(8, a), self.y + lengthdir_y(8, a), obj<objSolid>())) {
        // The muzzle is in the wall: the shot spends itself in smoke against it.
        for (int i = 0; i < g->puffs; ++i) {
            auto* puff = w.create<objSmokeHit>(self.x, self.y);
            if (g->puffStopsAtAny) puff->move_contact_all(a, g->puffReach);
            else puff->move_contact_solid(a, g->puffReach);
        }
    } else {
        const double muzzle = swat ? 32 : g->muzzle;
        const double mx = self.x + lengthdir_x(muzzle, a), my = self.y + lengthdir_y(muzzle, a);
        for (int i = 0; i < g->bullets; ++i) {
            Instance* b = nullptr;
            if (swat) {
                auto* pb = w.create<objBullet>(mx, my);
                pb->swat = 1;
                b = pb;
            } else {
                b = w.create<objEBullet>(mx, my);
            }
            const double d = a - g->spread + random(2 * g->spread);
            b->direction = d;
            b->speed = g->speed + (g->speedSpread > 0 ? random(g->speedSpread) : 0);
            b->image_angle = d;
        }
    }
    if (g->shell.valid()) {
        if (ObjectType shellKind = obj<objShell>(); shellKind.valid()) {
            const double v = self.image_yscale;
            const double sa = a - g->shellTurn * v;
            Instance* s = w.create(shellKind, self.x + lengthdir_x(g->shellReach, sa),
                                   self.y + lengthdir_y(g->shellReach, sa));
            s->sprite_index = g->shell;
            s->image_angle = a;
            s->direction = a - 90 * v - 20 + random(30);
            s->speed = 1 + random(3);
        }
    }
    self.mask_index = sprMask;
}

}  // namespace

void scrEnemyShoot(objWalker& self) {
    const Gun* g = gunOf(self.sprite_index);
    if (self.ammo <= 0 || !g) return;
    if (self.reload > 0) {
        self.reload -= 1;
        return;
    }
    fire(self, g, false);
}

void scrSwatShoot(objWalker& self) {
    if (self.reload > 0) {
        self.reload -= 1;
        return;
    }
    fire(self, gunOf(sprSwatWalkM16), true);
}

void scrEnemyDieMelee(objEnemy& self, Instance& killer, double hits) {
    World& w = world();
    global.gunkill = 0;
    global.shake = 7;
    const double pdir = point_direction(killer.x, killer.y, self.x, self.y);
    if (self.is<objEnemyIdle>()) {
        self.sprite_index = room() == rmTrainstationEntrance
                                ? choose({sprEWalkKnife, sprEWalkBat, sprEWalkClub, sprEWalkPipe})
                                : choose({sprEWalkShotgun, sprEWalkM16});
    }
    enemies::woundSpray(self.x, self.y, pdir, 8, enemies::roundedCount(2, 3), 4);
    const bool police = scrIsPolice(self.object_index());
    makeCorpse(self.x, self.y, police ? sprPoliceBackBlunt : sprEBackBlunt, std::floor(4 + random(10)), pdir, pdir,
               1.5 + random(1));
    if (police) {
        if (ObjectType hat = obj<objPoliceHat>(); hat.valid()) {
            Instance* h = w.create(hat, self.x, self.y);
            h->direction = pdir - 10 + random(20);
            h->speed = 1 + random(2);
        }
    }
    const double f = global.factor;
    scoreKill(self.x, self.y, 300 + 500 * f + 1000 * hits, 300, 500 * f + 1000 * hits);
    if (hits > 1) {
        auto* count = w.create<objScore>(self.x, self.y + 24);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%gx", hits);
        count->text = buf;
    }
    if (!noWeapon(self.sprite_index))
        throwWeapon(self.x, self.y, scrCurrentWeaponExt(self, self.sprite_index), self.ammo, pdir - 25 + random(50),
                    2 + random(1));
    self.instance_destroy();
}

bool scrEnemyIsAttacking(SpriteId s) {
    return s == sprEAttackBat || s == sprEAttackKnife || s == sprEAttackPipe || s == sprEAttackClub;
}

SpriteId scrGetAttack(SpriteId s) {
    if (s == sprEWalkClub) return sprEAttackClub;
    if (s == sprEWalkPipe) return sprEAttackPipe;
    if (s == sprEWalkBat) return sprEAttackBat;
    if (s == sprEWalkKnife) return sprEAttackKnife;
    if (s == sprPoliceWalkNightStick) return sprPoliceAttackNightStick;
    if (s == sprHoboWalkBat) return sprHoboAttack;
    return s;
}

bool scrCantGetHit(Instance& enemy, Instance& asker) {
    if (enemy.isExactly(obj<objBoss1>()) || enemy.isExactly(obj<objBoss2>())) {
        // The boss turns whoever asks straight away from itself, touching or not.
        if (asker.alive()) {
            asker.direction = point_direction(enemy.x, enemy.y, asker.x, asker.y);
            asker.speed = double(asker.speed) * 0.8;
        }
        return true;
    }
    for (ObjectType t : {obj<objDogPatrol>(), obj<objEnemyFat>(), obj<objChief>(), obj<objInspector>(),
                         obj<objEGiveUp>()})
        if (enemy.isExactly(t)) return true;
    return false;
}

bool scrIsPolice(ObjectType kind) {
    if (!kind.valid()) return false;
    for (ObjectType t : {obj<objPolicePatrol>(), obj<objPolice>(), obj<objPoliceStationary>(), obj<objPoliceMelee>(),
                         obj<objPoliceMeleeStationary>(), obj<objInspector>()})
        if (kind == t) return true;
    return false;
}

bool scrEnemyUnarmed(SpriteId s) { return noWeapon(s); }

bool isIdlePose(SpriteId s) {
    return s == sprEIdlePeeStop || s == sprEIdlePee || s == sprEnemySit || s == sprEIdleSmoke || s == sprEStandGuard ||
           s == sprEDrinking;
}

void scrIdleGetEnemy(objEnemy& self) {
    if (!self.is<objEnemyIdle>()) return;
    self.sprite_index = room() == rmTrainstationEntrance ? sprEWalkKnife : choose({sprEWalkShotgun, sprEWalkM16});
    self.ammo = self.sprite_index == sprEWalkShotgun ? 6 : 24;
}

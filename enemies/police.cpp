// The police: five kinds, each the twin of a plain kind, with their own three weapons, their own re-arming,
// their own bullet handler (a police corpse and a flung cap, no bonus names) and a room-start gun roll.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Binds five officer objects to the shared enemy routines and supplies what differs: sprites,
// behaviour functions, the weapon pickup and the bullet handler. objPolice is created and stepped
// as a random walker through kWalker, while the other four are armed by policeArm and pass their
// own behaviour function to a shared step. Those four convert to objPolice, which is what lets
// policeArm take them. Room start runs after creation and settles the ammunition for the kinds
// that define it here.
VM_REGISTER(objPolice)
VM_REGISTER(objPolicePatrol)
VM_REGISTER(objPoliceStationary)
VM_REGISTER(objPoliceMelee)
VM_REGISTER(objPoliceMeleeStationary)

namespace {

using enemies::Arming;

// The sprite is the record of what he carries, so changing it arms or disarms him for the score
// and the thrown weapon.
bool unarmed(const Instance& s) { return s.sprite_index == sprPoliceWalkUnarmed; }

void flingCap(double x, double y, double dir, double speed) {
    auto* hat = world().create<objPoliceHat>(x, y);
    hat->direction = dir;
    hat->speed = speed;
}

// A bullet hit: the family's count, toughness and blood, but no bonus names, no warning through a soft
// wall, a police corpse and the cap.
void bulletHits(objPolice& self, objBullet& bullet) {
    // Read first, as toughness, spray, score, corpse and cap all take their values from this one
    // record.
    const enemies::Shot s = enemies::readShot(bullet);
    global.my_id = self.id;
    const int bullets = enemies::countBullets(self);
    self.energie -= 1 + s.caliber;
    enemies::woundSpray(self.x, self.y, s.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
    if (!enemies::bulletKills(bullets, self.energie)) return;
    const bool noweapon = unarmed(self);
    // A shot marked swat kills without scoring. Otherwise three bullets on an unarmed officer pass
    // 100 + 60 = 160 and 80 * 0.5 = 40.
    if (!s.swat) enemies::scoreGunKill(self.x, self.y, 100 + 20 * bullets, 80 * (noweapon ? 0.5 : 1));
    // More than one bullet counted on him is treated as a shotgun hit, whatever weapon fired.
    const bool shotgun = bullets > 1;
    // Two times in three he falls with the back sprite.
    const bool back = random(3) < 2;
    const SpriteId sp = shotgun ? (back ? sprPoliceBackShotgun : sprPoliceFrontShotgun)
                                : (back ? sprPoliceBackMachinegun : sprPoliceFrontMachinegun);
    objDeadBody* c =
        makeCorpse(self.x, self.y, sp, irandom_range(1, 4), s.dir, s.dir, 1.5 + random(1) + 0.15 * bullets);
    // Frame 4 of a shotgun corpse gets no gore. The second branch asks for the front machinegun
    // sprite, so such a corpse does not slip into it.
    if (shotgun && c->image_index != 4) enemies::shotgunGore(*c, s, back);
    else if (sp == sprPoliceFrontMachinegun) scrGoreShot(self.x, self.y, s.dir - 180, s.x, s.y, false);
    // The cap follows the shot within 10 degrees to either side, at speed 1 to 3.
    flingCap(self.x, self.y, s.dir - 10 + random(20), 1 + random(2));
    if (!noweapon)
        throwWeapon(self.x, self.y, scrCurrentWeaponExt(self, self.sprite_index), self.ammo, s.dir - 70 + random(40),
                    2 + random(2));
    // Only now, since the cap and the weapon still needed his position, sprite and ammo.
    self.instance_destroy();
}

// The initialiser does the work of registering bulletHits; nothing reads the value.
[[maybe_unused]] const bool kBulletHandler = enemies::onBullet(bulletHits);

// Placed with the M16, a walker or a standing officer may carry the shotgun instead; no mask adds rounds.
void gunRoll(objPolice& s) {
    // An even chance between the two guns. The ammo is set from the sprite after the roll, so it
    // matches the gun he ends up with; other sprites leave it alone.
    if (s.sprite_index == sprPoliceWalkM16) s.sprite_index = choose({sprPoliceWalkM16, sprPoliceWalkShotgun});
    if (s.sprite_index == sprPoliceWalkM16) s.ammo = 24;
    else if (s.sprite_index == sprPoliceWalkShotgun) s.ammo = 6;
}

void policeArm(objPolice& s, SpriteId weapon, const Arming& a) {
    // Must come before arm, and keeps a weapon sprite chosen at placement.
    if (!s.sprite_index.valid()) s.sprite_index = weapon;
    enemies::arm(s, a);
}

// Read both by objPolice::step and by scrPoliceRandomStep, which is itself the behave entry, so a
// change here reaches both.
const enemies::RandomWalker kWalker{.unarmed = sprPoliceWalkUnarmed,
                                    .rearm = scrPoliceGetWeapon,
                                    .behave = scrPoliceRandomStep,
                                    .routeAnimationLast = true};

}  // namespace

void scrPoliceRandomInit(objEnemy& self) { scrERandomInit(self); }
void scrPoliceRandomStep(objEnemy& self) { enemies::randomBehaviour(self, kWalker); }

// ---- objPolice

void objPolice::create() { enemies::randomWalkerCreate(*this, true); }
void objPolice::alarmEvent(int n) {
    if (n == 0) enemies::wander(*this, true);
}
void objPolice::step() { enemies::randomWalkerStep(*this, kWalker); }
void objPolice::animationEnd() { objEnemy::animationEnd(); }
void objPolice::roomStart() { gunRoll(*this); }
void objPolice::draw() {
    // Set before drawing so that the figure faces the way it is heading; the patrol officer's draw
    // leaves angle alone.
    angle = direction;
    enemies::gunmanDraw(*this, sprPoliceLegs);
}

// ---- objPolicePatrol

void objPolicePatrol::create() {
    policeArm(*this, sprPoliceWalkM16, {.init = scrPolicePatrolInit, .angleTakesHeading = true});
}
void objPolicePatrol::step() { enemies::patrolStep(*this, scrPolicePatrolStep); }
void objPolicePatrol::animationEnd() { objEnemy::animationEnd(); }
// No roll for the patrol: the M16 stays and gets its 24 rounds.
void objPolicePatrol::roomStart() {
    if (sprite_index == sprPoliceWalkM16) ammo = 24;
}
void objPolicePatrol::draw() { enemies::gunmanDraw(*this, sprPoliceLegs); }

// ---- objPoliceStationary

void objPoliceStationary::create() {
    // He starts still, on a random heading that angle copies, so body and heading agree from the
    // first frame.
    policeArm(*this, sprPoliceWalkM16,
              {.init = scrPoliceStaticInit, .speed = 0, .imageSpeed = 0, .randomHeading = true,
               .angleTakesHeading = true});
    // The first quarter turn comes after 120 to 240 frames, which keeps guards placed together
    // from turning in unison.
    alarm[0] = 120 + random(120);
}
void objPoliceStationary::alarmEvent(int n) {
    if (n == 0) enemies::quarterTurn(*this);
}
void objPoliceStationary::step() {
    enemies::stationaryStep(*this, scrPoliceStaticStep, sprPoliceWalkUnarmed, scrPoliceGetWeapon);
}
void objPoliceStationary::animationEnd() { objEnemy::animationEnd(); }
void objPoliceStationary::draw() {
    angle = direction;
    enemies::gunmanDraw(*this, sprPoliceLegs);
}

// ---- the nightstick officers: a new one may not swing for its first frames, but his touch kills at once

void objPoliceMelee::create() {
    policeArm(*this, sprPoliceWalkNightStick, {.init = scrPoliceMeleeInit});
}
void objPoliceMelee::step() { enemies::meleeWalkerStep(*this, scrPoliceMeleeStep, false); }
void objPoliceMelee::animationEnd() { enemies::meleeAnimationEnd(*this); }
// A nightstick holds no rounds, so whatever arming put there is cleared.
void objPoliceMelee::roomStart() { ammo = 0; }
void objPoliceMelee::draw() { enemies::meleeDraw(*this, sprPoliceLegs); }

void objPoliceMeleeStationary::create() {
    // Like the standing gunman he starts at rest on a random heading, but without asking for angle
    // to follow it.
    policeArm(*this, sprPoliceWalkNightStick,
              {.init = scrPoliceMeleeStationaryInit, .speed = 0, .imageSpeed = 0, .randomHeading = true});
}
void objPoliceMeleeStationary::step() { enemies::meleeGuardStep(*this, scrPoliceMeleeStationaryStep, false); }
void objPoliceMeleeStationary::animationEnd() { enemies::meleeAnimationEnd(*this); }
void objPoliceMeleeStationary::roomStart() { ammo = 0; }
void objPoliceMeleeStationary::draw() { enemies::meleeDraw(*this, sprPoliceLegs); }

// Starting an attack with what the player holds: melee swings, firearm shots, throws, the boiling pot's
// splash, the pig butcher's gun, and the climb out through the hotel suite's window on the pad path.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "player/scripted_actions.hpp"
#include "progression/mask_menu.hpp"
#include "progression/progress_files.hpp"
#include "velmora_assets.hpp"
#include "levels/scenery.hpp"

using namespace vm;

namespace {


// One melee weapon. walk is the key that startAttack compares with the player's sprite; the attack
// starts at frame, runs at speed, and no other attack may start until reload has run out.
struct Swing {
    SpriteId walk, attack;
    double frame, speed, reload;
    int used;  // entry of global.usedmelee, -1 for none
};

// Tested before the firearms.
const Swing kFirstSwings[] = {
    {sprPWalkUnarmed, sprPAttackPunch, 0, 0.5, 20, -1},   {sprPWalkBag, sprPAttackBag, 1, 0.5, 20, -1},
    {sprPWalkPan, sprPAttackPan, 1, 0.5, 20, 12},         {sprPWalkCrowbar, sprPAttackCrowbar, 1, 0.5, 20, 9},
    {sprPWalkMachete, sprPAttackMachete, 1, 0.5, 12, 10}, {sprPWalkPot, sprPAttackPot, 1, 0.5, 25, 13},
    {sprPWalkBoilingPot, sprPAttackBoilingPot, 1, 0.5, 25, 13},
    {sprPigButcher, sprPigButcherAttack, 0, 0.5, 20, -1}, {sprPWalkDrill, sprPAttackDrill, 1, 0.5, 20, -1},
    {sprPWalkTrophy, sprPAttackTrophy, 0, 0.5, 20, -1},
};
// Tested after the throw.
const Swing kSecondSwings[] = {
    {sprPWalkSword, sprPAttackSword, 0, 1, 15, 4},
    {sprPWalkKnife, sprPAttackKnife, 0, 1, 10, 3},
    {sprPWalkClub, sprPAttackClub, 1, 0.7, 19, 0},
    {sprPWalkNightStick, sprPAttackNightStick, 1, 0.7, 15, 8},
    {sprPWalkPipe, sprPAttackPipe, 1, 0.7, 22, 1},
    {sprPWalkBat, sprPAttackBat, 1, 0.7, 25, 2},
    {sprPWalkAxe, sprPAttackAxe, 1, 0.35, 30, 7},
    {sprPWalkSledgeHammer, sprPAttackSledgeHammer, 1, 0.35, 30, 11},
    {sprPWalkPool, sprPAttackPool, 1, 0.7, 20, 5},
    {sprPWalkPoolBroke, sprPAttackPoolBroke, 1, 0.7, 20, 6},
};

// One firearm, found by its walk sprite. fire() reads everything it needs from the row, so a new
// gun needs a row here, a Follow row for the way back to its walk sprite, and code only if it
// breaks the common pattern.
struct Gun {
    SpriteId walk;
    SoundId sound;
    // When false, scrHearPlayer is not called for the shot.
    bool heard;
    double reload, shake;
    int pellets;
    double muzzleDistance, muzzleAngle;  // from the player, the angle added to dir
    double spread;                       // each pellet within dir +- spread
    double speed, speedLoss;             // a pellet flies at speed - random(speedLoss)
    // An invalid sprite makes fire() skip the shell, and the three shell placement values then go
    // unread.
    SpriteId shell;                      // none: no shell
    double shellDistance, shellAngle, shellAngleLeft;  // shell at dir + angle + angleLeft x left
    // The double barrel leaves this empty, because fire() picks its sprite from the rounds left.
    SpriteId attack;
    double attackSpeed, light;
    int used;
    double caliber;
};

// The shotgun row, for example, sends out 8 pellets, each within 6 degrees of dir and at a speed
// between 12 and 16. The magnum's spread of 0 makes it fly exactly along dir.
const Gun kGuns[] = {
    {sprPWalkM16, sndM16, true, 2, 3, 1, 16, -7, 3, 16, 0, sprM16Shell, 5, 0, -5, sprPAttackM16, 0.5, 12, 0, 0},
    {sprPWalkShotgun, sndShotgun, true, 30, 5, 8, 16, -7, 6, 16, 4, sprShotgunShell, 5, 0, -5, sprPAttackShotgun,
     0.5, 20, 1, 0},
    {sprPWalkDoubleBarrel, sndDoubleBarrel, true, 8, 7, 16, 16, -10, 10, 16, 6, noSprite, 0, 0, 0, noSprite, 0.5,
     25, 2, 0},
    {sprPWalkSilencer, sndSilencer, false, 10, 2, 1, 20, -7, 3, 16, 0, sprUziShell, 16, -7, -4, sprPAttackSilencer,
     0.5, 12, 3, 0},
    {sprPWalkUzi, sndUzi, true, 1, 3, 1, 20, -7, 5, 16, 0, sprUziShell, 16, -7, -4, sprPAttackUzi, 1, 12, 4, 0},
    {sprPWalkSilencedUzi, sndSilencer, false, 2, 3, 1, 20, -7, 5, 16, 0, sprUziShell, 16, -7, -4,
     sprPAttackSilencedUzi, 1, 12, 8, 0},
    {sprPWalkMP5, sndMP5, true, 2, 3, 1, 20, -7, 5, 16, 0, sprUziShell, 16, -7, -4, sprPAttackMP5, 1, 12, 7, 0},
    {sprPWalkMagnum, sndMagnum, true, 8, 4, 1, 20, -7, 0, 16, 0, noSprite, 0, 0, 0, sprPAttackMagnum, 0.5, 12, 5, 1},
    {sprPWalkScorpion, sndScorpion, true, 2, 3, 1, 20, -7, 3, 16, 0, sprUziShell, 16, -7, -4, sprPAttackScorpion, 1,
     12, 6, 0},
};

// left is not turned here: scrPlayerAnimationEnd does that once the attack sprite has run out, so
// the whole swing keeps one side.
void swing(objPlayer& self, const Swing& s) {
    pl::playEither(sndSwing1, sndSwing2);
    self.sprite_index = s.attack;
    self.image_index = s.frame;
    self.image_speed = s.speed;
    self.reload = s.reload;
    pl::setFlag(global.usedmelee, s.used);
}

// Boiling water drops ahead of the swing, each flying on from where it came to rest against a wall.
void splash(objPlayer& self) {
    const int n = pl::count(3 + random(2));
    for (int i = 0; i < n; ++i) {
        // Each drop starts 11 px ahead, shifted by up to 2 px on both axes, which is what later
        // gives the drops different headings.
        auto* d = world().create<objPWater>(self.x + lengthdir_x(11, self.dir) - 2 + random(4),
                                            self.y + lengthdir_y(11, self.dir) - 2 + random(4));
        // The drop first slides up to 10 px along dir and stops at a solid. Its heading is then
        // taken from the player to where it ended: one that is 21 px ahead and 2 px aside flies
        // about 5 degrees off dir.
        d->move_contact_solid(self.dir, 10);
        d->direction = point_direction(self.x, self.y, d->x, d->y);
        d->speed = 8;
        d->image_angle = d->direction;
    }
}

// The blast of a blocked shotgun pushes the unlocked doors right in front.
void pushDoors(objPlayer& self, double mx, double my) {
    // The blast is described as a 16 px step along the aim, the form in which doorPushAlong gets
    // its direction.
    const double px = lengthdir_x(16, self.dir), py = lengthdir_y(16, self.dir);
    // Remembers the touched doors, so that the speed limit below applies to these alone.
    std::vector<objDoorV*> pushed;
    for (objDoorV* d : world().all<objDoorV>()) {
        // A solid door counts as locked and is passed over. The others are tested from the spot 12
        // px ahead, with the bullet mask that startAttack has lent the player.
        if (d->solid || !self.place_meeting(mx, my, d)) continue;
        pushed.push_back(d);
        // A door already swinging at 8 or more gets no further push, but it is in the list by now
        // and is still held to the limit.
        if (std::abs(d->swingspeed) >= 8) continue;
        // isExactly matches these four types and not types derived from them, whose swing speed is
        // left as it was.
        const bool plain = d->isExactly(obj<objDoorV>()) || d->isExactly(obj<objDoorH>()) ||
                           d->isExactly(obj<objDoorV2>()) || d->isExactly(obj<objDoorH2>());
        // The blast drives the leaf away from the gun, as a walker coming that way would.
        if (plain) d->swingspeed += doorPushAlong(*d, px, py);
        // The test uses the total speed, so a door that was already moving needs less of a push to
        // pass 3.5.
        if (std::abs(d->swingspeed) > 3.5) d->swinger = 1;
    }
    // The limit keeps the direction of the swing: -11 becomes -8, and 6 stays 6.
    for (objDoorV* d : pushed)
        if (std::abs(d->swingspeed) > 8) d->swingspeed = std::copysign(8.0, d->swingspeed);
}

// Expects ammo above 0 and a reload that has run out, both checked by the callers. A blocked
// muzzle still costs the round, the reload, the noise and the shake; only the bullets are replaced
// by smoke.
void fire(objPlayer& self, const Gun& g) {
    pl::play(g.sound);
    if (g.heard) scrHearPlayer();
    // The round is taken off before the double barrel's sprite is chosen below, which relies on
    // the new count.
    self.ammo -= 1;
    self.reload = g.reload;
    global.shake = g.shake;
    // The muzzle test looks 12 px ahead, so with a wall or a door there no bullet is created
    // inside or beyond it.
    const double mx = self.x + lengthdir_x(12, self.dir), my = self.y + lengthdir_y(12, self.dir);
    if (self.place_meeting(mx, my, obj<objSolid>()) || self.place_meeting(mx, my, obj<objDoorV>())) {
        // The smoke starts at the player and slides up to 16 px, so it ends against whatever
        // blocks the gun.
        auto* puff = world().create<objSmokeHit>(self.x, self.y);
        puff->image_angle = self.dir;
        puff->move_contact_solid(self.dir, 16);
        if (g.walk == sprPWalkShotgun || g.walk == sprPWalkDoubleBarrel) pushDoors(self, mx, my);
    } else {
        // The pellets share one starting point, turned off the aim by muzzleAngle, and only their
        // headings differ. For the M16 it lies 16 px out at dir - 7.
        const double bx = self.x + lengthdir_x(g.muzzleDistance, self.dir + g.muzzleAngle);
        const double by = self.y + lengthdir_y(g.muzzleDistance, self.dir + g.muzzleAngle);
        for (int i = 0; i < g.pellets; ++i) {
            auto* b = world().create<objBullet>(bx, by);
            // A bullet can be gone as soon as it has been created, and then it gets no values.
            if (!b->alive()) continue;
            b->direction = self.dir + random_range(-g.spread, g.spread);
            b->speed = g.speed - random(g.speedLoss);
            b->image_angle = b->direction;
            b->caliber = g.caliber;
        }
    }
    if (g.shell.valid()) {
        // left mirrors the shell's starting point. For the Uzi it is dir - 11 when left is 1 and
        // dir - 3 when left is -1.
        const double a = self.dir + g.shellAngle + g.shellAngleLeft * self.left;
        {
            auto* s = world().create<objShell>(self.x + lengthdir_x(g.shellDistance, a),
                                               self.y + lengthdir_y(g.shellDistance, a));
            s->sprite_index = g.shell;
            s->image_angle = self.dir;
            // The shell flies off to one side: between dir - 110 and dir - 80 with left at 1,
            // between dir + 70 and dir + 100 with left at -1.
            s->direction = self.dir - 90 * self.left - 20 + random(30);
            s->speed = 1 + random(3);
        }
    }
    self.sprite_index = g.attack;
    // Starting from two rounds, the first shot leaves 1 and shows sprPAttackDoubleBarrel1; the
    // second leaves 0 and shows the other sprite.
    if (g.walk == sprPWalkDoubleBarrel)
        self.sprite_index = self.ammo == 1 ? sprPAttackDoubleBarrel1 : sprPAttackDoubleBarrel2;
    self.image_index = 0;
    self.image_speed = g.attackSpeed;
    self.light = g.light;
    pl::setFlag(global.usedgun, g.used);
}

// The pig butcher's gun winds up to frame 2 and then fires every call, quietly.
void butcherGun(objPlayer& self) {
    // A wind-up call adds a quarter frame and spends nothing. From frame 0 it takes eight calls to
    // reach 2, and the ninth fires. reload is left alone, so the wind-up can go on at the next
    // call.
    if (self.image_index < 2) {
        self.image_index += 0.25;
        return;
    }
    // Held at frame 2 with no animation, the gun skips the wind-up on later calls and is paced by
    // the reload of 2 alone.
    self.image_index = 2;
    self.image_speed = 0;
    self.ammo -= 1;
    self.reload = 2;
    global.shake = 3;
    pl::play(sndMP5);
    const double mx = self.x + lengthdir_x(12, self.dir), my = self.y + lengthdir_y(12, self.dir);
    // Blocked as in fire(), except that doors are never pushed.
    if (self.place_meeting(mx, my, obj<objSolid>()) || self.place_meeting(mx, my, obj<objDoorV>())) {
        auto* puff = world().create<objSmokeHit>(self.x, self.y);
        puff->image_angle = self.dir;
        puff->move_contact_solid(self.dir, 16);
    } else {
        auto* b = world().create<objBullet>(self.x + lengthdir_x(20, self.dir - 18),
                                            self.y + lengthdir_y(20, self.dir - 18));
        if (b->alive()) {
            b->direction = self.dir + random_range(-5, 5);
            b->speed = 16;
            b->image_angle = b->direction;
        }
    }
    {
        auto* s = world().create<objShell>(self.x + lengthdir_x(16, self.dir - 7 - 4 * self.left),
                                           self.y + lengthdir_y(16, self.dir - 7 - 4 * self.left));
        s->sprite_index = sprUziShell;
        s->image_angle = self.dir;
        s->direction = self.dir - 90 * self.left - 20 + random(30);
        s->speed = 1 + random(3);
    }
    self.light = 12;
}

// True means the attack was used up, even by a mere wind-up call. False lets startAttack go on to
// the throw and the second swings, and that is also the answer with no ammo.
bool firearm(objPlayer& self) {
    if (self.ammo <= 0) return false;
    // The change of sprite starts the wind-up at frame 0, and the test below takes it up in the
    // same call.
    if (self.sprite_index == sprPigButcherWalkMP5) {
        self.sprite_index = sprPigButcherShoot;
        self.image_index = 0;
    }
    if (self.sprite_index == sprPigButcherShoot) {
        butcherGun(self);
        return true;
    }
    // The rows match walk sprites only, so an ordinary gun cannot fire again while its attack
    // sprite shows, even if its reload has already run out.
    for (const Gun& g : kGuns)
        if (self.sprite_index == g.walk) {
            fire(self, g);
            return true;
        }
    return false;
}

void throwCarried(objPlayer& self) {
    // left decides which hand throws: 35 degrees to one side of the aim or to the other.
    const double a = self.dir - 35 * self.left;
    const double x = self.x + lengthdir_x(14, a), y = self.y + lengthdir_y(12, a);
    const double direction = self.dir + random_range(-2, 2);
    {
        auto* t = world().create<objThrowingWeapon>(x, y);
        // throwindex picks the picture of the thrown weapon and, below, the entry marked as used.
        t->image_index = self.throwindex;
        t->direction = direction;
        t->speed = 12;
        t->ammo = self.ammo;
    }
    pl::play(sndThrow);
    pl::setFlag(global.usedthrow, static_cast<int>(self.throwindex));
    self.reload = 20;
    self.sprite_index = sprPAttackThrow;
    self.image_index = 1;
    self.image_speed = 0.5;
    // The throw's Follow row does not flip, so the unarmed stance that comes next starts with left
    // at 1.
    self.left = 1;
}

// The player stands at the suite's window on its left side, and the window still opens.
Instance* climbableWindow(const objPlayer& self) {
    if (room() != rmHotelSuite) return nullptr;
    // Only the window at (480, 256) counts. Its own shape, moved 16 px left, must touch the
    // player, and one that already shows the sill is passed over, so it cannot be climbed twice.
    for (objWindowV* w : world().all<objWindowV>())
        if (w->x == 480 && w->y == 256 && !pl::isSprite(w->sprite_index, "sprWindowSill") &&
            w->place_meeting(w->x - 16, w->y, &self))
            return w;
    return nullptr;
}

// Starts at most one attack with what the player holds.
void startAttack(objPlayer& self) {
    if (self.sprite_index == sprPLeaveBag || self.sprite_index == sprPMaskSlip ||
        self.sprite_index == sprPWalkBossgun || instance_exists(obj<objMaskMenu>()))
        return;
    // Swings, shots and throws all set reload, so this one test keeps them apart whatever weapon
    // comes next.
    if (self.reload > 0) return;
    for (const Swing& s : kFirstSwings)
        if (self.sprite_index == s.walk) {
            // Taken from the row, because swing() replaces the player's sprite_index.
            const bool boiling = s.walk == sprPWalkBoilingPot;
            swing(self, s);
            if (boiling) splash(self);
            return;
        }
    // The firearm tests see the player as a bullet pointing its way.
    const SpriteId ownMask = self.mask_index;
    // The mask and angle are lent for the firearm tests only. firearm() returns here on each of
    // its paths, so the player's own mask comes back whether or not a shot was fired; the angle
    // goes to 0, not to its earlier value.
    self.mask_index = sprBullet;
    self.image_angle = self.dir;
    const bool fired = firearm(self);
    self.mask_index = ownMask;
    self.image_angle = 0;
    if (fired) {
        scrCheckUsedGuns();
        return;
    }
    if (self.sprite_index == sprPWalkThrow) {
        throwCarried(self);
        return;
    }
    for (const Swing& s : kSecondSwings)
        if (self.sprite_index == s.walk) {
            swing(self, s);
            return;
        }
}

}  // namespace

// The checks run on every call, including those where reload or the player's pose let no attack
// start.
void scrPlayerShoot(objPlayer& self) {
    startAttack(self);
    // The used-weapon achievements are granted on the attack that completes their set.
    scrCheckUsedGuns();
    scrCheckUsedMelee();
    scrCheckUsedThrows();
}

// True means that self has been destroyed and a climbing figure has taken its place, so the caller
// must leave self alone.
bool pl::climbOutOfWindow(objPlayer& self) {
    Instance* w = climbableWindow(self);
    if (!w) return false;
    // Read while the player still exists. A negative index means there is nothing to drop.
    const int held = scrCurrentWeaponExt(self, self.sprite_index);
    if (held >= 0)
        throwWeapon(self.x + lengthdir_x(8, self.dir - 90), self.y + lengthdir_y(8, self.dir - 90), held, self.ammo,
                    self.dir - 70 - random(40), 1 + random(2));
    // The window's position is needed for both new instances: the climber 6 px to its left and 16
    // px lower, and the opened pane 6 px to its right.
    const double wx = w->x, wy = w->y;
    self.instance_destroy();
    auto* c = world().create<objPlayerOpenWindow>(wx - 6, wy + 16);
    c->sprite_index = sprPClimbWindow;
    c->image_angle = 0;
    scrInitMaskPos(*c);
    scrUpdateMaskPos(*c, sprPClimbWindow);
    // The window's own sprites come with the windows.
    if (SpriteId sill = pl::spriteNamed("sprWindowSill"); sill.valid()) w->sprite_index = sill;
    w->image_index = 1;
    world().create<objWindowOpen>(wx + 6, wy)->image_xscale = -1;
    return true;
}

// At the window the trigger climbs instead of firing, so no round is spent and no used weapon is
// checked.
void scrXboxPlayerShoot(objPlayer& self) {
    if (!pl::climbOutOfWindow(self)) scrPlayerShoot(self);
}

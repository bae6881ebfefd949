// The combat player's pad actions and what follows when one of the player's animations ends.
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "player/player_services.hpp"
#include "story/dreams.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// The shot and the finish can each leave the player gone. Climbing out of the hotel window, for
// instance, destroys self inside scrXboxPlayerShoot, so alive() is asked again after both before
// any field is touched.
void scrXboxPlayerMouse(objPlayerMouse& self) {
    // Held fire has no latch: the weapon's reload paces it.
    if (gettrigger_r() > 20) scrXboxPlayerShoot(self);
    if (!self.alive()) return;
    if (gettrigger_l() > 50) {
        // One pull gives one pick-up: pressltrig stays 1 while the trigger reads above 50, and
        // only a reading of 50 or less arms it again. A trigger held for 30 steps still calls
        // scrPlayerPickUp once.
        if (self.pressltrig == 0) {
            self.pressltrig = 1;
            scrPlayerPickUp(self);
        }
    } else {
        self.pressltrig = 0;
        self.release = 0;
    }
    const bool finish = checkbutton(0, getid(11)) >= 1 || global.mobile_touch_grab == 1;
    if (latchPress(self.pressa, finish)) scrKillShield(self);
    if (!self.alive()) return;
    // With a pad in hand the stick click locks on; in touch play, switching auto-aim on does.
    const bool lock = global.controller_connected == 1 ? checkbutton(0, getid(8)) >= 1
                                                       : global.mobile_touch_autoaim == 1;
    if (latchPress(self.pressrstick, lock)) scrXboxPlayerLockOn();
}

namespace {

// Ties an attack sprite to the stance that follows it. With flip set, left changes sign when the
// attack ends, so the next swing comes from the other side.
struct Follow {
    SpriteId attack, walk;
    bool flip;
};

// Null means the sprite is not a listed attack, and the caller then goes on to its other cases.
// The table is static, so the returned pointer stays valid.
const Follow* followOf(SpriteId s) {
    static const Follow table[] = {
        {sprPigButcherAttack, sprPigButcher, true},
        {sprPAttackM16, sprPWalkM16, false},
        {sprPAttackShotgun, sprPWalkShotgun, false},
        {sprPAttackDoubleBarrel1, sprPWalkDoubleBarrel, false},
        {sprPAttackDoubleBarrel2, sprPWalkDoubleBarrel, false},
        {sprPAttackSilencer, sprPWalkSilencer, false},
        {sprPAttackUzi, sprPWalkUzi, false},
        {sprPAttackSilencedUzi, sprPWalkSilencedUzi, false},
        {sprPAttackMagnum, sprPWalkMagnum, false},
        {sprPAttackScorpion, sprPWalkScorpion, false},
        {sprPAttackMP5, sprPWalkMP5, false},
        {sprPAttackCrowbar, sprPWalkCrowbar, true},
        {sprPAttackPan, sprPWalkPan, true},
        {sprPAttackPool, sprPWalkPool, true},
        {sprPAttackPoolBroke, sprPWalkPoolBroke, false},
        {sprPAttackAxe, sprPWalkAxe, true},
        {sprPAttackSledgeHammer, sprPWalkSledgeHammer, true},
        {sprPAttackPot, sprPWalkPot, true},
        // The boiling pot's swing empties it.
        {sprPAttackBoilingPot, sprPWalkPot, true},
        {sprPAttackMachete, sprPWalkMachete, true},
        {sprPAttackKnife, sprPWalkKnife, true},
        {sprPAttackSword, sprPWalkSword, true},
        {sprPAttackBat, sprPWalkBat, true},
        {sprPAttackClub, sprPWalkClub, true},
        {sprPAttackPipe, sprPWalkPipe, true},
        {sprPAttackPunch, sprPWalkUnarmed, true},
        {sprPAttackBag, sprPWalkBag, true},
        {sprPAttackDrill, sprPWalkDrill, true},
        {sprPAttackTrophy, sprPWalkTrophy, true},
        {sprPAttackNightStick, sprPWalkNightStick, true},
        {sprPAttackThrow, sprPWalkUnarmed, false},
    };
    for (const Follow& f : table)
        if (f.attack == s) return &f;
    return nullptr;
}

// The start powers, and what only the putting-on adds: the re-rolled floor weapons take their kind's rounds,
// the drill comes empty, and the mask (and the silenced Uzi it brings) count as used.
void putMaskOn(objPlayer& self) {
    // The unarmed stance is set before the powers are given, so a weapon sprite chosen by them is
    // not overwritten.
    self.sprite_index = sprPWalkUnarmed;
    self.maskon = 1;
    global.maskon = 1;
    scrGetMaskPowers(self);
    const int mask = static_cast<int>(global.maskindex);
    if (mask == 3 || mask == 17)
        for (objWeapon* w : world().all<objWeapon>()) {
            // Only plain floor weapons are changed; instances of derived types keep their ammo.
            if (!w->isExactly(obj<objWeapon>())) continue;
            if (mask == 3) scrGunIndexGetAmmo(w->ammo, static_cast<int>(w->image_index));
            else w->ammo = 0;
        }
    // This has to follow scrGetMaskPowers, or rounds set there would replace the zero.
    if (mask == 23) self.ammo = 0;
    // Entry 8 is the one that the silenced Uzi's row in kGuns marks when fired.
    if (mask == 25) pl::setFlag(global.usedgun, 8);
    pl::setFlag(global.usedmask, mask);
}

}  // namespace

void scrPlayerAnimationEnd(objPlayer& self) {
    self.image_speed = 0;
    const SpriteId s = self.sprite_index;
    if (s == sprPUnlockDoor) {
        // The player who walks on is a new instance, so the ammo is copied by hand before the old
        // one is destroyed.
        auto* p = world().create<objPlayerMouse>(self.x, self.y);
        p->ammo = self.ammo;
        p->maskon = 1;
        global.maskon = 1;
        self.instance_destroy();
        return;
    }
    if (s == sprPHeadExplode) {
        self.instance_destroy();
        for (objEffector* e : world().all<objEffector>()) e->brus = 10;
        for (objDreamPlayer* d : world().all<objDreamPlayer>()) d->alarm[0] = 100;
        return;
    }
    // Nothing can be attacked with until this restores the walk sprite, since startAttack looks
    // weapons up by it. After a bat swing with left at 1, the sprite becomes sprPWalkBat and left
    // becomes -1.
    if (const Follow* f = followOf(s)) {
        self.sprite_index = f->walk;
        if (f->flip) self.left = -self.left;
        return;
    }
    // Both endings leave him masked, but only the slip grants the mask's powers and marks it as
    // used.
    if (s == sprPMaskSlip) {
        putMaskOn(self);
    } else if (s == sprPLeaveBag) {
        self.sprite_index = sprPWalkUnarmed;
        self.maskon = 1;
        global.maskon = 1;
    }
}

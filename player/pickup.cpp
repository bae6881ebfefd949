// The pick-up input: letters and masks first, then taking, swapping, throwing and dropping weapons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "player/player_services.hpp"
#include "progression/collectibles.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// Only the letters and masks the player touches are taken: one press never empties a room of them.
bool takeLetters(objPlayer& self) {
    // The list is complete before the first letter is handed over, so the result depends on what
    // was touched, not on what scrTakeToken leaves behind.
    const std::vector<Instance*> touched = self.instance_place_list(self.x, self.y, obj<objToken>());
    for (Instance* t : touched) scrTakeToken(*static_cast<objToken*>(t));
    return !touched.empty();
}

// Probes twice, 10 px ahead along the facing and then on the spot. The second list is merged
// without duplicates, because a mask overlapping both probes would otherwise be awarded and
// destroyed twice. The whole part of a mask's image_index is the number it is awarded under.
bool takeHiddenMasks(objPlayer& self) {
    std::vector<Instance*> touched = self.instance_place_list(self.x + lengthdir_x(10, self.dir),
                                                              self.y + lengthdir_y(10, self.dir), obj<objSecretMask>());
    for (Instance* m : self.instance_place_list(self.x, self.y, obj<objSecretMask>()))
        if (std::find(touched.begin(), touched.end(), m) == touched.end()) touched.push_back(m);
    for (Instance* m : touched) {
        scrTakeMask(*m, static_cast<int>(std::floor(m->image_index)));
        m->instance_destroy();
    }
    return !touched.empty();
}

// A dead man gives his mask once; standing on him (or facing the walrus) takes the press even after.
bool takeBossMasks(objPlayer& self) {
    struct Corpse {
        ObjectType kind;
        double ahead;
    };
    // Array order decides which corpse answers when several overlap. Each kind listed must derive
    // from objMaskCorpse, since the result of the probe is cast to it unchecked.
    const Corpse corpses[] = {{obj<objCobraDead>(), 0}, {obj<objLocustDead>(), 0}, {obj<objWalrusDead>(), 8}};
    for (const Corpse& c : corpses) {
        // Once global.masks[24] is 1 a cobra corpse no longer takes the press, which goes on to
        // the other corpses and then to the weapons.
        if (c.kind == obj<objCobraDead>() && global.masks[24] == 1) continue;
        auto* body = static_cast<objMaskCorpse*>(self.instance_place(self.x + lengthdir_x(c.ahead, self.dir),
                                                                     self.y + lengthdir_y(c.ahead, self.dir), c.kind));
        if (!body) continue;
        if (body->taken == 0) {
            scrTakeMask(*body, body->mask());
            body->taken = 1;
        }
        return true;
    }
    return false;
}

// Armed is judged by exclusion: an alert enemy in any sprite but these two counts.
bool engagedArmedEnemy() {
    for (objEnemy* e : world().all<objEnemy>())
        if (e->alert == 1 && e->sprite_index != sprEWalkUnarmed && e->sprite_index != sprEGiveUp) return true;
    return false;
}

// The first floor weapon in instance order within 32 px: the player takes it. False when there is none.
bool takeWeapon(objPlayer& self) {
    for (objWeapon* w : world().all<objWeapon>()) {
        // Exactly 32 px is already out of reach.
        if (point_distance(self.x, self.y, w->x, w->y) >= 32) continue;
        if (w->ammo > 0 && engagedArmedEnemy()) {
            const double points = 60 * global.factor;
            scorePopup(w->x, w->y, points);
            global.myscore += points;
            addBonus("Dangerous Pickup");
        }
        // The weapon is destroyed last because its ammo is still read after scrGetWeapon.
        // Returning at once also keeps the loop from going on past the destroyed instance.
        scrGetWeapon(*w, self);
        self.ammo = w->ammo;
        pl::play(sndPickupWeapon);
        w->instance_destroy();
        return true;
    }
    return false;
}

// A weapon or throwable leaves the hands, flung ahead from where the player stands up to a wall 12 px on.
void fling(objPlayer& self, int index, double ammo) {
    // Indices from 27 up are throwables, numbered from 0 in their own sprite and flags: index 30
    // shows frame 3 and sets usedthrow[3].
    if (index >= 27) {
        const double direction = self.dir + random_range(-5, 5);
        auto* t = world().create<objThrowingWeapon>(self.x, self.y);
        t->image_index = index - 27;
        t->ammo = ammo;
        // The start is shifted toward the swinging side: facing 90, it slides along 70 with left
        // at 1 and along 110 with left at -1. The flight itself uses the direction drawn above.
        t->move_contact_solid(self.dir - 20 * self.left, 12);
        t->direction = direction;
        t->speed = 10;
        pl::setFlag(global.usedthrow, index - 27);
    } else {
        auto* w = throwWeapon(self.x, self.y, index, ammo, 0, 0);
        w->move_contact_solid(self.dir, 12);
        w->direction = self.dir + random_range(-5, 5);
        w->speed = 8;
    }
    pl::play(sndThrow);
    self.release = 1;
}

bool busyPose(SpriteId s) { return pl::anyOf(s, {sprPWalkBag, sprPWalkBossgun, sprPLeaveBag, sprPTakePhone}); }

}  // namespace

void scrPlayerPickUp(objPlayer& self) {
    // This comes before the reload and pose checks, so letters and masks can be taken while a
    // weapon cannot. A press spent here leaves release untouched.
    if (takeLetters(self) || takeHiddenMasks(self) || takeBossMasks(self)) return;
    self.release = 0;
    if (self.reload > 0 || busyPose(self.sprite_index) || self.sprite_index == sprPAttackBag) return;
    // What is held must be read before takeWeapon, which overwrites ammo: swapping a gun with 5
    // rounds for one with 12 flings the old one with 5 and leaves the player 12.
    const int held = scrCurrentWeaponExt(self, self.sprite_index);
    const double heldAmmo = self.ammo;
    const bool emptyHanded = self.sprite_index == sprPWalkUnarmed || self.sprite_index == sprPAttackPunch;
    const bool took = takeWeapon(self);
    if (emptyHanded || held < 0) return;
    fling(self, held, heldAmmo);
    // After a swap the pose belongs to the new weapon, so only a throw without a replacement
    // empties the hands.
    if (!took) self.sprite_index = sprPWalkUnarmed;
}

void scrPlayerPickUp2(objPlayer& self) {
    // Zeroed even when the checks below refuse, so a caller that counts release up to a threshold
    // has to count again before the next try.
    self.release = 0;
    if (self.reload > 0 || busyPose(self.sprite_index)) return;
    const int held = scrCurrentWeapon();
    const double heldAmmo = self.ammo;
    if (held >= 0) {
        // Dropped 8 px to the side at dir + 90, drifting within 20 degrees of that side at speed 1
        // to 3.
        throwWeapon(self.x + lengthdir_x(8, self.dir + 90), self.y + lengthdir_y(8, self.dir + 90), held, heldAmmo,
                    self.dir + 70 + random(40), 1 + random(2));
        self.sprite_index = sprPWalkUnarmed;
        mouse_clear(MouseButton::Right);
    }
    // Clearing the button after a drop or a take keeps the same hold from acting again.
    if (takeWeapon(self)) mouse_clear(MouseButton::Right);
}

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
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

const LateField kText("text");

const LateField kLetter("letter");
const LateField kTaken("taken");

const LateType kToken("objToken");
const LateType kSecretMask("objSecretMask");
const LateType kLetterFound("objLetterFound");
const LateType kCobraDead("objCobraDead");
const LateType kLocustDead("objLocustDead");
const LateType kWalrusDead("objWalrusDead");

void banner(const Instance& at, const std::string& text) {
    if (Instance* b = pl::makeLate(kLetterFound, at.x, at.y)) kText.set(*b, Value("\"" + text + "\""));
}

void awardMask(const Instance& at, int mask) {
    pl::setGlobalAt("masks", mask, 1);
    pl::setGlobalAt("newmask", static_cast<int>(pl::globalNum("newmasks", 0)), mask);
    pl::setGlobalNum("newmasks", pl::globalNum("newmasks", 0) + 1);
    pl::play(sndToken);
    banner(at, scrMaskGetName(mask));
}

// Only the letters and masks the player touches are taken: one press never empties a room of them.
bool takeLetters(objPlayer& self) {
    const std::vector<Instance*> touched = self.instance_place_list(self.x, self.y, kToken.get());
    for (Instance* t : touched) {
        const int letter = static_cast<int>(kLetter.get(*t, 0));
        banner(*t, scrGetTokenLetter(letter));
        t->instance_destroy();
        pl::play(sndToken);
        pl::setGlobalAt("letter", letter, 1);
    }
    return !touched.empty();
}

bool takeHiddenMasks(objPlayer& self) {
    std::vector<Instance*> touched = self.instance_place_list(self.x + lengthdir_x(10, self.dir),
                                                              self.y + lengthdir_y(10, self.dir), kSecretMask.get());
    for (Instance* m : self.instance_place_list(self.x, self.y, kSecretMask.get()))
        if (std::find(touched.begin(), touched.end(), m) == touched.end()) touched.push_back(m);
    for (Instance* m : touched) {
        awardMask(*m, static_cast<int>(std::floor(m->image_index)));
        m->instance_destroy();
    }
    return !touched.empty();
}

// A dead boss gives its mask once; standing on it (or facing the walrus) takes the press even after.
bool takeBossMasks(objPlayer& self) {
    struct Corpse {
        const LateType* kind;
        double ahead;
        int mask;
    };
    static const Corpse corpses[] = {{&kCobraDead, 0, 24}, {&kLocustDead, 0, 23}, {&kWalrusDead, 8, 21}};
    for (const Corpse& c : corpses) {
        if (c.mask == 24 && pl::globalAt("masks", 24) == 1) continue;
        Instance* body = self.instance_place(self.x + lengthdir_x(c.ahead, self.dir),
                                             self.y + lengthdir_y(c.ahead, self.dir), c.kind->get());
        if (!body) continue;
        if (kTaken.get(*body, 0) == 0) {
            awardMask(*body, c.mask);
            kTaken.set(*body, 1);
        }
        return true;
    }
    return false;
}

bool engagedArmedEnemy() {
    for (objEnemy* e : world().all<objEnemy>())
        if (e->alert == 1 && e->sprite_index != sprEWalkUnarmed && e->sprite_index != sprEGiveUp) return true;
    return false;
}

// The first floor weapon in instance order within 32 px: the player takes it. False when there is none.
bool takeWeapon(objPlayer& self) {
    for (objWeapon* w : world().all<objWeapon>()) {
        if (point_distance(self.x, self.y, w->x, w->y) >= 32) continue;
        if (w->ammo > 0 && engagedArmedEnemy()) {
            const double points = 60 * global.factor;
            scorePopup(w->x, w->y, points);
            global.myscore += points;
            addBonus("Dangerous Pickup");
        }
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
    if (index >= 27) {
        const double direction = self.dir + random_range(-5, 5);
        auto* t = world().create<objThrowingWeapon>(self.x, self.y);
        t->image_index = index - 27;
        t->ammo = ammo;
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
    if (takeLetters(self) || takeHiddenMasks(self) || takeBossMasks(self)) return;
    self.release = 0;
    if (self.reload > 0 || busyPose(self.sprite_index) || self.sprite_index == sprPAttackBag) return;
    const int held = scrCurrentWeaponExt(self, self.sprite_index);
    const double heldAmmo = self.ammo;
    const bool emptyHanded = self.sprite_index == sprPWalkUnarmed || self.sprite_index == sprPAttackPunch;
    const bool took = takeWeapon(self);
    if (emptyHanded || held < 0) return;
    fling(self, held, heldAmmo);
    if (!took) self.sprite_index = sprPWalkUnarmed;
}

void scrPlayerPickUp2(objPlayer& self) {
    self.release = 0;
    if (self.reload > 0 || busyPose(self.sprite_index)) return;
    const int held = scrCurrentWeapon();
    const double heldAmmo = self.ammo;
    if (held >= 0) {
        throwWeapon(self.x + lengthdir_x(8, self.dir + 90), self.y + lengthdir_y(8, self.dir + 90), held, heldAmmo,
                    self.dir + 70 + random(40), 1 + random(2));
        self.sprite_index = sprPWalkUnarmed;
        mouse_clear(MouseButton::Right);
    }
    if (takeWeapon(self)) mouse_clear(MouseButton::Right);
}

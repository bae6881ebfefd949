// Throwables (weapons made only for throwing, each with its own rule for the enemies it meets) and the
// second character's throwing knives.
#include <cmath>

#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/biker.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Carries thrown weapons and knives through their flight and decides what a hit does. In step() a
// flying object tests the enemies itself, while walls, doors and glass reach it through the
// collision handlers registered at the end. For a throwable, image_index picks the rule in meet(),
// and its bounce flag and hit count feed the rewards. Once its speed is gone it turns into a floor
// weapon, whereas a knife stays in the world and can be picked up by the second character.
VM_REGISTER(objThrowingWeapon)
VM_REGISTER(objThrowingKnife)
VM_REGISTER(objBrokenBottle)

namespace {


// Frames of sprThrowWeapons: image_index chooses both the picture and the rule in meet(). On
// landing 27 is added to name the floor weapon, so a brick becomes 27 + 3 = 30, and a change of
// order would break that link.
constexpr int kScissors = 0, kBottle = 1, kCan = 2, kBrick = 3, kStar = 4, kHammer = 5, kDart = 6;

void raiseBonusTime(double n) {
    // A longer time already running is kept: 20 lifts 12 but leaves 32 alone.
    if (global.bonustime < n) global.bonustime = n;
}

// The 500·f that a knock-down or a dart pays, with the kill's place.
void payHit(const Instance& enemy) {
    // At a factor of 2 this is 1000, added in full to both score counters.
    const double points = 500 * global.factor;
    scorePopup(enemy.x, enemy.y, points);
    global.myscore += points;
    global.boldscore += points;
    global.combotime += 100;
    recordKillPlace(enemy.x, enemy.y);
}

void knockDown(objThrowingWeapon& self, objEnemy& e) {
    self.direction = double(self.direction) + 160 + random(40);
    self.speed = double(self.speed) * 0.3;
    sound_play(sndDoorHit);
    global.shake = 5;
    auto* k = world().create<objKnockedOut>(e.x, e.y);
    k->type_ = e.object_index();
    const double d = double(self.direction) - 10 + random(20);
    k->direction = d;
    k->angle = d;
    k->move_outside_solid(d - 180, 16);
    // self.speed was already cut to 0.3 above. A throw at 10 is now at 3, so the body slides off
    // at 0.75 and the throwable is left at -2.4, a speed that step() treats as landed.
    k->speed = 0.25 * double(self.speed);
    self.speed = -0.8 * double(self.speed);
    // An unarmed enemy is knocked down too, but pays and drops nothing. An armed one's weapon is
    // worked out from his sprite and ammo, so this has to come before he is destroyed.
    if (e.sprite_index != sprEWalkUnarmed) {
        payHit(e);
        throwWeapon(e.x, e.y, scrCurrentWeaponExt(e, e.sprite_index), e.ammo, double(e.direction) - 70 + random(40),
                    2 + random(2));
    }
    e.instance_destroy();
}

void bluntKill(objThrowingWeapon& self, objEnemy& e) {
    sound_play(sndDoorHit);
    sound_play(sndHit);
    // Counted first, so that scrEnemyDieMelee() and the labels below include this kill. The count
    // lasts for the whole flight, so one throw can climb to the higher labels over several steps.
    self.hits += 1;
    scrEnemyDieMelee(e, self, self.hits);
    global.shake = 6;
    // throwableMeetsWall() sets bounce, so the brick must have come off a wall or door before this
    // hit.
    if (static_cast<int>(self.image_index) == kBrick && self.bounce == 1) SteamSetAchievement("ACH_PLAYING_POOL");
    raiseBonusTime(20);
    if (self.hits == 1) {
        addBonus("Projectile Kill");
    } else if (self.hits == 2) {
        addBonus("Double Hit");
        SteamSetAchievement("ACH_TWO_BIRDS_WITH_ONE_STONE");
    } else {
        addBonus(self.hits == 3 ? "Triple Hit" : "Multi Hit");
        SteamSetAchievement("ACH_PLAIN_LUCK");
    }
}

// Returns true when the rule ends the throwable's step.
bool meet(objThrowingWeapon& self, objEnemy& e) {
    switch (static_cast<int>(std::floor(self.image_index))) {
        case kScissors:
        case kStar:
            scrKnifeThrowHits(e, self);
            addBonus("Projectile Kill");
            raiseBonusTime(20);
            return true;
        case kBottle:
        case kCan: knockDown(self, e); return true;
        case kBrick:
        case kHammer: bluntKill(self, e); return true;
        case kDart: {
            // A dart passes over unarmed enemies. Both its ways out give false, so step() goes on
            // to the remaining enemies.
            if (e.sprite_index == sprEWalkUnarmed) return false;
            payHit(e);
            auto* m = world().create<objBloodSmoke>(self.x, self.y);
            m->image_angle = 180;
            global.shake = 3;
            addBonus("Big Balls");
            raiseBonusTime(32);
            return false;
        }
        default: return false;
    }
}

// Throwables keep less of their speed off a wall than weapons do.
void bounceOff(Instance& self, Instance& wall) { bounceOffWall(self, wall, 0.3); }

void glassBreaks(Instance& self, Instance& glass) {
    // Asked before the panel is handed to scrShatterGlass(), so the answer does not depend on what
    // that leaves of it.
    const bool horizontal = glass.is<objGlassPanelH>();
    scrShatterGlass(self, glass, false);
    sound_play(sndGlass1);
    sound_play(sndGlass2);
    if (horizontal) sound_play(sndWeaponHit);
}

void throwableMeetsWall(objThrowingWeapon& self, Instance& wall) {
    // Tested ahead of the glass and the broken panels, so a bottle shatters even on those that
    // other throwables pass through.
    if (static_cast<int>(self.image_index) == kBottle) {
        world().create<objBrokenBottle>(self.x, self.y);
        sound_play(sndGlass1);
        self.instance_destroy();
        return;
    }
    const bool glass = wall.is<objGlassPanelH>() || wall.is<objGlassPanelV>();
    if (glass) {
        glassBreaks(self, wall);
        return;
    }
    // The broken panels let everything through.
    if (wall.is<objGlassPanelHBroken>() || wall.is<objGlassPanelVBroken>()) return;
    bounceOff(self, wall);
    self.bounce = 1;
}

// The knife comes to a stop flush with what it met and stays stuck there.
void knifeSticks(objThrowingKnife& self) {
    // Going back to the previous place takes the knife out of what it ran into. From there it
    // moves forward along its flight until contact, at most 12 pixels.
    self.x = self.xprevious;
    self.y = self.yprevious;
    const double d = self.direction;
    self.speed = 0;
    self.move_contact_all(d, 12);
    sound_play(sndHitWall);
}

void knifeMeetsWall(objThrowingKnife& self, Instance& wall) {
    if (wall.is<objGlassPanelH>() || wall.is<objGlassPanelV>()) {
        glassBreaks(self, wall);
        return;
    }
    if (wall.is<objGlassPanelHBroken>() || wall.is<objGlassPanelVBroken>()) return;
    // A stuck knife can go on touching the wall; without the speed test it would sound and shift
    // again each time.
    if (double(self.speed) > 0) knifeSticks(self);
}

void knifeMeetsSolid(objThrowingKnife& self, Instance&) {
    if (double(self.speed) > 0) knifeSticks(self);
}

void knifeMeetsDoor(objThrowingKnife& self, Instance& door) {
    if (double(self.speed) <= 0) return;
    // From now on step() spins the knife and gives it friction, so it slows to a stop after the
    // bounce and can be picked up.
    self.bounced = 1;
    bounceOff(self, door);
}

void knifeKillsCivilian(objThrowingKnife& self, Instance& civilian) {
    const double d = self.direction;
    auto* m = world().create<objBloodSmoke>(self.x, self.y);
    m->direction = d - 170 + random(10);
    m->speed = 1;
    m->image_angle = m->direction;
    m->image_xscale = m->image_yscale = 0.8 + random(0.2);
    self.instance_destroy();
    makeCorpse(civilian.x, civilian.y, sprEmployeeThrowingKnife, std::floor(random(4)), d, d, 1.5);
    const double px = civilian.x + lengthdir_x(8, d), py = civilian.y + lengthdir_y(8, d);
    for (int k = 0; k < 3; ++k) {
        auto* b = world().create<objBloodDrop>(px - 3 + random(6), py - 3 + random(6));
        // The first two drops are small splats at speeds from 2 to 6, the third keeps its own
        // sprite and gets 1 to 6. They fly outwards from a point 8 pixels past the civilian along
        // the knife's path.
        if (k < 2) b->sprite_index = sprBloodSplatSmall;
        const double a = point_direction(px, py, b->x, b->y);
        b->image_angle = b->direction = a;
        b->speed = k < 2 ? 2 + random(4) : 1 + random(5);
    }
    civilian.instance_destroy();
    sound_play(choose({sndCut2, sndCut1}));
}

void knifePickedUp(objThrowingKnife& self, Instance& biker) {
    // A moving knife is left alone, so a fresh throw is not caught again as it leaves the thrower.
    if (double(self.speed) > 0) return;
    auto& p = static_cast<objPlayer&>(biker);
    p.ammo += 1;
    self.instance_destroy();
    sound_play(sndPickupWeapon);
}

// Angle and flip are parameters because the throwable keeps them in angle and left, the knife in
// its image fields.
template <class S>
void drawShadowed(const S& self, double angle, double yscale) {
    const double f = std::floor(self.image_index);
    draw_sprite_ext(self.sprite_index, f, self.x + 1, self.y + 1, self.image_xscale, yscale, angle, c_black, 0.5);
    draw_sprite_ext(self.sprite_index, f, self.x, self.y, self.image_xscale, yscale, angle, self.image_blend,
                    self.image_alpha);
}

}  // namespace

// ---- the throwable

void objThrowingWeapon::create() {
    sprite_index = sprThrowWeapons;
    mask_index = sprWeaponMask;
    image_speed = 0;
    depth = -1;
    friction = 0.1;
    angle = random(360);
    diradd = choose({-1.0, 1.0});
    left = choose({-1.0, 1.0});
    bounce = 0;
    hits = 0;
}

void objThrowingWeapon::step() {
    // At speed 8 this turns it 40 degrees a step, so the spin dies away with the speed.
    angle += double(speed) * 5 * diradd;
    if (double(speed) <= 0) {
        objWeapon* w = placeFloorWeapon(x, y, 27 + std::floor(image_index), ammo);
        // The floor weapon takes over the drawn angle and flip, so the piece does not jump as it
        // lands.
        w->image_angle = angle;
        w->image_yscale = left;
        instance_destroy();
        return;
    }
    if (double(speed) > kHurtingSpeed) {
        // Enemies are tested without the weapon mask, which has to be back for the wall collisions
        // however the loop ends.
        mask_index = noSprite;
        for (objEnemy* e : world().all<objEnemy>()) {
            // meet() destroys enemies and may use up the throwable, so both are checked anew on
            // each turn.
            if (!e->alive() || !alive()) continue;
            if (scrCantGetHit(*e, *this)) continue;
            if (!place_meeting(x, y, e)) continue;
            if (meet(*this, *e)) break;
        }
    }
    mask_index = sprWeaponMask;
}

void objThrowingWeapon::draw() { drawShadowed(*this, angle, left); }

// ---- the knife

void objThrowingKnife::create() {
    sprite_index = sprThrowingKnife;
    mask_index = sprWeaponMask;
    image_speed = 0;
    bounced = 0;
    dir_add = choose({-1.0, 1.0});
}

void objThrowingKnife::step() {
    if (bounced == 1) {
        image_angle = double(image_angle) + dir_add * double(speed) * 10;
        friction = 0.2;
    }
    if (double(speed) > 0) {
        mask_index = noSprite;
        for (objEnemy* e : world().all<objEnemy>()) {
            if (!e->alive() || !alive()) continue;
            // Dogs and fat enemies are skipped before the contact test, so the knife flies on
            // through them.
            if (e->isKind(obj<objDogPatrol>()) || e->isKind(obj<objEnemyFat>())) continue;
            if (!place_meeting(x, y, e)) continue;
            scrKnifeThrowHits(*e, *this);
            addBonus("Projectile Kill");
            // Sets the combo time outright, where payHit() adds to what is left.
            global.combotime = 240;
            raiseBonusTime(12 + 4 * global.factor);
            break;
        }
    }
    mask_index = sprWeaponMask;
    // scrKnifeThrowHits() is handed the knife and may have ended it; a dead knife must not go on
    // to a civilian or into the biker's ammo.
    if (!alive()) return;
    // The civilian and the second character are kinds of other owners, met here by name.
    if (Instance* c = instance_place(x, y, obj<objEmployee>())) {
        knifeKillsCivilian(*this, *c);
        return;
    }
    if (Instance* b = instance_place(x, y, obj<objPlayerBiker>())) knifePickedUp(*this, *b);
}

void objThrowingKnife::draw() { drawShadowed(*this, image_angle, image_yscale); }

// ---- the bottle's shards

void objBrokenBottle::create() {
    sprite_index = sprBrokenBottle;
    image_speed = 0;
    image_angle = random(360);
    depth = 7;  // under the corpses
}

void objBrokenBottle::step() { bakeOrWait(*this, global.surf3, false); }

namespace {
template <class B>
bool onThrowable(void (*handler)(objThrowingWeapon&, Instance&)) {
    // The pair is registered under objThrowingWeapon, so the first instance given to the handler
    // is one and the unchecked cast holds.
    register_collision(objThrowingWeapon::type(), B::type(),
                       [handler](Instance& s, Instance& o) { handler(static_cast<objThrowingWeapon&>(s), o); });
    return true;
}
template <class B>
bool onKnife(void (*handler)(objThrowingKnife&, Instance&)) {
    register_collision(objThrowingKnife::type(), B::type(),
                       [handler](Instance& s, Instance& o) { handler(static_cast<objThrowingKnife&>(s), o); });
    return true;
}
// Initialising this constant is what performs the registrations. The helpers return true because
// && would skip all the later ones after a false.
[[maybe_unused]] const bool kThrowableCollisions =
    onThrowable<objSolid>(&throwableMeetsWall) && onThrowable<objShootThrough>(&throwableMeetsWall) &&
    onThrowable<objDoorV>(&throwableMeetsWall) && onKnife<objSolid>(&knifeMeetsSolid) &&
    onKnife<objShootThrough>(&knifeMeetsWall) && onKnife<objDoorV>(&knifeMeetsDoor);
}  // namespace

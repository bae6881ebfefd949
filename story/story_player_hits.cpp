// What hurts the story player (enemy bullets everywhere, the player's own bullets in the shooting room) and
// the older melee tests it runs while a scene holds it in an attack pose.
#include <cmath>

#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player_parts.hpp"
#include "progression/score.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// Bullets of `kind` that reached the story player: counted with its mask half as large again, each removed;
// one hit may kill.
void shot(objPlayerMouseHouse& self, Instance& bullet, ObjectType kind, bool playerBullets) {
    // A bullet that touches a wall is backed out along its path by up to twice its speed. If it
    // then no longer touches the player, the wall stopped it and there is no hit.
    if (bullet.place_meeting(bullet.x, bullet.y, obj<objSolid>())) {
        bullet.move_outside_solid(double(bullet.direction) + 180, 2 * double(bullet.speed));
        if (!bullet.place_meeting(bullet.x, bullet.y, &self)) return;
    }
    // Copied first, because the loop below may destroy this very bullet.
    const double h = bullet.direction;
    const double sx = self.image_xscale, sy = self.image_yscale;
    // The larger mask gathers pellets flying close together into one hit. The old scale is put
    // back right after the count, before the blood and the body are made.
    self.image_xscale = 1.5 * sx;
    self.image_yscale = 1.5 * sy;
    int bullets = 0;
    for (Instance* b : self.instance_place_list(self.x, self.y, kind)) {
        auto* m = world().create<objBloodSmoke>(b->x, b->y);
        // The smoke flies back roughly the way the bullet came: a bullet heading 0 gives -170 to
        // -160.
        m->direction = double(b->direction) - 170 + random(10);
        m->speed = 1;
        m->image_angle = m->direction;
        const double s = 0.8 + random(0.2);
        m->image_xscale = m->image_yscale = s;
        b->instance_destroy();
        ++bullets;
    }
    self.image_xscale = sx;
    self.image_yscale = sy;
    self.energie -= 1;
    pl::bloodBurst(self.x, self.y, h, 2 * bullets, pl::count(1 + random(bullets)), bullets, true);
    // Two or more bullets at once kill for certain. A single one kills half the time, and as
    // energie starts at 1, surviving the first leaves 0 while a second drops it below zero and is
    // fatal.
    if (bullets > 1 || random(2) < 1 || self.energie < 0) {
        auto* c = world().create<objPlayerDead>(self.x, self.y);
        c->sprite_index = !playerBullets && bullets > 1 ? sprPBackShotgun : sprPBackMachinegun;
        c->image_index = playerBullets ? 4 : 1 + irandom(3);
        c->direction = h;
        // More bullets throw the body harder: three give a speed between 1.95 and 2.95.
        c->speed = 1.5 + random(1) + 0.15 * bullets;
        c->image_angle = h;
        self.instance_destroy();
    }
}


// The line runs from the enemy to lastx and lasty, where the player really stands, because during
// the test his own position is moved forward. The caller must have saved them.
bool blocked(objEnemy& e, const objPlayerMouseHouse& p) {
    const SpriteId own = e.mask_index;
    // The enemy borrows the weapon mask for the line test only and must get its own back before
    // the function returns.
    e.mask_index = sprWeaponMask;
    const bool hit = scrCollisionLineExt(e, e.x, e.y, p.lastx, p.lasty, 4, obj<objSolid>(), obj<objDoorV>(),
                                         obj<objWallSoftH>()) == 1;
    e.mask_index = own;
    return hit;
}

// Shards fly away from the player's side: down when he stands above the panel, up when he stands
// below. The 24 pieces start 1.5 apart, from the panel's x to 34.5 beyond it.
void shatterGlass(objPlayerMouseHouse& self) {
    for (Instance* panel : self.instance_place_list(self.x, self.y, obj<objGlassPanelH>())) {
        const double k = self.lasty < panel->y + 2 ? -1 : 1;
        for (int i = 0; i < 24; ++i) {
            auto* s = world().create<objShard>(panel->x + 1.5 * i, panel->y);
            s->speed = random(5);
            s->direction = 90 * k - 8 + random(16);
        }
        world().create<objGlassPanelHBroken>(panel->x, panel->y);
        panel->instance_destroy();
        for (SoundId s : {sndGlass1, sndGlass2, sndWeaponHit}) audio_play_sound(s, 10, false);
    }
}

// Groups the attack poses by their effect. Fist knocks down, the other blows kill, and None marks
// a pose that strikes nothing.
enum class Blow { None, Blunt, Knife, Blade, Fist };
Blow blowOf(SpriteId s) {
    if (s == sprPAttackBat || s == sprPAttackPipe || s == sprPAttackClub) return Blow::Blunt;
    if (s == sprPAttackKnife) return Blow::Knife;
    if (s == sprPAttackSword) return Blow::Blade;
    if (s == sprPAttackPunch) return Blow::Fist;
    return Blow::None;
}

void cutSound() { audio_play_sound(random(2) < 1 ? sndCut1 : sndCut2, 10, false); }

// The lethal swing: every enemy in the probe dies unless a wall stands between.
bool lethal(objPlayerMouseHouse& self, Blow blow) {
    for (Instance* i : self.instance_place_list(self.x, self.y, obj<objEnemy>())) {
        auto* e = static_cast<objEnemy*>(i);
        // The first enemy behind a wall ends the whole swing. Those earlier in the list are
        // already dead, those after it are left alone.
        if (blocked(*e, self)) return false;
        const bool dog = e->isKind(obj<objDogPatrol>());
        const bool unarmed = e->sprite_index == sprEWalkUnarmed;
        // An armed enemy is worth four times an unarmed one: with a factor of 2, 800 against 200.
        const double pts = (unarmed ? 100 : 400) * global.factor;
        scorePopup(e->x, e->y, pts);
        global.myscore += pts;
        // Measured from where the player really stands, not from the probe, so bodies and blood
        // fly away from him.
        const double d = point_direction(self.lastx, self.lasty, e->x, e->y);
        pl::bloodBurst(e->x, e->y, d, 8, pl::count(2 + random(3)), 4, false);
        // The blunt result is the starting choice; dogs, knife and blade replace it below.
        SpriteId body = sprEBackBlunt;
        double frame = 4 + irandom(10);
        if (dog) {
            body = blow == Blow::Blunt ? sprDogDeadBlunt : sprDogDeadCut;
            frame = blow == Blow::Blunt ? 3 + irandom(2) : 4 + irandom(2);
        } else if (blow == Blow::Knife) {
            body = sprEBackCut;
            frame = 2 + irandom(2);
        } else if (blow == Blow::Blade) {
            body = sprEBackSlashed;
            frame = irandom(3);
        }
        // A blunt blow thuds and the others cut; a blade on anything but a dog does both.
        if (blow == Blow::Blunt) audio_play_sound(sndHit, 10, false);
        else cutSound();
        if (blow == Blow::Blade && !dog) audio_play_sound(sndHit, 10, false);
        objDeadBody* c = makeCorpse(e->x, e->y, body, frame, d, d, 1.5 + random(1));
        // The frame of a slashed body also picks the severed part and its offset. The tables hold
        // frames 0 to 2, so the test on the frame keeps the index inside them.
        if (blow == Blow::Blade && !dog && frame < 3) {
            const double ox[] = {22, 12, 16}, oy[] = {18, 8, 12};
            const int f = static_cast<int>(frame);
            // The offset is laid along the blow: frame 1 with d at 0 puts the part 12 to the
            // right, with d at 90 it lies 8 above.
            auto* part = world().create<objBodyPart>(c->x + ox[f] * geo::dcos(d), c->y - oy[f] * geo::dsin(d));
            part->image_index = f;
            part->image_angle = d - 10 + random(20);
            part->direction = part->image_angle;
            part->speed = 3 + random(1);
            if (f > 0) part->image_yscale = c->image_yscale;
        }
        // The dropped weapon takes its kind and ammo from the enemy, so it is made before the
        // enemy is destroyed. It flies 30 to 70 degrees to one side of the player's facing.
        if (!unarmed && !dog) {
            auto* w = world().create<objWeaponThrow>(e->x, e->y);
            w->image_index = scrCurrentWeaponExt(*e, e->sprite_index);
            w->ammo = e->ammo;
            w->speed = 2 + random(2);
            w->direction = double(self.direction) - 70 + random(40);
        }
        e->instance_destroy();
    }
    return true;
}

// Punches leave a knocked-out body in place of the enemy. Dogs are passed over before the wall
// test, so one behind a wall doesn't end the punch.
bool knockDown(objPlayerMouseHouse& self) {
    for (Instance* i : self.instance_place_list(self.x, self.y, obj<objEnemy>())) {
        auto* e = static_cast<objEnemy*>(i);
        if (e->isKind(obj<objDogPatrol>())) continue;
        if (blocked(*e, self)) return false;
        audio_play_sound(sndDoorHit, 10, false);
        const double d = point_direction(self.lastx, self.lasty, e->x, e->y);
        auto* k = world().create<objKnockedOut>(e->x, e->y);
        // The body remembers which kind of enemy it replaced.
        k->type_ = e->object_index();
        k->direction = d - 10 + random(20);
        k->angle = k->direction;
        // It is backed out of any wall towards the player, by up to 16, before it starts to slide.
        k->move_outside_solid(k->angle - 180, 16);
        k->speed = 3;
        if (e->sprite_index != sprEWalkUnarmed) {
            // The bonus counts every alert enemy, the one being hit included if he is alert: three
            // alert ones make 900 before the factor. An unarmed enemy scores nothing here and
            // drops no weapon.
            int engaged = 0;
            for (objEnemy* o : world().all<objEnemy>()) engaged += o->alert == 1;
            const double pts = (300 + 200 * engaged) * global.factor;
            scorePopup(e->x, e->y, pts);
            global.myscore += pts;
            auto* w = world().create<objWeaponThrow>(e->x, e->y);
            w->image_index = scrCurrentWeaponExt(*e, e->sprite_index);
            w->ammo = e->ammo;
            w->speed = 2 + random(2);
            // Here the weapon's flight is taken from the enemy's own direction, not from the
            // player's facing as in the lethal swing.
            w->direction = double(e->direction) - 70 + random(40);
        }
        e->instance_destroy();
    }
    return true;
}

}  // namespace

void objPlayerMouseHouse::hitByEnemyBullet(objEBullet& b) { shot(*this, b, obj<objEBullet>(), false); }
// Player bullets hurt the story player only where the seated gunman fires them at it.
void objPlayerMouseHouse::hitByOwnBullet(objBullet& b) {
    if (room() == rmSequence12b) shot(*this, b, obj<objBullet>(), true);
}

VM_ON_COLLISION(objPlayerMouseHouse, objEBullet, &objPlayerMouseHouse::hitByEnemyBullet)
VM_ON_COLLISION(objPlayerMouseHouse, objBullet, &objPlayerMouseHouse::hitByOwnBullet)

bool storyMeleeHits(objPlayerMouseHouse& self) {
    // Poses that are no attack return true, the same as a swing with nothing in its way; only an
    // enemy behind a wall gives false.
    const Blow blow = blowOf(self.sprite_index);
    if (blow == Blow::None) return true;
    // The true position is saved before the player is moved, because blocked, the glass and the
    // blow directions all measure from it.
    self.lastx = self.x;
    self.lasty = self.y;
    const double reach = blow == Blow::Fist ? 12 : 24;
    // He is moved forward for the length of the tests, so his own mask serves as the probe: 12
    // ahead for a fist, 24 for a weapon.
    self.x += lengthdir_x(reach, self.dir);
    self.y += lengthdir_y(reach, self.dir);
    shatterGlass(self);
    const bool clear = blow == Blow::Fist ? knockDown(self) : lethal(self, blow);
    // Put back whatever the result. An early return added above this would leave him standing in
    // the probe's place.
    self.x = self.lastx;
    self.y = self.lasty;
    return clear;
}

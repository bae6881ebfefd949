// Weapons in flight, the cut kill that thrown blades share, and the glass shatter that every projectile
// shares.
#include <cmath>

#include "combat/combat.hpp"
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
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Carries a weapon through the air from throw to rest. A step turns it by its speed, lays it down
// as a floor weapon once it has stopped, and tests it against living enemies while it is fast
// enough to hurt. A hit ends as a cut kill, a melee death or a knockdown, and a cut or knocked
// down enemy that was armed sends its own weapon flying through throwWeapon. Collision handlers
// registered at start-up deal with walls, doors, gates and glass apart from that step. The shatter
// and the cut kill take a plain Instance, so other projectiles can call them.
VM_REGISTER(objWeaponThrow)

void bounceOffWall(Instance& self, const Instance& wall, double keep) {
    // Back to where it stood before this frame's motion (the engine does so already for solid walls).
    self.x = self.xprevious;
    self.y = self.yprevious;
    // Both parts are copied before either changes, so the two tests and the two reversals work
    // from the speed at impact.
    const double h = self.hspeed, v = self.vspeed;
    // The side it meets turns that part of the motion back; a corner met head-on turns both.
    const bool side = self.place_meeting(self.x + h, self.y, &wall);
    const bool face = self.place_meeting(self.x, self.y + v, &wall);
    // Moving by (4, 3) into a wall on the right sets side alone, which gives (-4, 3). If neither
    // test meets the wall, it was touched only by the diagonal move, and both parts turn.
    if (side || !face) self.hspeed = -h;
    if (face || !side) self.vspeed = -v;
    self.speed = double(self.speed) * keep;
    sound_play(sndHitWall);
}

namespace {

void bounceOff(objWeaponThrow& self, Instance& wall) {
    // A bounce keeps six tenths of the speed: 10 becomes 6, then 3.6, so a few bounces bring a
    // weapon below the speed that hurts.
    bounceOffWall(self, wall, 0.6);
    // Read when an enemy is hit later, for the achievement of a hit off a wall.
    self.bounce = 1;
}
// Open bars let a flying weapon through, as they let bullets.
void bounceOffGate(objWeaponThrow& self, Instance& gate) {
    if (gate.solid) bounceOff(self, gate);
}

// Swaps the standing enemy for an objKnockedOut that remembers its type. Whatever the body, the
// score and the dropped weapon need is read from the enemy before it is destroyed at the end.
void knockDown(objWeaponThrow& self, objEnemy& e) {
    if (self.bounce == 1) SteamSetAchievement("ACH_PLAYING_POOL");
    sound_play(sndDoorHit);
    global.shake = 3;
    auto* k = world().create<objKnockedOut>(e.x, e.y);
    // The mark set below on a weapon knocked out of an enemy's hands: here such a weapon has
    // floored another enemy.
    if (self.enemy == 1) SteamSetAchievement("ACH_DOMINO_EFFECT");
    k->type_ = e.object_index();
    if (scrIsPolice(k->type_)) k->sprite_index = sprPoliceGetUp;
    // Up to 10 degrees either side of the flight: a weapon flying at 90 sends the body off between
    // 80 and 100.
    const double d = double(self.direction) - 10 + random(20);
    k->direction = d;
    k->angle = d;
    k->image_angle = d;
    // The body may appear inside a wall that the enemy stood against, so it is backed out against
    // its fall, by 16 pixels at most.
    k->move_outside_solid(d - 180, 16);
    // Must come before the weapon's own speed is reversed: at 8 the body slides at 2 and the
    // weapon then gets -6.4.
    k->speed = 0.25 * double(self.speed);
    // Back one frame's worth; it rests at the next step.
    self.speed = -0.8 * double(self.speed);
    const bool armed = e.sprite_index != sprEWalkUnarmed && e.sprite_index != sprPoliceWalkUnarmed;
    scrIdleGetEnemy(e);
    // An unarmed enemy brings no points, no combo time and no weapon here.
    if (armed) {
        const double points = 300 * global.factor;
        scorePopup(e.x, e.y, points);
        global.myscore += points;
        global.boldscore += points;
        global.combotime += 100;
        recordKillPlace(e.x, e.y);
        // Leaves 30 to 70 degrees off the enemy's facing, at a speed of 2 to 4.
        auto* w = throwWeapon(e.x, e.y, scrCurrentWeaponExt(e, e.sprite_index), e.ammo,
                              double(e.direction) - 70 + random(40), 2 + random(2));
        w->enemy = 1;
    }
    e.instance_destroy();
}

}  // namespace

void objWeaponThrow::create() {
    sprite_index = sprWeapons;
    mask_index = sprWeaponMask;
    image_speed = 0;
    depth = -1;
    // Taken off the speed at each frame, so a weapon dropped at speed 3 flies for about 30 frames
    // if nothing stops it.
    friction = 0.1;
    angle = random(360);
    diradd = choose({-1.0, 1.0});
    // Used as the vertical scale when drawn, so -1 shows the weapon mirrored; the controls room
    // keeps it unmirrored.
    left = room() == rmControls ? 1.0 : choose({-1.0, 1.0});
}

void objWeaponThrow::step() {
    // The spin follows the speed and dies down with it: 6 turns the weapon 30 degrees in a step.
    angle += double(speed) * 5 * diradd;
    // Catches the negative speed that knockDown leaves as well as a flight that friction ended.
    // The floor weapon takes over frame, ammo, angle and mirroring, so the change does not show.
    if (double(speed) <= 0) {
        auto* w = placeFloorWeapon(x, y, image_index, ammo);
        w->image_angle = angle;
        w->image_yscale = left;
        instance_destroy();
        return;
    }
    if (double(speed) > kHurtingSpeed) {
        // While it hurts, the whole drawn weapon is its shape.
        mask_index = noSprite;
        for (objEnemy* e : world().all<objEnemy>()) {
            if (!e->alive()) continue;
            if (scrCantGetHit(*e, *this)) continue;
            if (!place_meeting(x, y, e)) continue;
            // Frame 5 cuts when the roll is below 3.5 of 5, about 70 times in 100; otherwise it
            // goes on to the blunt outcomes below.
            if (std::floor(image_index) == 5 && std::round(random(5)) < 4) {
                if (bounce == 1) SteamSetAchievement("ACH_PLAYING_POOL");
                scrKnifeThrowHits(*e, *this);
                // The cut kill has destroyed this weapon, so neither the loop nor the mask reset
                // may go on with it.
                return;
            }
            if (global.maskindex == 24) {
                if (bounce == 1) SteamSetAchievement("ACH_PLAYING_POOL");
                sound_play(sndHit);
                sound_play(sndPunch);
                scrEnemyDieMelee(*e, *this, hits);
                // The weapon is not slowed here, so one throw can strike further enemies in the
                // same step.
                continue;
            }
            knockDown(*this, *e);
        }
    }
    // Back to the mask that create() set, so that the wide shape serves the enemy tests alone.
    mask_index = sprWeaponMask;
}

void objWeaponThrow::draw() {
    const double f = std::floor(image_index);
    draw_sprite_ext(sprite_index, f, x + 1, y + 1, image_xscale, left, angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, f, x, y, image_xscale, left, angle, image_blend, image_alpha);
}

// The new weapon has already had its create() values; this adds what differs from throw to throw.
// The pointer lets the caller mark it further, as knockDown does.
objWeaponThrow* throwWeapon(double x, double y, double frame, double ammo, double direction, double speed) {
    auto* w = world().create<objWeaponThrow>(x, y);
    w->image_index = frame;
    w->ammo = ammo;
    w->direction = direction;
    w->speed = speed;
    return w;
}

// Walls, gates and doors turn a flying weapon back; glass breaks and lets it through at full speed.
namespace {
template <class B>
bool onThrowMeets(void (*handler)(objWeaponThrow&, Instance&)) {
    // The cast relies on the engine passing the weapon first, in the order the pair is registered.
    register_collision(objWeaponThrow::type(), B::type(),
                       [handler](Instance& s, Instance& o) { handler(static_cast<objWeaponThrow&>(s), o); });
    return true;
}
// Gives scrShatterGlass the two-argument form that the handler pointer needs.
void shatter(objWeaponThrow& self, Instance& glass) { scrShatterGlass(self, glass); }
// Initialising this constant performs the registrations. They return true, so the && chain runs to
// its end.
[[maybe_unused]] const bool kThrowCollisions =
    onThrowMeets<objSolid>(&bounceOff) && onThrowMeets<objGate>(&bounceOffGate) &&
    onThrowMeets<objWallSoftH>(&bounceOff) && onThrowMeets<objWallSoftV>(&bounceOff) &&
    onThrowMeets<objDoorV>(&bounceOff) && onThrowMeets<objGlassPanelH>(&shatter) &&
    onThrowMeets<objGlassPanelV>(&shatter);
}  // namespace

// ---- the glass shatter

void scrShatterGlass(const Instance& projectile, Instance& panel, bool sound) {
    World& w = world();
    // A panel along x is crossed going up or down; any other along y, going left or right.
    const bool alongX = panel.is<objGlassPanelH>();
    // A projectile with no speed across the panel counts as going the negative way.
    const int side = double(alongX ? projectile.vspeed : projectile.hspeed) > 0 ? 1 : -1;
    const double heading = alongX ? (side > 0 ? 270 : 90) : (side > 0 ? 0 : 180);
    if (alongX) static_cast<objGlassPanelH&>(panel).add = side;
    else if (panel.is<objGlassPanelV>()) static_cast<objGlassPanelV&>(panel).add = side;
    for (int i = 0; i < 24; ++i) {
        const double along = 1.5 * i;
        // Steps of 1.5 spread the 24 shards from 0 to 34.5 pixels along the panel from its origin.
        auto* s = w.create<objShard>(panel.x + (alongX ? along : 0), panel.y + (alongX ? 0 : along));
        s->direction = heading - 8 + random(16);
        s->speed = random(5);
    }
    Instance* b = alongX ? static_cast<Instance*>(w.create<objGlassPanelHBroken>(panel.x, panel.y))
                         : w.create<objGlassPanelVBroken>(panel.x, panel.y);
    // Copied while the panel still exists, so the broken frame stands exactly as the whole one
    // did.
    b->image_xscale = panel.image_xscale;
    b->image_yscale = panel.image_yscale;
    b->image_angle = panel.image_angle;
    panel.instance_destroy();
    // Panels that break close together share one sound instead of piling up.
    if (sound && !audio_is_playing(sndGlass1) && !audio_is_playing(sndGlass2)) sound_play(choose({sndGlass1, sndGlass2}));
}

// ---- the cut kill

namespace {
}  // namespace

// Destroys both the victim and the projectile, so a caller must touch neither afterwards.
void scrKnifeThrowHits(objEnemy& victim, Instance& projectile) {
    World& w = world();
    const double d = projectile.direction;
    global.gunkill = 0;
    global.shake = 3;
    // The hit burst: two splats and a drop thrown off the wound, and a mist beyond it.
    const double px = victim.x + lengthdir_x(8, d), py = victim.y + lengthdir_y(8, d);
    for (int k = 0; k < 3; ++k) {
        auto* b = w.create<objBloodDrop>(px - 3 + random(6), py - 3 + random(6));
        if (k < 2) b->sprite_index = sprBloodSplatSmall;
        b->image_xscale = b->image_yscale = 1 - random(0.2);
        // The angle from the wound's centre to the drop's random place, so the drops fly outward.
        const double a = point_direction(px, py, b->x, b->y);
        b->image_angle = a;
        b->direction = a;
        b->speed = k < 2 ? 2 + random(4) : 1 + random(5);
    }
    {
        auto* m = w.create<objBloodSmoke>(victim.x + lengthdir_x(16, d) - 3 + random(6),
                                          victim.y + lengthdir_y(16, d) - 3 + random(6));
        m->image_xscale = m->image_yscale = 1.2 - random(0.2);
        const double a = d - 20 + random(40);
        m->image_angle = a;
        m->direction = a;
        m->speed = 2 + random(1);
        m->friction = 0.15;
    }
    scrIdleGetEnemy(victim);
    // The first of two neighbouring frames; the random 0 or 1 added below picks between them, so 5
    // gives 5 or 6.
    double pose = 5;
    if (projectile.isKind(obj<objThrowingWeapon>()) && std::floor(projectile.image_index) == 0) pose = 7;
    else if (projectile.isKind(obj<objThrowingKnife>())) pose = 11;
    makeCorpse(victim.x, victim.y, sprEBackCut, pose + std::round(random(1)), d, d, 1.5 + random(1));
    const bool armed = victim.sprite_index != sprEWalkUnarmed && victim.sprite_index != sprEGiveUp;
    if (armed) {
        const double points = 800 * global.factor;
        scorePopup(victim.x, victim.y, points);
        global.myscore += points;
        // Points always land in one of the two parts, so that the parts add up to the level's score.
        global.boldscore += points;
        // Scatters from the blade's direction, where knockDown uses the enemy's facing.
        throwWeapon(victim.x, victim.y, scrCurrentWeaponExt(victim, victim.sprite_index), victim.ammo,
                    d - 70 + random(40), 2 + random(2));
    } else {
        const double points = 300 * global.factor;
        scorePopup(victim.x, victim.y, points);
        global.myscore += points;
        global.boldscore += points;
    }
    victim.instance_destroy();
    sound_play(choose({sndCut1, sndCut2}));
    auto* m = w.create<objBloodSmoke>(projectile.x, projectile.y);
    // Nearly straight back along the flight: a blade flying at 0 puffs towards 190 to 200.
    const double a = d - 170 + random(10);
    m->direction = a;
    m->speed = 1;
    m->image_angle = a;
    m->image_xscale = m->image_yscale = 0.8 + random(0.2);
    projectile.instance_destroy();
}

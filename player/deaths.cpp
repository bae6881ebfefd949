// The player's deaths at a blow or a bite, and the corpses: the ordinary one, the one thrown by an explosion,
// and the runner set on fire.
#include <cmath>
#include <string_view>
#include <vector>

#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPlayerAnotherDead)
VM_REGISTER(objPlayerDead)
VM_REGISTER(objPlayerBombDead)
VM_REGISTER(objPlayerBurningGuy)
VM_REGISTER(objPlayerDeadBurning)

namespace {

// Fields set by name: `ammo` on the enemy a shielded player was holding, `master` on the animal,
// which ties it to its corpse.
const LateField kAmmo("ammo");
const LateField kMaster("master");


// Chooses the corpse sprite, the sound, whether blood bursts and which head gear flies in
// dieMelee.
enum class Wound { Blunt, Cut, Electric, Unknown };

struct Blow {
    Wound wound;
    bool longFrames;  // frames 4 to 14 rather than 2 to 4
    bool punch;       // sndPunch after sndHit
};

// The killer's attack sprite decides the corpse. Most of these sprites belong to other subsystems, so they
// are named here and matched by name.
Blow blowOf(SpriteId s) {
    struct Row {
        std::string_view sprite;
        Blow blow;
    };
    // Rows are tried from the top and the first match wins. A new melee attack sprite needs a row
    // here to get its own wound and sound.
    static const Row rows[] = {
        {"sprEAttackClub", {Wound::Blunt, true, false}},      {"sprEAttackBat", {Wound::Blunt, true, false}},
        {"sprEAttackPipe", {Wound::Blunt, true, false}},      {"sprHoboAttack", {Wound::Blunt, true, false}},
        {"sprPoliceAttackNightStick", {Wound::Blunt, false, false}},
        {"sprPAttackClub", {Wound::Blunt, false, false}},     {"sprPWalkClub", {Wound::Blunt, false, false}},
        {"sprEFatAttack", {Wound::Blunt, true, true}},        {"sprBoss1Attack", {Wound::Blunt, true, true}},
        {"sprEAttackKnife", {Wound::Cut, false, false}},      {"sprPantherHitback", {Wound::Cut, false, false}},
        {"sprBodyguardAttack", {Wound::Cut, false, false}},   {"sprBoss2AttackCleaver", {Wound::Cut, false, false}},
        {"sprCleaver", {Wound::Cut, false, false}},           {"sprPInspectorAttack", {Wound::Electric, false, false}},
    };
    for (const Row& r : rows)
        if (pl::isSprite(s, r.sprite)) return r.blow;
    // A sprite without a row still kills: Unknown gives a blunt corpse and a blood burst but plays
    // no hit sound.
    return {Wound::Unknown, false, false};
}

// True for the biker kinds and for his three kill animations, which are tested by their own types.
// The answer picks the corpse sprites and decides between mask and helmet.
bool isSecondCharacter(const Instance& p) {
    if (p.isKind(obj<objPlayerBiker>())) return true;
    return p.is<objMCChopKill>() || p.is<objMCKnifeKill>() || p.is<objMCStompKill>();
}

// The death rule's common tail: head gear, the held weapon, a bashed enemy let go, the player removed.
struct Death {
    double dir;             // from the killer to the player
    bool mask = true;       // the mask flies off; else the helmet when `helmet`
    bool helmet = false;
    bool keepsWeapon = false;
};

// The body points the way it slides, so `direction` and `image_angle` both get `dir`. The camera,
// squirts and pools later work from where it lies and how it is turned.
objPlayerDead* corpse(const objPlayer& p, SpriteId sprite, double frame, double dir, double speed) {
    auto* c = world().create<objPlayerDead>(p.x, p.y);
    c->sprite_index = sprite;
    c->image_index = frame;
    c->direction = dir;
    c->speed = speed;
    c->image_angle = dir;
    return c;
}

// The gear starts 24 px from the player on the side away from the killer and flies within 40
// degrees of the blow's line. A set `helmet` wins over `mask`; with neither set, nothing is
// dropped.
void headGear(const objPlayer& p, const Death& d) {
    if (!d.mask && !d.helmet) return;
    const double x = p.x + lengthdir_x(24, d.dir), y = p.y + lengthdir_y(24, d.dir);
    Instance* g = d.helmet ? static_cast<Instance*>(world().create<objMCHelmet>(x, y))
                           : static_cast<Instance*>(world().create<objMaskDrop>(x, y));
    g->direction = d.dir - 40 + random(80);
    g->speed = 1.5 + random(1);
}

// The held weapon is worked out from the player's current sprite, so this must run while the
// player still exists and still shows that sprite. The throw strays up to 25 degrees either way: a
// blow along 90 sends it between 65 and 115.
void dropWeapon(const objPlayer& p, double dir) {
    const int held = scrCurrentWeaponExt(p, p.sprite_index);
    if (held == kUnarmed) return;
    throwWeapon(p.x, p.y, held, p.ammo, dir - 25 + random(50), 2 + random(1));
}

// A player killed while kneeling on a downed enemy lets it go.
void releaseBashed(const objPlayer& p) {
    if (!pl::isSprite(p.sprite_index, "sprPAttackBash")) return;
    auto* k = world().create<objKnockedOut>(p.x, p.y);
    k->type_ = obj<objEnemy>();
    k->angle = p.image_angle;
}

// Lets go of the enemy a shielded player was holding. Both `angle` and `image_angle` take the
// slide direction; the caller gets the object back to move it further.
objKnockedOut* hostage(double x, double y, double dir, double speed) {
    auto* k = world().create<objKnockedOut>(x, y);
    k->type_ = obj<objEnemy>();
    k->direction = dir;
    k->speed = speed;
    k->image_angle = dir;
    k->angle = dir;
    return k;
}

// The killer's sprite settles the wound, then corpse, head gear, weapon and any held enemy are
// spawned from the player's position, sprite and ammo. Removing the player comes last because
// those steps still read him.
void dieMelee(objPlayer& p, const Instance& killer) {
    const Blow blow = blowOf(killer.sprite_index);
    const double dir = point_direction(killer.x, killer.y, p.x, p.y);
    const bool second = isSecondCharacter(p);
    // An electric death sheds no blood at the moment of the hit.
    if (blow.wound != Wound::Electric) pl::bloodBurst(p.x, p.y, dir, 8, pl::count(2 + random(3)), 4, false);
    const double frame = blow.longFrames ? 4 + irandom(10) : 2 + irandom(2);
    SpriteId sprite;
    switch (blow.wound) {
        case Wound::Blunt:
        case Wound::Unknown: {
            // A killer no row names leaves a blunt corpse.
            const bool back = random(3) < 2;
            // The roll is below 2 out of 3, so about two bodies in three use the back sprite and
            // the rest the front one. Cut and electric deaths have no front variant.
            sprite = second ? (back ? sprMCBackBlunt : sprMCFrontBlunt) : (back ? sprPBackBlunt : sprPFrontBlunt);
            // Unknown shares this case, so the test keeps it silent.
            if (blow.wound == Wound::Blunt) pl::play(sndHit);
            if (blow.punch) pl::play(sndPunch);
            break;
        }
        case Wound::Cut:
            sprite = second ? sprMCBackCut : sprPBackCut;
            pl::playEither(sndCut1, sndCut2);
            break;
        case Wound::Electric: sprite = sprPBackElectrified; break;
    }
    objPlayerDead* c = corpse(p, sprite, frame, dir, 1.5 + random(1));
    // The electrocuted body twitches, so its frames must run; the other wounds stay on the frame
    // picked above.
    if (blow.wound == Wound::Electric) c->image_speed = 0.25;
    Death d{dir};
    d.mask = !second;
    // The second character loses his helmet to a blunt or unknown blow and nothing to a cut or a
    // shock. The first character loses the mask whatever the wound.
    d.helmet = second && blow.wound != Wound::Cut && blow.wound != Wound::Electric;
    headGear(p, d);
    // These sprites hold nothing to throw, and a biker drops no weapon here whatever his sprite.
    const bool empty = pl::anyOf(p.sprite_index, {sprPWalkUnarmed, sprPAttackPunch, sprPWalkBag, sprPAttackBag,
                                                  sprPBagKill}) ||
                       p.isKind(obj<objPlayerBiker>());
    if (!empty) dropWeapon(p, dir);
    releaseBashed(p);
    if (p.is<objPlayerShieldMouse>()) {
        // The held enemy appears 7 px out, 45 degrees off the way the player faces, but slides
        // along the blow turned by 20 degrees. `p.dir` is the facing and `dir` the line of the
        // blow; they are not interchangeable.
        const double h = dir - 20;
        hostage(p.x + lengthdir_x(7, p.dir - 45), p.y + lengthdir_y(7, p.dir - 45), h, 1.5 + random(1));
    }
    p.instance_destroy();
}

// The bites: the animal comes to eat on the corpse.
enum class Biter { Dog, Panther, ShieldDog };

// The biker's own corpse and helmet apply to the dog bite; with the other two biters he is treated
// like any other player. The corpse comes first because the animal is placed on it and bound to
// its id.
void dieBitten(objPlayer& p, const Instance& killer, Biter biter) {
    const double dir = point_direction(killer.x, killer.y, p.x, p.y);
    const bool biker = biter == Biter::Dog && p.isKind(obj<objPlayerBiker>());
    pl::bloodBurst(p.x, p.y, dir, 8, pl::count(2 + random(3)), 4, false);
    objPlayerDead* c = corpse(p, biker ? sprMCDeadDog : sprPBackEaten, 0, dir, 2.5 + random(1));
    Death d{dir};
    d.mask = !biker;
    d.helmet = biker;
    headGear(p, d);
    if (Instance* a = biter == Biter::Panther ? world().create(obj<objPantherBite>(), c->x, c->y) : world().create(obj<objDogBite>(), c->x, c->y)) {
        a->image_angle = c->image_angle;
        // The id, not a pointer, links the animal to the corpse it eats.
        kMaster.set(*a, c->id);
    }
    const bool empty = pl::anyOf(p.sprite_index, {sprPWalkUnarmed, sprPAttackPunch}) ||
                       pl::isSprite(p.sprite_index, "sprPAttackBash");
    // A shielded player's weapon is dropped without asking the sprite list; dropWeapon still does
    // nothing when it finds him unarmed.
    if (biter == Biter::ShieldDog || !empty) dropWeapon(p, dir);
    releaseBashed(p);
    if (biter == Biter::ShieldDog) {
        objKnockedOut* k = hostage(p.x, p.y, p.dir, 2 + random(1));
        // Pushes the released enemy up to 12 px out to the side where it was held, stopping at
        // contact with a solid.
        k->move_contact_solid(p.dir - 45, 12);
        kAmmo.set(*k, p.ammo);
    }
    p.instance_destroy();
}

// The players are copied to a list first, because `f` destroys them and spawns objects while the
// loop runs. The `alive` test skips one that an earlier call already removed.
template <class F>
void eachPlayer(F&& f) {
    std::vector<objPlayer*> players;
    for (objPlayer* p : world().all<objPlayer>()) players.push_back(p);
    for (objPlayer* p : players)
        if (p->alive()) f(*p);
}

}  // namespace

// With `immortal` set nothing happens, not even the shake. The shake is set once per call, before
// the players are handled.
void scrPlayerDieMelee(Instance& killer) {
    if (global.immortal == 1) return;
    global.shake = 10;
    eachPlayer([&](objPlayer& p) { dieMelee(p, killer); });
}

// The sound plays once per call, not once per player bitten.
void scrPlayerDieDogBite(Instance& killer) {
    if (global.immortal == 1) return;
    pl::play(sndDogAttack);
    eachPlayer([&](objPlayer& p) { dieBitten(p, killer, Biter::Dog); });
}

void scrPlayerDiePantherBite(Instance& killer) {
    pl::play(sndDogAttack);
    eachPlayer([&](objPlayer& p) { dieBitten(p, killer, Biter::Panther); });
}

void scrPlayerShieldDieDogBite(Instance& killer) {
    if (global.immortal == 1) return;
    pl::play(sndDogAttack);
    eachPlayer([&](objPlayer& p) { dieBitten(p, killer, Biter::ShieldDog); });
}

void scrPlayerBlownUp(const Instance& blast) {
    // The push is measured from a point 85 px right of and below the blast's position, so the body
    // flies away from there. A player not touching the blast is left alone.
    const double ox = blast.x + 85, oy = blast.y + 85;
    eachPlayer([&](objPlayer& p) {
        if (!p.place_meeting(p.x, p.y, &blast)) return;
        auto* c = world().create<objPlayerBombDead>(p.x, p.y);
        c->direction = point_direction(ox, oy, p.x, p.y);
        c->speed = 5;
        c->image_angle = c->direction;
        for (int i = 0; i < 24; ++i) {
            auto* d = world().create<objBloodDrop>(c->x - 3 + random(6), c->y - 3 + random(6));
            d->sprite_index = sprBloodSplatSmall;
            const double s = 1 - random(0.2);
            d->image_xscale = s;
            d->image_yscale = s;
            d->image_angle = point_direction(c->x, c->y, d->x, d->y);
            // Drops leave in the half circle around the body's flight: with the corpse flying
            // along 30, they go between -60 and 120. Their sprites point outward from the body
            // instead, by where each drop starts.
            d->direction = double(c->direction) - 90 + random(180);
            d->speed = 2 + random(4);
        }
        p.instance_destroy();
    });
}

// ---- the ordinary corpse

void objPlayerAnotherDead::create() {
    image_speed = 0;
    friction = 0.1;
    // Mirrors the body at random. The sign is used again in bleed, to keep the squirts on the
    // wound's side of the mirrored sprite.
    image_yscale = choose({-1.0, 1.0});
    bled = 0;
    depth = -1;
    SteamIncStat("Deaths", 1);
}

namespace {

// Places `n` squirts at one spot, `dist` px from the body along `at`. A negative `turnSpread`
// turns them at random over the full circle; otherwise they turn between `turnFrom` and `turnFrom
// + turnSpread`.
void squirts(const Instance& c, double dist, double at, int n, double turnFrom, double turnSpread) {
    for (int i = 0; i < n; ++i) {
        auto* s = world().create<objBloodSquirt>(c.x + lengthdir_x(dist, at), c.y + lengthdir_y(dist, at));
        s->image_angle = turnSpread < 0 ? random(360) : turnFrom + random(turnSpread);
    }
}

// Runs once, when the body has stopped, and sets `bled` first so later steps skip it. The corpse
// sprite decides what flows: sprites not tested here, such as the cut ones, leave nothing at rest.
void bleed(objPlayerAnotherDead& c) {
    c.bled = 1;
    c.length = random(24);
    const SpriteId s = c.sprite_index;
    const double a = c.image_angle, ys = c.image_yscale;
    if (s == sprPBackShotgun || s == sprPBackCar || s == sprPBackMachinegun) {
        // The pools share one random distance along the body, `length`, and differ by up to 2 px
        // on each axis.
        const int n = pl::count(2 + random(2));
        for (int i = 0; i < n; ++i)
            world().create<objBloodPool>(c.x + lengthdir_x(c.length, a) - 2 + random(4),
                                         c.y + lengthdir_y(c.length, a) - 2 + random(4));
    }
    if (s == sprPBackEaten) squirts(c, 19, a + 12 * ys, pl::count(2 + random(3)), 0, -1);
    // The frame shows which wound was drawn. For frame 2 with the body at angle 0, the squirts
    // turn between 70 and 130 unmirrored, and between -110 and -50 mirrored.
    if (s == sprPBackShotgun && std::floor(c.image_index) == 2)
        squirts(c, 15, a + 12 * ys, pl::count(2 + random(3)), a + 90 * ys - 20, 60);
    if (s == sprPBackShotgun && std::floor(c.image_index) == 3) {
        const double at = a - 2 + random(4);
        squirts(c, 19, at, pl::count(2 + random(3)), at - 30, 60);
    }
}

// The camera drifts toward a point a fifth of the way from the body to the room's centre, tilted by where
// the body lies.
void steerCamera(const Instance& c) {
    const double cx = room_width() / 2, cy = room_height() / 2;
    View& v = world().views()[0];
    const double tx = c.x + (cx - c.x) / 5, ty = c.y + (cy - c.y) / 5;
    // `v.x` is the view's left edge, so half the width is added to compare centres. A tenth of the
    // gap closes per call: 100 px apart, it moves 10, then 9.
    v.x += (tx - (v.x + v.w / 2)) / 10;
    v.y += (ty - (v.y + v.h / 2)) / 10;
    // The tilt is zero when the body lies level with or straight above the centre and largest on
    // the diagonals: 200 px away at 45 degrees gives -2 degrees.
    v.angle = -0.01 * point_distance(cx, cy, c.x, c.y) * geo::dsin(2 * point_direction(cx, cy, c.x, c.y));
}

// The shadow is drawn first, so the body covers all but its offset edge.
void drawWithShadow(const Instance& i, SpriteId s, double frame, double angle) {
    draw_sprite_ext(s, frame, i.x + 1, i.y + 1, i.image_xscale, i.image_yscale, angle, c_black, 0.5);
    draw_sprite_ext(s, frame, i.x, i.y, i.image_xscale, i.image_yscale, angle, i.image_blend, i.image_alpha);
}

}  // namespace

void objPlayerAnotherDead::step() {
    scrMoveSolidOn();
    // A body that overlaps a solid stops here, and the test below then lets it bleed in the same
    // step. No return may come between the two solid calls, or the switch would stay on.
    if (!place_free(x, y)) speed = 0;
    scrMoveSolidOff();
    if (double(speed) == 0 && bled == 0) bleed(*this);
    if (room() != rmSequence12c) steerCamera(*this);
}

void objPlayerAnotherDead::animationEnd() {
    // The twitching stops at the end of one loop in twenty.
    if (sprite_index == sprPBackElectrified && std::round(random(20)) == 2) image_speed = 0;
}

void objPlayerAnotherDead::draw() { drawWithShadow(*this, sprite_index, image_index, image_angle); }

// ---- the corpse thrown by an explosion

void objPlayerBombDead::create() {
    sprite_index = sprPBackShotgun;
    image_speed = 0;
    friction = 0.1;
    depth = -1;
}

void objPlayerBombDead::step() {
    if (double(speed) != 0 || bled != 0) return;
    bled = 1;
    world().create<objBloodPool>(x, y);
}

void objPlayerBombDead::draw() { drawWithShadow(*this, sprite_index, image_index, image_angle); }

// ---- the runner on fire

namespace {
void flame(const Instance& at) {
    auto* f = world().create<objFlameParticle>(at.x, at.y);
    f->direction = random(360);
    f->speed = 2 + random(3);
    f->friction = 0.15;
}
}  // namespace

void objPlayerBurningGuy::create() {
    sprite_index = sprPBurningGuy;
    speed = 2;
    image_speed = 0.25;
    diradd = -4 + random(8);
    alarm[0] = 200;
    depth = -1;
    for (int i = 0; i < 30; ++i) flame(*this);
    pl::play(pl::soundNamed("sndMolotov"));
}

void objPlayerBurningGuy::step() {
    // The turn rate is kept until a one in twenty roll replaces it, so he runs in curves instead
    // of jittering.
    if (random(20) < 1) diradd = -4 + random(8);
    scrMoveSolidOn();
    if (!place_free(x + 4 * double(hspeed), y)) hspeed = -double(hspeed);
    if (!place_free(x, y + double(vspeed))) vspeed = -double(vspeed);
    scrMoveSolidOff();
    // Turning comes after the bounces, so it bends the course the wall has already reversed.
    direction += diradd;
    flame(*this);
}

// Alarm 0, set to 200 in create, ends the run. The burnt body takes his last heading, and is made
// before he is destroyed.
void objPlayerBurningGuy::alarmEvent(int n) {
    if (n != 0) return;
    auto* c = world().create<objPlayerDeadBurning>(x, y);
    c->image_angle = direction;
    instance_destroy();
}

void objPlayerBurningGuy::draw() {
    // The legs go under the body and share its frame. Both turn by `direction`, since
    // `image_angle` is not kept up to date while he runs.
    drawWithShadow(*this, sprBurningLegs, image_index, direction);
    drawWithShadow(*this, sprite_index, image_index, direction);
}

void objPlayerDeadBurning::create() {
    sprite_index = sprPDeadBurning;
    image_speed = 0;
    depth = -1;
}

void objPlayerDeadBurning::draw() { drawWithShadow(*this, sprite_index, image_index, image_angle); }

// Blood, gore and debris: particles that move, come to rest, and then vanish, stay, or bake into a floor
// surface; and the extra gore of mask 22.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Creators make a particle and then give it direction and speed, so create sets looks and limits
// and step does what depends on motion. Mists and puffs vanish when their animation ends. Blood
// and most soft pieces come to rest and are then handed to addToSurface, global.surf2 for pieces
// and objBloodSplat, global.surf3 for drops, pools and water. If the surface isn't there yet, they
// stay as instances and try again on a later step. The scrGore functions build on these particles
// and do nothing unless global.maskindex is 22.
VM_REGISTER(objBloodDrop)
VM_REGISTER(objBloodSplat)
VM_REGISTER(objBloodDrop2)
VM_REGISTER(objBloodSplat2)
VM_REGISTER(objBloodPool)
VM_REGISTER(objBloodSquirt)
VM_REGISTER(objBloodHit)
VM_REGISTER(objBloodCut)
VM_REGISTER(objBloodSmoke2)
VM_REGISTER(objBodyPart)
VM_REGISTER(objBrains)
VM_REGISTER(objBrains2)
VM_REGISTER(objBrainChunk2)
VM_REGISTER(objGuts2)
VM_REGISTER(objDebris)
VM_REGISTER(objShard)
VM_REGISTER(objTinyShard)
VM_REGISTER(objSpark1)
VM_REGISTER(objSpark2)
VM_REGISTER(objMaskDrop)
VM_REGISTER(objMCHelmet)
VM_REGISTER(objWaterPuddle)
VM_REGISTER(objWetSpot)
VM_REGISTER(objBloodSmoke)
VM_REGISTER(objSteam)
VM_REGISTER(objSkinPiece2)
VM_REGISTER(objBulletHit)

namespace {

constexpr int kDarkRed = 128;
constexpr int kCyan = 16776960;
// Draw depths: pools under splats under corpses under debris; puffs over everything.
constexpr double kPoolDepth = 8, kSplatDepth = 7, kPieceDepth = 5, kPuffDepth = -5;

// Gives -1 or 1, used both as a turning direction and as a mirroring factor for image_yscale.
double spin() { return choose({-1.0, 1.0}); }
// Needs sprite_index set first. irandom includes its upper end, so 8 frames give 0 to 7, and a
// sprite that reports no frames gives 0.
int randomFrame(const Instance& i) {
    return static_cast<int>(irandom(std::max(1, sprite_get_number(i.sprite_index)) - 1));
}

// A negative alpha means the instance's own image_alpha is used; the shards pass 0.5 instead.
void withShadow(const Instance& i, double shadowAlpha = 0.5, double alpha = -1) {
    const double f = std::floor(i.image_index);
    draw_sprite_ext(i.sprite_index, f, i.x + 1, i.y + 1, i.image_xscale, i.image_yscale, i.image_angle, c_black,
                    shadowAlpha);
    draw_sprite_ext(i.sprite_index, f, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, i.image_blend,
                    alpha < 0 ? i.image_alpha : alpha);
}

// Blood and sliding pieces ask this before they bake. It is false only when global.blood is not 0
// and global.surfaces is not 1.
bool keepsBlood() { return global.blood == 0 || global.surfaces == 1; }
bool poolUnder(const Instance& i) { return i.place_meeting(i.x, i.y, obj<objBloodPool>()); }

// The red mist of a hit: flickering shades of red, mirrored at random.
void hitLook(Instance& i, SpriteId look) {
    i.sprite_index = look;
    i.image_speed = 0.5 - random(0.1);
    i.image_blend = make_colour_hsv(0, 255 - random(55), 255 - random(55));
    i.image_xscale = 0.8 + random(0.2);
    // Both scales share one roll, so the mist keeps its proportions and is only flipped.
    i.image_yscale = i.image_xscale * spin();
    i.depth = kPuffDepth;
}
void hitFlicker(Instance& i) { i.image_blend = make_colour_hsv(0, 255, 255 - random(55)); }

template <class T>
void slidingCreate(T& i, SpriteId look) {
    // The sprite has to come before randomFrame, which counts its frames. dist is how far the
    // piece slides, 6 to 28 pixels, and wait is how many steps it then lies before it may bake.
    i.sprite_index = look;
    i.dist = 6 + random(22);
    i.image_index = randomFrame(i);
    i.wait = 60 + random(40);
    i.depth = kPieceDepth;
}
template <class T>
void slidingWait(T& i) {
    i.wait = std::max(0.0, i.wait - 1);
    // A blood pool anywhere in the room holds the piece back, unlike poolUnder, which looks only
    // beneath it. wait stays at 0, so the attempt is repeated each step.
    if (i.wait == 0 && !instance_exists(obj<objBloodPool>()) && keepsBlood()) bakeOrWait(i, global.surf2, true);
}
template <class T>
void slidingStop(T& i) {
    i.speed = 0;
    i.image_speed = 0;
    i.stopped = 1;
}
// Eight drops within a pixel of the piece, in every direction.
void dropsAround(const Instance& i) {
    for (int k = 0; k < 8; ++k) {
        auto* d = world().create<objBloodDrop2>(i.x - 1 + random(2), i.y - 1 + random(2));
        const double a = random(360);
        d->direction = a;
        d->image_angle = a;
        // A speed of 0.1 is under the lowest speedlimit a drop can roll, 0.5, so these land in
        // their first step and look like spots around the piece.
        d->speed = 0.1;
    }
}

template <class T>
void spinning(T& i, SpriteId look, double friction) {
    i.sprite_index = look;
    i.friction = friction;
    // A piece turns up to 8 degrees per step in either direction, and spinToRest ends the turning
    // once its speed is gone.
    i.rotspeed = spin() * random(8);
    i.image_speed = 0;
    i.image_angle = random(360);
    i.image_index = randomFrame(i);
    i.depth = kPieceDepth;
}
template <class T>
void spinToRest(T& i) {
    i.image_angle += i.rotspeed;
    if (double(i.speed) <= 0) i.rotspeed = 0;
}

}  // namespace

// False means surfaces are in use but this one doesn't exist right now; the instance is untouched
// and its step can ask again. True means it was handed to addToSurface, so callers make this their
// last action.
bool bakeOrWait(Instance& self, int surface, bool shadow) {
    if (global.surfaces == 1 && !surface_exists(surface)) return false;
    addToSurface(self, surface, shadow);
    return true;
}

// ---- drops, splats and pools

void objBloodDrop::create() {
    sprite_index = sprBloodDrop;
    image_speed = 0;
    image_yscale = spin();
    friction = 0.2;
    depth = kSplatDepth;
}
void objBloodDrop::step() {
    // The frame follows the speed, so the drop changes shape as friction slows it: speed 3 shows
    // frame 6, speed 1 frame 2.
    image_index = double(speed) * 2;
    if (double(speed) > 0) return;
    // At rest the drop turns into a splat, which takes over its stretch and mirroring.
    auto* s = world().create<objBloodSplat>(x, y);
    s->image_xscale = image_xscale;
    s->image_yscale = image_yscale;
    instance_destroy();
}
void objBloodDrop::draw() { withShadow(*this); }

void objBloodSplat::create() {
    sprite_index = sprBloodSplat;
    image_speed = 0;
    image_angle = random(360);
    advancespeed = 0.2 + random(0.05);
    image_alpha = 1;
    image_blend = merge_colour(c_red, kDarkRed, random(0.1));
    depth = kSplatDepth;
}
void objBloodSplat::step() {
    if (image_index < 4) image_index += advancespeed;
    // Growth takes about 16 to 20 steps. The surface is checked here whether or not
    // global.surfaces is 1, because addToSurface is called directly.
    if (image_index >= 4 && surface_exists(global.surf2) && keepsBlood()) addToSurface(*this, global.surf2, false);
}

void objBloodDrop2::create() {
    sprite_index = sprBloodDrop2;
    image_speed = 0;
    image_blend = make_colour_hsv(0, 255 - random(55), 255 - random(55));
    // Flight frames are even; the landing adds 1 to reach the odd one beside it.
    image_index = choose({0, 2, 4, 6, 8});
    friction = 0.1 + random(0.2);
    speedlimit = 0.5 + random(2);
    wait = 2;
    image_xscale = 0.8 + random(0.2);
    image_yscale = image_xscale * spin();
    depth = kSplatDepth;
}
void objBloodDrop2::step() {
    const bool moving = double(speed) > 0;
    if (moving) {
        // A new frame every third step.
        if (wait <= 0) {
            wait = 2;
            image_index += 2;
        } else {
            wait -= 1;
        }
        image_blend = make_colour_hsv(0, 255, 255 - random(55));
    }
    // The drop lands as soon as it is slower than its own limit, not at a full stop. A drop flying
    // on frame 4 lands on frame 5, and the moving test keeps that from being added again on later
    // steps.
    if (double(speed) < speedlimit) {
        if (moving) image_index += 1;
        speed = 0;
        image_blend = c_red;
    }
    // Asked on each step at rest, so a drop that landed while the surface was missing still bakes
    // later.
    if (double(speed) <= 0) bakeOrWait(*this, global.surf3, false);
}

void objBloodSplat2::create() {
    sprite_index = sprBloodSplat2;
    addspeed = 0.2 + random(0.1);
    image_blend = c_red;
    image_speed = 0;
    image_angle = random(360);
    image_xscale = image_yscale = 0.75 + random(0.5);
    depth = kSplatDepth;
}
void objBloodSplat2::step() {
    // Spreading takes about 7 to 10 steps before the splat may bake.
    if (image_index < 2) image_index += addspeed;
    if (image_index >= 2 && keepsBlood()) bakeOrWait(*this, global.surf3, false);
}

void objBloodPool::create() {
    sprite_index = sprBloodPool;
    image_index = 1;
    image_xscale = 0.8 + random(0.4);
    image_yscale = 0.8 + random(0.4);
    image_angle = random(360);
    image_speed = 0.1 + random(0.3);
    image_blend = merge_colour(c_red, kDarkRed, 0.5);
    depth = kPoolDepth;
}
namespace {
// The pool has spread: it stops, and bakes unless it is the boiling pot's water, which stays for good.
void poolSettles(objBloodPool& p) {
    // Stopping comes first, so the pool also holds still when one of the checks below leaves it
    // unbaked.
    p.image_speed = 0;
    if (!surface_exists(global.surf3)) return;
    if (p.image_blend == kCyan) return;
    if (global.surfaces == 1) addToSurface(p, global.surf3, false);
}
}  // namespace
void objBloodPool::animationEnd() {
    // Pins the last frame, since the animation would otherwise start again from a small pool.
    image_index = std::max(0, sprite_get_number(sprite_index) - 1);
    poolSettles(*this);
}
// A pool still spreading when the room ends is settled as it is, so its stain isn't lost.
void objBloodPool::roomEnd() { poolSettles(*this); }

void objBloodSquirt::create() {
    image_speed = 0.2 + random(0.1);
    sprite_index = choose({sprBloodSquirt1, sprBloodSquirt2});
    image_angle = random(360);
    image_blend = merge_colour(c_red, kDarkRed, random(1));
    depth = kSplatDepth;
}
void objBloodSquirt::step() {
    // Splats start from frame 4, and then only on steps that pass the random test.
    if (image_index < 4 || !randomRoundsToTwo(3)) return;
    // The splats start at the far end and creep back toward the wound.
    const double dist = sprite_index == sprBloodSquirt1 ? 38 - (image_index - 4) * 8 : 64 - (image_index - 4) * 13;
    auto* s = world().create<objBloodSplat>(x + lengthdir_x(dist, image_angle) - 2 + random(4),
                                            y + lengthdir_y(dist, image_angle) - 2 + random(4));
    s->image_xscale = s->image_yscale = 0.25 + random(0.75);
}
void objBloodSquirt::animationEnd() { instance_destroy(); }

// ---- mists

void objBloodHit::create() { hitLook(*this, sprBloodHit); }
void objBloodHit::step() { hitFlicker(*this); }
void objBloodHit::animationEnd() { instance_destroy(); }

void objBloodCut::create() {
    hitLook(*this, sprBloodCut);
    friction = 0.1 + random(0.1);
}
void objBloodCut::step() { hitFlicker(*this); }
void objBloodCut::animationEnd() { instance_destroy(); }

void objBloodSmoke2::create() {
    hitLook(*this, sprBloodSmoke2);
    friction = 0.2 + random(0.1);
}
void objBloodSmoke2::step() {
    hitFlicker(*this);
    // The animation slows as the smoke thins but stays above 0.2, so it still reaches its end,
    // where the smoke is removed.
    if (image_speed > 0.25) image_speed = image_speed - 0.05;
}
void objBloodSmoke2::animationEnd() { instance_destroy(); }

// ---- pieces

void objBodyPart::create() {
    sprite_index = sprBodyPart;
    image_speed = 0;
    friction = 0.1;
    image_yscale = spin();
    rotspeed = spin();
    // bled splits the piece's life in two: 0 while it moves and until it has made its pool, 1
    // while it lies waiting to bake.
    bled = 0;
    wait = 100;
    depth = kPieceDepth;
}
void objBodyPart::step() {
    image_angle += double(speed) * rotspeed;
    // The rolling head goes through walls; every other piece bounces off them.
    if (sprite_index != sprFatmanHead) {
        scrMoveSolidOn();
        // Unlike the casings, this tests the place already moved into, so the piece is put back
        // before it bounces, and it loses half its speed. The solid switch is turned off again on
        // both paths.
        if (!place_free(x, y)) {
            x = xprevious;
            y = yprevious;
            move_bounce_solid();
            speed = double(speed) / 2;
        }
        scrMoveSolidOff();
    }
    if (bled == 0) {
        if (double(speed) > 0) return;
        auto* p = world().create<objBloodPool>(x, y);
        // The pool is half size, and made once, when the piece comes to rest.
        p->image_xscale = p->image_yscale = 0.5;
        bled = 1;
        return;
    }
    wait = std::max(0.0, wait - 1);
    // After 100 steps the piece bakes, but not while a pool touches it, its own included. Without
    // surfaces it stays as an instance.
    if (wait == 0 && !poolUnder(*this) && global.surfaces == 1) bakeOrWait(*this, global.surf2, true);
}
void objBodyPart::draw() { withShadow(*this); }

void objBrains::create() { spinning(*this, sprBrains, 0.15); }
void objBrains::step() {
    image_angle += rotspeed;
    // There is no waiting time here: the brains bake as soon as they are still and the surface
    // exists.
    if (double(speed) <= 0 && surface_exists(global.surf2)) addToSurface(*this, global.surf2, true);
}
void objBrains::draw() { withShadow(*this); }

void objBrains2::create() {
    slidingCreate(*this, sprBrains2);
    image_speed = 0.1 + random(0.1);
}
void objBrains2::step() {
    // Once stopped, each step only counts down and tries to bake.
    if (stopped == 1) return slidingWait(*this);
    dist -= double(speed);
    // The piece stops when its distance is used up: 20 pixels at speed 2.5 take 8 steps. The
    // second test passes over a piece that isn't moving, so it leaves no drop.
    if (dist > 0 || double(speed) <= 0) return;
    auto* d = world().create<objBloodDrop2>(x, y);
    d->direction = direction;
    d->speed = 0.1;
    slidingStop(*this);
}
void objBrains2::draw() { withShadow(*this); }

void objBrainChunk2::create() {
    slidingCreate(*this, sprBrainChunk2);
    image_speed = 0.1 + random(0.1);
}
// Slides like objBrains2, but breaks up where it stops: eight drops and 2 to 5 small pieces, while
// the chunk itself stays and waits to bake.
void objBrainChunk2::step() {
    if (stopped == 1) return slidingWait(*this);
    dist -= double(speed);
    if (dist > 0 || double(speed) <= 0) return;
    dropsAround(*this);
    // Its pieces scatter within 45 degrees either side of the x axis, whatever its own direction.
    const int n = 2 + static_cast<int>(std::floor(random(4)));
    for (int k = 0; k < n; ++k) {
        auto* b = world().create<objBrains2>(x, y);
        b->direction = -45 + random(90);
        b->speed = 3;
        // Replaces the longer distance rolled in create; at speed 3 these pieces stop within three
        // steps.
        b->dist = random(9);
    }
    slidingStop(*this);
    slidingWait(*this);
}
void objBrainChunk2::draw() { withShadow(*this); }

void objGuts2::create() {
    slidingCreate(*this, sprGuts2);
    image_speed = 0;
    diradd = spin();
}
void objGuts2::step() {
    if (stopped == 1) return slidingWait(*this);
    dist -= double(speed);
    // The guts roll as they slide, 12 degrees in a step at speed 1.5, one way or the other.
    image_angle += double(speed) * diradd * 8;
    if (dist > 0 || double(speed) <= 0) return;
    dropsAround(*this);
    slidingStop(*this);
}
void objGuts2::draw() { withShadow(*this); }

// ---- debris, shards, sparks and headgear

void objDebris::create() {
    spinning(*this, sprDebris, 0.15);
    // Zero stands for not yet known, because the creator sets the speed only after create has run.
    // The first step with any speed fills it in.
    startspeed = 0;
}
void objDebris::step() {
    if (startspeed == 0) startspeed = speed;
    // White while it flies at its first speed, grey at rest.
    image_blend = merge_colour(c_silver, c_white, startspeed > 0 ? double(speed) / startspeed : 0);
    spinToRest(*this);
}
void objDebris::draw() { withShadow(*this); }

void objShard::create() {
    spinning(*this, sprShard, 0.1);
    image_blend = kCyan;
}
// Shards are not baked; they lie where they stop, drawn faintly with a weaker shadow.
void objShard::step() { spinToRest(*this); }
void objShard::draw() { withShadow(*this, 0.25, 0.5); }

void objTinyShard::create() {
    spinning(*this, sprTinyShard, 0.05 + random(0.05));
    image_blend = c_black;
}
void objTinyShard::step() { spinToRest(*this); }
void objTinyShard::draw() { withShadow(*this, 0.25, 0.5); }

void objSpark1::create() {
    sprite_index = sprSpark1;
    image_speed = 0.3 + random(0.1);
    image_index = 1;
    friction = 0.1;
    depth = kPuffDepth;
}
void objSpark1::animationEnd() { instance_destroy(); }

void objSpark2::create() {
    sprite_index = sprSpark2;
    image_speed = 0;
    // Lives for up to 30 steps and shows a new random frame out of 32 on each.
    life = random(30);
    depth = kPuffDepth;
}
void objSpark2::step() {
    image_index = std::floor(random(32));
    life -= 1;
    if (life <= 0) instance_destroy();
}

void objMaskDrop::create() {
    sprite_index = choose({sprMaskDropFront, sprMaskDropBack});
    friction = 0.1;
    rotspeed = spin() * random(8);
    image_speed = 0;
    image_angle = random(360);
    // The frame is copied once, so a later change of mask doesn't alter a mask already lying on
    // the floor.
    image_index = global.maskindex;
    depth = kPieceDepth;
}
// The turn is tied to the speed, so the mask stops turning as friction stops it, with no reset of
// rotspeed.
void objMaskDrop::step() { image_angle += rotspeed * double(speed); }
void objMaskDrop::draw() { withShadow(*this); }

void objMCHelmet::create() {
    sprite_index = sprMCHelmet;
    friction = 0.1;
    rotspeed = spin() * random(8);
    image_speed = 0;
    image_angle = random(360);
    image_index = choose({0, 1});
    depth = kPieceDepth;
}
void objMCHelmet::step() { image_angle += rotspeed * double(speed); }
void objMCHelmet::draw() { withShadow(*this); }

// ---- water

void objWaterPuddle::create() {
    sprite_index = sprWaterPuddle;
    // irandom includes 11, so twelve frames can come up.
    image_index = irandom(11);
    image_speed = 0;
    image_alpha = 0.5;
    depth = kPoolDepth;
}
// Water doesn't ask keepsBlood and bakes on the first step the surface allows it.
void objWaterPuddle::step() { bakeOrWait(*this, global.surf3, false); }

void objWetSpot::create() {
    sprite_index = sprWetSpot;
    image_speed = 0;
    image_alpha = 0.5;
    depth = kPoolDepth;
}
void objWetSpot::step() { bakeOrWait(*this, global.surf3, false); }

// ---- puffs and marks

void objBloodSmoke::create() {
    sprite_index = sprBloodSmoke;
    image_speed = 0.3;
    depth = kPuffDepth;
}
void objBloodSmoke::animationEnd() { instance_destroy(); }

void objSteam::create() {
    sprite_index = sprSteam;
    image_speed = 0.25;
    image_alpha = 0.6;
    depth = kPuffDepth;
}
void objSteam::animationEnd() { instance_destroy(); }

// A scrap of skin slides to a stop and stays.
void objSkinPiece2::create() {
    sprite_index = sprSkinPiece2;
    image_speed = 0;
    image_index = randomFrame(*this);
    // Friction alone stops the scrap, and nothing bakes it, so it has no step of its own here.
    friction = 0.15;
    depth = kPieceDepth;
}
void objSkinPiece2::draw() { withShadow(*this); }

void objBulletHit::create() {
    sprite_index = sprBulletHit;
    // The mark is a still image; scrGoreShot turns it to the direction of the shot.
    image_speed = 0;
    depth = kSplatDepth;
}

// ---- the extra gore of mask 22

namespace {

// Creates one particle and sets it moving; the pointer comes back so that the caller can change
// more, as goreClosing does with friction. turned also points the sprite along its path.
template <class T>
T* flung(double px, double py, double speed, double direction, bool turned) {
    auto* p = world().create<T>(px, py);
    p->direction = direction;
    p->speed = speed;
    if (turned) p->image_angle = direction;
    return p;
}
// Moving away from (x, y), turned that way.
template <class T>
T* away(double x, double y, double px, double py, double speed, bool turned) {
    // The direction runs from the centre to the starting point: centre (100, 100) and start (100,
    // 90) give 90, straight up.
    return flung<T>(px, py, speed, point_direction(x, y, px, py), turned);
}

// The drops and mist every mask-22 kill starts with.
void goreOpening(double x, double y) {
    for (int k = 0; k < 18; ++k) flung<objBloodDrop2>(x, y, 2 + random(1), random(360), true);
    // Each puff starts within 2 pixels of the centre, and that small offset decides which way it
    // drifts.
    for (int k = 0; k < 6; ++k) away<objBloodSmoke2>(x, y, x - 2 + random(4), y - 2 + random(4), 2 + random(1), true);
}
// The hit mist fanned about `spread`, and the splats.
void goreClosing(double x, double y, double spread) {
    // Twelve puffs leave within 45 degrees either side of spread; the friction rolled in create is
    // replaced by 0.2.
    for (int k = 0; k < 12; ++k) {
        auto* h = flung<objBloodHit>(x - 1 + random(2), y - 1 + random(2), 1 + random(2), spread - 45 + random(90),
                                     true);
        h->friction = 0.2;
    }
    // The roll rounds to 0, 1 or 2, with 1 twice as likely as the others, so there are 2 to 4
    // splats.
    const int n = 2 + static_cast<int>(std::round(random(2)));
    for (int k = 0; k < n; ++k) world().create<objBloodSplat2>(x - 7 + random(14), y - 7 + random(14));
}
void guts(double x, double y, double dir) {
    // Guts leave to one side of dir: for dir 90 they fly between 30 and 70 degrees.
    for (int k = 0; k < 8; ++k) flung<objGuts2>(x, y, 1 + random(1), dir - 20 - random(40), true);
}

}  // namespace

void scrGoreBash(double x, double y, double dir, bool brains, bool skin) {
    if (global.maskindex != 22) return;
    // A bash fans its mist in a random direction; the cut and the shots fan it along dir.
    const double spread = random(360);
    goreOpening(x, y);
    goreClosing(x, y, spread);
    // Skin and brains start 23 pixels behind dir and move on that way: with dir 0 they start at x
    // - 23 and fly toward 180.
    const double px = x + lengthdir_x(23, dir - 180), py = y + lengthdir_y(23, dir - 180);
    if (skin) {
        const int n = 1 + static_cast<int>(std::round(random(1)));
        for (int k = 0; k < n; ++k) away<objSkinPiece2>(x, y, px, py, 1 + random(1), true);
    }
    if (brains) {
        // Half the time there are six small pieces, otherwise one or two chunks, each of which
        // later breaks into 2 to 5 more.
        if (choose({0, 1}) == 0) {
            for (int k = 0; k < 6; ++k) away<objBrains2>(x, y, px, py, 2 + random(1), false);
        } else {
            const int n = 1 + static_cast<int>(std::round(random(1)));
            for (int k = 0; k < n; ++k) away<objBrainChunk2>(x, y, px, py, 1 + random(0.5), false);
        }
    }
}

void scrGoreCut(double x, double y, double dir, bool withGuts) {
    if (global.maskindex != 22) return;
    goreOpening(x, y);
    goreClosing(x, y, dir);
    if (withGuts) guts(x, y, dir);
    // The cut mist drifts along dir but keeps its sprite unturned.
    flung<objBloodCut>(x, y, 1 + random(1), dir, false);
}

void scrGoreShot(double x, double y, double dir, double hitx, double hity, bool head) {
    if (global.maskindex != 22) return;
    goreOpening(x, y);
    // The mark goes where the bullet struck, while the blood comes from (x, y).
    world().create<objBulletHit>(hitx, hity)->image_angle = dir;
    goreClosing(x, y, dir);
    if (!head) return;
    // A head shot scatters pieces in all directions, since each starts at a random offset around
    // the centre.
    for (int k = 0; k < 6; ++k) away<objBrains2>(x, y, x - 2 + random(4), y - 2 + random(4), 2 + random(1), true);
    for (int k = 0; k < 5; ++k)
        away<objSkinPiece2>(x, y, x - 2 + random(4), y - 2 + random(4), 2 + random(1), true);
}

void scrGoreShotgun(double x, double y, double dir, bool skin, double skinx, double skiny, double skindir,
                    bool brains, bool withGuts) {
    if (global.maskindex != 22) return;
    goreOpening(x, y);
    goreClosing(x, y, dir);
    if (brains) {
        const double px = x + lengthdir_x(23, dir - 180), py = y + lengthdir_y(23, dir - 180);
        // The starting points vary by 2 pixels at 23 pixels' distance, so the six pieces spread
        // only a few degrees around the line opposite dir.
        for (int k = 0; k < 6; ++k)
            away<objBrains2>(x, y, px - 2 + random(4), py - 2 + random(4), 2 + random(1), false);
    }
    if (skin)
        for (int k = 0; k < 5; ++k) flung<objSkinPiece2>(skinx, skiny, 1 + random(1), skindir - 20 + random(40), true);
    if (withGuts) guts(x, y, dir);
}

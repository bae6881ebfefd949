// Corpses: they slide to rest, bleed by the kind of death, play the death animation of a few kinds, and
// bake into the corpse floor once their pools have baked.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/snapshot.hpp"
#include "core/store_platform.hpp"
#include "core/surfaces.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Carries a dead body from its creation to its baking into the floor. makeCorpse() sets its pose
// and motion, then step() drives it along one of two paths. Sprites known to specialRow() animate
// by hand through stage, life and image_index, and raise baking when done. The others slide until
// their speed is gone, bleed once through restPools() and restSquirts(), and wait out a 500-step
// count. Both paths lead to tryBake(), repeated each step until it can bake; the boiled body alone
// never asks. The burnt and employee bodies just receive a still pose here.
VM_REGISTER(objDeadBody)
VM_REGISTER(objDeadBurning)
VM_REGISTER(objEmployeeDead)
VM_REGISTER(objEmployeeDeadWall)

namespace {

constexpr double kCorpseDepth = 6;
// Frames are sums of 0.15 or 0.2 and can land a hair below a whole limit. With this tolerance 65
// additions of 0.2 count as 13 and no extra step is run.
constexpr double kEps = 1e-9;

// A count from p to q, each equally likely.
int count(int p, int q) { return p + static_cast<int>(std::floor(random(q - p + 1))); }
double jitter() { return -2 + random(4); }

void pool(double x, double y) { world().create<objBloodPool>(x, y); }
void squirt(double x, double y, double angle) { world().create<objBloodSquirt>(x, y)->image_angle = angle; }

bool isAny(SpriteId s, std::initializer_list<SpriteId> list) {
    for (SpriteId k : list)
        if (s == k) return true;
    return false;
}

// The rest pools of the general death sprites, made once.
void restPools(objDeadBody& c) {
    // A sprite in none of these lists keeps n at 0 and leaves no pool here. The gunshot rows read
    // c.length, so step() must draw it before this call.
    const SpriteId s = c.sprite_index;
    const double a = c.image_angle;
    int n = 0;
    double dist = 0;
    bool xOnly = false;
    if (isAny(s, {sprEBackBlunt, sprEFrontBlunt, sprPoliceBackBlunt, sprPoliceFrontBlunt})) n = count(1, 2), dist = 24;
    else if (s == sprEBackCut) n = count(1, 2), dist = 6;
    else if (isAny(s, {sprEBackShotgun, sprPoliceBackShotgun, sprEFrontShotgun, sprPoliceFrontShotgun,
                       sprEBackMachinegun, sprWaiterDeadShotgun, sprWaiterDeadMachinegun, sprPoliceBackMachinegun,
                       sprEFrontMachinegun, sprPoliceFrontMachinegun}))
        n = count(2, 3), dist = c.length;
    else if (isAny(s, {sprDogDeadCut, sprDogDeadShot, sprDogDeadBlunt})) n = count(1, 2), dist = 2, xOnly = true;
    // Pools lie dist px along the body's angle, each shifted by up to 2 px per axis; the dogs'
    // pools are shifted in x alone.
    for (int i = 0; i < n; ++i)
        pool(c.x + lengthdir_x(dist, a) + jitter(), c.y + lengthdir_y(dist, a) + (xOnly ? 0 : jitter()));
}

// A burst of 2 to 4 squirts: each draws its base angle d, stands `dist` px along it and sprays at `spray(d)`.
template <class Base, class Spray>
void burst(const objDeadBody& c, double dist, Base base, Spray spray) {
    const int n = count(2, 4);
    for (int i = 0; i < n; ++i) {
        // Drawn afresh for each squirt and used twice, so the spray angle stays relative to the
        // side on which that squirt stands.
        const double d = base();
        squirt(c.x + lengthdir_x(dist, d), c.y + lengthdir_y(dist, d), spray(d));
    }
}

// The squirt bursts of the general death sprites, by sprite and exact pose frame.
void restSquirts(objDeadBody& c) {
    const SpriteId s = c.sprite_index;
    // m is the mirror side, 1 or -1; offsets multiplied by it stay on the same side of the drawn
    // body. The frame tests below are exact, so makeCorpse() must be given a whole frame for a
    // pose to match.
    const double f = c.image_index, a = c.image_angle, m = c.image_yscale;
    auto near = [a] { return a - 2 + random(4); };
    // Centres the spray on d: fan(60) gives d - 30 up to d + 30.
    auto fan = [](double w) { return [w](double d) { return d - w / 2 + random(w); }; };
    if (s == sprEBackKicked) {
        burst(c, 0, [] { return 0.0; }, [](double) { return random(360); });
    } else if (s == sprEBackBashed) {
        burst(c, 24, near, fan(200));
    } else if (s == sprEBackSlashed && f == 0) {
        burst(c, 20, near, fan(60));
    } else if (s == sprEBackSlashed && f == 1) {
        burst(c, 6, [a] { return a - 26 + random(52); }, fan(60));
        burst(c, 16, [a] { return a - 16 + random(32); }, fan(60));
    } else if (s == sprEBackBlunt && (f == 6 || f == 13)) {
        burst(c, 24, near, fan(70));
    } else if (s == sprEBackBlunt && f == 14) {
        burst(c, 24, [a, m] { return a + (2 + random(4)) * m; }, [](double d) { return d - random(50); });
    } else if (s == sprEBackBlunt && f == 12) {
        burst(c, 24, near, fan(140));
    } else if (s == sprDogDeadShot && f == 3) {
        burst(c, 8, near, fan(60));
    } else if (s == sprEBackShotgun && f == 2) {
        // With m = 1 the spray runs from a + 70 to a + 130, with m = -1 from a - 110 to a - 50.
        burst(c, 15, [a, m] { return a + 12 * m; }, [a, m](double) { return a + 90 * m - 20 + random(60); });
    } else if (s == sprEBackShotgun && f == 3) {
        burst(c, 19, near, fan(60));
    } else if (s == sprEBackCut && f == 2) {
        burst(c, 19, [a, m] { return a + 12 * m; }, [](double) { return random(360); });
    }
}

// Advances the frame by s while below v, else back to 0.
void loop(objDeadBody& c, double s, double v) {
    // The limit is tested before the addition, so loop(c, 0.15, 7.3) still goes from 7.2 to 7.35
    // and restarts at 0 on the next step: frames 0 to 7 are shown.
    if (c.image_index < v - kEps) c.image_index += s;
    else c.image_index = 0;
}
// Advances the frame by s while below f; from then on the corpse bakes when it can.
void finish(objDeadBody& c, double s, double f) {
    if (c.image_index < f - kEps) c.image_index += s;
    else c.baking = 1;
}

// A pool still touching the body, or a missing surface, just postpones the baking; step() calls
// again on its next run.
void tryBake(objDeadBody& c) {
    if (c.place_meeting(c.x, c.y, obj<objBloodPool>())) return;
    if (global.surfaces != 1 || !surface_exists(global.surf2)) return;
    addToSurface(c, global.surf2, true);
}

// The special death sprites' rows; false for any other sprite.
bool specialRow(objDeadBody& c) {
    const SpriteId s = c.sprite_index;
    const double a = c.image_angle, m = c.image_yscale;
    const bool first = c.stage == 0;
    auto at = [&c](double dist, double ang, double& px, double& py) {
        px = c.x + lengthdir_x(dist, ang);
        py = c.y + lengthdir_y(dist, ang);
    };
    double px = 0, py = 0;
    if (s == sprEBackThroat) {
        if (first) {
            // Runs on the body's first step and reads c.dir, which throatEnd() has set by then.
            c.stage = 1;
            at(19, c.dir, px, py);
            pool(px, py);
        } else if (c.life > 0) {
            // Rounding gives 2 for draws from 1.5 to 2.5, one part in 25, so about 4 squirts fall
            // per 100 steps.
            if (std::round(random(25)) == 2) {
                at(19, a + 12 * m, px, py);
                squirt(px, py, random(360));
            }
            c.life -= 1;
        } else {
            // Until life runs out this sprite keeps the image_speed its execution gave it; here it
            // is halted on whatever frame it has reached.
            c.image_speed = 0;
            c.baking = 1;
        }
        return true;
    }
    const bool special = isAny(s, {sprEBackScissor, sprEDeadDart, sprEBackHeadJerk, sprEBackCracked,
                                   sprEBackShotgunVomit, sprEBackHeadshot, sprEDeadBoiling});
    if (!special) return false;
    if (first) {
        c.stage = 1;
        // Cancels the speed handed over by the execution, since loop() and finish() move the frame
        // themselves and both together would run it too fast.
        c.image_speed = 0;
    }
    if (s == sprEBackScissor || s == sprEDeadDart) {
        if (c.life > 0) {
            c.life -= 1;
            loop(c, 0.15, 7.3);
        } else {
            finish(c, 0.15, 13);
        }
    } else if (s == sprEBackHeadJerk) {
        if (c.life > 0) {
            // Two per step: a life of 100 to 160 lasts 50 to 80 steps here. After that the frames
            // run and the squirts begin.
            c.life -= 2;
        } else {
            finish(c, 0.15, 6);
            if (randomRoundsToTwo(12)) {
                at(21, a, px, py);
                squirt(px, py, a - 30 + random(60));
            }
        }
    } else if (s == sprEBackCracked) {
        if (c.life > 0) {
            c.life -= 1;
            loop(c, 0.15, 3.3);
            if (randomRoundsToTwo(30)) {
                at(22, a, px, py);
                squirt(px, py, a - 20 + random(40));
            }
        } else {
            finish(c, 0.15, 9);
        }
    } else if (s == sprEBackShotgunVomit) {
        finish(c, 0.15, 26);
        // Stage 2 marks the burst as done; without it the pool and the five squirts would come
        // again on each later step. At 0.15 a step from frame 0, frame 19 is passed on step 127.
        if (c.stage == 1 && c.image_index >= 19 - kEps) {
            c.stage = 2;
            at(7, a - m, px, py);
            pool(px, py);
            for (int i = 0; i < 5; ++i) {
                at(7, a - m - 15, px, py);
                squirt(px, py, a + 90 * m - 40 + random(80));
            }
        }
    } else if (s == sprEBackHeadshot) {
        finish(c, 0.2, 19);
        if (c.stage == 1 && c.image_index >= 13 - kEps) {
            c.stage = 2;
            at(40, a, px, py);
            pool(px, py);
            for (int i = 0; i < 5; ++i) {
                at(45, a, px, py);
                squirt(px, py, a - 40 + random(80));
            }
        }
    } else if (s == sprEDeadBoiling) {
        // It stays frozen on its last frame for the rest of the room.
        if (c.life > 0) {
            c.life -= 1;
            loop(c, 0.15, 7.3);
            // Steam stops once life falls to 60, while the loop goes on until life is used up.
            if (c.life > 60 && randomRoundsToTwo(3)) {
                at(21, a, px, py);
                world().create<objSteam>(px, py);
            }
        } else if (c.image_index < 13 - kEps) {
            // Capped at 13 and baking is left alone, so this body never reaches tryBake().
            c.image_index = std::min(13.0, c.image_index + 0.15);
        }
    }
    return true;
}

}  // namespace

void objDeadBody::create() {
    sprite_index = sprEBackBlunt;
    image_speed = 0;
    friction = 0.1;
    image_yscale = choose({-1.0, 1.0});
    depth = kCorpseDepth;
    bled = 0;
    wait = 500;
    life = 100 + random(60);
    // A body rebuilt from a snapshot was counted when it first died, so it must not raise the kill
    // count again.
    if (!snapshot_restoring()) SteamIncStat("Kills", 1);
}

void objDeadBody::step() {
    // The solid switch is on just for this test. A blocked body loses its speed and can therefore
    // bleed in the same step.
    scrMoveSolidOn();
    if (!place_free(x, y)) speed = 0;
    scrMoveSolidOff();
    // Special sprites leave here, so neither the wait nor the bleeding at rest applies to them.
    if (specialRow(*this)) {
        if (baking == 1) tryBake(*this);
        return;
    }
    if (bled == 0 && double(speed) <= 0) {
        bled = 1;
        length = random(24);
        restPools(*this);
        restSquirts(*this);
    }
    // The count also runs during the slide, so a general body can bake from its 500th step on,
    // provided it has bled.
    wait = std::max(0.0, wait - 1);
    if (wait == 0 && bled == 1) tryBake(*this);
}

void objDeadBody::draw() {
    const double f = std::floor(image_index);
    draw_sprite_ext(sprite_index, f, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, f, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

objDeadBody* makeCorpse(double x, double y, SpriteId sprite, double frame, double angle, double direction,
                        double speed) {
    // create() runs first and fills in defaults, so the pose must be written after it. The random
    // mirror side is kept unless the caller changes it.
    auto* c = world().create<objDeadBody>(x, y);
    c->sprite_index = sprite;
    c->image_index = frame;
    c->image_angle = angle;
    c->direction = direction;
    c->speed = speed;
    return c;
}

void objDeadBurning::create() {
    sprite_index = sprBurningGuyDead;
    image_speed = 0;
    depth = kCorpseDepth;
}

void objEmployeeDead::create() {
    sprite_index = sprEmployeeDead;
    image_speed = 0;
    image_angle = random(360);
    depth = kCorpseDepth;
}

void objEmployeeDeadWall::create() {
    sprite_index = sprEmployeeDeadWall;
    image_speed = 0;
    image_index = irandom(11);
    depth = kCorpseDepth;
}

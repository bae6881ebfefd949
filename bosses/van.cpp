/*
 * Runs a boss encounter as a chain of instances, each creating the next: the trigger creates the
 * van, the van creates the boss, and the boss's walking, kneeling and dying forms replace one
 * another. The van's step moves through numbered states, while doorCycle and bossOut decide when
 * the next begins. The stages share global.done, the effector's brus counter and the player's
 * active flag, which holds or frees him between scenes. Collision handlers registered at start-up
 * let the van break panels and doors as it drives in. Some timers advance in draw, so both step
 * and draw must run for the scene to progress.
 */
#include "bosses/van.hpp"

#include <cmath>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "levels/doors.hpp"
#include "levels/explosion.hpp"
#include "levels/mission.hpp"
#include "levels/objectives.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBoss3Spawn)
VM_REGISTER(objVan)
VM_REGISTER(objVanBottom)
VM_REGISTER(objGlassPanelDestroyedH)
VM_REGISTER(objGlassPanelDestroyedV)
VM_REGISTER(objBoss3)
VM_REGISTER(objBoss3Kneel)
VM_REGISTER(objBoss3Dead)

[[maybe_unused]] static const bool kVanBreaksThrough = [] {
    // The bool exists only so that this lambda runs during static initialization. Intact panels
    // pass whole = true and already broken ones false, which later decides whether glass shards
    // and a glass sound join the frame debris.
    auto van = [](Instance& v) -> objVan& { return static_cast<objVan&>(v); };
    register_collision(objVan::type(), objGlassPanelHBroken::type(),
                       [van](Instance& v, Instance& g) { van(v).smashH(g, false); });
    register_collision(objVan::type(), objGlassPanelH::type(), [van](Instance& v, Instance& g) { van(v).smashH(g, true); });
    register_collision(objVan::type(), objGlassPanelVBroken::type(),
                       [van](Instance& v, Instance& g) { van(v).smashV(g, false); });
    register_collision(objVan::type(), objGlassPanelV::type(), [van](Instance& v, Instance& g) { van(v).smashV(g, true); });
    register_collision(objVan::type(), objDoorH2::type(),
                       [van](Instance& v, Instance& d) { van(v).tearDoorH2(static_cast<objDoorV&>(d)); });
    register_collision(objVan::type(), objDoorH::type(),
                       [van](Instance& v, Instance& d) { van(v).tearDoorH(static_cast<objDoorV&>(d)); });
    return true;
}();

namespace {

constexpr double kGunTop = 384, kGunBottom = 448;  // the band of the lobby the rifle covers
// Written to the effector's brus; objBoss3Dead::step does nothing while that is above zero, so
// this also sets the pause before each of its stages.
constexpr double kStatic = 10;

constexpr double kWallTiles = -99;  // the depth of the lobby front the van breaks through

// Null when the room has no effector. Both helpers below check for that: no burst is started, and
// static counts as over, so the death scene still advances.
objEffector* controller() { return world().first<objEffector>(); }

void staticBurst() {
    if (objEffector* fx = controller()) fx->brus = kStatic;
}

bool inStatic() {
    const objEffector* fx = controller();
    return fx && fx->brus > 0;
}

// doorCycle passes false, so the next group can come while a man still burns; bossOut passes true
// and waits for him as well.
bool roomHoldsMen(bool burningToo) {
    return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
           (burningToo && instance_exists(obj<objBurningGuy>()));
}

// A piece of broken glass frame or door flying away from (fromx, fromy).
void debris(double x, double y, double fromx, double fromy) {
    // Both branches are cast to Instance* because the conditional operator needs one common type
    // for the two unrelated pointers.
    Instance* d = (irandom(1) == 0) ? static_cast<Instance*>(world().create<objDebris>(x, y))
                             : static_cast<Instance*>(world().create<objDoorDebris>(x, y));
    d->direction = point_direction(fromx, fromy, x, y);
    d->speed = random(4);
}

void shard(double x, double y, double fromx, double fromy) {
    auto* s = world().create<objShard>(x, y);
    s->direction = point_direction(fromx, fromy, x, y);
    s->speed = random(4);
}

// Keeps the view where it is across a swap of the player.
template <class F>
void keepingView(F&& f) {
    // Only x and y of view 0 are kept. They are written back after f has run, so whatever creating
    // or destroying a player or controller does to the position is undone.
    View& v = world().views()[0];
    const double vx = v.x, vy = v.y;
    f();
    v.x = vx;
    v.y = vy;
}

}  // namespace

// ---- the trigger

void objBoss3Spawn::step() {
    // Waits for global.done to be 1 and the player to be above y 288. The trigger must remove
    // itself: objBoss3Dead sets global.done back to 1 at the end, and a trigger still in place
    // could then send a second van.
    if (global.done != 1) return;
    const objPlayer* p = world().first<objPlayer>();
    if (!p || p->y >= 288) return;
    instance_destroy();
    world().create<objVan>(352, -160);
}

// ---- the van

void objVan::create() {
    // create also runs while a snapshot is being restored. global.done is then left alone, and the
    // early return further down keeps a restore from swapping controllers and taking a new
    // snapshot.
    if (!snapshot_restoring()) global.done = 0;
    state = 0;
    image_speed = 0;
    vspeed = 12;
    for (objDoorV* d : world().all<objDoorV>())
        if (d->is<objDoorH>() || d->is<objDoorH2>()) d->image_angle = 0;
    image_angle = 270;
    image_yscale = 2;
    sprite_index = sprVanOpenDoor;
    image_index = 0;
    sound_play(sndCarThrottle);
    sxeasy_play("Pelarin.mp3");
    brake = 0;
    doorangle = 0;
    reload = 0;
    enemies = 5;
    headdir = 90;
    thrown = 0;
    if (snapshot_restoring()) return;
    // The story controller runs the rest of the visit: no mission check, and the van's own restart.
    World& w = world();
    keepingView([&w] {
        // Position is copied out before the old effector is destroyed. Those already of the house
        // kind are skipped, so they are not replaced by a second one.
        for (objEffector* e : w.all<objEffector>()) {
            if (e->is<objEffectorHouse>()) continue;
            const double ex = e->x, ey = e->y;
            e->instance_destroy();
            w.create<objEffectorHouse>(ex, ey)->amount = 180;
        }
    });
    if (const objPlayer* p = w.first<objPlayer>()) test = p->persistent ? 1 : 0;
    // Must come last: the checkpoint has to hold the new controllers and the van's starting
    // fields, or a restart would return to a half-prepared fight.
    encounter::snapshot();
}

void objVan::keyPressed(int key) {
    if (key == kRestartKey) encounter::restart();
}

void objVan::headPoint() {
    // A fixed offset turned with the van. At image_angle 0 it lies about 25 px right of and 17 px
    // below the origin. headx and heady are only as fresh as the last call, so callers run this
    // first.
    headx = x + lengthdir_x(30.2, 325.8 + image_angle);
    heady = y + lengthdir_y(30.2, 325.8 + image_angle);
}

void objVan::step() {
    if (global.xbox == 1) scrXboxRestart();
    if (boundRestartKeyPressed()) encounter::restart();
    // Runs before the speed check, so it applies to a parked van too. isExactly leaves out kinds
    // derived from objPlayerMouse. The body takes the angle from van to player and slides off that
    // way at 3 px a step.
    for (objPlayerMouse* p : world().all<objPlayerMouse>()) {
        if (!p->isExactly(obj<objPlayerMouse>()) || !place_meeting(x, y, p)) continue;
        const double hit = point_direction(x, y, p->x, p->y);
        auto* c = world().create<objPlayerDead>(p->x, p->y);
        c->sprite_index = sprPBackCar;
        c->image_angle = hit;
        c->speed = 3;
        c->direction = hit;
        p->instance_destroy();
    }
    if (double(speed) > 0) {
        // Starting at y -160 with 12 px a step, the first position past 72 is 80 and the first
        // past 216 is 224. The tiles are deleted again on each step between, until the brake is
        // set.
        if (y > 72 && brake == 0) {
            // The lobby's front wall the van breaks through.
            for (auto [tx, ty] : {std::pair{320.0, 128.0}, {384.0, 128.0}, {320.0, 192.0}})
                world().tile_delete_at(kWallTiles, tx, ty);
        }
        if (y > 216) {
            // brake makes the switch from throttle to skid sound happen once, although this block
            // runs on every step of the skid.
            if (brake == 0) {
                brake = 1;
                sound_play(sndCarSkid);
                audio_stop_sound(sndCarThrottle);
            }
            // Speed falls from 12 by 0.38 a step, so the skid lasts about 32 steps. Both turns
            // scale with speed and fade as it slows: the speeds add up to about 195, which turns
            // the body some 88 degrees, from 270 to about 358, and the heading about 78.
            friction = 0.38;
            direction = double(direction) + 0.4 * double(speed);
            image_angle = double(image_angle) + 0.45 * double(speed);
            image_yscale = 1;
        }
        return;
    }
    const objPlayer* p = world().first<objPlayer>();
    // With no player the van pauses while reload is above zero. At zero it goes on, which is why
    // doorCycle has its own fallback for a missing player.
    if (!p && reload > 0) return;
    // Done once, after the van has stopped, so the grid entry matches the parked position and
    // angle and not a point along the skid.
    if (!solid) {
        global.grid.add_instance(*this, true);
        solid = true;
    }
    // image_speed is 0, so the frame is moved by hand: from 0 to 12 at 0.5 a step takes 24 steps.
    // The bottom half is then created at the same angle, under the van's new top sprite.
    if (state == 0) {
        sprite_index = sprVanOpenDoor;
        image_index = image_index + 0.5;
        if (image_index >= 12) {
            sprite_index = sprVanTop;
            world().create<objVanBottom>(x, y)->image_angle = image_angle;
            state = 1;
        }
    } else if (state == 1) {
        if (!p) return;
        // Three cases by height: strictly inside the band the rifle fires, at or above its top the
        // door cycle runs, and at or below its bottom nothing advances, not even reload. A cycle
        // left halfway resumes at the frame where it stopped.
        if (p->y > kGunTop && p->y < kGunBottom) {
            if (reload > 0) {
                reload -= 1;
                return;
            }
            // The next two steps only count down, so he fires on every third step. The counter is
            // shared with the men's release, so after one jumps out the rifle can stay silent for
            // up to 60 steps.
            reload = 2;
            sound_play(sndM16);
            headPoint();
            const double d = point_direction(headx, heady, p->x, p->y);
            auto* b = world().create<objEBullet>(headx, heady + 9);
            b->direction = d;
            b->speed = 12;
            b->image_angle = d;
        } else if (p->y <= kGunTop) {
            doorCycle(false);
        }
    } else if (state == 3) {
        doorCycle(true);
    } else if (state == 5) {
        bossOut();
    }
}

// One cycle is 63 frames at 0.25 a step, or 252 steps. State 1 runs it for the first group and
// state 3 for the last; lastMen picks the threshold, the throw distance and the state that
// follows.
void objVan::doorCycle(bool lastMen) {
    sprite_index = sprVanDoorsOpen;
    image_index = image_index + 0.25;
    if (image_index >= 63) {
        image_index = 0;
        thrown = 0;
        // Checked only when the cycle wraps, so after the room is cleared the next state can still
        // be most of a cycle away.
        if (!roomHoldsMen(false)) state = lastMen ? 5 : 3;
    }
    // First true at frame 43.25. thrown then blocks a second throw until the wrap clears it.
    if (image_index > 43 && thrown == 0) {
        headPoint();
        if (const objPlayer* p = world().first<objPlayer>()) {
            dir = point_direction(headx, heady, p->x, p->y);
            dist = point_distance(headx, heady, p->x, p->y);
        } else {
            // With no player to aim at, the molotov goes straight up with a distance of 80.
            dir = 90;
            dist = 80;
        }
        auto* m = world().create<objMolotov>(headx + lengthdir_x(10, dir), heady + lengthdir_y(10, dir));
        m->limit = lastMen ? dist + 8 : dist;
        m->speed = 8;
        m->direction = dir;
        thrown = 1;
    }
    // Stands below the throw, so reload delays the men but not the molotov.
    if (reload > 0) {
        reload -= 1;
        return;
    }
    // The first group takes the count from 5 to 3 and the last from 3 to 0. The kind is chosen
    // after the decrement, so 4 gives a shotgun man, 3 and 2 fat men, 1 and 0 shotgun men.
    if (enemies <= (lastMen ? 0 : 3)) return;
    enemies -= 1;
    reload = 60;
    const double ex = x + lengthdir_x(24, image_angle + 90), ey = y + lengthdir_y(24, image_angle + 90);
    // A shotgun man, two fat men, two shotgun men, in the order they jump out.
    const bool fat = enemies == 3 || enemies == 2;
    Instance* e = fat ? static_cast<Instance*>(world().create<objEnemyFat>(ex, ey))
                      : static_cast<Instance*>(world().create<objEnemyPatrol>(ex, ey));
    e->direction = 90;
    if (auto* patrol = dynamic_cast<objEnemyPatrol*>(e)) {
        patrol->sprite_index = sprEWalkShotgun;
        patrol->ammo = 6;
    }
    enemy = e->object_index();
}

void objVan::bossOut() {
    // Needs a living player as well as an empty room. State 6, set at the end, has no branch in
    // step, so this scene is set up once.
    if (!instance_exists(obj<objPlayerMouse>()) || roomHoldsMen(true)) return;
    staticBurst();
    // Remaining fires become marks on the ground and loose weapons are removed under the static,
    // before the boss appears.
    for (objBottleExplosion* f : world().all<objBottleExplosion>()) {
        world().create<objBombGround>(f->x, f->y)->image_angle = random(360);
        f->instance_destroy();
    }
    for (objWeapon* wpn : world().all<objWeapon>()) wpn->instance_destroy();
    world().create<objBoss3>(x + lengthdir_x(24, image_angle + 90), y + lengthdir_y(24, image_angle + 90))->direction =
        90;
    keepingView([] {
        // The player is swapped for a held one with active 0; objBoss3Kneel::draw frees him after
        // the talk. holdPlayer can return null, hence the check.
        if (objPlayerMouseHouse* h = encounter::holdPlayer()) h->active = 0;
    });
    state = 6;
    sxeasy_play("Nokturo.mp3");
}

void objVan::draw() {
    // The hinge, found the same way as the head: at image_angle 0 it is 40 px right of and 22 px
    // below the origin.
    doorx = x + lengthdir_x(45.65, 331.2 + image_angle);
    doory = y + lengthdir_y(45.65, 331.2 + image_angle);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_white, image_alpha);
    if (sprite_index == sprVanTop || sprite_index == sprVanDoorsOpen) {
        draw_sprite_ext(sprVanDoor, 0, doorx, doory, 1, 1, image_angle + doorangle, c_white, 1);
        // The swing advances per draw, not per step: 30 draws of 3 degrees stop at exactly 90.
        if (doorangle < 90) doorangle += 3;
    }
    // This window spans the throw just past frame 43, so he is visible when the molotov leaves.
    if (sprite_index == sprVanDoorsOpen && image_index > 20 && image_index < 48) {
        // The gunner leans out and turns his head to the player, relative to the van.
        if (const objPlayer* p = world().first<objPlayer>())
            headdir = scrRotate(headdir, point_direction(x, y, p->x, p->y) - double(image_angle), 6);
        headPoint();
        draw_sprite_ext(sprBoss3Head, 0, headx, heady, 1, 1, headdir + image_angle, c_white, 1);
    }
}

void objVan::smashH(Instance& panel, bool whole) {
    const double px = panel.x, py = panel.y;
    // Sixteen pieces, 2 px apart, cover offsets 0 to 30. The origin lies above the middle, so they
    // fan downwards: the first, at (0, 4) seen from (16, -8), flies down and left.
    for (int i = 0; i < 16; ++i) {
        if (whole) shard(px + 2 * i, py + 4, px + 16, py - 8);
        debris(px + 2 * i, py + 4, px + 16, py - 8);
    }
    if (whole) sound_play(choose({sndGlass1, sndGlass2}));
    world().create<objGlassPanelDestroyedH>(px, py);
    panel.instance_destroy();
    // Keeps a stronger shake already running, such as the 16 set by tearDoorH.
    global.shake = std::max(global.shake, 8.0);
}

void objVan::smashV(Instance& panel, bool whole) {
    const double px = panel.x, py = panel.y;
    // The burst starts 8 px from the panel on the van's side, so the pieces fly away from the van.
    const double fromx = px < x ? px + 8 : px - 8;
    for (int i = 0; i < 16; ++i) {
        if (whole) shard(px + 3, py + 2 * i, fromx, py + 16);
        debris(whole ? px : px + 3, py + 2 * i, fromx, py + 16);
    }
    if (whole) sound_play(choose({sndGlass1, sndGlass2}));
    world().create<objGlassPanelDestroyedV>(px, py);
    panel.instance_destroy();
    global.shake = std::max(global.shake, 8.0);
}

void objVan::tearDoorH2(objDoorV& door) {
    // The loose door is placed 32 px left of the hinge position and pushed away from the van
    // through the point halfway along; tearDoorH mirrors this to the right.
    auto* o = world().create<objOfficeDoor>(door.x - 32, door.y);
    o->direction = point_direction(x, y, door.x - 16, door.y);
    o->speed = 2;
    o->image_angle = 35;
    door.instance_destroy();
}

void objVan::tearDoorH(objDoorV& door) {
    auto* o = world().create<objOfficeDoor>(door.x, door.y);
    o->direction = point_direction(x, y, door.x + 16, door.y);
    o->speed = 2;
    o->image_angle = -35;
    // Hit on the way in, this also shortens the later opening, which then counts from frame 1 and
    // takes 22 steps instead of 24.
    image_index = 1;
    sound_play(sndBreakDoor);
    global.shake = 16;
    door.instance_destroy();
}

// ---- props

void objVanBottom::create() { sprite_index = sprVanBottom; }
void objGlassPanelDestroyedH::create() { sprite_index = sprGlassPanelDestroyedH; }
void objGlassPanelDestroyedV::create() { sprite_index = sprGlassPanelDestroyedV; }

// ---- the boss

void objBoss3::create() {
    sprite_index = sprBoss3Walk;
    image_speed = 0.06;
    speed = 0.25;
    // Eighty steps at 0.25 px set the length of the walk; bossOut supplies the direction after
    // creation.
    alarm[0] = 80;
}

void objBoss3::alarmEvent(int n) {
    if (n != 0) return;
    // Created before the talk opens because the message call is given the kneeling instance, which
    // outlives this one.
    auto* k = world().create<objBoss3Kneel>(x, y);
    instance_destroy();
    scrGetMessageUniversal(0, k);
}

void objBoss3::draw() {
    // The legs run at twice the body's frame rate.
    drawShadowed(sprBoss3Legs, image_index * 2, x, y, direction);
    drawShadowed(sprite_index, image_index, x, y, direction);
}

void objBoss3Kneel::create() {
    sprite_index = sprBoss3Kneel;
    image_speed = 0;
}

void objBoss3Kneel::step() {
    // Works together with draw: the kneel must reach frame 5, then draw sets active to 1 once the
    // talk is closed, and only then does touching him count. Clearing active again holds the
    // player through the death scene.
    if (image_index < 5) return;
    for (objPlayerMouseHouse* h : world().all<objPlayerMouseHouse>()) {
        if (h->active != 1 || !place_meeting(x, y, h)) continue;
        world().create<objBoss3Dead>(x, y);
        instance_destroy();
        staticBurst();
        h->active = 0;
        return;
    }
}

void objBoss3Kneel::draw() {
    // Moves the kneel by 0.2 a draw, about 25 draws in all. Players are freed only in the other
    // branch, so never while he is still going down.
    if (image_index < 5) image_index = std::min(5.0, double(image_index) + 0.2);
    else if (!encounter::talkOpen())
        for (objPlayer* p : world().all<objPlayer>()) p->active = 1;
    drawShadowed(sprite_index, image_index, x, y, direction);
}

// ---- the end of him

void objBoss3Dead::create() {
    sprite_index = sprBoss3Bash;
    image_speed = 0.25;
    wait = 40;
    direction = 90;
    index = 0;
    // Hidden because this object draws the player's mask itself; the burning stage makes him
    // visible again.
    for (objPlayer* p : world().all<objPlayer>()) p->visible = false;
}

void objBoss3Dead::step() {
    // Holds every stage's counters until the static has passed, so wait does not run down behind
    // it.
    if (inStatic()) return;
    if (sprite_index == sprBoss3Bash) {
        wait -= 1;
        if (wait <= 0) {
            image_index = 0;
            image_speed = 0;
            sprite_index = sprBoss3BreakArm;
            staticBurst();
        }
    } else if (sprite_index == sprBoss3BreakArm) {
        const double was = image_index;
        image_index = std::min(11.0, was + 0.25);
        // Frames advance in exact quarters, so only 8.75 falls inside this window and the sound
        // plays once.
        if (image_index > 8.5 && image_index < 8.8) sound_play(sndNeck);
        if (image_index >= 11) {
            staticBurst();
            sprite_index = sprBoss3Dead;
        }
    } else if (sprite_index == sprBoss3Dead) {
        const double was = index;
        index = std::min(18.0, index + 0.2);
        // Tests for crossing 6 and 10, not for equality, since repeated additions of 0.2 need not
        // land exactly on a whole number. The whole stage takes about 90 steps.
        if ((was < 6 && index >= 6) || (was < 10 && index >= 10)) sound_play(sndLighter);
        if (index >= 18) {
            for (objPlayer* p : world().all<objPlayer>()) {
                // Puts the player where draw has been showing the lighter and mask, so he does not
                // jump when he reappears.
                p->x = x + 18;
                p->y = y - 18;
            }
            staticBurst();
            sprite_index = sprBoss3Burning;
            image_speed = 0.15;
        }
    } else if (sprite_index == sprBoss3Burning) {
        if ((irandom(1) == 0)) {
            const double fx = x - 16 + random(32), fy = y - 16 + random(32);
            auto* f = world().create<objFlameParticle>(fx, fy);
            f->direction = point_direction(x, y, fx, fy);
            f->speed = random(1.5);
        }
        // This stage repeats on every step. The marker must be created before global.done is set
        // below, so that only the first pass makes one.
        if (global.done == 0) world().create<objGoToCar>(x, y);
        for (objPlayer* p : world().all<objPlayer>()) {
            p->active = 1;
            p->visible = true;
        }
        global.done = 1;
        // The swap runs only while a held player exists, and releasePlayer's result is checked for
        // null.
        if (instance_exists(obj<objPlayerMouseHouse>()))
            keepingView([] {
                // Unarmed, free to walk back to the car.
                if (objPlayerMouse* m = encounter::releasePlayer(false)) m->sprite_index = sprPWalkUnarmed;
            });
    }
}

void objBoss3Dead::animationEnd() {
    // One hit per loop of the bash animation, which keeps playing during static but is silent
    // then.
    if (sprite_index == sprBoss3Bash && !inStatic()) sound_play(sndHitWall);
}

void objBoss3Dead::draw() {
    if (sprite_index == sprBoss3Burning) draw_sprite_ext(sprBoss3Ash, image_index, x, y, 1, 1, direction, c_white, 1);
    drawShadowed(sprite_index, image_index, x, y, direction);
    const double mask = global.maskindex;
    if (sprite_index == sprBoss3Bash) {
        // The mask follows the rounded frame: 0 gives 8 px, 1 gives 7 and later ones 6, so at
        // frame 0.75 it sits 7 px above him.
        const double f = std::round(double(image_index));
        addx = f <= 0 ? 8 : f <= 1 ? 7 : 6;
        draw_sprite_ext(sprMasks, mask, x, y - addx, 1, 1, 90, c_white, 1);
    } else if (sprite_index == sprBoss3BreakArm) {
        draw_sprite_ext(sprMasks, mask, x + (image_index < 9 ? 16 : 17), y - 9, 1, 1, 90, c_white, 1);
    } else if (sprite_index == sprBoss3Dead) {
        draw_sprite_ext(sprPlayerLighter, index, x + 18, y - 18, 1, 1, 325, c_white, image_alpha);
        draw_sprite_ext(sprMasks, mask, x + 18, y - 18, 1, 1, 235, c_white, 1);
    }
}

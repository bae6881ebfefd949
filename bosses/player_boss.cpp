// The protagonist as boss. His entry takes the fight's checkpoint, so a death by his club restarts from his
// walk in; his death pays nothing.
#include "bosses/player_boss.hpp"

#include <algorithm>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/core_globals.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/elevator.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/janitors.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Plays the fight as a chain of states in the boss's step, then hands its ending to
// objPlayerBikerKick. The biker changes form along the way: seated at the desk, held as a story
// biker during the talk, playable for the fight, held again after the cut, and finally replaced by
// the kick object. Each change destroys one instance and creates another at the same place. The
// kick object drives the fallen boss directly through his state, sprite and frame, and at the end
// completes the level and creates a playable biker again.
VM_REGISTER(objPlayerBoss)
VM_REGISTER(objPlayerBikerKick)

namespace {

constexpr double kWalkInStop = 80;
constexpr double kReach = 12;

bool boxOpen() { return encounter::talkOpen(); }

void shadowed(SpriteId s, double f, double x, double y, double xs, double ys, double a) {
    draw_sprite_ext(s, f, x + 1, y + 1, xs, ys, a, c_black, 0.5);
    draw_sprite_ext(s, f, x, y, xs, ys, a, c_white, 1);
}

// Only the two horizontal kinds are touched. Locking also swings them shut by setting the angle to
// 0; unlocking leaves the angle as it is.
void lockDoors(double solid) {
    for (objDoorV* d : world().all<objDoorV>())
        if (d->isKind(obj<objDoorH>()) || d->isKind(obj<objDoorH2>())) {
            d->solid = solid != 0;
            if (solid != 0) d->image_angle = 0;
        }
}

// Every biker in the fight (story form included) made a story biker that waits (or walks, with `active`).
void holdBikers(double active) {
    for (objPlayerBiker* b : world().all<objPlayerBiker>()) {
        // Position and facing are copied before the destroy because the new biker needs them.
        const double bx = b->x, by = b->y, d = b->dir;
        b->instance_destroy();
        auto* h = world().create<objPlayerBikerHouse>(bx, by);
        h->dir = d;
        h->sprite_index = sprBoss2Walk;
        h->active = active;
    }
}

}  // namespace

void objPlayerBoss::create() {
    sprite_index = sprPWalkUnarmed;
    image_speed = 0;
    state = 0;
    global.maskindex = 0;
    maskon = 1;
    global.maskon = 1;
    legindex = 0;
    sxeasy_stop();
    sxeasy_play("Pelarin.mp3");
    encounter::snapshot();
}

void objPlayerBoss::keyPressed(int key) {
    if (key == kRestartKey || key == keyCode(global.restartkey)) encounter::restart(true);
}

// Tests the cleaver from the attacker's side, 16 pixels ahead of him. Returns true once the boss
// has gone to state 5, and step must then do nothing more.
bool objPlayerBoss::cutByCleaver() {
    for (objPlayer* p : world().all<objPlayer>()) {
        if (p->sprite_index != sprBoss2AttackCleaver ||
            !p->place_meeting(p->x + lengthdir_x(16, p->dir), p->y + lengthdir_y(16, p->dir), this))
            continue;
        pdir = point_direction(p->x, p->y, x, y);
        scrCleaverCutBlood(x, y, pdir);
        direction = pdir;
        sprite_index = sprPKneel;
        // With friction 0.25 this slide lasts 12 steps; state 5 waits for it to end.
        speed = 3;
        image_index = 0;
        friction = 0.25;
        sound_play(choose({sndCut1, sndCut2}));
        // He slides away from the cut but is drawn facing back towards it.
        image_angle = direction - 180;
        sound_play(sndDoorHit);
        sound_play(sndHit);
        // This destroys the playable bikers, and p may be one of them, so p is not used past this
        // point.
        holdBikers(0);
        maskon = 0;
        auto* m = world().create<objMaskDrop>(x, y);
        m->direction = direction - 20 + random(90);
        m->speed = 3;
        state = 5;
        return true;
    }
    return false;
}

namespace {
// While the biker sits at the desk the view eases to the man coming for him.
void easeViewTo(const Instance& b) {
    View& v = world().views()[0];
    // A tenth of the remaining gap each step: 100 pixels off moves the view 10, then 9, and so on.
    v.x += (b.x - (v.x + v.w / 2)) * 0.1;
    v.y += (b.y - (v.y + v.h / 2)) * 0.1;
    const double cx = room_width() / 2, cy = room_height() / 2;
    // The tilt grows with distance from the room's centre and is zero straight along either axis.
    // At 160 pixels on a bearing of 45 it is -1.
    v.angle = -0.00625 * point_distance(cx, cy, b.x, b.y) * geo::dsin(2 * point_direction(cx, cy, b.x, b.y));
}
}  // namespace

void objPlayerBoss::step() {
    if (global.xbox == 1) scrXboxRestartDead();
    if (instance_exists(obj<objPlayerBikerHack>()) && !boxOpen()) easeViewTo(*this);
    legindex = double(speed) > 0 ? legindex + double(speed) / 4 : 0;
    if (state == 0) {
        const objPlayerBikerHack* hack = world().first<objPlayerBikerHack>();
        // He comes from above, y growing downwards: with the desk biker at y 300 he walks until y
        // reaches 220. With no desk biker the walk is skipped, but the doors are still locked.
        if (hack && y < hack->y - kWalkInStop) {
            vspeed = 1;
            image_index += 0.15;
            direction = 270;
            return;
        }
        vspeed = 0;
        direction = 270;
        // Replacing the desk biker also ends the view easing at the top of step, which runs only
        // while one exists.
        for (objPlayerBikerHack* h : world().all<objPlayerBikerHack>()) {
            const double hx = h->x, hy = h->y;
            h->instance_destroy();
            auto* b = world().create<objPlayerBikerHouse>(hx, hy);
            b->sprite_index = sprBoss2Walk;
            b->active = 0;
        }
        lockDoors(1);
        state = 1;
        return;
    }
    if (state == 1) {
        scrGetMessageUniversal(1.0, this);
        state = 2;
        return;
    }
    // Tested before the charge, so if cleaver and club would both land in one step, the cleaver
    // wins.
    if ((state == 2 || state == 3) && cutByCleaver()) return;
    if (state == 2) {
        // The held biker stays held until the box closes; meanwhile the view eases to a point 24
        // pixels ahead of him.
        if (boxOpen()) {
            if (const objPlayerBikerHouse* b = world().first<objPlayerBikerHouse>()) {
                View& v = world().views()[0];
                const double tx = b->x + lengthdir_x(24, b->dir), ty = b->y + lengthdir_y(24, b->dir);
                v.x += (tx - (v.x + v.w / 2)) * 0.1;
                v.y += (ty - (v.y + v.h / 2)) * 0.1;
                const double cx = room_width() / 2, cy = room_height() / 2;
                v.angle = -0.00625 * point_distance(cx, cy, b->x, b->y) *
                          geo::dsin(2 * point_direction(cx, cy, b->x, b->y));
            }
            return;
        }
        // Runs on the first step after the talk; later steps find no held biker left to convert.
        for (objPlayerBikerHouse* h : world().all<objPlayerBikerHouse>()) {
            const double hx = h->x, hy = h->y, d = h->dir;
            h->instance_destroy();
            auto* b = world().create<objPlayerBiker>(hx, hy);
            b->dir = d;
        }
        objGolfBag* bag = world().first<objGolfBag>();
        if (!bag) return;
        if (point_distance(x, y, bag->x, bag->y) > kReach) {
            direction = point_direction(x, y, bag->x, bag->y);
            // Six steps from rest to full speed. The speed is kept when he takes the club, so the
            // charge starts at a run.
            speed = std::min(3.0, double(speed) + 0.5);
            image_index += double(speed) * 0.1;
            return;
        }
        sound_play(sndPickupWeapon);
        bag->image_index = 1;
        sprite_index = sprPWalkClub;
        image_index += double(speed) * 0.1;
        state = 3;
        return;
    }
    if (state == 3) {
        objPlayer* p = world().first<objPlayer>();
        if (!p) {
            state = 4;
            return;
        }
        // Adds a push to his present motion instead of turning him outright, so he swings wide
        // when the player dodges. The cap below keeps the pushes from building past 3.
        motion_add(point_direction(x, y, p->x, p->y), 0.5);
        if (double(speed) > 3) speed = 3;
        image_index += double(speed) * 0.1;
        if (point_distance(x, y, p->x, p->y) < kReach) {
            if (sprite_index == sprPWalkClub) {
                sprite_index = sprPAttackClub;
                image_speed = 0.5;
                sound_play(choose({sndSwing1, sndSwing2}));
            }
            global.my_id = id;
            scrPlayerDieMelee(*this);
            state = 4;
        }
        return;
    }
    if (state == 4) {
        // He coasts to a stop, in nine steps from full speed.
        friction = 0.35;
        image_speed = double(speed) * 0.1;
        return;
    }
    if (state == 5) {
        image_speed = 0;
        if (double(speed) > 0) return;
        if (image_index < 4) {
            // The clamp lands exactly on 4, which ends the kneeling after about 27 steps. Until
            // then the biker stays inactive.
            image_index = std::min(4.0, image_index + 0.15);
            return;
        }
        // Repeated every step until the biker touches the kneeling boss, when the kick object
        // takes his place. The state stays 5, since the kick waits for that value before it lands.
        for (objPlayerBikerHouse* h : world().all<objPlayerBikerHouse>()) h->active = 1;
        if (Instance* b = instance_place(x, y, obj<objPlayerBiker>())) {
            const double bx = b->x, by = b->y;
            b->instance_destroy();
            world().create<objPlayerBikerKick>(bx, by);
        }
    }
}

void objPlayerBoss::animationEnd() {
    image_speed = 0;
    if (sprite_index == sprPAttackClub) {
        sprite_index = sprPWalkClub;
        // Mirrors the body across his facing; legs and mask are drawn unmirrored.
        image_yscale = -image_yscale;
    }
}

void objPlayerBoss::draw() {
    draw_set_blend_mode(bm_add);
    draw_circle_colour(x, y, 48 + random(6), make_colour_hsv(0, 0, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
    // Once down, he is turned by image_angle, which the cut sets opposite to his slide, and has no
    // separate legs.
    const bool down = sprite_index == sprPKneel || sprite_index == sprPStomped;
    const double facing = down ? image_angle : direction;
    if (!down) shadowed(sprLegs, legindex, x, y, 1, 1, facing);
    shadowed(sprite_index, image_index, x, y, image_xscale, image_yscale, facing);
    if (maskon != 1) return;
    draw_sprite_ext(sprMasks, global.maskindex, x + 1, y + 1, 1, 1, facing, c_black, 0.25);
    draw_sprite_ext(sprMasks, global.maskindex, x, y, 1, 1, facing, c_white, 1);
}

// ---- the kick and the stamp

void objPlayerBikerKick::create() {
    sprite_index = sprMCKick;
    image_speed = 0;
    state = 0;
    legindex = 0;
    if (const objPlayerBoss* b = world().first<objPlayerBoss>()) direction = point_direction(x, y, b->x, b->y);
    image_angle = direction;
    global.executionx = x;
    global.executiony = y;
}

void objPlayerBikerKick::step() {
    objPlayerBoss* boss = world().first<objPlayerBoss>();
    if (state == 0) {
        image_index = std::min(9.0, image_index + 0.2);
        // The foot lands at frame 5. Moving the boss to state 6 makes this happen once, and as his
        // own step has no branch for 6, he just slides and lies there.
        if (image_index >= 5 && boss && boss->state == 5) {
            boss->sprite_index = sprPStomped;
            sound_play(sndDoorHit);
            boss->image_angle = boss->direction = point_direction(x, y, boss->x, boss->y);
            boss->speed = 3;
            boss->depth = 1;
            boss->friction = 0.25;
            // Frame 0 has to hold until the stamp, which uses it to tell that it has not landed
            // yet.
            boss->image_index = 0;
            boss->state = 6;
        }
        if (image_index >= 9) {
            state = 1;
            sprite_index = sprBoss2Walk;
        }
        return;
    }
    if (state == 1) {
        if (!boss) return;
        image_index += 0.15;
        legindex += 0.25;
        // Aimed afresh each step, because the boss may still be sliding.
        direction = image_angle = point_direction(x, y, boss->x, boss->y);
        speed = 1;
        // At one pixel a step he cannot step across this two-pixel range without being caught in
        // it.
        if (point_distance(x, y, boss->x, boss->y) < 2) {
            speed = 0;
            state = 2;
            scrGetMessageUniversal(3.0, this);
            legindex = 0;
        }
        return;
    }
    if (boxOpen()) return;
    // True on the first step after the line closes, so the stamp starts from frame 0 once.
    if (sprite_index != sprBikerKick) {
        sprite_index = sprBikerKick;
        image_index = 0;
    }
    image_index = std::min(9.0, image_index + 0.25);
    if (image_index >= 5 && boss) {
        // Frame 5 comes after 20 steps. Moving the boss to frame 1 marks the stamp as landed, so
        // sound, shake and blood come once; his frames then run on to 3 and stop, well before the
        // stamp ends at 9.
        if (boss->image_index == 0) {
            boss->image_index = 1;
            sound_play(sndPunch);
            sound_play(sndHit);
            global.shake = 8;
            const double bx = boss->x + lengthdir_x(21, boss->image_angle) - 1 + random(2);
            const double by = boss->y + lengthdir_y(21, boss->image_angle) - 1 + random(2);
            // Between three and five squirts; n is drawn once, before the loop, not again at each
            // pass.
            for (int i = 0, n = 3 + static_cast<int>(random(3)); i < n; ++i) world().create<objBloodSquirt>(bx, by);
            for (int i = 0; i < 4; ++i) {
                auto* m = world().create<objBloodSmoke>(bx, by);
                m->direction = m->image_angle = random(360);
                m->speed = random(3);
            }
        }
        if (boss->image_index < 3) boss->image_index = std::min(3.0, boss->image_index + 0.25);
    }
    if (image_index < 9) return;
    // Reached once, as the object destroys itself below.
    global.done = 1;
    world().create<objLevelComplete>(x, y);
    for (objElevator* e : world().all<objElevator>()) e->valid = 1;
    world().create<objPlayerBiker>(x, y);
    lockDoors(0);
    instance_destroy();
}

void objPlayerBikerKick::draw() { shadowed(sprite_index, image_index, x, y, 1, 1, direction); }

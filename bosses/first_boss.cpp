// The first boss: his spawner, the fight, the knock-downs, the plea and the execution.
#include "bosses/first_boss.hpp"

#include <cmath>
#include <vector>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "enemies/path_grid.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/objectives.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBoss1Spawn)
VM_REGISTER(objBoss1)
VM_REGISTER(objBoss1Down)
VM_REGISTER(objBoss1Die)
VM_REGISTER(objBossChair)
VM_REGISTER(objBossJacket)
VM_ON_COLLISION(objBoss1, objBullet, &objBoss1::hitByBullet)

// The developer boss room is entered with its floors clear, so the fight begins at its start.
[[maybe_unused]] static const bool kDevRoomCode = [] {
    register_room_code("rmDevBoss", [] { global.done = 1; });
    return true;
}();

namespace {

// Frames are advanced by sums of 0.125 to 0.3, so that twenty additions of 0.2 count as 4.
constexpr double kEps = 1e-6;
constexpr double kContact = 16;  // the blow and the disarm
constexpr double kFinish = 12;   // walking onto the lying boss

// The talk keys of his room.
constexpr double kKeyOpening = 0, kKeyPlea = 1;

bool bareHanded(SpriteId s) { return s == sprPWalkUnarmed || s == sprPAttackPunch; }

// The held weapon flung from 8 px to the player's left, forward and a little to that side.
void dropHeldWeapon(const objPlayer& p, int weapon) {
    // Start point and flight share one side: with dir 0 the weapon starts 8 px up the screen and
    // heads between 70 and 110 degrees, at a speed of 1 to 3.
    const double side = p.dir + 90;
    throwWeapon(p.x + lengthdir_x(8, side), p.y + lengthdir_y(8, side), weapon, p.ammo, p.dir + 70 + random(40),
                1 + random(2));
}

}  // namespace

// ---- the spawner

void objBoss1Spawn::create() {
    sprite_index = sprBoss1Walk;
    image_speed = 0.15;
    visible = false;
}

void objBoss1Spawn::roomStart() {
    if (global.done != 1) return;
    World& w = world();
    // The story controller runs the whole fight: it draws the talks and applies no mission check.
    for (objEffector* e : w.all<objEffector>()) {
        if (e->is<objEffectorHouse>()) continue;
        const double ex = e->x, ey = e->y;
        e->instance_destroy();
        w.create<objEffectorHouse>(ex, ey);
    }
    // The way out on the left is shut for the fight; the bars elsewhere open.
    for (objDoorV* d : w.all<objDoorV>()) {
        // Only doors left of x 80 close: one at 79 is made solid and turned to angle 0, one at 80
        // is left alone.
        if (d->x >= 80) continue;
        d->solid = true;
        d->image_angle = 0;
    }
    for (objGate* g : w.all<objGate>()) {
        g->image_index = 1;
        g->solid = false;
    }
    const double sx = x, sy = y;
    instance_destroy();
    w.create<objBossChair>(sx, sy);
    w.create<objBoss1>(sx + 8, sy + 16);
    w.create<objBossJacket>(sx - 24, sy)->image_angle = 170 + random(20);
}

// ---- the boss

void objBoss1::create() {
    // Counts down across instances, since each knock-down hands energie - 1 to objBoss1Down and
    // the boss who gets up takes it back: 2, then 1, then 0, and a boss who falls at 0 stays down.
    energie = 2;
    state = 0;
    wait = 30;
    hit = 0;
    bullets = bulldir = 0;
    // Not unaware, so that no heard shot sends him along a route of the ordinary enemies.
    alert = 1;
    sprite_index = sprBoss1Walk;
    mask_index = sprMask;
    image_speed = 0;
    image_index = std::floor(random(sprite_get_number(sprite_index)));
    direction = 0;
    my_path.set_smooth(true);
    my_path.set_precision(2);
    scrInitPathFinding();
}

void objBoss1::restartKey() { encounter::restart(); }

void objBoss1::keyPressed(int key) {
    if (key == kRestartKey) restartKey();
}

// Runs one state branch a step, so the fight begins on the step after releasePlayer. The player is
// looked up anew each step because the talk swaps his instance.
void objBoss1::step() {
    objPlayer* p = world().first<objPlayer>();
    if (!p) {
        speed = 0;
        // No branch below matches this value and nothing here sets it back, so the fight only
        // resumes through a reload.
        state = encounter::kPlayerGone;
    }
    // The early return suspends contact, chase and the polled restart for the whole taunt. From
    // frame 0 with image_speed 0, 27 steps of 0.15 reach the cap at 4 and the 28th brings the walk
    // back.
    if (sprite_index == sprBoss1Taunt) {
        // A route being walked goes on under the taunt.
        if (image_index < 4 - kEps) image_index = std::min(4.0, image_index + 0.15);
        else sprite_index = sprBoss1Walk;
        speed = 0;
        return;
    }
    if (boundRestartKeyPressed()) restartKey();
    if (global.xbox == 1) scrXboxRestart();

    if (state == 0) {
        if (encounter::fadedIn()) {
            sxeasy_play("Pelarin.mp3");
            encounter::openTalk(kKeyOpening, *this);
            // The state moves on before the snapshot, with the box already open, so a reload
            // resumes inside the talk and does not open it twice.
            state = 1;
            encounter::snapshot();
        }
    } else if (state == 1) {
        if (!encounter::talkOpen()) {
            state = 2;
            encounter::releasePlayer();
        }
    } else if (state == 2 && p) {
        if (!fight(*p)) return;
        chase(*p);
    }
}

// The contact of the fight; false when it ends the step.
bool objBoss1::fight(Instance& player) {
    auto& p = static_cast<objPlayer&>(player);
    if (point_distance(x, y, p.x, p.y) >= kContact) return true;
    if (scrIsSwinging(p.sprite_index)) {
        sound_play(sndKnifeWall);
        global.exposed = 0;
        p.release = 0;
        // The pose decides whether there is a weapon to lose, so setting it to unarmed after the
        // throw keeps a later swing from throwing a second one.
        if (!bareHanded(p.sprite_index)) {
            dropHeldWeapon(p, scrCurrentWeapon());
            p.sprite_index = sprPWalkUnarmed;
        }
        // The first disarm stops him for a taunt, which gives the player time to get away. With
        // hit at 2 a swing still wards off the blow on this step, but he goes on chasing at once,
        // and a player who is within reach and not swinging on the next step is struck.
        if (hit < 2) {
            sprite_index = sprBoss1Taunt;
            image_index = 0;
            hit = 2;
            return false;
        }
        return true;
    }
    if (sprite_index == sprBoss1Walk) {
        sprite_index = sprBoss1Attack;
        image_index = 0;
    }
    image_speed = 0.25;
    speed = 0;
    global.my_id = id;
    scrPlayerDieMelee(*this);
    return false;
}

// While the view is clear wait stays at 0, so he re-aims every step at speed 3. When blocked he
// sets wait to 20, follows one route for 20 steps and decides again on the 21st.
void objBoss1::chase(const Instance& p) {
    if (wait > 0) {
        wait -= 1;
    } else {
        // This mask serves only the sight test and the route request. It must be put back on both
        // branches, because collision tests on him use whatever mask is current.
        mask_index = sprWeaponMask;
        if (scrCollisionLineDouble(*this, x, y, p.x, p.y, 4, obj<objSolid>(), obj<objFurniture>()) == 0) {
            path_end();
            direction = point_direction(x, y, p.x, p.y);
            speed = 3;
        } else {
            wait = 20;
            path_end();
            speed = 0;
            // The goal is a random point within 32 px of the player on each axis: for a player at
            // x 200, somewhere from 168 to 232. If no route is found he stands still until the
            // next decision.
            const double tx = p.x - 32 + random(64), ty = p.y - 32 + random(64);
            if (global.grid.path(my_path, x, y, tx, ty, true)) path_start(my_path, 2.5);
        }
        mask_index = sprMask;
    }
    if (sprite_index == sprBoss1Walk && (speed > 0 || path.running()))
        image_index = std::fmod(image_index + 0.3, sprite_get_number(sprBoss1Walk));
}

void objBoss1::animationEnd() {
    if (sprite_index != sprBoss1Attack) return;
    sprite_index = sprBoss1Walk;
    image_speed = 0;
    speed = 0;
}

void objBoss1::hitByBullet(objBullet&) {
    // One handler call counts every bullet in him at this moment: a shotgun's pellets arrive together.
    World& w = world();
    const std::vector<Instance*> in = instance_place_list(x, y, obj<objBullet>());
    bullets = 0;
    bulldir = 0;
    for (Instance* i : in) {
        auto& b = static_cast<objBullet&>(*i);
        auto* puff = w.create<objSmokeHit>(b.x, b.y);
        puff->direction = double(b.direction) - 170 + random(10);
        puff->speed = 1;
        puff->image_xscale = puff->image_yscale = 0.8 + random(0.2);
        bulldir += b.direction;
        bullets += 1;
        if (b.caliber == 0) b.instance_destroy();
    }
    if (bullets >= 2) {
        auto* down = w.create<objBoss1Down>(x, y);
        down->direction = bulldir / bullets;
        down->image_angle = down->direction;
        down->speed = 1;
        down->energie = energie - 1;
        // From the second knock-down on he lies on frame 1, the frame objBoss1Down::step asks for
        // before it lets the player finish him early.
        if (energie <= 1) down->image_index = 1;
        if (energie <= 0) {
            down->dead = 1;
            down->wait = 90;
        }
        instance_destroy();
    } else if (bullets == 1 && hit == 0) {
        // A single bullet costs him nothing. It brings one taunt per instance, and none once a
        // disarm has set hit to 2; a boss who got up is a new instance with hit back at 0.
        sprite_index = sprBoss1Taunt;
        image_index = 0;
        hit = 1;
    }
}

void objBoss1::draw() {
    draw_set_blend_mode(bm_add);
    draw_circle_colour(x, y, 48 + random(6), make_colour_rgb(30, 30, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
    // The legs go under the body and run at twice its frame, so body frame 1.5 asks for leg frame
    // 3.
    if (sprite_index == sprBoss1Walk) drawShadowed(sprEFatLegs, 2 * image_index, x, y, direction);
    drawShadowed(sprite_index, image_index, x, y, direction);
    // The shotguns on the floor are the way to bring him down.
    auto arrow = [](const objWeapon& wpn) {
        draw_sprite_ext(sprArrow, 0, wpn.x, wpn.y - 8 + 4 * geo::dcos(2 * wpn.dir), 1, 1, 0, c_white, 1);
    };
    for (objWeapon* wpn : world().all<objWeapon>()) {
        const double f = std::floor(wpn->image_index);
        if (wpn->is<objSpecificWeapon>() || f == 1 || f == 6) arrow(*wpn);
    }
}

// ---- knocked down

void objBoss1Down::create() {
    sprite_index = sprBoss1Shot;
    image_index = 0;
    image_speed = 0;
    // The starting speed of 1 is used up in 10 steps. wait runs during the slide too, so of 60
    // frames about 50 are spent lying still.
    friction = 0.1;
    dead = 0;
    wait = 60;
}

void objBoss1Down::step() {
    objPlayer* p = world().first<objPlayer>();
    // Captures p by reference, so after the swap below it measures from the newly made combat
    // player.
    auto near = [&] { return p && point_distance(x, y, p->x, p->y) < kFinish; };
    if (sprite_index == sprBoss1Beg) {
        if (!encounter::talkOpen()) {
            encounter::releasePlayer();
            p = world().first<objPlayer>();
            if (near()) {
                execute(*p);
                return;
            }
        }
        image_index += 0.125;
        // Frames 0 to 3 play once; then the loop runs from 4 to 7.25, and the next sum, 7.375,
        // goes back to 4.
        if (image_index > 7.3 + kEps) image_index = 4;
        return;
    }
    scrMoveSolidOn();
    if (!place_free(x + hspeed, y + vspeed)) speed = 0;
    scrMoveSolidOff();
    if (wait > 0) wait -= 1;
    if (speed != 0) return;
    if (wait <= 0) {
        if (sprite_index == sprBoss1Shot && dead == 1) {
            sprite_index = sprBoss1Beg;
            image_index = 0;
            encounter::openTalk(kKeyPlea, *this);
            return;
        }
        if (sprite_index == sprBoss1Shot) {
            sprite_index = sprBoss1GetUp;
            image_index = 0;
        } else if (sprite_index == sprBoss1GetUp) {
            image_index += 0.2;
            if (image_index >= 5 - kEps) {
                World& w = world();
                auto* b = w.create<objBoss1>(x, y);
                b->energie = energie;
                b->direction = image_angle;
                b->wait = 30;
                // State 2 skips the fade-in and the opening talk, which belong to his first
                // appearance.
                b->state = 2;
                instance_destroy();
            }
        }
    } else if (sprite_index == sprBoss1Shot && std::floor(image_index) == 1 && near()) {
        // Reached while he still has frames to lie: the second and the final knock-down can be
        // ended before he gets up or begs, but the first, on frame 0, cannot.
        execute(*p);
    }
}

void objBoss1Down::execute(objPlayer& p) {
    global.executionx = p.x;
    global.executiony = p.y;
    // The position is stored and the weapon thrown before the player is destroyed, since both read
    // his fields.
    if (!bareHanded(p.sprite_index)) dropHeldWeapon(p, scrCurrentWeaponExt(p, p.sprite_index));
    p.instance_destroy();
    auto* die = world().create<objBoss1Die>(x, y);
    die->image_angle = image_angle;
    die->maskindex = global.maskindex;
    instance_destroy();
}

void objBoss1Down::draw() { drawShadowed(sprite_index, image_index, x, y, image_angle); }

// ---- the execution

const ExecutionKind& objBoss1Die::kind() const {
    static const ExecutionKind k = [] {
        ExecutionKind e;
        e.name = "objBoss1Die";
        e.sprite = sprBoss1Finish;
        e.frameSpeed = 0.15;
        e.endFrame = 29;
        ExecutionStage blow;
        blow.frame = 13;
        blow.sounds = {sndHit};
        blow.squirts = {.count = 2, .extra = 3, .dist = 24};
        blow.smokes = {.count = 4, .dist = 24};
        e.stages.push_back(blow);
        e.pool = 24;
        e.corpse = sprBoss1Dead;
        e.walk = sprPWalkUnarmed;
        e.push = PushOut::None;
        e.scores = false;
        e.label = nullptr;
        // The player who walked up was destroyed in execute, so the one who comes out of the
        // execution takes his mask from the globals.
        e.afterEnd = [](objExecution&, objDeadBody&, objPlayer& player) {
            player.maskon = global.maskon;
            player.maskindex = global.maskindex;
        };
        return e;
    }();
    return k;
}

// ---- props

void objBossChair::create() {
    sprite_index = sprBossChair;
    image_speed = 0;
}

void objBossJacket::create() {
    sprite_index = sprBossJacket;
    image_speed = 0;
}

// The cleaver boss: at his computer, the walk-in and talk, the fight cycle, the throw, the pry, the
// knock-downs and the crawl to the club finish.
#include "bosses/cleaver_boss.hpp"

#include <cmath>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "levels/objectives.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBoss2)
VM_REGISTER(objCleaver)
VM_REGISTER(objBoss2Pry)
VM_REGISTER(objBoss2GetUp)
VM_REGISTER(objBoss2Crawl)
VM_REGISTER(objBoss2Corpse)
VM_ON_COLLISION(objCleaver, objSolid, &objCleaver::hitWall)

// Both kinds of horizontal door take a cleaver alike.
[[maybe_unused]] static const bool kCleaverIntoDoors = [] {
    // The cast holds because both horizontal door types are handled as objDoorV, the type
    // hitDoor() takes.
    auto hit = [](Instance& self, Instance& door) { static_cast<objCleaver&>(self).hitDoor(static_cast<objDoorV&>(door)); };
    register_collision(objCleaver::type(), objDoorH::type(), hit);
    register_collision(objCleaver::type(), objDoorH2::type(), hit);
    return true;
}();

namespace {

// Slack for frame comparisons, since a frame number built up from fractions can land a hair under
// the whole frame it should reach.
constexpr double kEps = 1e-6;
constexpr double kOrbit = 70;      // his distance from the player while circling
constexpr double kCloseCut = 32;   // a player nearer than this is cut at once
constexpr double kCycle = 700;     // steps of a fight cycle
constexpr double kWalkInY = 320;   // the player is walked in down to this height
constexpr double kFinish = 14;     // the club finish's reach
constexpr double kKeyOpening = 0, kKeyCrawling = 1;

// Keeps a hand-advanced frame inside the sprite: with 8 frames, 7.9 + 0.25 becomes 0.15. The test
// for zero frames avoids fmod by zero, which would give NaN.
double wrapFrame(double frame, SpriteId s) {
    const double n = sprite_get_number(s);
    return n > 0 ? std::fmod(frame, n) : frame;
}

// A new fighting boss at (x, y), his orbit starting where he stands.
objBoss2* risesAt(double x, double y, double energie, double facing) {
    // These values have to be set after creation, because create() puts him at the computer with
    // energie 2. The orbit angle runs from the player to him, so his first target lies on his own
    // side of the player.
    auto* b = world().create<objBoss2>(x, y);
    b->state = 3;
    b->energie = energie;
    b->direction = facing;
    if (const objPlayer* p = world().first<objPlayer>()) b->pdir = point_direction(p->x, p->y, x, y);
    b->wait = kCycle;
    return b;
}

// The end of the fight, however he died: the doors he locked open again, the way to the car, the level done.
void fightOver(double x, double y) {
    unlockHorizontalDoors();
    for (objDoorV* d : world().all<objDoorV>()) d->solid = false;
    world().create<objGoToCar>(x, y);
    global.done = 1;
}

// Every player stands as a story player holding the club.
void holdWithClub() {
    for (objPlayer* p : world().all<objPlayer>()) {
        p->sprite_index = sprPWalkClub;
        p->maskon = 1;
        p->active = 0;
    }
}

}  // namespace

// At angle 0 the offset is 14 px toward 135 degrees, about 9.9 px left and 9.9 px up. fetch()
// walks him to this point, and the pry's successors are created on it, so he doesn't jump between
// stages.
void boss2PryPoint(double x, double y, double angle, double& px, double& py) {
    px = x + lengthdir_x(14, angle + 135);
    py = y + lengthdir_y(14, angle + 135);
}

// ---- the boss

void objBoss2::create() {
    // Enough for one knock-down he gets up from: clubbed() turns 2 into a rise with 1, and a blow
    // at 1 makes him crawl. At 1 he also drips blood in step().
    energie = 2;
    state = 0;
    wait = kCycle;
    attack = 0;
    diradd = 1;
    turnwait = 0;
    vol = 1;
    handed = 0;
    // Aware from the start, so that no heard shot sends him along the ordinary enemies' routes.
    alert = 1;
    // The mask is fixed apart from the sprite, so switching between walking, cutting and dodging
    // doesn't change what he collides with. With image_speed 0 the walking frames are advanced by
    // hand.
    sprite_index = sprBoss2Walk;
    mask_index = sprMask;
    image_speed = 0;
    direction = 90;
    if (const objPlayer* p = world().first<objPlayer>()) pdir = point_direction(p->x, p->y, x, y);
}

void objBoss2::roomStart() { ammo = 0; }

void objBoss2::restartKey() { encounter::restart(); }

void objBoss2::keyPressed(int key) {
    if (key == kRestartKey) restartKey();
}

// The flag must be set before the destruction, because destroy() reads it to tell a change of
// stage from his death.
void objBoss2::handOn() {
    handed = 1;
    instance_destroy();
}

// Killed as an ordinary enemy is (a bullet, a swing while he circles), he still ends the fight.
void objBoss2::destroy() {
    // Without a player there is nobody to open the way for, so his end then leaves doors and
    // mission as they are.
    if (handed == 1 || !instance_exists(obj<objPlayer>())) return;
    fightOver(x, y);
}

// The order matters: the restart keys are read before the return for a missing player, so they
// work after the player's death, and the blade is tested before the stage runs.
void objBoss2::step() {
    objPlayer* p = world().first<objPlayer>();
    if (!p) {
        speed = 0;
        state = encounter::kPlayerGone;
    }
    if (global.xbox == 1) scrXboxRestart();
    // A chance of 1 in 120 a step, once he has been knocked down.
    if (energie == 1 && irandom(119) == 0)
        world().create<objBloodSplat>(x - 10 + random(20), y - 10 + random(20));
    if (boundRestartKeyPressed()) restartKey();
    // The blade kills on any step in which the attack sprite is showing and his mask, moved 6 px
    // forward, overlaps the player. The return keeps the stages below from using a player who has
    // just been killed.
    if (p && sprite_index == sprBoss2AttackCleaver &&
        place_meeting(x + lengthdir_x(6, direction), y + lengthdir_y(6, direction), p)) {
        global.my_id = id;
        scrPlayerDieMelee(*this);
        state = encounter::kPlayerGone;
        speed = 0;
        return;
    }
    if (turnwait > 0) turnwait -= 1;
    if (!p) return;
    if (state == 0) sits(*p);
    else if (state == 1) walkIn();
    else if (state == 2) {
        if (!encounter::talkOpen()) {
            // wait still holds the full 700 from create(), since the stages before this one don't
            // touch it. An orbit angle of 270 puts his first target straight below the player.
            state = 3;
            pdir = 270;
            encounter::releasePlayer(false);
        }
    } else if (state == 3) fight(*p);
    else if (state == 4) fetch(p);
}

void objBoss2::sits(Instance& p) {
    // The volume falls from 1 to 0 in about 527 steps (1 / 0.0019) and is clamped there, so a
    // player who stays hidden longer can't push it negative.
    vol = std::max(0.0, vol - 0.0019);
    sxeasy_setVolume(vol);
    sprite_index = sprBoss2Computer;
    direction = 0;
    image_index = wrapFrame(image_index + 0.25, sprite_index);
    // Any solid or door on the line to the player keeps him seated; the rest of the method runs
    // once, on the first clear view.
    if (scrCollisionLineDouble(*this, x, y, p.x, p.y, 4, obj<objSolid>(), obj<objDoorV>()) != 0) return;
    state = 1;
    sprite_index = sprBoss2Walk;
    image_index = 0;
    y -= 4;
    direction = 90;
    encounter::holdPlayer();
    sxeasy_stop();
    sxeasy_play("Pelarin.mp3");
    // Taken last, so that the snapshot already has him risen in state 1 and the player held.
    encounter::snapshot();
}

// Moves the players straight down 2 px a step, without a collision test. From y 201 that takes 60
// steps and ends at 321. A step that moved somebody still counts as not in, so the talk opens one
// step later.
void objBoss2::walkIn() {
    bool in = true;
    for (objPlayer* q : world().all<objPlayer>()) {
        q->active = 0;
        if (q->y >= kWalkInY) continue;
        in = false;
        q->y += 2;
        q->legdir = 270;
        q->image_index += 0.17;
        q->legindex += 0.25;
    }
    if (!in) return;
    encounter::openTalk(kKeyOpening, *this);
    state = 2;
}

// Starts a swing, which lasts until animationEnd() clears attack. Meanwhile fight() aims at the
// player himself instead of the orbit. The scheduled cuts are loud, the close-range one is silent.
void objBoss2::cut(bool loud) {
    sprite_index = sprBoss2AttackCleaver;
    image_index = 0;
    image_speed = 0.35;
    attack = 1;
    if (loud) sound_play(choose({sndSwing1, sndSwing2}));
}

// Tries the two axes separately, so a wall that blocks one still lets him slide along the other.
// The y test uses the x just reached, which keeps him out of corners.
void objBoss2::moveToward(double tx, double ty, double by) {
    const double d = point_direction(x, y, tx, ty);
    const double nx = x + lengthdir_x(by, d);
    if (place_free(nx, y)) x = nx;
    const double ny = y + lengthdir_y(by, d);
    if (place_free(x, ny)) y = ny;
}

void objBoss2::fight(Instance& p) {
    // Repeated every step of the fight, so a door that has swung open is shut and solid again at
    // once. fightOver() has to undo this.
    for (objDoorV* d : world().all<objDoorV>()) {
        d->image_angle = 0;
        d->solid = true;
    }
    wait -= 1;
    // The marks are compared for equality, so wait must stay a whole number and start above 515.
    // From 700, he draws the cleaver after 185 steps and cuts 15 steps later; the second pair
    // follows 200 steps on.
    if (wait == 515 || wait == 315) {
        sprite_index = sprBoss2WalkCleaver;
        sound_play(sndDrawKnife);
    } else if (wait == 500 || wait == 300) {
        cut(true);
    } else if (wait == 16) {
        sprite_index = sprBoss2WalkCleaver;
    } else if (wait == 1) {
        sprite_index = sprBoss2Throw;
        image_index = 1;
        image_speed = 0.35;
        sound_play(sndDrawKnife);
        state = 4;
        // From here wait no longer counts down: above 0 it means that the cleaver is still in his
        // hand.
        wait = 100;
        return;
    }
    // With the cleaver drawn he stands still until the next mark, neither circling nor dodging,
    // which announces the cut.
    if (sprite_index == sprBoss2WalkCleaver || sprite_index == sprBoss2Throw) return;
    if (sprite_index == sprBoss2Walk && place_meeting(x, y, obj<objWeaponThrow>())) {
        sprite_index = sprBoss2Dodge;
        image_index = 0;
        image_speed = 0.5;
    }
    // Remembered here because the close cut below can replace the dodge sprite. He then loses the
    // dodge speed in this step but still gets the extra orbit turn.
    const bool dodging = sprite_index == sprBoss2Dodge;
    if (dodging) attack = 0;
    // The target is the player during a swing, otherwise the orbit point: with the player at x 200
    // and pdir 0 it is x 270 at the same height. A close cut begun below changes the target from
    // the next step on.
    targetx = attack == 1 ? p.x : p.x + lengthdir_x(kOrbit, pdir);
    targety = attack == 1 ? p.y : p.y + lengthdir_y(kOrbit, pdir);
    dist = point_distance(x, y, targetx, targety);
    if (attack == 0 && point_distance(x, y, p.x, p.y) < kCloseCut) cut(false);
    // Circling, he slows as he nears the target: 1 px a step at 10 px, 3 from 30 px on. In a swing
    // the speed runs from 3 to 4, reaching 4 at 10 px.
    myspeed = std::min(3 * attack + 0.1 * dist, 3 + attack);
    if (sprite_index == sprBoss2Dodge) myspeed = 6;
    if (sprite_index == sprBoss2Walk) image_index = wrapFrame(image_index + 0.1 * myspeed, sprite_index);
    direction = point_direction(x, y, p.x, p.y);
    lastx = x;
    lasty = y;
    moveToward(targetx, targety, myspeed);
    // An unchanged rounded position means something blocks him, so he circles the other way. The
    // 20 steps of turnwait keep him from flipping back and forth against the same wall.
    if (std::round(x) == std::round(lastx) && std::round(y) == std::round(lasty) && turnwait <= 0) {
        diradd = -diradd;
        turnwait = 20;
    }
    // One degree at 70 px moves the target about 1.2 px a step, well within his speed. A dodge
    // makes it three degrees, about 3.7 px, which his dodge speed of 6 can follow.
    pdir += diradd;
    if (dodging) pdir += 2 * diradd;
}

void objBoss2::fetch(Instance* p) {
    if (sprite_index == sprBoss2Throw) {
        if (p) direction = point_direction(x, y, p->x, p->y);
        // The throw starts at frame 1 and gains 0.35 a step, so the cleaver leaves at 2.05.
        // Setting wait to 0 lets go of just one, although later steps still show frames past 2.
        if (image_index >= 2 - kEps && wait > 0) {
            sound_play(sndThrow);
            auto* c = world().create<objCleaver>(x + lengthdir_x(16, direction), y + lengthdir_y(16, direction));
            c->direction = direction;
            c->speed = 10;
            wait = 0;
        }
        return;
    }
    objCleaver* c = world().first<objCleaver>();
    // He sets off once the throw animation has ended and the cleaver has come to rest, whether
    // stuck or slowed by friction.
    if (sprite_index != sprBoss2Walk || !c || c->speed > 0) return;
    double tx = c->x, ty = c->y;
    if (c->bounced == 0) boss2PryPoint(c->x, c->y, c->image_angle, tx, ty);
    direction = point_direction(x, y, tx, ty);
    // The step is capped at the remaining distance so that he can't overshoot and jitter around
    // the point.
    moveToward(tx, ty, std::min(3.0, point_distance(x, y, tx, ty)));
    image_index = wrapFrame(image_index + 0.3, sprite_index);
    if (point_distance(x, y, tx, ty) >= 5) return;
    if (c->bounced == 0) {
        // Position, angle and energie are copied before the cleaver and he himself are destroyed.
        // The pry object stands at the cleaver, not at his feet, because its animation is placed
        // by the blade.
        auto* pry = world().create<objBoss2Pry>(c->x, c->y);
        pry->image_angle = c->image_angle;
        pry->energie = energie;
        c->instance_destroy();
        handOn();
        return;
    }
    c->instance_destroy();
    speed = 0;
    // The orbit resumes from the side he is standing on, and the new cycle runs its full 700
    // steps.
    if (p) pdir = point_direction(p->x, p->y, x, y);
    wait = kCycle;
    state = 3;
}

// Back to walking, image_speed must be 0 again, or the animation would run on top of the frames
// fight() and fetch() advance by hand.
void objBoss2::animationEnd() {
    if (sprite_index == sprBoss2AttackCleaver) {
        sprite_index = sprBoss2Walk;
        image_speed = 0;
        attack = 0;
    } else if (sprite_index == sprBoss2Throw || sprite_index == sprBoss2Dodge) {
        sprite_index = sprBoss2Walk;
        image_speed = 0;
    }
}

void objBoss2::draw() {
    draw_set_blend_mode(bm_add);
    // Additive blending makes the circle a faint, flickering glow that fades to nothing at its
    // black rim. The normal mode must be restored before the sprites are drawn.
    draw_circle_colour(x, y, 48 + random(6), make_colour_rgb(30, 30, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
    if (sprite_index != sprBoss2Computer) drawShadowed(sprBikerLegs, 2 * image_index, x, y, direction);
    drawShadowed(sprite_index, image_index, x, y, direction);
    // The boss draws these arrows himself, so they mark the weapons while he is an objBoss2 and
    // vanish in his other stages. They bob between 4 and 12 px above each weapon.
    for (objWeapon* wpn : world().all<objWeapon>())
        draw_sprite_ext(sprArrow, 0, wpn->x, wpn->y - 8 + 4 * geo::dcos(2 * wpn->dir), 1, 1, 0, c_white, 1);
}

// ---- the thrown cleaver

void objCleaver::create() {
    sprite_index = sprCleaver;
    image_speed = 0;
    bounced = 0;
}

void objCleaver::step() {
    if (speed > 0) image_angle += 23;
    // Speed isn't tested, so touching the cleaver is deadly even when it lies still or sticks in a
    // wall.
    if (objPlayer* p = world().first<objPlayer>(); p && place_meeting(x, y, p)) {
        global.my_id = id;
        scrPlayerDieMelee(*this);
    }
}

// A resting cleaver is ignored, so one stuck against a wall doesn't strike it again. Since bounced
// is never cleared, a cleaver that sticks after a bounce is still picked up rather than pried out.
void objCleaver::hitWall(objSolid& wall) {
    if (speed <= 0) return;
    double a = image_angle;
    // At a heavy wall the blade turns square to it, judged by the half of the room it is in: right
    // 0, left 180, top 90, bottom 270. At other solids it keeps the angle its spin had reached.
    if (wall.is<objWallHeavyV>()) a = x > room_width() / 2 ? 0 : 180;
    else if (wall.is<objWallHeavyH>()) a = y < room_height() / 2 ? 90 : 270;
    image_angle = a;
    move_contact_solid(a, 5 * double(speed));
    // The pry mask is worn for one test, whether he would have room to work here. The empty mask
    // afterwards gives the cleaver its sprite's own shape back.
    mask_index = sprBoss2PryMask;
    const bool cramped = place_meeting(x, y, obj<objSolid>());
    mask_index = SpriteId{};
    if (cramped) {
        sound_play(sndKnifeWall);
        move_bounce_solid();
        // Thrown at 10 it rebounds at 5 and, losing 0.5 a step, stops after about 10 steps, when
        // fetch() lets him go for it.
        speed = double(speed) / 2;
        friction = 0.5;
        bounced = 1;
    } else {
        sound_play(sndHitWall);
        speed = 0;
        global.shake = 2;
    }
}

void objCleaver::hitDoor(objDoorV& door) {
    if (speed <= 0) return;
    const double a = y < room_height() / 2 ? 90 : 270;
    image_angle = a;
    // Moves up to the door, then 2 px further so that the blade sits in the wood. There is no test
    // for room here, and bounced stays as it was, so a direct hit has to be pried out.
    move_contact(a, speed, door.object_index());
    x += lengthdir_x(2, a);
    y += lengthdir_y(2, a);
    speed = 0;
    global.shake = 2;
    sound_play(sndHitWall);
}

void objCleaver::draw() { drawShadowed(sprite_index, image_index, x, y, image_angle); }

// ---- prying the cleaver out

void objBoss2Pry::create() {
    sprite_index = sprBoss2Pry;
    image_index = 1;
    image_speed = 0.15;
}

void objBoss2Pry::step() {
    const objPlayer* p = world().first<objPlayer>();
    if (!p || p->sprite_index != sprPAttackClub) return;
    // The blow lands where the player's own mask, moved 16 px ahead, meets him. clubbed() destroys
    // this object, so one swing can't count twice.
    const double hx = p->x + lengthdir_x(16, p->dir), hy = p->y + lengthdir_y(16, p->dir);
    if (p->place_meeting(hx, hy, this)) clubbed(*p);
}

void objBoss2Pry::clubbed(const Instance& player) {
    const auto& p = static_cast<const objPlayer&>(player);
    World& w = world();
    sound_play(sndHit);
    sound_play(sndHitWall);
    global.shake = 5;
    double px, py;
    boss2PryPoint(x, y, image_angle, px, py);
    Instance* down;
    if (energie >= 2) {
        auto* g = w.create<objBoss2GetUp>(px, py);
        g->image_angle = point_direction(p.x, p.y, px, py);
        g->energie = energie - 1;
        down = g;
    } else {
        auto* c = w.create<objBoss2Crawl>(px, py);
        // He keeps the cleaver's angle, on which the shift at the start of the crawl depends.
        c->image_angle = image_angle;
        down = c;
        auto* helmet = w.create<objMCHelmet>(px, py);
        helmet->sprite_index = sprHelmetBroken;
        helmet->direction = image_angle + (p.left == 1 ? 1 : -1) * (70 + random(40));
        helmet->speed = 2 + random(1);
        auto* blade = w.create<objMCHelmet>(px, py);
        blade->sprite_index = sprCleaverDrop;
        blade->direction = image_angle - 70 + random(40);
        blade->speed = 1 + random(0.5);
    }
    const double away = point_direction(p.x, p.y, down->x, down->y);
    for (int i = 0; i < 4; ++i) {
        auto* d = w.create<objBloodDrop>(down->x + lengthdir_x(8, away) - 3 + random(6),
                                         down->y + lengthdir_y(8, away) - 3 + random(6));
        d->sprite_index = sprBloodSplatSmall;
        d->image_xscale = d->image_yscale = 1 - random(0.2);
        d->direction = away;
        d->speed = 2 + random(4);
    }
    // The count of 2 to 4 is drawn once, in the loop's initialiser; in the condition it would be
    // drawn anew on each pass.
    for (int i = 0, n = 2 + irandom(2); i < n; ++i) {
        auto* d = w.create<objBloodDrop>(down->x, down->y);
        d->direction = away;
        d->speed = 1 + random(5);
    }
    for (int i = 0; i < 3; ++i) {
        auto* m = w.create<objBloodSmoke>(down->x + lengthdir_x(16, away), down->y + lengthdir_y(16, away));
        m->image_xscale = m->image_yscale = 1.2 - random(0.2);
        m->image_angle = away - 20 + random(40);
        m->direction = m->image_angle;
        m->speed = 2 + random(1);
        m->friction = 0.15;
    }
    instance_destroy();
}

// Nobody struck him in time: he is back in the fight with energie unchanged, facing directly away
// from where the blade was stuck.
void objBoss2Pry::animationEnd() {
    double px, py;
    boss2PryPoint(x, y, image_angle, px, py);
    risesAt(px, py, energie, image_angle + 135);
    instance_destroy();
}

void objBoss2Pry::draw() { drawShadowed(sprite_index, image_index, x, y, image_angle); }

// ---- knocked down

void objBoss2GetUp::create() {
    sprite_index = sprBoss2GetUp2;
    image_index = 0;
    image_speed = 0;
    wait = 100;
}

void objBoss2GetUp::step() {
    if (wait > 0) {
        wait -= 1;
        return;
    }
    // After the 100 steps of waiting, the five frames take 20 more (5 / 0.25), so he is replaced
    // after 120 steps.
    image_index = std::min(5.0, image_index + 0.25);
    if (image_index < 5 - kEps) return;
    risesAt(x, y, energie, image_angle);
    instance_destroy();
}

void objBoss2GetUp::draw() { drawShadowed(sprite_index, image_index, x, y, image_angle); }

// ---- crawling

void objBoss2Crawl::create() {
    sprite_index = sprBoss2CrawlStart;
    image_index = 0;
    image_speed = 0;
    wait = 30;
}

// The fall plays after 30 steps and takes 54 more to pass frame 8. wait keeps falling during the
// talk, so after a long one the finish is open at once.
void objBoss2Crawl::step() {
    wait -= 1;
    if (wait <= 0) {
        const bool talking = encounter::talkOpen();
        if (!talking) image_index += 0.15;
        if (sprite_index == sprBoss2CrawlStart && image_index > 8) {
            const double a = image_angle;
            // Moves him about 14 px further along the diagonal from the cleaver to the pry point:
            // at 90 that is left and down. The exact comparisons work for the square angles
            // hitWall() and hitDoor() assign; other angles get no shift.
            const double sx = a == 0 || a == 90 ? -10 : a == 180 || a == 270 ? 10 : 0;
            const double sy = a == 0 || a == 270 ? -10 : a == 90 || a == 180 ? 10 : 0;
            x += sx;
            y += sy;
            sprite_index = sprBoss2Crawl;
            image_index = 0;
            encounter::openTalk(kKeyCrawling, *this);
            holdWithClub();
        }
        speed = 0;
        direction = image_angle + 90;
        if (encounter::talkOpen()) return;
        // The talk is over but the story player still stands: control goes back, and the returned
        // player gets the club sprite, without which the finish below can't start.
        if (instance_exists(obj<objPlayerMouseHouse>())) {
            encounter::releasePlayer();
            for (objPlayerMouse* p : world().all<objPlayerMouse>()) p->sprite_index = sprPWalkClub;
        }
        if (sprite_index == sprBoss2Crawl) {
            image_index = wrapFrame(image_index, sprite_index);
            const double f = image_index;
            // He moves only on these frames, where speed is set again after being cleared above,
            // so the crawl comes in pulls rather than a glide.
            if ((f > 0 && f < 3) || (f > 5 && f < 9) || f > 12) speed = 0.5;
            // If the spot 16 px ahead is blocked he turns 10 degrees a step until it is free.
            if (speed > 0 && !place_free(x + lengthdir_x(16, direction), y + lengthdir_y(16, direction))) {
                image_angle += 10;
                direction = image_angle + 90;
            }
        }
    }
    if (wait > -100) return;
    objPlayer* p = world().first<objPlayer>();
    if (!p || p->sprite_index != sprPWalkClub || point_distance(x, y, p->x, p->y) >= kFinish) return;
    // The player's position is saved before he is destroyed, since the execution object takes the
    // place of both men.
    global.executionx = p->x;
    global.executiony = p->y;
    p->instance_destroy();
    auto* club = world().create<objPClubBoss2>(x, y);
    club->image_angle = image_angle + 90;
    club->maskindex = global.maskindex;
    instance_destroy();
}

// ---- his body in a later scene

void objBoss2Corpse::create() {
    sprite_index = sprBoss2Corpse;
    image_index = 0;
    image_speed = 0;
}

// Leaving state 1 doesn't stop the animation here; animationEnd() does, so the loop runs out
// instead of freezing midway.
void objBoss2Corpse::step() {
    if (state == 1) image_speed = 0.25;
}

void objBoss2Corpse::animationEnd() {
    if (state != 1) image_speed = 0;
}

// The janitors: the one mopping and the one vacuuming, who each say a line to the first protagonist; the
// two at the biker's last job, their computer that settles the ending, and the two in the hideout.
#include "story/janitors.hpp"

#include <algorithm>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "player/scripted_actions.hpp"
#include "story/final_dialogue.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objJanitorClean)
VM_REGISTER(objJanitorVacuum)
VM_REGISTER(objJanitorNotice)
VM_REGISTER(objJanitorFlee)
VM_REGISTER(objJanitorComputer)
VM_REGISTER(objJanitor)
VM_REGISTER(objJanitorGolvikDie)
VM_REGISTER(objBikerKillTavrin)

// A door he runs into swings open for him.
[[maybe_unused]] const bool kFleeThroughDoors =
    (register_collision(objDoorV::type(), objJanitorFlee::type(),
                        [](Instance& d, Instance& o) { static_cast<objDoorV&>(d).touchJanitor(o); }),
     true);

namespace {

constexpr double kSpeakRange = 80;
// The vacuuming janitor sees the ledge through the window to his right, from the horizontal up to this.
constexpr double kWindowAngle = 15;
constexpr double kPauseAfterLine = 15;
constexpr double kAnimation = 0.085;

// Drawn over its shadow, which lies a pixel right and down.
void drawWithShadow(const Instance& i) {
    draw_sprite_ext(i.sprite_index, i.image_index, i.x + 1, i.y + 1, i.image_xscale, i.image_yscale, i.image_angle,
                    c_black, 0.5);
    draw_sprite_ext(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
                    i.image_blend, i.image_alpha);
}

}  // namespace

// The caller passes its own field, so the level is kept from one step to the next, and the gain is
// set again only when the level moves. The fade down is slow and the way back quick: from 1 to
// 0.35 takes about 65 steps at 0.01, the return about 13 at 0.05. It has to be called each step
// for the fade to run on.
void janitorDuck(double& vol) {
    if (encounter::talkOpen()) {
        if (vol > 0.35) {
            vol -= 0.01;
            sxeasy_setVolume(vol);
        }
    } else if (vol < 1) {
        vol += 0.05;
        sxeasy_setVolume(vol);
    }
}

// ---- mopping

void objJanitorClean::create() {
    sprite_index = sprJanitorClean;
    image_speed = kAnimation;
    smirked = 0;
    vol = 1;
    // Back from a shop, the job's building is empty.
    if (global.revisit == 1) instance_destroy();
}

void objJanitorClean::step() {
    if (smirked == 0) {
        const objPlayer* p = world().first<objPlayer>();
        if (p && point_distance(x, y, p->x, p->y) < kSpeakRange) {
            // The player is not held: his walk does nothing while the box is open.
            scrGetMessageUniversal(0.0, this);
            smirked = 1;
        }
    }
    // Goes on after the box has closed, since that is when the music climbs back to full. Before
    // the line vol is 1, so there would be nothing to do.
    if (smirked == 1) janitorDuck(vol);
}

void objJanitorClean::draw() { drawWithShadow(*this); }

// ---- vacuuming

void objJanitorVacuum::create() {
    sprite_index = sprJanitorVacuum;
    image_speed = kAnimation;
    smirked = 0;
    state = 0;
    wait = 0;
    vol = 1;
}

// Directions count counterclockwise from the right, so only a player to the right and level or
// slightly above passes. One 40 px right and 5 px up is at about 7 degrees and is seen; 5 px down
// instead reads about 353 and is not.
bool objJanitorVacuum::walkerInSight() const {
    const objPlayer* p = world().first<objPlayer>();
    return p && point_distance(x, y, p->x, p->y) < kSpeakRange &&
           point_direction(x, y, p->x, p->y) < kWindowAngle;
}

// The scene moves from state 0 to 1 to 2, and both the wait for the box and the pause advance only
// while the walker is in sight. Clearing the walkers' active flag as the line opens and setting it
// again in finish() brackets that stretch. Without a player the whole step is skipped, the music
// fade included.
void objJanitorVacuum::step() {
    if (!instance_exists(obj<objPlayer>())) return;
    if (smirked == 0 && walkerInSight()) {
        if (state == 0) {
            for (objPWalkWindow* w : world().all<objPWalkWindow>()) w->active = 0;
            // The line is drawn by a story controller, already faded in.
            for (objEffector* e : world().all<objEffector>()) {
                // The position is copied first because the old controller is destroyed before its
                // replacement is created at the same spot.
                const double ex = e->x, ey = e->y;
                e->instance_destroy();
                world().create<objEffectorHouse>(ex, ey)->amount = 180;
            }
            scrGetMessageUniversal(1.0, this);
            state = 1;
            wait = kPauseAfterLine;
        }
        if (state == 1 && !encounter::talkOpen()) {
            // Counts only once the box is closed: 15 steps bring wait to 0 and the next one calls
            // finish().
            if (wait > 0)
                wait -= 1;
            else
                finish();
        }
    }
    // Stands outside the scene's block so that the music still recovers after smirked has become
    // 1.
    janitorDuck(vol);
}

void objJanitorVacuum::finish() {
    state = 2;
    for (objPWalkWindow* w : world().all<objPWalkWindow>()) w->active = 1;
    // Back to the fight's controller, its letterbox withdrawing, without moving the camera.
    encounter::handBackController(x, y);
    // Closes the block in step() for good, so coming back into sight does not open the line again.
    smirked = 1;
}

void objJanitorVacuum::draw() { drawWithShadow(*this); }

// ---- the biker's last chapter

namespace {

// Distances in pixels. The first belongs to objJanitorNotice; the others are objJanitor's, who
// turns to the biker within 120, talks within 60 and, once the other one is down, is killed within
// 22.
constexpr double kNoticeRange = 220;
constexpr double kTalkRange = 60;
constexpr double kTurnRange = 120;
constexpr double kKillRange = 22;

bool boxOpen() { return encounter::talkOpen(); }

// The view's centre a tenth of the way to (px, py), tilted by where (ox, oy) stands from the room's centre.
void panTo(double px, double py, double ox, double oy) {
    View& v = world().views()[0];
    // Each step covers a tenth of the gap that is left, so 100 px become 90, then 81: the view
    // glides and slows as it arrives. It must be called every step to get there.
    v.x += (px - (v.x + v.w / 2)) * 0.1;
    v.y += (py - (v.y + v.h / 2)) * 0.1;
    const double cx = room_width() / 2, cy = room_height() / 2;
    // The tilt grows with the distance from the room's centre and vanishes straight along either
    // axis. At 160 px and 45 degrees it is -0.00625 * 160 * 1, or -1 degree.
    v.angle = -0.00625 * point_distance(cx, cy, ox, oy) * geo::dsin(2 * point_direction(cx, cy, ox, oy));
}

void setStoryPlayersActive(double a) {
    for (objPlayerBikerHouse* h : world().all<objPlayerBikerHouse>()) h->active = a;
}

// The attack is recognised by the player's sprite alone. His mask is tried `ahead` pixels along
// the way he faces, so a target in front of him is hit before the two overlap.
bool cleaverReaches(const Instance& target, double ahead) {
    for (objPlayer* p : world().all<objPlayer>())
        if (p->sprite_index == sprBoss2AttackCleaver &&
            p->place_meeting(p->x + lengthdir_x(ahead, p->dir), p->y + lengthdir_y(ahead, p->dir), &target))
            return true;
    return false;
}

}  // namespace

// The blood lands beyond the one cut, as p points away from the biker: drops around a point 8 px
// on, smoke around one 16 px on.
void scrCleaverCutBlood(double x, double y, double p) {
    World& w = world();
    const double ox = x + lengthdir_x(8, p), oy = y + lengthdir_y(8, p);
    // The random part adds 0 to 2, which makes 10 to 12 drops in all. The first 8 are small splats
    // with their own scale and a higher least speed; the others keep the look their create() gave
    // them.
    const int extra = 2 + static_cast<int>(random(3));
    for (int i = 0; i < 8 + extra; ++i) {
        auto* d = w.create<objBloodDrop>(ox - 3 + random(6), oy - 3 + random(6));
        if (i < 8) {
            d->image_xscale = d->image_yscale = 1 - random(0.2);
            d->sprite_index = sprBloodSplatSmall;
        }
        // Each drop flies from the centre through the place where it appeared, so the random
        // offset also scatters the directions. The smoke below keeps within 20 degrees of p
        // instead.
        d->direction = d->image_angle = point_direction(ox, oy, d->x, d->y);
        d->speed = i < 8 ? 2 + random(4) : 1 + random(5);
    }
    const double sx = x + lengthdir_x(16, p), sy = y + lengthdir_y(16, p);
    for (int i = 0; i < 4; ++i) {
        auto* m = w.create<objBloodSmoke>(sx - 3 + random(6), sy - 3 + random(6));
        m->image_xscale = m->image_yscale = 1.2 - random(0.2);
        m->direction = m->image_angle = p - 20 + random(40);
        m->speed = 2 + random(1);
        m->friction = 0.15;
    }
}

bool scrSitDownToHack(const Instance& at, ObjectType kind, double left, double right, double hx, double hy) {
    for (Instance* p : world().all(kind)) {
        // Both x limits are exclusive: with left 88 and right 112, a player at 88 is refused.
        // Raising the mask 8 px asks for someone standing on the upper side.
        if (!(p->x > left && p->x < right) || !at.place_meeting(at.x, at.y - 8, p)) continue;
        // Returning straight after the swap means one player at most sits down, and the loop does
        // not go on once it has destroyed an instance.
        p->instance_destroy();
        world().create<objPlayerBikerHack>(hx, hy);
        return true;
    }
    return false;
}

// -- noticing

void objJanitorNotice::create() {
    sprite_index = sprJanitorClean;
    image_speed = kAnimation;
    smirked = 0;
    vol = 1;
    // Every time the job's room is built the ending is open again, hack or no hack.
    global.ending = 0;
    if (global.revisit == 1) instance_destroy();
}

// Unaware, he waits for the biker to come near; then the box is open, and after it closes the
// runner is created and watched until he is gone. The biker held here is let go by objJanitorFlee
// at the end of his run, not by this object.
void objJanitorNotice::step() {
    if (smirked == 0) {
        const objPlayer* p = world().first<objPlayer>();
        if (p && point_distance(x, y, p->x, p->y) < kNoticeRange) {
            scrGetMessageUniversal(0.0, this);
            setStoryPlayersActive(0);
            smirked = 1;
        }
        return;
    }
    if (smirked != 1) return;
    if (boxOpen()) {
        panTo(x + 80, y, x, y);
        janitorDuck(vol);
        return;
    }
    janitorDuck(vol);
    // The change of sprite doubles as the mark that the runner has been sent; without it a new one
    // would be created every step.
    if (sprite_index == sprJanitorClean) {
        sprite_index = sprJanitorMop;
        world().create<objJanitorFlee>(x - 8, y)->hspeed = -0.5;
    }
    // From 2 on, step() returns early and no longer touches the music. The runner lasts 76 steps
    // and the volume needs about 13 to come back, so it is full by then.
    if (sprite_index == sprJanitorMop && !instance_exists(obj<objJanitorFlee>())) smirked = 2;
}

void objJanitorNotice::draw() { drawWithShadow(*this); }

// -- running off

void objJanitorFlee::create() {
    sprite_index = sprJanitorWalk;
    image_speed = 0.2;
    wait = 60;
}

// The run is timed by wait, not by where he gets to: 60 steps with the camera on him, then 16 with
// it going back to the biker, after which he is destroyed wherever he is.
void objJanitorFlee::step() {
    // From the -0.5 he is created with, he gains 0.2 a step and settles at about -3.1.
    if (double(hspeed) > -3) hspeed = double(hspeed) - 0.2;
    if (wait > 0) {
        wait -= 1;
        panTo(x, y, x, y);
        return;
    }
    bool gone = false;
    if (wait > -16) wait -= 1;
    if (wait <= -16) gone = true;
    if (const objPlayerBikerHouse* h = world().first<objPlayerBikerHouse>()) panTo(h->x, h->y, h->x, h->y);
    if (gone) {
        // Ends the hold that objJanitorNotice put on the biker when its line opened. It has to
        // come before this instance goes, as nobody else in the scene lifts it.
        setStoryPlayersActive(1);
        instance_destroy();
    }
}

void objJanitorFlee::draw() {
    image_angle = direction;
    // The legs run through two frames for each one of the body, and are drawn first so that the
    // body covers them.
    draw_sprite_ext(sprJanitorLegs, image_index * 2, x + 1, y + 1, 1, 1, image_angle, c_black, 0.5);
    draw_sprite_ext(sprJanitorLegs, image_index * 2, x, y, 1, 1, image_angle, c_white, 1);
    drawWithShadow(*this);
}

// -- the computer

void objJanitorComputer::create() {
    sprite_index = sprJanitorComputer;
    image_speed = 0.5;
    active = 1;
    dir = 0;
    started = 0;
    if (global.xbox == 1) scrInitXboxButtons(*this);
}

void objJanitorComputer::roomStart() {
    // Back up from the hideout with the job done, it is dead.
    if (global.done == 1) active = 0;
}

bool objJanitorComputer::tryUse() {
    // The order matters: scrSitDownToHack swaps the player as it tests him, so a computer already
    // used must be ruled out before it is called.
    if (active != 1 || !scrSitDownToHack(*this, obj<objPlayer>(), x - 12, x + 12, x, y - 21)) return false;
    alarm[0] = 120;
    // The mouse and trigger handlers call this again for as long as the button is held; clearing
    // active makes the first success the only one. It also takes the arrow away.
    active = 0;
    return true;
}

void scrXboxJanitorComputer(objJanitorComputer& self) {
    if (gettrigger_r() > 100 || gettrigger_l() > 100) self.tryUse();
}

void objJanitorComputer::globalMouseHeld(int button) {
    if (button == static_cast<int>(MouseButton::Left)) tryUse();
}

void objJanitorComputer::alarmEvent(int n) {
    if (n != 0) return;
    global.ending = global.puzzledone == 1 ? 1 : 0;
    scrGetMessageUniversal(1 + global.ending, this);
    started = 1;
}

void objJanitorComputer::step() {
    if (global.xbox == 1) scrXboxJanitorComputer(*this);
    // started keeps the biker seated during the 120 steps before the line, when no box is open
    // either. Later steps find no hacking biker left and change nothing.
    if (started == 0 || boxOpen()) return;
    for (objPlayerBikerHack* h : world().all<objPlayerBikerHack>()) {
        const double hx = h->x, hy = h->y;
        h->instance_destroy();
        world().create<objPlayerBikerHouse>(hx, hy);
    }
}

void objJanitorComputer::draw() {
    drawWithShadow(*this);
    if (active != 1) return;
    // The arrow swings 3 px either side of a point 20 px above; at 3 degrees a draw one swing
    // takes 120 draws.
    draw_sprite_ext(sprArrow, 0, x, y - 20 + 3 * geo::dcos(dir), 1, 1, 0, c_white, 1);
    dir += 3;
}

// -- the hideout

void objJanitor::create() {
    sprite_index = sprJanitorWalk;
    image_speed = 0;
    facing = 90;
    vol = 1;
}

// Both janitors run this, and the presence of an objJanitorGolvikDie tells them apart: while there
// is none, the cleaver can cut either down; once there is one, the other raises his finger and
// dies when the biker comes close.
void objJanitor::step() {
    for (Instance* b : world().all(obj<objBackgroundColor>())) b->instance_destroy();
    if (active == 1) {
        if (vol > 0.35) vol -= 0.01;
        sxeasy_setVolume(vol);
        const objPlayerBiker* p = world().first<objPlayerBiker>();
        if (p && point_distance(x, y, p->x, p->y) < kTalkRange) {
            if (global.ending == 1)
                world().create<objFinalDialogue2>(x, y);
            else
                world().create<objFinalDialogue>(x, y);
            for (objPlayerBikerHouse* h : world().all<objPlayerBikerHouse>()) {
                h->legindex = 0;
                h->active = 0;
                h->aimon = 0;
                h->dir = point_direction(h->x, h->y, 324, 128);
            }
            // Makes the dialogue start once, and stops this object from setting the volume any
            // further.
            active = 0;
        }
    }
    const objPlayerBiker* p = world().first<objPlayerBiker>();
    if (!p) return;
    const double d = point_distance(x, y, p->x, p->y), towards = point_direction(x, y, p->x, p->y);
    if (d < kTurnRange) facing = scrRotate(facing, towards, 6);
    // The body does not destroy itself in its own step, so this stays true for the one who is
    // left.
    const bool otherDown = instance_exists(obj<objJanitorGolvikDie>());
    if (otherDown) {
        if (d < kKillRange) {
            // One sprite shows both figures, so it is placed midway between them and turned from
            // the biker to the janitor. Both instances are then removed, and p must not be used
            // after the loop.
            auto* k = world().create<objBikerKillTavrin>((x + p->x) / 2, (y + p->y) / 2);
            k->image_angle = point_direction(p->x, p->y, x, y);
            for (objPlayerBiker* b : world().all<objPlayerBiker>()) b->instance_destroy();
            instance_destroy();
            return;
        }
    } else if (cleaverReaches(*this, 12)) {
        // The direction away from the biker steers the blood, the fall and the slide alike.
        const double from = point_direction(p->x, p->y, x, y);
        scrCleaverCutBlood(x, y, from);
        auto* dying = world().create<objJanitorGolvikDie>(x, y);
        dying->direction = dying->image_angle = from;
        dying->speed = 2;
        auto* cap = world().create<objMCHelmet>(x - 3 + random(6), y - 3 + random(6));
        cap->sprite_index = sprJanitorCap;
        cap->direction = random(360);
        cap->speed = 2 + random(1);
        sound_play(choose({sndCut1, sndCut2}));
        sound_play(sndDoorHit);
        sound_play(sndHit);
        instance_destroy();
        return;
    }
    if (otherDown) {
        if (sprite_index == sprJanitorWalk) {
            sprite_index = sprJanitorFinger;
            image_index = 0;
        }
        // At 0.1 a step the finger takes about 180 steps to go up, then holds on frame 18.
        image_index = std::min(18.0, image_index + 0.1);
    }
}

void objJanitor::draw() {
    image_angle = facing;
    drawWithShadow(*this);
}

void objJanitorGolvikDie::create() {
    sprite_index = sprJanitorGolvikDie;
    friction = 0.25;
    bled = 0;
    image_speed = 0;
}

// The slide comes first: speed 2 against friction 0.25 is used up in 8 steps, and only then do the
// frames advance. The blood starts past frame 19, some 95 steps later, and bled keeps it to one
// burst.
void objJanitorGolvikDie::step() {
    if (double(speed) == 0) image_index = std::min(28.0, image_index + 0.2);
    if (bled == 0 && image_index > 19) {
        bled = 1;
        const double t = image_angle;
        // The sine is subtracted because y grows downwards on the screen while angles turn
        // counterclockwise.
        const double bx = x + 5 * geo::dcos(t + 45), by = y - 4 * geo::dsin(t + 35);
        for (int i = 0; i < 5; ++i) world().create<objBloodSquirt>(bx, by)->image_angle = t + 110 + random(70);
    }
}

void objJanitorGolvikDie::draw() { drawWithShadow(*this); }

void objBikerKillTavrin::create() {
    sprite_index = sprBikerKillTavrin;
    image_speed = 0;
    bled = 0;
    stood = 0;
}

// The frames are advanced by hand and time everything: the blow lands at frame 3, after about 15
// steps, the biker stands up at frame 13, after about 65, and the picture holds on 15.
void objBikerKillTavrin::step() {
    if (image_index < 15) image_index = std::min(15.0, image_index + 0.2);
    const double t = image_angle;
    if (image_index >= 13) {
        depth = 1;
        // Once: the body stays while he climbs out, and must not stand him up again.
        if (stood == 0 && !instance_exists(obj<objPlayerBikerHouse>())) {
            stood = 1;
            // image_angle points from the biker to his victim, so t - 180 puts him back on his own
            // side, 11 px from the middle, while the cap falls 18 px off on the other.
            world().create<objPlayerBikerHouse>(x + lengthdir_x(11, t - 180), y + lengthdir_y(11, t - 180));
            auto* cap = world().create<objMCHelmet>(x + lengthdir_x(18, t), y + lengthdir_y(18, t));
            cap->sprite_index = sprJanitorCap;
            cap->direction = random(360);
            cap->speed = 2 + random(1);
        }
    }
    // The frame stays at 3 or above from here on, so bled is what limits the sounds and the blood
    // to a single time.
    if (bled == 0 && image_index >= 3) {
        bled = 1;
        sound_play(sndHit);
        sound_play(sndCut1);
        const double bx = x + lengthdir_x(11, t - 10), by = y + lengthdir_y(11, t - 10);
        for (int i = 0; i < 5; ++i) world().create<objBloodSquirt>(bx, by)->image_angle = t - 120 + random(60);
        for (int i = 0; i < 5; ++i) {
            auto* m = world().create<objBloodSmoke>(bx, by);
            m->direction = m->image_angle = t - 120 + random(60);
            m->speed = 2 + random(1);
        }
    }
}

void objBikerKillTavrin::draw() { drawWithShadow(*this); }

// The mansion's master: the walk-in, his talks, the panther calls, his two gun phases and his death.
#include <cmath>

#include "bosses/encounter.hpp"
#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "enemies/path_grid.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "levels/objectives.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBoss)
VM_REGISTER(objBoss4)
VM_REGISTER(objBoss4Chair)
VM_REGISTER(objBoss4Pool)
VM_ON_COLLISION(objBoss4, objThrowingWeapon, &objBoss4::hitByThrowable)

namespace {

constexpr double kEps = 1e-6;
constexpr double kLine = 476;     // crossing it up the hall starts the encounter
constexpr double kWalkedIn = 240;  // where the walk-in leaves the player
constexpr double kFirstMagazine = 60, kSecondMagazine = 40, kLastMagazine = 20;
constexpr double kMp5 = 12;
constexpr double kKeyWelcome = 0, kKeyGuns = 1, kKeyLast = 3;

// Counts a guard standing, crawling or being finished, so the gun phase cannot begin while a
// finisher is still playing.
bool bodyguardLeft() {
    return instance_number(obj<objBodyguard>()) + instance_number(obj<objBodyguardCrawl>()) +
               instance_number(obj<objPKillBodyguard>()) + instance_number(obj<objPBodyguardBash>()) +
               instance_number(obj<objPBodyguardBlunt>()) >
           0;
}

// Blood thrown away from the point 32 px to his left, and the mist after it.
void lastShotGore(const Instance& self) {
    // With the centre 32 px to the left, drops made within 3 px of him fly right, at most about 6
    // degrees off level.
    const double cx = self.x - 32, cy = self.y;
    const auto away = [&](Instance* i, double speed) {
        const double d = point_direction(cx, cy, i->x, i->y);
        i->direction = d;
        i->image_angle = d;
        i->speed = speed;
    };
    for (int i = 0; i < 8; ++i) {
        auto* b = world().create<objBloodDrop>(self.x - 3 + random(6), self.y - 3 + random(6));
        b->sprite_index = sprBloodSplatSmall;
        b->image_xscale = b->image_yscale = 1 - random(0.2);
        away(b, 2 + random(4));
    }
    const int more = static_cast<int>(2 + random(3));
    for (int i = 0; i < more; ++i)
        away(world().create<objBloodDrop>(self.x + random(12), self.y - 3 + random(6)), 1 + random(5));
    for (int i = 0; i < 4; ++i) {
        auto* m = world().create<objBloodSmoke>(self.x - 3 + random(6), self.y - 3 + random(6));
        m->image_xscale = m->image_yscale = 1.2 - random(0.2);
        away(m, 2 + random(1));
        m->friction = 0.15;
    }
}

void leaveAt(double x, double y, double angle, double direction, double speed) {
    auto* c = world().create<objClip>(x + lengthdir_x(24, angle), y + lengthdir_y(24, angle));
    c->direction = direction;
    c->speed = speed;
}

}  // namespace

// ---- hand-overs between the player's kinds

namespace mansion {

// Leaves the pose as it is, so the caller must replace the player or change the pose, or the next
// call throws the same weapon again. The list in empty names the poses that hold nothing.
bool dropHeld(objPlayer& p, double x, double y, double direction, double speed, std::vector<SpriteId> empty) {
    for (SpriteId s : empty)
        if (p.sprite_index == s) return false;
    throwWeapon(x, y, scrCurrentWeaponExt(p, p.sprite_index), p.ammo, direction, speed);
    return true;
}

// Without keepSprite the new player stays in the pose its own creation gave it, which is how a
// weapon just thrown leaves his hands. legindex and image_index carry over so that the walk goes
// on without a jump.
void toStory(const HandOver& h) {
    for (objPlayerMouse* p : world().all<objPlayerMouse>()) {
        auto* s = world().create<objPlayerMouseHouse>(p->x, p->y);
        s->active = h.active;
        s->dir = p->dir;
        s->legindex = p->legindex;
        s->image_index = p->image_index;
        if (h.keepSprite) s->sprite_index = p->sprite_index;
        s->direction = 90;
        s->legdir = 90;
        s->maskon = 1;
        s->maskindex = p->maskindex;
        p->instance_destroy();
    }
}

// The master calls this on every step of the panther and gun phases with the box closed; with no
// story player left the loop has nothing to do.
void toCombat(const HandOver& h) {
    for (objPlayerMouseHouse* s : world().all<objPlayerMouseHouse>()) {
        auto* p = world().create<objPlayerMouse>(s->x, s->y);
        p->dir = s->dir;
        p->legindex = s->legindex;
        p->image_index = s->image_index;
        if (h.keepSprite) p->sprite_index = s->sprite_index;
        p->direction = 90;
        p->legdir = 90;
        p->maskon = 1;
        p->maskindex = s->maskindex;
        s->instance_destroy();
    }
}

}  // namespace mansion

// ---- the master

void objBoss4::create() {
    state = 0;
    wait = 60;
    sprite_index = sprBoss4Idle;
    image_index = 0;
    image_speed = 0;
    alarm[0] = static_cast<int>(100 + random(200));
    global.done = 0;
    scrInitPathFinding();
}

// Re-arms itself before testing, so the idle movement keeps coming back every 100 to 300 steps. It
// plays one cycle, then animationEnd stops it.
void objBoss4::alarmEvent(int n) {
    if (n != 0) return;
    alarm[0] = static_cast<int>(100 + random(200));
    if (sprite_index == sprBoss4Idle && instance_exists(obj<objPlayer>())) image_speed = 0.2;
}

void objBoss4::animationEnd() { image_speed = 0; }

void objBoss4::keyPressed(int key) {
    if (key == kRestartKey) encounter::restart();
}

// States are tested by separate ifs, not else, so one step may pass through several: the end of
// the walk-in opens the welcome at once, and the end of the gun phase opens the last talk. Each
// hand-over replaces the player, so p must not be used after one.
void objBoss4::step() {
    // Both restart requests are polled before the return below, because a restart only does
    // something when no player exists.
    if (global.xbox == 1) scrXboxRestart();
    if (boundRestartKeyPressed()) encounter::restart();
    objPlayer* p = world().first<objPlayer>();
    if (!p) {
        sprite_index = sprBoss4Idle;
        image_index = 0;
        image_angle = 0;
        return;
    }
    if (sprite_index != sprBoss4Idle) image_speed = 0;

    if (state == 0) waiting(*p);
    if (state == 1) {
        scrGetMessageUniversal(kKeyWelcome, this);
        state = 2;
    }
    if (state == 2) {
        if (!encounter::talkOpen()) {
            mansion::toCombat();
            // After the talk 60 steps count down and the 61st calls a panther; with wait then at
            // 100, each further call comes 101 steps later.
            if (wait > 0) wait -= 1;
            else {
                if (objPanther* first = world().first<objPanther>()) first->state = 1;
                wait = 100;
            }
        }
        // Tested even while the welcome is open. Leaving state 2 in the same block keeps the
        // achievement from being requested on every step.
        if (!instance_exists(obj<objPanther>())) {
            if (global.maskindex == 16) SteamSetAchievement("ACH_CAT_FIGHT");
            state = 3;
        }
    }
    // One box at a time: with no bodyguard placed the welcome may still be open here.
    if (state == 3 && !bodyguardLeft() && !encounter::talkOpen()) {
        scrGetMessageUniversal(kKeyGuns, this);
        mansion::toStory();
        state = 4;
    }
    if (state == 4 && !encounter::talkOpen()) {
        mansion::toCombat();
        if (objPlayer* q = world().first<objPlayer>()) guns(*q);
    }
    if (state == 5) {
        scrGetMessageUniversal(kKeyLast, this);
        mansion::toStory();
        state = 6;
    }
    if (state == 6 && !encounter::talkOpen()) {
        image_angle = 0;
        image_index = 0;
        sprite_index = sprBoss4Die;
        call_later(48, [] { sound_play(sndMagnum); });
        state = 7;
    }
    if (state == 7) dying();
}

void objBoss4::waiting(objPlayer& p) {
    if (p.y >= kLine) return;
    // This loop and toStory do their work on the first step past the line; later steps find no
    // combat player. The weapon flies between 250 and 290 degrees, down the screen and against the
    // walk.
    for (objPlayerMouse* c : world().all<objPlayerMouse>()) {
        const double side = c->dir + 90;
        mansion::dropHeld(*c, c->x + lengthdir_x(8, side), c->y + lengthdir_y(8, side), 250 + random(40), 3,
                          {sprPWalkUnarmed, sprPAttackPunch});
    }
    mansion::toStory();
    bool walking = false;
    for (objPlayer* q : world().all<objPlayer>()) {
        if (q->y <= kWalkedIn) continue;
        walking = true;
        // At 2 px a step a player caught at y 475 needs 118 steps to reach 239; the step after
        // that finds nobody walking, shuts the doors and sets state 1.
        q->y -= 2;
        q->image_index += 0.2;
        q->legindex += 0.3;
    }
    if (walking) return;
    for (objDoorV* d : world().all<objDoorV>()) {
        if (!d->is<objDoorH>() && !d->is<objDoorH2>()) continue;
        d->solid = true;
        d->image_angle = 0;
    }
    state = 1;
}

// Advances the pose by hand; true once it reaches `until`.
bool objBoss4::advance(double by, double until) {
    image_index += by;
    return image_index >= until - kEps;
}

void objBoss4::aim(const objPlayer& p) {
    // Bullets leave at image_angle - 90, so the pose must be 90 degrees ahead of the line to the
    // player: for a player straight below, the line is 270, the pose turns toward 360 and the shot
    // goes 270.
    dir = point_direction(x, y, p.x, p.y) + 90;
    image_angle = scrRotate(double(image_angle), dir, 4);
}

void objBoss4::guns(const objPlayer& p) {
    // Runs as he leaves the idle pose. He and the chair get the same rise, 1.5 slowed by 0.1 a
    // step, so they move together and stop after 15 steps.
    if (sprite_index == sprBoss4Idle) {
        sprite_index = sprBoss4GetGuns;
        image_index = 0;
        const auto rise = [](Instance& i) {
            i.vspeed = -1.5;
            i.friction = 0.1;
        };
        rise(*this);
        for (objBoss4Chair* c : world().all<objBoss4Chair>()) rise(*c);
        ammo = kFirstMagazine;
    }
    const auto firing = [&](int frame) { return std::fabs(image_index - frame) < kEps; };
    if (sprite_index == sprBoss4GetGuns) {
        if (advance(0.2, 9)) {
            sprite_index = sprBoss4Shoot1;
            image_index = 0;
        }
    } else if (sprite_index == sprBoss4Shoot1 || sprite_index == sprBoss4Shoot2) {
        const bool second = sprite_index == sprBoss4Shoot2;
        image_index += 0.5;
        if (image_index >= sprite_get_number(sprite_index) - kEps) image_index = 0;
        aim(p);
        // With two guns a cycle fires twice, the first gun on frame 1 and the second on frame 3;
        // with one gun left it fires once.
        const bool shotFrame = second ? firing(1) : firing(1) || firing(3);
        if (shotFrame) {
            // An empty magazine shows only at the next firing frame: 60 rounds go out, and the
            // 61st attempt starts the reload.
            if (ammo > 0) {
                ammo -= 1;
                shoot(second || firing(3));
            } else {
                sprite_index = second ? sprBoss4Reload2 : sprBoss4Reload1;
                image_index = 0;
            }
        }
    } else if (sprite_index == sprBoss4Reload1) {
        advance(0.15, 16);
        // Steps of 0.15 put a single value in this window, 1.05, so one clip falls; another step
        // size would need another window. The whole reload takes 107 steps.
        if (image_index > 1 && image_index <= 1.15 + kEps)
            leaveAt(x, y, image_angle + 75, image_angle - 20 + random(40), 1 + random(1));
        if (image_index >= 16 - kEps) {
            sprite_index = sprBoss4Shoot1;
            image_index = 0;
            ammo = kSecondMagazine;
        }
    } else if (sprite_index == sprBoss4Reload2) {
        advance(0.15, 16);
        if (image_index > 1 && image_index <= 1.15 + kEps)
            leaveAt(x, y, image_angle - 75, image_angle - 20 + random(40), 1 + random(1));
        if (image_index > 2 && image_index <= 2.15 + kEps)
            leaveAt(x, y, image_angle + 105, image_angle - 160 + random(40), 1 + random(1));
        if (image_index >= 16 - kEps) {
            sprite_index = sprBoss4Shoot2;
            image_index = 0;
            ammo = kLastMagazine;
        }
    } else if (sprite_index == sprBoss4Hit1 || sprite_index == sprBoss4Hit2) {
        image_angle = 0;
        if (advance(0.2, 8)) {
            if (sprite_index == sprBoss4Hit1) {
                // ammo is not refilled here: the one-gun phase goes on with what the magazine
                // held, and turns to a reload at its first firing frame if he was hit with it
                // empty.
                sprite_index = sprBoss4Shoot2;
                image_index = 0;
            } else {
                state = 5;
            }
        }
    }
}

// One round from the first gun or the second: the bullet, the recoil and the casing.
void objBoss4::shoot(bool second) {
    const double a = double(image_angle);
    // At angle 0 the muzzles sit about 5.6 px to the left and right of him and 31.5 px below, and
    // both guns fire straight down.
    const double from = second ? a - 80 : a - 100;
    auto* b = world().create<objEBullet>(x + lengthdir_x(32, from), y + lengthdir_y(32, from));
    b->direction = a - 90;
    b->image_angle = a - 90;
    b->speed = 12;
    sound_play(sndMP5);
    // The kick of up to 3 degrees comes after the bullet is set, so it disturbs the following
    // rounds and aim has to work against it.
    image_angle = a - 3 + random(6);
    // The one gun left after the first hit throws its casings where the first gun did.
    const bool firstSide = !second || sprite_index == sprBoss4Shoot2;
    const double at = double(image_angle) + (firstSide ? -85 : -95);
    auto* s = world().create<objShell>(x + lengthdir_x(24, at), y + lengthdir_y(24, at));
    s->direction = double(image_angle) + (firstSide ? -160 : -20) + random(40);
    s->speed = 2 + random(3);
}

void objBoss4::hitByThrowable(objThrowingWeapon& blade) {
    // The hit poses and the drawing of the guns are left out, so a blade that arrives during them
    // is ignored, and two blades at once cannot take both guns.
    const bool first = sprite_index == sprBoss4Shoot1 || sprite_index == sprBoss4Reload1;
    const bool second = sprite_index == sprBoss4Shoot2 || sprite_index == sprBoss4Reload2;
    if (!first && !second) return;
    sprite_index = first ? sprBoss4Hit1 : sprBoss4Hit2;
    image_index = 0;
    image_angle = 0;
    sound_play(irandom(1) == 0 ? sndCut1 : sndCut2);
    const double side = first ? -12 : 12;
    const double d = double(blade.direction);
    for (int i = 0; i < 5; ++i) {
        auto* b = world().create<objBloodDrop>(x + side, y);
        b->direction = d - 20 + random(40);
        b->speed = 2 + random(2);
        b->image_xscale = b->image_yscale = 1 + random(0.2);
    }
    blade.instance_destroy();
    auto* gun = world().create<objSpecificWeapon>(x + side, y);
    gun->image_index = kMp5;
    gun->ammo = 0;
    gun->direction = (first ? 160 : -20) + random(40);
    gun->speed = 1.5;
    gun->friction = 0.1;
}

void objBoss4::dying() {
    const double before = image_index;
    if (image_index < 19 - kEps) image_index += 0.2;
    // True only on the step that carries the frame from below 12 to above it, so the shot and the
    // level's completion happen once.
    if (image_index > 12 && before < 12) {
        lastShotGore(*this);
        global.shake = 10;
        auto* b = world().create<objEBullet>(x + 12, y);
        b->direction = 0;
        b->image_angle = 0;
        b->speed = 12;
        for (objPlayer* p : world().all<objPlayer>()) p->energie = 100;
        world().create<objLevelComplete>(0, 0);
        sound_play(sndMagnum);
    }
    if (image_index < 19 - kEps) return;
    if (!instance_exists(obj<objBossgun>())) {
        auto* g = world().create<objBossgun>(x - 12, y);
        g->speed = 1;
        g->direction = 170;
        g->friction = 0.1;
    }
    mansion::toCombat();
    // He leaves his last frame to a plain instance and is destroyed, so step must touch nothing of
    // his after dying returns.
    auto* body = world().create<objEmpty>(x, y);
    body->sprite_index = sprite_index;
    body->image_index = image_index;
    body->image_angle = image_angle;
    body->image_speed = 0;
    instance_destroy();
}

// ---- his chair and pool

void objBoss4Chair::create() {
    sprite_index = sprBoss4Chair;
    image_speed = 0;
    // A higher depth is drawn earlier, so the pool at 9 lies under the chair at 2.
    depth = 2;
}

void objBoss4Pool::create() {
    if (!sprite_index.valid()) sprite_index = sprBoss4Pool;
    image_speed = 0;
    depth = 9;
}

void objBoss4Pool::draw() {
    draw_sprite_ext(sprBoss4Pool, 1, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

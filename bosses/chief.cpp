// The chief: the talk, drawing his guns, the bursts, the bleeding and his death.
#include "bosses/chief.hpp"

#include <cmath>
#include <vector>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/snapshot.hpp"
#include "enemies/path_grid.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objChief)
VM_ON_COLLISION(objChief, objBullet, &objChief::hitByBullet)

namespace {

constexpr double kEps = 1e-6;
constexpr double kKeyTalk = 0;
constexpr double kPause = 30;
constexpr double kCycleEnd = 15;  // the frame the firing cycle wraps at while he sees the player
constexpr double kHold = 16;      // the frame he holds still at once his burst has run out
constexpr double kSmg = 12;       // the weapon index of the guns he drops

// Half-open, with the margin on both ends: for 2 to 7, frame 2 is inside and frame 7 is outside.
bool inWindow(double frame, double from, double to) { return frame >= from - kEps && frame < to - kEps; }

}  // namespace

// Seven hits pay 2140.
double chiefPay(double hits) { return 2000 + 20 * hits; }

void objChief::create() {
    state = 0;
    wait = 40;
    hits = 0;
    blood = 120;
    reload = 0;
    ammo = 10;
    bullets = edir = 0;
    // Never unaware, so that the ordinary enemies' routes never take him.
    alert = 1;
    sprite_index = sprChiefTalk;
    mask_index = sprMask;
    image_speed = 0.1;
    scrInitPathFinding();
    // The checkpoint waits for the alarm, so it is not recorded in the middle of his creation.
    alarm[0] = 1;
}

void objChief::alarmEvent(int n) {
    if (n == 0) scrCheckpoint();
}

void objChief::step() {
    if (state == 0) {
        if (wait > 0) wait -= 1;
        else if (encounter::fadedIn()) {
            encounter::openTalk(kKeyTalk, *this);
            state = 1;
            wait = kPause;
        }
    } else if (state == 1 && !encounter::talkOpen()) {
        if (sprite_index == sprChiefTalk) {
            sprite_index = sprChiefArm;
            image_index = 0;
            image_speed = 0.15;
        }
        wait -= 1;
        if (wait <= 0) {
            wait = 0;
            state = 2;
            encounter::releasePlayer();
            encounter::handBackController(x, y);
        }
    }
    // The sprite, not state, decides when he fights: nothing below runs until animationEnd() has
    // given him the shooting sprite.
    if (sprite_index == sprChiefTalk || sprite_index == sprChiefArm || sprite_index == sprChiefDie) return;

    if (hits > 0) {
        if (wait > 0) {
            wait -= 1;
            return;
        }
        bleed();
        // bleed() may just have killed him, and a dying man must not turn or fire.
        if (sprite_index == sprChiefDie) return;
    }

    const objPlayer* p = world().first<objPlayer>();
    alert = p ? scrLook(*this, p->x, p->y, 4) : 1;
    if (p && (alert == 0 || alert == 2)) {
        direction = scrRotate(double(direction), point_direction(x, y, p->x, p->y), 10);
        // In sight, the frame cycles from 0 to 15 through both firing windows. Out of sight it
        // runs on to 16, outside both, so a burst under way finishes and then he holds.
        image_index = image_index < kCycleEnd - kEps ? image_index + 0.25 : 0;
    } else if (image_index < kHold - kEps) {
        image_index += 0.25;
    }
    if (inWindow(image_index, 2, 7)) fire(20);
    else if (inWindow(image_index, 10, 15)) fire(-20);
}

void objChief::bleed() {
    // With one hit he acts on one step in four; from four hits on, on every step.
    wait = std::max(0.0, 4 - hits);
    // One hit costs 1.25 a time, so 120 lasts 96 bleeds; four hits cost 2 and last 60.
    blood -= 1 + 0.25 * hits;
    if (irandom(3) == 0) world().create<objBloodSplat>(x - 8 + random(16), y - 8 + random(16));
    if (blood <= 0 || hits > 6) die();
}

void objChief::die() {
    const double facing = direction;
    sprite_index = sprChiefDie;
    image_index = 1;
    image_speed = 0.15;
    const double pay = chiefPay(hits);
    scoreKill(x, y, pay * global.factor, pay, 0);
    global.gunkill += 1;
    // The two guns fly off to opposite sides, each 80 to 100 degrees from his facing.
    throwWeapon(x + lengthdir_x(8, facing - 90), y + lengthdir_y(8, facing - 90), kSmg, ammo,
                facing - 80 - random(20), random(3));
    throwWeapon(x + lengthdir_x(8, facing + 90), y + lengthdir_y(8, facing + 90), kSmg, ammo,
                facing + 80 + random(20), random(3));
}

// One shot of the gun on `side` (degrees off his facing), every third acting step of its window.
void objChief::fire(double side) {
    // reload drops only inside a window, so what is left of it carries over to the next. Starting
    // from 0, a window of 20 acting steps gives 7 shots.
    if (reload > 0) {
        reload -= 1;
        return;
    }
    reload = 2;
    const double a = double(direction) + side;
    auto* b = world().create<objEBullet>(x + lengthdir_x(27, a), y + lengthdir_y(27, a));
    // The spread of 4 degrees either way is taken from his facing, not from the gun's offset, so
    // both guns fire forwards.
    const double d = double(direction) - 4 + random(8);
    b->direction = d;
    b->speed = 16;
    b->image_angle = d;
    sound_play(sndMP5);
}

void objChief::hitByBullet(objBullet& bullet) {
    // Every bullet in him at this moment is counted together: a shotgun's pellets are so many hits.
    const std::vector<Instance*> in = bulletsInBody(*this, obj<objBullet>(), false);
    edir = double(bullet.direction);
    bullets = static_cast<double>(in.size());
    for (Instance* b : in)
        if (static_cast<objBullet&>(*b).caliber == 0) b->instance_destroy();
    // Also keeps n at 1 or more for irandom(n - 1) below. Three pellets give 6, then 1 to 3, then
    // 3.
    if (bullets == 0) return;
    hits += bullets;
    const int n = static_cast<int>(bullets);
    scrWoundSpray(x, y, edir, 2 * n, 1 + irandom(n - 1), n);
}

void objChief::animationEnd() {
    if (sprite_index == sprChiefDie) {
        const double back = double(direction) - 180;
        makeCorpse(x, y, sprChiefDead, 0, back, back, 0.5);
        instance_destroy();
    } else if (sprite_index == sprChiefArm) {
        sprite_index = sprChiefShoot;
        // Starting at the hold frame keeps him from firing until he sees the player, which sends
        // the cycle back to 0. step() moves the frame from here on, hence the image_speed of 0.
        image_index = kHold;
        image_speed = 0;
    }
}

void objChief::draw() {
    const double facing = direction;
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, facing, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, facing, c_white, 1);
}

// The old man's scene on the balcony and the photograph that ends it.
#include "story/old_man.hpp"

#include <cmath>

#include "bosses/encounter.hpp"
#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Plays the scene in stages from objOldman::step, with `state` naming the stage and `wait` shared
// by their pauses, so a stage sets `wait` for the one after it. Stage 0 swaps the played man for
// objPlayerMouseHouse, which the later stages move and animate frame by frame. The bullet made in
// theShot comes back through hitByBullet and starts the old man's death. theCigarette makes
// objPicture, which then runs by itself: its alarm starts the fade to the credits and its draw
// drives it on.
VM_REGISTER(objOldman)
VM_REGISTER(objPicture)
VM_ON_COLLISION(objOldman, objBullet, &objOldman::hitByBullet)

namespace {

constexpr double kTalk = 0;  // the room's one talk

// The frame of each pose at which the scene moves on.
constexpr double kShotEnd = 19, kShotFires = 9, kThrowEnd = 20.85, kThrowLets = 16, kSmokeEnd = 160;

void walkAnimation(objPlayer& p, double dx, double dy) {
    p.image_index += 0.15;
    p.legindex += 0.25;
    p.dir = p.legdir = point_direction(0, 0, dx, dy);
}

void holdStill(objPlayer& p) {
    p.image_index = 0;
    p.legindex = 0;
}

}  // namespace

void objOldman::create() {
    state = 0;
    wait = 0;
    shoot = 0;
    smoke = picture = thrown = 0;
    sprite_index = sprOldman;
    image_speed = 0;
    image_index = 0;
}

void objOldman::step() {
    // Kept outside the stages so that the fall plays on whatever the man does next: from frame 0
    // it takes 36 steps to reach 18, and it rests there.
    if (sprite_index == sprOldmanDeath) image_index = std::min(18.0, image_index + 0.5);
    World& w = world();
    if (state == 0) {
        const objPlayer* p = w.first<objPlayer>();
        if (!p || p->y >= kOldmanTriggerY) return;
        // The man is taken over as he stands, the gun in his hands.
        for (objPlayerMouse* m : w.all<objPlayerMouse>()) {
            auto* h = w.create<objPlayerMouseHouse>(m->x, m->y);
            h->image_index = m->image_index;
            h->dir = m->dir;
            h->sprite_index = m->sprite_index;
            h->maskindex = global.maskindex;
            h->maskon = 1;
            h->active = 0;
            h->aimon = 0;
            m->instance_destroy();
        }
        // With their own animation stopped, the frames advance by what the stages add, and the
        // frame numbers that time the shot, the throw and the smoking hold.
        for (objPlayerMouseHouse* h : w.all<objPlayerMouseHouse>()) h->image_speed = 0;
        state = 1;
        return;
    }
    objPlayerMouseHouse* p = w.first<objPlayerMouseHouse>();
    // The stage methods use the first story player without testing for one, so they rely on this
    // return.
    if (!p) return;
    if (state == 1) {
        walkTo(kOldmanSpotX, kOldmanSpotY, true, 2);
    } else if (state == 2) {
        holdStill(*p);
        p->aimon = 0;
        p->dir = point_direction(p->x, p->y, x, y);
        scrGetMessageUniversal(kTalk, this);
        state = 3;
        wait = 100;
    } else if (state == 3) {
        theShot();
    } else if (state == 4) {
        if (wait > 0) theMusic();
        else walkTo(kRailingX, kRailingY, false, 5);
    } else if (state == 5) {
        theMask();
    } else if (state == 6) {
        theCigarette();
    }
}

// Every story player steps one pixel along each axis that is still short of the spot; the first step on
// which none moves ends the walk.
void objOldman::walkTo(double tx, double ty, bool rightward, int next) {
    // From (200, 200) to (240, 144) he goes 40 steps diagonally and 16 straight up; the step after
    // that finds nobody moving and sets the state. Each axis is corrected in one direction, so a
    // fractional start may pass the spot by less than a pixel without his turning back, and a man
    // already beyond it on an axis keeps his place there.
    bool moved = false;
    for (objPlayerMouseHouse* p : world().all<objPlayerMouseHouse>()) {
        double dx = 0, dy = 0;
        if (rightward ? p->x < tx : p->x > tx) dx = rightward ? 1 : -1;
        if (p->y > ty) dy = -1;
        if (dx == 0 && dy == 0) continue;
        p->x += dx;
        p->y += dy;
        walkAnimation(*p, dx, dy);
        moved = true;
    }
    if (moved) return;
    state = next;
    if (next == 5) {
        wait = 20;
        for (objPlayerMouseHouse* p : world().all<objPlayerMouseHouse>()) holdStill(*p);
    }
}

void objOldman::theShot() {
    if (encounter::talkOpen()) {
        if (sprite_index != sprOldmanDeath) image_index += 0.1;
        return;
    }
    if (wait > 0) {
        wait -= 1;
        return;
    }
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    p->sprite_index = sprPAttackBossgun;
    if (p->image_index < kShotEnd) p->image_index += 0.15;
    // At 0.15 a step the frame passes 9 after about 60 steps and reaches 19 after about 127. It
    // stays above 9 for the rest of the pose, so `shoot` is what holds him to one bullet.
    if (p->image_index > kShotFires && shoot == 0) {
        auto* b = world().create<objBullet>(p->x + lengthdir_x(24, p->dir), p->y + lengthdir_y(24, p->dir));
        b->direction = p->dir;
        b->speed = 12;
        b->image_angle = p->dir;
        sound_play(sndMagnum);
        shoot = 1;
    }
    if (p->image_index < kShotEnd) return;
    state = 4;
    p->sprite_index = sprPWalkUnarmed;
    p->image_index = 0;
    wait = 60;
    // The gun is let fall and slides a little down and to the right.
    if (Instance* gun = instance_create(p->x + 5, p->y + 5, obj<objBossgun>())) {
        gun->friction = 0.1;
        gun->speed = 1;
        gun->direction = -45;
    }
}

// The song falls away over a second and the man's own begins at full volume.
void objOldman::theMusic() {
    wait -= 1;
    // `wait` goes from 59 to 0 here, so the volume falls from about 0.98 to 0. The divisor has to
    // match the 60 set at the end of theShot. The volume is raised again before the new song,
    // which would otherwise start silent, and the next step finds `wait` at 0 and begins the walk.
    sxeasy_setVolume(wait / 60);
    if (wait > 0) return;
    sxeasy_setVolume(1);
    sxeasy_play("Voltanis.mp3");
}

void objOldman::theMask() {
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    if (wait > 0) {
        holdStill(*p);
        wait -= 1;
        return;
    }
    p->sprite_index = sprPThrowMask;
    global.maskon = 0;
    p->maskon = 0;
    // The cap lands the frame exactly on 20.85 after about 139 steps, which ends the stage. The
    // mask leaves his hand once the frame is past 16, about 107 steps in.
    if (p->image_index < kThrowEnd) p->image_index = std::min(kThrowEnd, p->image_index + 0.15);
    if (p->image_index > kThrowLets && thrown == 0) {
        auto* m = world().create<objMaskDrop>(p->x - 12, p->y);
        m->direction = 180 + random(10);
        m->speed = 3;
        m->image_angle = 270;
        m->sprite_index = sprMaskDropBack;
        m->image_index = global.maskindex;
        thrown = 1;
    }
    if (p->image_index < kThrowEnd) return;
    state = 6;
    wait = 30;
    p->sprite_index = sprPEnding;
    p->image_index = 0;
}

void objOldman::theCigarette() {
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    if (wait > 0) {
        holdStill(*p);
        wait -= 1;
        return;
    }
    p->sprite_index = sprPEnding;
    const double before = p->image_index;
    if (p->image_index < kSmokeEnd) p->image_index = std::min(kSmokeEnd, p->image_index + 0.15);
    // Comparing the frame before and after picks out the one step that crosses 13, from 12.9 to
    // 13.05, so the lighter needs no flag of its own.
    if (before <= 13 && p->image_index > 13) sound_play(sndLighter);
    const auto puff = [p](double ahead) {
        auto* s = world().create<objSmokeHit>(p->x + lengthdir_x(ahead, p->dir), p->y + lengthdir_y(ahead, p->dir));
        s->depth = -1;
        s->image_angle = p->dir;
        s->image_speed = 0.15;
    };
    if (p->image_index > 52 && smoke == 0) {
        puff(8);
        smoke = 1;
    }
    if (p->image_index > 92 && smoke == 1) {
        puff(12);
        smoke = 2;
    }
    // No stage follows this one: state stays 6, and the flags keep the puffs and the photograph
    // from repeating while the frame runs on to 160 and rests.
    if (p->image_index > 122 && picture == 0) {
        auto* photo = world().create<objPicture>(p->x - 7, p->y - 13);
        photo->direction = 90;
        photo->speed = 1.5;
        picture = 1;
    }
}

void objOldman::hitByBullet(objBullet& bullet) {
    // The first bullet starts the fall and the blood; a later one is just removed. The frame goes
    // back to 0 because the talk has moved it on.
    if (sprite_index != sprOldmanDeath) {
        sprite_index = sprOldmanDeath;
        image_index = 0;
        for (int i = 0; i < 8; ++i) {
            auto* d = world().create<objBloodDrop>(x + 5, y - 8);
            d->direction = 50 + random(20);
            d->speed = 2 + random(3);
            d->image_xscale = d->image_yscale = 1 + random(0.2);
            d->image_angle = random(360);
        }
        for (int i = 0; i < 3; ++i) {
            auto* s = world().create<objBloodSmoke>(x - 4, y - 8);
            s->direction = 30 + random(60);
            s->speed = 1 + random(1);
            s->image_xscale = s->image_yscale = 1 + random(0.2);
            s->image_angle = s->direction;
        }
    }
    bullet.instance_destroy();
}

void objOldman::draw() {
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
}

// ---- the photograph

void objPicture::create() {
    dir = 180;
    add_y = 0;
    image_speed = 0.15;
    sprite_index = sprPhotoFlip1;
    alarm[0] = 450;
}

void objPicture::step() {
    // The phase turns 2 degrees a step, so the heading swings once in 180 steps: from 90 down to
    // about 33, up to about 147 and back. It stays between 0 and 180, so the photograph keeps
    // rising however far it sways.
    direction += 2 * geo::dcos(dir);
    dir += 2;
    // The view eases toward the photograph and rocks by where it lies from the room's centre.
    View& v = world().views()[0];
    const double cx = room_width() / 2, cy = room_height() / 2;
    v.x += (x - (v.x + v.w / 2)) / 5;
    v.y += (y - (v.y + v.h / 2)) / 5;
    // At 200 px from the centre on a 45 degree line the tilt is -0.00625 * 200 * 1 = -1.25
    // degrees; straight above or beside the centre it is 0.
    v.angle = -0.00625 * point_distance(cx, cy, x, y) * geo::dsin(2 * point_direction(cx, cy, x, y));
}

void objPicture::animationEnd() { sprite_index = choose({sprPhotoFlip1, sprPhotoFlip2, sprPhotoFlip3}); }

void objPicture::alarmEvent(int n) {
    if (n != 0) return;
    for (objEffector* e : world().all<objEffector>()) {
        e->fade = 1;
        e->nextroom = rmCredits;
        e->next = 1;
    }
    // Keeps the player from being carried over into the credits room.
    for (objPlayer* p : world().all<objPlayer>()) p->persistent = false;
}

void objPicture::draw() {
    draw_sprite_ext(sprite_index, image_index, x, y + add_y, 1, 1, image_angle, c_white, 1);
    // The fade to the credits runs slowly while the photograph climbs away.
    for (objEffector* e : world().all<objEffector>())
        if (e->fade == 1) {
            // This shifts the picture alone; the view follows x and y, so it does not chase the
            // extra climb.
            add_y -= 1;
            e->amount += 8;
        }
}

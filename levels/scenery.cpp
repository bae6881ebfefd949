/*
 * Drives level props that act by themselves through per-frame steps, alarms and shared globals.
 * The train sequence is the longest: entering the room with global.done at 1 shows the train and
 * starts the doors' alarms, the doors let out enemies, and the train sets global.done again once a
 * door has finished and no hostile remains. Doors and detectors share sound flags in global, so
 * several of them sound as one. The other props keep their state in their own fields.
 */
#include "levels/scenery.hpp"

#include <algorithm>
#include <cmath>

#include "bosses/mansion.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/snapshot.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "enemies/path_grid.hpp"
#include "levels/mission.hpp"
#include "levels/props.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objTrain)
VM_REGISTER(objTrainshake)
VM_REGISTER(objSubwayDoor)
VM_REGISTER(objMetalDetector)
VM_REGISTER(objSpotlight)
VM_REGISTER(objSurveillanceCamera)
VM_REGISTER(objPlayerTurning)
VM_REGISTER(objGlassCross)
VM_REGISTER(objGlassFloor)
VM_REGISTER(objWindowV)
VM_REGISTER(objWindowOpen)
VM_REGISTER(objWindowExplode)
VM_REGISTER(objVictimWall)

namespace {

bool hostilesLeft() {
    return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
           instance_exists(obj<objBoss>()) || instance_exists(obj<objESubwayStatic>());
}

void shadowed(const Instance& self, double dx, double dy) {
    draw_sprite_ext(self.sprite_index, self.image_index, self.x + dx, self.y + dy, self.image_xscale,
                    self.image_yscale, self.image_angle, c_black, 0.5);
    draw_self(self);
}
}  // namespace

// ---- the train

void objTrain::create() {
    sprite_index = sprTrain;
    image_speed = 0;
}

// Hides the train unless it stands in the left half of the room and the floor is done. With
// spawned at 1 it leaves before touching visible, so a train that has pulled in stays as it was.
void objTrain::roomStart() {
    if (spawned == 1) return;
    visible = false;
    if (x >= room_width() / 2 || global.done != 1) return;
    // The player is back with the bag: the train stands in the station and a second wave comes out of it.
    visible = true;
    global.maskload = 0;
    spawned = 1;
    global.done = 0;
    for (objSubwayDoor* d : world().all<objSubwayDoor>()) {
        d->visible = true;
        d->alarm[0] = 90;
    }
    alarm[0] = 40;
    // The checkpoint comes after the wave is set up, so that a death brings the wave back, not a done floor.
    if (objPlayer* p = world().first<objPlayer>()) {
        View& v = world().views()[0];
        // Centres the view on the player before the save. The inner max keeps the upper bound from
        // dropping below 0 in a small room, as std::clamp requires.
        v.x = std::clamp(p->x - v.w / 2, 0.0, std::max(0.0, room_width() - v.w));
        v.y = std::clamp(p->y - v.h / 2, 0.0, std::max(0.0, room_height() - v.h));
        // The save is made with the flag down; it goes back up at once because alarmEvent(0) reads
        // it to see whether the room change is still under way.
        const bool kept = p->persistent;
        p->persistent = false;
        custom_game_save(kCheckpointSlot);
        p->persistent = kept;
    }
}

// Swaps the player out and back: alarm 0 turns each objPlayerMouse into an inactive
// objPlayerMouseHouse, and alarm 1 reverses it 100 frames later, keeping position and facing.
// Control returns about 140 frames after arrival, a little after the doors have let the enemies
// out.
void objTrain::alarmEvent(int n) {
    if (n == 0) {
        objPlayer* still = world().first<objPlayer>();
        if (still && still->persistent) {
            alarm[0] = 2;  // just carried in: wait until the room change has settled
            return;
        }
        // The player stands with the bag and watches the doors.
        for (objPlayerMouse* p : world().all<objPlayerMouse>()) {
            auto* h = world().create<objPlayerMouseHouse>(p->x, p->y);
            h->sprite_index = sprPWalkBag;
            h->image_index = 0;
            h->dir = p->dir;
            h->active = 0;
            h->maskon = 1;
            h->maskindex = global.maskindex;
            p->instance_destroy();
        }
        alarm[1] = 100;
    } else if (n == 1) {
        for (objPlayerMouseHouse* h : world().all<objPlayerMouseHouse>()) {
            auto* p = world().create<objPlayerMouse>(h->x, h->y);
            p->sprite_index = h->sprite_index;
            p->image_index = 0;
            p->dir = h->dir;
            p->maskon = 1;
            p->maskindex = global.maskindex;
            h->instance_destroy();
        }
        global.maskon = 1;
    }
}

void objTrain::step() {
    // A door clears solid so that its enemy can leave the train; solid comes back here once no
    // enemy overlaps it.
    if (!place_meeting(x, y, obj<objEnemy>())) solid = true;
    if (global.done != 0 || !visible) return;
    // Before the doors have spawned anyone there may be no hostiles at all, so waiting for a door
    // to reach 2 keeps the floor from being finished before the wave exists.
    bool doorDone = false;
    for (objSubwayDoor* d : world().all<objSubwayDoor>()) doorDone = doorDone || d->on == 2;
    if (doorDone && !hostilesLeft()) {
        global.done = 1;
        world().create<objCheckpoint>(x, y);
    }
}

void objTrainshake::step() {
    if (on == 0) {
        if (--wait > 0) return;
        on = 1;
        sound_play(sndTrain);
        start_time = current_time();
        return;
    }
    const double t = current_time() - start_time;
    if (t >= 5000) {
        instance_destroy();
        return;
    }
    // In milliseconds since the rumble began, the shake climbs from 0 to 5 over the first 1500,
    // holds 5 until 3500, then falls away. For example, 600 gives 2 and 4400 gives (2000 - 900) /
    // 300, about 3.7.
    global.shake = t < 1500 ? t / 300 : t > 3500 ? (2000 - (t - 3500)) / 300 : 5;
}

void objSubwayDoor::create() {
    sprite_index = sprSubwayDoor;
    image_speed = 0;
    visible = false;  // shown when the train pulls in
    global.opensound = 0;
}

// A door at -1 fails the test and stays shut. The first door to get here sets opensound, so its
// neighbours open silently.
void objSubwayDoor::alarmEvent(int n) {
    if (n != 0 || on != 0) return;
    on = 1;
    if (global.opensound == 0) {
        global.opensound = 1;
        sound_play(sndSubwayDoor);
    }
}

// Nothing counts down while the door is hidden, so its delays start when the train shows it. With
// the default values it waits 100 steps, opens to frame 12 in 24 steps at half a frame each, lets
// out one enemy, holds for 100 more and then closes.
void objSubwayDoor::step() {
    if (!visible) return;
    if (wait > 0) {
        wait -= 1;
        return;
    }
    if (on == 1) {
        if (image_index < 12) {
            image_index = std::min(12.0, image_index + 0.5);
            return;
        }
        if (spawned == 0) {
            // Has to precede the enemy, which appears 20 pixels left of the door and might
            // otherwise be caught in a solid train. Setting spawned makes this happen once per
            // door.
            for (objTrain* t : world().all<objTrain>()) t->solid = false;
            world().create<objEnemyMelee>(x - 20, y);
            spawned = 2;
            scrInitPathFinding();
        }
        if (wait2 > 0) wait2 -= 1;
        else on = 2;
    } else if (on == 2) {
        image_index = std::max(0.0, image_index - 0.5);
    }
}

// ---- metal detectors

bool passesMetalDetector(const Instance& player) {
    static const SpriteId allowed[] = {sprPWalkUnarmed, sprPWalkBat,       sprPWalkPool,         sprPWalkPoolBroke,
                                       sprPAttackThrow, sprPAttackPunch,   sprPAttackBat,        sprPAttackPool,
                                       sprPAttackPoolBroke, sprPWalkNightStick, sprPAttackNightStick};
    const SpriteId s = player.sprite_index;
    for (SpriteId a : allowed)
        if (s == a) return true;
    if (s == sprPWalkThrow) {
        // The cast holds only for an objPlayer, so callers must pass one; objMetalDetector::step
        // gets its player from a search for that type.
        const double k = static_cast<const objPlayer&>(player).throwindex;
        return k == 1 || k == 2 || k == 3;
    }
    return false;
}

void objMetalDetector::create() {
    sprite_index = sprMetalDetector;
    image_speed = 0;
    on = wait = 0;
    global.alarmsound = 0;
}

// While the player stands in the gate without passing, wait is set back to 180 each step, so the
// gate stays on until he has been out of it that long.
void objMetalDetector::step() {
    if (wait > 0) {
        wait -= 1;
        if (wait <= 0) {
            on = 0;
            bool ringing = false;
            // This gate's on is already 0 here, so the loop finds out whether another one still
            // rings; the last to fall quiet stops the shared looping sound.
            for (objMetalDetector* g : world().all<objMetalDetector>()) ringing = ringing || g->on == 1;
            if (!ringing) {
                audio_stop_sound(sndAlarm);
                global.alarmsound = 0;
            }
        }
    }
    Instance* p = instance_place(x, y, obj<objPlayer>());
    if (!p || passesMetalDetector(*p)) return;
    if (on == 0) {
        if (global.alarmsound == 0) {
            global.alarmsound = 1;
            audio_play_sound(sndAlarm, 10, true);
        }
        on = 1;
        scrHearPlayer();
    }
    wait = 180;
}

void objMetalDetector::draw() {
    if (on == 1) {
        if (sprite_index != sprMetalDetectorAlarm) sprite_index = sprMetalDetectorAlarm;
        image_index += 0.25;
    } else {
        sprite_index = sprMetalDetector;
        image_index = 0;
    }
    shadowed(*this, 2, 3);
}

// ---- spotlights, the camera and the turning figure

void objSpotlight::create() {
    sprite_index = sprSpotLight;
    image_speed = 0;
    startx = x;
    starty = y;
    motion_set(random(360), 4);
}

void objSpotlight::step() {
    image_angle = point_direction(startx, starty, x, y);
    // The sign is forced rather than flipped, so a light already past the margin heads back in
    // instead of reversing on each step.
    if (y < ylimit1 + 16) vspeed = std::abs(vspeed);
    if (y > ylimit2 - 16) vspeed = -std::abs(vspeed);
    if (x < xlimit1 + 16) hspeed = std::abs(hspeed);
    if (x > xlimit2 - 16) hspeed = -std::abs(hspeed);
    if (!place_free(x + 1.5 * hspeed, y)) hspeed = -hspeed;
    if (!place_free(x, y + vspeed)) y -= vspeed;
    if (randomRoundsToTwo(15)) direction += -45 + random(90);
    color = make_colour_hsv(random(255), random(255), 255);
    image_xscale = image_yscale = 1 + point_distance(startx, starty, x, y) / 256;
    if (randomRoundsToTwo(50 + 10 * speed)) {
        if (speed > 0) speed = 0;
        else motion_set(random(360), 4);
    }
}

void objSpotlight::draw() { draw_sprite_ext(sprite_index, 0, startx, starty, 1, 1, image_angle, c_white, 1); }

void objSurveillanceCamera::create() {
    sprite_index = sprCameraMount;
    image_speed = 0;
    diradd = -30 + random(60);
    on = diradd < 0 ? 0 : 1;
    wait = 0;
}

void objSurveillanceCamera::draw() {
    if (wait > 0) {
        wait -= 1;
    } else {
        // A full sweep of 60 degrees takes about 300 draws, followed by a pause of 120. Clamping
        // to the limit and reversing there makes the next move lead away from it, so the limit
        // test does not fire twice.
        diradd += on == 1 ? 0.2 : -0.2;
        if (diradd >= 30 || diradd <= -30) {
            diradd = std::clamp(diradd, -30.0, 30.0);
            wait = 120;
            on = on == 1 ? 0 : 1;
        }
    }
    draw_self(*this);
    draw_sprite_ext(sprCamera, 0, x + lengthdir_x(5, image_angle), y + lengthdir_y(5, image_angle), 1, 1,
                    image_angle + diradd, c_white, 1);
}

void objPlayerTurning::create() {
    sprite_index = sprPlayerTurning;
    image_speed = 0;
    image_index = 2;
}

void objPlayerTurning::step() {
    // Frame 2 is the rest pose: higher frames ease down by 0.25 a step, lower ones climb by 0.1,
    // and anything from 1.9 snaps to 2.
    if (wait > 0) {
        wait -= 1;
    } else if (image_index > 2) {
        image_index = std::max(2.0, image_index - 0.25);
    } else if (image_index < 1.9) {
        image_index += 0.1;
    } else {
        image_index = 2;
    }
    image_angle = point_direction(x, y, world().input().mouseRoomX, world().input().mouseRoomY);
    const double turn = image_angle - lastangle;  // not wrapped: crossing 0 counts as a large turn
    if (turn < -8) {
        // A turn of -12 gives frame 8. The max keeps a stronger pose from an earlier step, and a
        // turn past -20.5 pins the frame at 12.25 for 30 steps.
        image_index = std::max(image_index, 2 - turn / 2);
        if (image_index > 12.25) {
            image_index = 12.25;
            wait = 30;
        }
    }
    if (turn > 8) {
        // From rest, a turn above 8 takes off more than 2 frames, so the figure goes straight to
        // frame 0 and holds it for 15 steps.
        image_index -= turn / 4;
        if (image_index < 0) {
            image_index = 0;
            wait = 15;
        }
    }
    lastangle = image_angle;
}

void objPlayerTurning::draw() { shadowed(*this, 1, 1); }

// ---- glass and windows

void objGlassCross::create() {
    sprite_index = sprGlassCross;
    image_speed = 0;
    const int n = static_cast<int>(random(7));
    for (int i = 0; i < n; ++i) world().create<objGlimmer>(x + random(96), y + random(96));
}
void objGlassFloor::create() {
    sprite_index = sprGlassFloor;
    image_speed = 0;
    const int n = static_cast<int>(random(3));
    for (int i = 0; i < n; ++i) world().create<objGlimmer>(x + random(32), y + random(32));
}

void objWindowV::create() {
    if (!sprite_index.valid()) sprite_index = sprWindowRight;
    if (x < room_width() / 2 && sprite_index == sprWindowRight) sprite_index = sprWindowLeft;
    image_index = 0;
    image_speed = 0;
}
void objWindowV::draw() { shadowed(*this, 3, 0); }

void objWindowOpen::create() {
    sprite_index = sprWindowOpen;
    image_speed = 0;
}
void objWindowOpen::step() {
    if (wait > 0) {
        wait -= 1;
        return;
    }
    if (image_index < 6) image_index += 1;
    image_alpha = 1 - image_index * 0.1;
}

void objWindowExplode::create() {
    sprite_index = sprWindowExplode;
    image_speed = 0;
}
void objWindowExplode::step() {
    if (image_index < 8) image_index += 1;
}

// ---- the victim on the shop's wall

void objVictimWall::create() {
    sprite_index = sprVictimWall1;
    // Each alarm plays the animation through once: animationEnd() stops it, and the next alarm
    // sets the speed again.
    image_speed = 0.15;
    alarm[0] = 1 + random(200);
    world().tile_layer_hide(kVictimTilesDepth);
    // One time in four the scene is not there at all: neither the victim nor the thugs round him.
    if (randomRoundsToTwo(4)) {
        world().tile_layer_hide(kVictimSceneTilesDepth);
        for (objETauntBat* t : world().all<objETauntBat>()) t->instance_destroy();
        for (objETauntChain* t : world().all<objETauntChain>()) t->instance_destroy();
        for (objETauntPipe* t : world().all<objETauntPipe>()) t->instance_destroy();
        for (objETauntSmoke* t : world().all<objETauntSmoke>()) t->instance_destroy();
        instance_destroy();
    }
}

void objVictimWall::alarmEvent(int n) {
    if (n != 0 || sprite_index == sprVictimDead) return;
    image_speed = 0.15;
    sprite_index = random(2) < 1 ? sprVictimWall1 : sprVictimWall2;
    alarm[0] = 200 + random(300);
}

void objVictimWall::animationEnd() { image_speed = 0; }

void objVictimWall::draw() { shadowed(*this, 1, 1); }

/*
 * Lets the player leave a room by car or bike: the vehicle steps through its frames, then hands
 * the objEffector controller the next room, a song and a fade. For the car, roomStart picks a
 * default destination, step works the door or passes an overlapping player to board, and board
 * calls depart at the drive-off frame. `global.done` gates both vehicles, except that a car in a
 * shop room can be boarded regardless. A running fade keeps a departure from being requested
 * twice.
 */
#include "levels/car.hpp"

#include <cmath>
#include <optional>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/kinds.hpp"
#include "levels/chapter_chain.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objCopCar)
VM_REGISTER(objPlayerCarEnter)
VM_REGISTER(objCarBottom)
VM_REGISTER(objMCBike)

namespace {


// Positions on the car's `image_index`: 0 is shut, 2 open, past 7 the engine sounds, 12 departs.
// At 0.2 a step, opening takes about 10 steps and the rest about 50.
constexpr double kDoorOpen = 2, kDriveOff = 12, kEngineFrame = 7, kStep = 0.2;
constexpr double kReach = 80;  // the door opens for a player this near

objEffector* controller() { return world().first<objEffector>(); }

// The level rooms whose car drives on to the level's next place or the score screens even without the
// combat player in it.
bool levelCarRoom(RoomId r) {
    return r == rmHouse1Downstairs || r == rmBuildingFloor1 || r == rmPhoneHomEntranceBiker || r == rmCorvaneer ||
           r == rmVexashow;
}

// The pull toward the car's centre line, and whether the player stands within 8 px of it, by the side the
// player gets in from.
struct Side {
    bool pull;   // still short of the centre line
    bool inside; // within 8 px of it
};
// The angle is cut to whole degrees and must then be 0, 90, 180 or 270; otherwise the car cannot
// be boarded. At angle 0 with the car at y 100, a player at 90 is only pulled, at 95 is pulled and
// inside, and at 103 is only inside, as there is no far limit.
std::optional<Side> sideOf(double angle, const Instance& car, const Instance& p) {
    switch (static_cast<int>(angle)) {
        case 0: return Side{p.y < car.y, p.y > car.y - 8};
        case 90: return Side{p.x < car.x, p.x > car.x - 8};
        case 180: return Side{p.y > car.y, p.y < car.y + 8};
        case 270: return Side{p.x > car.x, p.x < car.x + 8};
        default: return std::nullopt;
    }
}
void pull(double angle, Instance& p) {
    switch (static_cast<int>(angle)) {
        case 0: p.y += 3; break;
        case 90: p.x += 3; break;
        case 180: p.y -= 3; break;
        case 270: p.x -= 3; break;
        default: break;
    }
}

}  // namespace

void objCopCar::create() {
    if (!sprite_index.valid()) sprite_index = sprCopCar;
    image_speed = 0;
    visible = false;
    solid = false;
}

void objPlayerCarEnter::create() {
    // The frame records how far the door and the drive have got, so it must not animate by itself;
    // step and board move it.
    image_speed = 0;
    engine = 0;
    // A car made where the raid is on (a reload by it) leaves no officer to chase the drive away.
    for (objSwat* o : world().all<objSwat>()) o->instance_destroy();
    if (sprite_index == sprCarThrashed) {
        auto* under = world().create<objCarBottom>(x, y);
        under->sprite_index = sprCarBottom;
        under->image_angle = image_angle;
        under->image_speed = 0;
        under->depth = depth + 1;
    }
    if (!sprite_index.valid()) sprite_index = sprCar;
}

// This choice counts only if depart finds no objPlayerMouse and no level car room. `done` is read
// on entry, not when the car leaves.
void objPlayerCarEnter::roomStart() {
    revisit = 0;
    if (instance_exists(obj<objPlayerMouseHouse>())) {
        if (global.done == 1) {
            nextroom = rmChapter;
        } else {
            nextroom = rmInterlude;
            global.interlude = scrCarNextInterlude(revisit).value_or(RoomId{});
        }
    } else {
        nextroom = rmChapter;
    }
}

void objPlayerCarEnter::step() {
    objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    // The overlap is tested without sprCarMask and at frame 0, so the door's position cannot
    // change the result; the real frame is put back straight after.
    mask_index = SpriteId{};
    const double frame = image_index;
    image_index = 0;
    const bool overlaps = place_meeting(x, y, p);
    image_index = frame;
    // A shut car is a wall: a player pressed against it before the task is done is not taken in.
    const bool shut = !isShopRoom(room()) && global.done == 0;
    if (overlaps && !shut) {
        board(*p);
        return;
    }
    // Only a car that is waiting for its player keeps this mask: boarding returned earlier with it
    // cleared, and a shut car clears it again below.
    mask_index = sprCarMask;
    if (shut) {
        mask_index = SpriteId{};
        return;
    }
    if (point_distance(x, y, p->x, p->y) < kReach) {
        if (image_index == 0) audio_play_sound(sndCarOpen, 10, false);
        image_index = std::min(kDoorOpen, image_index + kStep);
    } else {
        if (image_index > 0 && image_index <= kStep) audio_play_sound(sndCarClose, 10, false);
        image_index -= kStep;
        // Back to exactly 0, because the opening sound tests for equality; a door already shut
        // would otherwise sink to -0.2.
        if (image_index <= 0.1) image_index = 0;
    }
}

void objPlayerCarEnter::board(Instance& p) {
    const auto side = sideOf(image_angle, *this, p);
    objEffector* fx = controller();
    // Once depart has started the fade, this stops boarding from going on and departing again.
    if (!side || (fx && fx->fade != 0)) return;
    if (p.sprite_index != sprPWalkGirlfriend) p.sprite_index = sprPWalkUnarmed;
    if (side->pull) pull(image_angle, p);
    if (image_index < kDoorOpen) image_index += kStep;
    // Measured again because the pull has just moved the player.
    if (!sideOf(image_angle, *this, p)->inside) return;
    // With the door at 2 the sound plays, and the frame reaches 2.2 in this same call, so the next
    // call is past it.
    if (image_index <= kDoorOpen) audio_play_sound(sndCarClose, 10, false);
    if (image_index > kEngineFrame && engine == 0) {
        engine = 1;
        if (p.isKind(obj<objPlayerMouse>())) SteamIncStat("Car", 1);
        audio_play_sound(sndCarEngine, 10, false);
    }
    if (image_index < kDriveOff) image_index += kStep;
    // Repeated additions of 0.2 may end a hair under 12; the margin accepts that as arrived.
    if (image_index >= kDriveOff - 1e-9) depart();
}

void objPlayerCarEnter::depart() {
    objEffector* fx = controller();
    const RoomId here = room();
    if (fx) fx->next = 1;
    // Comes before the controller check, so the room loses its persistence even when there is no
    // controller to leave through.
    room_set_persistent(here, false);
    if (global.maskindex == 20 && here == rmApartment2Entrance) SteamSetAchievement("ACH_DORVEX");
    if (!fx) return;
    fx->fade = 1;
    fx->newsong = 1;
    if (instance_exists(obj<objPlayerMouse>()) || levelCarRoom(here)) {
        fx->nextroom = scrCarNextRoom(here);
        fx->song = here == rmTrainstationEntrance || here == rmBuildingFloor1 ? "Nokturo.mp3"
                   : here == rmPhoneHomEntranceBiker                        ? "Quietvale.mp3"
                                                                             : "Velmora2.mp3";
    } else {
        fx->nextroom = nextroom;
        fx->song = scrGetSong(here);
    }
}

void objPlayerCarEnter::roomEnd() {
    global.revisit = revisit;
    // A car in the next level room then starts shut until `done` is set again.
    if (isShopRoom(room())) global.done = 0;
}

// ---- the bike

void objMCBike::create() {
    image_speed = 0;
    if (!sprite_index.valid()) sprite_index = sprMCBike;
}

void objMCBike::step() {
    if (global.done == 1 && sprite_index != sprMCGetOnBike) {
        // Looks 8 px to either side of the bike; at angle 0 that is above, then below. The biker
        // is destroyed because the new sprite shows him mounting, mirrored for the second side.
        for (double side : {90.0, -90.0}) {
            const double px = x + lengthdir_x(8, image_angle + side), py = y + lengthdir_y(8, image_angle + side);
            Instance* b = vm::collision_point(px, py, obj<objPlayerBiker>(), true, nullptr);
            if (!b || std::abs(b->x - x) >= 6) continue;
            b->instance_destroy();
            sprite_index = sprMCGetOnBike;
            image_index = 0;
            if (side < 0) image_yscale = -1;
            break;
        }
    }
    if (sprite_index != sprMCGetOnBike) return;
    // About 100 steps of mounting come before the departure below.
    if (image_index < 15) {
        image_index = std::min(15.0, image_index + 0.15);
        return;
    }
    objEffector* fx = controller();
    // The bike holds its last frame until a controller is there and idle; the fade set below then
    // keeps this from running again.
    if (!fx || fx->fade != 0) return;
    audio_play_sound(sndBikeStart, 10, false);
    fx->nextroom = scrGetRoom();
    fx->newsong = 1;
    fx->song = scrGetSong(room());
    fx->fade = 1;
    fx->next = 1;
}

void objMCBike::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

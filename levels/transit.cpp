/*
 * Moves the player between rooms and holds or frees the way according to the hostiles left and
 * global.done. Walk-off exits and teleporters run one sequence each step: note whether he still
 * stands where he arrived, shut or open, look for a user, then make him persistent, write his push
 * into his fields and hand the target room to objEffector. The hospital elevator ends in the same
 * request after centring him and pausing. The persistent flag links the rooms: the way out raises
 * it, exits in the next room read it, and the hospital entrance cabin lowers it. Barriers, gate,
 * ladder and manhole depend on global.done instead.
 */
#include "levels/transit.hpp"

#include <algorithm>
#include <cmath>

#include "bosses/mansion.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/room_controller_parts.hpp"
#include "core/snapshot.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/elevator.hpp"
#include "levels/walls.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "levels/scenery.hpp"
#include "player/scripted_actions.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objTransitioner)
VM_REGISTER(objTeleporter)
VM_REGISTER(objHorBarrier)
VM_REGISTER(objVertBarrier)
VM_REGISTER(objEmpty)
VM_REGISTER(objLadder)
VM_REGISTER(objManhole)

namespace {

// These write the carry values through a plain Instance, so the exits need no cast to a particular
// player kind.
const LateField kAddx("addx");
const LateField kAddy("addy");
const LateField kMove("move");
const LateField kMovex("movex");
const LateField kMovey("movey");


// Knocked-out enemies count too, so a man merely stunned keeps the way shut. Walk-off exits also
// count the subway passengers; teleporters do not.
bool hostilesLeft(bool subwayPassengers) {
    return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
           instance_exists(obj<objBoss>()) || instance_exists(obj<objEHideM16>()) ||
           (subwayPassengers && instance_exists(obj<objESubwayStatic>()));
}

// The four player kinds that walk through exits.
bool usesExits(const Instance& p) {
    return p.isKind(obj<objPlayerMouse>()) || p.isKind(obj<objPlayerMouseHouse>()) ||
           p.isKind(obj<objPlayerBiker>());
}

// Runs again each step while the way is shut, so an exit left non-solid under the player turns
// solid once he is off it.
void shut(objTransitioner& self, const Instance& player) {
    self.solid = !self.place_meeting(self.x, self.y, &player);
    self.visible = false;
}
void open(objTransitioner& self, const Instance& player) {
    self.solid = false;
    if (player.persistent) {
        // While a carried player overlaps the exit, `visible` keeps its old value. An exit that
        // has just hidden itself on use therefore stays hidden under him and does not fire again.
        if (!self.place_meeting(self.x, self.y, &player)) {
            self.visible = true;
            self.solid = true;
        }
    } else {
        self.visible = true;
    }
}

// A player carried in stands where the last room let him go, which can be in an exit back: holding it
// until he steps off keeps him from being sent straight back the moment it opens for him.
void holdArrival(objTransitioner& self, const Instance& player) {
    // Touching while no longer persistent matches neither branch, so `held` keeps its value:
    // losing the flag while standing still does not release him, only stepping off does.
    if (!self.place_meeting(self.x, self.y, &player)) self.held = 0;
    else if (player.persistent) self.held = 1;
}

// Only records the request on the room controller. Setting `fade` is also what makes fading()
// true, which keeps teleporters and the elevator from asking again.
void requestRoom(RoomId to) {
    for (objEffector* fx : world().all<objEffector>()) {
        fx->next = 1;
        fx->fade = 1;
        fx->nextroom = to;
    }
}
void grayArrowsTo(RoomId to) {
    for (objTransitioner* t : world().all<objTransitioner>())
        if (t->nextroom == to) t->sprite_index = sprArrowGray;
}
bool fading() {
    const objEffector* fx = world().first<objEffector>();
    return fx && fx->fade != 0;
}

// The player of one of the four kinds touching the exit, if any.
Instance* userOf(const objTransitioner& self) {
    for (objPlayer* p : world().all<objPlayer>())
        if (usesExits(*p) && self.place_meeting(self.x, self.y, p)) return p;
    return nullptr;
}

// The arrow's frame by the way out: a non-zero addy decides.
int arrowFrame(double addx, double addy) {
    int frame = 0;
    if (addx == 1) frame = 0;
    if (addx == -1) frame = 2;
    if (addy == 1) frame = 3;
    if (addy == -1) frame = 1;
    return frame;
}

// The bob advances per draw, not per step: 8 degrees a draw is a full swing in 45 draws.
void drawArrow(objTransitioner& self) {
    self.dir += 8;
    if (self.sprite_index == sprGoArrow) {
        draw_sprite_ext(sprGoArrow, arrowFrame(self.addx, self.addy),
                        self.x + 3 * std::abs(self.addx) * geo::dcos(self.dir),
                        self.y - 3 * std::abs(self.addy) * geo::dsin(self.dir), 1, 1, 0, c_white, 1);
        return;
    }
    const double frame = self.dir / 16, bob = 4 * geo::dcos(self.dir);
    // Angle 0 serves the way down (addy 1), so right is turned 90, left -90 and up 180.
    if (self.addx != 0)
        draw_sprite_ext(self.sprite_index, frame, self.x + bob, self.y, 1, 1, self.addx < 0 ? -90 : 90, c_white, 1);
    if (self.addy != 0)
        draw_sprite_ext(self.sprite_index, frame, self.x, self.y + bob, 1, 1, self.addy > 0 ? 0 : 180, c_white, 1);
}

}  // namespace

// ---- the walk-off exit

void objTransitioner::create() {
    // A way already taken can be placed grey; every other exit starts with the pulsing arrow.
    if (sprite_index != sprArrowGray) sprite_index = sprGoArrow;
    image_speed = 0;
    dir = 0;
    // An exit placed without a target leads to the next room in room order.
    if (!nextroom.valid()) nextroom = world().room_next(room());
}

void objTransitioner::growToFill() {
    const double h = sprite_get_height(sprite_index);
    // With a height of 0 the bottom-edge test below would never fail through growth, and the loop
    // could run forever.
    if (!(h > 0)) return;
    // Never past the room's bottom edge, whatever lies below.
    while (place_free(x, y + 1) && y + h * (image_yscale + 0.25) <= room_height()) image_yscale += 0.25;
}

void objTransitioner::step() {
    const objPlayer* player = world().first<objPlayer>();
    if (!player) return;
    // Comes before the shut test so that `held` is cleared even if he steps off while the exit is
    // shut.
    holdArrival(*this, *player);
    const Instance* train = world().first<objTrain>();
    if ((room() == rmTrainstationEntrance && train && train->visible) || hostilesLeft(true)) {
        shut(*this, *player);
        return;
    }
    open(*this, *player);
    // Solid here means a carried player is elsewhere in the room; hidden means the exit was
    // already used under him.
    if (solid || !visible || held != 0) return;
    Instance* user = userOf(*this);
    if (!user) return;
    sprite_index = sprArrowGray;
    user->persistent = true;
    // The unit direction becomes a push of 3: an exit to the right (addx 1, addy 0) gives him 3
    // and 0.
    kAddx.set(*user, 3 * addx);
    kAddy.set(*user, 3 * addy);
    requestRoom(nextroom);
    grayArrowsTo(nextroom);
    visible = false;
}

void objTransitioner::draw() {
    const bool housePlayer = instance_exists(obj<objPlayerMouseHouse>()) || instance_exists(obj<objPlayerBikerHouse>());
    // Hides only the arrow; step() still takes the player through. In rmSequence13 the arrow shows
    // again once global.done is set.
    if (housePlayer && !(room() == rmSequence13 && global.done != 0)) return;
    drawArrow(*this);
}

// ---- the teleporter

void objTeleporter::step() {
    const objPlayer* player = world().first<objPlayer>();
    if (!player) return;
    holdArrival(*this, *player);
    // A phone in the room keeps the way shut until global.done changes, even with no hostile left.
    if (instance_exists(obj<objPhone>()) && global.done == 0) {
        shut(*this, *player);
        return;
    }
    if (hostilesLeft(false)) shut(*this, *player);
    else open(*this, *player);
    // Must follow the hostile test, because it overrides a shut made there: the way stays open
    // while an objSwat exists.
    if (room() == rmSwatUpstairs && instance_exists(obj<objSwat>())) open(*this, *player);
    if (solid || !visible || fading() || held != 0) return;
    Instance* user = userOf(*this);
    if (!user) return;
    kAddx.set(*user, 3 * addx);
    kAddy.set(*user, 3 * addy);
    kMovex.set(*user, movex);
    kMovey.set(*user, movey);
    // Flags that movex and movey are to be applied; the walk-off exit leaves all three alone.
    kMove.set(*user, 1);
    requestRoom(nextroom);
    user->persistent = true;
    sprite_index = sprArrowGray;
    grayArrowsTo(nextroom);
    visible = false;
}

void objTeleporter::draw() {
    if (instance_exists(obj<objPlayerMouseHouse>())) return;
    drawArrow(*this);
}

// ---- one-way barriers

namespace {
// Barriers are placed as invisible strips of the wall block.
void barrierLook(Instance& b) {
    if (!b.sprite_index.valid()) b.sprite_index = sprSolid;
    b.visible = false;
}
}  // namespace

void objHorBarrier::create() {
    barrierLook(*this);
    alarm_done = 0;
    alarm[0] = 2;
}
void objHorBarrier::alarmEvent(int n) {
    if (n == 0) alarm_done = 1;
}
void objHorBarrier::step() {
    const objPlayer* p = world().first<objPlayer>();
    if (!p || alarm_done == 0) return;
    // With ylimit 1 and the barrier at y 200, a player at 190 passes freely. At 205 he is beyond
    // but may still overlap it, so it waits; once clear of it he is shut in. A negative ylimit
    // mirrors this.
    const bool beyond = ylimit < 0 ? p->y < y : p->y > y;
    solid = global.done != 1 && beyond && !place_meeting(x, y, p);
}

bool objHorBarrier::solidTo(const Instance& mover) const { return mover.is<objPlayer>(); }

void objVertBarrier::create() { barrierLook(*this); }
bool objVertBarrier::solidTo(const Instance& mover) const { return mover.is<objPlayer>(); }

void objVertBarrier::step() {
    const objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    // Same rule along x, but with no starting delay: it acts from its first step.
    const bool beyond = xlimit < 0 ? p->x < x : p->x > x;
    solid = global.done != 1 && beyond && !place_meeting(x, y, p);
}

// ---- the gate, once the level is done

void objGate::roomStart() {
    if (global.done != 1) return;
    // The gate is replaced by a picture of itself at frame 1, so its look has to be copied before
    // it is destroyed.
    auto* left = world().create<objEmpty>(x, y);
    left->sprite_index = sprite_index;
    left->image_index = 1;
    left->image_speed = 0;
    left->image_angle = image_angle;
    left->image_xscale = image_xscale;
    left->image_yscale = image_yscale;
    left->depth = depth;
    instance_destroy();
}

// ---- the ladder and the manhole

void objLadder::step() {
    if (global.done != 1) return;
    // Tests as if the ladder stood 8 px to the left. The player instance is replaced by a climbing
    // one placed at the ladder itself.
    if (Instance* b = instance_place(x - 8, y, obj<objPlayerBiker>())) {
        b->instance_destroy();
        world().create<objBikerClimbUp>(x, y);
    }
    if (Instance* h = instance_place(x - 8, y, obj<objPlayerMouseHouse>())) {
        h->instance_destroy();
        world().create<objPlayerClimbUp>(x, y);
    }
}

void objManhole::roomStart() {
    // Only for a room entered with no player; one carried in is not doubled.
    if (!instance_exists(obj<objPlayer>())) world().create<objPlayerBikerHouse>(288, 400);
}

void objManhole::step() {
    if (global.done == 1) return;
    Instance* p = instance_place(x + 4, y, obj<objPlayerBikerHouse>());
    // He must be within 4 px of the line y + 78 where the climb starts: for a manhole at y 300,
    // strictly between 374 and 382.
    if (!p || !(p->y > y + 74 && p->y < y + 82)) return;
    enter = 1;
    // Read before he is destroyed, so the climbing figure keeps his facing.
    const double aim = static_cast<objPlayerBikerHouse*>(p)->dir;
    auto* climb = world().create<objBikerClimbDown>(x + 95, y + 78);
    climb->image_angle = aim;
    p->instance_destroy();
}

void objManhole::draw() {
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    if (enter != 0) return;
    draw_sprite_ext(sprArrow, 0, x + 100 + 3 * geo::dcos(dir), y + 77, 1, 1, 270, c_white, 1);
    dir += 4;
}

// ---- the hospital's elevator and doors

VM_REGISTER(objHospitalElevator)
VM_REGISTER(objHospitalEntranceDoors)

void objHospitalElevator::create() {
    if (!sprite_index.valid()) sprite_index = sprElevator;
    image_speed = 0;
    image_index = 0;
    wait = 80;
    wait2 = 15;
    saved = 0;
}

// Restarts the delay on each room start, even if the elevator was not created anew; `wait2` and
// `saved` are left as they were.
void objHospitalElevator::roomStart() { wait = 80; }

bool objHospitalElevator::inside(const Instance& player) {
    // Tests against the cabin floor instead of the current mask, then puts that mask back so that
    // collisions elsewhere are unaffected.
    const SpriteId kept = mask_index;
    mask_index = sprElevatorFloor;
    const bool in = place_meeting(x, y, &player);
    mask_index = kept;
    return in;
}

void objHospitalElevator::step() {
    objPlayer* p = world().first<objPlayer>();
    if (p && room() == rmHospitalEntrance) {
        // The arrival cabin: it keeps its doors open while the player stands in it.
        if (wait > 0) wait -= 1;
        if (inside(*p)) {
            if (wait <= 0) {
                if (saved == 0) {
                    saved = 1;
                    // Ends the carry before the checkpoint is taken, so he already belongs to this
                    // room when it runs.
                    p->persistent = false;
                    scrSceneCheckpoint();
                }
                image_index = std::min(6.0, image_index + 0.5);
                // Once he steps out, what remains of these 30 steps passes before the doors begin
                // to close.
                if (image_index >= 6) wait = 30;
            }
        } else if (wait <= 0) {
            image_index = std::max(0.0, image_index - 0.5);
        }
    } else if (p) {
        if (!inside(*p)) {
            if (point_distance(x, y, p->x, p->y) < 96) {
                if (wait > 0) wait -= 1;
                else image_index = std::min(6.0, image_index + 0.5);
            } else {
                image_index = std::max(0.0, image_index - 0.5);
                wait = 10;
            }
        } else {
            kAddx.set(*p, 0);
            kAddy.set(*p, 0);
            // Draws him to the centre 2 px a step: an offset of 7 goes 5, 3, 1 and stops. Without
            // the 2 px tolerance an offset of 1 would flip from side to side.
            const bool offx = std::abs(p->x - x) > 2, offy = std::abs(p->y - y) > 2;
            if (offx) p->x += p->x < x ? 2 : -2;
            if (offy) p->y += p->y < y ? 2 : -2;
            if (offx || offy) {
                p->image_index += 0.15;
                p->legindex += 0.4;
            }
            p->persistent = true;
            if (wait2 > 0) {
                wait2 -= 1;
            } else {
                // The doors start closing and the room is requested on the same step; fading()
                // then blocks repeats while the doors go on closing.
                image_index = std::max(0.0, image_index - 0.5);
                if (!fading()) {
                    kMovex.set(*p, movex);
                    kMovey.set(*p, movey);
                    if (movex != 0 || movey != 0) kMove.set(*p, 1);
                    requestRoom(nextroom);
                }
            }
        }
    }
    // The mask follows the doors: opening from frame 0 at half a frame a step, sprElevatorMask
    // takes over on the sixth step.
    mask_index = image_index < 3 ? SpriteId{} : sprElevatorMask;
}

void objHospitalElevator::draw() {
    draw_sprite_ext(sprElevatorFloor, 0, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

void objHospitalEntranceDoors::create() {
    image_speed = 0;
    image_index = 0;
}

void objHospitalEntranceDoors::step() {
    const objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    if (point_distance(x, y + 32, p->x, p->y) < 80) {
        // Within range but touching the doors, he leaves their frame as it is; they neither open
        // further nor close.
        if (!place_meeting(x, y, p)) image_index = std::min(9.0, image_index + 0.5);
    } else {
        image_index = std::max(0.0, image_index - 0.5);
    }
}

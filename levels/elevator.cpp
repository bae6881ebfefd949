/*
 * Takes characters from room to room by lift or ladder, handing the change itself to objEffector
 * as a fade with a target room. The lift's index is at once its opening, from 0 to 6, and its
 * picture frame. Step raises it to let the player out or invite him in, and hold lowers it while
 * he is carried off. Both the lift and the climbs count wait down before they act, and the lift
 * refills it when the player leaves the pad or a room starts. The climbs turn the figure upright,
 * wait, and then animate while the room change is requested.
 */
#include "levels/elevator.hpp"
#include "bosses/mansion.hpp"
#include "enemies/kinds.hpp"

#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/reflect.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/objectives.hpp"
#include "levels/car.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objElevator)
VM_REGISTER(objBikerClimbDown)
VM_REGISTER(objBikerClimbUp)

namespace {

const LateField kAddx("addx");
const LateField kAddy("addy");
const LateField kLegindex("legindex");
const LateField kMove("move");
const LateField kMovex("movex");
const LateField kMovey("movey");

const LateType kMiscEnemy("objMiscEnemy");

bool anyPlayer() {
    return instance_exists(obj<objPlayerMouse>()) || instance_exists(obj<objPlayerMouseHouse>()) ||
           instance_exists(obj<objPlayerBiker>());
}

bool hostilesLeft() {
    // Knocked-out men count as well, so the lift does not take the player away while one of them
    // is still there.
    return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
           instance_exists(obj<objBoss>()) || instance_exists(obj<objFiles>()) || instance_exists(kMiscEnemy.get()) ||
           instance_exists(obj<objBossgun>());
}

bool vehicleHere() { return instance_exists(obj<objPlayerCarEnter>()) || instance_exists(obj<objMCBike>()); }

// Whether a fat man of the kind still shows one of the named poses; the poses belong to their owner.
bool showsPose(ObjectType kind, std::initializer_list<std::string_view> poses) {
    for (Instance* i : world().all(kind))
        for (std::string_view p : poses)
            if (SpriteId s = assets().findSprite(p); s.valid() && i->sprite_index == s) return true;
    return false;
}
bool hotelEntranceBusy() {
    return room() == rmHotelEntrance &&
           (showsPose(obj<objFatmanEating>(), {"sprFatmanEating", "sprFatmanEatingGiveUp"}) ||
            showsPose(obj<objFatmanTelephone>(), {"sprFatmanTelephone", "sprFatmanTelephoneGiveUp"}));
}
bool hotelSuiteBusy() {
    return room() == rmHotelSuite && showsPose(obj<objFatmanShit>(), {"sprFatmanShit", "sprFatmanShitGiveUp"});
}


void hold(objElevator& self, Instance& p, double legStep) {
    self.touch = 1;
    kAddx.set(p, 0);
    kAddy.set(p, 0);
    // Draws the player to the lift's centre by 2 px a step on each axis. The legs and body keep
    // moving until he is less than 2 px away on both.
    if (std::abs(p.x - self.x) > 2) p.x += p.x < self.x ? 2 : -2;
    if (std::abs(p.y - self.y) > 2) p.y += p.y < self.y ? 2 : -2;
    if (!(std::abs(p.x - self.x) < 2 && std::abs(p.y - self.y) < 2)) {
        p.image_index += 0.15;
        kLegindex.set(p, kLegindex.get(p) + legStep);
    }
    // A persistent instance survives the room change, so the same player arrives at the other end.
    p.persistent = true;
    if (self.wait > 0) {
        self.wait -= 1;
        return;
    }
    // Comes before the fade test, so the doors go on closing while the screen fades. From fully
    // open, 6, that takes 12 steps.
    self.index = std::max(0.0, self.index - 0.5);
    auto* fx = world().first<objEffector>();
    // The request is made only once: a fade already running, from here or elsewhere, is not
    // overwritten.
    if (!fx || fx->fade != 0) return;
    kMovex.set(p, self.movex);
    kMovey.set(p, self.movey);
    if (self.movex != 0 || self.movey != 0) kMove.set(p, 1);
    fx->next = 1;
    fx->fade = 1;
    fx->nextroom = self.nextroom;
}

// From shut, a step of 0.5 opens the lift fully in 12 steps and one of 0.2 in 30.
void openBy(objElevator& self, double step) { self.index = std::min(6.0, self.index + step); }

}  // namespace

void objElevator::create() {
    sprite_index = sprElevator;
    image_speed = 0;
    wait = 80;
    index = 0;
    touch = 0;
    dir = 0;
    valid = 1;
}

void objElevator::roomStart() { wait = 80; }

bool objElevator::onPad(const Instance& player) {
    const SpriteId kept = mask_index;
    // Borrows the floor's shape for one test. The old mask must be put back, since step gives the
    // lift a mask that depends on how far it is open.
    mask_index = sprElevatorFloor;
    const bool on = place_meeting(x, y, &player);
    mask_index = kept;
    return on;
}

void objElevator::step() {
    touch = 0;
    Instance* p = world().first<objPlayer>();
    const bool on = p && onPad(*p);
    // Stepping off the pad restores at least 30 steps of waiting, while a longer wait, such as the
    // initial 80, is kept.
    if (!on && wait < 30) wait = 30;
    // While valid is 0 each step ends here, before the line that sets it to 1, so the lift stays
    // idle until something else changes the value.
    if (!anyPlayer() || valid == 0) return;

    // This is the arrival: enemies are about and the player stands inside. A wait of 80 runs out
    // on the 80th step, and the doors start to open in that same step.
    if ((instance_exists(obj<objEnemy>()) || instance_exists(obj<objBoss>())) && on) {
        if (wait > 0) wait -= 1;
        if (wait <= 0) openBy(*this, 0.5);
    }
    if (hotelEntranceBusy() || hotelSuiteBusy()) return;

    if (!hostilesLeft()) {
        if (global.done == 0) {
            // With the floor cleared, a player on the pad is taken along; otherwise the doors open
            // slowly to show the way.
            if (on) hold(*this, *p, 0.4);
            else openBy(*this, 0.2);
        } else if (on && vehicleHere()) {
            // The level is over here: the player walks back to the car, not down.
            if (wait > 0) {
                index = 0;
                wait -= 1;
            } else {
                openBy(*this, 0.5);
            }
        } else if (on) {
            hold(*this, *p, 0.15);
        }
    }
    // Picture and mask are set after all changes to index, so both match the final opening. The
    // mask takes effect from half open, 3 of 6.
    image_index = index;
    mask_index = index < 3 ? noSprite : sprElevatorMask;
    valid = 1;
}

void objElevator::draw() {
    draw_sprite_ext(sprElevatorFloor, 0, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    draw_sprite_ext(sprite_index, index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    if (hotelEntranceBusy()) return;
    if (hostilesLeft() || (instance_exists(obj<objPlayerCarEnter>()) && global.done != 0)) return;
    // The arrow swings 3 px either way along the lift's own axis. At 8 degrees a draw, one full
    // swing takes 45 draws, and it pauses while the arrow is hidden.
    const double r = 3 * geo::dcos(dir), d = image_angle - 90;
    draw_sprite_ext(sprArrow, index, x + lengthdir_x(r, d), y + lengthdir_y(r, d), image_xscale, image_yscale,
                    image_angle, image_blend, image_alpha);
    dir += 8;
}

// ---- the second character's climbs

void objBikerClimbDown::create() {
    sprite_index = sprBoss2Walk;
    image_speed = 0;
    wait = 5;
}

namespace {
// Turns to face up, waits, then asks for `to`; true once climbing.
bool climb(objBikerClimbDown& self, RoomId to) {
    self.image_angle = scrRotate(self.image_angle, 0, 6);
    // An exact comparison, so the climb depends on scrRotate landing on 0 itself and not just near
    // it.
    if (self.image_angle != 0) return false;
    if (self.wait > 0) {
        self.wait -= 1;
        return false;
    }
    // Without a valid target room the figure turns and waits, but never starts to climb.
    return to.valid();
}
void requestRoom(RoomId to) {
    if (auto* fx = world().first<objEffector>()) {
        fx->fade = 1;
        fx->next = 1;
        fx->nextroom = to;
    }
}
}  // namespace

void objBikerClimbDown::step() {
    const RoomId to = world().room_next(room());
    if (!climb(*this, to)) return;
    // The walking sprite doubles as the sign that the climb has not begun, so the ladder sound and
    // the frame reset happen once.
    if (sprite_index == sprBoss2Walk) {
        sprite_index = sprMCClimbDown;
        image_index = 0;
        sound_play(sndLadder);
    }
    requestRoom(to);
    image_index = std::min(7.0, image_index + 0.2);
}

void objBikerClimbDown::roomEnd() { instance_destroy(); }

void objBikerClimbUp::create() {
    // The shared set-up runs first for its wait and image speed; its walking sprite is then
    // replaced, so the order matters.
    objBikerClimbDown::create();
    sprite_index = sprMCClimbUp;
}

void objBikerClimbUp::step() {
    const RoomId to = world().room_previous(room());
    if (!climb(*this, to)) return;
    auto* fx = world().first<objEffector>();
    // The climbing sprite is there from the start and cannot mark the first step, so the fade
    // does. The test must precede requestRoom, which sets the fade to 1.
    if (fx && fx->fade == 0) sound_play(sndLadder);
    requestRoom(to);
    image_index = std::min(4.0, image_index + 0.2);
}

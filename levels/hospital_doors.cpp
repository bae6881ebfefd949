// The hospital's keycard door, which only the patient opens, and the office door the van tears off.
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/collision.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objLockedDoor)
VM_REGISTER(objOfficeDoor)

namespace {


// Only the player swings it, by the vertical door's rule.
void lockedDoorTouch(objLockedDoor& door, objPlayer& player) {
    // A locked door is still solid and ignores the touch; lockedDoorUnlock has to clear that
    // first.
    if (door.solid) return;
    door.swinger = 1;
    // A door still swinging fast is not pushed again. Between 2 and 3.5 it gets a new push
    // silently, and below 2 the opening sound plays too.
    if (std::abs(door.swingspeed) > 3.5) return;
    if (std::abs(door.swingspeed) < 2) sound_play(sndDoorOpen);
    const int sign = doorPushSign(door, kVerticalDoorPush, player.x, player.y);
    door.swingspeed = 8 * sign;
    door.swingdir = sign;
}

void smashPanel(objOfficeDoor& door, Instance& panel, bool horizontal) {
    const ObjectType broken = horizontal ? obj<objGlassPanelHBroken>() : obj<objGlassPanelVBroken>();
    instance_create(panel.x, panel.y, broken);
    // The 16 shards start 2 pixels apart along the panel, covering offsets 0 to 30, and each
    // heading varies within 20 degrees. Those of an upright panel fly left if it stands left of
    // the door, otherwise right.
    for (int i = 0; i < 16; ++i) {
        Instance* s = horizontal ? instance_create(panel.x + 2 * i, panel.y + 2, obj<objShard>())
                                 : instance_create(panel.x + 2, panel.y + 2 * i, obj<objShard>());
        if (!s) break;
        const double base = horizontal ? 260 : (panel.x < door.x ? 170 : -10);
        s->direction = base + random(20);
        s->speed = 1 + random(3);
    }
    sound_play(choose({sndGlass1, sndGlass2}));
    panel.instance_destroy();
}

// The handlers are registered while this constant is initialised, before main runs; the comma
// operator chains the calls and the closing true is only its value. The casts hold because each
// handler receives its pair in the order registered.
[[maybe_unused]] const bool kContacts =
    (register_collision(objLockedDoor::type(), objPlayer::type(),
                        [](Instance& d, Instance& p) {
                            lockedDoorTouch(static_cast<objLockedDoor&>(d), static_cast<objPlayer&>(p));
                        }),
     register_collision(objOfficeDoor::type(), objGlassPanelH::type(),
                        [](Instance& d, Instance& g) { smashPanel(static_cast<objOfficeDoor&>(d), g, true); }),
     register_collision(objOfficeDoor::type(), objGlassPanelV::type(),
                        [](Instance& d, Instance& g) { smashPanel(static_cast<objOfficeDoor&>(d), g, false); }),
     true);

}  // namespace

void objLockedDoor::create() {
    sprite_index = sprLockedDoor;
    image_speed = 0;
    image_index = 0;
    swingspeed = swinger = 0;
    solid = true;
    x += 5;
}

void objLockedDoor::step() {
    if (global.xbox == 1) scrXboxHospitalDoor(*this);
    doorSwing(*this, swingspeed, swinger);
}

void objLockedDoor::draw() { drawDoor(*this); }

void objLockedDoor::globalMousePressed(int button) {
    if (button != static_cast<int>(MouseButton::Left) && button != static_cast<int>(MouseButton::Right)) return;
    if (lockedDoorUnlock(*this)) sound_play(sndKeycard);
}

void scrXboxHospitalDoor(objLockedDoor& self) {
    // A held trigger asks again every step, which does no harm: after one success the door is no
    // longer solid and the call returns early.
    if (gettrigger_r() > 100 || gettrigger_l() > 100) lockedDoorUnlock(self);
}

bool lockedDoorUnlock(objLockedDoor& self) {
    if (!self.solid || global.locked != 0) return false;
    // The solid door keeps the player from overlapping it, so the test is made 8 pixels to the
    // left, where someone standing against that side is found. The walking sprite then tells
    // whether it is the patient.
    auto* p = static_cast<objPlayer*>(self.instance_place(self.x - 8, self.y, obj<objPlayer>()));
    if (!p || p->sprite_index != sprPWalkHospital) return false;
    p->x = self.x - 16;
    p->y = self.y + 16;
    p->sprite_index = sprPKeyLockOpen;
    p->image_index = 0;
    p->active = 0;
    p->dir = 0;
    // From here on the touch handler may swing the door, and a second unlock is refused.
    self.solid = false;
    return true;
}

void objOfficeDoor::create() {
    sprite_index = sprOfficeDoor;
    image_speed = 0;
    friction = 0.15;
}

void objOfficeDoor::step() {
    // Each step adds 0.3 to 0.5, so the animation takes roughly 18 to 30 steps from frame 0 and
    // then stays on frame 9.
    if (image_index < 9) image_index = std::min(9.0, image_index + 0.3 + random(0.2));
}

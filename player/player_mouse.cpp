// The combat player: its creation, its step (actions, the "STAGE CLEAR" banner, the action icon, the camera,
// the walk through a room change, movement, melee hits), enemy bullets, the pointer handlers, room changes
// and its drawing.
#include <cmath>
#include <vector>

#include "bosses/mansion.hpp"
#include "bosses/van.hpp"
#include "combat/combat.hpp"
#include "levels/mission.hpp"
#include "enemies/kinds.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/surfaces.hpp"
#include "enemies/enemies.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "player/lock_on.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "player/player_kind.hpp"
#include "levels/car.hpp"
#include "player/scripted_actions.hpp"
#include "player/player_services.hpp"
#include "velmora_assets.hpp"
#include "core/lights.hpp"
#include "levels/props.hpp"
#include "story/alley.hpp"

using namespace vm;

namespace {


// Held by name and resolved through get() at the moment stageClear counts its instances.
const LateType kMiscEnemy("objMiscEnemy");

constexpr int kKeyShift = 16;


// Runs in every uncarried or carried step. Outside the rooms named first, clear works as a latch:
// 0 while hostiles remain, 1 once the banner is made, so one clearing gives one banner. In those
// rooms, or with a van about, clear is put to 1 before the count, so the last test can't pass and
// no banner appears.
void stageClear(objPlayerMouse& self) {
    if (room() == rmTrainstationDownstairs || room() == rmPoliceHQFloor3 || room() == rmPhoneHomUpstairs ||
        instance_exists(obj<objVan>()))
        self.clear = 1;
    // Only whether the sum is above zero matters, so an instance counted under two kinds does no
    // harm. Enemy bullets count too: the banner waits until the last one is gone.
    int hostiles = instance_number(obj<objEnemy>()) + instance_number(obj<objKnockedOut>()) +
                   instance_number(obj<objEBullet>());
    hostiles += instance_number(obj<objECrawl>()) + instance_number(obj<objEHideM16>());
    hostiles += instance_number(kMiscEnemy.get()) + instance_number(obj<objBoss>());
    if (hostiles > 0) {
        self.clear = 0;
        return;
    }
    // clear stays 0 on this return when a fat man waits, so the banner can still come in a later
    // step, after he has left his seated sprites.
    if (pl::fatManWaits() || self.clear != 0 || global.done != 0) return;
    self.clear = 1;
    world().create<objCheckpoint>(self.x, self.y)->text = "STAGE CLEAR";
}

// One instance in one of the listed sprites is enough; instances in other sprites are passed over.
bool shows(ObjectType kind, std::initializer_list<std::string_view> sprites) {
    for (Instance* i : world().all(kind))
        for (std::string_view s : sprites)
            if (pl::isSprite(i->sprite_index, s)) return true;
    return false;
}

}  // namespace

// A seated fat man of the two hotel rooms still holds the room.
bool pl::fatManWaits() {
    if (room() == rmHotelEntrance)
        return shows(obj<objFatmanEating>(), {"sprFatmanEating", "sprFatmanEatingGiveUp"}) ||
               shows(obj<objFatmanTelephone>(), {"sprFatmanTelephone", "sprFatmanTelephoneGiveUp"});
    if (room() == rmHotelSuite) return shows(obj<objFatmanShit>(), {"sprFatmanShit", "sprFatmanShitGiveUp"});
    return false;
}

VM_ON_COLLISION(objPlayerMouse, objEBullet, &objPlayerMouse::hitByBullet)

void objPlayerMouse::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    // Set before maskon and maskindex are copied from the globals below, or the tutorial's player
    // would start without its mask. done at 1 also holds back the banner in stageClear.
    if (room() == rmTutorial) {
        global.maskindex = 3;
        global.maskon = 1;
        global.done = 1;
    }
    global.pigkill = 0;
    // A look placed by the room file wins: the alley's player arrives carrying the package.
    if (!sprite_index.valid()) sprite_index = sprPWalkUnarmed;
    image_speed = 0;
    dir = 0;
    left = 1;
    legdir = legindex = 0;
    myxspeed = myyspeed = myspeed = 0;
    reload = 20;
    light = 0;
    ammo = 0;
    throwindex = 0;
    release = 0;
    clear = 0;
    masksprite = noSprite;
    // A copy of the global, and the one draw() goes by: changing global.maskon later does not
    // change the mask on a living player.
    maskon = global.maskon;
    maskindex = global.maskindex;
    // The single hits the player may outlast: bulletHit takes 1 off and kills below 0. From 0 the
    // first hit kills; from 1 the first leaves 0 and is survived at even odds, and the second
    // kills. Two bullets at once kill whatever is left.
    energie = irandom(1);
    // The extra hits go with the selected mask, on the face or not.
    if (global.maskindex == 9) energie = 1;
    if (global.maskindex == 21) energie = 2;
    scrInitThrowPos(*this);
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
    // pl::drawBody refreshes the mask offsets only when the sprite differs from this one, so it
    // must match the update just made.
    last_sprite = sprite_index;
    global.enemy = kNoTarget;
    // A player made inside a wall (at the end of a finish) goes back to where the finish began.
    if (!place_free(x, y)) {
        x = global.executionx;
        y = global.executiony;
    }
}

void objPlayerMouse::step() {
    if (global.xbox == 1) {
        scrXboxPlayerMouse(*this);
        // The pad script can destroy the player, and nothing below may act for a destroyed one.
        if (!alive()) return;
    }
    // A chance of one in five per step. The steam rises 11 px out, 33 degrees to one side: facing
    // 0 with left at 1, that is about 9 px right and 6 px down; left at -1 mirrors it.
    if (sprite_index == sprPWalkBoilingPot && random(5) < 1)
        world().create<objSteam>(x + lengthdir_x(11, dir - 33 * left), y + lengthdir_y(11, dir - 33 * left));
    // With the button up the shooting frames run backwards to the start, and only then does the
    // walking sprite return.
    if (sprite_index == sprPigButcherShoot && !mouse_check_button(MouseButton::Left)) {
        image_index -= 0.2;
        if (image_index <= 0.2) {
            image_index = 0;
            sprite_index = sprPigButcherWalkMP5;
        }
    }
    stageClear(*this);
    aimfar = (global.xbox == 1 ? checkbutton(0, getid(9)) >= 1 : keyboard_check(kKeyShift)) ? 1 : 0;
    // The order decides: a knocked-out enemy underfoot (1) overrides a weapon within 32 px (2),
    // and 0 means neither.
    double icon = 0;
    for (objWeapon* w : world().all<objWeapon>())
        if (point_distance(x, y, w->x, w->y) < 32) icon = 2;
    if (place_meeting(x, y, obj<objKnockedOut>())) icon = 1;
    for (objEffector* e : world().all<objEffector>()) e->action = icon;
    // Comes before the carried walk can return, so the camera keeps running while the player
    // leaves through a fade. Steering and melee are skipped then.
    pl::followCamera(*this, aimfar == 1, global.maskindex == 7 ? 2 : 1, xview, yview);
    if (pl::carriedWalk(*this)) return;
    scrPlayerMoveKeyboard(*this);
    pl::meleeHits(*this);
}

void objPlayerMouse::hitByBullet(objEBullet& bullet) { pl::bulletHit(*this, bullet); }

// The short right press: let go before release reaches 20. The long one is served by
// globalMouseHeld while the button is still down.
void objPlayerMouse::globalMouseReleased(int button) {
    if (global.xbox == 1 || button != static_cast<int>(MouseButton::Right)) return;
    if (release < 20) scrPlayerPickUp(*this);
}

void objPlayerMouse::globalMouseHeld(int button) {
    if (global.xbox == 1) return;
    if (button == static_cast<int>(MouseButton::Right)) {
        // Counting from 0, the first 20 held steps only count; from the 21st on the long action is
        // called in each step.
        if (release < 20) release += 1;
        else scrPlayerPickUp2(*this);
    } else if (button == static_cast<int>(MouseButton::Left)) {
        // The window comes first, so a click that starts the climb does not also fire.
        if (!pl::climbOutOfWindow(*this)) scrPlayerShoot(*this);
    }
}

void objPlayerMouse::globalMousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Middle)) pl::pointerLock(*this, lockOnCandidates());
}

void objPlayerMouse::keyPressed(int key) {
    if (key == vk::space) scrKillShield(*this);
}

void objPlayerMouse::animationEnd() { scrPlayerAnimationEnd(*this); }

void objPlayerMouse::alarmEvent(int n) {
    // The base handler sees every alarm; only alarm 2 goes on from here, and not while the player
    // touches the car entry.
    objPlayer::alarmEvent(n);
    if (n != 2 || place_meeting(x, y, obj<objPlayerCarEnter>())) return;
    // The hobo's finish turns the stomach.
    world().create<objPVomit>(x, y)->image_angle = dir;
    // objPVomit makes a new player when it is done, and that one goes through create(), so ammo
    // and energie start over.
    instance_destroy();
}

void objPlayerMouse::roomEnd() { pl::carriedShift(*this); }

void objPlayerMouse::roomStart() { pl::roomStartView(*this); }

void objPlayerMouse::draw() { pl::drawBody(*this, sprLegs, global.xbox == 1, maskon == 1); }

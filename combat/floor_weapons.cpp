// Weapons lying on the floor, and the two props that hand out weapons.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// A floor weapon is one frame of sprWeapons together with its rounds; the frame number says which
// weapon it is. objWeapon rolls its frame on creation, while placeFloorWeapon and the axe case
// overwrite that roll and set given, which scrRerollFloorWeapons respects. The golf bag works
// differently: it puts the club straight into the player's hands by changing the sprite. Both
// props use their own frame as state, 0 for full and another for emptied.
VM_REGISTER(objWeapon)
VM_REGISTER(objSpecificWeapon)
VM_REGISTER(objFireAxe)
VM_REGISTER(objGolfBag)

namespace {

constexpr double kFloorDepth = 4;

// image_index is left alone, because objSpecificWeapon::create goes on to read it.
void lieOnFloor(objWeapon& w) {
    w.sprite_index = sprWeapons;
    w.image_speed = 0;
    w.depth = kFloorDepth;
    w.image_angle = random(360);
}

}  // namespace

void objWeapon::create() {
    lieOnFloor(*this);
    int f = 0;
    // Rolls again until floorRollAllows accepts a frame, so it must accept at least one or this
    // never ends.
    do f = static_cast<int>(std::floor(random(kWeaponCount)));
    while (!floorRollAllows(f));
    // The masks that arm every floor alike pick among their own weapons after the roll.
    if (global.maskindex == 17) f = choose({2, 3, 4, 5});
    else if (global.maskindex == 3) f = choose({0, 1, 6});
    image_index = f;
    // Rounds are taken from the final frame, after any mask has changed it.
    ammo = floorWeaponAmmo(f);
    dir = random(360);
}

void objWeapon::draw() {
    // c swings between -1 and 1, so the weapon floats 0 to 2 pixels up and left of its shadow.
    // With dir growing by 4 per draw, one swing takes 90 draws.
    const double c = geo::dcos(dir);
    const double f = std::floor(image_index);
    draw_sprite_ext(sprite_index, f, x, y, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, f, x - 1 + c, y - 1 + c, image_xscale, image_yscale, image_angle, image_blend,
                    image_alpha);
    vm::d3d_set_fog(true, c_white, 0, 0);
    draw_sprite_ext(sprite_index, f, x - 1 + c, y - 1 + c, image_xscale, image_yscale, image_angle, c_white,
                    0.1 + 0.1 * c);
    // Fog has to go off again, or whatever is drawn next would be painted white too.
    vm::d3d_set_fog(false, 0, 0, 0);
    dir += 4;
}

void objSpecificWeapon::create() {
    lieOnFloor(*this);
    // The frame must already be on the instance when create runs, since the rounds are looked up
    // from it.
    ammo = floorWeaponAmmo(static_cast<int>(std::floor(image_index)));
    dir = random(360);
}

void objSpecificWeapon::step() {
    // The boiling pot steams.
    if (std::floor(image_index) == 23 && std::round(random(5)) == 2)
        world().create<objSteam>(x + lengthdir_x(3, image_angle), y + lengthdir_y(3, image_angle));
}

// create has already rolled a random weapon by the time these values replace it. Setting given
// keeps a later reroll from touching it.
objWeapon* placeFloorWeapon(double x, double y, double frame, double ammo) {
    auto* w = world().create<objWeapon>(x, y);
    w->image_index = frame;
    w->ammo = ammo;
    w->given = 1;
    return w;
}

void scrRerollFloorWeapons() {
    for (objWeapon* w : world().all<objWeapon>()) {
        // The exact type test leaves derived weapons such as objSpecificWeapon where they are.
        if (!w->isExactly(obj<objWeapon>()) || w->given == 1) continue;
        world().create<objWeapon>(w->x, w->y);
        w->instance_destroy();
    }
}

// ---- the fire-axe case

void objFireAxe::create() {
    sprite_index = sprFireAxe;
    image_speed = 0;
}

void objFireAxe::step() {
    // Frame 0 is the closed case; switching to 1 below makes sure it gives just one axe. The
    // player has to touch it from 4 pixels to the left.
    if (std::floor(image_index) != 0 || !place_meeting(x - 4, y, obj<objPlayer>())) return;
    image_index = 1;
    sound_play(sndDoorOpen);
    // The axe keeps the rounds of the floor weapon's own roll.
    auto* w = world().create<objWeapon>(x - 4, y);
    w->image_index = 15;
    w->given = 1;
}

// ---- the golf bag

void objGolfBag::create() {
    sprite_index = sprGolfBag;
    image_speed = 0;
    image_angle = random(360);
    dir = 90;
    scrInitXboxButtons(*this);
}

// With a controller the trigger is polled here; otherwise the right mouse button's release does
// the same job.
void objGolfBag::step() {
    if (global.xbox == 1) scrXboxGolfbag(*this);
}

void objGolfBag::globalMouseReleased(int button) {
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Right)) golfBagTake(*this);
}

void scrXboxGolfbag(objGolfBag& self) {
    if (latchPress(self.pressltrig, gettrigger_l() > 100)) golfBagTake(self);
}

// Returns false, with nothing changed, when the bag is empty, neither of the two player types
// exists, or no player touches it.
bool golfBagTake(objGolfBag& self) {
    if (std::floor(self.image_index) != 0) return false;
    if (!instance_exists(obj<objPlayerMouse>()) && !instance_exists(obj<objPlayerMouseHouse>())) return false;
    auto* p = static_cast<objPlayer*>(self.instance_place(self.x, self.y, obj<objPlayer>()));
    if (!p) return false;
    // The club replaces whatever was held, with no drop.
    p->sprite_index = sprPWalkClub;
    // While reload is above zero scrKillShield ignores a press, so taking the club can't run
    // straight into a finish.
    p->reload = 10;
    self.image_index = 1;
    sound_play(sndPickupWeapon);
    return true;
}

void objGolfBag::draw() {
    const double f = std::floor(image_index);
    if (f != 0) {
        draw_sprite_ext(sprite_index, f, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
        draw_sprite_ext(sprite_index, f, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
        return;
    }
    const double c = geo::dcos(dir);
    draw_sprite_ext(sprite_index, f, x, y, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, f, x - 1 + c, y - 1 + c, image_xscale, image_yscale, image_angle, image_blend,
                    image_alpha);
    // In other rooms dir stays at 90, so the bag is drawn still, one pixel up and left of its
    // shadow.
    if (room() != rmPhoneHomUpstairs) return;
    vm::d3d_set_fog(true, c_white, 0, 0);
    draw_sprite_ext(sprite_index, f, x - 1 + c, y - 1 + c, image_xscale, image_yscale, image_angle, c_white,
                    0.1 + 0.1 * c);
    vm::d3d_set_fog(false, 0, 0, 0);
    // The arrow bobs 4 pixels each way at twice the pace of the bag, once every 45 draws.
    draw_sprite_ext(sprArrow, 0, x, y - 12 + 4 * geo::dcos(2 * dir), 1, 1, 0, c_white, 1);
    dir += 4;
}

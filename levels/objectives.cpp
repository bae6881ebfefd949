/*
 * Turns a press near an item into the change that moves a floor on. The pointer event and, on a
 * pad, the trigger poll in each step mostly end in the same take function, which tests where the
 * player stands, destroys the item and writes shared state: `global.done` for the briefcase,
 * `global.locked` for the keycard and the keys. The sewer reads `global.done` and works in two
 * stages, first `open`, then `enter`, swapping the player for a scripted action at each.
 */
#include "levels/objectives.hpp"
#include "enemies/kinds.hpp"
#include "levels/mission.hpp"

#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/reflect.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "player/hospital_player.hpp"
#include "player/player.hpp"
#include "player/scripted_actions.hpp"
#include "velmora_assets.hpp"
#include "levels/scenery.hpp"

using namespace vm;

VM_REGISTER(objBriefcase)
VM_REGISTER(objClubKeys)
VM_REGISTER(objFiles)
VM_REGISTER(objKeycard)
VM_REGISTER(objKeys)
VM_REGISTER(objSecretSewer)
VM_REGISTER(objSecretSewerShadow)
VM_REGISTER(objSewerGrate)

namespace {

const LateField kText("text");

// The handlers ask this before they test reach, so the latch follows the trigger even when nobody
// is near: a trigger already held on walking up takes nothing. A reading of exactly 100 is no
// press.
bool pickPress(double& latch) { return latchPress(latch, gettrigger_l() > 100); }
bool pointerPress(int button) {
    return button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right);
}

// The first player whom the item, moved 12 px back along his facing, overlaps.
objPlayer* inReach(const Instance& item) {
    // Facing right (0 degrees) tests the item 12 px to its left, facing up (90) 12 px lower; the
    // sine is added because y grows downward.
    for (objPlayer* p : world().all<objPlayer>())
        if (item.place_meeting(item.x - 12 * geo::dcos(p->dir), item.y + 12 * geo::dsin(p->dir), p)) return p;
    return nullptr;
}
// Unlike `inReach`, this asks only for overlap at the item's own place, whatever way the player
// faces; null when there is none.
objPlayer* touching(const Instance& item) {
    return static_cast<objPlayer*>(item.instance_place(item.x, item.y, obj<objPlayer>()));
}

// A shadow, the item lifted and bobbing, a pulsing white glint, and an arrow.
void drawGlint(const Instance& item, double dir, double arrowDy, double arrowAngle) {
    const SpriteId s = item.sprite_index;
    const double f = item.image_index, a = item.image_angle;
    draw_sprite_ext(s, f, item.x, item.y, 1, 1, a, c_black, 0.5);
    // `bob` runs from -1 to 1, so the lifted copy moves between 2 px up-left of the shadow and
    // exactly over it, and the glint's alpha between 0 and 0.2.
    const double bob = geo::dcos(dir);
    draw_sprite_ext(s, f, item.x - 1 + bob, item.y - 1 + bob, 1, 1, a, item.image_blend, 1);
    // The fog paints the sprite's shape flat white. It must be switched off again, or whatever is
    // drawn next turns white too.
    d3d_set_fog(true, c_white, 0, 0);
    draw_sprite_ext(s, f, item.x - 1 + bob, item.y - 1 + bob, 1, 1, a, c_white, 0.1 + 0.1 * bob);
    d3d_set_fog(false, 0, 0, 0);
    // An `arrowDy` of 0 means no arrow. The arrow swings 4 px either way at twice the rate of the
    // bob.
    if (arrowDy != 0)
        draw_sprite_ext(sprArrow, 0, item.x, item.y + arrowDy + 4 * geo::dcos(2 * dir), 1, 1, arrowAngle, c_white, 1);
}

// Only these three looks count as empty hands; a player with any other sprite is made to throw a
// weapon when he takes the briefcase.
bool holdsWeapon(const objPlayer& p) {
    return p.sprite_index != sprPWalkUnarmed && p.sprite_index != sprPAttackPunch && p.sprite_index != sprPAttackBash;
}

void takeBriefcase(objBriefcase& self, objPlayer& p) {
    // The weapon is worked out from the player's sprite, so it has to be thrown before the sprite
    // becomes the bag.
    if (holdsWeapon(p))
        throwWeapon(p.x, p.y, scrCurrentWeaponExt(p, p.sprite_index), p.ammo, random(360), 2 + random(1));
    p.sprite_index = sprPWalkBag;
    if (Instance* c = obj<objCheckpoint>().valid() ? instance_create(p.x, p.y, obj<objCheckpoint>()) : nullptr)
        kText.set(*c, Value(std::string("STAGE CLEAR")));
    // `self` is still read after this call, so a destroyed instance has to stay readable until the
    // event is over.
    self.instance_destroy();
    global.done = 1;
    world().create<objTrainshake>(self.x, self.y);
}

// `on` must be exactly 1; until then a press leaves the files where they lie.
bool takeFiles(objFiles& self) {
    if (!instance_exists(obj<objPlayer>()) || self.on != 1 || !inReach(self)) return false;
    self.instance_destroy();
    if (obj<objGoToCar>().valid()) instance_create(self.x, self.y, obj<objGoToCar>());
    sound_play(sndPickupWeapon);
    return true;
}

bool takeKeycard(objKeycard& self) {
    if (!touching(self)) return false;
    self.instance_destroy();
    global.locked = 0;
    sound_play(sndPickupWeapon);
    // The walker takes its checkpoint on the next step.
    for (objPlayerHospital* h : world().all<objPlayerHospital>()) h->alarm[1] = 1;
    return true;
}

// The walker must be an `objPlayerMouse` for the keys to be taken at all, though the reach test
// itself looks at every player.
bool takeKeys(objKeys& self) {
    if (!instance_exists(obj<objPlayerMouse>()) || !inReach(self)) return false;
    self.instance_destroy();
    global.locked = 0;
    sound_play(sndPickupWeapon);
    return true;
}

}  // namespace

// ---- the briefcase

void objBriefcase::create() {
    sprite_index = sprBriefcase;
    image_speed = 0;
    dir = random(360);
    angle_speed = choose({-1.0, 1.0});
    image_angle = random(360);
    scrInitXboxButtons(*this);
}

void objBriefcase::step() {
    if (global.xbox == 1) scrXboxBag(*this);
    // The pad press above may just have destroyed the briefcase; nothing more may be done with it
    // then.
    if (!alive()) return;
    if (!place_free(x, y)) speed = 0;
    // The spin is tied to the slide: at speed 2 it turns 6 degrees a step, and it stops with the
    // movement.
    image_angle += angle_speed * double(speed) * 3;
}

void objBriefcase::globalMousePressed(int button) {
    // Only the right button takes the briefcase; the other items accept the left one as well.
    if (button != static_cast<int>(MouseButton::Right)) return;
    if (objPlayer* p = touching(*this)) takeBriefcase(*this, *p);
}

void scrXboxBag(objBriefcase& self) {
    if (!pickPress(self.pressltrig)) return;
    if (objPlayer* p = touching(self)) takeBriefcase(self, *p);
}

void objBriefcase::draw() {
    // The arrow waits for an empty floor. The pick-up itself does not test this.
    const bool floorClear = !instance_exists(obj<objESubwayStatic>()) && !instance_exists(obj<objSubwayKnockedOut>()) &&
                            !instance_exists(obj<objEnemy>());
    drawGlint(*this, dir, floorClear ? -12 : 0, 0);
    dir += 4;
}

// ---- the club keys

void objClubKeys::create() {
    sprite_index = sprClubKeys;
    image_speed = 0;
    dir = random(360);
    image_angle = random(360);
}

void objClubKeys::globalMousePressed(int button) {
    if (!pointerPress(button) || !inReach(*this)) return;
    instance_destroy();
    // The doors are opened one by one through `solid`, not through `global.locked`, so a door
    // created later is not affected.
    for (objDoorV* d : world().all<objDoorV>()) d->solid = false;
    sound_play(sndPickupWeapon);
}

void objClubKeys::draw() {
    drawGlint(*this, dir, -12, 0);
    dir += 4;
}

// ---- the police files, the keycard and the keys

void objFiles::create() {
    sprite_index = sprFiles;
    image_speed = 0;
    on = 0;
    dir = 45;
    image_angle = random(360);
    if (global.xbox == 1) scrInitXboxButtons(*this);
}
void objFiles::step() {
    if (global.xbox == 1) scrXboxPoliceFile(*this);
}
void objFiles::globalMousePressed(int button) {
    if (pointerPress(button)) takeFiles(*this);
}
void scrXboxPoliceFile(objFiles& self) {
    if (pickPress(self.pressltrig)) takeFiles(self);
}
void objFiles::draw() {
    // While switched off the files lie plain and `dir` stands still, so the glint starts from
    // phase 45.
    if (on != 1) {
        draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, image_blend, image_alpha);
        return;
    }
    drawGlint(*this, dir, 12, 180);
    dir += 4;
}

void objKeycard::create() {
    sprite_index = sprKeycard;
    image_speed = 0;
    dir = random(360);
    image_angle = random(360);
    if (global.xbox == 1) scrInitXboxButtons(*this);
}
void objKeycard::step() {
    if (global.xbox == 1) scrXboxKeycard(*this);
}
void objKeycard::globalMousePressed(int button) {
    if (pointerPress(button)) takeKeycard(*this);
}
void scrXboxKeycard(objKeycard& self) {
    if (pickPress(self.pressltrig)) takeKeycard(self);
}
void objKeycard::draw() {
    drawGlint(*this, dir, -12, 0);
    dir += 4;
}

void objKeys::create() {
    sprite_index = sprKeys;
    image_speed = 0;
    dir = random(360);
    image_angle = random(360);
    if (global.xbox == 1) scrInitXboxButtons(*this);
}
void objKeys::step() {
    if (global.xbox == 1) scrXboxKeys(*this);
}
void objKeys::globalMousePressed(int button) {
    if (pointerPress(button)) takeKeys(*this);
}
void scrXboxKeys(objKeys& self) {
    if (pickPress(self.pressltrig)) takeKeys(self);
}
void objKeys::draw() {
    drawGlint(*this, dir, -12, 0);
    dir += 4;
}

// ---- the secret sewer

void objSecretSewer::create() {
    sprite_index = sprSecretSewer;
    image_speed = 0;
}

void objSecretSewer::roomStart() {
    // The player comes back up the ladder as a climbing action, not as a player.
    if (!instance_exists(obj<objPlayer>())) world().create<objPlayerMouse>(580, 528);
}

void objSecretSewer::step() {
    auto* p = world().first<objPlayerMouse>();
    if (!p || global.done == 0) return;
    if (!place_meeting(x + 6, y, p)) return;
    // Closed: the crowbar must be in hand. All players are removed, so the next step finds none
    // and cannot start the action twice. `open` is not changed here.
    if (open == 0) {
        if (p->sprite_index != sprPWalkCrowbar) return;
        for (objPlayer* q : world().all<objPlayer>()) q->instance_destroy();
        global.executionx = x + 20;
        global.executiony = y;
        world().create<objPlayerOpenGrate>(x + 15, y);
    } else if (enter == 0 && p->y > y - 8 && p->y < y + 8) {
        // `enter` is set so that the climb starts once. The player must be less than 8 px above or
        // below the middle, and his facing is copied before he is destroyed.
        enter = 1;
        Instance* c = world().create<objPlayerClimbDown>(x + 18, y);
        c->image_angle = p->dir;
        p->instance_destroy();
    }
}

void objSecretSewer::draw() {
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                    image_alpha);
    if (open == 0)
        draw_sprite_ext(sprSecretSewerGrate, image_index, x, y, image_xscale, image_yscale, image_angle,
                        image_blend, image_alpha);
    auto* p = world().first<objPlayerMouse>();
    // The arrow asks for `enter`, not `open`, so with the crowbar in hand it goes on pointing
    // after the grate is gone.
    if (!p || global.done == 0 || enter != 0 || p->sprite_index != sprPWalkCrowbar) return;
    draw_sprite_ext(sprArrow, 0, x + 24 + 3 * geo::dcos(dir), y, 1, 1, 270, c_white, 1);
    dir += 4;
}

void objSewerGrate::create() {
    sprite_index = sprSecretSewerGrate;
    image_speed = 0;
}

void objSecretSewerShadow::draw() {
    // Subtracting the sprite darkens the floor under it; the normal mode has to return before
    // anything else is drawn.
    draw_set_blend_mode(bm_subtract);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, image_alpha);
    draw_set_blend_mode(bm_normal);
}

// ---- restarts

void scrXboxRestart() {
    if (checkbutton(0, getid(5)) < 1) return;  // Start, held
    log_info("РЕСТАААРТ");
    if (instance_exists(obj<objPlayer>())) return;
    if (auto* e = world().first<objEffector>()) e->fade = 1;
}

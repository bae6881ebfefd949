// The biker in his fights: the pad and pointer actions (cleaver, knives, finish, lock-on), the "STAGE CLEAR"
// banner, the cursor icon, the camera, his walk, the cleaver's hit test, enemy bullets and his drawing.
#include "player/biker.hpp"

#include <vector>

#include "bosses/mansion.hpp"
#include "bosses/van.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/mission.hpp"
#include "levels/walls.hpp"
#include "player/lock_on.hpp"
#include "player/player_kind.hpp"
#include "player/player_parts.hpp"
#include "progression/collectibles.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPlayerBiker)

namespace {

// Looked up by name, and it may not resolve to a type; globalMousePressed asks valid() before
// using it.
const LateType kMiscEnemy("objMiscEnemy");

constexpr int kKeyShift = 16;

// clear is raised before the count because the branch for living hostiles resets it to 0. In the
// rooms without a banner it is thus 1 again in the very step the last hostile falls, and the
// banner stays away.
void stageClear(objPlayerBiker& self) {
    if (room() == rmTrainstationDownstairs || room() == rmPoliceHQFloor3 || instance_exists(obj<objVan>()))
        self.clear = 1;
    // Knocked-out and crawling enemies still count. Only whether the sum is above zero matters, so
    // an instance counted twice would change nothing.
    int hostiles = instance_number(obj<objEnemy>()) + instance_number(obj<objKnockedOut>()) +
                   instance_number(obj<objECrawl>());
    hostiles += instance_number(kMiscEnemy.get()) + instance_number(obj<objBoss>());
    if (hostiles > 0) {
        self.clear = 0;
        return;
    }
    // clear lets the banner appear once, and enemies who turn up later set it back to 0, so it can
    // appear again when they are gone.
    if (self.clear != 0 || global.done != 0) return;
    self.clear = 1;
    world().create<objCheckpoint>(self.x, self.y)->text = "STAGE CLEAR";
}

// The weapon icon shows although he cannot take weapons; a body to finish wins over it.
void cursorIcon(objPlayerBiker& self) {
    // The order gives the priority: 2 for a weapon closer than 32 px, then 1 over it for a body
    // underfoot, and 0 if neither is there.
    double icon = 0;
    for (objWeapon* w : world().all<objWeapon>())
        if (point_distance(self.x, self.y, w->x, w->y) < 32) icon = 2;
    if (self.place_meeting(self.x, self.y, obj<objKnockedOut>())) icon = 1;
    for (objEffector* e : world().all<objEffector>()) e->action = icon;
}

// Callers must have checked reload and ammo; nothing here keeps the knife count from going below
// zero.
void throwKnife(objPlayerBiker& self) {
    self.reload = 30;
    self.sprite_index = sprBoss2ThrowKnife;
    self.image_speed = 0.5;
    self.ammo -= 1;
    auto* k = world().create<objThrowingKnife>(self.x, self.y);
    // Slid out from the player by up to 12 px, the knife stops at a wall instead of starting
    // beyond it.
    k->move_contact_solid(self.dir, 12);
    k->speed = 12;
    k->direction = self.dir;
    k->image_angle = self.dir;
    sound_play(sndThrow);
}

// An idle man is handed a gun as he dies, so that he scores and drops as armed.
void armIdle(objEnemy& e) {
    if (!e.isKind(obj<objEnemyIdle>())) return;
    // The sprite stands for the weapon, so ammo is chosen from it: 6 for the shotgun, 24 for
    // anything else.
    e.sprite_index = room() == rmTrainstationEntrance ? sprEWalkKnife : choose({sprEWalkShotgun, sprEWalkM16});
    e.ammo = e.sprite_index == sprEWalkShotgun ? 6 : 24;
}

// Arming comes first, since the score and the dropped weapon both depend on the enemy's sprite.
// The enemy is destroyed last, because its position, sprite and ammo are read until then.
void cleave(objEnemy& e, objPlayerBiker& p) {
    global.shake = 7;
    armIdle(e);
    pl::scoreLethalKill(e);
    // Measured from where the biker stood, not from the lunge position that scrBikerCleaverHits
    // has given him for the moment.
    const double cut = point_direction(p.lastx, p.lasty, e.x, e.y);
    pl::bloodBurst(e.x, e.y, cut, 8, 2 + irandom(2), 4, true);
    auto* c = world().create<objDeadBody>(e.x, e.y);
    // A dog gets its own corpse frames and neither loses a part nor drops a weapon.
    const bool dog = e.isKind(obj<objDogPatrol>());
    pl::playEither(sndCut1, sndCut2);
    if (dog) {
        c->sprite_index = sprDogDeadCut;
        c->image_index = 4 + irandom(2);
    } else {
        pl::play(sndHit);
        c->sprite_index = sprEBackSlashed;
        c->image_index = irandom(3);
        pl::severedPart(*c, cut);
    }
    c->direction = cut;
    c->speed = 1.5 + random(1);
    c->image_angle = cut;
    if (!dog && !pl::unarmedForScore(e)) {
        scrIdleGetEnemy(e);
        const int index = scrCurrentWeaponExt(e, e.sprite_index);
        if (index != kUnarmed)
            throwWeapon(e.x, e.y, index, e.ammo, double(p.direction) - 70 + random(40), 2 + random(2));
    }
    e.instance_destroy();
}

void bikerCorpse(double x, double y, double dir, int bullets) {
    // The helmet stays on: no gear flies off a shot biker.
    pl::shotBody(x, y, dir, bullets, sprMCBackShotgun, sprMCBackMachinegun);
}

}  // namespace

VM_ON_COLLISION(objPlayerBiker, objEBullet, &objPlayerBiker::hitByBullet)

void scrXboxBikerAttack(objPlayerBiker& self) {
    // drawBody lowers reload by 1 per drawn frame, so a held button swings again about 15 frames
    // later, when it is back at exactly 0.
    if (self.reload != 0) return;
    self.sprite_index = sprBoss2AttackCleaver;
    self.image_index = 0;
    self.image_speed = 0.5;
    self.reload = 15;
    pl::playEither(sndSwing1, sndSwing2);
}

bool scrBikerTakeSecretMask(objPlayerBiker& self) {
    const ObjectType mask = obj<objSecretMask>();
    if (!self.place_meeting(self.x + lengthdir_x(10, self.dir), self.y + lengthdir_y(10, self.dir), mask))
        return false;
    // Touching one mask takes every mask in the room. The frame tells which one it is, so it is
    // read before the mask is destroyed.
    for (Instance* m : world().all(mask)) {
        scrTakeMask(*m, static_cast<int>(m->image_index));
        m->instance_destroy();
    }
    return true;
}

// A mask ahead takes the place of the throw, and on the pad it can be taken without a knife and
// during a reload.
void scrXboxBikerKnife(objPlayerBiker& self) {
    if (scrBikerTakeSecretMask(self)) return;
    if (self.reload == 0 && self.ammo > 0) throwKnife(self);
}

void scrXboxBikerMouse(objPlayerBiker& self) {
    // No latch on the triggers: held, they act again as soon as the reload allows.
    if (gettrigger_r() > 50) scrXboxBikerAttack(self);
    else self.pressrtrig = 0;
    if (gettrigger_l() > 50) scrXboxBikerKnife(self);
    else self.pressltrig = 0;
    if (latchPress(self.pressa, checkbutton(0, getid(11)) >= 1)) scrMCKill(self);
    // The finish can remove this instance, and the lock-on latch below belongs to it.
    if (!self.alive()) return;
    const bool lock = global.controller_connected == 1 ? checkbutton(0, getid(8)) >= 1
                                                       : global.mobile_touch_autoaim == 1;
    if (latchPress(self.pressrstick, lock)) scrXboxPlayerLockOn();
}

// Moves the biker himself to make the tests. Facing 0 from x = 100, he breaks glass at 112,
// reaches for enemies at 124 and is put back at 100, with lastx and lasty holding the start.
void scrBikerCleaverHits(objPlayerBiker& p) {
    p.lastx = p.x;
    p.lasty = p.y;
    const double sx = lengthdir_x(12, p.dir), sy = lengthdir_y(12, p.dir);
    p.x += sx;
    p.y += sy;
    pl::shatterGlass(p, p.lastx, p.lasty, 4, true);
    p.x += sx;
    p.y += sy;
    for (objEnemy* e : pl::enemiesInReach(p, p.lastx, p.lasty)) {
        // The list was made before the first cut, so an enemy on it may be gone by now.
        if (!e->alive()) continue;
        // A man behind a wall, a door or a soft wall, or a fat one, stops the cleaver for this frame.
        if (e->isKind(obj<objEnemyFat>()) || pl::blowBlocked(*e, p.lastx, p.lasty)) break;
        cleave(*e, p);
    }
    // The loop is left by break, not by return, so that this always puts him back.
    p.x = p.lastx;
    p.y = p.lasty;
}

void objPlayerBiker::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    // A sprite set before create runs is kept; the cleaver stance is only the default.
    if (!sprite_index.valid()) sprite_index = sprBoss2WalkCleaver;
    image_speed = 0;
    dir = 0;
    // No attack is possible for the first 20 drawn frames.
    reload = 20;
    ammo = 3;
    energie = 1;
    clear = 0;
    aimfar = 0;
    myspeed = myxspeed = myyspeed = 0;
    legindex = legdir = 0;
    left = 1;
    light = 0;
    movex = movey = move = 0;
    global.enemy = kNoTarget;
    // Made inside a wall at the end of a finish: back to where the finish began.
    if (!place_free(x, y)) {
        x = global.executionx;
        y = global.executiony;
    }
}

bool objPlayerBiker::followAndCarry() {
    // The look-far button is read afresh in each step, so letting go brings the nearer view back
    // at once.
    aimfar = (global.xbox == 1 ? checkbutton(0, getid(9)) >= 1 : keyboard_check(kKeyShift)) ? 1 : 0;
    pl::followCamera(*this, aimfar == 1, 1, xview, yview);
    return pl::carriedWalk(*this);
}

// The pad acts first and may end him. While he is being carried out of a room the step stops
// before walking and hitting; otherwise he walks first, so the cleaver reaches out from his new
// place.
void objPlayerBiker::step() {
    if (global.xbox == 1) {
        scrXboxBikerMouse(*this);
        if (!alive()) return;
    }
    stageClear(*this);
    cursorIcon(*this);
    if (followAndCarry()) return;
    scrPlayerMoveKeyboard(*this);
    if (sprite_index == sprBoss2AttackCleaver) scrBikerCleaverHits(*this);
}

// bulletHit is handed bikerCorpse, so the body that falls is the helmeted one.
void objPlayerBiker::hitByBullet(objEBullet& bullet) { pl::bulletHit(*this, bullet, bikerCorpse); }

void objPlayerBiker::globalMousePressed(int button) {
    if (global.xbox == 1 || button != static_cast<int>(MouseButton::Middle)) return;
    std::vector<Instance*> kinds;
    for (ObjectType k : {obj<objEnemy>(), obj<objEnemyIdle>(), obj<objBoss>(), obj<objPanther>(), kMiscEnemy.get()})
        if (k.valid())
            for (Instance* i : world().all(k)) kinds.push_back(i);
    pl::pointerLock(*this, kinds);
}

// Called while a button is held, it needs no latch: the reload spaces out both actions.
void objPlayerBiker::globalMouseHeld(int button) {
    if (global.xbox == 1) return;
    if (button == static_cast<int>(MouseButton::Left)) scrXboxBikerAttack(*this);
    // The pointer's throw waits for the knife before it looks for a mask.
    if (button == static_cast<int>(MouseButton::Right) && reload == 0 && ammo > 0) scrXboxBikerKnife(*this);
}

void objPlayerBiker::keyPressed(int key) {
    if (key == vk::space && global.xbox != 1) scrMCKill(*this);
}

// Going back to the walk sprite also ends the cleaver's hit test, which step() runs only while the
// attack sprite shows. reload counts on independently of this.
void objPlayerBiker::animationEnd() {
    if (sprite_index != sprBoss2AttackCleaver && sprite_index != sprBoss2ThrowKnife) return;
    sprite_index = sprBoss2WalkCleaver;
    image_speed = 0;
}

void objPlayerBiker::roomEnd() { pl::carriedShift(*this); }

void objPlayerBiker::roomStart() { pl::roomStartView(*this, room() != rmJanitors); }

void objPlayerBiker::drawBody(bool aim) {
    pl::drawUnderBody(*this, myspeed == 2.25 ? sprBikerLegsStairs : sprBikerLegs);
    // The aim is renewed while drawing, so the attacks and hit tests in a step use the dir of the
    // last drawn frame.
    if (aim) dir = global.xbox == 1 ? scrXboxPlayerLook(*this) : point_direction(x, y, global.mousex, global.mousey);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale * left, dir, image_blend, image_alpha);
    // Both timers run per drawn frame. A light of 12 goes to 9, 6 and 3 and then stays there.
    if (reload > 0) reload -= 1;
    if (light > 3) light -= 3;
}

void objPlayerBiker::draw() {
    // While persistent he is not drawn, so neither his aim nor his reload moves on.
    if (persistent) return;
    drawBody(true);
}

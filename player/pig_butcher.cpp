// The pig butcher: a player kind of its own, placed only by a room layout. It walks, swings, fires, picks up
// and throws as every player kind does, but reads the pointer and the keyboard alone, draws on the fat
// man's legs without the worn mask, and has its own hit tests and two development keys.
#include <cmath>
#include <vector>

#include "bosses/mansion.hpp"
#include "bosses/van.hpp"
#include "combat/combat.hpp"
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
#include "levels/car.hpp"
#include "levels/mission.hpp"
#include "levels/objectives.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "story/alley.hpp"
#include "player/player.hpp"
#include "player/lock_on.hpp"
#include "player/player_kind.hpp"
#include "player/player_parts.hpp"
#include "player/scripted_actions.hpp"
#include "velmora_assets.hpp"
#include "core/lights.hpp"

using namespace vm;

VM_REGISTER(objPigButcher)
VM_ON_COLLISION(objPigButcher, objEBullet, &objPigButcher::hitByBullet)

namespace {

const LateType kMiscEnemy("objMiscEnemy");

constexpr int kKeyShift = 16, kKeyCtrl = 17, kKeyC = 'C', kKeyK = 'K';
// The club's key rings pile up while its top floor stays clear; past this many no more fall.
constexpr int kMostKeyRings = 20;

bool anyOf(ObjectType t) { return t.valid() && instance_exists(t); }

void stageClear(objPigButcher& self) {
    if (room() == rmTrainstationDownstairs || room() == rmPoliceHQFloor3 || instance_exists(obj<objVan>())) self.clear = 1;
    const bool hostiles = instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
                          instance_exists(obj<objECrawl>()) || anyOf(kMiscEnemy.get()) || anyOf(obj<objBoss>());
    if (hostiles) {
        self.clear = 0;
        return;
    }
    if (pl::fatManWaits() || self.clear != 0 || global.done != 0) return;
    self.clear = 1;
    world().create<objCheckpoint>(self.x, self.y)->text = "STAGE CLEAR";
}

void clubKeys(objPigButcher& self) {
    if (room() != rmBossClubFloor3) return;
    if (instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
        instance_exists(obj<objECrawl>()) || anyOf(kMiscEnemy.get()))
        return;
    if (instance_number(obj<objClubKeys>()) >= kMostKeyRings) return;
    const double d = random(360), r = random(5);
    auto* k = world().create<objClubKeys>(self.x + lengthdir_x(r, d), self.y + lengthdir_y(r, d));
    k->direction = random(360);
    k->speed = random(3);
}

// The camera leads the aim by 24 px; Shift looks far along the pointer's offset from the display's centre.
void camera(objPigButcher& self) {
    View& v = world().views()[0];
    double tx = self.x + lengthdir_x(24, self.dir), ty = self.y + lengthdir_y(24, self.dir);
    if (self.aimfar == 1) {
        const Input& in = world().input();
        const double w = display_get_width(), h = display_get_height(), far = global.maskindex == 7 ? 2 : 1;
        if (w > 0 && h > 0) {
            tx = self.x + far * (in.mouseDisplayX - w / 2) * v.w / w;
            ty = self.y + far * (in.mouseDisplayY - h / 2) * v.h / h;
        }
    }
    v.x += (tx - (v.x + v.w / 2)) * 0.1;
    v.y += (ty - (v.y + v.h / 2)) * 0.1;
    v.angle = pl::viewTilt(self.x, self.y);
    self.xview = v.x;
    self.yview = v.y;
}

}  // namespace

void objPigButcher::create() {
    if (!sprite_index.valid()) sprite_index = sprPigButcher;
    image_speed = 0;
    dir = 0;
    movex = movey = move = 0;
    myxspeed = myyspeed = myspeed = 0;
    reload = 20;
    light = 0;
    legdir = legindex = 0;
    left = 1;
    ammo = 0;
    energie = irandom(1);
    throwindex = 0;
    masksprite = noSprite;
    maskindex = global.maskindex;
    maskon = global.maskon;
    release = 0;
    clear = 0;
    throwadd = {-6, -7, -8, -7, -6, -5, -4, -5, -5};
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
    last_sprite = sprite_index;
    global.pigkill = 0;
    global.enemy = kNoTarget;
    if (!place_free(x, y)) {
        x = global.executionx;
        y = global.executiony;
    }
    if (room() == rmTutorial) {
        global.maskindex = 3;
        global.maskon = 1;
        global.done = 1;
    }
}

void objPigButcher::step() {
    if (sprite_index == sprPigButcherShoot && !mouse_check_button(MouseButton::Left)) {
        image_index -= 0.2;
        if (image_index <= 0.2) {
            image_index = 0;
            sprite_index = sprPigButcherWalkMP5;
        }
    }
    stageClear(*this);
    clubKeys(*this);
    double icon = 0;
    for (objWeapon* w : world().all<objWeapon>())
        if (point_distance(x, y, w->x, w->y) < 32) icon = 2;
    if (place_meeting(x, y, obj<objKnockedOut>())) icon = 1;
    for (objEffector* e : world().all<objEffector>()) e->action = icon;
    aimfar = keyboard_check(kKeyShift) ? 1 : 0;
    camera(*this);
    if (pl::carriedWalk(*this)) return;
    scrPlayerMoveKeyboard(*this);
    pl::pigButcherHits(*this);
}

void objPigButcher::hitByBullet(objEBullet& bullet) { pl::bulletHit(*this, bullet); }

// Its handlers answer the pointer and the keys whatever the input path.
void objPigButcher::globalMouseReleased(int button) {
    if (button == static_cast<int>(MouseButton::Right) && release < 20) scrPlayerPickUp(*this);
}

void objPigButcher::globalMouseHeld(int button) {
    if (button == static_cast<int>(MouseButton::Right)) {
        if (release < 20) release += 1;
        else scrPlayerPickUp2(*this);
    } else if (button == static_cast<int>(MouseButton::Left)) {
        if (!pl::climbOutOfWindow(*this)) scrPlayerShoot(*this);
    }
}

void objPigButcher::globalMousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Middle)) pl::pointerLock(*this, lockOnCandidates());
}

void objPigButcher::keyPressed(int key) {
    if (key == vk::space) scrKillShield(*this);
    if (key == kKeyK) {
        sprite_index = sprPigButcher;
        global.pigkill = 1;
    }
    if (key == kKeyC && keyboard_check(kKeyShift))
        for (objEnemy* e : world().all<objEnemy>()) e->instance_destroy();
    if (key == kKeyCtrl || key == kKeyShift) aim = aim == 0 ? 1 : 0;
}

void objPigButcher::animationEnd() { scrPlayerAnimationEnd(*this); }

void objPigButcher::alarmEvent(int n) {
    objPlayer::alarmEvent(n);
    if (n != 2 || place_meeting(x, y, obj<objPlayerCarEnter>())) return;
    world().create<objPVomit>(x, y)->image_angle = dir;
    instance_destroy();
}

void objPigButcher::roomEnd() { pl::carriedShift(*this); }

void objPigButcher::roomStart() { pl::roomStartView(*this); }

// The fat man's legs; the aim always follows the pointer, and the worn mask is never drawn.
void objPigButcher::draw() { pl::drawBody(*this, sprEFatLegs, false, false); }

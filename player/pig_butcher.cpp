// The pig butcher: a player kind of its own, placed only by a room layout. It walks, swings, fires, picks up
// and throws as every player kind does, but reads the pointer and the keyboard alone, draws on the fat
// man's legs without the worn mask, and has its own hit tests and two development keys.
#include <cmath>
#include <vector>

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
#include "player/player_parts.hpp"
#include "player/scripted_actions.hpp"
#include "velmora_assets.hpp"
#include "core/lights.hpp"

using namespace vm;

VM_REGISTER(objPigButcher)
VM_ON_COLLISION(objPigButcher, objEBullet, &objPigButcher::hitByBullet)

namespace {

const LateType kMiscEnemy("objMiscEnemy");
const LateType kBoss("objBoss");
const LateType kVan("objVan");

constexpr int kKeyShift = 16, kKeyCtrl = 17, kKeyC = 'C', kKeyK = 'K';
// The club's key rings pile up while its top floor stays clear; past this many no more fall.
constexpr int kMostKeyRings = 20;

bool anyOf(ObjectType t) { return t.valid() && instance_exists(t); }

void stageClear(objPigButcher& self) {
    if (room() == rmTrainstationDownstairs || room() == rmPoliceHQFloor3 || anyOf(kVan.get())) self.clear = 1;
    const bool hostiles = instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
                          instance_exists(obj<objECrawl>()) || anyOf(kMiscEnemy.get()) || anyOf(kBoss.get());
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
    if (persistent) {
        bool fading = false;
        for (objEffector* e : world().all<objEffector>()) fading = fading || e->fade == 1;
        if (fading) {
            if (place_free(x + addx, y)) x += addx;
            if (place_free(x, y + addy)) y += addy;
            if (image_speed == 0) image_index += 0.15;
            legindex += 0.4;
            return;
        }
    }
    scrPlayerMoveKeyboard(*this);
    pl::pigButcherHits(*this);
}

void objPigButcher::hitByBullet(objEBullet& bullet) {
    global.shake = 10;
    if (bullet.place_meeting(bullet.x, bullet.y, obj<objSolid>())) {
        bullet.move_outside_solid(double(bullet.direction) + 180, 2 * double(bullet.speed));
        if (!bullet.place_meeting(bullet.x, bullet.y, this)) return;
    }
    const double h = bullet.direction;
    const std::vector<Instance*> hits = bulletsInBody(*this, obj<objEBullet>(), false);
    for (Instance* b : hits) b->instance_destroy();
    energie -= 1;
    const int bullets = static_cast<int>(hits.size());
    pl::bloodBurst(x, y, h, 2 * bullets, pl::count(1 + random(bullets)), bullets, true);
    if (bullets > 1 || random(2) < 1 || energie < 0) {
        pl::shotCorpse(x, y, h, bullets);
        instance_destroy();
    }
}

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
    if (button == static_cast<int>(MouseButton::Middle)) pl::pointerLock(*this);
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

void objPigButcher::roomEnd() {
    if (!persistent || move != 1) return;
    move = 0;
    x += movex;
    y += movey;
    xview += movex;
    yview += movey;
}

void objPigButcher::roomStart() {
    clear = instance_exists(obj<objEnemy>()) && room() != rmTutorial ? 0 : 1;
    if (global.paused == 1) return;
    if (!instance_exists(obj<objEffector>())) world().create<objEffector>(x, y);
    if (!instance_exists(obj<objBackgroundColor>())) world().create<objBackgroundColor>(x, y);
    if (!instance_exists(obj<objSurfacer>())) world().create<objSurfacer>(x, y);
    View& v = world().views()[0];
    if (persistent) {
        v.x = xview;
        v.y = yview;
        alarm[0] = 36;
        return;
    }
    const double tx = x + (room_width() / 2 - x) * 0.2, ty = y + (room_height() / 2 - y) * 0.2;
    v.x = tx - v.w / 2;
    v.y = ty - v.h / 2;
    v.angle = pl::viewTilt(x, y);
}

void objPigButcher::draw() {
    if (persistent) return;
    if (sprite_index != last_sprite) {
        scrUpdateMaskPos(*this, sprite_index);
        last_sprite = sprite_index;
    }
    const SpriteId legs = myspeed == 2.25 ? sprLegsStairs : sprEFatLegs;
    draw_set_blend_mode(bm_add);
    const double grey = 30 + 2 * light;
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_rgb(grey, grey, grey), c_black, false);
    draw_set_blend_mode(bm_normal);
    draw_sprite_ext(legs, legindex, x + 1, y + 1, 1, 1, legdir, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale * left, dir, c_black, 0.5);
    draw_sprite_ext(legs, legindex, x, y, 1, 1, legdir, image_blend, image_alpha);
    dir = point_direction(x, y, global.mousex, global.mousey);
    if (sprite_index == sprPLeaveBag)
        if (Instance* d = world().first<objDumpster>()) dir = point_direction(x, y, d->x + 20, d->y + 12);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale * left, dir, image_blend, image_alpha);
    if (reload > 0) reload -= 1;
    if (light > 3) light -= 3;
    if (sprite_index == sprPWalkThrow) {
        left = 1;
        const int frame = static_cast<int>(std::floor(image_index));
        const double along = throwadd[static_cast<std::size_t>(std::max(0, frame)) % throwadd.size()];
        const double tx = x + lengthdir_x(along, dir) + lengthdir_x(7, dir - 90);
        const double ty = y + lengthdir_y(along, dir) + lengthdir_y(7, dir - 90);
        const double turn = dir + 20 * geo::dcos(45 * frame);
        draw_sprite_ext(sprThrowWeapons, throwindex, tx + 1, ty + 1, 1, 1, turn, c_black, 0.5);
        draw_sprite_ext(sprThrowWeapons, throwindex, tx, ty, 1, 1, turn, image_blend, image_alpha);
    }
    if (sprite_index == sprPMaskSlip && masksprite.valid())
        draw_sprite_ext(masksprite, image_index, x, y, 1, left, dir, image_blend, image_alpha);
}

// The human shield: the carrier walks slowly with the hostage held in front, fires the gun past him, lets
// him go, and gives the combat player back when the hostage is dropped or dies.
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "core/room_controller.hpp"
#include "engine/input.hpp"
#include "progression/mask_menu.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// The engine calls hitByBullet for an enemy bullet touching the carrier. That one call also takes
// in the other bullets found in his body, so a volley costs one point of energie and not one for
// each pellet.
VM_REGISTER(objPlayerShieldMouse)
VM_ON_COLLISION(objPlayerShieldMouse, objEBullet, &objPlayerShieldMouse::hitByBullet)

namespace {

// One gun the hostage can be held with: its three poses and how it fires.
struct ShieldGun {
    // walk is the combat player's pose, handed over by giveBack; carry, snap and shot belong to
    // the carrier. The pose on show is also the record of which gun he holds, so no two guns may
    // share one.
    SpriteId walk, carry, snap, shot, lastShot;  // lastShot: the double barrel's pose for its last shell
    SoundId sound;
    bool heard = true;
    // Counted down by one in each draw; shooting is refused while it is above 0.
    double reload = 2;
    int pellets = 1;
    double startAlong = 0;  // the muzzle lies 20 px along dir + startAlong (16 px for the double barrel)
    double spread = 0;
    double caliber = 0;
    bool shell = true;
    double shotSpeed = 1;
    // Added to the radius of the glow at the shot, then lowered by 3 a draw while above 3: 12 goes
    // to 9, 6 and 3 and stays there.
    double light = 12;
};

const std::vector<ShieldGun>& guns() {
    // Built once at the first call and not changed after, so the pointers gunOf hands out into it
    // stay valid.
    static const std::vector<ShieldGun> g = [] {
        std::vector<ShieldGun> v;
        ShieldGun d;
        d.walk = sprPWalkDoubleBarrel;
        d.carry = sprPHumanShieldDoubleBarrel;
        d.snap = sprShieldSnapDoubleBarrel;
        d.shot = sprPHumanShieldDoubleBarrelShoot2;
        d.lastShot = sprPHumanShieldDoubleBarrelShoot1;
        d.sound = sndDoubleBarrel;
        d.reload = 8;
        d.pellets = 16;
        d.startAlong = -3;
        d.spread = 10;
        d.shell = false;
        d.shotSpeed = 0.5;
        d.light = 25;
        v.push_back(d);
        ShieldGun s;
        s.walk = sprPWalkSilencer;
        s.carry = sprPHumanShieldSilencer;
        s.snap = sprShieldSnapSilencer;
        s.shot = sprPHumanShieldSilencerShoot;
        s.sound = sndSilencer;
        s.heard = false;
        s.reload = 10;
        s.spread = 3;
        s.shotSpeed = 0.5;
        v.push_back(s);
        ShieldGun u;
        u.walk = sprPWalkUzi;
        u.carry = sprPHumanShieldUzi;
        u.snap = sprShieldSnapUzi;
        u.shot = sprPHumanShieldUziShoot;
        u.sound = sndUzi;
        u.reload = 1;
        u.spread = 5;
        v.push_back(u);
        // A copy of the Uzi's entry: spread 5, the shell and the noise carry over, so a change to
        // those above changes this gun too.
        ShieldGun m = u;
        m.walk = sprPWalkMP5;
        m.carry = sprPHumanShieldMP5;
        m.snap = sprShieldSnapMP5;
        m.shot = sprPHumanShieldMP5Shoot;
        m.sound = sndMP5;
        m.reload = 2;
        v.push_back(m);
        ShieldGun g2;
        g2.walk = sprPWalkMagnum;
        g2.carry = sprPHumanShieldMagnum;
        g2.snap = sprShieldSnapMagnum;
        g2.shot = sprPHumanShieldMagnumShoot;
        g2.sound = sndMagnum;
        g2.reload = 8;
        g2.caliber = 1;
        g2.shell = false;
        g2.shotSpeed = 0.5;
        v.push_back(g2);
        ShieldGun c;
        c.walk = sprPWalkScorpion;
        c.carry = sprPHumanShieldScorpion;
        c.snap = sprShieldSnapScorpion;
        c.shot = sprPHumanShieldScorpionShoot;
        c.sound = sndScorpion;
        c.reload = 2;
        c.spread = 3;
        v.push_back(c);
        return v;
    }();
    return g;
}

// The gun of any of its poses; null for a sprite that is none of them.
const ShieldGun* gunOf(SpriteId s) {
    // The valid() test keeps a sprite that is itself unset from matching the guns that have no
    // lastShot.
    for (const ShieldGun& g : guns())
        if (s == g.carry || s == g.snap || s == g.shot || (g.lastShot.valid() && s == g.lastShot)) return &g;
    return nullptr;
}
bool carrying(SpriteId s) {
    const ShieldGun* g = gunOf(s);
    return g && s == g->carry;
}
// While this holds, walking by key, shooting and dropping are all refused, so the snap runs to its
// end.
bool snapping(SpriteId s) {
    const ShieldGun* g = gunOf(s);
    return g && s == g->snap;
}

constexpr int kKeyShift = 16;

// Being carried out of the room: a controller's fade-out is running.
bool carriedOut() {
    for (objEffector* e : world().all<objEffector>())
        if (e->fade == 1) return true;
    return false;
}
bool held(const std::string& bound, std::string_view letter) {
    return keyboard_check(keyCode(bound)) || keyboard_check(keyCode(letter));
}

// The hostage's body left at the carrier, pushed toward dir - 45 until it meets a solid.
objDeadBody* hostageCorpse(const objPlayerShieldMouse& self, SpriteId sprite, double frame) {
    objDeadBody* c = makeCorpse(self.x, self.y, sprite, frame, 0, self.dir, 0);
    // At most 12 px, so the body comes to rest against a near wall and not inside it. The callers
    // set its motion afterwards.
    c->move_contact_solid(self.dir - 45, 12);
    return c;
}

// The combat player back in the carrier's place with its rounds; with the gun's walk pose when he keeps it.
objPlayerMouse* giveBack(objPlayerShieldMouse& self, bool keepsGun, bool release) {
    // The gun is looked up from the pose, which must still be the carrier's own. The carrier is
    // destroyed at the end, so a caller must do nothing more with self than return.
    const ShieldGun* g = gunOf(self.sprite_index);
    auto* p = world().create<objPlayerMouse>(self.x, self.y);
    p->ammo = self.ammo;
    if (release) p->release = 1;
    if (keepsGun && g) p->sprite_index = g->walk;
    self.instance_destroy();
    return p;
}

}  // namespace

void objPlayerShieldMouse::create() {
    SteamSetAchievement("ACH_VORREL_QESTOR");
    if (global.xbox == 1) scrInitXboxButtons(*this);
    sprite_index = sprPHumanShieldMP5;
    image_speed = 0;
    // hitByBullet takes one for each hit. At 8 he can no longer walk by the keys, below 8 a drop
    // lets go of a body without the snap, and at 0 the alarm for the hostage's death is set.
    energie = 10;
    bullets = shotgunned = snap = 0;
    // If the right button is already down as he takes the hostage, that same press must not drop
    // him again: dropping waits until step sees the button up.
    reset = mouse_check_button(MouseButton::Right) ? 1 : 0;
    aim = 0;
    reload = 0;
    light = 0;
    legdir = legindex = legindex2 = 0;
    left = 1;
    myxspeed = myyspeed = 0;
    move = movex = movey = 0;
    maskon = global.maskon;
    maskindex = global.maskindex;
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
    // Recorded so that draw refills the mask offsets only after the pose has changed, as when the
    // creator sets another gun's pose.
    last_sprite = sprite_index;
}

void objPlayerShieldMouse::step() {
    if (global.xbox == 1) {
        scrXboxPlayerShieldMove(*this);
        scrXboxPlayerShieldMouse(*this);
        // The left trigger may have dropped the hostage and destroyed this object, and the rest of
        // the step must not run for it.
        if (!alive()) return;
    } else if (!mouse_check_button(MouseButton::Right)) {
        reset = 0;
    }
    // snap lets the sound play once. At image_speed 0.2 frame 3 comes about 15 steps after the
    // drop.
    if (snapping(sprite_index) && image_index >= 3 && snap == 0) {
        snap = 1;
        pl::play(sndNeck);
    }
    for (objEffector* e : world().all<objEffector>()) e->action = 0;
    // The bound keys and the letter keys both walk him, once a frame for a direction however many are held.
    if (held(global.upkey, "W")) keyWalk(90);
    if (held(global.downkey, "S")) keyWalk(270);
    if (held(global.leftkey, "A")) keyWalk(180);
    if (held(global.rightkey, "D")) keyWalk(0);
    aim = (global.xbox == 1 ? checkbutton(0, getid(9)) >= 1 : keyboard_check(kKeyShift)) ? 1 : 0;

    View& v = world().views()[0];
    // The view aims a fifth of the way from him to the room's centre and covers a tenth of what is
    // left each step. In a room 640 wide with him at x 120, tx is 120 + 200 * 0.2 = 160.
    double tx = x + (room_width() / 2 - x) * 0.2, ty = y + (room_height() / 2 - y) * 0.2;
    if (aim == 1) pl::lookFarPoint(*this, 1, tx, ty);
    v.x += (tx - v.w / 2 - v.x) * 0.1;
    v.y += (ty - v.h / 2 - v.y) * 0.1;
    v.angle = pl::viewTilt(x, y);
    // Kept for roomStart, which places the next room's view from them.
    xview = v.x;
    yview = v.y;
    // During the fade the keys are refused and addx and addy move him instead. The axes are tested
    // one by one, so a wall across one does not stop the other.
    if (persistent && carriedOut()) {
        if (place_free(x + addx, y)) x += addx;
        if (place_free(x, y + addy)) y += addy;
        if (image_speed == 0) image_index += 0.15;
        legindex += 0.4;
    }
}

void objPlayerShieldMouse::keyWalk(int toward) {
    // The hostage must have taken no more than one hit for the keys to move the pair.
    if (energie < 9 || (persistent && carriedOut()) || snapping(sprite_index) ||
        instance_exists(obj<objMaskMenu>()))
        return;
    const bool vertical = toward == 90 || toward == 270;
    const double ax = lengthdir_x(2, toward), ay = lengthdir_y(2, toward);
    // The place_free tests lie between this call and scrMoveSolidOff; a return added between them
    // would skip the second.
    scrMoveSolidOn();
    if (place_free(x + ax, y + ay)) {
        x += ax;
        y += ay;
    } else if (vertical) {
        // Blocked ahead, he slips round a corner: if the way is free 8 px to one side, he shifts 2
        // px to that side and goes forward in a later step. Going up from (100, 50) with (92, 48)
        // free, x becomes 98. Left is tried before right.
        if (place_free(x - 8, y + ay)) x -= 2;
        else if (place_free(x + 8, y + ay)) x += 2;
    } else {
        if (place_free(x + ax, y - 8)) y -= 2;
        else if (place_free(x + ax, y + 8)) y += 2;
    }
    scrMoveSolidOff();
    // The legs move even when he is blocked, and two held directions mean two calls, so they run
    // twice as fast on a diagonal.
    if (image_speed == 0) image_index += 0.1;
    legindex += 0.25;
    legindex2 += 0.25;
    // A second key held across turns the legs halfway toward it.
    const bool up = held(global.upkey, "W"), down = held(global.downkey, "S");
    const bool left = held(global.leftkey, "A"), right = held(global.rightkey, "D");
    // Up with left gives 135 from both calls, whichever runs last. With left and right both held,
    // the vertical cases take left.
    switch (toward) {
        case 90: legdir = left ? 135 : right ? 45 : 90; break;
        case 270: legdir = left ? 225 : right ? 315 : 270; break;
        case 0: legdir = up ? 45 : down ? 315 : 0; break;
        default: legdir = up ? 135 : down ? 225 : 180; break;
    }
}

void objPlayerShieldMouse::globalMousePressed(int button) {
    // With the pad on, scrXboxPlayerShieldMouse drops and shoots instead, so the mouse is ignored.
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Right)) scrPlayerDropShield(*this);
}

void objPlayerShieldMouse::globalMouseHeld(int button) {
    // Runs for as long as the button is down; reload and the pose set the rate of fire.
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Left)) scrPlayerShieldShoot(*this);
}

void objPlayerShieldMouse::alarmEvent(int n) {
    if (n != 1) {
        objPlayer::alarmEvent(n);
        return;
    }
    // The hostage is shot dead: he slides back against the carrier, who walks on with the gun.
    const bool blast = shotgunned == 1;
    // Two times in three the body lies on its back.
    const bool back = random(3) < 2;
    const SpriteId s = blast ? (back ? sprEBackShotgun : sprEFrontShotgun)
                             : (back ? sprEBackMachinegun : sprEFrontMachinegun);
    objDeadBody* c = hostageCorpse(*this, s, blast ? irandom(1) : irandom(2));
    c->direction = dir - 180;
    // bullets is the count from the latest hit: 4 of them give a speed of up to 1.6.
    c->speed = random(1 + 0.15 * bullets);
    c->image_angle = c->direction;
    giveBack(*this, true, false);
}

void objPlayerShieldMouse::hitByBullet(objEBullet& bullet) {
    // A bullet that also touches a wall is moved back along its path, up to two steps of its
    // flight. If it no longer reaches him there, the wall stopped it and nothing is hurt.
    if (bullet.place_meeting(bullet.x, bullet.y, obj<objSolid>())) {
        bullet.move_outside_solid(double(bullet.direction) + 180, 2 * double(bullet.speed));
        if (!bullet.place_meeting(bullet.x, bullet.y, this)) return;
    }
    // Read now because the loop below may destroy this bullet, and the heading is still needed
    // after it.
    const double h = bullet.direction;
    energie -= 1;
    // Tested for exactly 0 so that later hits, which take it below 0, do not start the five steps
    // again.
    if (energie == 0) alarm[1] = 5;
    const std::vector<Instance*> hits = bulletsInBody(*this, obj<objEBullet>(), false);
    for (Instance* b : hits) b->instance_destroy();
    const int caught = static_cast<int>(hits.size());
    bullets = caught;
    // The hostage is already blasted and alarm 1 is running; further bullets are swallowed without
    // delaying it or reaching the carrier.
    if (shotgunned == 1) return;
    // Five or more bullets at once count as a shotgun blast, and the hostage dies in one step
    // whatever energie is left.
    if (caught > 4) {
        shotgunned = 1;
        alarm[1] = 1;
    }
    if (scrCheckHitBack(dir, h) == 0) return;  // the hostage took it
    pl::bloodBurst(x, y, h, 2 * caught, pl::count(1 + random(caught)), caught, true);
    // From behind, two or more bullets kill the carrier for certain, a single one half the time,
    // or for certain once energie is below 0.
    if (caught > 1 || random(2) < 1 || energie < 0) {
        const bool back = random(3) < 2;
        const SpriteId hs = caught > 1 ? (back ? sprEBackShotgun : sprEFrontShotgun)
                                       : (back ? sprEBackMachinegun : sprEFrontMachinegun);
        const double hd = h - 8 + random(16);
        // The hostage falls from his place in front, within 8 degrees of the bullet's heading. The
        // carrier gets his own corpse below and goes without giveBack, so no combat player
        // follows.
        makeCorpse(x + lengthdir_x(12, dir - 45), y + lengthdir_y(12, dir - 45), hs, 0, hd, hd,
                   1.5 + random(1) + 0.15 * caught);
        pl::shotCorpse(x, y, h, caught);
        instance_destroy();
    }
}

void objPlayerShieldMouse::animationEnd() { scrPlayerShieldAnimationEnd(*this); }

void objPlayerShieldMouse::roomStart() {
    // move is cleared first so the shift happens once. He and the view shift by the same amount,
    // which keeps his place on the screen.
    if (persistent && move == 1) {
        move = 0;
        x += movex;
        y += movey;
        xview += movex;
        yview += movey;
    }
    scrPlayerRoomView(*this, xview, yview);
}

void objPlayerShieldMouse::draw() {
    // Turning, reload and the fading of the light are all done in this method, so they stand still
    // too while he is persistent.
    if (persistent) return;
    if (sprite_index != last_sprite) {
        scrUpdateMaskPos(*this, sprite_index);
        last_sprite = sprite_index;
    }
    left = 1;
    const double before = dir;
    dir = scrRotate(dir, point_direction(x, y, global.mousex, global.mousey), 6);
    draw_set_blend_mode(bm_add);
    // Just after a double barrel shot light is 25: a radius of 73 to 79 in grey 80, against 60 to
    // 66 in grey 54 for a light of 12.
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_rgb(30 + 2 * light, 30 + 2 * light, 30 + 2 * light),
                       c_black, false);
    draw_set_blend_mode(bm_normal);
    const double hx = x + lengthdir_x(7, dir - 45), hy = y + lengthdir_y(7, dir - 45);
    draw_sprite_ext(sprLegs, std::floor(legindex), x + 1, y + 1, 1, 1, legdir, c_black, 0.5);
    draw_sprite_ext(sprLegs, std::floor(legindex2), hx + 1, hy + 1, 1, 1, legdir, c_black, 0.5);
    draw_sprite_ext(sprite_index, std::floor(image_index), x + 1, y + 1, 1, 1, dir, c_black, 0.5);
    draw_sprite_ext(sprLegs, std::floor(legindex), x, y, 1, 1, legdir, image_blend, image_alpha);
    draw_sprite_ext(sprLegs, std::floor(legindex2), hx, hy, 1, 1, legdir, image_blend, image_alpha);
    // Turning on the spot shuffles the hostage's feet a little, as long as he can still be walked.
    if (dir != before && energie >= 9) legindex2 += 0.05;
    draw_sprite_ext(sprite_index, std::floor(image_index), x, y, 1, 1, dir, image_blend, image_alpha);
    if (reload > 0) reload -= 1;
    if (light > 3) light -= 3;
    if (maskon == 1) scrDrawMask(*this, false);
}

// ---- the scripts

void scrPlayerShieldShoot(objPlayerShieldMouse& self) {
    if (snapping(self.sprite_index)) return;
    // The mask is lent to the wall test below, which needs the bullet's shape turned to dir; the
    // old one is kept in sprite and put back at the end on every path past this line.
    self.sprite = self.mask_index;
    const ShieldGun* g = gunOf(self.sprite_index);
    // The carry pose is required, so the next shot waits for the firing animation to end as well
    // as for reload.
    if (self.reload <= 0 && self.ammo > 0 && g && self.sprite_index == g->carry) {
        self.mask_index = sprBullet;
        self.image_angle = self.dir;
        pl::play(g->sound);
        if (g->heard) scrHearPlayer();
        self.ammo -= 1;
        self.reload = g->reload;
        const double mx = self.x + lengthdir_x(12, self.dir), my = self.y + lengthdir_y(12, self.dir);
        // With the muzzle in a wall the round is spent and the sound plays, but smoke takes the
        // place of the bullets.
        if (self.place_meeting(mx, my, obj<objSolid>())) {
            auto* puff = world().create<objSmokeHit>(self.x, self.y);
            puff->image_angle = self.dir;
            puff->move_contact_solid(self.dir, 16);
        } else {
            const double d = g->pellets > 1 ? 16 : 20;
            const double bx = self.x + lengthdir_x(d, self.dir + g->startAlong);
            const double by = self.y + lengthdir_y(d, self.dir + g->startAlong);
            for (int i = 0; i < g->pellets; ++i) {
                auto* b = world().create<objBullet>(bx, by);
                // A bullet may already be gone after its creation; it is skipped and the other
                // pellets still fly.
                if (!b->alive()) continue;
                b->direction = self.dir + random_range(-g->spread, g->spread);
                // Pellets fly at 10 to 16 so that the blast spreads out in depth; a single bullet
                // flies at 16.
                b->speed = g->pellets > 1 ? 16 - random(6) : 16;
                b->image_angle = b->direction;
                b->caliber = g->caliber;
            }
        }
        if (g->shell) {
            const double a = self.dir - 4;
            {
                auto* s = world().create<objShell>(self.x + lengthdir_x(16, a), self.y + lengthdir_y(16, a));
                s->sprite_index = sprUziShell;
                s->image_angle = self.dir;
                s->direction = self.dir - 110 + random(30);
                s->speed = 1 + random(3);
            }
        }
        // ammo is already lowered here: firing with 2 leaves 1 and shows lastShot, firing with 1
        // leaves 0 and shows shot.
        self.sprite_index = g->lastShot.valid() && self.ammo == 1 ? g->lastShot : g->shot;
        self.image_index = 0;
        self.image_speed = g->shotSpeed;
        self.light = g->light;
    }
    self.mask_index = self.sprite;
    self.image_angle = 0;
}

void scrPlayerDropShield(objPlayerShieldMouse& self) {
    if (snapping(self.sprite_index) || self.reset == 1) return;
    // After three hits or more (10 down to 7) there is no neck left to snap: the body falls at
    // once and the combat player comes back without the gun's pose.
    if (self.energie < 8) {
        objDeadBody* c = hostageCorpse(self, sprEBackMachinegun, irandom(3));
        c->direction = self.dir;
        c->speed = 2 + random(1);
        c->image_angle = c->direction;
        giveBack(self, false, true);
        return;
    }
    const ShieldGun* g = gunOf(self.sprite_index);
    // This starts the snap; scrPlayerShieldAnimationEnd lets go of the body when it has played.
    if (g && self.sprite_index == g->carry) self.sprite_index = g->snap;
    self.image_index = 0;
    self.image_speed = 0.2;
}

void scrPlayerShieldAnimationEnd(objPlayerShieldMouse& self) {
    // From here the walking code advances the frames by hand, which it does only at speed 0.
    self.image_speed = 0;
    const ShieldGun* g = gunOf(self.sprite_index);
    if (!g) return;
    if (self.sprite_index == g->snap) {
        objDeadBody* c = hostageCorpse(self, sprEBackShieldSnap, 0);
        c->direction = self.dir;
        c->speed = 2 + random(1);
        c->image_angle = c->direction;
        giveBack(self, true, true);
        return;
    }
    // A firing pose goes back to carry, without which scrPlayerShieldShoot would not fire again.
    if (self.sprite_index != g->carry) {
        self.sprite_index = g->carry;
        self.image_index = 0;
    }
}

int scrCheckHitBack(double facing, double heading) {
    // Facing 0, the hostage covers bullets heading 180, give or take 60. A heading of 240 is off
    // by 60 and gives 0; a heading of 0 comes from behind, is off by 180 and gives 1. The tiny
    // margin keeps exactly 60 on the hostage's side despite rounding.
    double rev = facing - 180;
    if (rev < 0) rev += 360;
    const double off = std::abs(angle_difference(heading, rev));
    const int r = off <= 60 + 1e-9 ? 0 : 1;
    global._check = r;
    return r;
}

void scrXboxPlayerShieldMouse(objPlayerShieldMouse& self) {
    if (gettrigger_r() > 100) scrPlayerShieldShoot(self);
    else self.pressrtrig = 0;
    // The latch makes one pull one drop, while the right trigger fires for as long as it is held.
    if (latchPress(self.pressltrig, gettrigger_l() > 100)) scrPlayerDropShield(self);
    if (!self.alive()) return;
    const bool lock = global.controller_connected == 1 ? checkbutton(0, getid(8)) >= 1
                                                       : global.mobile_touch_autoaim == 1;
    if (latchPress(self.pressrstick, lock)) scrXboxPlayerLockOn();
}

void scrXboxPlayerShieldMove(objPlayerShieldMouse& self) {
    // On the pad he stands still while firing as well as while snapping; the keys stop him only
    // for the snap.
    if (!carrying(self.sprite_index)) return;
    scrXboxPlayerMove(self);
}

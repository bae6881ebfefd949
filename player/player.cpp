/*
 * Carries a player across a room change and gives the player kinds their shared helpers for
 * camera, lock-on, drawing, sounds and gore. On room start scrPlayerRoomView either restores the
 * saved camera and arms alarm 0, whose handler ends the persistence, or centres the view on a
 * newly placed player. From then on followCamera moves the same view 0 and hands back its
 * position, which is what the next room start needs. The pointer lock is kept in global.enemy,
 * shared by all player kinds.
 */
#include "player/player.hpp"

#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "core/room_controller.hpp"
#include "core/lights.hpp"
#include "core/surfaces.hpp"
#include "levels/walls.hpp"
#include "engine/world.hpp"
#include "player/player_parts.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPlayer)
VM_REGISTER(objPlayerMouse)

void objPlayer::alarmEvent(int n) {
    // Overrides in player kinds need to call this for alarm 0, or a carried player stays
    // persistent.
    if (n == 0) persistent = false;
}

void scrPlayerRoomView(objPlayer& self, double xview, double yview) {
    View& v = world().views()[0];
    if (self.persistent) {
        v.x = xview;
        v.y = yview;
        self.alarm[0] = 36;
    } else {
        v.angle = 1;
        // A view's x and y are its top left corner, so half its size is taken off: a view 400 wide
        // on a player at 500 starts at 300.
        v.x = self.x - v.w / 2;
        v.y = self.y - v.h / 2;
    }
}

// ---- what the player's files share

namespace pl {

void followCamera(objPlayer& self, bool aimfar, double far, double& xview, double& yview) {
    View& v = world().views()[0];
    double tx = self.x + lengthdir_x(24, self.dir), ty = self.y + lengthdir_y(24, self.dir);
    if (aimfar) lookFarPoint(self, far, tx, ty);
    // Each call closes a tenth of the gap between the view's centre and the target: 100 px off, it
    // moves 10, then 9, easing in without overshooting.
    v.x += (tx - (v.x + v.w / 2)) * 0.1;
    v.y += (ty - (v.y + v.h / 2)) * 0.1;
    v.angle = viewTilt(self.x, self.y);
    xview = v.x;
    yview = v.y;
}

// Draws what lies beneath the body: light disc, shadows, then legs; the caller draws the body
// afterwards. Additive blending is for the disc alone and must be reset, or the black shadows
// would add nothing. With light at 10 the disc has grey 50 and a radius of 58 to 64.
void drawUnderBody(const objPlayer& self, SpriteId legs) {
    const double x = self.x, y = self.y;
    draw_set_blend_mode(bm_add);
    const double grey = 30 + 2 * self.light;
    draw_circle_colour(x, y, 48 + random(6) + self.light, make_colour_rgb(grey, grey, grey), c_black, false);
    draw_set_blend_mode(bm_normal);
    draw_sprite_ext(legs, self.legindex, x + 1, y + 1, 1, 1, self.legdir, c_black, 0.5);
    draw_sprite_ext(self.sprite_index, self.image_index, x + 1, y + 1, self.image_xscale,
                    self.image_yscale * self.left, self.dir, c_black, 0.5);
    draw_sprite_ext(legs, self.legindex, x, y, 1, 1, self.legdir, self.image_blend, self.image_alpha);
}

// A toggle: with a living target the press only releases it. Otherwise the player itself becomes
// the probe, moved to the aim point at double scale so a near miss still counts. If several
// candidates overlap, the last in the list wins. Position and scale must be put back before
// returning, as the rest of the frame uses them.
void pointerLock(objPlayer& self, const std::vector<Instance*>& candidates) {
    if (instance_exists(global.enemy)) {
        global.enemy = kNoTarget;
        return;
    }
    const double ox = self.x, oy = self.y, sx = self.image_xscale, sy = self.image_yscale;
    self.x = global.mousex;
    self.y = global.mousey;
    self.image_xscale = 2 * sx;
    self.image_yscale = 2 * sy;
    for (Instance* c : candidates)
        if (self.place_meeting(self.x, self.y, c)) global.enemy = c->id;
    self.x = ox;
    self.y = oy;
    self.image_xscale = sx;
    self.image_yscale = sy;
}

// No tilt at the room's centre or straight along either axis, and the most on the diagonals,
// growing with distance: 400 px out at 45 degrees gives -2.5, at 315 degrees +2.5.
double viewTilt(double px, double py) {
    const double cx = room_width() / 2, cy = room_height() / 2;
    return -(0.00625 * point_distance(cx, cy, px, py)) * geo::dsin(2 * point_direction(cx, cy, px, py));
}

// On the pad path far is ignored and stick y is subtracted because room y runs downward. Otherwise
// the pointer's offset is scaled from display to view: 480 px right of centre on a 1920 display
// with a 480 view looks 120 * far px ahead. A display size of 0 leaves the player's own coordinate
// instead of dividing by it.
void lookFarPoint(const Instance& self, double far, double& tx, double& ty) {
    if (global.xbox == 1) {
        tx = self.x + rightthumb_x() * 0.0045;
        ty = self.y - rightthumb_y() * 0.003;
        return;
    }
    const View& v = world().views()[0];
    const Input& in = world().input();
    const double dw = display_get_width(), dh = display_get_height();
    tx = self.x + (dw > 0 ? (in.mouseDisplayX - dw / 2) * (v.w / dw) * far : 0);
    ty = self.y + (dh > 0 ? (in.mouseDisplayY - dh / 2) * (v.h / dh) * far : 0);
}

// Returns null when the type does not resolve, so callers must check before using the result.
Instance* makeLate(const LateType& t, double x, double y) {
    const ObjectType k = t.get();
    return k.valid() ? world().create(k, x, y) : nullptr;
}

SpriteId spriteNamed(std::string_view name) { return assets().findSprite(name); }
SoundId soundNamed(std::string_view name) { return assets().findSound(name); }

bool isSprite(SpriteId s, std::string_view name) { return s.valid() && assets().name(s) == name; }

bool anyOf(SpriteId s, std::initializer_list<SpriteId> list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

void play(SoundId s) {
    if (s.valid()) sound_play(s);
}

void playEither(SoundId a, SoundId b) { play(random(2) < 1 ? a : b); }

// Grows the list on demand, filling with 0: setting flag 5 in a list of 3 makes it 6 long.
// Negative indices are dropped first, since the cast to size_t would turn them into huge ones.
void setFlag(std::vector<double>& flags, int i) {
    if (i < 0) return;
    if (flags.size() <= static_cast<std::size_t>(i)) flags.resize(i + 1, 0.0);
    flags[i] = 1;
}

int count(double n) { return static_cast<int>(std::round(n)); }

void shotBody(double x, double y, double dir, int bullets, SpriteId many, SpriteId one) {
    auto* c = world().create<objPlayerDead>(x, y);
    c->sprite_index = bullets > 1 ? many : one;
    c->image_index = 1 + irandom(3);
    c->direction = dir;
    // More bullets push the corpse harder: one gives 1.65 to 2.65, six give 2.4 to 3.4.
    c->speed = 1.5 + random(1) + 0.15 * bullets;
    c->image_angle = dir;
}

void shotCorpse(double x, double y, double dir, int bullets) {
    shotBody(x, y, dir, bullets, sprPBackShotgun, sprPBackMachinegun);
    auto* m = world().create<objMaskDrop>(x + lengthdir_x(24, dir), y + lengthdir_y(24, dir));
    m->direction = dir - 40 + random(80);
    m->speed = 1.5 + random(1);
}

// One loop makes both sorts of drop, the first `small` of them with the small sprite. Those are
// always shrunk at random, the plain ones only with scalePlain. Drops fly outward from a point 8
// px along dir, while smoke starts at 16 px and keeps within 20 degrees of dir.
void bloodBurst(double x, double y, double dir, int small, int plain, int smokes, bool scalePlain) {
    World& w = world();
    const double px = x + lengthdir_x(8, dir), py = y + lengthdir_y(8, dir);
    for (int i = 0; i < small + plain; ++i) {
        auto* d = w.create<objBloodDrop>(px - 3 + random(6), py - 3 + random(6));
        if (i < small) d->sprite_index = sprBloodSplatSmall;
        if (i < small || scalePlain) {
            const double s = 1 - random(0.2);
            d->image_xscale = s;
            d->image_yscale = s;
        }
        const double away = point_direction(px, py, d->x, d->y);
        d->image_angle = away;
        d->direction = away;
        d->speed = i < small ? 2 + random(4) : 1 + random(5);
    }
    const double sx = x + lengthdir_x(16, dir), sy = y + lengthdir_y(16, dir);
    for (int i = 0; i < smokes; ++i) {
        auto* m = w.create<objBloodSmoke>(sx - 3 + random(6), sy - 3 + random(6));
        const double s = 1.2 - random(0.2);
        m->image_xscale = s;
        m->image_yscale = s;
        m->image_angle = dir - 20 + random(40);
        m->direction = m->image_angle;
        m->speed = 2 + random(1);
        m->friction = 0.15;
    }
}

}  // namespace pl

// The floored alley hobo: he slides to rest, lies 100 to 220 frames and gets up unarmed, unless a held
// finisher over him ends the level first.
#include "bosses/hobo.hpp"

#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "story/alley.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objHoboKnockedOut)

namespace {

constexpr int kKeySpace = 32;

// The ground kill the player's pose gives: bare hands bash, the bat clubs; anything else none.
ObjectType finisherFor(SpriteId pose) {
    if (pose == sprPWalkUnarmed || pose == sprPAttackPunch) return obj<objPHoboBash>();
    if (pose == sprPWalkBat || pose == sprPAttackBat) return obj<objPHoboBlunt>();
    return {};
}

}  // namespace

void objHoboKnockedOut::create() {
    sprite_index = sprHoboKnockedOut;
    reload = 100 + irandom(120);
    dir = 0;
    kill = 0;
    image_index = 1;
    image_speed = 0;
    friction = 0.1;
}

void objHoboKnockedOut::step() {
    scrMoveSolidOn();
    if (!place_free(x, y)) {
        move_outside_solid(double(direction) - 180, 8);
        speed = 0;
    }
    scrMoveSolidOff();
    if (double(speed) == 0 && reload > 0) {
        reload -= 1;
        if (reload == 0) image_speed = 0.35;
    }
    // Held, not pressed: walking onto him with the button down finishes him on contact.
    kill = global.xbox == 1 ? (checkbutton(0, getid(11)) >= 1 ? 1 : 0) : (keyboard_check(kKeySpace) ? 1 : 0);
    if (kill != 1) return;
    image_xscale *= 2;
    image_yscale *= 2;
    Instance* p = instance_place(x, y, obj<objPlayer>());
    image_xscale /= 2;
    image_yscale /= 2;
    if (!p) return;
    const ObjectType kind = finisherFor(p->sprite_index);
    if (!kind.valid()) return;
    auto* e = static_cast<objPlayer*>(world().create(kind, x, y));
    e->image_angle = image_angle;
    e->maskon = global.maskon;
    e->maskindex = global.maskindex;
    for (objPlayerMouse* m : world().all<objPlayerMouse>()) m->instance_destroy();
    instance_destroy();
}

void objHoboKnockedOut::animationEnd() {
    auto* h = world().create<objHobo>(x, y);
    h->angle = image_angle - 180;
    h->state = -1;
    h->sprite_index = sprHoboWalk;
    h->move_outside_solid(0, 16);
    instance_destroy();
}

void objHoboKnockedOut::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
    draw_sprite_ext(sprArrow, 0, x, y - 8 + 3 * geo::dcos(dir), 1, 1, 180, c_white, 1);
    dir += 8;
}

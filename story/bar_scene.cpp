// The bar scene of rmMCBar: the opening lines at frame 60, the push over 45 frames (the bartender let go at
// its fifth), the slide, the mask off below 2 px a frame, the bartender up and talking at rest, and then the
// biker's story form where the scene stood.
#include "story/bar_scene.hpp"

#include <algorithm>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/biker.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objMCBartender)
VM_REGISTER(objBartender)

namespace {
bool talking() { return instance_exists(obj<objPhoneConversation>()); }
}  // namespace

void objMCBartender::create() {
    sprite_index = sprMCShakePig;
    image_speed = 0.2;
    state = 0;
    alarm[0] = 60;
}

void objMCBartender::roomStart() {
    View& v = world().views()[0];
    const double cx = room_width() / 2, cy = room_height() / 2;
    const double d = point_distance(cx, cy, x, y), a = point_direction(cx, cy, x, y);
    const double tx = x + (cx - x) * 0.2, ty = y + (cy - y) * 0.2;
    v.x = tx - v.w / 2;
    v.y = ty - v.h / 2;
    v.angle = -0.00625 * d * geo::dsin(2 * a);
}

void objMCBartender::alarmEvent(int n) {
    if (n == 0) scrGetMessageUniversal(0.0, this);
}

void objMCBartender::step() {
    if (state == 0 && talking()) state = 1;
    else if (state == 1 && !talking()) state = 2;
    if (state == 2) {
        if (sprite_index != sprMCPushPig) {
            sprite_index = sprMCPushPig;
            image_index = 0;
            image_speed = 0;
        }
        image_index = std::min(9.0, image_index + 0.2);
        if (image_index >= 5 && !instance_exists(obj<objBartender>()))
            world().create<objBartender>(x + 16, y)->hspeed = 3;
        if (image_index >= 9) state = 3;
        return;
    }
    if (state != 3 || talking()) return;
    const objBartender* b = world().first<objBartender>();
    if (!b || b->talked != 1) return;
    // He lets go of the bartender with the cleaver still at his hip.
    world().create<objPlayerBikerHouse>(x, y)->sprite_index = sprBoss2Walk;
    instance_destroy();
}

void objBartender::create() {
    sprite_index = sprBartenderPushed;
    image_speed = 0;
    image_index = 0;
    friction = 0.1;
}

void objBartender::step() {
    if (state != 0) return;
    if (double(speed) < 2 && image_index == 0) {
        auto* m = world().create<objMaskDrop>(x + 32, y);
        m->sprite_index = sprMaskDropFront;
        m->image_index = 3;
        m->hspeed = 2.5;
        image_index = 1;
    }
    if (double(speed) > 0.1) return;
    global.done = 1;
    image_index = std::min(3.0, image_index + 0.2);
    if (image_index < 3) return;
    scrGetMessageUniversal(1.0, this);
    talked = 1;
    state = 1;
}

// The tied man of the boat bar and his three talks.
#include "story/sacrifice.hpp"

#include "bosses/encounter.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objSacrifice)
VM_REGISTER(objFocus)

namespace {
constexpr double kPause = 20;
}  // namespace

void objSacrifice::create() {
    state = 0;
    wait = kPause;
    if (!sprite_index.valid()) sprite_index = sprSacrifice;
    image_speed = 0.1;
}

void objSacrifice::step() {
    World& w = world();
    // He speaks only once nobody is left standing or lying and the clear banner has gone; the floor must
    // have been seen clear first, so that his talk never comes before the banner in the frame that clears it.
    if (global.done != 1 || instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
        instance_exists(obj<objLevelComplete>()) || !instance_exists(obj<objPlayer>()))
        return;
    if (state == 0) {
        if (!w.first<objPlayerMouse>()) return;
        // Only the story controller draws a conversation; it stands in already faded in.
        for (objEffector* e : w.all<objEffector>()) {
            const double ex = e->x, ey = e->y;
            e->instance_destroy();
            w.create<objEffectorHouse>(ex, ey)->amount = 180;
        }
        encounter::openTalk(0, *this);
        w.create<objFocus>(x, y);
        wait = kPause;
        state = 1;
        return;
    }
    if (state > 3 || encounter::talkOpen()) return;
    if (state < 3) {
        wait -= 1;
        if (wait > 0) return;
        scrGetMessageUniversal(state == 1 ? 1 : 2, this);
        wait = kPause;
        state += 1;
        return;
    }
    state = 4;
    encounter::releasePlayer();
    encounter::handBackController(x, y);
    for (objFocus* f : w.all<objFocus>()) f->instance_destroy();
}

void objSacrifice::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
}

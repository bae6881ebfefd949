/*
 * Plays the cook's scene from the rider's approach to the end of the mission. Once the player
 * stands in the cook's corner, the combat rider is swapped for his story self and the cook turns
 * to follow him. When the two touch, both are destroyed and one grab instance takes their place.
 * It opens two conversation boxes in turn, waits for each to close, then puts back a cook who no
 * longer reacts and a new rider, and completes the level.
 */
#include "story/noodle_shop.hpp"

#include <algorithm>

#include "core/core.hpp"
#include "core/room_controller.hpp"
#include "enemies/enemies.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objSushiGuy)
VM_REGISTER(objBikerSushi)

namespace {

constexpr double kCornerX = 456, kCornerY = 352;
constexpr double kTurnStep = 10;
constexpr double kLetGoDistance = 12;

bool boxOpen() { return instance_exists(obj<objPhoneConversation>()); }

void shadowed(const Instance& self) {
    draw_sprite_ext(self.sprite_index, self.image_index, self.x + 1, self.y + 1, self.image_xscale,
                    self.image_yscale, self.image_angle, c_black, 0.5);
    draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                    self.image_angle, c_white, 1);
}

// The rider leaves the fight: his story self takes the combat player's place and the story controller the
// room's, with no street title and the letterbox growing in.
void swapToStory(Instance& player) {
    // The position is copied first and the combat player destroyed last, so both replacements can
    // be created where he stood.
    const double px = player.x, py = player.y;
    // A rider who is already the story self is kept; only the controller is replaced then.
    const bool combat = player.is<objPlayerBiker>() && !player.is<objPlayerBikerHouse>();
    if (combat) world().create<objPlayerBikerHouse>(px, py);
    for (objEffector* e : world().all<objEffector>()) e->instance_destroy();
    auto* fx = world().create<objEffectorHouse>(px, py);
    fx->leveltitle.clear();
    fx->blackx = 0;
    fx->amount = 180;
    if (combat) player.instance_destroy();
}

}  // namespace

bool inCooksCorner(double x, double y) { return x > kCornerX && y > kCornerY; }

// ---- the cook

void objSushiGuy::create() {
    sprite_index = sprSushiGuyShake;
    image_speed = 0.15;
    on = 1;
}

void objSushiGuy::step() {
    // Comes before the test of on, so the doors open even when the cook has finished his part.
    if (!instance_exists(obj<objEnemy>()) && !instance_exists(obj<objKnockedOut>()))
        for (objDoorV* d : world().all<objDoorV>()) d->solid = false;
    Instance* p = world().first<objPlayer>();
    if (!p || on == 0) return;
    if (inCooksCorner(p->x, p->y)) {
        if (sprite_index == sprSushiGuyShake) {
            sprite_index = sprSushiGuy;
            image_index = 0;
            image_speed = 0;
        }
        image_index = std::min(3.0, image_index + 0.2);
        if (!instance_exists(obj<objPlayerBikerHouse>())) {
            swapToStory(*p);
            // The swap may have destroyed the player p pointed to, so he is looked up again.
            p = world().first<objPlayerBikerHouse>();
        }
        if (p) image_angle = scrRotate(image_angle, point_direction(x, y, p->x, p->y), kTurnStep);
    }
    Instance* rider = instance_place(x, y, obj<objPlayerBikerHouse>());
    if (!rider) return;
    auto* grab = world().create<objBikerSushi>((x + rider->x) / 2, (y + rider->y) / 2);
    grab->image_angle = point_direction(rider->x, rider->y, x, y);
    rider->instance_destroy();
    instance_destroy();
}

void objSushiGuy::draw() { shadowed(*this); }

// ---- the grab

void objBikerSushi::create() {
    sprite_index = sprBikerSushi;
    image_speed = 0.2;
    state = 0;
    wait = 30;
    alarm[0] = 60;
}

void objBikerSushi::alarmEvent(int n) {
    if (n == 0) scrGetMessageUniversal(0, this);
}

// State 0 waits for the alarm's box to appear; without it, the 60 steps before that box would pass
// for a closed one.
void objBikerSushi::step() {
    if (state == 0) {
        if (boxOpen()) state = 1;
    } else if (state == 1) {
        if (boxOpen()) return;
        if (wait > 0) {
            wait -= 1;
        } else {
            scrGetMessageUniversal(1, this);
            state = 2;
        }
    } else if (state == 2 && !boxOpen()) {
        letGo();
    }
}

void objBikerSushi::letGo() {
    auto* cook = world().create<objSushiGuy>(x + lengthdir_x(kLetGoDistance, image_angle),
                                             y + lengthdir_y(kLetGoDistance, image_angle));
    // These must follow create(), which sets him shaking with on at 1. With on at 0 he cannot
    // start a second grab with the rider 12 px away.
    cook->on = 0;
    cook->image_speed = 0;
    cook->sprite_index = sprSushiGuy;
    cook->image_index = 3;
    cook->image_angle = image_angle - 180;
    world().create<objPlayerBikerHouse>(x, y);
    state = 3;
    global.done = 1;
    world().create<objLevelComplete>(x, y);
    instance_destroy();
}

void objBikerSushi::draw() { shadowed(*this); }

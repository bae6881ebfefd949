/*
 * Waits for the player to come within 40 units, opens one conversation, and once it closes
 * switches to the dying sprite and reports the scene finished through global.done. Control lies in
 * smirked, which step moves from 0 to 1 to 2 with no way back, so the talk opens once; draw just
 * shows the sprite and frame that step left.
 */
#include "story/crocodile_man.hpp"

#include <algorithm>

#include "bosses/encounter.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "engine/geometry.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objCrocodileMan)

namespace {

constexpr double kNear = 40;

}  // namespace

void objCrocodileMan::create() {
    sprite_index = sprCrocodileMan;
    image_speed = 0;
    image_index = 0;
    smirked = 0;
    SteamSetAchievement("ACH_SEWER_ALLIGATOR");
}

void objCrocodileMan::step() {
    if (smirked == 0) {
        objPlayer* p = world().first<objPlayer>();
        if (!p || point_distance(x, y, p->x, p->y) >= kNear) return;
        // One talk answers every key of the sewer; the player walks on while it shows.
        scrGetMessageUniversal(0, this);
        smirked = 1;
    } else if (smirked == 1) {
        if (encounter::talkOpen()) {
            image_index += 0.1;
            if (image_index > 2.33) image_index = 1;
            return;
        }
        image_index = 0;
        sprite_index = sprCrocodileManDie;
        smirked = 2;
        global.done = 1;
    } else {
        global.done = 1;
        // Rises from 0 by 0.2 a step, so frame 4 is reached after 20 steps and then held.
        image_index = std::min(4.0, image_index + 0.2);
    }
}

void objCrocodileMan::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
}

/*
 * Steps that encounters share for swapping the player between his combat and story kinds, saving
 * the checkpoint and fading out for a reload. Each swap creates the other kind, copies what must
 * survive and destroys the old instance, so a pointer taken before a swap is stale after it.
 * openTalk holds the player before it opens the box; the caller then polls talkOpen until it may
 * call releasePlayer. Nothing is stored here: all state lives in the world and in global.
 */
#include "bosses/encounter.hpp"

#include <array>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "story/story.hpp"

using namespace vm;

namespace encounter {


bool fadedIn() {
    const objEffector* fx = world().first<objEffector>();
    return fx && fx->amount >= 180;
}

objPlayerMouseHouse* holdPlayer() {
    objPlayerMouseHouse* held = nullptr;
    for (objPlayerMouse* p : world().all<objPlayerMouse>()) {
        auto* h = world().create<objPlayerMouseHouse>(p->x, p->y);
        h->active = 0;
        h->sprite_index = p->sprite_index;
        h->ammo = p->ammo;
        h->dir = p->dir;
        h->maskon = 1;
        h->maskindex = p->maskindex;
        p->instance_destroy();
        held = h;
    }
    global.maskon = 1;
    // With nobody left to convert, a story player already standing there is returned, so a second
    // hold replaces no one.
    return held ? held : world().first<objPlayerMouseHouse>();
}

Id openTalk(ConvKey key, const Instance& speaker) {
    holdPlayer();
    return scrGetMessageUniversal(key, &speaker);
}

bool talkOpen() { return instance_exists(obj<objPhoneConversation>()); }

objPlayerMouse* releasePlayer(bool keepAmmo) {
    objPlayerMouse* made = nullptr;
    for (objPlayerMouseHouse* h : world().all<objPlayerMouseHouse>()) {
        auto* p = world().create<objPlayerMouse>(h->x, h->y);
        p->sprite_index = h->sprite_index;
        if (keepAmmo) p->ammo = h->ammo;
        p->dir = h->dir;
        p->maskon = 1;
        // The mask comes from global here, while the rest of the look comes from the held player.
        p->maskindex = global.maskindex;
        h->instance_destroy();
        made = p;
    }
    return made;
}

void handBackController(double x, double y) {
    View& view = world().views()[0];
    const double vx = view.x, vy = view.y;
    for (objEffector* e : world().all<objEffector>()) e->instance_destroy();
    auto* fx = world().create<objEffector>(x, y);
    fx->amount = 180;
    fx->blackx = 15;
    view.x = vx;
    view.y = vy;
}

void snapshot() {
    auto& fingers = global.device_used_figers;
    const auto kept = fingers;
    // The copy in kept has to be taken first: the save must see zeros while play goes on with the
    // real values.
    std::fill(fingers.begin(), fingers.end(), 0.0);
    custom_game_save(kCheckpointSlot);
    fingers = kept;
}

void restart(bool corpse) {
    if (instance_exists(obj<objPlayer>())) return;
    if (corpse && !instance_exists(obj<objPlayerDead>())) return;
    if (auto* fx = world().first<objEffector>()) fx->fade = 1;
}


}  // namespace encounter

void drawShadowed(SpriteId s, double frame, double x, double y, double angle) {
    draw_sprite_ext(s, frame, x + 1, y + 1, 1, 1, angle, c_black, 0.5);
    draw_sprite_ext(s, frame, x, y, 1, 1, angle, c_white, 1);
}

void scrXboxRestartDead() {
    if (checkbutton(0, getid(5)) < 1 && checkbutton(0, getid(11)) < 1) return;
    encounter::restart(true);
}

// The mopping janitor and the vacuuming janitor.
#include "story/janitors.hpp"

#include "bosses/encounter.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "player/scripted_actions.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objJanitorClean)
VM_REGISTER(objJanitorVacuum)

namespace {

constexpr double kSpeakRange = 80;
// The vacuuming janitor sees the ledge through the window to his right, from the horizontal up to this.
constexpr double kWindowAngle = 15;
constexpr double kPauseAfterLine = 15;
constexpr double kAnimation = 0.085;

// Drawn over its shadow, which lies a pixel right and down.
void drawWithShadow(const Instance& i) {
    draw_sprite_ext(i.sprite_index, i.image_index, i.x + 1, i.y + 1, i.image_xscale, i.image_yscale, i.image_angle,
                    c_black, 0.5);
    draw_sprite_ext(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
                    i.image_blend, i.image_alpha);
}

}  // namespace

void janitorDuck(double& vol) {
    if (encounter::talkOpen()) {
        if (vol > 0.35) {
            vol -= 0.01;
            sxeasy_setVolume(vol);
        }
    } else if (vol < 1) {
        vol += 0.05;
        sxeasy_setVolume(vol);
    }
}

// ---- mopping

void objJanitorClean::create() {
    sprite_index = sprJanitorClean;
    image_speed = kAnimation;
    smirked = 0;
    vol = 1;
    // Back from a shop, the job's building is empty.
    if (global.revisit == 1) instance_destroy();
}

void objJanitorClean::step() {
    if (smirked == 0) {
        const objPlayer* p = world().first<objPlayer>();
        if (p && point_distance(x, y, p->x, p->y) < kSpeakRange) {
            // The player is not held: his walk does nothing while the box is open.
            scrGetMessageUniversal(0.0, this);
            smirked = 1;
        }
    }
    if (smirked == 1) janitorDuck(vol);
}

void objJanitorClean::draw() { drawWithShadow(*this); }

// ---- vacuuming

void objJanitorVacuum::create() {
    sprite_index = sprJanitorVacuum;
    image_speed = kAnimation;
    smirked = 0;
    state = 0;
    wait = 0;
    vol = 1;
}

bool objJanitorVacuum::walkerInSight() const {
    const objPlayer* p = world().first<objPlayer>();
    return p && point_distance(x, y, p->x, p->y) < kSpeakRange &&
           point_direction(x, y, p->x, p->y) < kWindowAngle;
}

void objJanitorVacuum::step() {
    if (!instance_exists(obj<objPlayer>())) return;
    if (smirked == 0 && walkerInSight()) {
        if (state == 0) {
            for (objPWalkWindow* w : world().all<objPWalkWindow>()) w->active = 0;
            // The line is drawn by a story controller, already faded in.
            for (objEffector* e : world().all<objEffector>()) {
                const double ex = e->x, ey = e->y;
                e->instance_destroy();
                world().create<objEffectorHouse>(ex, ey)->amount = 180;
            }
            scrGetMessageUniversal(1.0, this);
            state = 1;
            wait = kPauseAfterLine;
        }
        if (state == 1 && !encounter::talkOpen()) {
            if (wait > 0)
                wait -= 1;
            else
                finish();
        }
    }
    janitorDuck(vol);
}

void objJanitorVacuum::finish() {
    state = 2;
    for (objPWalkWindow* w : world().all<objPWalkWindow>()) w->active = 1;
    // Back to the fight's controller, its letterbox withdrawing, without moving the camera.
    encounter::handBackController(x, y);
    smirked = 1;
}

void objJanitorVacuum::draw() { drawWithShadow(*this); }

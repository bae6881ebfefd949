/*
 * Carries the downed prisoner from his slide through the talk to his execution by the player. One
 * counter, wait, serves both pauses, and it runs only while he is at rest. His sprite_index tells
 * the two ways he fell apart throughout: it picks the talk key and later the corpse frame. The
 * execution destroys him and the player instance together, and objAssassinDie's table then
 * restores the mask and the facing.
 */
#include "bosses/assassin.hpp"

#include "bosses/encounter.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objAssassinGround)
VM_REGISTER(objAssassinDie)

namespace {

constexpr double kReach = 6;  // the player stands on him
// The talk keys of his room: after a knock-down, after a shot.
constexpr double kKeyBeaten = 2, kKeyShot = 3;

bool bareHanded(SpriteId s) { return s == sprPWalkUnarmed || s == sprPAttackPunch; }

// The story controller takes the room for the talk, already faded in.
void storyController() {
    World& w = world();
    for (objEffector* e : w.all<objEffector>()) e->instance_destroy();
    w.create<objEffectorHouse>(0, 0)->amount = 180;
}

}  // namespace

void objAssassinGround::create() {
    encounter::holdPlayer();
    // A sprite that is already set is kept, so the shot version survives; without one he counts as
    // knocked down.
    if (!sprite_index.valid()) sprite_index = sprAssassinTalk;
    friction = 0.5;
    image_speed = 0;
    state = 0;
    wait = 100;
}

void objAssassinGround::step() {
    // Running into something solid ends the slide at once, and the countdown starts there.
    if (!place_free(x, y)) speed = 0;
    if (speed == 0) {
        if (state == 0) {
            wait -= 1;
            if (wait <= 0) {
                storyController();
                encounter::openTalk(sprite_index == sprAssassinTalk ? kKeyBeaten : kKeyShot, *this);
                state = 1;
                wait = 30;
            }
        } else if (state == 1 && !encounter::talkOpen()) {
            wait -= 1;
            if (wait <= 0) {
                encounter::releasePlayer();
                encounter::handBackController(x, y);
                state = 2;
            }
        }
    }
    // No else here: the step that sets state 2 also makes this test, so a player already standing
    // on him triggers the execution at once.
    if (state != 2) return;
    objPlayer* p = world().first<objPlayer>();
    if (p && point_distance(x, y, p->x, p->y) < kReach) execute(*p);
}

void objAssassinGround::execute(Instance& player) {
    auto& p = static_cast<objPlayer&>(player);
    if (!bareHanded(p.sprite_index)) {
        global.executionx = p.x;
        global.executiony = p.y;
        const double side = p.dir + 90;
        // The weapon leaves to one side, 70 to 110 degrees off his facing.
        throwWeapon(p.x + lengthdir_x(8, side), p.y + lengthdir_y(8, side), scrCurrentWeaponExt(p, p.sprite_index),
                    p.ammo, p.dir + 70 + random(40), 1 + random(2));
    }
    p.instance_destroy();
    auto* die = world().create<objAssassinDie>(x, y);
    die->image_angle = image_angle;
    die->shot = sprite_index == sprAssassinTalk ? 0 : 1;
    instance_destroy();
}

const ExecutionKind& objAssassinDie::kind() const {
    // Built once and shared by every instance, so values that differ reach the hook through self.
    static const ExecutionKind k = [] {
        ExecutionKind e;
        e.name = "objAssassinDie";
        e.sprite = sprPKillAssassin;
        e.frameSpeed = 0.15;
        e.endFrame = 49;
        e.corpse = sprAssassinDead;
        e.mirrored = false;
        e.walk = sprPWalkUnarmed;
        e.scores = false;
        e.label = nullptr;
        e.afterEnd = [](objExecution& self, objDeadBody& body, objPlayer& player) {
            body.image_index = static_cast<objAssassinDie&>(self).shot;
            player.maskon = global.maskon;
            player.maskindex = global.maskindex;
            global.dir = self.image_angle;
        };
        return e;
    }();
    return k;
}

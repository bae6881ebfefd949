// The tutorial host's stages, talks, lights, doors and cue arrows.
#include "story/tutorial.hpp"

#include <cmath>

#include "bosses/encounter.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objTutorialHobo)

namespace {

constexpr int kRed = 255, kCyan = 16776960, kYellow = 65535;
constexpr double kTalkDelay = 30;
// The enemies of the last fight carry their arrow at one height, whatever their own.
constexpr double kLastFightArrowY = 208;

void lightRoom(int colour, double strength) {
    for (objLight* l : world().all<objLight>())
        if (l->color == colour) l->targetstrength = strength;
}

// The host's own swaps: they carry the facing, the legs, the frame and the mask, and the held weapon only
// from the second talk on (there is none before); the player faces up after each.
template <class From, class To>
void swapPlayers(bool withSprite, bool frozen) {
    for (From* from : world().all<From>()) {
        auto* to = world().create<To>(from->x, from->y);
        to->dir = from->dir;
        to->legindex = from->legindex;
        to->image_index = from->image_index;
        to->maskon = 1;
        to->maskindex = from->maskindex;
        if (withSprite) to->sprite_index = from->sprite_index;
        to->direction = 90;
        to->legdir = 90;
        if (frozen) to->active = 0;
        from->instance_destroy();
    }
    global.maskon = 1;
}
// During an execution there is no combat player: nothing is swapped and the talk opens over it.
void toStoryPlayer(bool withSprite) { swapPlayers<objPlayerMouse, objPlayerMouseHouse>(withSprite, true); }
void toCombatPlayer(bool withSprite) { swapPlayers<objPlayerMouseHouse, objPlayerMouse>(withSprite, false); }

void drawArrow(double x, double y) {
    draw_sprite_ext(sprArrow, 0, x, y + 3 * geo::dcos(8 * global.dir), 1, 1, 0, c_white, 1);
}

}  // namespace

int tutorialEnemiesA() {
    return world().count(obj<objEnemy>()) + world().count(obj<objKnockedOut>()) +
           world().count(obj<objEnemyBash>()) + world().count(obj<objEnemyHeadKick>()) +
           world().count(obj<objPAttackThroat>());
}
int tutorialEnemiesB() { return tutorialEnemiesA() + world().count(obj<objPBluntKill>()); }

void tutorialHandOver() {
    for (objEffector* e : world().all<objEffector>()) {
        e->fade = 1;
        e->nextroom = rmPart;
        e->next = 1;
        e->newsong = 0;
    }
    global.nextlevel = rmDream1;
    global.sequence = rmSequence1;
}

void objTutorialHobo::create() {
    if (!sprite_index.valid()) sprite_index = sprTutorialHobo;
    image_angle = 270;
    image_speed = 0;
    state = 0;
    wait = kTalkDelay;
    alarm[1] = 1;
}

void objTutorialHobo::alarmEvent(int n) {
    if (n == 1) encounter::snapshot();
}

void objTutorialHobo::step() {
    // He moves his mouth only while a page is up.
    if (encounter::talkOpen()) {
        image_speed = 0.1;
    } else {
        image_speed = 0;
        image_index = 0;
    }
    objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    image_angle = scrRotate(image_angle, point_direction(x, y, p->x, p->y), 5);

    switch (static_cast<int>(state)) {
    case 0:
        if (--wait > 0) return;
        toStoryPlayer(false);
        scrGetMessageUniversal(0.0, this);
        state = 1;
        return;
    case 1:
        if (encounter::talkOpen()) return;
        toCombatPlayer(false);
        wait = kTalkDelay;
        state = 2;
        return;
    case 2:
        if (tutorialEnemiesA() >= 3 || --wait > 0) return;
        toStoryPlayer(true);
        scrGetMessageUniversal(2.0, this);
        lightRoom(kRed, 1);
        state = 3;
        return;
    case 3:
        if (encounter::talkOpen()) return;
        lightRoom(kRed, 0.8);
        toCombatPlayer(true);
        // Only the plain vertical doors on his right: the red room.
        for (objDoorV* d : world().all<objDoorV>())
            if (d->isExactly(obj<objDoorV>()) && d->x > x) d->solid = false;
        wait = kTalkDelay;
        state = 4;
        return;
    case 4:
        if (tutorialEnemiesB() >= 2 || --wait > 0) return;
        toStoryPlayer(true);
        scrGetMessageUniversal(4.0, this);
        lightRoom(kCyan, 1);
        state = 5;
        return;
    case 5:
        if (encounter::talkOpen()) return;
        lightRoom(kCyan, 0.8);
        toCombatPlayer(true);
        for (objDoorV* d : world().all<objDoorV>())
            if (d->x < x) d->solid = false;
        state = 6;
        return;
    case 6:
        // The yellow room lights up once the shotgun is in hand and stays lit if it is fired or dropped.
        if (p->sprite_index == sprPWalkShotgun) lightRoom(kYellow, 1);
        for (objDoorH* d : world().all<objDoorH>()) d->solid = false;
        if (tutorialEnemiesB() == 0) state = 7;
        return;
    case 7:
        // Dimmed before the talk, so that the camera frames the host and not the room.
        lightRoom(kYellow, 0.8);
        toStoryPlayer(true);
        scrGetMessageUniversal(7.0, this);
        state = 8;
        return;
    case 8:
        if (!encounter::talkOpen()) tutorialHandOver();
        return;
    default:
        return;
    }
}

void objTutorialHobo::roomEnd() {
    // Nothing scored here reaches the first chapter.
    global.maskindex = 0;
    global.drawscore = global.myscore = global.combotime = global.comboscore = global.killscore = 0;
    global.boldscore = global.flexibilityscore = global.mobilityscore = global.specialscore = 0;
    global.totalscore = 0;
    global.combo = global.kills = global.gunkill = 0;
    global.time = 0;
}

void objTutorialHobo::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                    image_alpha);
    const int s = static_cast<int>(state);
    if (s == 3 || s == 5) {
        const double frame = s == 3 ? 4 : 1;  // the bat, then the shotgun
        for (objWeapon* w : world().all<objWeapon>())
            if (w->image_index == frame) drawArrow(w->x, w->y - 6);
    } else if (s == 6) {
        for (objEnemy* e : world().all<objEnemy>()) drawArrow(e->x, kLastFightArrowY);
    }
}

void objTutorialHobo::keyPressed(int key) {
    // Only R: the bound restart key is not read here.
    if (key == kRestartKey) encounter::restart();
}

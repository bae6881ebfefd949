// Readables: clippings and files that open their conversation once, without holding the player.
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/biker.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Shows clippings that can each be read once. The trigger check in step and the held pointer
// button in globalMouseHeld split on global.xbox, so one of them acts at a time, and both end in
// read(), which opens the conversation and sets seen. Until then draw lifts and bobs the picture
// whenever cue() accepts the player; afterwards it lies flat.
VM_REGISTER(objReadable)
VM_REGISTER(objBedClip)
VM_REGISTER(objLivingRoomClip1)
VM_REGISTER(objInvestigationFileSpread)

namespace {
bool triggers() { return gettrigger_r() > 100 || gettrigger_l() > 100; }
// The reader is whichever story self is at home: the man's, or the rider's in his flat.
objPlayer* storyPlayer() {
    // The man wins if both selves exist; with neither the result is null, which the callers test.
    if (objPlayer* p = world().first<objPlayerMouseHouse>()) return p;
    return world().first<objPlayerBikerHouse>();
}
}  // namespace

void objReadable::create() {
    if (sprite_index == SpriteId{}) sprite_index = key() == 2 ? sprLivingRoomClip : sprBedClip;
    image_speed = 0;
    image_angle = random(360);
    seen = 0;
    dir = 90;
}

void objReadable::read() {
    if (seen != 0) return;
    scrGetMessageUniversal(key(), this);
    seen = 1;
}

void scrXboxClipRead1(objReadable& self) {
    objPlayer* p = storyPlayer();
    if (triggers() && self.seen == 0 && p && storyReach(*p, self)) self.read();
}
void scrXboxClipRead2(objReadable& self) { scrXboxClipRead1(self); }

void objReadable::step() {
    if (global.xbox != 1) return;
    if (key() == 2) scrXboxClipRead2(*this);
    else scrXboxClipRead1(*this);
}

void objReadable::globalMouseHeld(int button) {
    if (global.xbox == 1 || button == static_cast<int>(MouseButton::Middle)) return;
    objPlayer* p = storyPlayer();
    // This runs for as long as a button is held, so the conversation test keeps a button still
    // down from opening this one over another.
    if (seen == 0 && p && pointerReach(*p) && !instance_exists(obj<objPhoneConversation>())) read();
}

bool objReadable::cue(const objPlayer& p) const {
    return point_distance(x, y, p.x, p.y) < 24;
}

void objReadable::draw() {
    const objPlayer* p = world().first<objPlayer>();
    if (seen == 0 && p && cue(*p)) {
        draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_black, 0.5);
        // With dir starting at 90 the lift starts at 0 and peaks at 1.5 px about 23 draws later;
        // abs keeps the picture from dipping below its resting place.
        draw_sprite_ext(sprite_index, image_index, x, y - std::abs(1.5 * geo::dcos(dir)), 1, 1, image_angle,
                        c_white, 1);
    } else {
        draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_white, 1);
    }
    dir += 4;
}

void objInvestigationFileSpread::create() {
    // Saved before the base create, which overwrites image_angle with a random one.
    const double placed = image_angle;
    objReadable::create();
    sprite_index = sprInvestigationFiles;
    image_angle = placed;  // the spread keeps the angle it was laid at
}

bool objInvestigationFileSpread::pointerReach(const objPlayer& p) const { return place_meeting(x, y, &p); }
bool objInvestigationFileSpread::cue(const objPlayer& p) const { return place_meeting(x, y, &p); }

void objInvestigationFileSpread::draw() {
    objReadable::draw();
    if (seen == 0) draw_sprite_ext(sprArrow, 0, x + 9 + 3 * geo::dcos(dir), y, 1, 1, -90, c_white, 1);
}

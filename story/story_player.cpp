// The story player: the passive form of the player in story rooms and talk scenes. It walks while active,
// has one action (a hidden mask, the answering machine, the parcel), drives the story camera and is carried
// into the next room by an exit.
#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "enemies/enemies.hpp"
#include "core/globals.hpp"
#include "core/room_controller_parts.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/parcel.hpp"
#include "player/player_parts.hpp"
#include "player/player_services.hpp"
#include "progression/collectibles.hpp"
#include "progression/progress_files.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"
#include "core/lights.hpp"

using namespace vm;

VM_REGISTER(objPlayerMouseHouse)

namespace {


bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }

// Tells step when a persistent player should be carried along by the exit.
bool anyFading() {
    for (objEffector* e : world().all<objEffector>())
        if (e->fade == 1) return true;
    return false;
}

// Every hidden mask of the room, when one is in reach; the press ends there.
bool takeHiddenMasks(objPlayerMouseHouse& self, bool pointer) {
    // Masks are looked for both 10 ahead of him and where he stands, so one underfoot counts too.
    const double ax = self.x + lengthdir_x(10, self.dir), ay = self.y + lengthdir_y(10, self.dir);
    const ObjectType mask = obj<objSecretMask>();
    if (!self.place_meeting(ax, ay, mask) && !self.place_meeting(self.x, self.y, mask)) return false;
    for (Instance* m : world().all(mask)) {
        scrTakeMask(*m, static_cast<int>(m->image_index));
        m->instance_destroy();
    }
    // Only a mouse press runs this check; the controller path passes false.
    if (pointer) scrCheckMasks();
    return true;
}

// An open conversation swallows the press, and so does a mask. An answering machine does not: its
// break leaves only its own loop, and a parcel in reach is still handled by the same press.
void action(objPlayerMouseHouse& self, bool pointer) {
    if (conversationOpen()) return;
    if (takeHiddenMasks(self, pointer)) return;
    for (objAnsweringMachine* m : world().all<objAnsweringMachine>())
        if (m->active == 1 && storyReach(self, *m)) {
            playAnsweringMachine(*m, self);
            break;
        }
    // The parcel takes two presses. The first swaps the closed sprite for the open one, the second
    // takes the contents and leaves an opened box behind. The break limits a press to one box.
    for (objBox* b : world().all<objBox>()) {
        if (!storyReach(self, *b)) continue;
        if (b->sprite_index == sprBox) {
            b->sprite_index = sprBoxOpen;
            b->image_index = 1;
            audio_play_sound(sndBox, 10, false);
        } else {
            audio_play_sound(sndPickupWeapon, 10, false);
            scrGetMessageUniversal(kKeyOpenedBox, &self);
            // The replacement copies place and angle from the old box, so it is made before that
            // box is destroyed.
            auto* opened = world().create<objOpenedBox>(b->x, b->y);
            opened->image_angle = b->image_angle;
            b->instance_destroy();
            global.package = 1;
            global.done = 1;
        }
        break;
    }
}

}  // namespace

// The test places the player's mask ahead along his facing and checks it against this one target,
// not its whole kind.
bool storyReach(const objPlayer& player, const Instance& target, double ahead) {
    return player.place_meeting(player.x + lengthdir_x(ahead, player.dir), player.y + lengthdir_y(ahead, player.dir),
                                &target);
}

void scrXboxPlayerHousePickup(objPlayerMouseHouse& self) { action(self, false); }

void scrXboxPlayerMouseHouse(objPlayerMouseHouse& self) {
    // Both triggers feed one latch, so pulling the second while the first is held is no new press.
    const bool pulled = gettrigger_r() > 100 || gettrigger_l() > 100;
    if (latchPress(self.pressrtrig, pulled)) scrXboxPlayerHousePickup(self);
}

void objPlayerMouseHouse::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    // A look the room places him in (the gown on the way home from the hospital) is kept.
    if (!sprite_index.valid()) sprite_index = sprPWalkUnarmed;
    mask_index = sprMask;
    image_speed = 0;
    // In rmSequence13Downstairs he starts inactive, because step walks him in before handing over
    // control.
    active = room() == rmSequence13Downstairs ? 0 : 1;
    energie = 1;
    throwadd = {-6, -7, -8, -7, -6, -5, -4, -5, -5};
    scrInitMaskPos(*this);
    last_sprite = sprite_index;
    // Starting with equal positions makes the first movement zero, so draw doesn't take a stale
    // position for a walk.
    previousx = x;
    previousy = y;
    alarm[0] = 18;
    if (room() == rmSecretSewer) {
        maskon = 1;
        maskindex = global.maskindex;
        global.maskon = 1;
    }
}

void objPlayerMouseHouse::step() {
    // The old position is kept before anything moves him, since draw derives his facing from the
    // difference while he is inactive.
    previousx = x;
    previousy = y;
    if (sprite_index == sprPHeadExplode) return;
    if (room() == rmSequence13Downstairs) {
        if (active == 0) {
            // He climbs 2 a step and gains control in the very step he arrives: from 225 he goes
            // to 223 and becomes active.
            if (y > 224) {
                y -= 2;
                image_index += 0.2;
                legindex += 0.3;
            }
            if (y <= 224) active = 1;
        }
        if (sprite_index == sprPWalkUnarmed)
            for (Instance* bg : world().all<objBackgroundColorClear>()) {
                world().create<objBackgroundColor>(bg->x, bg->y);
                bg->instance_destroy();
            }
    }
    if (global.xbox == 1) scrXboxPlayerMouseHouse(*this);
    // The icon is worked out afresh each step, so it falls back to 0 when nothing is near. A
    // knocked-out enemy is tested last and wins over a weapon within 32.
    double icon = 0;
    for (objWeapon* w : world().all<objWeapon>())
        if (point_distance(x, y, w->x, w->y) < 32) icon = 2;
    if (place_meeting(x, y, obj<objKnockedOut>())) icon = 1;
    for (objEffector* e : world().all<objEffector>()) e->action = icon;
    // Set before the camera call below, which reads both values.
    valid = conversationOpen() ? 0 : 1;
    aimfar = (global.xbox == 1 ? checkbutton(0, getid(9)) >= 1 : keyboard_check(16)) ? 1 : 0;
    scrStoryCamera(*this);
    const View& v = world().views()[0];
    // Copied after the camera has moved, so roomStart passes on the view as last shown.
    xview = v.x;
    yview = v.y;
    // While an exit fades, the carried player drifts by addx and addy, and the return skips input
    // and blows. Each axis is tested alone, so a wall across one still lets him slide along the
    // other.
    if (persistent && anyFading()) {
        if (place_free(x + addx, y)) x += addx;
        if (place_free(x, y + addy)) y += addy;
        if (image_speed == 0) image_index += 0.15;
        legindex += 0.4;
        return;
    }
    if (active == 1) scrPlayerMoveKeyboard(*this);
    // This runs even while he is inactive, which lets a scene that holds him in an attack pose
    // land the blow.
    storyMeleeHits(*this);
}

void objPlayerMouseHouse::globalMousePressed(int button) {
    // With a controller the triggers are read in step instead, so mouse buttons are ignored.
    if (global.xbox == 1) return;
    if (button == static_cast<int>(MouseButton::Right) || button == static_cast<int>(MouseButton::Left))
        action(*this, true);
}

void objPlayerMouseHouse::animationEnd() { scrPlayerAnimationEnd(*this); }

void objPlayerMouseHouse::roomStart() {
    scrPlayerRoomView(*this, xview, yview);
    global.maskon = 0;
}

void objPlayerMouseHouse::draw() {
    // The phone pose advances by 0.15 a draw and holds at frame 3, reached after 20 draws from 0,
    // until the conversation closes. It sits before the persistent test so that it runs for a
    // carried player too.
    if (sprite_index == sprPTakePhone) {
        if (!conversationOpen()) sprite_index = sprPWalkUnarmed;
        else if (image_index < 3) image_index = std::min(3.0, image_index + 0.15);
    }
    if (persistent) return;
    // The mask offsets depend on the sprite, so they are refreshed before the mask is drawn at the
    // end.
    if (sprite_index != last_sprite) {
        scrUpdateMaskPos(*this, sprite_index);
        last_sprite = sprite_index;
    }
    draw_set_blend_mode(bm_add);
    // A flash brightens and widens the glow together: light 10 gives grey 50 and a radius from 58
    // to 64, the random part making it flicker.
    const double grey = 30 + 2 * light;
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_rgb(grey, grey, grey), c_black, false);
    draw_set_blend_mode(bm_normal);
    const SpriteId legs = myspeed == 2.25 ? sprLegsStairs : sprLegs;
    // The pointer's direction is set first. An active controller player replaces it with the
    // stick's, and an inactive one who moved more than 0.1 faces the way he went; one standing
    // still keeps the pointer's.
    if (aimon == 1) {
        dir = point_direction(x, y, global.mousex, global.mousey);
        if (active == 1) {
            if (global.xbox == 1) dir = scrXboxPlayerLook(*this);
        } else if (point_distance(previousx, previousy, x, y) > 0.1) {
            dir = point_direction(previousx, previousy, x, y);
        }
    }
    // Comes after the aiming so that the door pose faces up whatever the pointer does.
    if (sprite_index == sprPUnlockDoor) dir = 90;
    // Legs and body are drawn first in half-transparent black, one pixel off, so the shadow lies
    // under both.
    draw_sprite_ext(legs, legindex, x + 1, y + 1, 1, 1, legdir, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale * left, dir, c_black, 0.5);
    draw_sprite_ext(legs, legindex, x, y, 1, 1, legdir, image_blend, image_alpha);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale * left, dir, image_blend, image_alpha);
    // These countdowns run per draw, and the early return above pauses them while he is
    // persistent. Light falls 10, 7, 4, 1 and then rests.
    if (reload > 0) reload -= 1;
    if (light > 3) light -= 3;
    if (maskon == 1) scrDrawMask(*this, false);
}

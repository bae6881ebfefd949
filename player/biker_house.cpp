// The biker in his story rooms: walking, the secret masks, the phone pose, the helmet put on beside the bike,
// frozen and turned by scenes; and the biker seated at a computer while a hack runs.
#include <algorithm>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/car.hpp"
#include "player/biker.hpp"
#include "player/player_parts.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPlayerBikerHouse)
VM_REGISTER(objPlayerBikerHack)

namespace {


// Either trigger past half way, on the frame it rises: the masks ahead, else the swing, which the pad path
// does not have here.
void padPickup(objPlayerBikerHouse& self) {
    const bool pulled = gettrigger_r() > 100 || gettrigger_l() > 100;
    if (!latchPress(self.pressrtrig, pulled)) return;
    if (!scrBikerTakeSecretMask(self)) self.objPlayerBiker::globalMouseHeld(static_cast<int>(MouseButton::Left));
}

bool helmetRoom() {
    const RoomId r = room();
    return r == rmMCSequence2Downstairs || r == rmMCSequence3Downstairs || r == rmMCSequence4Downstairs;
}

// At the bike once the task is done he stops and puts the helmet on; then the bike may take him.
void helmetAtBike(objPlayerBikerHouse& self) {
    if (self.sprite_index == sprMCWalkNoHelmet && global.done == 1 && helmetRoom())
        if (Instance* b = instance_nearest(self.x, self.y, obj<objMCBike>());
            b && point_distance(self.x, self.y, b->x, b->y) < 34) {
            self.active = 0;
            self.image_index = 0;
            self.legindex = 0;
            self.sprite_index = sprMCPutOnHelmet;
        }
    if (self.sprite_index != sprMCPutOnHelmet) return;
    if (self.image_index < 3) {
        self.image_index = std::min(3.0, self.image_index + 0.1);
        return;
    }
    self.sprite_index = sprBoss2Walk;
    self.image_index = 0;
    self.active = 1;
}

}  // namespace

VM_ON_COLLISION(objPlayerBikerHouse, objEBullet, &objPlayerBikerHouse::hitByBullet)

void objPlayerBikerHouse::create() {
    objPlayerBiker::create();
    active = 1;
    aimon = 1;
}

void objPlayerBikerHouse::step() {
    if (active == 1) {
        if (global.xbox == 1) padPickup(*this);
        if (followAndCarry()) return;
        scrPlayerMoveKeyboard(*this);
    }
    helmetAtBike(*this);
}

void objPlayerBikerHouse::globalMouseHeld(int button) {
    // Held by a scene (on the phone), he neither swings nor takes a mask: the press that pages a talk would
    // otherwise swap the phone pose for a swing, and nothing would ever let him walk again.
    if (global.xbox == 1 || active != 1) return;
    if (button == static_cast<int>(MouseButton::Right) && !scrBikerTakeSecretMask(*this))
        objPlayerBiker::globalMouseHeld(static_cast<int>(MouseButton::Left));
    if (button == static_cast<int>(MouseButton::Left)) objPlayerBiker::globalMouseHeld(button);
}

void objPlayerBikerHouse::draw() {
    if (persistent) return;
    if (sprite_index == sprMCPickUpPhone) {
        if (instance_exists(obj<objPhoneConversation>())) {
            image_index = std::min(3.0, image_index + 0.15);
        } else {
            sprite_index = sprMCWalkNoHelmet;
            active = 1;
        }
    }
    drawBody(aimon == 1);
}

void objPlayerBikerHack::create() {
    sprite_index = sprMCHack;
    image_speed = 0.25;
}


// The home props of the room after the hospital: the clothes in the laundry basket, the trousers and the
// jacket that dresses the player and completes the room.
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/player_parts.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"
#include "core/lights.hpp"

using namespace vm;

VM_REGISTER(objLaundryBasket)
VM_REGISTER(objPlayerPants)
VM_REGISTER(objPlayerJacket)

namespace {


bool isPointerPress(int button) {
    return button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right);
}

// The sprite over its shadow 1 px down and right, with an arrow 12 px to its left pointing at it.
void drawWithArrow(const Instance& i, double dir, bool arrow) {
    draw_sprite_ext(i.sprite_index, 0, i.x + 1, i.y + 1, 1, 1, i.image_angle, c_black, 0.5);
    draw_sprite_ext(i.sprite_index, 0, i.x, i.y, 1, 1, i.image_angle, c_white, 1);
    if (arrow) draw_sprite_ext(sprArrow, 0, i.x - 12 + 3 * geo::dcos(dir), i.y, 1, 1, 90, c_white, 1);
}

}  // namespace

void objLaundryBasket::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    sprite_index = sprLaundryBasket;
    clothes = room() == rmSequence13 ? 1 : 0;
    dir = random(360);
    image_angle = random(360);
}

void objLaundryBasket::take(bool pointer) {
    if (room() != rmSequence13 || clothes != 1) return;
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    if (!p || !storyReach(*p, *this)) return;
    clothes = 0;
    for (objPlayerPants* t : world().all<objPlayerPants>()) t->visible = true;
    for (objPlayerJacket* j : world().all<objPlayerJacket>()) j->visible = true;
    // The click that emptied the basket does nothing else this frame.
    if (pointer) mouse_clear(MouseButton::Left);
}

void scrXboxLaundry(objLaundryBasket& self) {
    if (latchPress(self.pressltrig, gettrigger_l() > 100)) self.take(false);
}

void objLaundryBasket::step() {
    if (global.xbox == 1) scrXboxLaundry(*this);
}

void objLaundryBasket::globalMousePressed(int button) {
    if (global.xbox != 1 && isPointerPress(button)) take(true);
}

void objLaundryBasket::draw() {
    drawWithArrow(*this, dir, clothes == 1);
    if (clothes == 1) dir += 4;
}

void objPlayerPants::create() {
    sprite_index = sprPlayerPants;
    image_angle = random(360);
}

void objPlayerPants::draw() { drawWithArrow(*this, 0, false); }

void objPlayerJacket::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    sprite_index = sprPlayerJacket;
    reload = 10;
    dir = random(360);
    image_angle = random(360);
}

void objPlayerJacket::putOn() {
    if (!visible || reload > 0) return;
    for (objPlayer* p : world().all<objPlayer>()) p->sprite_index = sprPWalkUnarmed;
    global.done = 1;
    for (objPlayerPants* t : world().all<objPlayerPants>()) t->instance_destroy();
    for (objEffector* e : world().all<objEffector>()) e->brus = 10;
    for (auto* bg : world().all<objBackgroundColorClear>()) bg->instance_destroy();
    world().create<objBackgroundColor>(x, y);
    instance_destroy();
}

// The pull is latched even while the jacket still refuses.
void scrXboxClothes(objPlayerJacket& self) {
    if (latchPress(self.pressltrig, gettrigger_l() > 100)) self.putOn();
}

void objPlayerJacket::step() {
    if (global.xbox == 1) scrXboxClothes(*this);
}

void objPlayerJacket::globalMousePressed(int button) {
    if (global.xbox != 1 && isPointerPress(button)) putOn();
}

// A hidden instance has no draw phase, so the refusal counts only visible frames.
void objPlayerJacket::draw() {
    if (reload > 0) reload -= 1;
    drawWithArrow(*this, dir, true);
    dir += 4;
}

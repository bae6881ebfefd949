// The visitors who stand in the shops on the later visits, in place of the clerk.
#include <algorithm>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "player/player_parts.hpp"
#include "story/shop_clerks.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Puts a visitor in each shop who holds the player still, opens one conversation and then lets him
// go. The bar visitor carries the shared behaviour, and the pizza and video store ones change its
// sprite, reach or conditions. Input reaches the talk through the step on the pad and through the
// mouse event otherwise, while the draw event gives control back once no conversation is open. The
// instance's own flag allows one talk per visitor, and global.talked carries the progress on to
// the table, which acts at 1 and moves it to 2.
VM_REGISTER(objAssassinBar)
VM_REGISTER(objAssassinPizza)
VM_REGISTER(objAssassinVHS)
VM_REGISTER(objAssassinWait)
VM_REGISTER(objDeadTable)

namespace {

bool triggers() { return gettrigger_r() > 100 || gettrigger_l() > 100; }
bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }
}  // namespace

void objAssassinBar::global_talked() { global.talked = 1; }

void objAssassinBar::create() {
    sprite_index = sprAssassinBar;
    image_speed = 0.1;
    dir = random(360);
    talked = 0;
    // The derived visitors run this create too, so the exact type check keeps them from resetting
    // the shared progress.
    if (isExactly(obj<objAssassinBar>())) global.talked = 0;
}

// Tests the visitor's mask moved 32 pixels down, so the player has to stand on that side of him.
bool objAssassinBar::sideTest(const objPlayer& p) const { return place_meeting(x, y + 32, &p); }

void objAssassinBar::talk(bool pad) {
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    // A held trigger calls this every step, and the talked test keeps it to one conversation.
    if (!p || talked != 0 || !sideTest(*p)) return;
    if (is<objAssassinPizza>()) {
        // The pizza visitor waits for any other talk of the room and for a player who is free.
        if (conversationOpen() || p->active == 0) return;
    }
    p->image_index = 0;
    p->active = 0;
    if (!is<objAssassinPizza>() || pad) image_index = 1;
    scrGetMessageUniversal(0.0, this);
    talked = 1;
    afterTalk();
}

void scrXboxAssassinTalkBar(objAssassinBar& self) {
    if (triggers()) self.talk(true);
}

void objAssassinBar::step() {
    if (global.xbox == 1) scrXboxAssassinTalkBar(*this);
}

void objAssassinBar::globalMousePressed(int button) {
    if (global.xbox == 1 || button == static_cast<int>(MouseButton::Middle)) return;
    talk(false);
}

void objAssassinBar::draw() {
    if (!conversationOpen() && talked == 1)
        for (objPlayerMouseHouse* p : world().all<objPlayerMouseHouse>()) p->active = 1;
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x - 1, y - 1, 1, 1, image_angle, c_white, 1);
    if (talked == 0) {
        // The arrow's distance swings between 13 and 19 pixels, and 8 degrees a draw makes a full
        // swing take 45 draws.
        const double turn = arrowTurn(), out = 16 + 3 * geo::dcos(dir);
        draw_sprite_ext(sprArrow, 0, x + lengthdir_x(out, turn + 90), y + lengthdir_y(out, turn + 90), 1, 1, turn,
                        c_white, 1);
        dir += 8;
    }
}

void objAssassinPizza::create() {
    objAssassinBar::create();
    sprite_index = sprAssassinPizza;
}

void objAssassinVHS::create() {
    objAssassinBar::create();
    sprite_index = sprAssassinVHS;
    image_speed = 0.125;
}

bool objAssassinVHS::sideTest(const objPlayer& p) const { return place_meeting(x + 32, y, &p); }

// After the talk the video store's take-away is on, every frame with no conversation open.
void objAssassinVHS::draw() {
    if (talked == 1 && !conversationOpen())
        for (objVHSTake* t : world().all<objVHSTake>()) t->on = 1;
    objAssassinBar::draw();
}

void objAssassinWait::create() {
    sprite_index = sprAssassinWait;
    image_speed = 0.15;
}

void objDeadTable::create() {
    sprite_index = sprDeadTable;
    image_speed = 0;
}

void objDeadTable::step() {
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    if (global.talked == 1 && p && p->x > x) {
        // Moving on to 2 at once stops the condition from holding again, so the second message
        // opens once.
        global.talked = 2;
        p->active = 0;
        scrGetMessageUniversal(1.0, this);
    }
    if (global.talked == 2 && conversationOpen()) {
        // From frame 0 the animation needs 25 steps to reach 5 and holds there until the
        // conversation closes, then runs back at the same rate.
        image_index = std::min(5.0, double(image_index) + 0.2);
        return;
    }
    image_index = std::max(0.0, double(image_index) - 0.2);
    if (global.talked == 2)
        for (objPlayerMouseHouse* h : world().all<objPlayerMouseHouse>()) h->active = 1;
}

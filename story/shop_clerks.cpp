// The shop clerks and what they hand over.
#include "story/shop_clerks.hpp"

#include <algorithm>
#include <cmath>

#include "bosses/cleaver_boss.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "enemies/enemies.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/scenery.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Runs the shop clerks' talks and the items they release. A press, from the pad in step or from
// the pointer event, reaches talk(), which holds the player and opens a conversation; once that
// has closed, the clerk's draw or scene lets the player go and switches the goods on. Items wait
// with on at 0 until then, and take() removes them without recording anything. The talked counter
// is shared by talk, scene and draw, and it moves on when a talk opens, so code that needs the
// talk to be over must also test conversationOpen().
VM_REGISTER(objUlvarBar)
VM_REGISTER(objUlvarPizza)
VM_REGISTER(objUlvarStore)
VM_REGISTER(objUlvarVHS)
VM_REGISTER(objUlvarStoreSpecial)
VM_REGISTER(objChipsBag)
VM_REGISTER(objSixpack)
VM_REGISTER(objPizzaTake)
VM_REGISTER(objVHSTake)
VM_REGISTER(objDrink)

namespace {


bool triggers() { return gettrigger_r() > 100 || gettrigger_l() > 100; }
bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }
bool pointerPress(int button) {
    return button == static_cast<int>(MouseButton::Left) || button == static_cast<int>(MouseButton::Right);
}

template <class T>
void switchOn() {
    // Callers repeat this every frame after the talk, so it must stay harmless when run again;
    // items already taken are simply no longer found.
    for (T* t : world().all<T>()) t->on = 1;
}

void freezePlayers() {
    for (objPlayerMouseHouse* p : world().all<objPlayerMouseHouse>()) {
        p->image_index = 0;
        p->active = 0;
    }
}

// The cue arrow's turn for a talk side: upright above, turned to the side it stands on.
double arrowTurn(ShopClerk::Side side, double angle) {
    switch (side) {
        case ShopClerk::Side::Below: return angle + 180;
        case ShopClerk::Side::Above: return angle;
        case ShopClerk::Side::Right: return angle - 90;
    }
    return angle;
}

}  // namespace

// ---- the clerks

void ShopClerk::setUp(SpriteId sprite, double speed) {
    sprite_index = sprite;
    image_speed = speed;
    talked = 0;
    served = 0;
    dir = random(360);
}

// The clerk's mask moved 32 px to its talk side must meet the player.
bool ShopClerk::sideTest(const objPlayer& p) const {
    // y grows downward, so +32 probes the side below the clerk and -32 the side above.
    switch (side()) {
        case Side::Below: return place_meeting(x, y + 32, &p);
        case Side::Above: return place_meeting(x, y - 32, &p);
        case Side::Right: return place_meeting(x + 32, y, &p);
    }
    return false;
}

void ShopClerk::talk() {
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    // The talked test makes this a one-time talk, which also stops a trigger that stays pulled
    // from reopening it on every step.
    if (!p || talked != 0 || !sideTest(*p)) return;
    p->image_index = 0;
    p->active = 0;
    image_index = 1;
    scrGetMessageUniversal(0.0, this);
    talked = 1;
}

void ShopClerk::step() {
    // The scene runs before the pad is read, so a talk opened by this step's trigger is first seen
    // by scene() on the next step.
    scene();
    if (global.xbox == 1) padHalf();
}

void ShopClerk::globalMousePressed(int button) {
    if (global.xbox != 1 && pointerPress(button)) talk();
}

void ShopClerk::drawClerk() {
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x - 1, y - 1, image_xscale, image_yscale, image_angle, c_white, 1);
    if (talked != 0) return;
    // The arrow stands 13 to 19 px out, in the direction turn + 90. For an unrotated clerk who
    // talks from below, turn is 180 and the direction 270, which is straight down; for Right, turn
    // is -90 and the direction 0.
    const double turn = arrowTurn(side(), image_angle), out = 16 + 3 * geo::dcos(dir);
    draw_sprite_ext(sprArrow, 0, x + lengthdir_x(out, turn + 90), y + lengthdir_y(out, turn + 90), 1, 1, turn,
                    c_white, 1);
    dir += 8;
}

void ShopClerk::draw() {
    // talked stays 1, so this repeats on every draw: while no conversation is open, anything else
    // that sets active to 0 on this player is undone here. A clerk with several talks in a row
    // therefore needs its own draw.
    if (talked == 1 && !conversationOpen()) {
        for (objPlayerMouseHouse* p : world().all<objPlayerMouseHouse>()) p->active = 1;
        handOver();
    }
    drawClerk();
}

void objUlvarBar::create() { setUp(sprUlvarBar, 0.1); }
ShopClerk::Side objUlvarBar::side() const { return Side::Below; }
void objUlvarBar::padHalf() { scrXboxUlvieTalkBar(*this); }
void scrXboxUlvieTalkBar(objUlvarBar& self) {
    if (triggers()) self.talk();
}

// The bar clerk pours once the talk is over; the drink leaves his hand on frame 21 of the pour.
void objUlvarBar::scene() {
    if (talked != 1 || conversationOpen()) return;
    if (served == 0) {
        served = 1;
        sprite_index = sprUlvarServe;
        image_index = 0;
    }
    // The pour keeps the image_speed of 0.1 from create, so frame 21 comes about 210 steps in. The
    // index stays at or above 21 for several steps, and served going to 2 is what limits the pour
    // to one drink.
    if (sprite_index == sprUlvarServe && served == 1 && image_index >= 21) {
        world().create<objDrink>(x - 10, y + 14);
        served = 2;
    }
}

void objUlvarBar::animationEnd() {
    // served remains 2 here, so the return to the standing sprite does not start another pour.
    if (sprite_index == sprUlvarServe) sprite_index = sprUlvarBar;
}

void objUlvarPizza::create() { setUp(sprUlvarPizza, 0.1); }
ShopClerk::Side objUlvarPizza::side() const { return Side::Below; }
void objUlvarPizza::padHalf() { scrXboxUlvieTalkPizza(*this); }
void objUlvarPizza::handOver() { switchOn<objPizzaTake>(); }
void scrXboxUlvieTalkPizza(objUlvarPizza& self) {
    if (triggers()) self.talk();
}

void objUlvarStore::create() { setUp(sprUlvarStore, 0.15); }
ShopClerk::Side objUlvarStore::side() const { return Side::Above; }
void objUlvarStore::padHalf() { scrXboxUlvieTalkStore(*this); }
void scrXboxUlvieTalkStore(objUlvarStore& self) {
    if (triggers()) self.talk();
}

// After the store talk the goods are on, and the street scene outside the window is over.
void objUlvarStore::scene() {
    // Everything below repeats each step after the talk; the destroy loops then find nothing, and
    // the other calls set the same values again.
    if (talked != 1 || conversationOpen()) return;
    switchOn<objSixpack>();
    switchOn<objChipsBag>();
    for (auto* t : world().all<objETauntBat>()) t->instance_destroy();
    for (auto* t : world().all<objETauntChain>()) t->instance_destroy();
    for (auto* t : world().all<objETauntPipe>()) t->instance_destroy();
    for (auto* t : world().all<objETauntSmoke>()) t->instance_destroy();
    for (objVictimWall* v : world().all<objVictimWall>()) {
        v->sprite_index = sprVictimDead;
        // Layer 1001 is shown only if the room holds an objVictimWall.
        world().tile_layer_show(1001);
    }
}

void objUlvarVHS::create() { setUp(sprUlvarVHS, 0.2); }
ShopClerk::Side objUlvarVHS::side() const { return Side::Right; }
void objUlvarVHS::padHalf() { scrXboxUlvieTalkVHS(*this); }
void objUlvarVHS::handOver() { switchOn<objVHSTake>(); }
void scrXboxUlvieTalkVHS(objUlvarVHS& self) {
    if (triggers()) self.talk();
}

// ---- the last store visit

void objUlvarStoreSpecial::create() { setUp(sprUlvarStoreSpecial, 0.15); }
ShopClerk::Side objUlvarStoreSpecial::side() const { return Side::Above; }
void objUlvarStoreSpecial::padHalf() { scrXboxUlvieTalkSpecial(*this); }
void scrXboxUlvieTalkSpecial(objUlvarStoreSpecial& self) {
    if (triggers()) self.talk();
}

// Each press opens the next of his talks; none while one is open or the player is held.
void objUlvarStoreSpecial::talk() {
    objPlayerMouseHouse* p = world().first<objPlayerMouseHouse>();
    // Presses count only while the player is free, so they cannot cut into the chain of talks that
    // scene() opens by itself.
    if (!p || talked > 3 || conversationOpen() || p->active == 0 || !sideTest(*p)) return;
    p->image_index = 0;
    p->active = 0;
    // talked is the key of the talk to open and is raised afterwards: the first press opens 0,
    // scene() opens 1 and 2, and a later press opens 3 and leaves talked at 4.
    scrGetMessageUniversal(talked, this);
    talked += 1;
}

void objUlvarStoreSpecial::scene() {
    auto* corpse = static_cast<objBoss2Corpse*>(instance_find(obj<objBoss2Corpse>(), 0));
    // The chain advances one link per closed conversation: talked 1 leads to talk 1 and the
    // corpse's state 1, talked 2 to talk 2 and state 2. The talk opened here keeps the next test
    // false within the same step.
    if (talked == 1 && !conversationOpen() && corpse && corpse->state == 0) {
        corpse->state = 1;  // the corpse lifts its head and speaks
        freezePlayers();
        scrGetMessageUniversal(1.0, this);
        talked = 2;
    }
    if (talked == 2 && !conversationOpen()) {
        scrGetMessageUniversal(2.0, this);
        freezePlayers();
        talked = 3;
        if (corpse) corpse->state = 2;
    }
    // talked stays 3 until the player presses again, so it is the corpse's removal that makes this
    // happen once.
    if (talked == 3 && !conversationOpen() && corpse) {
        corpse->instance_destroy();
        for (objEffector* e : world().all<objEffector>()) e->brus = 10;
        for (objAssassinWait* a : world().all<objAssassinWait>()) a->visible = true;
    }
    // irandom includes its upper bound, so this is a chance of 1 in 140 per step, with a burst of
    // 2 to 9. Taking the maximum keeps a weaker burst from cutting down stronger static.
    if (talked > 3 && irandom(139) == 0) {
        const double burst = 2 + irandom(7);
        for (objEffector* e : world().all<objEffector>()) e->brus = std::max(double(e->brus), burst);
    }
}

// Replaces the shared draw, which would free the player as soon as talked is 1 and the first talk
// has closed; here he stays held until the talk that raises talked to 3 is over.
void objUlvarStoreSpecial::draw() {
    if (talked > 2 && !conversationOpen())
        for (objPlayerMouseHouse* p : world().all<objPlayerMouseHouse>()) p->active = 1;
    drawClerk();
}

// ---- the take-away items

void TakeAway::setUp(SpriteId sprite, bool frames) {
    sprite_index = sprite;
    on = 0;
    dir = 45;
    image_angle = random(360);
    image_index = frames ? static_cast<double>(irandom(8)) : 0;
    image_speed = 0;
}

void TakeAway::take() {
    objPlayer* p = world().first<objPlayer>();
    // Pad and pointer both end here, so the on test alone keeps an item from being taken before it
    // is released.
    if (!p || on != 1 || !storyReach(*p, *this)) return;
    sound_play(sndPickupWeapon);
    instance_destroy();
}

void scrXboxItemTake(TakeAway& self) {
    if (triggers()) self.take();
}

void TakeAway::step() {
    if (global.xbox == 1) scrXboxItemTake(*this);
}

void TakeAway::globalMousePressed(int button) {
    if (global.xbox != 1 && pointerPress(button)) take();
}

void TakeAway::draw() {
    // An item that is off gets 1, which cancels the -1 below and lays it exactly on its shadow.
    // Once on, the offset runs from 0 to -2 px; at the starting dir of 45 it is about -0.3.
    const double wobble = on == 1 ? geo::dcos(dir) : 1;
    draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x - 1 + wobble, y - 1 + wobble, 1, 1, image_angle, c_white, 1);
    if (on != 1) return;
    draw_sprite_ext(sprite_index, image_index, x - 1 + wobble, y - 1 + wobble, 1, 1, image_angle, c_white,
                    0.1 + 0.1 * geo::dcos(dir));
    double dx = 0, dy = 0, angle = 0;
    arrow(dx, dy, angle);
    // The arrow swings 4 px along the line to the item.
    const double swing = 2 + 2 * geo::dcos(2 * dir), toward = point_direction(dx, dy, 0, 0);
    draw_sprite_ext(sprArrow, 0, x + dx + lengthdir_x(swing, toward), y + dy + lengthdir_y(swing, toward), 1, 1,
                    angle, c_white, 1);
    dir += 4;
}

void objChipsBag::create() { setUp(sprChipsBag, true); }
void objChipsBag::arrow(double& dx, double& dy, double& angle) const { dx = -12, dy = 0, angle = 90; }
void objSixpack::create() { setUp(sprSixpack, true); }
void objSixpack::arrow(double& dx, double& dy, double& angle) const { dx = 12, dy = 0, angle = -90; }
void objPizzaTake::create() { setUp(sprPizzaTake, false); }
void objPizzaTake::arrow(double& dx, double& dy, double& angle) const { dx = 0, dy = 12, angle = 180; }
void objVHSTake::create() { setUp(sprVHSTake, true); }
void objVHSTake::arrow(double& dx, double& dy, double& angle) const { dx = 0, dy = 12, angle = 180; }

void objDrink::create() {
    setUp(sprDrink, true);
    // Losing 0.1 per step from 1.5, the drink comes to rest after about 15 steps.
    vspeed = 1.5;
    friction = 0.1;
}
void objDrink::arrow(double& dx, double& dy, double& angle) const { dx = 0, dy = 12, angle = 180; }
void objDrink::step() {
    // The drink cannot be taken while it slides. Switching it on before the shared step lets a
    // pulled trigger take it in the very step that finds it at rest.
    if (on == 0 && double(speed) == 0) on = 1;
    TakeAway::step();
}

// The master's bodyguards: knives while the panthers are loose, then a word and the sword; a thrown weapon
// floors one, the struggle leaves him crawling, and the finisher on the crawler leaves three swords.
#include <cmath>
#include <utility>
#include <vector>

#include "bosses/encounter.hpp"
#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objBodyguard)
VM_REGISTER(objBodyguardKnife)
VM_REGISTER(objBodyguardCrawl)
VM_ON_COLLISION(objBodyguard, objWeaponThrow, &objBodyguard::hitByWeapon)
VM_ON_COLLISION(objBodyguardKnife, objWallHeavyH, &objBodyguardKnife::hitHeavyWall)

namespace {

// Frames here are sums of small steps such as 0.15. Comparing against the limit less this margin
// keeps a sum that lands a hair short from earning an extra step.
constexpr double kEps = 1e-6;
constexpr double kTouch = 12;
constexpr double kSwordReach = 38;
constexpr double kKeyWord = 2;
// Serves both as the floor weapon's image_index and as the key to its ammo, so the two must stay
// one value.
constexpr double kSwords = 34;

// The mask is swapped for this test only and must be put back on every path, or his later
// collisions would use the wrong shape.
bool lineBlocked(Instance& self, const objPlayer& p) {
    self.mask_index = sprWeaponMask;
    const bool blocked =
        scrCollisionLineDouble(self, self.x, self.y, p.x, p.y, 4, obj<objSolid>(), obj<objFurniture>()) != 0;
    self.mask_index = sprMask;
    return blocked;
}

void holdStill(objPlayer& p) {
    p.myxspeed = 0;
    p.myyspeed = 0;
}

}  // namespace

// ---- the bodyguard

void objBodyguard::create() {
    state = 0;
    wait = 40;
    legindex = 0;
    sprite_index = sprBodyguardAttack;
    mask_index = sprMask;
    image_index = 0;
    image_speed = 0;
}

// Going back to sprBodyguardAttack is what permits the next knife: both callers of throwKnife()
// test for that sprite, so he throws once per run of the animation.
void objBodyguard::animationEnd() {
    if (sprite_index != sprBodyguardThrow) return;
    image_speed = 0;
    sprite_index = sprBodyguardAttack;
}

// state runs 0 guarding, 2 the word, 3 the fight, 4 the player gone. The knocked-out sprite
// overrides them all, so nothing below may run once he is down.
void objBodyguard::step() {
    objPlayer* p = world().first<objPlayer>();
    if (sprite_index == sprBodyguardKnockedOut) {
        if (p && distance_to_object(obj<objPlayer>()) < kTouch) struggle(*p);
        return;
    }
    if (state == 0) guarding(p);
    else if (state == 2) {
        // Bodyguards who share one word each see it close and each make this change for
        // themselves.
        if (!encounter::talkOpen()) {
            state = 3;
            mansion::toCombat({.keepSprite = true});
        }
    } else if (state == 3) fighting(p);
    else if (state == 4) {
        if (image_index > 0 && image_index < 23 - kEps) image_index += 0.25;
    }
}

void objBodyguard::guarding(objPlayer* p) {
    if (p && !encounter::talkOpen() && p->y < y + 12) {
        if (sprite_index == sprBodyguardAttack) throwKnife(*p);
        holdStill(*p);
    }
    // The count stands still until the last panther and the last bite are gone, and while there is
    // no player.
    if (instance_exists(obj<objPanther>()) || instance_exists(obj<objPantherBite>()) || !p) return;
    if (wait > 0) wait -= 1;
    if (wait > 0) return;
    // One box at a time: a bodyguard whose count runs out while another of them speaks shares that word;
    // any other talk is waited out.
    bool shared = false;
    for (objBodyguard* b : world().all<objBodyguard>()) shared = shared || (b != this && b->state == 2);
    if (encounter::talkOpen() && !shared) return;
    if (!encounter::talkOpen()) {
        mansion::toStory({.keepSprite = true});
        scrGetMessageUniversal(kKeyWord, this);
    }
    state = 2;
    // Left alone during the talk and counted down by fighting(), so he stands 20 steps before the
    // chase.
    wait = 20;
}

void objBodyguard::fighting(objPlayer* p) {
    if (!p) {
        // A throw in progress is allowed to finish first; animationEnd() then brings back the
        // sprite this test needs.
        if (sprite_index == sprBodyguardAttack) state = 4;
        return;
    }
    if (wait > 0) {
        wait -= 1;
        return;
    }
    // He runs straight at the player with no route around obstacles, so a blocked line means
    // standing still and throwing instead.
    if (lineBlocked(*this, *p)) {
        speed = 0;
        legindex = 0;
        if (sprite_index == sprBodyguardAttack) throwKnife(*p);
        holdStill(*p);
        return;
    }
    direction = point_direction(x, y, p->x, p->y);
    speed = 4;
    if (sprite_index == sprBodyguardAttack && image_index < 2 - kEps) image_index += 0.25;
    legindex += double(speed) * 0.25;
    if (point_distance(x, y, p->x, p->y) >= kSwordReach) return;
    global.my_id = id;
    global.shake = 10;
    scrPlayerDieMelee(*this);
    // state 4 advances the frame only when it is above 0, so this quarter frame sets the swing
    // going. From 0.25 it reaches 23 in 91 steps and stays there.
    image_index = 0.25;
    speed = 0;
    state = 4;
}

void objBodyguard::throwKnife(objPlayer& p) {
    direction = point_direction(x, y, p.x, p.y);
    auto* k = world().create<objBodyguardKnife>(x, y);
    k->direction = direction;
    k->speed = 12;
    k->image_angle = direction;
    sprite_index = sprBodyguardThrow;
    image_index = 0;
    image_speed = 0.5;
}

void objBodyguard::hitByWeapon(objWeaponThrow& weapon) {
    // Thrown weapons do nothing to him before the fight begins, and a man already down is not
    // floored twice.
    if (state < 3 || sprite_index == sprBodyguardKnockedOut) return;
    sprite_index = sprBodyguardKnockedOut;
    image_index = 0;
    image_speed = 0;
    direction = weapon.direction;
    // With friction 0.1 the slide lasts about 15 steps.
    speed = 1.5;
    friction = 0.1;
    global.shake = 10;
    sound_play(sndHit);
    sound_play(sndHitWall);
    for (int i = 0; i < 6; ++i) {
        auto* b = world().create<objBloodDrop>(x - 3 + random(6), y - 3 + random(6));
        // Each drop flies along the line from his centre to the spot where it appeared, so the
        // spray opens outwards.
        b->direction = point_direction(x, y, b->x, b->y);
        b->speed = 2 + random(4);
        b->image_xscale = b->image_yscale = 1 + random(0.2);
        b->image_angle = random(360);
    }
    bounceOffWall(weapon, *this, 0.5);
}

void objBodyguard::struggle(objPlayer& p) {
    auto* e = world().create<objPKillBodyguard>(x, y);
    e->image_angle = direction;
    e->maskon = 1;
    e->maskindex = global.maskindex;
    global.executionx = p.x;
    global.executiony = p.y;
    const double side = double(image_angle) + 90;
    auto* sword = world().create<objMCHelmet>(x + lengthdir_x(6, side), y + lengthdir_y(6, side));
    sword->sprite_index = sprBGSword;
    sword->direction = double(direction) + 70 - random(40);
    sword->speed = 2 + random(1);
    // The player passed in may be among those destroyed, so p must not be read after this loop.
    for (objPlayerMouse* c : world().all<objPlayerMouse>()) c->instance_destroy();
    instance_destroy();
}

void objBodyguard::draw() {
    if (speed > 0) draw_sprite_ext(sprBodyguardLegs, legindex, x, y, 1, 1, direction, c_white, 1);
    drawShadowed(sprite_index, image_index, x, y, direction);
}

// ---- the knife

void objBodyguardKnife::create() {
    sprite_index = sprBodyguardKnife;
    image_speed = 0;
}

void objBodyguardKnife::step() {
    // A knife that has come to rest no longer kills.
    if (speed <= 0) return;
    auto* p = static_cast<objPlayer*>(instance_place(x, y, obj<objPlayer>()));
    if (!p) return;
    auto* c = world().create<objPlayerDead>(p->x, p->y);
    c->sprite_index = sprPBackNinjaKnife;
    c->image_angle = direction;
    c->direction = direction;
    c->speed = 1;
    sound_play(sndCut1);
    p->instance_destroy();
    instance_destroy();
}

// Brings the knife to rest against the wall's face instead of inside it: back to the last
// position, then forward a pixel at a time while the next pixel is clear. It flies 12 pixels a
// step, so the limit of 16 covers the whole move.
void objBodyguardKnife::hitHeavyWall(objWallHeavyH& wall) {
    if (speed <= 0) return;
    const double d = direction;
    x = xprevious;
    y = yprevious;
    for (int i = 0; i < 16 && !place_meeting(x + lengthdir_x(1, d), y + lengthdir_y(1, d), &wall); ++i) {
        x += lengthdir_x(1, d);
        y += lengthdir_y(1, d);
    }
    speed = 0;
}

// ---- the crawler

void objBodyguardCrawl::create() {
    sprite_index = sprBodyguardTurn;
    image_index = 0;
    image_speed = 0;
    wait = 60;
    friction = 0.2;
}

void objBodyguardCrawl::step() {
    if (sprite_index == sprBodyguardTurn) {
        // The turn takes 29 steps of 0.15, ending at 4.35, and the next step switches to the
        // crawl.
        if (image_index < 4.25 - kEps) image_index += 0.15;
        else {
            sprite_index = sprBodyguardCrawl;
            image_index = 0;
        }
        return;
    }
    if (speed > 0 && friction > 0) {
        // Friction goes to 0 along with the speed; left on, it would wear down the crawling speed
        // and bring this branch back.
        if (speed <= 0.2) speed = friction = 0;
        return;
    }
    crawl();
    objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    // These 60 steps count only after the turn and the slide, and only while there is a player.
    if (wait > 0) {
        wait -= 1;
        return;
    }
    if (auto* c = world().first<objPlayerMouse>(); c && distance_to_object(obj<objPlayerMouse>()) < kTouch) finish(*c);
}

// One crawl step: the doors and the glass count as walls for the turn, and each gets its own flag back after.
void objBodyguardCrawl::crawl() {
    // All the flags are read before any is changed, and the loop at the end restores them. A
    // return added in between would leave doors and glass solid.
    std::vector<std::pair<Instance*, bool>> kept;
    for (objDoorV* d : world().all<objDoorV>()) kept.emplace_back(d, d->solid);
    for (objShootThrough* g : world().all<objShootThrough>()) kept.emplace_back(g, g->solid);
    for (auto& [i, s] : kept) i->solid = true;
    image_speed = 0.15;
    const double f = image_index;
    // He moves only in the frames where the arms pull: at frame 4 he rests, at frame 6 he moves at
    // 0.5.
    const bool pulling = (f > 0 && f < 3) || (f > 5 && f < 9) || f > 12;
    speed = pulling ? 0.5 : 0;
    if (speed > 0) {
        // Looks 16 pixels ahead and turns 4 degrees per pulling step while blocked, so a right
        // angle takes 23 such steps.
        if (!place_free(x + lengthdir_x(16, image_angle), y + lengthdir_y(16, image_angle)))
            image_angle = double(image_angle) + 4;
        direction = image_angle;
    }
    for (auto& [i, s] : kept) i->solid = s;
}

void objBodyguardCrawl::finish(objPlayer& p) {
    const double side = p.dir - 90;
    if (mansion::dropHeld(p, p.x + lengthdir_x(8, side), p.y + lengthdir_y(8, side), p.dir - 70 - random(40),
                          1 + random(2), {sprPWalkUnarmed, sprPWalkBag, sprPAttackPunch}))
        p.sprite_index = sprPWalkUnarmed;
    for (int i = 0; i < 3; ++i) {
        auto* s = world().create<objSpecificWeapon>(x - 32 + random(64), y - 32 + random(64));
        s->image_index = kSwords;
        s->ammo = floorWeaponAmmo(static_cast<int>(kSwords));
    }
    auto* e = world().create<objPBodyguardBash>(x, y);
    e->maskindex = p.maskindex;
    e->maskon = 1;
    e->image_angle = image_angle;
    // Goes last, because the drop and the finisher's mask are taken from him above.
    p.instance_destroy();
    instance_destroy();
}

void objBodyguardCrawl::draw() {
    drawShadowed(sprite_index, image_index, x, y, image_angle);
}

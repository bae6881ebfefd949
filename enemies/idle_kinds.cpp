// The idle men: drinking, on guard, peeing, smoking, on the phone, seated, seated with a drink. None of them
// fights; each looks for the player at intervals and, seeing him, hands over to a fighting man who is
// engaged at once. The seated ones first rise. One Idle value per kind says how the shared step runs.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/effector_globals.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"
#include "levels/props.hpp"

using namespace vm;

// Seven idle kinds share one life cycle, each steered by its own constant Idle value. Creation
// goes through idleCreate; each step then runs idleStep, which counts `reload` down between looks
// and calls wake on sight or, for kinds that hear, on a heard shot. A standing man is replaced at
// once by handOver. A seated one only switches to the rising sprite, and the end of that animation
// calls standUp, which makes the replacement. handOver destroys the man, so code running after it
// must check alive() first. The taunting smoker stands apart: he only animates and puffs.
VM_REGISTER(objEnemyDrink)
VM_REGISTER(objEnemyIdleGuard)
VM_REGISTER(objEnemyIdlePee)
VM_REGISTER(objEnemyIdleSmoke)
VM_REGISTER(objEnemyPhone)
VM_REGISTER(objEnemySit)
VM_REGISTER(objEnemySitDrink)
VM_REGISTER(objETauntSmoke)
VM_REGISTER(objETauntBat)
VM_REGISTER(objETauntChain)
VM_REGISTER(objETauntPipe)

namespace {

const LateType kCellPhone("objCellPhone");

enum class Frame { Zero, Random, UpToTwo };

// A seated kind leaves `becomes` null, so wake must test `seated` before calling it; a standing
// kind has to supply one.
struct Idle {
    SpriteId pose;               // the idle sprite, unless placed with another
    double imageSpeed = 0;       // at creation
    Frame frame = Frame::Zero;
    bool randomHeading = true;   // else as placed
    double interval = 15;        // `reload` after a check: a check every interval + 1 frames
    bool hears = true;           // a heard shot (`on`) wakes it
    bool seated = false;         // rises first, then stands up 16 px ahead
    ObjectType (*becomes)() = nullptr;  // the fighting kind; seated kinds use `type`
    void (*handedOver)(objEnemy& replacement, const objEnemy& idle) = nullptr;
};

ObjectType plainEnemy() { return obj<objEnemy>(); }
ObjectType meleeGuard() { return obj<objEnemyMeleeStationary>(); }
ObjectType eitherKind() { return choose({obj<objEnemy>(), obj<objEnemyMeleeStationary>()}); }

// Called at the moment of waking, so the room is read and the random pick made then. A seated
// man's kind is settled when he is created.
ObjectType peeBecomes() {
    if (room() == rmTrainstationEntrance || room() == rmBossClubFloor3) return meleeGuard();
    return eitherKind();
}
ObjectType smokeBecomes() { return room() == rmTrainstationEntrance ? meleeGuard() : eitherKind(); }

// Runs after the replacement has been created, so this sprite replaces whatever look creation gave
// him.
void guardTakesRifle(objEnemy& e, const objEnemy&) { e.sprite_index = sprEWalkM16; }
// Runs while the idle man still exists, because the phone starts from his position. Without a
// valid phone type he still wakes, and nothing is dropped.
void dropPhone(objEnemy&, const objEnemy& idle) {
    ObjectType phone = kCellPhone.get();
    if (!phone.valid()) return;
    Instance* p = world().create(phone, idle.x, idle.y);
    p->direction = random(360);
    p->speed = 2.5;
}

const Idle kDrink{.pose = sprEDrinking, .becomes = plainEnemy};
const Idle kGuard{.pose = sprEStandGuard, .becomes = plainEnemy, .handedOver = guardTakesRifle};
// An interval of 20 means a look on every 21st step. With `hears` off, `on` has no effect on him.
const Idle kPee{.pose = sprEIdlePee, .imageSpeed = 0.15, .frame = Frame::Random, .randomHeading = false,
                .interval = 20, .hears = false, .becomes = peeBecomes};
const Idle kSmoke{.pose = sprEIdleSmoke, .hears = false, .becomes = smokeBecomes};
const Idle kPhone{.pose = sprEPhone, .imageSpeed = 0.15, .becomes = plainEnemy, .handedOver = dropPhone};
const Idle kSit{.pose = sprEnemySit, .frame = Frame::UpToTwo, .randomHeading = false, .interval = 30,
                .seated = true};
const Idle kSitDrink{.pose = sprEDrinking, .frame = Frame::UpToTwo, .randomHeading = false, .interval = 30,
                     .seated = true};

// The kind a seated man stands up as, by the room he sits in.
ObjectType seatedType(bool withDrink) {
    // Later tests overwrite earlier ones. In rmBossClubFloor1 a man without a drink becomes a
    // melee guard, while one with a drink keeps this random pick.
    ObjectType t = eitherKind();
    const RoomId r = room();
    if (r == rmTrainstationEntrance) t = meleeGuard();
    if (!withDrink && r == rmBossClubFloor1) t = meleeGuard();
    if (withDrink && r == rmCorvaneer) t = meleeGuard();
    if (r == rmHotelEntrance) t = plainEnemy();
    return t;
}

// T must be the concrete kind, because IDLE_KIND declares `on` separately in each of them.
template <class T>
void idleCreate(T& s, const Idle& k) {
    // A sprite given at placement is kept. It has to be settled before the frame is chosen, since
    // Frame::Random draws from 0 to that sprite's frame count minus 1.
    if (!s.sprite_index.valid()) s.sprite_index = k.pose;
    s.mask_index = sprMask;
    s.image_speed = k.imageSpeed;
    switch (k.frame) {
        case Frame::Zero: s.image_index = 0; break;
        case Frame::Random: s.image_index = std::floor(random(sprite_get_number(s.sprite_index))); break;
        case Frame::UpToTwo: s.image_index = std::floor(random(3)); break;
    }
    if (k.randomHeading) s.direction = random(360);
    // Starting at 0 to 9 spreads the first looks of men created together over ten steps.
    s.reload = std::floor(random(10));
    s.alert = 0;
    s.ammo = 0;
    s.my_path.clear();
    s.on = 0;
}

// Every idle man sees all round, as far as 220 px, unless a wall, a door or a soft wall is on the line.
bool wakeCheck(objEnemy& s, const Idle& k, const objPlayer& p) {
    if (s.reload > 0) {
        s.reload -= 1;
        return false;
    }
    // Rearmed whether or not the look succeeds. Distance is tested first, so the line test is
    // skipped for a player 220 px away or more.
    s.reload = k.interval;
    return point_distance(s.x, s.y, p.x, p.y) < 220 &&
           scrCollisionLineExt(s, s.x, s.y, p.x, p.y, 3, obj<objSolid>(), obj<objDoorV>(), obj<objWallSoftH>()) == 0;
}

// `kind` must derive from objEnemy, as the cast is unchecked. The hook runs before `alert` and
// `checkreload` are set, so it cannot override either of them.
void handOver(objEnemy& s, ObjectType kind, double x, double y, const Idle& k) {
    auto* e = static_cast<objEnemy*>(world().create(kind, x, y));
    if (k.handedOver) k.handedOver(*e, s);
    e->alert = 1;
    e->checkreload = 15;
    // If global.enemy named the idle man, it moves to his replacement here; otherwise it would
    // keep the id of a man about to be destroyed.
    if (global.enemy == s.id) global.enemy = e->id;
    s.instance_destroy();
}

template <class T>
void rise(T& s) {
    // Only a man still in his seated pose rises. When sight and a heard shot fall in the same
    // step, the second call finds sprEnemyRise and leaves the animation running.
    if (s.sprite_index != (s.template is<objEnemySit>() ? sprEnemySit : sprEDrinking)) return;
    s.sprite_index = sprEnemyRise;
    s.image_index = 1;
    s.image_speed = 0.5;
}

template <class T>
void wake(T& s, const Idle& k) {
    if (k.seated) rise(s);
    else handOver(s, k.becomes(), s.x, s.y, k);
}

template <class T>
void idleStep(T& s, const Idle& k) {
    const objPlayer* p = enemies::player();
    // A man already rising takes no more looks. Without a player `reload` stands still and a heard
    // shot goes unanswered.
    if (!p || s.sprite_index == sprEnemyRise) return;
    if (wakeCheck(s, k, *p)) wake(s, k);
    // The look above may already have replaced him. Without alive(), a shot heard in the same step
    // would create a second fighter.
    if (s.alive() && k.hears && s.on == 1) wake(s, k);
}

template <class T>
void standUp(T& s, const Idle& k) {
    // Facing 0 puts the new man at x + 16, facing 90 at y - 16, as y grows downward. An empty
    // `type_` falls back to objEnemy.
    const double x = s.x + lengthdir_x(16, s.direction), y = s.y + lengthdir_y(16, s.direction);
    handOver(s, s.type_.valid() ? s.type_ : obj<objEnemy>(), x, y, k);
}

void idleDraw(objEnemy& s, SpriteId legs) {
    s.angle = s.direction;
    enemies::drawFigure(s, {.legs = legs, .legFrame = s.image_index, .heading = s.angle});
}

}  // namespace

// ---- the drinker

void objEnemyDrink::create() {
    idleCreate(*this, kDrink);
    // idleCreate left image_speed at 0, so he holds still until this alarm starts the animation.
    alarm[0] = random(250);
}
void objEnemyDrink::alarmEvent(int n) {
    // The alarm is rearmed only while he shows the drinking sprite; with any other sprite the
    // cycle stops.
    if (n != 0 || sprite_index != sprEDrinking) return;
    image_speed = 0.2;
    alarm[0] = 250;
}
void objEnemyDrink::step() { idleStep(*this, kDrink); }
void objEnemyDrink::animationEnd() { objEnemy::animationEnd(); }
void objEnemyDrink::draw() { idleDraw(*this, noSprite); }

// ---- the guard

void objEnemyIdleGuard::create() { idleCreate(*this, kGuard); }
void objEnemyIdleGuard::alarmEvent(int n) { objEnemy::alarmEvent(n); }
void objEnemyIdleGuard::step() { idleStep(*this, kGuard); }
void objEnemyIdleGuard::animationEnd() { objEnemy::animationEnd(); }
void objEnemyIdleGuard::draw() { idleDraw(*this, noSprite); }

// ---- the man at the toilet

void objEnemyIdlePee::create() {
    idleCreate(*this, kPee);
    if (Instance* t = world().find(scrInstanceNearest(*this, obj<objToilet>(), 0))) t->image_index = 0;
}
void objEnemyIdlePee::alarmEvent(int n) { objEnemy::alarmEvent(n); }
void objEnemyIdlePee::step() { idleStep(*this, kPee); }
// A successful roll at the end of a pass switches to the stop sprite, which plays through once
// before the first sprite returns.
void objEnemyIdlePee::animationEnd() {
    if (sprite_index == sprEIdlePee) {
        if (randomBelowOne(5)) sprite_index = sprEIdlePeeStop;
    } else if (sprite_index == sprEIdlePeeStop) {
        sprite_index = sprEIdlePee;
    }
}
void objEnemyIdlePee::draw() { idleDraw(*this, noSprite); }

// ---- the smoker

void objEnemyIdleSmoke::create() {
    idleCreate(*this, kSmoke);
    // Pause and smoke take turns: the alarm starts the animation, and its end stops it, makes the
    // puff and sets the next alarm. The first pause is 10 to 110 steps, later ones 100 to 300.
    alarm[0] = 10 + random(100);
}
void objEnemyIdleSmoke::alarmEvent(int n) {
    if (n == 0) image_speed = 0.2;
}
void objEnemyIdleSmoke::step() { idleStep(*this, kSmoke); }
void objEnemyIdleSmoke::animationEnd() {
    auto* puff = world().create<objSmokeHit>(x + lengthdir_x(7, direction), y + lengthdir_y(7, direction));
    puff->image_speed = 0.1;
    // Up to 4 degrees either side of his heading: facing 90, the puff is turned between 86 and 94.
    puff->image_angle = double(direction) - 4 + random(8);
    puff->image_alpha = 0.7;
    image_speed = 0;
    alarm[0] = 100 + random(200);
}
void objEnemyIdleSmoke::draw() { idleDraw(*this, noSprite); }

// ---- the man on the phone

void objEnemyPhone::create() { idleCreate(*this, kPhone); }
void objEnemyPhone::alarmEvent(int n) { objEnemy::alarmEvent(n); }
void objEnemyPhone::step() { idleStep(*this, kPhone); }
void objEnemyPhone::animationEnd() { objEnemy::animationEnd(); }
void objEnemyPhone::draw() { idleDraw(*this, noSprite); }

// ---- the seated men

void objEnemySit::create() {
    idleCreate(*this, kSit);
    type_ = seatedType(false);
}
void objEnemySit::alarmEvent(int n) { objEnemy::alarmEvent(n); }
void objEnemySit::step() { idleStep(*this, kSit); }
// No sprite test is needed, because kSit leaves image_speed at 0 and rise() is what sets the
// animation going.
void objEnemySit::animationEnd() { standUp(*this, kSit); }
void objEnemySit::draw() { idleDraw(*this, noSprite); }

void objEnemySitDrink::create() {
    idleCreate(*this, kSitDrink);
    type_ = seatedType(true);
    alarm[1] = random(250);
}
void objEnemySitDrink::alarmEvent(int n) {
    if (n != 1 || sprite_index != sprEDrinking) return;
    image_speed = 0.2;
    alarm[1] = 250;
}
void objEnemySitDrink::step() { idleStep(*this, kSitDrink); }
void objEnemySitDrink::animationEnd() {
    // Drinking ends here as well as rising, so without the sprite test he would stand up after his
    // first sip. Zero speed holds the pose until alarm 1 starts the next one.
    image_speed = 0;
    if (sprite_index == sprEnemyRise) standUp(*this, kSitDrink);
}
void objEnemySitDrink::draw() { idleDraw(*this, sprEDrinkingLegs); }

// ---- the taunting smoker of the shop rooms

void objETauntSmoke::create() {
    image_speed = 0.15;
    alarm[0] = 1 + random(200);
}
// The alarm rearms itself, so the 100 to 250 steps run from the start of one smoke to the start of
// the next, not from its end.
void objETauntSmoke::alarmEvent(int n) {
    if (n != 0) return;
    image_speed = 0.15;
    alarm[0] = 100 + random(150);
}
void objETauntSmoke::animationEnd() {
    image_speed = 0;
    auto* puff = world().create<objSmokeHit>(x + lengthdir_x(6, image_angle), y + lengthdir_y(6, image_angle));
    puff->image_speed = 0.1;
    puff->image_alpha = 0.5;
    puff->depth = -1;
}
void objETauntSmoke::draw() {
    // The half-transparent black copy, one pixel down and right, goes first so that the figure
    // covers it and only its edge shows as a shadow.
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                    image_alpha);
}

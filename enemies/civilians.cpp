// The people who never fight: office employees and workers who freeze and back away, the train passengers,
// a knocked-down passenger, and the three hotel targets whose sprite is their state. None of them is an
// enemy of the family; each has its own tests of what hurts it.
#include <cmath>

#include "combat/combat.hpp"
#include "levels/objectives.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/assets.hpp"
#include "engine/collision.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Each character here is driven by its own step, which finds the player afresh and tests his
// position and current attack sprite. Employees and workers wander on alarm 0 until a look at the
// player sets alert, then freeze, back off when he is near, and can be cut down. A knocked-down
// passenger lies out his time and is replaced by a standing one, who dies to melee blows. The
// hotel targets keep a single instance whose sprite says idle, giving up or dead, with each kind's
// numbers held in one table; bullets reach them through a registered collision handler instead of
// through step.
VM_REGISTER(objBystander)
VM_REGISTER(objEmployee)
VM_REGISTER(objWorker)
VM_REGISTER(objESubwayStatic)
VM_REGISTER(objSubwayKnockedOut)
VM_REGISTER(objHotelTarget)
VM_REGISTER(objFatmanEating)
VM_REGISTER(objFatmanTelephone)
VM_REGISTER(objFatmanShit)

namespace {

// Whether the player's mask, carried `reach` px along his aim, or at his own place, overlaps `target`.
bool struck(const objPlayer& p, const Instance& target, double reach) {
    return p.place_meeting(p.x + lengthdir_x(reach, p.dir), p.y + lengthdir_y(reach, p.dir), &target) ||
           p.place_meeting(p.x, p.y, &target);
}

void meleeBlood(const Instance& victim, double d) {
    enemies::woundSpray(victim.x, victim.y, d, 8, enemies::roundedCount(2, 3), 4);
}

// ---- employees and workers

bool isEmployee(const objBystander& s) { return s.isExactly(obj<objEmployee>()); }

// Free, and for an employee clear of doors.
bool canStep(const objBystander& s, double x, double y) {
    // The door test is skipped for workers, so only employees are held back by what scrMeetDoor
    // reports.
    return s.place_free(x, y) && !(isEmployee(s) && scrMeetDoor(s, x, y));
}

// Moves him up to one pixel straight away from the player while he keeps facing him. Each axis is
// tested alone, so when a wall blocks one he still slides along it on the other. The y test uses
// the x already moved, which keeps the pair of steps from ending in a spot that was never tested.
void backAway(objBystander& s, const objPlayer& p) {
    const double toward = point_direction(s.x, s.y, p.x, p.y);
    s.direction = toward;
    const double dx = -lengthdir_x(1, toward), dy = -lengthdir_y(1, toward);
    if (canStep(s, s.x + dx, s.y)) s.x += dx;
    if (canStep(s, s.x, s.y + dy)) s.y += dy;
    s.image_speed = 0.1;
}

// The angle from player to victim drives both blood and body, so everything flies away from the
// blow. The instance goes last because its position is read until then.
void bystanderDies(objBystander& s, const objPlayer& p) {
    const double d = point_direction(p.x, p.y, s.x, s.y);
    meleeBlood(s, d);
    const bool employee = isEmployee(s);
    const double frame = std::floor(random(4));
    objDeadBody* c = makeCorpse(s.x, s.y, employee ? sprEmployeeDead : sprWorkerDead, frame, d, d, employee ? 1.5 : 2);
    // Frames 0 to 2 of the employee's corpse have a loose piece with the same frame number; frame
    // 3 has none. The piece copies the corpse's vertical scale so that both are mirrored alike,
    // and leaves within 10 degrees of the blow's direction.
    if (employee && frame < 3) {
        auto* piece = world().create<objBodyPart>(s.x, s.y);
        piece->sprite_index = sprEmployeeDeadPiece;
        piece->image_index = frame;
        piece->image_speed = 0;
        piece->image_yscale = c->image_yscale;
        piece->direction = d - 10 + random(20);
        piece->speed = 2.5;
    }
    sound_play(choose({sndCut1, sndCut2}));
    sound_play(sndHit);
    s.instance_destroy();
}

// ---- passengers

enum class Blow { None, Blunt, Cut };

// The player's sprite alone tells which attack is under way, so a sprite not listed here does no
// harm. A punch reaches 12 px, a weapon 16.
Blow passengerBlow(const objPlayer& p, const Instance& s) {
    const SpriteId w = p.sprite_index;
    if (w == sprPAttackPunch) return struck(p, s, 12) ? Blow::Blunt : Blow::None;
    if (w == sprPAttackSword || w == sprPAttackKnife) return struck(p, s, 16) ? Blow::Cut : Blow::None;
    if (w == sprPAttackBat || w == sprPAttackClub || w == sprPAttackPipe)
        return struck(p, s, 16) ? Blow::Blunt : Blow::None;
    return Blow::None;
}

void passengerDies(objESubwayStatic& s, const objPlayer& p, Blow blow) {
    const double d = point_direction(p.x, p.y, s.x, s.y);
    meleeBlood(s, d);
    const bool cut = blow == Blow::Cut;
    // The corpse sprite holds both kinds of death: frames 0 and 1 for blunt blows, 2 and 3 for
    // cuts.
    makeCorpse(s.x, s.y, sprESubwayDead, cut ? choose({2.0, 3.0}) : choose({0.0, 1.0}), d, d, 2);
    if (cut) sound_play(choose({sndCut1, sndCut2}));
    sound_play(sndDoorHit);
    sound_play(sndHit);
    if (s.sprite_index == sprESubwayBriefcase) {
        if (const ObjectType kind = obj<objBriefcase>(); kind.valid()) {
            // The briefcase leaves on his right-hand side: a passenger heading 90 (up) gives side
            // 0, so it appears 6 px to the right and slides on that way until friction stops it.
            const double side = double(s.direction) - 90;
            Instance* b = world().create(kind, s.x + lengthdir_x(6, side), s.y + lengthdir_y(6, side));
            b->direction = side;
            b->speed = 1 + random(1);
            b->friction = 0.1;
        }
    }
    s.instance_destroy();
}

// ---- hotel targets

struct Target {
    SpriteId idle, givingUp, dead;
    double idleSpeed;
    double lastDeathFrame;
    double splats, drops, mists, mistsPerBullet;  // splats x b, drops + random(b), mists + mistsPerBullet x b
};

// The kind is told by type, not by sprite, so the row stays the same while the sprite changes
// state. Whatever is neither of the two tested types gets the eating row. With two bullets that
// row gives 6 x 2 = 12 splats, 6 to 8 drops and 4 + 1 x 2 = 6 mists; the telephone row gives 10
// splats and 4 x 2 = 8 mists.
const Target& targetOf(const Instance& t) {
    static const Target eating{sprFatmanEating, sprFatmanEatingGiveUp, sprFatmanEatingDie, 0.1, 9, 6, 6, 4, 1};
    static const Target phone{sprFatmanTelephone, sprFatmanTelephoneGiveUp, sprFatmanTelephoneDie, 0.05, 4, 5, 6,
                              0, 4};
    static const Target toilet{sprFatmanShit, sprFatmanShitGiveUp, sprFatmanShitDie, 0.1, 4, 2, 1, 0, 1};
    if (t.is<objFatmanTelephone>()) return phone;
    if (t.is<objFatmanShit>()) return toilet;
    return eating;
}

// The beheaded sprite has no place in the table, so it needs its own comparison; without it step
// would go on treating the headless body as living.
bool targetDead(const Instance& t) {
    return t.sprite_index == targetOf(t).dead || t.sprite_index == sprFatmanShitDecapitated;
}

void behead(objHotelTarget& s) {
    World& w = world();
    auto* head = w.create<objBodyPart>(s.x - 4, s.y);
    head->sprite_index = sprFatmanHead;
    head->direction = 0;
    head->speed = 2;
    for (int i = 0; i < 10; ++i) {
        auto* q = w.create<objBloodSquirt>(s.x - 3, s.y);
        q->direction = random(360);
        q->image_angle = random(360);
    }
    // Drops and smoke start at random spots within 3 px of this point and head from it through
    // their own spot, so they burst outward in a ring.
    const double cx = s.x - 4, cy = s.y;
    for (int i = 0; i < 10; ++i) {
        auto* b = w.create<objBloodDrop>(cx - 3 + random(6), cy - 3 + random(6));
        const double a = point_direction(cx, cy, b->x, b->y);
        b->direction = a;
        b->image_angle = a;
        b->image_xscale = b->image_yscale = 1 - random(0.2);
        b->speed = 1 + random(5);
    }
    for (int i = 0; i < 5; ++i) {
        auto* m = w.create<objBloodSmoke>(cx - 3 + random(6), cy - 3 + random(6));
        const double a = point_direction(cx, cy, m->x, m->y);
        m->direction = a;
        m->image_angle = a;
        m->image_xscale = m->image_yscale = 1.2 - random(0.2);
        m->speed = 2 + random(1);
        m->friction = 0.15;
    }
    sound_play(sndHit);
    sound_play(sndCut1);
    SteamSetAchievement("ACH_SMELL_SOMETHING_BURNING");
    // This sprite makes targetDead true, so from the next step on the body only plays out its
    // death frames and can be neither beheaded nor shot again.
    s.sprite_index = sprFatmanShitDecapitated;
    s.image_index = 0;
}

void targetShot(objHotelTarget& s, objBullet& bullet) {
    // Leaving before the count means that a dead target neither uses up bullets nor scores twice.
    if (targetDead(s)) return;
    // The bullet has to be read before countBullets, which may destroy it.
    const enemies::Shot shot = enemies::readShot(bullet);
    global.my_id = s.id;
    const int b = enemies::countBullets(s);
    s.energie -= 1 + shot.caliber;
    const Target& t = targetOf(s);
    enemies::woundSpray(s.x, s.y, shot.dir, static_cast<int>(std::round(t.splats * b)),
                        enemies::roundedCount(t.drops, b), static_cast<int>(std::round(t.mists + t.mistsPerBullet * b)));
    // Their toughness starts at 0: the first bullet always kills.
    enemies::scoreGunKill(s.x, s.y, 100 + 20 * b, 80);
    s.sprite_index = t.dead;
    s.image_index = 0;
    if (s.is<objFatmanShit>()) s.image_speed = 0;
}

// The variable exists for its initialiser, which registers the handler during static
// initialisation; the handler's parameter type picks objHotelTarget as the type to register for.
[[maybe_unused]] const bool kBulletHandler = enemies::onBullet(targetShot);

}  // namespace

// Not simply the opposite of targetDead: a sprite outside the kind's row is neither alive nor
// dead.
bool fatmanAlive(const Instance& t) {
    const Target& k = targetOf(t);
    return t.sprite_index == k.idle || t.sprite_index == k.givingUp;
}

// ---- objBystander: objEmployee and objWorker

void objBystander::create() {
    // A sprite assigned before creation is kept; the walk sprite is only the fallback.
    if (!sprite_index.valid()) sprite_index = isEmployee(*this) ? sprEmployeeWalk : sprWorkerWalk;
    mask_index = sprMask;
    direction = random(360);
    speed = choose({0.0, 1.0});
    image_speed = double(speed) * 0.1;
    image_index = 0;
    alarm[0] = 60 + random(60);
    // A random first delay of 0 to 7 steps spreads the sight checks of a crowd over different
    // frames.
    checkreload = std::floor(random(8));
    alert = 0;
    light = 0;
}

void objBystander::alarmEvent(int n) {
    // Returning without setting the alarm again also ends the chain of wander alarms.
    if (n != 0 || alert != 0) return;  // once alarmed he never wanders again
    alarm[0] = 60 + random(60);
    direction = random(360);
    speed = choose({0.0, 1.0});
    image_speed = double(speed) * 0.1;
    if (double(speed) == 0) image_index = 0;
}

void objBystander::step() {
    const objPlayer* p = enemies::player();
    // This exit stands before scrMoveSolidOn, so the on and off calls stay paired.
    if (!p) {
        speed = 0;
        return;
    }
    scrMoveSolidOn();
    if (checkreload > 0) {
        checkreload -= 1;
    } else {
        // Counting 5 down to 0 and then looking makes one sight check every six steps.
        checkreload = 5;
        const int seen = scrLook(*this, p->x, p->y, 4);
        // A result of 0 alarms both kinds, a result of 2 only an employee. Nothing in his own code
        // sets alert back to 0.
        if (seen == 0 || (seen == 2 && isEmployee(*this))) {
            alert = 1;
            speed = 0;
        }
    }
    if (alert == 1) {
        speed = 0;
        // Cleared every step so that the legs move only in steps where backAway runs and sets the
        // animation speed again.
        image_speed = 0;
        if (point_distance(x, y, p->x, p->y) < 64) backAway(*this, *p);
    } else {
        image_speed = double(speed) * 0.1;
        // Looks four steps ahead on each axis alone and reverses only the blocked one, so he
        // glances off a wall instead of turning straight back.
        const double h = hspeed, v = vspeed;
        if (!canStep(*this, x + 4 * h, y)) hspeed = -h;
        if (!canStep(*this, x, y + 4 * v)) vspeed = -v;
    }
    scrMoveSolidOff();
    // Matters mainly beyond 64 px, since backAway has already turned a nearer one to the player.
    if (alert == 1) direction = scrRotate(direction, point_direction(x, y, p->x, p->y), 6);
    // The name is looked up once and shared by all bystanders. If no such sprite is found, the
    // kill below never happens.
    static const SpriteId cleaver = assets().findSprite("sprBoss2AttackCleaver");
    // Kept as the last act of the step because it destroys the instance.
    if (cleaver.valid() && p->sprite_index == cleaver && struck(*p, *this, 16)) bystanderDies(*this, *p);
}

void objBystander::draw() {
    // The light's extra radius shrinks by 1 px with each draw until it is gone.
    if (light > 0) light -= 1;
    enemies::drawFigure(*this, {.legs = isEmployee(*this) ? sprEmployeeLegs : sprWorkerLegs,
                                .heading = direction,
                                .light = light});
}

// ---- objESubwayStatic

void objESubwayStatic::create() {
    if (!sprite_index.valid()) sprite_index = sprESubwayStand;
    mask_index = sprMask;
    image_speed = 0;
    alert = 0;
}

void objESubwayStatic::step() {
    // One knocked-down passenger anywhere alarms every standing one, even while no player exists,
    // and they stay alarmed after he is up.
    if (instance_exists(obj<objSubwayKnockedOut>())) alert = 1;
    const objPlayer* p = enemies::player();
    if (!p) return;
    if (alert == 1) direction = scrRotate(direction, point_direction(x, y, p->x, p->y), 6);
    if (const Blow b = passengerBlow(*p, *this); b != Blow::None) passengerDies(*this, *p, b);
}

void objESubwayStatic::draw() { enemies::drawFigure(*this, {.legs = sprLegs, .heading = direction}); }

// ---- objSubwayKnockedOut

void objSubwayKnockedOut::create() {
    if (!sprite_index.valid()) sprite_index = sprESubwayGetUp;
    mask_index = sprMask;
    image_index = 1;
    // The body holds frame 1 until lieOut starts the animation, whose end brings animationEnd.
    image_speed = 0;
    friction = 0.1;
    reload = 100 + random(120);
}

void enemies::lieOut(Instance& body, double& reload) {
    // A running animation means that the body is already getting up, so the countdown must not
    // touch it.
    if (body.image_speed > 0) return;
    scrMoveSolidOn();
    if (!body.place_free(body.x, body.y)) {
        // Backs out against the slide by at most 8 px, then stops the body so that the wait can
        // begin in this same step.
        body.move_outside_solid(double(body.direction) + 180, 8);
        body.speed = 0;
    }
    scrMoveSolidOff();
    if (double(body.speed) == 0) {
        reload -= 1;
        if (reload <= 0) body.image_speed = 0.35;
    }
}

void objSubwayKnockedOut::step() { enemies::lieOut(*this, reload); }

void objSubwayKnockedOut::animationEnd() {
    auto* s = world().create<objESubwayStatic>(x, y);
    s->direction = angle - 180;
    // Set by hand because create starts him calm, and the knocked-down body that would alarm him
    // is about to go.
    s->alert = 1;
    scrMoveSolidOn();
    // The standing mask may overlap a wall where the body lay, so he is moved up to 16 px along
    // the heading set just before.
    s->move_outside_solid(s->direction, 16);
    scrMoveSolidOff();
    instance_destroy();
}

void enemies::drawLying(const Instance& body, double angle) {
    draw_sprite_ext(body.sprite_index, body.image_index, body.x + 1, body.y + 1, body.image_xscale, body.image_yscale,
                    angle, c_black, 0.5);
    draw_sprite_ext(body.sprite_index, body.image_index, body.x, body.y, body.image_xscale, body.image_yscale, angle,
                    body.image_blend, body.image_alpha);
}

void objSubwayKnockedOut::draw() { enemies::drawLying(*this, angle); }

// ---- the hotel targets

void objHotelTarget::create() {
    const Target& t = targetOf(*this);
    if (!sprite_index.valid()) sprite_index = t.idle;
    image_speed = t.idleSpeed;
    energie = 0;
}

void objHotelTarget::step() {
    const Target& t = targetOf(*this);
    if (targetDead(*this)) {
        // The frame is advanced by hand and capped, so the death plays once and holds: up to frame
        // 9 for the eating man, 4 for the others, the beheaded one included. Zero animation speed
        // keeps the engine from advancing it as well.
        image_index = std::min(t.lastDeathFrame, image_index + 0.2);
        image_speed = 0;
        return;
    }
    objPlayer* p = enemies::player();
    if (!p) return;
    if (sprite_index == t.idle) {
        const int seen = scrLook(*this, p->x, p->y, 4);
        scrMoveSolidOff();
        // Any look result but 1 makes him give up, and nothing here returns him to idle.
        if (seen != 1) {
            sprite_index = t.givingUp;
            image_index = 0;
            image_speed = 0;
        }
    }
    // Also runs in the step that changed the sprite. At 0.2 a step, the gesture takes about 20
    // steps to reach frame 4 and stay there.
    if (sprite_index == t.givingUp) image_index = std::min(4.0, image_index + 0.2);
    // Only this kind can be beheaded, idle or giving up, by an axe swing while the player overlaps
    // his mask shifted 4 px to the right.
    if (is<objFatmanShit>() && p->sprite_index == sprPAttackAxe && place_meeting(x + 4, y, p)) behead(*this);
}

/*
 * Swings hinged doors and settles what happens when people or shots meet them. The contact code is
 * shared in objDoorV, while each kind supplies a push rule for the way it turns and a slam rule
 * for what a struck enemy becomes. A contact on a slow door sets swingspeed from the pusher's
 * side; on a fast one it can slam an enemy or make an officer stumble. Step then turns the leaf,
 * bounces it and damps it. The swinger value carries the cause of a swing from one contact to the
 * next, and so decides whether a fast door does harm.
 */
#include "levels/doors.hpp"

#include <algorithm>
#include <cmath>

#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"
#include "levels/props.hpp"

using namespace vm;

VM_REGISTER(objDoorV)
VM_REGISTER(objDoorH)
VM_REGISTER(objDoorV2)
VM_REGISTER(objDoorH2)
VM_REGISTER(objDoorV_solid)
VM_REGISTER(objDoorH_solid)

namespace {


constexpr double kMaxAngle = 135;
// With damping of 0.25 a step, an unhindered push of 8 is down to exactly 3.5 after 18 steps, and
// from then on the door can be pushed again.
constexpr double kFast = 3.5;     // above this a door slams and takes no fresh push
constexpr double kQuiet = 2;      // below this a push makes the door creak open
constexpr double kShotLimit = 8;  // a door this fast takes no more from shots

}  // namespace
// Defined outside the unnamed namespace because the header declares it extern. At angle 0 the leaf
// points to 270, down the screen. A pusher on the left gets +1, which turns the leaf
// counterclockwise to the right, away from him.
const DoorPushRule kVerticalDoorPush{.vertical = true, .behindIsGreater = false, .leafTurn = 270, .sign = +1};
namespace {
const DoorPushRule& kPushV = kVerticalDoorPush;
// The leaf points right at rest, so a pusher above it needs a clockwise turn, -1, to send it down
// and away.
const DoorPushRule kPushH{.vertical = false, .behindIsGreater = false, .leafTurn = 0, .sign = -1};
// Mirrors the plain horizontal door: the leaf points left, the space behind the hinge lies to its
// right, and the sign is reversed so that a pusher above still sends the leaf down.
const DoorPushRule kPushH2{.vertical = false, .behindIsGreater = true, .leafTurn = -180, .sign = +1};
const DoorPushRule kPushV2{.vertical = true, .behindIsGreater = false, .leafTurn = 270, .sign = -1};

const DoorSlamRule& slamV() {
    // A local static is built at the first call, so its vectors do not depend on the order in
    // which globals are initialised. A positive swing carries the leaf rightward, so the body
    // flies between -15 and 15 degrees; a negative one sends it left, between 165 and 195.
    static const DoorSlamRule r{.bodyWhenPositive = -15,
                                .bodyWhenNegative = 165,
                                .idleRooms = {rmTrainstationEntrance},
                                .idleRoomWeapon = sprEWalkKnife,
                                .idleWeapons = {sprEWalkShotgun, sprEWalkM16, sprEWalkBat, sprEWalkKnife},
                                .otherAmmo = 24};
    return r;
}
const DoorSlamRule& slamH() {
    // A positive swing lifts this leaf, so the body flies up, between 75 and 105 degrees, and a
    // negative swing throws it down, between 255 and 285.
    static const DoorSlamRule r{.bodyWhenPositive = 75,
                                .bodyWhenNegative = 255,
                                .idleRooms = {rmTrainstationEntrance, rmHouse3Downstairs, rmBossClubFloor3},
                                .idleRoomWeapon = sprEWalkBat,
                                .idleWeapons = {sprEWalkClub, sprEWalkBat, sprEWalkKnife, sprEWalkPipe,
                                                sprEWalkM16, sprEWalkShotgun},
                                .otherAmmo = 0};
    return r;
}
const DoorSlamRule& slamH2() {
    // The two ranges are swapped against slamH because this leaf points left, so a positive turn
    // moves it down.
    static const DoorSlamRule r{.bodyWhenPositive = 255,
                                .bodyWhenNegative = 75,
                                .idleRooms = {rmTrainstationEntrance},
                                .idleRoomWeapon = sprEWalkBat,
                                .idleWeapons = {sprEWalkShotgun, sprEWalkM16},
                                .otherAmmo = 24};
    return r;
}
const DoorSlamRule& slamV2() {
    static const DoorSlamRule r{.bodyWhenPositive = -15,
                                .bodyWhenNegative = 165,
                                .idleRooms = {rmTrainstationEntrance},
                                .idleRoomWeapon = sprEWalkKnife,
                                .idleWeapons = {sprEWalkShotgun, sprEWalkM16},
                                .otherAmmo = 24};
    return r;
}

// The shotgun and the M16 have fixed loads under every rule, and otherAmmo serves the rest. A bat
// gets 24 by the plain vertical rule and 0 by the plain horizontal one.
double idleAmmo(const DoorSlamRule& rule, SpriteId weapon) {
    if (weapon == sprEWalkShotgun) return 6;
    if (weapon == sprEWalkM16) return 24;
    return rule.otherAmmo;
}

void playCreak(double swingspeed) {
    // Must be called before push, which overwrites swingspeed with the new, faster swing and would
    // silence the creak.
    if (std::abs(swingspeed) < kQuiet) sound_play(sndDoorOpen);
}

// Officers run the enemies' machine, so their facing is a walker's.
void setFacing(Instance& officer, double angle) {
    // The type is tested before the cast, so an officer that is not a walker simply keeps its
    // facing.
    if (officer.is<objWalker>()) static_cast<objWalker&>(officer).angle = angle;
}

// A swat officer thrown off by a fast door stumbles away from it.
void stumble(Instance& officer, const Instance& door, bool fromVertical) {
    if (fromVertical) {
        // He is thrown back on his own side yet faces the door: left of it he moves left and looks
        // right, at 0 degrees.
        const bool left = officer.x < door.x;
        officer.hspeed = left ? -1 : 1;
        officer.vspeed = 0;
        setFacing(officer, left ? 0 : 180);
        sound_play(sndDoorHit);
    } else {
        const bool above = officer.y < door.y;
        officer.vspeed = above ? -1 : 1;
        officer.hspeed = 0;
        setFacing(officer, above ? 270 : 90);
    }
    // This sprite also marks the stumble as under way. touchSwat tests it, so a door still
    // touching him does not restart the stumble at each contact.
    officer.sprite_index = sprSwatStumble;
    officer.image_index = 0;
    officer.image_speed = 0.2;
}

// The contacts of other subsystems' kinds are registered once those kinds exist.
void registerLateContacts() {
    static bool done = false;
    // initDoor calls this for each door it sets up, and the flag keeps the contact from being
    // registered twice.
    if (done) return;
    done = true;
    register_collision(objDoorV::type(), objSwat::type(),
                       [](Instance& d, Instance& o) { static_cast<objDoorV&>(d).touchSwat(o); });
}

// The comma expression exists for its effects: initialising the constant registers both contacts,
// and its value is not needed. The handlers call virtual methods, so a kind's own override answers
// the contact.
[[maybe_unused]] const bool kDoorContacts =
    (register_collision(objDoorV::type(), objPlayer::type(),
                        [](Instance& d, Instance& o) {
                            static_cast<objDoorV&>(d).touchPlayer(static_cast<objPlayer&>(o));
                        }),
     register_collision(objDoorV::type(), objEnemy::type(),
                        [](Instance& d, Instance& o) {
                            static_cast<objDoorV&>(d).touchEnemy(static_cast<objEnemy&>(o));
                        }),
     true);

}  // namespace

// ---- the swing

void doorSwing(Instance& door, double& swingspeed, double& swinger) {
    if (swingspeed == 0) return;
    door.image_angle += swingspeed;
    // Tested after the turn, since the leaf's new angle is what may overlap. The turn is then
    // undone and the door sent back at half speed: 8 becomes -4, which damping below brings to
    // -3.75.
    if (door.place_meeting(door.x, door.y, obj<objFurniture>())) {
        door.image_angle -= swingspeed;
        swingspeed *= -0.5;
    }
    // The leaf is clamped to the limit and its speed given the sign that leads back inside. At 133
    // with speed 5 it would reach 138, so it is set to 135 and leaves with -5 before damping.
    if (door.image_angle < -kMaxAngle) {
        door.image_angle = -kMaxAngle;
        swingspeed = std::abs(swingspeed);
    } else if (door.image_angle > kMaxAngle) {
        door.image_angle = kMaxAngle;
        swingspeed = -std::abs(swingspeed);
    }
    // Checked after the turn, so a full push of 7 or 8 on a shut door escapes it. A weak one of 2
    // brings the leaf to 2 degrees and is cancelled in the same step. This exit leaves swinger
    // unchanged.
    if (std::abs(swingspeed) < kFast && door.image_angle > -6 && door.image_angle < 6) {
        door.image_angle = 0;
        swingspeed = 0;
        return;
    }
    if (swingspeed > 0.25) {
        swingspeed -= 0.25;
    } else if (swingspeed < 0) {
        // Damping never turns a swing round: a slow backward swing comes to rest.
        swingspeed = std::min(0.0, swingspeed + 0.25);
    } else {
        // Reached with a positive speed of 0.25 or less. This is the only branch here that clears
        // swinger.
        swingspeed = 0;
        swinger = 0;
    }
}

void drawDoor(const Instance& door) {
    // The shadow comes first, so that the door itself is painted over it.
    draw_sprite_ext(door.sprite_index, door.image_index, door.x + 2, door.y + 3, door.image_xscale,
                    door.image_yscale, door.image_angle, c_black, 0.5);
    draw_sprite_ext(door.sprite_index, door.image_index, door.x, door.y, door.image_xscale, door.image_yscale,
                    door.image_angle, door.image_blend, door.image_alpha);
}

// ---- the family

namespace {
// The hinge sits 5 px into the gap: right of a vertical door's placed point, below a horizontal one's.
void initDoor(objDoorV& door, SpriteId look, bool vertical) {
    // Called here and not at start-up, because by the time a door is created the officer's type is
    // available.
    registerLateContacts();
    // A look the room gives (a bomb door, a locked door) is kept.
    if (!door.sprite_index.valid()) door.sprite_index = look;
    door.image_speed = 0;
    door.swingspeed = door.swinger = 0;
    (vertical ? door.x : door.y) += 5;
}
}  // namespace

void objDoorV::create() { initDoor(*this, sprDoorV, true); }
void objDoorH::create() { initDoor(*this, sprDoorH, false); }
void objDoorV2::create() { initDoor(*this, sprDoorV2, true); }
void objDoorH2::create() { initDoor(*this, sprDoorH2, false); }
void objDoorV_solid::create() {
    objDoorV::create();
    // The player, enemy and officer contacts return at once while this is set, and doorTakeShot
    // ignores the door. Clearing it is enough to make the door swing.
    solid = true;
}
void objDoorH_solid::create() {
    objDoorH::create();
    solid = true;
}

void objDoorV::step() { doorSwing(*this, swingspeed, swinger); }
void objDoorV::draw() { drawDoor(*this); }

const DoorPushRule& objDoorV::pushRule() const { return kPushV; }
const DoorPushRule& objDoorH::pushRule() const { return kPushH; }
const DoorPushRule& objDoorH2::pushRule() const { return kPushH2; }
const DoorPushRule& objDoorV2::pushRule() const { return kPushV2; }
const DoorSlamRule& objDoorV::slamRule() const { return slamV(); }
const DoorSlamRule& objDoorH::slamRule() const { return slamH(); }
const DoorSlamRule& objDoorH2::slamRule() const { return slamH2(); }
const DoorSlamRule& objDoorV2::slamRule() const { return slamV2(); }

// Types are matched exactly, so a kind derived from one of these is not heavy unless it is added
// here.
bool objDoorV::isHeavy(const Instance& e) const {
    // The first boss cannot be knocked down, so a door swung into him is pushed back as by the fat man.
    return e.isExactly(obj<objDogPatrol>()) || e.isExactly(obj<objEnemyFat>()) || e.isExactly(obj<objInspector>()) ||
           e.isExactly(obj<objBoss1>());
}

int doorPushSign(const Instance& door, const DoorPushRule& rule, double px, double py) {
    const double x = door.x, y = door.y, image_angle = door.image_angle;
    // Behind the hinge the pusher's side of the hinge decides; alongside the leaf, its side of the leaf.
    const double along = rule.vertical ? py : px, hingeAlong = rule.vertical ? y : x;
    const double across = rule.vertical ? px : py, hingeAcross = rule.vertical ? x : y;
    const bool behind = rule.behindIsGreater ? along > hingeAlong : along < hingeAlong;
    // Take a plain vertical door hinged at (100, 100). A pusher at (120, 90) is behind the hinge
    // and right of it, so he turns it by -1. When he stands exactly in line with the hinge, the
    // leaf decides instead.
    if (behind && across != hingeAcross) return across < hingeAcross ? rule.sign : -rule.sign;
    const double d = image_angle + rule.leafTurn;
    // Compares with the leaf's tip, 32 px from the hinge. If that door stands open at 90 degrees,
    // the tip is at x = 132, so a pusher at (120, 110) counts as left of the leaf and gets +1,
    // which opens it further.
    const double leaf = rule.vertical ? x + lengthdir_x(32, d) : y + lengthdir_y(32, d);
    return across < leaf ? rule.sign : -rule.sign;
}

void objDoorV::push(const DoorPushRule& rule, const Instance& pusher, double strength) {
    // Replaces the old speed and does not add to it, so repeated contacts cannot build up beyond
    // the given strength.
    swingspeed = strength * doorPushSign(*this, rule, pusher.x, pusher.y);
}

void objDoorV::touchPlayer(objPlayer& player) {
    if (solid) return;
    // Set before the speed test, so touching a door that is already fast makes the swing the
    // player's, and it can then slam enemies.
    swinger = 1;
    // Without this exit a player leaning on the door would renew its full speed at every contact
    // and it would never slow down.
    if (std::abs(swingspeed) > kFast) return;
    playCreak(swingspeed);
    push(pushRule(), player, playerStrength());
}

void objDoorV::touchEnemy(objEnemy& enemy) {
    if (solid || !enemy.alive()) return;
    if (isHeavy(enemy)) {
        // Read before push replaces the speed. A vertical door moving at 2 or more keeps its
        // swinger when a heavy man shoves it back, so a swing begun by the player still counts as
        // his.
        const bool slow = std::abs(swingspeed) < kQuiet;
        playCreak(swingspeed);
        if (!verticalKind() || slow) swinger = 2;
        push(pushRule(), enemy, 8);
        return;
    }
    if (std::abs(swingspeed) > kFast) {
        // A fast door set moving by anyone but the player passes over the enemy: he is not hurt
        // and does not push it either.
        if (swinger == 0 || swinger == 1) slam(enemy);
        return;
    }
    swinger = 2;
    playCreak(swingspeed);
    push(pushRule(), enemy, 8);
}

void objDoorV::touchSwat(Instance& officer) {
    if (solid) return;
    if (std::abs(swingspeed) > kFast) {
        if (officer.sprite_index != sprSwatStumble && (swinger == 0 || swinger == 1))
            stumble(officer, *this, true);
        return;
    }
    swinger = 2;
    playCreak(swingspeed);
    // The second kinds answer an officer with the base door's rule.
    push(kPushV, officer, 8);
}
void objDoorH::touchSwat(Instance& officer) {
    if (solid) return;
    if (std::abs(swingspeed) > kFast) {
        if (officer.sprite_index != sprSwatStumble && (swinger == 0 || swinger == 1))
            stumble(officer, *this, false);
        return;
    }
    swinger = 2;
    playCreak(swingspeed);
    push(kPushH, officer, 8);
}

void objDoorV::touchJanitor(Instance& janitor) {
    // A fleeing janitor barges through even a locked door, which stays locked.
    swinger = 2;
    // The swinger has already become 2 here, even for a fast door, so a janitor's touch ends the
    // player's claim and that swing no longer slams enemies.
    if (std::abs(swingspeed) > kFast) return;
    playCreak(swingspeed);
    push(kPushV, janitor, 8);
}
void objDoorH::touchJanitor(Instance& janitor) { objDoorV::touchJanitor(janitor); }

void objDoorV::slam(objEnemy& enemy) {
    const DoorSlamRule& rule = slamRule();
    // Compares the direct parent, so only immediate children of objEnemyIdle are armed here. It
    // comes first because the armed test below must see the weapon just given.
    if (enemy.typeInfo().parent == &objEnemyIdle::type()) {
        const bool named = std::find(rule.idleRooms.begin(), rule.idleRooms.end(), room()) != rule.idleRooms.end();
        SpriteId weapon = rule.idleRoomWeapon;
        if (!named) {
            const auto n = rule.idleWeapons.size();
            // With four weapons a draw of 3.7 picks index 3, and the cap keeps a draw equal to n
            // inside the list. The list must not be empty, as n - 1 would then wrap round.
            weapon = rule.idleWeapons[std::min(n - 1, static_cast<std::size_t>(random(double(n))))];
        }
        enemy.sprite_index = weapon;
        enemy.ammo = idleAmmo(rule, weapon);
    }
    const bool armed = enemy.sprite_index != sprEWalkUnarmed && enemy.sprite_index != sprPoliceWalkUnarmed;
    const bool police = scrIsPolice(enemy.object_index());
    const double low = swingspeed > 0 ? rule.bodyWhenPositive : rule.bodyWhenNegative;
    const double heading = low + random(30);

    if (rule.killsWithMask4 && global.maskindex == 4) {
        auto* body = world().create<objDeadBody>(enemy.x, enemy.y);
        const bool back = random(3) < 2;
        body->sprite_index = police ? (back ? sprPoliceBackBlunt : sprPoliceFrontBlunt)
                                    : (back ? sprEBackBlunt : sprEFrontBlunt);
        body->image_index = std::round(4 + random(10));
        body->direction = heading;
        body->speed = std::abs(swingspeed) * 0.5;
        if (is<objDoorH>()) body->image_angle = heading;
    } else {
        auto* body = world().create<objKnockedOut>(enemy.x, enemy.y);
        if (police) body->sprite_index = sprPoliceGetUp;
        // The enemy is destroyed at the end of this method, so the body has to carry his kind.
        body->type_ = enemy.object_index();
        body->direction = heading;
        body->angle = heading;
        body->speed = std::abs(swingspeed) * 0.5;
    }
    if (rule.countsAsBonus) {
        addBonus("Door Slam");
        // Taking the larger value means a slam never shortens a bonus time that is already longer
        // than 12.
        global.bonustime = std::max(global.bonustime, 12.0);
    }
    sound_play(sndDoorHit);
    global.shake = 6;
    // An unarmed man yields no points, no combo time and no thrown weapon, though the bonus label
    // above is still given. With a factor of 2 an armed one is worth 180 + 600 = 780.
    if (armed) {
        const double points = 180 + 300 * global.factor;
        scorePopup(x, y, points);
        global.myscore += points;
        global.boldscore += points;
        global.combotime += 100;
        recordKillPlace(x, y);
        // The weapon's range starts 25 degrees past the body's, so the two mostly part. With a
        // lower bound of -15 the body flies between -15 and 15 degrees and the weapon between 10
        // and 40.
        throwWeapon(enemy.x, enemy.y, scrCurrentWeaponExt(enemy, enemy.sprite_index), enemy.ammo,
                    low + 25 + random(30), 1 + random(2));
    }
    // Comes last, because the position, kind, sprite and ammunition of the enemy are read up to
    // this point.
    enemy.instance_destroy();
}

// ---- pushes from outside

double doorPushAlong(const objDoorV& door, double h, double v) {
    // The result keeps the mover's speed and is not just a sign. Moving down at 5 into a plain
    // horizontal door gives -5, the same turn as for a pusher standing above it.
    const DoorPushRule& rule = door.pushRule();
    // Moving toward greater coordinates comes from the lesser side.
    return rule.sign * (rule.vertical ? h : v);
}

void doorTakeShot(objDoorV& door, double push, double by) {
    // The limit is tested before the push is added, so the result can pass it: 7 with a push of 4
    // becomes 11, and further shots are then refused until damping brings it below 8.
    if (door.solid || std::abs(door.swingspeed) >= kShotLimit) return;
    door.swingspeed += push;
    if (std::abs(door.swingspeed) > kFast) door.swinger = by;
}

bool scrMeetDoor(const Instance& self, double x, double y) {
    for (ObjectType t : {obj<objDoorV>(), obj<objDoorV2>(), obj<objDoorH>(), obj<objDoorH2>()})
        if (self.place_meeting(x, y, t)) return true;
    return false;
}

// The swinging doors. A door is a hinged leaf in a gap of the walls: `solid` 1 locks it (a wall that takes
// no push); unlocked, it swings when someone walks into it or a shot strikes it, slows by itself, bounces
// off furniture and off its limits of +-135 degrees, and snaps shut when it drifts back slowly near closed.
// A door that the player set swinging fast knocks down (with mask 4 kills) every ordinary enemy it strikes
// and scores a "Door Slam". For enemy sight every door is a wall, open or not.
//
// The hinge is the origin; the angle is 0 when shut and grows counterclockwise. The leaf of objDoorV hangs
// down from the hinge and that of objDoorH reaches right; objDoorV2 and objDoorH2 are hinged at the other
// end. Contacts are collision events, so they run after the frame's swing and motion.
#pragma once

#include <vector>

#include "engine/object.hpp"

struct objPlayer;
struct objEnemy;

// Which way a pusher at a point turns a door: the side of the hinge first, then the side of the leaf.
struct DoorPushRule {
    bool vertical;         // the leaf is upright at rest: pushers are told apart by x, else by y
    bool behindIsGreater;  // behind the hinge means beyond it toward greater coordinates
    double leafTurn;       // the leaf's heading is the angle plus this
    int sign;              // the turn for a pusher on the lesser side
};

// The rule of the plain vertical door, which other hinged doors borrow.
extern const DoorPushRule kVerticalDoorPush;
// +1 or -1: the way a pusher at (px, py) turns `door` by `rule`.
int doorPushSign(const vm::Instance& door, const DoorPushRule& rule, double px, double py);

// What a fast door does to an enemy it slams, by door kind.
struct DoorSlamRule {
    double bodyWhenPositive;  // lower bound of the 30-degree range the body flies in
    double bodyWhenNegative;
    std::vector<vm::RoomId> idleRooms;   // rooms where an idle man struck down gets `idleRoomWeapon`
    vm::SpriteId idleRoomWeapon;
    std::vector<vm::SpriteId> idleWeapons;  // elsewhere, one of these with equal chances
    double otherAmmo;                       // rounds of an idle man's weapon other than a shotgun or M16
    bool killsWithMask4 = true;
    bool countsAsBonus = true;  // the "Door Slam" label and the bonus timer
};

struct objDoorV : vm::Instance {
    VM_CLASS(objDoorV, vm::Instance)
    // solid 1: locked, a wall that takes no push.
    double swingspeed = 0;  // signed degrees per step, positive counterclockwise
    double swinger = 0;     // who set it swinging: 0 nobody, 1 the player or his shots, 2 anyone else
    double test = 0;        // the lock kept while a sight test makes every door solid
    VM_FIELDS(swingspeed, swinger, test)
    void create() override;
    void step() override;
    void draw() override;

    // The kind's rules; a kind without its own runs its parent's.
    virtual const DoorPushRule& pushRule() const;
    virtual const DoorSlamRule& slamRule() const;
    virtual double playerStrength() const { return 8; }
    virtual bool verticalKind() const { return true; }
    virtual bool isHeavy(const vm::Instance& enemy) const;  // pushes whatever the speed, never slammed
    // The contacts.
    virtual void touchPlayer(objPlayer& player);
    virtual void touchEnemy(objEnemy& enemy);
    virtual void touchSwat(vm::Instance& officer);
    virtual void touchJanitor(vm::Instance& janitor);

    void push(const DoorPushRule& rule, const vm::Instance& pusher, double strength);
    // Knocks down or kills an ordinary enemy struck while fast.
    void slam(objEnemy& enemy);
};
struct objDoorH : objDoorV {
    VM_CLASS(objDoorH, objDoorV)
    void create() override;
    const DoorPushRule& pushRule() const override;
    const DoorSlamRule& slamRule() const override;
    double playerStrength() const override { return 7; }
    bool verticalKind() const override { return false; }
    void touchSwat(vm::Instance& officer) override;
    void touchJanitor(vm::Instance& janitor) override;
};
struct objDoorV2 : objDoorV {
    VM_CLASS(objDoorV2, objDoorV)
    void create() override;
    const DoorPushRule& pushRule() const override;
    const DoorSlamRule& slamRule() const override;
};
struct objDoorH2 : objDoorV {
    VM_CLASS(objDoorH2, objDoorV)
    void create() override;
    const DoorPushRule& pushRule() const override;
    const DoorSlamRule& slamRule() const override;
    bool verticalKind() const override { return false; }
};
// The kinds a room places locked; unlocked, they are the doors they are named after.
struct objDoorV_solid : objDoorV {
    VM_CLASS(objDoorV_solid, objDoorV)
    void create() override;
};
struct objDoorH_solid : objDoorH {
    VM_CLASS(objDoorH_solid, objDoorH)
    void create() override;
};

// The push along the axis across the leaf for something travelling by (h, v) per frame into the door:
// the way a walker coming that way turns it. Bullets of both sides and the shotgun blast use it.
double doorPushAlong(const objDoorV& door, double h, double v);
// A push from outside (a shot): added while the door is unlocked and slower than 8; a result above 3.5
// in size marks the swing as `by`'s (1 the player, 2 anyone else).
void doorTakeShot(objDoorV& door, double push, double by);

// The swing of every hinged door, this one's family or not: turn, undo a turn into furniture and go back
// at half speed, bounce off the limits, snap shut when slow near closed, damp.
void doorSwing(vm::Instance& door, double& swingspeed, double& swinger);
// The shadow and the door.
void drawDoor(const vm::Instance& door);

// Whether the caller, placed at (x, y), would overlap a door of the four swinging kinds.
bool scrMeetDoor(const vm::Instance& self, double x, double y);

// ---- the cell door, the doors blown out and their splinters

// The cell door: a horizontal door that stays locked until the room's keys are taken and the floor is
// clear; the player then unlocks it by hand, dropping what he holds.
struct objCellDoor : objDoorH {
    VM_CLASS(objCellDoor, objDoorH)
    double dir = 0;  // the guiding arrow's bob
    VM_FIELDS(dir)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
    const DoorSlamRule& slamRule() const override;
    bool isHeavy(const vm::Instance& enemy) const override;
    void touchSwat(vm::Instance&) override {}
    void touchJanitor(vm::Instance&) override {}
};
void scrXboxPrisonDoor(objCellDoor& self);
// The unlock by hand; true when it happened.
bool cellDoorUnlock(objCellDoor& self);

struct objDestroyedDoor : vm::Instance {
    VM_CLASS(objDestroyedDoor, vm::Instance)
    double broke = 0;  // 1 once its splinters have flown
    VM_FIELDS(broke)
    void create() override;
    void step() override;
};
struct objDoorDebris : vm::Instance {
    VM_CLASS(objDoorDebris, vm::Instance)
    double dir_add = 0;  // spin sense
    VM_FIELDS(dir_add)
    void create() override;
    void step() override;
};

// ---- the hospital's keycard door and the office door torn off by the van

struct objLockedDoor : vm::Instance {
    VM_CLASS(objLockedDoor, vm::Instance)
    double swingspeed = 0, swinger = 0, swingdir = 0;
    VM_FIELDS(swingspeed, swinger, swingdir)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
};
void scrXboxHospitalDoor(objLockedDoor& self);
// The keycard unlock by the hospital walker; true when it happened.
bool lockedDoorUnlock(objLockedDoor& self);

struct objOfficeDoor : vm::Instance {
    VM_CLASS(objOfficeDoor, vm::Instance)
    void create() override;
    void step() override;
};

// The combat objects: the weapon index and its tables, weapons on the floor and in flight, bullets of both
// sides, corpses, blood and gore particles, and the execution objects that play a finishing move.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"
#include "player/player.hpp"

struct objEnemy;

// ---- the weapon index
// 0 to 25 carried weapons, 26 no weapon, 27 + kind for the throwables (0 to 6), 34 the bodyguards' swords
// (carried as throwable kind 7), -123 unarmed.

inline constexpr int kUnarmed = -123;
inline constexpr int kWeaponCount = 35;  // frames of the floor sheet, indexes 0 to 34

// The index of the weapon a carrier holds, by its sprite: the player's walk and attack sprites, the enemies',
// police officers' and waiters' sprites and the human shield's; an idle pose yields a random index 0 to 6 on
// every call; any other sprite -123. sprPWalkThrow gives 27 + the asker's `throwindex`.
int scrCurrentWeaponExt(const vm::Instance& self, vm::SpriteId sprite);
// The index of the current player's weapon by its sprite: the player's own walk and attack sprites only;
// -123 for every other sprite, and when there is no player.
int scrCurrentWeapon();
// Run for the floor weapon the player picks up: the player takes the weapon's walk sprite (a throwable's
// kind for frames above 26) and the index is marked in `global.flexibility`.
void scrGetWeapon(const vm::Instance& self, objPlayer& player);
// The player's walk sprite for the weapons the throat attack takes; sprPWalkUnarmed for any other index.
vm::SpriteId scrIndexToWeapon(int index);
// Sets `ammo` by walk sprite (silenced pistol 12, MP5 32, shotgun 6, double barrel 2, M16 20) and returns 0;
// any other sprite leaves it.
double scrGetAmmo(double& ammo, vm::SpriteId sprite);
// Sets `ammo` by weapon index (the guns' magazines); any other index leaves it.
void scrGunIndexGetAmmo(double& ammo, int index);
// True for the fifteen melee swings.
bool scrIsSwinging(vm::SpriteId sprite);
// The rounds a floor weapon of this index holds when it is made.
double floorWeaponAmmo(int index);
// Whether the random floor weapon may be this index with the unlocks of `global.newgun`.
bool floorRollAllows(int index);

// ---- floor weapons

// A weapon lying on the floor; its frame is its weapon index. A plain one rolls its weapon at creation. A
// creator that puts a weapon of its own choosing into a plain one sets `given`, so that it is kept as it is.
struct objWeapon : vm::Instance {
    VM_CLASS(objWeapon, vm::Instance)
    double ammo = 0;
    double dir = 0;    // glint phase, degrees
    double given = 0;  // 1 when its creator chose the weapon
    VM_FIELDS(ammo, dir, given)
    void create() override;
    void draw() override;
};

// A floor weapon whose weapon is fixed by whoever places or makes it.
struct objSpecificWeapon : objWeapon {
    VM_CLASS(objSpecificWeapon, objWeapon)
    void create() override;
    void step() override;
};

// Makes a plain floor weapon holding a weapon chosen by its maker.
objWeapon* placeFloorWeapon(double x, double y, double frame, double ammo);

// After a snapshot load, for the room controller: every plain floor weapon that still holds its own roll is
// replaced by a new one that rolls again; weapons given by their makers and fixed weapons stay as they are.
void scrRerollFloorWeapons();

// The fire-axe case: frame 0 full, 1 empty. A player walking up to it gets the axe on the floor.
struct objFireAxe : vm::Instance {
    VM_CLASS(objFireAxe, vm::Instance)
    void create() override;
    void step() override;
};

// The golf bag: frame 0 full, 1 empty. A pull of the left trigger at a full bag puts a club in the hands.
struct objGolfBag : vm::Instance {
    VM_CLASS(objGolfBag, vm::Instance)
    double dir = 90;  // glint phase
    PRESS_LATCHES
    VM_FIELDS(dir, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void globalMouseReleased(int button) override;
};
void scrXboxGolfbag(objGolfBag& self);
// The player takes the club when the bag is full and a player touches it; true when it did.
bool golfBagTake(objGolfBag& self);

// ---- weapons in flight

// A weapon thrown or dropped: it spins, slows down, bounces off walls and doors, shatters glass, hurts
// while its speed is above 2.5, and rests as a floor weapon.
struct objWeaponThrow : vm::Instance {
    VM_CLASS(objWeaponThrow, vm::Instance)
    double ammo = 0;
    double angle = 0;   // drawn rotation
    double diradd = 1;  // spin sense
    double left = 1;    // vertical mirror
    double bounce = 0;  // 1 after the first bounce off a wall, gate or door
    double enemy = 0;   // 1 when it was knocked out of an enemy's hands by a thrown weapon
    double hits = 0;
    VM_FIELDS(ammo, angle, diradd, left, bounce, enemy, hits)
    void create() override;
    void step() override;
    void draw() override;
};

// Turns a flying object back off a wall by the side it meets (both parts at a corner met head-on), from where
// it stood before this frame's motion, keeping `keep` of its speed, with the wall sound.
void bounceOffWall(vm::Instance& self, const vm::Instance& wall, double keep);
// Above this speed a weapon in flight hurts.
inline constexpr double kHurtingSpeed = 2.5;

// Makes a weapon in flight of weapon index `frame` with its rounds, moving at `speed` along `direction`.
objWeaponThrow* throwWeapon(double x, double y, double frame, double ammo, double direction, double speed);

// The cut kill of `victim` by a thrown blade `projectile` (its direction is the blow's): blood, a corpse,
// the points, the victim's weapon flying out; the victim and the blade are removed.
void scrKnifeThrowHits(objEnemy& victim, vm::Instance& projectile);
// The glass shatter: 24 shards fly off the side the projectile is going to, the panel breaks and, with
// `sound`, a glass sound plays unless one is playing.
void scrShatterGlass(const vm::Instance& projectile, vm::Instance& panel, bool sound = true);

// ---- throwables and throwing knives

// A throwable in flight; its frame is its kind (weapon index - 27: scissors, bottle, can, brick, star, hammer,
// dart, the bodyguards' swords). Each kind has its own rule for the enemies it meets while fast; at rest it
// is a floor weapon again.
struct objThrowingWeapon : vm::Instance {
    VM_CLASS(objThrowingWeapon, vm::Instance)
    double ammo = 0;
    double angle = 0;   // drawn rotation
    double diradd = 1;  // spin sense
    double left = 1;    // vertical mirror
    double bounce = 0;  // 1 after the first bounce
    double hits = 0;    // enemies killed by the blunt rule
    VM_FIELDS(ammo, angle, diradd, left, bounce, hits)
    void create() override;
    void step() override;
    void draw() override;
};

// The second character's knife: it kills every enemy but dogs and fat men while it moves, sticks in walls,
// spins off doors, and is picked up again once it lies still.
struct objThrowingKnife : vm::Instance {
    VM_CLASS(objThrowingKnife, vm::Instance)
    double bounced = 0;  // 1 after a door sent it spinning
    double dir_add = 1;  // spin sense
    VM_FIELDS(bounced, dir_add)
    void create() override;
    void step() override;
    void draw() override;
};

// The shards of a bottle broken on a wall: baked into the floor in their first step.
struct objBrokenBottle : vm::Instance {
    VM_CLASS(objBrokenBottle, vm::Instance)
    void create() override;
    void step() override;
};

// ---- fire and boiling water

// A droplet of boiling water from the pot's swing: it flies `dist` px and kills the first enemy it touches.
struct objPWater : vm::Instance {
    VM_CLASS(objPWater, vm::Instance)
    double dist = 0;  // pixels left to fly
    VM_FIELDS(dist)
    void create() override;
    void step() override;
};

// A thrown bottle of fuel: it bursts into a fire where it hits a wall, slows to 3 or has flown `limit` px.
struct objMolotov : vm::Instance {
    VM_CLASS(objMolotov, vm::Instance)
    double limit = 0;  // set by the thrower
    double dist = 0;   // flown so far
    VM_FIELDS(limit, dist)
    void create() override;
    void step() override;
};

// The fire where a bottle burst: it sets ablaze every enemy but the fat man and the combat player who walk
// into it, for the rest of the room.
struct objBottleExplosion : vm::Instance {
    VM_CLASS(objBottleExplosion, vm::Instance)
    double index = 0;  // frame of the lasting flames
    VM_FIELDS(index)
    void create() override;
    void step() override;
    void draw() override;
};

// A flame that flies off, yellows as it burns and is gone at the end of its animation.
struct objFlameParticle : vm::Instance {
    VM_CLASS(objFlameParticle, vm::Instance)
    double images = 1;  // frames of its sprite
    VM_FIELDS(images)
    void create() override;
    void step() override;
    void animationEnd() override;
};

// A spent casing thrown out of a gun, and a police cap knocked off: they slide to rest and lie there.
struct objShell : vm::Instance {
    VM_CLASS(objShell, vm::Instance)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void create() override;
    void step() override;
};
// An empty magazine dropped in a reload: a casing of its own look.
struct objClip : objShell {
    VM_CLASS(objClip, objShell)
    void create() override;
};
struct objPoliceHat : vm::Instance {
    VM_CLASS(objPoliceHat, vm::Instance)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void create() override;
    void step() override;
};

// ---- bullets

// A bullet of the player's side. The targets decide the hits; the bullet meets the world.
struct objBullet : vm::Instance {
    VM_CLASS(objBullet, vm::Instance)
    double caliber = 0;  // 1 flies on through what it hurts
    double passed = 0;   // 1 once it has gone through a soft wall
    double dirx = 0, diry = 0;  // 16 px back from where it first met a soft wall
    double startx = 0, starty = 0;
    double swat = 0;  // fired by a swat officer: its kills score nothing
    VM_FIELDS(caliber, passed, dirx, diry, startx, starty, swat)
    void create() override;
    void step() override;
    void endStep() override;
};

// A bullet of the enemies' side.
struct objEBullet : vm::Instance {
    VM_CLASS(objEBullet, vm::Instance)
    void create() override;
    void step() override;
    void endStep() override;
};

// The bullets of `kind` inside `body` grown by half (a burst that hits at once hits together), each blowing
// a puff of blood mist back along its flight; the mist turns with the bullet when `turned`.
std::vector<vm::Instance*> bulletsInBody(vm::Instance& body, vm::ObjectType kind, bool turned);

// The flash and puff of an impact.
struct objHit : vm::Instance {
    VM_CLASS(objHit, vm::Instance)
    void create() override;
    void animationEnd() override;
};
struct objSmokeHit : vm::Instance {
    VM_CLASS(objSmokeHit, vm::Instance)
    void create() override;
    void animationEnd() override;
};

// The push a bullet of either side moving by (h, v) per frame gives a door: a fifth of its speed across the
// leaf, the way a walker coming from there would turn it.
double bulletDoorPush(const vm::Instance& door, double h, double v);

// ---- corpses

// A corpse: its sprite is the kind of death and its frame the pose. It slides to rest, bleeds once, plays
// the death animation of a few kinds and bakes into the corpse floor.
struct objDeadBody : vm::Instance {
    VM_CLASS(objDeadBody, vm::Instance)
    double bled = 0;     // 1 once it has made its rest blood
    double wait = 500;   // frames before it may bake
    double life = 0;     // frames of the death animation of the special kinds
    double length = 0;   // the pool distance of shot corpses
    double dir = 0;      // the throat's squirt angle
    double stage = 0;    // special kinds: 1 after their first step, 2 after their one-off burst
    double baking = 0;   // 1 once it tries to bake every step
    VM_FIELDS(bled, wait, life, length, dir, stage, baking)
    void create() override;
    void step() override;
    void draw() override;
};

// The burnt corpse of a burning man, lying at his last heading: it lies where he fell and never bleeds.
struct objDeadBurning : vm::Instance {
    VM_CLASS(objDeadBurning, vm::Instance)
    void create() override;
};

// Placed corpses that never change.
struct objEmployeeDead : vm::Instance {
    VM_CLASS(objEmployeeDead, vm::Instance)
    void create() override;
};
struct objEmployeeDeadWall : vm::Instance {
    VM_CLASS(objEmployeeDeadWall, vm::Instance)
    void create() override;
};

// Makes a corpse with its death sprite and pose, thrown along `direction` at `speed` and lying at `angle`.
objDeadBody* makeCorpse(double x, double y, vm::SpriteId sprite, double frame, double angle, double direction,
                        double speed);

// ---- blood, gore and debris
// A particle is made and forgotten: its maker sets its motion and look, and it moves, rests and then
// vanishes, stays, or bakes into a floor surface.

#define GORE_KIND(T)          \
    VM_CLASS(T, vm::Instance) \
    void create() override;

struct objBloodDrop : vm::Instance {
    GORE_KIND(objBloodDrop)
    void step() override;
    void draw() override;
};
struct objBloodSplat : vm::Instance {
    GORE_KIND(objBloodSplat)
    double advancespeed = 0;
    VM_FIELDS(advancespeed)
    void step() override;
};
struct objBloodDrop2 : vm::Instance {
    GORE_KIND(objBloodDrop2)
    double wait = 2, speedlimit = 0;
    VM_FIELDS(wait, speedlimit)
    void step() override;
};
struct objBloodSplat2 : vm::Instance {
    GORE_KIND(objBloodSplat2)
    double addspeed = 0;
    VM_FIELDS(addspeed)
    void step() override;
};
struct objBloodPool : vm::Instance {
    GORE_KIND(objBloodPool)
    void animationEnd() override;
    void roomEnd() override;
};
struct objBloodSquirt : vm::Instance {
    GORE_KIND(objBloodSquirt)
    void step() override;
    void animationEnd() override;
};
struct objBloodHit : vm::Instance {
    GORE_KIND(objBloodHit)
    void step() override;
    void animationEnd() override;
};
struct objBloodCut : vm::Instance {
    GORE_KIND(objBloodCut)
    void step() override;
    void animationEnd() override;
};
struct objBloodSmoke2 : vm::Instance {
    GORE_KIND(objBloodSmoke2)
    void step() override;
    void animationEnd() override;
};
struct objBodyPart : vm::Instance {
    GORE_KIND(objBodyPart)
    double rotspeed = 1;  // spin sense
    double bled = 0;
    double wait = 100;
    VM_FIELDS(rotspeed, bled, wait)
    void step() override;
    void draw() override;
};
struct objBrains : vm::Instance {
    GORE_KIND(objBrains)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void step() override;
    void draw() override;
};
// The sliding brain pieces, brain chunks and guts: they slide `dist` px, burst into drops where they stop,
// wait, and bake once the room holds no pool.
struct objBrains2 : vm::Instance {
    GORE_KIND(objBrains2)
    double dist = 0, wait = 0, stopped = 0;
    VM_FIELDS(dist, wait, stopped)
    void step() override;
    void draw() override;
};
struct objBrainChunk2 : vm::Instance {
    GORE_KIND(objBrainChunk2)
    double dist = 0, wait = 0, stopped = 0;
    VM_FIELDS(dist, wait, stopped)
    void step() override;
    void draw() override;
};
struct objGuts2 : vm::Instance {
    GORE_KIND(objGuts2)
    double dist = 0, wait = 0, stopped = 0, diradd = 1;
    VM_FIELDS(dist, wait, stopped, diradd)
    void step() override;
    void draw() override;
};
struct objDebris : vm::Instance {
    GORE_KIND(objDebris)
    double rotspeed = 0, startspeed = 0;
    VM_FIELDS(rotspeed, startspeed)
    void step() override;
    void draw() override;
};
struct objShard : vm::Instance {
    GORE_KIND(objShard)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void step() override;
    void draw() override;
};
struct objTinyShard : vm::Instance {
    GORE_KIND(objTinyShard)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void step() override;
    void draw() override;
};
struct objSpark1 : vm::Instance {
    GORE_KIND(objSpark1)
    void animationEnd() override;
};
struct objSpark2 : vm::Instance {
    GORE_KIND(objSpark2)
    double life = 0;
    VM_FIELDS(life)
    void step() override;
};
struct objMaskDrop : vm::Instance {
    GORE_KIND(objMaskDrop)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void step() override;
    void draw() override;
};
struct objMCHelmet : vm::Instance {
    GORE_KIND(objMCHelmet)
    double rotspeed = 0;
    VM_FIELDS(rotspeed)
    void step() override;
    void draw() override;
};
struct objWaterPuddle : vm::Instance {
    GORE_KIND(objWaterPuddle)
    void step() override;
};
struct objWetSpot : vm::Instance {
    GORE_KIND(objWetSpot)
    void step() override;
};

// Short puffs that play their animation once, and marks that stay.
struct objBloodSmoke : vm::Instance {
    GORE_KIND(objBloodSmoke)
    void animationEnd() override;
};
struct objSteam : vm::Instance {
    GORE_KIND(objSteam)
    void animationEnd() override;
};
struct objSkinPiece2 : vm::Instance {
    GORE_KIND(objSkinPiece2)
    void draw() override;
};
struct objBulletHit : vm::Instance {
    GORE_KIND(objBulletHit)
};

// Bakes a settled particle into a floor surface: with baking off it is only removed; with baking on it
// waits (false) while the surface is missing, so that nothing is drawn into a surface that is not there.
bool bakeOrWait(vm::Instance& self, int surface, bool shadow);

// The extra gore of mask 22, at every kill of the matching kind (x, y the victim, dir the reverse of the
// killing direction); nothing without that mask.
void scrGoreBash(double x, double y, double dir, bool brains, bool skin);
void scrGoreCut(double x, double y, double dir, bool guts);
void scrGoreShot(double x, double y, double dir, double hitx, double hity, bool head);
void scrGoreShotgun(double x, double y, double dir, bool skin, double skinx, double skiny, double skindir,
                    bool brains, bool guts);

// ---- the execution frame
// An execution object plays a finishing move in place of both the player and the victim: its creator makes
// it at the victim's place with the victim's angle and removes the victim and the player in the same step;
// it runs its animation, fires its event frames once each, and at its end leaves the pool and the corpse,
// makes the player again and scores. Each kind is its own object type under objPlayer; what tells the kinds
// apart is their ExecutionKind, built field by field.

struct objExecution;
struct objDeadBody;

// The reflected fields of a shared base that is not an object type of its own, for the kinds built on it.
#define COMBAT_FIELD_OF_(m) t.template add<::vm::Instance, FieldOwner>(#m, &FieldOwner::m);
#define COMBAT_FIELDS_OF(Owner, ...)                           \
    template <class FieldOwner = Owner>                        \
    static void reflectShared(::vm::FieldTable& t) {           \
        VM_FOR_EACH(COMBAT_FIELD_OF_, __VA_ARGS__)             \
    }

// n blood particles at `dist` px from the object along its angle + `along`, each point jittered by up to a
// pixel; n is `count` + random(`extra`) cut to its whole part.
struct BloodAt {
    int count = 0;
    double extra = 0;
    double dist = 0, along = 0;
};

// One event frame: fires on the step at which the frame first reaches `frame`.
struct ExecutionStage {
    double frame = 0;
    bool cut = false;                 // one of the two cut sounds
    std::vector<vm::SoundId> sounds;  // played after the cut sound
    double shake = 0;                 // 0 leaves the shake alone
    BloodAt squirts;                  // objBloodSquirt, each keeping its own random turn unless `turns`
    bool turns = false;
    double turnFrom = 0, turnSpread = 0;  // squirt turn: angle + turnFrom + random(turnSpread)
    BloodAt smokes;                   // objBloodSmoke thrown off at random(3) px a frame
    double puffRing = -1;             // 8 puffs on a ring of this radius 8 px ahead; below 0 none
    void (*extra)(objExecution&) = nullptr;  // what only this kind does
};

enum class VictimLayer {
    None,      // the own animation shows the victim
    Hurt,      // at `hurtindex`, started by each event frame and run up to `targetindex`
    OwnFrame,  // at the object's own frame
    Follows,   // at `hurtindex`, which follows the own frame up to `followUpTo` and then stays
    Stepped,   // at `hurtindex`, moved only by the kind's own step
};
// While global.maskon is 1, while its own maskon is 1, never, always.
enum class MaskDraw { Worn, Own, Never, Always };
enum class PushOut { Out, StopShort, None };  // out of solids / up to the first solid / not moved

struct ExecutionKind {
    const char* name = "";            // the object type's name, for messages
    vm::SpriteId sprite;              // the own animation
    double startFrame = 0, frameSpeed = 0.15, endFrame = 0;
    std::vector<ExecutionStage> stages;
    VictimLayer layer = VictimLayer::None;
    vm::SpriteId victim;
    double hurtSpeed = 0.2;           // Hurt: the victim layer's climb per drawn frame
    double followUpTo = 0;
    bool lightDisc = false;           // bare-handed kinds light the floor under them
    bool camera = false;              // the view follows the object
    MaskDraw mask = MaskDraw::Worn;
    double pool = -1;                 // the pool's distance ahead; below 0 none
    vm::SpriteId corpse;
    vm::SpriteId policePose, policeCorpse;  // the pose a police victim gets, and its corpse
    double corpseFrame = 0;
    int corpseFrames = 1;             // above 1: frame corpseFrame + floor(random(corpseFrames))
    double corpseSpeed = 0;           // animation speed of an animated corpse
    bool mirrored = true;             // the corpse keeps its random vertical mirror
    bool secondCharacter = false;     // re-creates the second character with his knife count
    vm::SpriteId walk;                // the re-created player's sprite; none keeps the one it starts with
    bool bagBack = false;             // sprPWalkBag when `bag` is 1
    double throwindex = -1;           // the throwable handed back; below 0 none
    double reload = 30;
    PushOut push = PushOut::Out;
    double pushDistance = 16;
    bool scores = true;               // false: no popup, score, combo, kill or label
    double fixedPoints = 0, multipliedPoints = 0, killPoints = 0;  // A, M, K
    const char* label = "Execution";  // null: none
    void (*onCreate)(objExecution&) = nullptr;
    void (*onStep)(objExecution&) = nullptr;                              // after the stages
    void (*beforeEnd)(objExecution&) = nullptr;
    void (*afterEnd)(objExecution&, objDeadBody&, objPlayer&) = nullptr;  // corpse and player made
};

// Not an object type of its own: each kind below registers under objPlayer, and this is the code they share.
struct objExecution : objPlayer {
    double bled = 0;         // event stages fired
    double hurtindex = 0;    // frame of the victim layer
    double targetindex = 0;  // frame up to which the victim layer runs
    vm::SpriteId bottom;     // the victim layer's sprite, where a kind takes it from a field
    double bag = 0;          // 1 when the player held the bag, which he gets back
    double kill = 200, bold = 400;
    COMBAT_FIELDS_OF(objExecution, bled, hurtindex, targetindex, bottom, bag, kill, bold)
    virtual const ExecutionKind& kind() const = 0;
    void create() override;
    void step() override;
    void draw() override;
    // The end: pool, corpse, the player back on his feet, the popup, the score, the combo and the label.
    virtual void finish();
};

#define EXECUTION_KIND(T)                                                     \
    struct T : objExecution {                                                 \
        VM_CLASS(T, objExecution)                                             \
        static void reflectFields(::vm::FieldTable& t) { reflectShared(t); } \
        const ExecutionKind& kind() const override;                           \
    };

// The automatic kinds: the animation runs by itself once begun.
EXECUTION_KIND(objPKnifeKill)
EXECUTION_KIND(objPMacheteKill)
EXECUTION_KIND(objPBoilingPotKill)
EXECUTION_KIND(objPSledgeKill)
EXECUTION_KIND(objPAxeKill)
EXECUTION_KIND(objPSwordKill)
EXECUTION_KIND(objPBrokenPoolKill)
EXECUTION_KIND(objPPoolKill)
EXECUTION_KIND(objPDrillKill)
EXECUTION_KIND(objPScissorKill)
EXECUTION_KIND(objPBottleKill)
EXECUTION_KIND(objPHammerKill)
EXECUTION_KIND(objPDartKill)
EXECUTION_KIND(objEnemyHeadKick)
EXECUTION_KIND(objPAttackSnap)
EXECUTION_KIND(objPAttackThroat)
EXECUTION_KIND(objMCKnifeKill)
EXECUTION_KIND(objMCStompKill)
EXECUTION_KIND(objPigButcherHeadbutt)

// The room's horizontal doors, unlocked when the cleaver boss is finished.
void unlockHorizontalDoors();

// The boss and story finishers that run by themselves. The bodyguard's beating leaves him alive: the player is
// up again from frame 33 while the beating plays on, and its end leaves the crawling bodyguard.
struct objPKillBodyguard : objExecution {
    VM_CLASS(objPKillBodyguard, objExecution)
    static void reflectFields(::vm::FieldTable& t) { reflectShared(t); }
    const ExecutionKind& kind() const override;
    void finish() override;
};
// The club brought down on the crawling cleaver boss: the doors open and the level is done, with no banner.
EXECUTION_KIND(objPClubBoss2)
// The club owner beaten to death; the level is done at the last blow, the score comes at the end.
struct objPKillOwner : objExecution {
    VM_CLASS(objPKillOwner, objExecution)
    double wait = 0;  // steps before the next blow may land
    static void reflectFields(::vm::FieldTable& t) {
        reflectShared(t);
        VM_FIELD_ONE_(wait)
    }
    const ExecutionKind& kind() const override;
};

// The row of an automatic kind by its object type; null for any other type.
const ExecutionKind* automaticKind(vm::ObjectType t);

// The blood of an execution: squirts and smokes at a point ahead of it.
void executionSquirts(const objExecution& self, const BloodAt& at, bool turns, double turnFrom, double turnSpread);
void executionSmokes(const objExecution& self, const BloodAt& at);

// ---- executions driven by presses
// The player strikes each blow with the execution press (the right trigger rising above 100); a press that
// comes while a blow still plays is used up.

// The bash kinds: a count of blows rolled at creation (`energie`), then the final press, which ends the kind
// in its own step. Not an object type of its own: each kind registers under objPlayer.
struct objBashExecution : objPlayer {
    PRESS_LATCHES
    COMBAT_FIELDS_OF(objBashExecution, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
    // A press: a blow once the last one has played out, the final blow when the count is spent.
    void strike();
    // Whether mask 2 makes the first press the last, and whether the mask is drawn whatever its own maskon.
    virtual bool maskTwoShortens() const = 0;
    virtual bool maskAlways() const = 0;
    // What the final press leaves: corpse, score, the player up again.
    virtual void finalBlow() = 0;
};
#define BASH_KIND(T)                                                          \
    struct T : objBashExecution {                                             \
        VM_CLASS(T, objBashExecution)                                         \
        static void reflectFields(::vm::FieldTable& t) { reflectShared(t); } \
        void create() override;                                               \
        void finalBlow() override;                                            \
        bool maskTwoShortens() const override;                                \
        bool maskAlways() const override;                                     \
    };
// Any finish without a matching weapon.
BASH_KIND(objEnemyBash)
// The crawling bodyguard's end, and the alley hobo's bare-handed one, which ends the level.
BASH_KIND(objPBodyguardBash)
BASH_KIND(objPHoboBash)

// The ladder kinds: each accepted press sends the victim one rung up its ladder; the top rung ends it.
struct objLadderExecution : objPlayer {
    double hurtindex = 0, targetindex = 0;
    vm::SpriteId bottom;  // the victim layer
    PRESS_LATCHES
    COMBAT_FIELDS_OF(objLadderExecution, hurtindex, targetindex, bottom, PRESS_LATCH_FIELDS)
    struct Ladder {
        std::vector<double> rungs;
        double shake = 4;      // 0 leaves the shake alone
        bool topBurst = true;  // the last rung throws more blood
        bool camera = false;
        bool pointer = false;  // struck by the left pointer press at any time instead of the trigger
        bool maskTwoShortcut = false;  // with mask 2 the first press sends the victim to the last rung
        MaskDraw mask = MaskDraw::Worn;
        bool secondCharacter = false;
        bool scores = true;
        double fixedPoints = 600, multipliedPoints = 400, killPoints = 600;
        const char* label = "Execution";  // null: none
        vm::SpriteId corpse;                // none: the victim layer
        double corpseFrame = 11;
    };
    virtual const Ladder& ladder() const = 0;
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // The walk sprite the player is given back, and anything the kind hands over to him.
    virtual void handBack(objPlayer& p) const = 0;
    // What the kind's end does besides: the level ends, the doors open.
    virtual void ended() const {}
    // One press of the execution input: a blow when the last one has played out.
    void strike();
};
#define LADDER_KIND(T)                                                                  \
    struct T : objLadderExecution {                                                     \
        VM_CLASS(T, objLadderExecution)                                                 \
        static void reflectFields(::vm::FieldTable& t) { reflectShared(t); }           \
        void create() override;                                                         \
        const Ladder& ladder() const override;                                          \
        void handBack(objPlayer& p) const override;                                     \
    };
LADDER_KIND(objPBluntKill)
LADDER_KIND(objPBrickKill)
LADDER_KIND(objMCChopKill)
// A ladder kind whose end does more than the player's hand-over: the level ends, the doors open.
#define LADDER_KIND_ENDING(T)                                                           \
    struct T : objLadderExecution {                                                     \
        VM_CLASS(T, objLadderExecution)                                                 \
        static void reflectFields(::vm::FieldTable& t) { reflectShared(t); }           \
        void create() override;                                                         \
        const Ladder& ladder() const override;                                          \
        void handBack(objPlayer& p) const override;                                     \
        void ended() const override;                                                    \
    };
// The alley hobo finished with the bat: one press, and the level ends.
LADDER_KIND_ENDING(objPHoboBlunt)
// Two kinds that no encounter makes, struck with the pointer: a bodyguard clubbed, and the cleaver boss
// beaten on the floor (which opens the doors and ends the level).
LADDER_KIND(objPBodyguardBlunt)
LADDER_KIND_ENDING(objPBashBoss2)
// The pig-butcher's blunt kill, struck with the pointer; nothing makes it.
LADDER_KIND(objPigButcherKill)

// The walk sprite objPBluntKill hands back for its pose; sprPWalkUnarmed for another pose.
vm::SpriteId bluntWalkSprite(vm::SpriteId pose);

// ---- the finishing chooser

// The finish action of the combat player: a throat attack on a standing enemy right ahead, a human shield
// taken from a knocked-out enemy, or the execution of a knocked-out enemy, in that order.
void scrKillShield(objPlayer& self);
// The throat attack, the chooser's first step; true when it began.
bool scrThroatEnemy(objPlayer& self);
// The execution kind for a held weapon (a throwable by the caller's `throwindex`); marks the kind's used-kill
// flag. No match gives objEnemyBash with `barehanded`.
struct KillChoice {
    vm::ObjectType kind;
    bool barehanded = false;
};
KillChoice scrGetKill(const objPlayer& self, vm::SpriteId sprite);
// The second character's finish: one of his three executions at random.
void scrMCKill(objPlayer& self);

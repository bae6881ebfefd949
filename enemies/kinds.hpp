// The enemy kinds the rooms place: the five armed kinds, the idle men who wake, the dogs, the fat man and
// the hidden rifleman, the crawler, the burning man, the waiters and the people who never fight.
//
// Every kind of the family derives from objEnemy and keeps its fields, its alert states and, unless it says
// otherwise, its bullet handler. The kinds outside the family (the rifleman, crawler, burning man, waiters,
// civilians) handle what reaches them themselves; none of them takes part in the exposure multiplier.
#pragma once

#include "enemies/enemies.hpp"

// ---- the armed kinds: each runs its own behaviour pair

// A walker with a club, pipe, knife or bat who patrols and charges; touching him while he is engaged kills.
struct objEnemyMelee : objEnemy {
    VM_CLASS(objEnemyMelee, objEnemy)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
// A melee guard who holds a post; every room start hands him a new melee weapon and empties `ammo`.
struct objEnemyMeleeStationary : objEnemy {
    VM_CLASS(objEnemyMeleeStationary, objEnemy)
    void create() override;
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
// A gunman who walks along the walls.
struct objEnemyMobile : objEnemy {
    VM_CLASS(objEnemyMobile, objEnemy)
    void create() override;
    void step() override;
    void draw() override;
};
// A gunman who patrols the room's axes.
struct objEnemyPatrol : objEnemy {
    VM_CLASS(objEnemyPatrol, objEnemy)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
// A gunman at a post; standing idle he turns his mask (image_angle) a right angle now and then.
struct objEnemyStationary : objEnemy {
    VM_CLASS(objEnemyStationary, objEnemy)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};

// ---- idle men: each looks for the player at intervals and, seeing him, is replaced by a fighting man

// The fields every idle kind carries. `on` is set by a heard shot in the two hotel rooms.
#define IDLE_KIND(T)                  \
    struct T : objEnemyIdle {         \
        VM_CLASS(T, objEnemyIdle)     \
        double on = 0;                \
        vm::ObjectType type_;         \
        static void reflectFields(vm::FieldTable& t) {                  \
            t.add<ReflectBase, Self>("on", &Self::on);                  \
            t.add<ReflectBase, Self>("type", &Self::type_);             \
        }                             \
        void create() override;       \
        void alarmEvent(int n) override; \
        void step() override;         \
        void animationEnd() override; \
        void draw() override;         \
    };
IDLE_KIND(objEnemyDrink)
IDLE_KIND(objEnemyIdleGuard)
IDLE_KIND(objEnemyIdlePee)
IDLE_KIND(objEnemyIdleSmoke)
IDLE_KIND(objEnemyPhone)
IDLE_KIND(objEnemySit)
IDLE_KIND(objEnemySitDrink)
#undef IDLE_KIND

// The taunting smoker beside a victim in a shop room, and its code-less companions.
struct objETauntSmoke : vm::Instance {
    VM_CLASS(objETauntSmoke, vm::Instance)
    void create() override;
    void alarmEvent(int n) override;
    void animationEnd() override;
    void draw() override;
};
struct objETauntBat : vm::Instance {
    VM_CLASS(objETauntBat, vm::Instance)
};
struct objETauntChain : vm::Instance {
    VM_CLASS(objETauntChain, vm::Instance)
};
struct objETauntPipe : vm::Instance {
    VM_CLASS(objETauntPipe, vm::Instance)
};

// ---- dogs

// A dog walks the walls with the wall on its left, charges what it sees and bites what it runs into.
struct objDogPatrol : objEnemy {
    VM_CLASS(objDogPatrol, objEnemy)
    void create() override;
    void step() override;
    void roomStart() override;
    void draw() override;
};
// A dog eating the player's corpse (`master`); it walks on as a new dog when the eating ends.
struct objDogBite : vm::Instance {
    VM_CLASS(objDogBite, vm::Instance)
    vm::Id master;
    VM_FIELDS(master)
    void create() override;
    void animationEnd() override;
    void draw() override;
};

void scrDogInit(objEnemy& self);
void scrDogStep(objEnemy& self);
void scrDogSearch(objEnemy& self, double tx, double ty, double step);
int scrDogLook(objEnemy& self, double tx, double ty, double step);
bool scrDogCollision(const objEnemy& self, double x, double y);
void scrDogCharge(objEnemy& self, double tx, double ty, double ignored, double step);
void scrDogChase(objEnemy& self, vm::Path& path, double tx, double ty);
void scrDogChaseSearch(objEnemy& self, double tx, double ty, double step);

// ---- the fat man and the hidden rifleman

// The code-less parent of the men bullets only wound: they bleed to death, sooner the more they have taken.
struct objBleeder : objEnemy {
    VM_CLASS(objBleeder, objEnemy)
    double hits = 0;        // bullets taken
    double blood = 120;     // dies at 0 or below
    double wait = 0;        // frames to the next bleeding beat
    double shotgunned = 0;  // 1 once one hit counted more than 3 bullets
    VM_FIELDS(hits, blood, wait, shotgunned)
};

// The fat man, wounded only by bullets.
struct objEnemyFat : objBleeder {
    VM_CLASS(objEnemyFat, objBleeder)
    void create() override;
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
    void die();
};
// A rifleman crouched at a post: he rises while he sees the player, fires once risen, ducks out of sight.
// Its frame is its pose, 0 risen to 5 ducked.
struct objEHideM16 : vm::Instance {
    VM_CLASS(objEHideM16, vm::Instance)
    double dir = -1;  // the post's heading; below 0 until placed, then the heading it was placed with
    double alert = 1, reload = 20, shake = 0, energie = 0, ammo = 20;
    VM_FIELDS(dir, alert, reload, shake, energie, ammo)
    void create() override;
    void step() override;
    void draw() override;
};

// ---- crawler, burning man, waiters

// A blunt kill's survivor dragging himself along; only the combat player's neck snap ends him.
struct objECrawl : vm::Instance {
    VM_CLASS(objECrawl, vm::Instance)
    void create() override;
    void step() override;
};
// An enemy set alight: he runs blind for 200 frames and falls as a burnt corpse.
struct objBurningGuy : vm::Instance {
    VM_CLASS(objBurningGuy, vm::Instance)
    double diradd = 0;
    VM_FIELDS(diradd)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
};
// A waiter carrying wine or food who, seeing the player, drops it and fires an Uzi from where he stands.
struct objWaiter : vm::Instance {
    VM_CLASS(objWaiter, vm::Instance)
    double ammo = 30, checkreload = 10, reload = 12, energie = 0;
    VM_FIELDS(ammo, checkreload, reload, energie)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
};
// The same waiter standing where he was placed, each shot with its own sound.
struct objWaiterStationary : objWaiter {
    VM_CLASS(objWaiterStationary, objWaiter)
    void create() override;
    void alarmEvent(int n) override;
};

// ---- people who never fight

// Office employees and workers: they wander, freeze when they notice the player and back away from him.
// Their common parent carries the behaviour; the two differ in what alarms them, doors, corpse and legs.
struct objBystander : vm::Instance {
    VM_CLASS(objBystander, vm::Instance)
    double checkreload = 0, alert = 0, light = 0;
    VM_FIELDS(checkreload, alert, light)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
};
struct objEmployee : objBystander {
    VM_CLASS(objEmployee, objBystander)
};
struct objWorker : objBystander {
    VM_CLASS(objWorker, objBystander)
};
// A train passenger; one of them holds the briefcase.
struct objESubwayStatic : vm::Instance {
    VM_CLASS(objESubwayStatic, vm::Instance)
    double alert = 0;
    VM_FIELDS(alert)
    void create() override;
    void step() override;
    void draw() override;
};
// A knocked-down passenger: it lies out its wait and gets up a passenger turned toward the player.
struct objSubwayKnockedOut : vm::Instance {
    VM_CLASS(objSubwayKnockedOut, vm::Instance)
    double reload = 0, angle = 0;
    VM_FIELDS(reload, angle)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
// The hotel targets: the sprite is the state (idle, giving up, dead); the body stays where it fell.
struct objHotelTarget : vm::Instance {
    VM_CLASS(objHotelTarget, vm::Instance)
    double energie = 0;
    VM_FIELDS(energie)
    void create() override;
    void step() override;
};
struct objFatmanEating : objHotelTarget {
    VM_CLASS(objFatmanEating, objHotelTarget)
};
struct objFatmanTelephone : objHotelTarget {
    VM_CLASS(objFatmanTelephone, objHotelTarget)
};
struct objFatmanShit : objHotelTarget {
    VM_CLASS(objFatmanShit, objHotelTarget)
};
// Whether a hotel target still lives: it shows its idle or giving-up sprite.
bool fatmanAlive(const vm::Instance& target);

// ---- police: each kind is the police twin of a plain kind, carrying the M16, the shotgun or the nightstick

// The random walker. Placed with the M16 it may swap it for the shotgun at room start; knocked down, every
// police kind gets up as an unarmed objPolice, which re-arms with a police weapon only.
struct objPolice : objEnemy {
    VM_CLASS(objPolice, objEnemy)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
// The patrolling gunman; seeing the player through glass he runs a route toward him rather than fire.
struct objPolicePatrol : objPolice {
    VM_CLASS(objPolicePatrol, objPolice)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
// The standing gunman; unlike his plain twin he answers a heard shot.
struct objPoliceStationary : objPolice {
    VM_CLASS(objPoliceStationary, objPolice)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
// The two nightstick officers: one patrols, one stands.
struct objPoliceMelee : objPolice {
    VM_CLASS(objPoliceMelee, objPolice)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
struct objPoliceMeleeStationary : objPolice {
    VM_CLASS(objPoliceMeleeStationary, objPolice)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};

void scrPoliceRandomInit(objEnemy& self);
void scrPoliceRandomStep(objEnemy& self);
void scrPolicePatrolInit(objWalker& self);
void scrPolicePatrolStep(objWalker& self);
void scrPolicePatrolStep2(objWalker& self);
void scrPoliceStaticInit(objWalker& self);
void scrPoliceStaticStep(objWalker& self);
void scrPoliceMeleeInit(objWalker& self);
void scrPoliceMeleeStep(objWalker& self);
void scrPoliceMeleeStationaryInit(objWalker& self);
void scrPoliceMeleeStationaryStep(objWalker& self);
// An unarmed officer's re-arming: only the M16, the shotgun and the nightstick will do.
void scrPoliceGetWeapon(objWalker& self);

// The police inspector with his stun baton: no blow, throw or door hurts him; bullets make him bleed out.
struct objInspector : objBleeder {
    VM_CLASS(objInspector, objBleeder)
    double hat = 1;  // 1 until the cap has come off while dying
    VM_FIELDS(hat)
    void create() override;
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
void scrPInspectorInit(objWalker& self);
void scrPInspectorStep(objWalker& self);

// ---- the swat raid

// A surrendered enemy: he stands with his hands up until a bullet ends him.
struct objEGiveUp : objEnemy {
    VM_CLASS(objEGiveUp, objEnemy)
    void create() override;
    void alarmEvent(int) override {}
    void step() override {}
    void draw() override;
};
// A swat officer: bullets make him stumble and a blow knocks him down, nothing kills him. He hunts the
// player as a wall-following gunman and shoots down any enemy within reach.
struct objSwat : objWalker {
    VM_CLASS(objSwat, objWalker)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
// The officer who walks up to the locked door, signals, kicks it in and leads the raid in.
struct objSwatOpenDoor : vm::Instance {
    VM_CLASS(objSwatOpenDoor, vm::Instance)
    double state = 0;  // 0 waiting, 1 walking in, 2 signalling, 3 kicking, 4 entering
    double siren = 0;
    VM_FIELDS(state, siren)
    void create() override;
    void step() override;
    void roomEnd() override;
    void draw() override;
};
// Sends the raid's waves, two officers along the walls on either side each time.
struct objSwatSpawn : vm::Instance {
    VM_CLASS(objSwatSpawn, vm::Instance)
    double swats = 4;
    VM_FIELDS(swats)
    void create() override;
    void alarmEvent(int n) override;
};
// The van that brings four more officers once the level is done.
struct objSwatVan : vm::Instance {
    VM_CLASS(objSwatVan, vm::Instance)
    double spawn = 0;
    VM_FIELDS(spawn)
    void create() override;
    void step() override;
    void roomEnd() override;
};
// The sniper's laser: it sweeps the floor from beyond the windows and kills the player it touches.
struct objLaser : vm::Instance {
    VM_CLASS(objLaser, vm::Instance)
    double on = 0, stop = 0, ldir = 0, start_y = 0, dir = 0;
    VM_FIELDS(on, stop, ldir, start_y, dir)
    void create() override;
    void step() override;
    void draw() override;
};
// The dark overlay of the raid's floors, flickering slightly red.
struct objSwatFade : vm::Instance {
    VM_CLASS(objSwatFade, vm::Instance)
    void draw() override;
};
// A knocked-down officer: he lies out his wait and gets up engaged.
struct objSwatKnockedOut : vm::Instance {
    VM_CLASS(objSwatKnockedOut, vm::Instance)
    double reload = 0, angle = 0;
    VM_FIELDS(reload, angle)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
void scrESwatInit(objWalker& self);
void scrESwatStep(objWalker& self);
void scrSwatFollowWall(objWalker& self);
// Every enemy that can be hit gives up where he stands and drops his weapon at his feet.
void scrSurrenderAll(vm::Instance& asker);
// The enemies still to deal with: the family, surrendered ones included, and the bodies knocked down.
int scrEnemyCount();

// ---- the older kinds: each runs its whole behaviour in its own step, on the older looks and walks, with
// no re-engage delay, no pursuit and no search sprites

// The older random walker: a new gun and full rounds at every room start, a bullet handler of its own.
struct objEnemyOld : objEnemy {
    VM_CLASS(objEnemyOld, objEnemy)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void roomStart() override;
    void draw() override;
};
// Seeks a wall on its right and follows it until its first head-on wall or alert; then walks straight.
struct objEnemyMobileOld : objEnemy {
    VM_CLASS(objEnemyMobileOld, objEnemy)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void draw() override;
};
// Walks straight and turns left at walls until it is back on an axis.
struct objEnemyPatrolOld : objEnemy {
    VM_CLASS(objEnemyPatrolOld, objEnemy)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void draw() override;
};
// Stands at its post and walks back to it after every walk.
struct objEnemyStationaryOld : objEnemy {
    VM_CLASS(objEnemyStationaryOld, objEnemy)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
};
// The older melee walker and guard: a swing kills only 16 px ahead while it runs; every room start hands
// them a new melee weapon.
struct objEnemyMeleeOld : objEnemy {
    VM_CLASS(objEnemyMeleeOld, objEnemy)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
struct objEnemyMeleeStationaryOld : objEnemy {
    VM_CLASS(objEnemyMeleeStationaryOld, objEnemy)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};
// The older dog: it walks the walls on its left, barks when it first sees the player, and charges.
struct objDogPatrolOld : objEnemy {
    VM_CLASS(objDogPatrolOld, objEnemy)
    double gotowall = 0;  // 1: straight on until a wall is ahead; 0: along the wall on the left
    double add = 1;       // the sense an unfinished turn goes on in: +1 left, -1 right
    VM_FIELDS(gotowall, add)
    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void roomStart() override;
    void draw() override;
};

// The older look: every 31 frames, 220 px, the player on an open line engages, seen through glass or
// furniture alerts; a blocked line ends the engagement with a walk.
void scrSeePlayer(objWalker& self);
// The guard's look: no glass state.
void scrSeePlayerStationary(objWalker& self);
void scrChasePlayer(objWalker& self);    // a walk to near the player
void scrChaseWall(objWalker& self);      // a walk to near the chase point
void scrReturnToStart(objWalker& self);  // a walk back to the post
void scrDogChasePlayer(objWalker& self);

// The behaviour pairs of the enemy kinds: what each does while unaware and how it fights once engaged,
// built from the looks and behaviours of pursuit.cpp. Every step but the doctor's has one shape (kindStep);
// a Kind says how a pair fills it in.
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

using enemies::roundTo10;
bool onAxis(double a) { return std::fmod(a, 90) == 0; }
double distanceToPost(const objWalker& s) { return point_distance(s.x, s.y, s.startx, s.starty); }

// ---- initialisers

void commonInit(objWalker& s) {
    s.alert = 0;
    s.alertwait = -1;
    s.checkreload = random(30);
    s.my_path.clear();
    s.startx = s.x;
    s.starty = s.y;
    s.turn = 0;
    s.image_speed = 0;
    global._check = 1;
}

// reload, speed (below 0: unchanged), diradd (0: not set), whether startdir takes the heading.
void init(objWalker& s, double reload, double speed, double diradd, bool startdir) {
    commonInit(s);
    s.reload = reload;
    if (speed >= 0) s.speed = speed;
    if (diradd != 0) s.diradd = diradd;
    if (startdir) s.startdir = s.direction;
}

// ---- the shape of a kind's step

enum class Look { Gun, Melee };
enum class Fight { Gun, Melee };

struct Kind {
    bool setsAngle = true;       // angle takes the heading
    SpriteId disarmed;           // the sprite that means no weapon; none for a kind never disarmed
    bool disarmedForgets = false;  // a disarmed enemy drops to unaware
    void (*rearm)(objWalker&) = scrGoGetWeapon;
    SpriteId swingSprite;        // a blow of its own (none: the weapon's swing)
    double swingSpeed = 1;
    Look look = Look::Gun;
    bool countsFirst = false;    // counts the re-engage delay before testing it
    double searchSpeed = 0.2;    // animation speed of the search
    bool searchWalks = false;    // keeps walking its patrol while searching
    bool swingAnimation = false; // an unaware man standing in a swing plays it at full speed
    bool gunAnimation = false;   // animation speed from speed, then from the route
    bool movingAnimation = false;  // animation speed from speed while moving, then from the route
    bool routeAnimationLast = false;  // the route's animation set at the very end instead
    bool meleeAnimation = false; // animation speed set last, from speed while moving, then from the route
    void (*idle)(objWalker&) = nullptr;
    void (*noPlayer)(objWalker&) = nullptr;
    Fight fight = Fight::Gun;
    bool alertedChases = false;   // an alerted gunman runs a route to the player instead of aiming
    bool pursuesAsMelee = false;  // a pursuing gunman searches as the melee men do
    double reach = 18;
    bool tinted = false;
};

void gunAnimationFromRoute(objWalker& s) {
    if (s.path.running()) s.image_speed = s.path.speed * 0.1;
}

void meleeAnimation(objWalker& s) {
    if (double(s.speed) > 0) s.image_speed = double(s.speed) * 0.1;
    if (s.path.running()) s.image_speed = s.path.speed * 0.1;
}

void swing(objWalker& s, const Kind& k, const objPlayer& p) {
    if (s.reload > 0) {
        s.reload -= 1;
        return;
    }
    if (point_distance(s.x, s.y, p.x, p.y) >= k.reach) return;
    sound_play(choose({sndSwing1, sndSwing2}));
    if (k.swingSprite.valid()) {
        s.sprite_index = k.swingSprite;
        s.image_speed = k.swingSpeed;
    } else {
        s.sprite_index = scrGetAttack(scrStopSearch(s.sprite_index));
        s.image_speed = 1;
    }
    s.image_index = 1;
    s.reload = 30;
}

void engageDelay(objWalker& s, const Kind& k) {
    if (s.alertwait < 0) return;
    if (k.countsFirst) {
        // Melee men count before they test: a delay of 15 engages them on the 15th frame.
        s.alertwait -= 1;
        if (s.alertwait == 0) {
            s.path_end();
            s.alert = 1;
        }
    } else {
        if (s.alertwait == 0) {
            s.path_end();
            s.alert = 1;
        }
        s.alertwait -= 1;
    }
}

void kindStep(objWalker& s, const Kind& k) {
    if (k.tinted) s.image_blend = make_colour_hsv(random(255), random(255), 255);
    if (k.gunAnimation) s.image_speed = double(s.speed) * 0.1;
    if (k.movingAnimation && double(s.speed) > 0) s.image_speed = double(s.speed) * 0.1;
    if (k.setsAngle) s.angle = s.direction;
    const bool routeAfterUnaware = (k.gunAnimation || k.movingAnimation) && !k.routeAnimationLast;
    const objPlayer* p = enemies::player();
    if (k.disarmed.valid() && s.sprite_index == k.disarmed) {
        if (k.disarmedForgets) s.alert = 0;
        k.rearm(s);
        if (!s.alive()) return;
        if (routeAfterUnaware || k.routeAnimationLast) gunAnimationFromRoute(s);
        if (k.meleeAnimation) meleeAnimation(s);
        return;
    }
    if (s.alert == 0) {
        if (p) {
            if (k.look == Look::Gun) scrSearch(s, p->x, p->y, 4);
            else scrMeleeSearch(s, p->x, p->y, 4);
        }
        engageDelay(s, k);
        if (scrIsSearching(s.sprite_index)) {
            s.speed = 0;
            s.image_speed = k.searchSpeed;
            if (!k.searchWalks) return;
        }
        if (k.swingAnimation && scrEnemyIsAttacking(s.sprite_index)) s.image_speed = 1;
        if (k.idle) k.idle(s);
    }
    if (routeAfterUnaware) gunAnimationFromRoute(s);
    if (!p) {
        if (k.noPlayer) k.noPlayer(s);
        return;
    }
    const double px = p->x, py = p->y;
    if (s.alert == 1) {
        if (k.fight == Fight::Gun) {
            scrCharge(s, px, py, 10, 4);
        } else {
            scrAttack(s, px, py, 10, 4);
            swing(s, k, *p);
        }
    }
    if (s.alert == 2) {
        if (k.fight == Fight::Gun && !k.alertedChases) {
            scrAim(s, px, py);
        } else {
            scrChase(s, s.my_path, px, py);
            s.alert = 3;
        }
    }
    if (s.alert == 3) {
        if (k.fight == Fight::Gun && !k.pursuesAsMelee) scrChaseSearch(s, px, py, 4);
        else scrMeleeChaseSearch(s, px, py, 4);
    }
    if (k.meleeAnimation) meleeAnimation(s);
    if (k.routeAnimationLast) gunAnimationFromRoute(s);
}

// ---- idle behaviours and the resets without a player

void patrolIdle(objWalker& s) {
    if (double(s.speed) == 0) {
        s.speed = 1;
        s.direction = s.startdir;
    }
    scrPatrol(s);
}

void walkPatrolIdle(objWalker& s) {
    s.speed = 1;
    s.direction = roundTo10(s.direction);
    scrPatrol(s);
}

void staticIdle(objWalker& s) {
    if (distanceToPost(s) > 4 && !s.path.running()) scrReturn(s, s.my_path);
}

void guardIdle(objWalker& s) {
    if (distanceToPost(s) > 4) scrReturn(s, s.my_path);
}

}  // namespace

void enemies::walkAlongWalls(objWalker& s, void (*follow)(objWalker&)) {
    if (s.findwall == 0) {
        if (double(s.speed) == 0) {
            s.speed = 1;
            s.direction = roundTo10(s.direction);
            s.findwall = 1;
            s.turn = 0;
        }
        follow(s);
        return;
    }
    s.speed = 1;
    s.turn = 0;
    s.direction = roundTo10(s.direction);
    if (!onAxis(s.direction)) s.direction = double(s.direction) + 10 * s.diradd;
    if (!s.place_free(s.x + 8 * double(s.hspeed), s.y + 8 * double(s.vspeed))) s.findwall = 0;
}

namespace {

void wallIdle(objWalker& s) { enemies::walkAlongWalls(s, scrFollowWall); }
void swatWallIdle(objWalker& s) { enemies::walkAlongWalls(s, scrSwatFollowWall); }

void unaware(objWalker& s) { s.alert = 0; }
void patrolNoPlayer(objWalker& s) {
    s.alert = 0;
    if (double(s.speed) > 1) s.speed = 1;
}
void mobileNoPlayer(objWalker& s) {
    if (s.alert > 0) s.findwall = 1;
    s.alert = 0;
}
void meleeNoPlayer(objWalker& s) {
    s.alertwait = -1;
    s.alert = 0;
}

Kind patrolKind(bool animation) {
    Kind k;
    k.disarmed = sprEWalkUnarmed;
    k.gunAnimation = animation;
    k.idle = patrolIdle;
    k.noPlayer = patrolNoPlayer;
    return k;
}

Kind meleeWalkerKind() {
    Kind k;
    k.disarmed = sprEWalkUnarmed;
    k.disarmedForgets = true;
    k.look = Look::Melee;
    k.countsFirst = true;
    k.searchWalks = true;
    k.swingAnimation = true;
    k.meleeAnimation = true;
    k.idle = walkPatrolIdle;
    k.noPlayer = meleeNoPlayer;
    k.fight = Fight::Melee;
    return k;
}

Kind guardKind(bool hobo) {
    Kind k;
    k.disarmed = hobo ? sprHoboWalk : sprEWalkUnarmed;
    if (hobo) k.rearm = scrHoboGetWeapon;
    k.look = Look::Melee;
    k.countsFirst = true;
    k.searchSpeed = 0.15;
    k.swingAnimation = true;
    k.meleeAnimation = true;
    k.idle = guardIdle;
    k.noPlayer = unaware;
    k.fight = Fight::Melee;
    return k;
}

const Kind kPatrol = patrolKind(true);
const Kind kPatrol3 = patrolKind(false);
const Kind kStatic = [] {
    Kind k;
    k.setsAngle = false;
    k.disarmed = sprEWalkUnarmed;
    k.gunAnimation = true;
    k.idle = staticIdle;
    return k;
}();
const Kind kMobile = [] {
    Kind k;
    k.disarmed = sprEWalkUnarmed;
    k.idle = wallIdle;
    k.noPlayer = mobileNoPlayer;
    return k;
}();
const Kind kMelee = meleeWalkerKind();
const Kind kMelee2 = [] {
    Kind k = meleeWalkerKind();
    k.tinted = true;
    k.disarmedForgets = false;
    k.swingAnimation = false;
    k.noPlayer = unaware;
    k.reach = 24;
    return k;
}();
const Kind kGuard = guardKind(false);
const Kind kHobo = guardKind(true);
const Kind kFat = [] {
    Kind k;
    k.setsAngle = false;
    k.swingSprite = sprEFatAttack;
    k.swingSpeed = 0.5;
    k.look = Look::Melee;  // looks as the melee men do, but tests its delay before counting, as the gunmen
    k.gunAnimation = true;
    k.idle = walkPatrolIdle;
    k.noPlayer = unaware;
    k.fight = Fight::Melee;
    k.reach = 24;
    return k;
}();

// ---- the police twins and the inspector

// The standing officer walks back to his post only once his last route has run to its end.
void policeStaticIdle(objWalker& s) {
    if (distanceToPost(s) > 4 && s.path.position >= 1) {
        s.path_end();
        scrReturn(s, s.my_path);
    }
}

const Kind kPolicePatrol = [] {
    Kind k;
    k.disarmed = sprPoliceWalkUnarmed;
    k.rearm = scrPoliceGetWeapon;
    k.look = Look::Melee;
    k.countsFirst = true;
    k.searchWalks = true;
    k.movingAnimation = true;
    k.idle = walkPatrolIdle;
    k.noPlayer = unaware;
    k.alertedChases = true;
    k.pursuesAsMelee = true;
    return k;
}();
const Kind kPolicePatrol2 = [] {
    Kind k = patrolKind(false);
    k.disarmed = sprPoliceWalkUnarmed;
    k.rearm = scrPoliceGetWeapon;
    return k;
}();
const Kind kPoliceStatic = [] {
    Kind k = kStatic;
    k.disarmed = sprPoliceWalkUnarmed;
    k.rearm = scrPoliceGetWeapon;
    k.routeAnimationLast = true;
    k.idle = policeStaticIdle;
    k.pursuesAsMelee = true;
    return k;
}();
const Kind kPoliceMelee = [] {
    Kind k = kMelee;
    k.disarmed = sprPoliceWalkUnarmed;
    k.rearm = scrPoliceGetWeapon;
    k.meleeAnimation = false;
    k.movingAnimation = true;
    k.noPlayer = unaware;  // the re-engage delay is kept
    return k;
}();
const Kind kPoliceGuard = [] {
    Kind k = kGuard;
    k.disarmed = sprPoliceWalkUnarmed;
    k.rearm = scrPoliceGetWeapon;
    k.meleeAnimation = false;
    k.gunAnimation = true;
    return k;
}();
const Kind kSwat = [] {
    Kind k = kMobile;
    k.disarmed = {};
    k.idle = swatWallIdle;
    return k;
}();
const Kind kInspector = [] {
    Kind k = kFat;
    k.swingSprite = sprPInspectorAttack;
    k.swingSpeed = 1;
    return k;
}();

}  // namespace

void scrPolicePatrolInit(objWalker& s) { scrEPatrolInit(s); }
void scrPoliceStaticInit(objWalker& s) { scrEStaticInit(s); }
void scrPoliceMeleeInit(objWalker& s) { init(s, 15, 1, 1, true); }
void scrPoliceMeleeStationaryInit(objWalker& s) { init(s, 15, 0, 0, true); }
void scrPInspectorInit(objWalker& s) { init(s, 15, 1, 1, true); }
void scrPolicePatrolStep(objWalker& s) { kindStep(s, kPolicePatrol); }
void scrPolicePatrolStep2(objWalker& s) { kindStep(s, kPolicePatrol2); }
void scrPoliceStaticStep(objWalker& s) { kindStep(s, kPoliceStatic); }
void scrPoliceMeleeStep(objWalker& s) { kindStep(s, kPoliceMelee); }
void scrPoliceMeleeStationaryStep(objWalker& s) { kindStep(s, kPoliceGuard); }
void scrPInspectorStep(objWalker& s) { kindStep(s, kInspector); }
void enemies::swatBehaviour(objWalker& s) { kindStep(s, kSwat); }

void scrEPatrolInit(objWalker& s) { init(s, 15, 1, 1, true); }
void scrEStaticInit(objWalker& s) {
    init(s, 15, -1, 0, false);
    s.diradd = 0;
    s.angle = random(360);
}
void scrEMobileInit(objWalker& s) {
    init(s, 15, 1, 1, true);
    s.findwall = 0;
    s.dir = 0;
}
void scrEMeleeInit(objWalker& s) { init(s, 0, 1, 1, true); }
void scrEMeleeStationaryInit(objWalker& s) { init(s, 0, 0, 0, true); }
void scrEFatInit(objWalker& s) { init(s, 15, 1, 1, true); }
void scrDPatrolInit(objWalker& s) { init(s, 15, 1, 1, true); }

void scrEPatrolStep(objWalker& s) { kindStep(s, kPatrol); }
void scrEPatrolStep3(objWalker& s) { kindStep(s, kPatrol3); }
void scrEStaticStep(objWalker& s) { kindStep(s, kStatic); }
void scrEMobileStep(objWalker& s) { kindStep(s, kMobile); }
void scrEMeleeStep(objWalker& s) { kindStep(s, kMelee); }
void scrEMeleeStep2(objWalker& s) { kindStep(s, kMelee2); }
void scrEMeleeStationaryStep(objWalker& s) { kindStep(s, kGuard); }
void scrEFatStep(objWalker& s) { kindStep(s, kFat); }
void scrHoboStep(objWalker& s) { kindStep(s, kHobo); }

void scrDPatrolStep(objWalker& s) {
    s.angle = s.direction;
    objPlayer* p = enemies::player();
    if (s.sprite_index == sprDoctorWalk) {
        scrPatrol(s);
        if (!p) return;
        const bool far = point_distance(s.x, s.y, p->x, p->y) > 120;
        if (far || scrCheckBack(point_direction(p->x, p->y, s.x, s.y), s.direction) == 1) return;
        if (scrLook(s, p->x, p->y, 4) == 1) return;
        s.speed = 0;
        s.sprite_index = sprDoctorPoint;
        s.image_index = 0;
        p->active = 0;  // frozen until the scene hands control back
        if (global.talked == 0) {
            scrGetMessageUniversal(0);
            global.talked = 1;
            global.doctor = s.id;
        }
        return;
    }
    if (p) s.direction = scrRotate(s.direction, point_direction(s.x, s.y, p->x, p->y), 10);
    s.image_index = std::min(6.0, s.image_index + 0.15);
    if (!instance_exists(obj<objPhoneConversation>()))
        if (auto* fx = world().first<objEffector>()) fx->fade = 1;
}

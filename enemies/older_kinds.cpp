// The older enemy kinds: four gunmen, two melee men and a dog kept beside their current twins. Each runs its
// whole behaviour in its own step on the older looks and walks: a look every 31 frames, a blocked line that
// turns an engaged man back to unaware with one walk toward the player, and no pursuit or search.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "enemies/path_grid.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Gives seven enemy objects their create, step, alarm, room-start and draw events on a small set
// of shared routines. The four gunmen go through gunmanStep, which reads their differences from a
// constant Gunman record; the two melee men share meleeStep and a guard flag; the dog has a chain
// of its own. A step first moves the figure along its route or patrol, then looks for the player,
// then acts on alert: 0 is unaware, 1 engaged, 2 warned or seeing through glass. checkreload
// counts down to the next look and reload to the next attack.
VM_REGISTER(objEnemyOld)
VM_REGISTER(objEnemyMobileOld)
VM_REGISTER(objEnemyPatrolOld)
VM_REGISTER(objEnemyStationaryOld)
VM_REGISTER(objEnemyMeleeOld)
VM_REGISTER(objEnemyMeleeStationaryOld)
VM_REGISTER(objDogPatrolOld)

namespace {

using enemies::roundTo10;

constexpr double kSightRange = 220;
// Shorter than the sight range on purpose of the chase: between 190 and 220 px an engaged gunman
// closes in without shooting.
constexpr double kFireRange = 190;

// The test is exact, so a walk that turns by ten must start from a multiple of ten: from 47 the
// steps give 57, 67, 77, 87, 97 and skip 90. Negative headings such as -90 pass as well.
bool onAxis(double a) { return std::fmod(a, 90) == 0; }
bool freeAhead(const Instance& s, double dist, double dir) {
    return s.place_free(s.x + lengthdir_x(dist, dir), s.y + lengthdir_y(dist, dir));
}
// An exact comparison: even a fraction of a pixel off the start point counts as away and sends a
// guard walking back.
bool awayFromPost(const objWalker& s) { return s.x != s.startx || s.y != s.starty; }
double coin() { return choose({0.0, 1.0}); }
// Angles grow anticlockwise, so a negative step turns right.
void turnLeft(Instance& s, double by = 10) { s.direction = double(s.direction) + by; }

// Where an alerted man aims and walks. One alerted by a heard shot before any look through glass or warning
// has no chase point yet: he takes the player's position.
void chasePoint(const objWalker& s, double& x, double& y) {
    // A point of (0, 0) means that none has been noted. With no player either, the result stays
    // (0, 0).
    x = s.chasex;
    y = s.chasey;
    if (x != 0 || y != 0) return;
    if (const objPlayer* p = enemies::player()) {
        x = p->x;
        y = p->y;
    }
}

// A walk on the path grid to (tx, ty) at `speed`; false when there is no route.
bool walkTo(objWalker& s, double tx, double ty, double speed) {
    // The old route ends first, so a failed search leaves him with no route rather than on a stale
    // one.
    s.path_end();
    if (!global.grid.path(s.my_path, s.x, s.y, tx, ty, true)) return false;
    s.path_start(s.my_path, speed);
    // The route moves him from here on, and his own speed would be added to it. The speed is still
    // 0 when the route ends, which is why the patrol walks have a branch for a standing man.
    s.speed = 0;
    return true;
}

// The older look; without its glass state (the guard's) it neither alerts nor rounds the heading after a walk.
void look(objWalker& s, bool glass) {
    // Out of range, alert stays as it was: an engaged man 220 px or more away remains engaged,
    // because this look drops alert only on a blocked line within range.
    const objPlayer* p = enemies::player();
    if (!p || point_distance(s.x, s.y, p->x, p->y) >= kSightRange) return;
    // Zero hits means a clear line. Glass panels and furniture are tested apart: with one of them
    // between, a man with the glass state remembers the player's position under alert 2, while the
    // guard gets plain alert 1.
    if (scrCollisionLineExt(s, s.x, s.y, p->x, p->y, 3, obj<objSolid>(), obj<objDoorV>(), obj<objWallSoftH>()) == 0) {
        s.path_end();
        if (glass && scrCollisionLineExt(s, s.x, s.y, p->x, p->y, 3, obj<objGlassPanelH>(), obj<objGlassPanelV>(),
                                         obj<objFurniture>()) != 0) {
            s.reload = 10;
            s.chasex = p->x;
            s.chasey = p->y;
            s.alert = 2;
        } else {
            s.alert = 1;
        }
        return;
    }
    // For a melee man this also holds back the next swing, which waits for reload to run out.
    s.reload = 20;
    // The old alert picks the walk, so it can be cleared only afterwards.
    if (s.alert == 1) scrChasePlayer(s);
    else if (s.alert == 2) scrChaseWall(s);
    if (glass && s.alert != 0) s.direction = roundTo10(s.direction);
    s.alert = 0;
}

void creation(objEnemy& s, SpriteId weapon) {
    // A sprite set at placement stays; the default weapon fills in only where there is no valid
    // one.
    if (!s.sprite_index.valid()) s.sprite_index = weapon;
    s.mask_index = sprMask;
    s.alert = 0;
    s.alertwait = -1;
    // A start from 0 to 29 spreads the first looks of men created together over different frames.
    s.checkreload = std::floor(random(30));
    s.reload = 13;
    s.ammo = 24;
    // Either 0 or 1, so in oldBulletHits a first hit of caliber 0 leaves -1 or 0 for the kill
    // test.
    s.energie = coin();
    s.light = 0;
    s.weaponfind = 0;
    s.my_path.clear();
    // The post that awayFromPost compares with and scrReturnToStart walks to.
    s.startx = s.x;
    s.starty = s.y;
    s.image_index = enemies::randomFrame(s);
}

void draw(objEnemy& s, SpriteId legs) {
    if (s.light > 0) s.light -= 1;
    enemies::drawFigure(s, {.legs = legs, .heading = s.direction, .light = s.light});
}

// ---- the four gunmen: one step with the differences of each kind

enum class WalkEnd { End, EndAndRound, EndAndReturn };
// What he does while no route is running. Keep leaves speed and animation as they are, WallWalk
// and PatrolWalk steer him while alert is 0, and Animation only ties the frame rate to his speed.
enum class OffWalk { Keep, WallWalk, PatrolWalk, Animation };

struct Gunman {
    bool mobile = false;  // every alert ends its wall seeking
    bool bounce = false;
    WalkEnd walkEnd = WalkEnd::End;
    OffWalk offWalk = OffWalk::Keep;
    bool roundWithoutPlayer = false;
    bool returnWithoutPlayer = false;
    double softWallPause = 100;  // frames without a look after running into a soft wall or glass
    bool alertedStopsAnimation = false;
};

// Turns him on the spot by ten degrees a step until 16 px ahead are free and the heading is a
// multiple of 90. From 50 in the open, four steps reach 90 and the fifth sets speed 1. The callers
// round the heading first, or it might never land on an axis.
void standingTurn(objWalker& s) {
    s.image_speed = 0;
    if (!freeAhead(s, 16, s.direction) || !onAxis(s.direction)) turnLeft(s);
    else s.speed = 1;
}

// Seeks a wall on its right until its first head-on wall, then walks straight and turns left at walls.
void wallWalk(objWalker& s) {
    s.direction = roundTo10(s.direction);
    if (double(s.speed) <= 0) return standingTurn(s);
    s.speed = 1;
    s.friction = 0;
    s.image_speed = 0.1;
    // The first head-on wall only sets findwall, and the turning starts a step later. From then on
    // he turns just while the way is blocked and keeps the first clear heading.
    if (!freeAhead(s, 16, s.direction)) {
        if (s.findwall == 0) s.findwall = 1;
        else turnLeft(s);
    } else if (s.findwall == 0) {
        // With the right side open he curves right. diradd remembers that sense, so that once
        // something stands on his right the branch below finishes the turn: from 40 through 30, 20
        // and 10 to 0.
        if (freeAhead(s, 16, double(s.direction) - 90)) {
            turnLeft(s, -10);
            s.diradd = -10;
        } else if (!onAxis(s.direction)) {
            turnLeft(s, s.diradd);
        }
    }
}

// Unlike wallWalk, this goes on turning until the heading is on an axis again: blocked at 0, he
// turns through 10, 20 and so on to 90 at least, still moving at speed 1.
void patrolWalk(objWalker& s) {
    s.direction = roundTo10(s.direction);
    if (double(s.speed) <= 0) return standingTurn(s);
    s.speed = 1;
    s.friction = 0;
    s.image_speed = 0.1;
    if (!freeAhead(s, 16, s.direction) || !onAxis(s.direction)) turnLeft(s);
}

void gunmanStep(objEnemy& s, const Gunman& k) {
    addExposure(s);
    // Nothing here sets findwall back to 0 after creation, so a man once alerted no longer curves
    // right in search of a wall when he calms down.
    if (k.mobile && s.alert > 0) s.findwall = 1;
    scrMoveSolidOn();
    if (s.sprite_index == sprEWalkUnarmed) {
        scrGoGetWeapon(s);
        // If the search for a weapon ended this instance, nothing below may run on it.
        if (!s.alive()) return;
        // Switched on again whatever the call left behind, because the tests below need the
        // obstacles solid.
        scrMoveSolidOn();
    }
    if (k.bounce) enemies::bounceAhead(s, 3);
    if (s.path.running()) {
        s.image_speed = 0.1;
        // Position runs from 0 to 1 along the route, so 1 is its end. A guard off his post starts
        // the way home here, and that walk ends in this same branch.
        if (s.path.position >= 1) {
            s.path_end();
            if (k.walkEnd == WalkEnd::EndAndRound) s.direction = roundTo10(s.direction);
            if (k.walkEnd == WalkEnd::EndAndReturn && awayFromPost(s)) scrReturnToStart(s);
        }
    } else if (k.offWalk == OffWalk::Animation) {
        s.image_speed = double(s.speed) * 0.1;
    } else if (k.offWalk != OffWalk::Keep) {
        enemies::stuckEscape(s);
        // An alerted man is steered by the chase code further down, and a patrol turn here would
        // work against it.
        if (s.alert == 0) (k.offWalk == OffWalk::WallWalk ? wallWalk : patrolWalk)(s);
    }
    scrMoveSolidOff();
    const objPlayer* p = enemies::player();
    if (!p) {
        s.alert = 0;
        if (k.roundWithoutPlayer) s.direction = roundTo10(s.direction);
        if (k.returnWithoutPlayer) {
            s.speed = 0;
            // Planned afresh in each step without a player, until he stands exactly on his post.
            if (awayFromPost(s)) scrReturnToStart(s);
        }
        return;
    }
    scrSeePlayer(s);
    // Clears the braking left from an earlier close approach; the branch below sets it again while
    // it is needed.
    s.friction = 0;
    const double px = p->x, py = p->y, dist = point_distance(s.x, s.y, px, py);
    if (s.alert == 1) {
        // Beyond 80 px he gains 0.1 a step toward the player; nearer than that he brakes by the
        // same amount.
        if (dist > 80) s.motion_add(point_direction(s.x, s.y, px, py), 0.1);
        else s.friction = 0.1;
        // Tests the place the next move would take him to. The pause before the next look protects
        // the new route, since a look that finds the player ends it through path_end.
        if (s.place_meeting(s.x + double(s.hspeed), s.y + double(s.vspeed), obj<objShootThrough>())) {
            s.speed = 0;
            scrChasePlayer(s);
            s.alert = 0;
            s.checkreload = k.softWallPause;
            return;
        }
        if (double(s.speed) > 2) s.speed = 2;
        s.direction = scrRotate(s.direction, point_direction(s.x, s.y, px, py), 6);
        s.angle = s.direction;
        // A man without ammunition still closes in; only the shot is left out.
        if (s.ammo <= 0 || dist > kFireRange) return;
        scrEnemyShoot(s);
    }
    if (s.alert == 2) {
        // Under alert 2 he stands, turns toward the point and calls scrEnemyShoot in each step,
        // with no range or ammunition test at this level.
        s.speed = 0;
        if (k.alertedStopsAnimation) s.image_speed = 0;
        double cx = 0, cy = 0;
        chasePoint(s, cx, cy);
        double toward = point_direction(s.x, s.y, cx, cy);
        // An M16 due to fire scatters its shot around the chase point.
        if (s.sprite_index == sprEWalkM16 && s.reload == 0) toward += -20 + random(40);
        s.direction = scrRotate(s.direction, toward, 15);
        s.angle = s.direction;
        scrEnemyShoot(s);
    }
}

// offWalk stays Keep because the alarm of objEnemyOld picks his heading, speed and animation off a
// route.
const Gunman kOld{.bounce = true, .alertedStopsAnimation = true};
const Gunman kMobileOld{.mobile = true,
                        .walkEnd = WalkEnd::EndAndRound,
                        .offWalk = OffWalk::WallWalk,
                        .roundWithoutPlayer = true};
const Gunman kPatrolOld{.walkEnd = WalkEnd::EndAndRound, .offWalk = OffWalk::PatrolWalk, .roundWithoutPlayer = true};
const Gunman kStationaryOld{.bounce = true,
                            .walkEnd = WalkEnd::EndAndReturn,
                            .offWalk = OffWalk::Animation,
                            .returnWithoutPlayer = true,
                            .softWallPause = 30};

// The older walker's own bullet handler: the family's wound, death and corpse, with plainer points.
void oldBulletHits(objEnemyOld& self, objBullet& bullet) {
    const enemies::Shot s = enemies::readShot(bullet);
    global.my_id = self.id;
    if (s.passed) enemies::warnOfShot(self, s);
    const int bullets = enemies::countBullets(self);
    self.energie -= 1 + s.caliber;
    enemies::woundSpray(self.x, self.y, s.dir, 2 * bullets, enemies::roundedCount(1, bullets), bullets);
    if (!enemies::bulletKills(bullets, self.energie)) return;
    const bool noweapon = self.sprite_index == sprEWalkUnarmed || self.sprite_index == sprEGiveUp;
    const double f = noweapon ? 0.5 : 1, F = global.factor;
    // Two bullets on an armed man at factor 1 give 100 + 40 + 80 = 220. With an unarmed or give-up
    // sprite the last part halves, which makes 180.
    scoreKill(self.x, self.y, (100 + 20 * bullets + 80 * f) * F, 100 + 20 * bullets, 80 * f);
    makeCorpse(self.x, self.y, enemies::gunCorpseSprite(bullets), 1 + std::floor(random(4)), s.dir, s.dir,
               1.5 + random(1) + 0.15 * bullets);
    // The weapon leaves 30 to 70 degrees to the right of the shot, at speed 2 to 4.
    if (!noweapon)
        throwWeapon(self.x, self.y, scrCurrentWeaponExt(self, self.sprite_index), self.ammo, s.dir - 70 + random(40),
                    2 + random(2));
    // Comes last because the corpse and the thrown weapon are built from his position, sprite and
    // ammo.
    self.instance_destroy();
}
// Initialising this constant is what hands the handler over; the value itself is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kOldBullets = enemies::onBullet(oldBulletHits);

// ---- the two melee men

SpriteId meleeRoll() { return choose({sprEWalkClub, sprEWalkPipe, sprEWalkKnife, sprEWalkBat}); }

void meleePatrolWalk(objWalker& s) {
    s.direction = roundTo10(s.direction);
    if (double(s.speed) > 0) {
        s.speed = 1;
        s.friction = 0;
        // The max keeps a running swing at its rate of 1; a plain assignment would slow it to
        // walking pace and switch off the kill test in meleeStep.
        s.image_speed = std::max(s.image_speed, 0.1);
        // On the move he checks 8 px ahead, but from a stand he wants 16 px free before setting
        // off.
        if (!freeAhead(s, 8, s.direction) || !onAxis(s.direction)) turnLeft(s);
        return;
    }
    if (!freeAhead(s, 16, s.direction) || !onAxis(s.direction)) turnLeft(s);
    else s.speed = 1;
}

void meleeStep(objEnemy& s, bool guard) {
    scrMoveSolidOn();
    if (s.sprite_index == sprEWalkUnarmed) {
        scrGoGetWeapon(s);
        if (!s.alive()) return;
        // A walker with empty hands ends his step here, with no look and no chase; an unarmed
        // guard carries on.
        if (!guard) return;
        scrMoveSolidOn();
    }
    if (s.reload > 0) s.reload -= 1;
    addExposure(s);
    if (s.path.running()) {
        s.image_speed = std::max(s.image_speed, 0.2);
        if (s.path.position >= 1) {
            s.path_end();
            if (!guard) s.direction = roundTo10(s.direction);
            else if (awayFromPost(s)) scrReturnToStart(s);
        }
    } else {
        s.image_speed = std::max(s.image_speed, double(s.speed) * 0.1);
        enemies::stuckEscape(s);
        if (!guard && s.alert == 0) meleePatrolWalk(s);
    }
    scrMoveSolidOff();
    objPlayer* p = enemies::player();
    // The swing kills 16 px ahead, in every frame it runs.
    if (p && s.image_speed >= 0.5 &&
        s.place_meeting(s.x + lengthdir_x(16, s.angle), s.y + lengthdir_y(16, s.angle), p)) {
        global.my_id = s.id;
        scrPlayerDieMelee(s);
        // With p cleared, the branch below calms him in this same step.
        p = nullptr;
    }
    if (!p) {
        s.alert = 0;
        s.direction = roundTo10(s.direction);
        // meleePatrolWalk may have set speed 1 earlier in the step; this later 0 wins, so he
        // stands while there is no player.
        s.speed = 0;
        if (guard) s.image_speed = 0;
        return;
    }
    if (guard) scrSeePlayerStationary(s);
    else scrSeePlayer(s);
    // He has nothing to shoot through glass with, so instead of standing under alert 2 he takes a
    // route toward the player and looks again soon.
    if (s.alert == 2) {
        s.checkreload = 10;
        scrChasePlayer(s);
        s.alert = 0;
    }
    s.friction = 0;
    if (s.alert != 1) return;
    const double px = p->x, py = p->y, dist = point_distance(s.x, s.y, px, py);
    // Only the wall test uses the weapon mask; the normal one must be back before the
    // place_meeting test further down.
    s.mask_index = sprWeaponMask;
    scrMoveSolidOn();
    if (!s.place_free(s.x + double(s.hspeed), s.y + double(s.vspeed))) s.speed = 0;
    s.mask_index = sprMask;
    if (dist > 16) {
        // The walker starts at 1 straight away, while a guard builds up from rest by 0.1 a step.
        if (!guard && double(s.speed) < 1) s.speed = 1;
        s.motion_add(point_direction(s.x, s.y, px, py), 0.1);
    } else {
        s.friction = 0.5;
    }
    // The obstacles stay on only to the end of the step: nothing is left solid into the motion.
    if (s.place_meeting(s.x + double(s.hspeed), s.y + double(s.vspeed), obj<objShootThrough>())) {
        s.speed = 0;
        scrChasePlayer(s);
        s.alert = 0;
        s.checkreload = 100;
        scrMoveSolidOff();
        return;
    }
    if (double(s.speed) > 3) s.speed = 3;
    s.direction = scrRotate(s.direction, point_direction(s.x, s.y, px, py), 6);
    s.angle = s.direction;
    // A look has just set 30 and this cuts it to 5, so an engaged man looks on each sixth step and
    // finds a blocked line sooner.
    s.checkreload = std::min(s.checkreload, 5.0);
    // The swing starts within 32 px but kills only by contact 16 px ahead, so it can miss. With
    // reload at 30 the next one is thirty steps away at the earliest.
    if (s.reload <= 0 && dist < 32) {
        sound_play(choose({sndSwing1, sndSwing2}));
        s.sprite_index = scrGetAttack(s.sprite_index);
        s.image_index = 1;
        // Walking gives at most 3 * 0.1 = 0.3, so the kill test's limit of 0.5 tells a swing from
        // a walk.
        s.image_speed = 1;
        s.reload = 30;
    }
    scrMoveSolidOff();
}

void meleeCreation(objEnemy& s, bool guard) {
    creation(s, sprEWalkClub);
    // The walker keeps the heading he was placed with.
    if (guard) s.direction = random(360);
    s.speed = guard ? 0 : 1;
    s.image_speed = guard ? 0 : 0.1;
}

// ---- the dog

void dogBullets(objDogPatrolOld& dog, objBullet& bullet) { enemies::dogShot(dog, bullet, false); }
[[maybe_unused]] const bool kDogBullets = enemies::onBullet(dogBullets);

// Walls on the left: straight on to a wall, right along it, left round its corners; doors count as walls.
void dogWallWalk(objDogPatrolOld& d) {
    d.sprite_index = sprDogWalk;
    d.speed = 1;
    d.friction = 0;
    enemies::withDoorsAsWalls(false, [&d] {
        scrMoveSolidOn();
        if (!freeAhead(d, 8, d.direction)) {
            // gotowall, set after a route or a lost player, holds back the left turns so that the
            // dog runs straight until it meets a wall.
            d.gotowall = 0;
            turnLeft(d, -10);
            d.add = -1;
        } else if (freeAhead(d, 12, double(d.direction) + 90) && d.gotowall == 0) {
            turnLeft(d);
            d.add = 1;
        } else if (!onAxis(d.direction) && d.gotowall == 0) {
            // add keeps the sense of the last turn. Blocked at 90, the dog goes to 80 and, with
            // the way clear and the wall on its left, on through 70 and 60 to 0.
            turnLeft(d, 10 * d.add);
        }
        scrMoveSolidOff();
    });
}

void dogLook(objDogPatrolOld& d, const objPlayer& p) {
    if (d.checkreload > 0) {
        d.checkreload -= 1;
        return;
    }
    // Beyond sight range alert is left alone, so a charging dog goes on charging.
    if (point_distance(d.x, d.y, p.x, p.y) < kSightRange) {
        if (scrCollisionLineExt(d, d.x, d.y, p.x, p.y, 4, obj<objSolid>(), obj<objShootThrough>(), obj<objDoorV>()) ==
            0) {
            d.path_end();
            // Sounds on the change from unaware, not on each renewed look.
            if (d.alert == 0) sound_play(sndDogBark);
            d.alert = 1;
        } else {
            if (d.alert > 0) scrDogChasePlayer(d);
            d.alert = 0;
            d.direction = roundTo10(d.direction);
        }
    }
    d.checkreload = 30;
}

void dogCharge(objDogPatrolOld& d, const objPlayer& p) {
    d.sprite_index = sprDogRun;
    // For this one test the mask is turned along the heading and halved across it. Mask, scale and
    // angle go back straight after, as the other tests use the plain ones.
    d.mask_index = sprBodyMask;
    d.image_yscale = 0.5;
    d.image_angle = d.direction;
    if (!d.place_free(d.x + double(d.hspeed), d.y + double(d.vspeed))) d.speed = 0;
    d.mask_index = sprMask;
    d.image_yscale = 1;
    d.image_angle = 0;
    const double dist = point_distance(d.x, d.y, p.x, p.y);
    if (dist > 16) {
        if (double(d.speed) < 1) d.speed = 1;
        d.motion_add(point_direction(d.x, d.y, p.x, p.y), 0.25);
        d.friction = 0;
    } else {
        d.friction = 0.5;
    }
    // In a straight run from 1, gains of 0.25 reach this cap in twelve steps.
    if (double(d.speed) > 4) d.speed = 4;
    d.direction = scrRotate(d.direction, point_direction(d.x, d.y, p.x, p.y), 10);
    d.angle = d.direction;
    d.checkreload = std::min(d.checkreload, 5.0);
}

}  // namespace

// ---- the looks and the walks

void scrSeePlayer(objWalker& s) {
    if (s.checkreload > 0) {
        s.checkreload -= 1;
        return;
    }
    s.checkreload = 30;
    look(s, true);
}

void scrSeePlayerStationary(objWalker& s) {
    if (s.checkreload > 0) {
        s.checkreload -= 1;
        return;
    }
    look(s, false);
    s.checkreload = 30;
}

void scrChasePlayer(objWalker& s) {
    const objPlayer* p = enemies::player();
    if (!p) return;
    // The target lies up to 32 px from the player on each axis. Without a route he stays, and the
    // rounded heading suits the patrol turns.
    if (!walkTo(s, p->x - 32 + random(64), p->y - 32 + random(64), 2)) s.direction = roundTo10(s.direction);
}

void scrChaseWall(objWalker& s) {
    double cx = 0, cy = 0;
    chasePoint(s, cx, cy);
    if (!walkTo(s, cx - 8 + random(16), cy - 8 + random(16), 2)) s.direction = roundTo10(s.direction);
}

// The result is dropped: without a route he simply stays where he is.
void scrReturnToStart(objWalker& s) { walkTo(s, s.startx, s.starty, 1); }

void scrDogChasePlayer(objWalker& s) {
    const objPlayer* p = enemies::player();
    if (p) walkTo(s, p->x - 64 + random(128), p->y - 64 + random(128), 4);
}

// ---- objEnemyOld

void objEnemyOld::create() {
    creation(*this, sprEWalkM16);
    direction = random(360);
    angle = direction;
    speed = coin();
    image_speed = double(speed) * 0.1;
    alarm[0] = 60 + random(60);
}

void objEnemyOld::alarmEvent(int n) {
    if (n != 0) return;
    // While a route or a chase steers him the change of heading waits, and is tried again every 5
    // frames.
    if (path.running() || alert == 1) {
        alarm[0] = 5;
        return;
    }
    alarm[0] = 60 + random(60);
    angle = random(360);
    speed = coin();
    image_speed = double(speed) * 0.1;
    direction = angle;
    if (double(speed) == 0) image_index = 0;
}

void objEnemyOld::step() { gunmanStep(*this, kOld); }

void objEnemyOld::roomStart() {
    // Only a man holding the M16 is rolled, with one chance in three for each gun. Ammo follows
    // the sprite after the roll, and a sprite not listed keeps the 24 from creation.
    if (sprite_index == sprEWalkM16) sprite_index = choose({sprEWalkM16, sprEWalkShotgun, sprEWalkDoubleBarrel});
    if (sprite_index == sprEWalkM16) ammo = 24;
    else if (sprite_index == sprEWalkShotgun) ammo = 6;
    else if (sprite_index == sprEWalkDoubleBarrel) ammo = 2;
    else if (sprite_index == sprEWalkSilencer) ammo = 13;
}

void objEnemyOld::draw() {
    // The :: on the call below is needed because plain draw inside the class would find this
    // member.
    angle = direction;
    ::draw(*this, sprELegs);
}

// ---- objEnemyMobileOld, objEnemyPatrolOld

void objEnemyMobileOld::create() {
    creation(*this, sprEWalkM16);
    speed = 1;
    image_speed = 0.1;
    // Both start at 0: he begins by seeking a wall and has no turn to finish.
    diradd = 0;
    findwall = 0;
}
void objEnemyMobileOld::step() { gunmanStep(*this, kMobileOld); }
void objEnemyMobileOld::draw() { ::draw(*this, sprELegs); }

void objEnemyPatrolOld::create() {
    creation(*this, sprEWalkM16);
    speed = 1;
    image_speed = 0.1;
}
void objEnemyPatrolOld::step() { gunmanStep(*this, kPatrolOld); }
void objEnemyPatrolOld::draw() { ::draw(*this, sprELegs); }

// ---- objEnemyStationaryOld

void objEnemyStationaryOld::create() {
    creation(*this, sprEWalkM16);
    direction = random(360);
    angle = direction;
    speed = 0;
    image_speed = 0;
    alarm[0] = 120 + random(120);
}
void objEnemyStationaryOld::alarmEvent(int n) {
    if (n == 0) enemies::quarterTurn(*this);
}
void objEnemyStationaryOld::step() { gunmanStep(*this, kStationaryOld); }
void objEnemyStationaryOld::draw() {
    angle = direction;
    ::draw(*this, sprELegs);
}

// ---- objEnemyMeleeOld, objEnemyMeleeStationaryOld

void objEnemyMeleeOld::create() { meleeCreation(*this, false); }
void objEnemyMeleeOld::step() { meleeStep(*this, false); }
void objEnemyMeleeOld::animationEnd() { enemies::meleeAnimationEnd(*this); }
void objEnemyMeleeOld::roomStart() {
    // Rolls over the sprite from placement or creation, with equal chances for the four weapons.
    sprite_index = meleeRoll();
    ammo = 0;
}
void objEnemyMeleeOld::draw() { ::draw(*this, sprELegs); }

void objEnemyMeleeStationaryOld::create() { meleeCreation(*this, true); }
void objEnemyMeleeStationaryOld::step() { meleeStep(*this, true); }
void objEnemyMeleeStationaryOld::animationEnd() { enemies::meleeAnimationEnd(*this); }
void objEnemyMeleeStationaryOld::roomStart() {
    sprite_index = meleeRoll();
    ammo = 0;
}
void objEnemyMeleeStationaryOld::draw() { ::draw(*this, sprELegs); }

// ---- objDogPatrolOld

void objDogPatrolOld::create() {
    creation(*this, sprDogWalk);
    gotowall = 0;
    add = 1;
    speed = 1;
    image_speed = 0.1;
}

void objDogPatrolOld::step() {
    addExposure(*this);
    if (path.running()) {
        image_speed = std::max(image_speed, 0.3);
        if (path.position >= 1) {
            path_end();
            gotowall = 1;
        }
    } else {
        image_speed = double(speed) * 0.1;
        if (alert == 0) enemies::stuckEscape(*this);
    }
    if (alert == 0) dogWallWalk(*this);
    objPlayer* p = enemies::player();
    // An unalerted dog was set to speed 1 just above, so it cannot bite; contact counts only in a
    // charge.
    if (p && double(speed) > 1 && place_meeting(x, y, p)) {
        enemies::dogBite(*this, *p);
        return;
    }
    if (!p) {
        if (alert == 1) gotowall = 1;
        alert = 0;
        direction = roundTo10(direction);
        speed = 1;
        return;
    }
    dogLook(*this, *p);
    friction = 0;
    if (alert == 1) dogCharge(*this, *p);
}

// Replaces the 24 rounds that the shared creation hands out.
void objDogPatrolOld::roomStart() { ammo = 0; }

void objDogPatrolOld::draw() { ::draw(*this, noSprite); }

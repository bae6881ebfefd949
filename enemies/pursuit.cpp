// The looks that move an enemy between its alert states, and the approach, aim, pursuit, return and the
// two wall-bound walks the kinds' steps are built from.
#include <cmath>
#include <utility>
#include <vector>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "player/player.hpp"

using namespace vm;

namespace {

// Steers an enemy by self.alert: 0 unaware, 1 the target in clear sight, 2 seen through glass, 3
// following a route to it. The looks read scrLook's result as kClear, kBlocked or kGlass and set
// that state; the behaviours move, turn and fire, and the charge, attack and aim ones finish with
// a look of their own. Routes start in pursue or scrChase and are closed by routeEndTest.
// checkreload spaces the timed looks, while the wall walks keep their turning in turn, dir and
// diradd.
enum Sight { kClear = 0, kBlocked = 1, kGlass = 2 };

constexpr double kRouteSpeed = 2;

double roundTo10(double a) { return std::round(a / 10) * 10; }
// The comparison is exact, so a heading must sit on whole tens to reach an axis: 80 turned by 10
// gives 90 and passes, while 84 gives 94 and steps past it.
bool onAxis(double a) { return std::fmod(a, 90) == 0; }
bool onRoute(const Instance& self) { return self.path.running(); }
bool routeAtEnd(const Instance& self) { return self.path.position >= 1; }

// A counted look: false (and the counter lowered) until the counter has run out.
bool lookDue(objWalker& self) {
    // A counter of 30 turns away the next 30 calls; the 31st looks, and the caller then sets the
    // counter again.
    if (self.checkreload > 0) {
        self.checkreload -= 1;
        return false;
    }
    return true;
}

// The unaware looks see a standing enemy's surroundings only within the range; walking, it sees anything.
int unawareLook(objWalker& self, double tx, double ty, double step) {
    const double range = global.maskindex == 18 ? 100 : 220;
    // Standing out of range counts as blocked without walking the line. That changes nothing at
    // alert 0, which pursue ignores, but an enemy already alerted is sent on a route.
    if (point_distance(self.x, self.y, tx, ty) < range || onRoute(self) || double(self.speed) > 0)
        return scrLook(self, tx, ty, step);
    return kBlocked;
}

// A blocked sight while engaged, alerted or pursuing sends the enemy after the player.
void pursue(objWalker& self, double tx, double ty) {
    if (self.alert >= 1 && self.alert <= 3) {
        // Set before scrChase, which drops alert to 0 when the grid finds no route; in the other
        // order a failed search would still read as a pursuit.
        self.alert = 3;
        scrChase(self, self.my_path, tx, ty);
    }
}

// The pursuit looks' end test: a route followed to its end leaves the enemy searching where it stands.
void routeEndTest(objWalker& self) {
    if (!routeAtEnd(self)) return;
    self.path_end();
    self.alert = 0;
    self.findwall = 1;
    self.image_index = 0;
    self.image_speed = 0.2;
    self.sprite_index = scrSearchSprite(self.sprite_index);
}

void approach(objWalker& self, double tx, double ty, double accel) {
    // From rest toward a fixed point, with no friction, an accel of 0.25 reaches the cap of 3 in
    // 12 calls and 0.5 in 6.
    self.motion_add(point_direction(self.x, self.y, tx, ty), accel);
    if (double(self.speed) > 3) self.speed = 3;
}

void brake(objWalker& self) {
    if (double(self.speed) > 0) self.speed -= 0.25;
}

void startRoute(objWalker& self, Path& path) { self.path_start(path, kRouteSpeed); }

}  // namespace

// ---- the looks

namespace {

// The unaware look of both gunmen and melee men; they differ only in what a sight through glass does.
template <typename OnGlass>
void searchLook(objWalker& self, double tx, double ty, double step, OnGlass onGlass) {
    if (!lookDue(self)) return;
    switch (unawareLook(self, tx, ty, step)) {
        case kClear:
            // alertwait is started only from below zero, so repeated clear looks do not restart a
            // delay already running; alert itself stays 0 here.
            if (self.alert == 0 && self.alertwait < 0) self.alertwait = 15;
            else if (self.alert == 2 || self.alert == 3) self.alert = 1;
            break;
        case kGlass:
            onGlass();
            break;
        default:
            pursue(self, tx, ty);
    }
    self.checkreload = 30;
}

}  // namespace

// A gunman who sees the player through glass stops and holds his aim.
void scrSearch(objWalker& self, double tx, double ty, double step) {
    searchLook(self, tx, ty, step, [&] {
        self.path_end();
        self.alert = 2;
    });
}

// A melee man cannot reach through glass: he is only alerted, and keeps any route he is on.
void scrMeleeSearch(objWalker& self, double tx, double ty, double step) {
    searchLook(self, tx, ty, step, [&] {
        if (self.alert == 0) self.alert = 2;
    });
}

void scrChargeSearch(objWalker& self, double tx, double ty, double step) {
    // There is no lookDue test, so this look runs on every call, and each clear sight puts
    // alertwait back to 10.
    switch (scrLook(self, tx, ty, step)) {
        case kClear:
            self.alert = 1;
            self.alertwait = 10;
            break;
        case kGlass:
            self.alert = 2;
            break;
        default:
            // Stops the motion left over from approach before a route takes over. At alert 0
            // pursue does nothing and the enemy simply stands.
            self.speed = 0;
            pursue(self, tx, ty);
    }
}

void scrChaseSearch(objWalker& self, double tx, double ty, double step) {
    if (!lookDue(self)) return;
    self.image_speed = 0.2;
    const int seen = scrLook(self, tx, ty, step);
    if (seen == kClear) {
        self.path_end();
        self.alert = 1;
    }
    routeEndTest(self);
    // Tested after routeEndTest, so glass seen at the end of a route leaves alert at 2 and not at
    // the 0 that test sets.
    if (seen == kGlass) {
        self.alert = 2;
        self.path_end();
    }
    self.checkreload = 20;
}

void scrMeleeChaseSearch(objWalker& self, double tx, double ty, double step) {
    if (!lookDue(self)) return;
    const int seen = scrLook(self, tx, ty, step);
    if (seen == kClear) {
        self.path_end();
        self.alert = 1;
        self.speed = 2;
        self.direction = point_direction(self.x, self.y, tx, ty);
    } else if (seen == kBlocked && !onRoute(self)) {
        // Neither sight nor route is left: back to unaware at speed 1, the heading on a whole ten
        // as the axis tests of the wall walks need.
        self.alert = 0;
        self.direction = roundTo10(self.direction);
        self.speed = 1;
    }
    routeEndTest(self);
    if (seen == kGlass) {
        const objPlayer* p = enemies::player();
        scrChase(self, self.my_path, p ? p->x : tx, p ? p->y : ty);
        self.alert = 3;  // even when no route was found
    }
    self.checkreload = 20;
}

// ---- the behaviours

void scrChase(objWalker& self, Path& path, double tx, double ty) {
    // The route is ended before the grid search writes to the path, which may be the very one
    // being followed.
    if (onRoute(self)) self.path_end();
    // Scatters the goal by up to 12 px on each axis, so a target x of 100 becomes something from
    // 88 to 112.
    const double sx = tx - 12 + random(24), sy = ty - 12 + random(24);
    if (!global.grid.path(path, self.x, self.y, sx, sy, true)) {
        self.alert = 0;
        return;
    }
    startRoute(self, path);
}

void scrCharge(objWalker& self, double tx, double ty, double /*extra*/, double step) {
    self.sprite_index = scrStopSearch(self.sprite_index);
    self.alert = 1;
    // Beyond 80 px the angle snaps to the target while the motion swings round by acceleration;
    // nearer, scrRotate eases the angle and the heading is tied to it.
    if (point_distance(self.x, self.y, tx, ty) > 80) {
        approach(self, tx, ty, 0.25);
        self.angle = point_direction(self.x, self.y, tx, ty);
    } else {
        brake(self);
        self.angle = scrRotate(self.angle, point_direction(self.x, self.y, tx, ty), 10);
        self.direction = self.angle;
    }
    if (self.reload > 0) self.reload -= 1;
    else scrEnemyShoot(self);
    // With the counter at zero, the next look that goes through lookDue runs at once, such as the
    // first one after this charge turns into a pursuit.
    self.checkreload = 0;
    scrChargeSearch(self, tx, ty, step);
}

void scrAttack(objWalker& self, double tx, double ty, double /*extra*/, double step) {
    if (point_distance(self.x, self.y, tx, ty) > 12) {
        approach(self, tx, ty, 0.5);
    } else {
        brake(self);
        self.direction = scrRotate(self.direction, point_direction(self.x, self.y, tx, ty), 10);
    }
    self.checkreload = 0;
    scrChargeSearch(self, tx, ty, step);
}

void scrAim(objWalker& self, double tx, double ty) {
    // Without ammo nothing happens, not even the closing look, so alert stays as it was.
    if (self.ammo <= 0) return;
    const objPlayer* p = enemies::player();
    const double px = p ? p->x : tx, py = p ? p->y : ty;
    // The distance is measured to the point passed in, but the route leads to the player himself
    // when there is one.
    if (point_distance(self.x, self.y, tx, ty) > 280) {
        scrChase(self, self.my_path, px, py);
        return;
    }
    self.speed = 0;
    if (point_distance(self.x, self.y, px, py) > 80) self.angle = point_direction(self.x, self.y, px, py);
    else self.angle = scrRotate(self.angle, point_direction(self.x, self.y, tx, ty), 10);
    self.direction = self.angle;
    if (self.reload > 0) {
        self.reload -= 1;
    } else {
        self.sprite_index = scrStopSearch(self.sprite_index);
        scrEnemyShoot(self);
    }
    scrChargeSearch(self, px, py, 4);
}

void scrReturn(objWalker& self, Path& path) {
    if (!global.grid.path(path, self.x, self.y, self.startx, self.starty, true)) {
        // No way back to the start: the enemy drops to unaware and looks for a wall from where it
        // stands.
        self.path_end();
        self.findwall = 1;
        self.alert = 0;
        return;
    }
    startRoute(self, path);
}

void scrPatrol(objWalker& self) {
    scrMoveSolidOn();
    const double d = self.direction;
    // A turn once begun goes on until the heading is on an axis with 8 px free ahead. With diradd
    // 1, a walker blocked at 0 turns through 10, 20 and so on, and walks straight again at 90 if
    // that way is open.
    if (!self.place_free(self.x + lengthdir_x(8, d), self.y + lengthdir_y(8, d)) || !onAxis(d))
        self.direction = d + self.diradd * 10;
    scrMoveSolidOff();
}

void scrFollowWall(objWalker& self) {
    scrMoveSolidOn();
    // Doors count as wall for this walk, locked or not. Each one's own solid flag is kept here and
    // put back at the end, or every door would stay shut.
    std::vector<std::pair<objDoorV*, bool>> doors;
    for (objDoorV* door : world().all<objDoorV>()) {
        doors.emplace_back(door, door->solid);
        door->solid = true;
    }
    auto freeAlong = [&self](double a) {
        return self.place_free(self.x + lengthdir_x(8, a), self.y + lengthdir_y(8, a));
    };
    if (!freeAlong(self.direction)) {
        self.direction = roundTo10(self.direction) + self.diradd * 10;
    } else {
        self.direction = roundTo10(self.direction);
        // The followed wall lies a right angle against diradd: heading 90 with diradd 1 has it at
        // 0, to the right, and a blocked walker turns the other way, toward 180.
        const double wallSide = double(self.direction) - 90 * self.diradd;
        if (freeAlong(wallSide)) {
            // The wall has ended: round the corner toward it.
            self.direction = double(self.direction) - self.diradd * 10;
            self.turn = 1;
            self.dir += 10;
            // Counted from dir 0 on an axis, with the wall side open all the way round, this is
            // first met at the 27th turn, when dir is 270; 180 itself is not enough.
            if (self.dir > 180 && onAxis(self.direction)) self.findwall = 1;
        } else if (self.turn == 1) {
            // The wall is back beside the walker in mid-corner: the turn is finished to the next
            // axis, and turn is cleared on the call after that.
            if (!onAxis(self.direction)) self.direction = double(self.direction) - self.diradd * 10;
            else self.turn = 0;
        } else if (!onAxis(self.direction)) {
            self.direction = double(self.direction) + self.diradd * 10;
        }
    }
    for (const auto& [door, locked] : doors)
        if (door->alive()) door->solid = locked;
    scrMoveSolidOff();
}

void scrBounce(Instance& self) {
    // Each axis is probed four steps ahead on its own, so a flat wall flips one component and a
    // corner can flip both. An hspeed of 2 tests the spot 8 px to the right.
    if (!self.place_free(self.x + 4 * double(self.hspeed), self.y)) self.hspeed = -double(self.hspeed);
    if (!self.place_free(self.x, self.y + 4 * double(self.vspeed))) self.vspeed = -double(self.vspeed);
}

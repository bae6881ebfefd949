// Sight, the stepped line tests, the behind test and the search sprites.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/globals.hpp"
#include "enemies/common.hpp"
#include "engine/geometry.hpp"
#include "engine/room_file.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "velmora_assets.hpp"
#include "levels/props.hpp"

using namespace vm;

namespace {

void setAll(ObjectType kind, bool solid) {
    if (!kind.valid()) return;
    for (Instance* i : world().all(kind)) i->solid = solid;
}

// Every door solid for the test, each remembering its own lock. Sight tests do not nest, but the list is
// kept per call all the same.
std::vector<std::pair<Instance*, bool>> shutDoors() {
    std::vector<std::pair<Instance*, bool>> doors;
    for (objDoorV* d : world().all<objDoorV>()) {
        doors.emplace_back(d, d->solid);
        d->solid = true;
    }
    return doors;
}

// Probes along a line of length d, never past the room and its margin: a position far outside the room must
// not make a sight test walk millions of steps every frame.
int probeCount(double d, double step) {
    if (!(d > 0) || !(step > 0)) return 0;  // NaN included
    const double span = world().room_width() + world().room_height() + 2 * kRoomMargin;
    return static_cast<int>(std::round(std::min(d, span) / step));
}

template <class... Kinds>
int lineMeets(const Instance& self, double x1, double y1, double x2, double y2, double step, Kinds... kinds) {
    if (!(step > 0)) return 0;
    const double d = point_distance(x1, y1, x2, y2);
    const int n = probeCount(d, step);
    const double dir = point_direction(x1, y1, x2, y2);
    for (int i = 1; i <= n; ++i) {
        const double px = x1 + lengthdir_x(i * step, dir), py = y1 + lengthdir_y(i * step, dir);
        if ((self.place_meeting(px, py, kinds) || ...)) return 1;
    }
    return 0;
}

struct SearchPair {
    SpriteId walk, search;
};
const SearchPair kSearchSprites[] = {
    {sprEWalkShotgun, sprESearchShotgun},
    {sprEWalkM16, sprESearchM16},
    {sprEWalkDoubleBarrel, sprESearchDoubleBarrel},
    {sprEWalkKnife, sprESearchKnife},
    {sprEWalkBat, sprESearchBat},
    {sprEWalkClub, sprESearchClub},
    {sprEWalkPipe, sprESearchPipe},
    {sprEWalkSilencer, sprESearchSilencer},
    {sprPoliceWalkGun, sprPoliceSearchGun},
    {sprPoliceWalkNightStick, sprPoliceSearchNightStick},
    {sprPoliceWalkM16, sprPoliceSearchM16},
    {sprPoliceWalkShotgun, sprPoliceSearchShotgun},
    {sprEFatWalk, sprESearchFat},
    {sprPInspectorWalk, sprPInspectorSearch},
};

}  // namespace

namespace {
// The see-through test with the furniture kind resolved once by the caller (none until it exists).
bool seeThrough(const Instance& self, double x, double y, ObjectType furniture) {
    // Glass is shoot-through: one test of the family spares the four kinds' tests nearly everywhere.
    const bool glass = self.place_meeting(x, y, obj<objShootThrough>()) &&
                       (self.place_meeting(x, y, obj<objGlassPanelH>()) || self.place_meeting(x, y, obj<objGlassPanelV>()) ||
                        self.place_meeting(x, y, obj<objGlassPanelHBroken>()) ||
                        self.place_meeting(x, y, obj<objGlassPanelVBroken>()));
    return glass || (furniture.valid() && self.place_meeting(x, y, furniture));
}
}  // namespace

bool scrSeeThroughCollision(const Instance& self, double x, double y) {
    return seeThrough(self, x, y, obj<objFurniture>());
}

int scrLook(Instance& self, double tx, double ty, double step) { return enemies::sightWalk(self, tx, ty, step, false); }

int enemies::sightWalk(Instance& self, double tx, double ty, double step, bool intactGlassBlocks) {
    global._check = 0;
    int result = 0;
    const ObjectType furniture = obj<objFurniture>();
    // Walls, soft walls and every door, open or locked, block the line; glass and furniture do not.
    setAll(furniture, false);
    const auto doors = shutDoors();
    scrMoveSolidOff();
    setAll(obj<objWallSoftH>(), true);
    setAll(obj<objWallSoftV>(), true);
    if (step > 0) {
        const double d = point_distance(self.x, self.y, tx, ty);
        const double dir = point_direction(self.x, self.y, tx, ty);
        const int n = probeCount(d - 8, step);
        for (int i = 0; i < n; ++i) {
            const double px = self.x + lengthdir_x(i * step, dir), py = self.y + lengthdir_y(i * step, dir);
            if (intactGlassBlocks && (self.place_meeting(px, py, obj<objGlassPanelH>()) ||
                                      self.place_meeting(px, py, obj<objGlassPanelV>()))) {
                result = 1;
                break;
            }
            // A block ends the test whatever else lies at that probe, so it is tested first.
            if (!self.place_free(px, py)) {
                result = 1;
                break;
            }
            if (result == 0 && seeThrough(self, px, py, furniture)) result = 2;
        }
    }
    setAll(obj<objWallSoftH>(), false);
    setAll(obj<objWallSoftV>(), false);
    scrMoveSolidOn();
    setAll(furniture, true);
    for (const auto& [door, locked] : doors)
        if (door->alive()) door->solid = locked;
    global._check = result;
    return result;
}

int scrCollisionLine(const Instance& self, double x1, double y1, double x2, double y2, double step, ObjectType kind) {
    return lineMeets(self, x1, y1, x2, y2, step, kind);
}
int scrCollisionLineDouble(const Instance& self, double x1, double y1, double x2, double y2, double step,
                           ObjectType kind1, ObjectType kind2) {
    return lineMeets(self, x1, y1, x2, y2, step, kind1, kind2);
}
int scrCollisionLineExt(const Instance& self, double x1, double y1, double x2, double y2, double step,
                        ObjectType kind1, ObjectType kind2, ObjectType kind3) {
    return lineMeets(self, x1, y1, x2, y2, step, kind1, kind2, kind3);
}

int scrCheckBack(double fromTarget, double heading) {
    double b = fromTarget - 180;  // from the looker to the target
    if (b < 0) b += 360;
    const double h = heading;
    bool behind;
    if (b < 90) behind = h > b + 90 && h < b + 270;
    else if (b > 270) behind = h > b - 270 && h < b - 90;
    else behind = h < b - 90 || h > b + 90;
    global._check = behind ? 1 : 0;
    return behind ? 1 : 0;
}

bool scrIsSearching(SpriteId sprite) {
    for (const SearchPair& p : kSearchSprites)
        if (sprite == p.search) return true;
    return false;
}

SpriteId scrSearchSprite(SpriteId sprite) {
    for (const SearchPair& p : kSearchSprites)
        if (sprite == p.walk) return p.search;
    return sprite;
}

SpriteId scrStopSearch(SpriteId sprite) {
    for (const SearchPair& p : kSearchSprites)
        if (sprite == p.search) return p.walk;
    return sprite;
}

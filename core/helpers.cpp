#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/core.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/walls.hpp"

using namespace vm;

namespace {

// The movement obstacles. The two lists differ on purpose: brick walls only ever become solid, the seated
// fat men only ever become non-solid.
std::array<ObjectType, 8> solidOn() {
    return {obj<objWallSoftH>(),   obj<objWallSoftV>(),   obj<objGlassPanelH>(),       obj<objGlassPanelV>(),
            obj<objWallBrickH>(),  obj<objWallBrickV>(),  obj<objGlassPanelHBroken>(), obj<objGlassPanelVBroken>()};
}
std::array<ObjectType, 8> solidOff() {
    return {obj<objWallSoftH>(),         obj<objWallSoftV>(),         obj<objGlassPanelH>(),
            obj<objGlassPanelV>(),       obj<objGlassPanelHBroken>(), obj<objGlassPanelVBroken>(),
            obj<objFatmanEating>(),         obj<objFatmanTelephone>()};
}

void setSolid(const std::array<ObjectType, 8>& types, bool solid) {
    for (ObjectType k : types) {
        if (!k.valid()) continue;
        for (Instance* i : world().all(k)) i->solid = solid;
    }
}

}  // namespace

bool randomRoundsToTwo(double n) { return std::round(random(n)) == 2; }
bool randomBelowOne(double n) { return random(n) < 1; }

double scrRotate(double current, double target, double step) {
    if (current > 359) current = 0;
    if (current < 0) current = 359;
    double d = target - current;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    if (std::abs(d) <= step) return current + d;
    return current + (d > 0 ? step : -step);
}

namespace {

struct Ranked {
    double dist;
    std::size_t order;
    Id id;
    // Nearest first; at equal distances the later instance ranks first.
    bool operator<(const Ranked& b) const { return dist != b.dist ? dist < b.dist : order > b.order; }
    Id shown() const { return dist > 0 ? id : kNearestNone; }
};

std::vector<Ranked> candidates(const Instance& self, ObjectType type) {
    std::vector<Ranked> found;
    for (Instance* i : world().all(type))
        found.push_back({point_distance(self.x, self.y, i->x, i->y), found.size(), i->id});
    return found;
}

}  // namespace

std::vector<Id> scrInstancesByDistance(const Instance& self, ObjectType type) {
    std::vector<Ranked> found = candidates(self, type);
    std::sort(found.begin(), found.end());  // one sort
    std::vector<Id> out;
    out.reserve(found.size());
    for (const Ranked& r : found) out.push_back(r.shown());
    return out;
}

Id scrInstanceNearest(const Instance& self, ObjectType type, int n) {
    if (n < 0) return kNearestNone;
    std::vector<Ranked> found = candidates(self, type);
    if (n >= static_cast<int>(found.size())) return kNearestNone;
    // The order is total, so the one instance at rank n is the one the whole sort puts there.
    std::nth_element(found.begin(), found.begin() + n, found.end());
    return found[std::size_t(n)].shown();
}

void scrMoveSolidOn() { setSolid(solidOn(), true); }
void scrMoveSolidOff() { setSolid(solidOff(), false); }

void scr_basic_camera(const Instance& self) {
    World& w = world();
    const double cx = w.room_width() / 2, cy = w.room_height() / 2;
    const double vdist = point_distance(cx, cy, self.x, self.y);
    const double vdir = point_direction(cx, cy, self.x, self.y);
    // A fifth of the way from the caller to the room centre.
    const double tx = self.x + (cx - self.x) * 0.2, ty = self.y + (cy - self.y) * 0.2;
    View& v = w.views()[0];
    v.x += (tx - (v.x + v.w / 2)) * 0.1;
    v.y += (ty - (v.y + v.h / 2)) * 0.1;
    v.angle = -(vdist * 0.00625) * geo::dsin(2 * vdir);
}

/*
 * Answers overlap, line and distance questions about instances, moves instances up to or out of
 * obstacles, and picks the handler for a colliding pair. Overlap queries build a shape for the
 * asking mask, let the world's spatial index offer candidates near its bounds, and settle each one
 * with an exact geometry test. Movement uses sweeps in place of stepping, then writes the position
 * and tells the index, so later queries see it. Handler lookups share one registry whose caches
 * are filled on demand and dropped whenever a registration arrives.
 */
#include "engine/collision.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/spatial.hpp"
#include "engine/world.hpp"

namespace vm {

namespace {

// Returned as the distance when there is nothing to measure to, so a "closer than" test on it
// fails.
constexpr double kInf = std::numeric_limits<double>::infinity();

SpatialIndex& index() { return world().spatial(); }

// Stands in for the real mask where a query is made with prec false.
geo::Shape boundsShape(const geo::Shape& s) { return geo::Shape::box(s.bounds); }

// The first made of the instances of `kind` near `area` that pass `test`.
template <class Test>
Instance* firstMade(const geo::Box& area, const TypeInfo* kind, const Instance* notme, Test&& test) {
    // Visits every candidate, since the index's order is not taken to be creation order, and keeps
    // the lowest id. The id is compared before the shape is tested, so the costlier geometry is
    // skipped for an instance that could not win.
    Instance* best = nullptr;
    index().visit(area, kind, [&](Instance* o, const geo::Shape& s) {
        if (o != notme && (!best || o->id < best->id) && test(s)) best = o;
        return false;
    });
    return best;
}

// Any and Kind are treated alike by blocks(); what sets Kind apart is the type handed to the
// index, which narrows the candidates before blocks() sees them.
enum class Blockers { Solid, Any, Kind };

// An instance never blocks itself. For Solid both the flag and solidTo are asked, so one wall can
// stop one mover and let another through.
bool blocks(Blockers b, const Instance& self, const Instance* o) {
    return o != &self && (b != Blockers::Solid || (o->solid && o->solidTo(self)));
}

// Tests the mask as if it stood at (x, y) without moving the instance. An instance with no mask
// meets nothing.
bool meetsAt(const Instance& self, double x, double y, Blockers b, const TypeInfo* kind) {
    auto me = mask_shape(self, x, y);
    if (!me) return false;
    bool hit = false;
    index().visit(
        me->bounds, kind,
        [&](Instance* o, const geo::Shape& s) {
            // Each candidate overwrites hit, so the answer depends on the visit ending as soon as
            // true is returned.
            hit = blocks(b, self, o) && geo::overlap(*me, s);
            return hit;
        },
        b == Blockers::Solid);
    return hit;
}

// The sine is negated because y grows down the screen: a heading with a positive sine points up.
geo::Vec heading(double dir) { return {geo::dcos(dir), -geo::dsin(dir)}; }

// Motion in this file goes through here so that the index is told after both coordinates are
// written; without that call, later queries would look for the instance at its old place.
void moveBy(Instance& self, geo::Vec v, double d) {
    self.x += v.x * d;
    self.y += v.y * d;
    index().moved(self);
}

// Moves along dir until the first blocker, or by maxdist if none is in the way. The negated
// comparison also turns away NaN, and an infinite distance is refused because the swept area and
// the final position would not be finite.
void moveContact(Instance& self, double dir, double maxdist, Blockers b, const TypeInfo* kind) {
    if (!(maxdist > 0) || !std::isfinite(maxdist)) return;
    const geo::Vec v = heading(dir);
    auto me = mask_shape(self, self.x, self.y);
    // Without a mask nothing can stop the instance, so it goes the whole distance.
    if (!me) return moveBy(self, v, maxdist);
    // The box around the start and end bounds covers all places between, so no blocker on the path
    // is missed.
    const geo::Box area = me->bounds.unite(me->bounds.shifted(v.x * maxdist, v.y * maxdist));
    double best = maxdist;
    bool stuck = false;
    index().visit(
        area, kind,
        [&](Instance* o, const geo::Shape& s) {
            if (!blocks(b, self, o)) return false;
            // The sweep gives the distances at which the overlap would begin and end. An exit at
            // or below 0 lies behind the mover; an entry below 0 with an exit ahead means they
            // overlap now, and the instance stays where it is. Otherwise the nearest entry wins:
            // with maxdist 10 and entries at 6 and 4, it moves 4.
            auto sw = geo::sweep(*me, v, s);
            if (!sw || sw->exit <= 0) return false;
            if (sw->enter < 0) return stuck = true;
            best = std::min(best, sw->enter);
            return false;
        },
        b == Blockers::Solid);
    if (stuck) return;
    // Rounding may leave the contact a hair inside; back off until the place is free.
    double d = best;
    // The step back doubles each round: for a contact at 4 it is 1e-12, then 2e-12, then 4e-12.
    // Far contacts start with a larger step, as 1e-12 would vanish in rounding there. Forty rounds
    // bound the loop, and d never drops below 0, so the instance cannot be pushed backwards.
    for (int k = 0; d > 0 && k < 40 && meetsAt(self, self.x + v.x * d, self.y + v.y * d, b, kind); ++k)
        d = std::max(0.0, d - std::max(1e-12, d * 1e-15) * std::ldexp(1.0, k));
    moveBy(self, v, d);
}

}  // namespace

// ---- free tests

bool position_meeting(double x, double y, ObjectType t) { return instance_position(x, y, t) != nullptr; }

Instance* instance_position(double x, double y, ObjectType t) { return collision_point(x, y, t, true); }

Instance* collision_point(double x, double y, ObjectType t, bool prec, const Instance* notme) {
    if (!t.info) return nullptr;
    // The search area is a box of no size at the point itself.
    return firstMade({x, y, x, y}, t.info, notme, [&](const geo::Shape& s) {
        return prec ? geo::contains(s, x, y) : s.bounds.contains(x, y);
    });
}

Instance* collision_rectangle(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                              const Instance* notme) {
    if (!t.info) return nullptr;
    // The corners may come in any order: (10, 4) and (2, 9) give the box from (2, 4) to (10, 9).
    const geo::Box area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    // A box with no inside cannot overlap an open shape, so a flat one is tested as a segment
    // between the corners.
    if (area.x0 == area.x1 || area.y0 == area.y1) {
        return firstMade(area, t.info, notme, [&](const geo::Shape& s) {
            return geo::segment_entry(prec ? s : boundsShape(s), {x1, y1}, {x2, y2}).has_value();
        });
    }
    const geo::Shape r = geo::Shape::box(area);
    return firstMade(area, t.info, notme,
                     [&](const geo::Shape& s) { return geo::overlap(r, prec ? s : boundsShape(s)); });
}

Instance* collision_circle(double x, double y, double r, ObjectType t, bool prec, const Instance* notme) {
    // The negated test sends a NaN radius to the point query too. The kind needs no check before
    // this, as collision_point makes its own.
    if (!(r > 0)) return collision_point(x, y, t, prec, notme);
    if (!t.info) return nullptr;
    const geo::Shape c = geo::Shape::circle(x, y, r);
    return firstMade(c.bounds, t.info, notme,
                     [&](const geo::Shape& s) { return geo::overlap(c, prec ? s : boundsShape(s)); });
}

namespace {
// Serves both line queries; `any` tells the index that one hit is enough and the nearest need not
// be found.
Instance* lineTest(double x1, double y1, double x2, double y2, ObjectType t, bool prec, const Instance* notme,
                   bool any) {
    if (!t.info) return nullptr;
    const geo::Vec a{x1, y1}, b{x2, y2};
    return index().firstOnSegment(a, b, t.info, any, [&](Instance* o, const geo::Shape& s) {
        // The value 2.0 marks a miss, both for the excluded instance and for a mask the segment
        // never enters.
        if (o == notme) return 2.0;
        auto e = geo::segment_entry(prec ? s : boundsShape(s), a, b);
        return e ? *e : 2.0;
    });
}
}  // namespace

Instance* collision_line(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                         const Instance* notme) {
    return lineTest(x1, y1, x2, y2, t, prec, notme, false);
}

bool collision_line_any(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                        const Instance* notme) {
    return lineTest(x1, y1, x2, y2, t, prec, notme, true) != nullptr;
}

namespace {
// Walks all instances of the kind and measures from their positions, not their masks. The
// comparisons passed in are strict, so on equal distances the one met earlier in the walk stays.
template <class Better>
Instance* byDistance(double x, double y, ObjectType t, const Instance* notme, Better better) {
    if (!t.info) return nullptr;
    Instance* best = nullptr;
    double bestD = 0;
    for (Instance* i : world().all(t)) {
        if (i == notme) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (!best || better(d, bestD)) best = i, bestD = d;
    }
    return best;
}
}  // namespace

Instance* instance_nearest(double x, double y, ObjectType t, const Instance* notme) {
    return byDistance(x, y, t, notme, [](double d, double best) { return d < best; });
}

Instance* instance_furthest(double x, double y, ObjectType t, const Instance* notme) {
    return byDistance(x, y, t, notme, [](double d, double best) { return d > best; });
}

// ---- in an instance's name

bool Instance::place_meeting(double px, double py, ObjectType t) const {
    if (!t.info) return false;
    auto me = mask_shape(*this, px, py);
    if (!me) return false;
    bool hit = false;
    index().visit(me->bounds, t.info, [&](Instance* o, const geo::Shape& s) {
        hit = o != this && geo::overlap(*me, s);
        return hit;
    });
    return hit;
}

// Tests against one given instance, so its shape is taken straight from the index with no visit. A
// null, dead or identical instance gives false, as does a missing mask on either side.
bool Instance::place_meeting(double px, double py, const Instance* other) const {
    if (!other || other == this || !other->alive()) return false;
    auto me = mask_shape(*this, px, py);
    const geo::Shape* s = me ? index().shapeOf(const_cast<Instance&>(*other)) : nullptr;
    return s && geo::overlap(*me, *s);
}

Instance* Instance::instance_place(double px, double py, ObjectType t) const {
    auto me = mask_shape(*this, px, py);
    if (!me || !t.info) return nullptr;
    return firstMade(me->bounds, t.info, this, [&](const geo::Shape& s) { return geo::overlap(*me, s); });
}

std::vector<Instance*> Instance::instance_place_list(double px, double py, ObjectType t) const {
    std::vector<Instance*> out;
    auto me = mask_shape(*this, px, py);
    if (!me || !t.info) return out;
    index().visit(me->bounds, t.info, [&](Instance* o, const geo::Shape& s) {
        if (o != this && geo::overlap(*me, s)) out.push_back(o);
        return false;
    });
    // Sorting by id puts the results in creation order whatever order the index visited them in.
    std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->id < b->id; });
    return out;
}

// A null kind means no filter by type, so solids of all kinds count here, and in place_empty every
// other instance does.
bool Instance::place_free(double px, double py) const { return !meetsAt(*this, px, py, Blockers::Solid, nullptr); }

bool Instance::place_empty(double px, double py) const { return !meetsAt(*this, px, py, Blockers::Any, nullptr); }

Instance* Instance::collision_point(double px, double py, ObjectType t, bool prec, bool notme) const {
    // Here notme is a flag: true leaves this instance out, false lets the query return it. The
    // vm:: prefix is needed to reach the free function, which the member of the same name hides.
    return vm::collision_point(px, py, t, prec, notme ? this : nullptr);
}

Instance* Instance::collision_rectangle(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                                       bool notme) const {
    return vm::collision_rectangle(x1, y1, x2, y2, t, prec, notme ? this : nullptr);
}

Instance* Instance::collision_circle(double cx, double cy, double r, ObjectType t, bool prec, bool notme) const {
    return vm::collision_circle(cx, cy, r, t, prec, notme ? this : nullptr);
}

Instance* Instance::collision_line(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                                  bool notme) const {
    return vm::collision_line(x1, y1, x2, y2, t, prec, notme ? this : nullptr);
}

namespace {
// The gap between two boxes (0 when they meet or touch); a box may be a single point.
double boxGap(const geo::Box& a, const geo::Box& b) {
    // On each axis at most one difference is positive, and the 0 covers boxes that share a span.
    // Boxes 3 apart across and 4 apart down give a gap of 5.
    const double dx = std::max({0.0, b.x0 - a.x1, a.x0 - b.x1});
    const double dy = std::max({0.0, b.y0 - a.y1, a.y0 - b.y1});
    return std::hypot(dx, dy);
}
// An instance without a mask is measured from its position, as a box of no size.
geo::Box boundsOf(const Instance& i) {
    auto s = mask_shape(i, i.x, i.y);
    return s ? s->bounds : geo::Box{i.x, i.y, i.x, i.y};
}
}  // namespace

double Instance::distance_to_point(double px, double py) const { return boxGap(boundsOf(*this), {px, py, px, py}); }

// Compares bounding boxes, not exact masks, with every other instance of the kind. Infinity comes
// back for a null kind or when there is no other instance.
double Instance::distance_to_object(ObjectType t) const {
    if (!t.info) return kInf;
    const geo::Box me = boundsOf(*this);
    double best = kInf;
    for (Instance* o : world().all(t))
        if (o != this) best = std::min(best, boxGap(me, boundsOf(*o)));
    return best;
}

void Instance::move_contact_solid(double dir, double maxdist) {
    moveContact(*this, dir, maxdist, Blockers::Solid, nullptr);
}

void Instance::move_contact_all(double dir, double maxdist) {
    moveContact(*this, dir, maxdist, Blockers::Any, nullptr);
}

void Instance::move_contact(double dir, double maxdist, ObjectType t) {
    // The check matters because a null kind would reach the index as "no filter" and make every
    // instance a blocker.
    if (t.info) moveContact(*this, dir, maxdist, Blockers::Kind, t.info);
}

// Collects the stretches of the path on which some solid is overlapped, then moves to the first
// distance clear of them, or by maxdist if that comes first.
void Instance::move_outside_solid(double dir, double maxdist) {
    if (!(maxdist > 0) || !std::isfinite(maxdist)) return;
    auto me = mask_shape(*this, x, y);
    if (!me) return;
    const geo::Vec v = heading(dir);
    const geo::Box area = me->bounds.unite(me->bounds.shifted(v.x * maxdist, v.y * maxdist));
    std::vector<geo::Sweep> spans;
    index().visit(
        area, nullptr,
        [&](Instance* o, const geo::Shape& s) {
            if (!blocks(Blockers::Solid, *this, o)) return false;
            if (auto sw = geo::sweep(*me, v, s); sw && sw->exit > 0) spans.push_back(*sw);
            return false;
        },
        true);
    // The first distance that lies in none of the spans of overlap.
    double d = 0;
    // Leaving one span may land inside another, so the passes repeat until none holds d. Spans (4,
    // 9) and (-3, 5) in that order take d from 0 to 5 in the first pass and to 9 in the second.
    for (bool moved = true; moved && d < maxdist;) {
        moved = false;
        for (const geo::Sweep& s : spans)
            if (s.enter < d && d < s.exit) {
                d = s.exit;
                moved = true;
            }
    }
    if (d <= 0) return;
    d = std::min(d, maxdist);
    // Rounding may leave the instance barely inside, so it is nudged forward by doubling steps,
    // never beyond maxdist.
    for (int k = 0; d < maxdist && k < 40 && meetsAt(*this, x + v.x * d, y + v.y * d, Blockers::Solid, nullptr); ++k)
        d = std::min(maxdist, d + std::max(1e-12, d * 1e-15) * std::ldexp(1.0, k));
    moveBy(*this, v, d);
}

// Changes speeds, not the position. If the next place is blocked, each axis is tried alone: at
// speeds (4, 3) with only the sideways step blocked, the result is (-4, 3). When both single steps
// are free, a corner was hit and both speeds turn round.
void Instance::move_bounce_solid() {
    const double hs = hspeed, vs = vspeed;
    if (place_free(x + hs, y + vs)) return;
    bool h = !place_free(x + hs, y), v = !place_free(x, y + vs);
    if (!h && !v) h = v = true;
    if (h) hspeed = -hs;
    if (v) vspeed = -vs;
}

// ---- collision events

namespace {

struct Registration {
    const TypeInfo* self;
    const TypeInfo* other;
    CollisionHandler handler;
};

// The caches hold pointers to handlers inside the registrations, so each registration is allocated
// by itself: growing the list then moves no handler.
struct Registry {
    std::vector<std::unique_ptr<Registration>> list;
    std::unordered_map<std::uint64_t, const CollisionHandler*> resolved;
    std::vector<signed char> any;  // by type index: -1 not known yet
    std::unordered_map<const TypeInfo*, std::vector<const TypeInfo*>> others;
};

// Made on first use, so static initialisers in other source files can register handlers in
// whatever order they run.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// A new registration can change the answer for many pairs, so all caches are emptied first;
// references obtained from collision_kinds end here. Registering the same pair again replaces its
// handler.
void register_collision(const TypeInfo& self, const TypeInfo& other, CollisionHandler handler) {
    Registry& r = registry();
    r.resolved.clear();
    r.any.assign(r.any.size(), -1);
    r.others.clear();
    for (auto& reg : r.list)
        if (reg->self == &self && reg->other == &other) {
            reg->handler = std::move(handler);
            return;
        }
    r.list.push_back(std::make_unique<Registration>(Registration{&self, &other, std::move(handler)}));
}

namespace detail {

const CollisionHandler* collision_handler(const TypeInfo& self, const TypeInfo& other) {
    Registry& r = registry();
    // The two type indexes share one key, self in the high 32 bits: self 3 and other 7 give 3 *
    // 2^32 + 7.
    const std::uint64_t key = (static_cast<std::uint64_t>(self.index) << 32) | static_cast<std::uint32_t>(other.index);
    if (auto it = r.resolved.find(key); it != r.resolved.end()) return it->second;
    const CollisionHandler* found = nullptr;
    // The walk over self's ancestry stops at the first level with a fitting handler, so the
    // mover's kind outranks the other's. Within a level the deepest matching other kind wins.
    for (const TypeInfo* level : self.ancestry) {
        const Registration* best = nullptr;
        for (const auto& reg : r.list)
            if (reg->self == level && other.isKindOf(*reg->other) && (!best || reg->other->depth > best->other->depth))
                best = reg.get();
        if (best) {
            found = &best->handler;
            break;
        }
    }
    // A null result is stored as well, so pairs without a handler are not searched again.
    r.resolved.emplace(key, found);
    return found;
}

const std::vector<const TypeInfo*>& collision_kinds(const TypeInfo& self) {
    Registry& r = registry();
    // The empty entry is made first and filled below. The reference handed out stays valid as the
    // map grows, since unordered_map does not move its elements.
    auto [it, fresh] = r.others.try_emplace(&self);
    if (!fresh) return it->second;
    std::vector<const TypeInfo*> kinds;
    for (const auto& reg : r.list)
        if (self.isKindOf(*reg->self)) kinds.push_back(reg->other);
    // A kind inside another one listed is met through that one.
    for (const TypeInfo* k : kinds) {
        bool within = false;
        for (const TypeInfo* o : kinds) within = within || (o != k && k->isKindOf(*o));
        // The same kind may be registered by several ancestors of self, so it is added once.
        if (!within && std::find(it->second.begin(), it->second.end(), k) == it->second.end()) it->second.push_back(k);
    }
    return it->second;
}

bool has_collision_handlers(const TypeInfo& self) {
    Registry& r = registry();
    const auto at = static_cast<std::size_t>(self.index);
    // The table grows as type indexes turn up, and new slots start as unknown. The answer is then
    // worked out once and kept until the next registration.
    if (at >= r.any.size()) r.any.resize(at + 1, -1);
    if (r.any[at] < 0) {
        bool any = false;
        for (const auto& reg : r.list) any = any || self.isKindOf(*reg->self);
        r.any[at] = any ? 1 : 0;
    }
    return r.any[at] == 1;
}

}  // namespace detail

}  // namespace vm

// The spatial index of instance masks: a grid of buckets over the room, so that a query looks only at what
// is near it. Each bucket keeps its instances in groups by kind, and the solid ones in a group of their own,
// so that a query for one kind or for solids passes over the crowds of any other kind. `solid` tells the
// index when it is switched on; an instance switched off stays in the solid group until it next moves. The world tells it when instances are linked, destroyed and unlinked, and when each event
// handler has run. Instances cannot announce their own moves, so an entry is checked against its
// instance's fields whenever a query meets it, after the handler of that instance runs, after the handler
// that created it, after engine moves, and wholesale at the first query of every phase and at every query
// made outside event handlers. Walls that never move are binned once.
// The one gap: an instance that another instance's code moves far away within a phase is seen there by
// queries over every kind (solids, place_empty) and over large kinds only from the end of that phase. A
// query naming a kind of at most kSmallKind instances reads them directly and always sees them as they are.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"

namespace vm {

// The mask of an instance placed at (x, y), as its sprite (or mask sprite), scale and angle make it. An
// instance with neither sprite nor mask sprite has no mask.
std::optional<geo::Shape> mask_shape(const Instance& i, double x, double y);

class SpatialIndex {
public:
    explicit SpatialIndex(World& w);

    // ---- what the world reports
    void add(Instance& i);
    void remove(Instance& i);
    void clear();
    // Event handlers run between these two calls (a phase of the frame); after each handler, `touched`.
    void enterEvents();
    void leaveEvents();
    void touched(Instance& i);
    // Engine code moved or reshaped the instance.
    void moved(Instance& i);
    // The instance's `solid` was switched on.
    void madeSolid(Instance& i);

    // ---- queries. The mask of an instance as it stands now (null: none); valid until an instance is made.
    const geo::Shape* shapeOf(Instance& i);

    // Calls f(instance, mask) for each alive instance of `kind` (null: any kind) whose mask bounds may meet
    // `area`, each once and in no set order, until f returns true. With `solids`, only instances that may
    // be solid (every one that is, and some that were) are visited.
    template <class F>
    void visit(const geo::Box& area, const TypeInfo* kind, F&& f, bool solids = false);

    // Calls hit(instance, mask) for the instances of `kind` whose masks may lie on the segment a-b, in
    // order of cells along it; hit returns the entry point t in [0, 1], or a value above 1 for a miss.
    // Returns the instance hit first (ties: the first created), or the first hit found when `any`.
    template <class F>
    Instance* firstOnSegment(geo::Vec a, geo::Vec b, const TypeInfo* kind, bool any, F&& hit, double* at = nullptr);

    // Kinds with at most this many instances are scanned through their own list.
    static constexpr int kSmallKind = 32;
    static constexpr double kCell = 32;  // bucket side, larger for very large rooms
    static constexpr double kMargin = 256;  // the grid reaches this far past the room's edges

private:
    struct Key {
        double x, y, xs, ys, angle;
        int sprite, mask;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Instance* inst = nullptr;
        const TypeInfo* type = nullptr;
        Key key{};
        bool hasShape = false;
        geo::Shape shape;
        int c0 = 0, r0 = 0, c1 = -1, r1 = -1;  // the cells it is filed in (none when c1 < c0)
        bool outside = false;                  // filed in the list of the far and the very large instead
        bool solidGroup = false;               // filed among the solids rather than with its kind
        bool known = false;                    // key and shape have been read at least once
        bool dirty = false;
        std::uint32_t stamp = 0;
    };

    static Key keyOf(const Instance& i) {
        return {i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, i.sprite_index.index, i.mask_index.index};
    }
    static int slotOf(const Instance& i) { return i.geoSlot_; }
    static void setSlot(Instance& i, int s) { i.geoSlot_ = s; }
    // The instances of one kind (or the solids, kind null) filed in a cell. Groups are never taken out of a
    // cell, so their places stay put while a query walks it.
    struct Group {
        const TypeInfo* kind;
        std::vector<int> slots;
    };
    using Cell = std::vector<Group>;
    static const TypeInfo* groupOf(const Entry& e) { return e.solidGroup ? nullptr : e.type; }
    void file(int cell, const TypeInfo* group, int slot);
    void drop(int cell, const TypeInfo* group, int slot);

    void prepare();  // brings entries up to date before a query
    void validate(Entry& e);
    void refile(Entry& e);
    void unfile(Entry& e);
    void markDirty(int slot);
    void rebuild();
    int cellIndex(int c, int r) const { return r * cols_ + c; }
    std::uint32_t nextStamp();
    bool smallKind(const TypeInfo* kind) const;
    template <class F>
    bool visitEntry(int slot, const TypeInfo* kind, const geo::Box& area, F& f);
    template <class F>
    bool visitCell(int cell, const TypeInfo* kind, bool solids, const geo::Box& area, F& f);

    World& w_;
    std::vector<Entry> entries_;
    std::vector<int> freeSlots_;
    std::vector<Cell> cells_;
    std::vector<int> outside_;
    std::vector<int> dirty_;
    std::vector<int> recent_;  // linked since the last handler ended
    double roomW_ = -1, roomH_ = -1, ox_ = 0, oy_ = 0, cell_ = kCell;
    int cols_ = 0, rows_ = 0;
    int depth_ = 0;
    bool stale_ = true;
    std::uint32_t stamp_ = 0;
};

// ---- templates

template <class F>
bool SpatialIndex::visitEntry(int slot, const TypeInfo* kind, const geo::Box& area, F& f) {
    Entry& e = entries_[slot];
    if (e.stamp == stamp_) return false;
    e.stamp = stamp_;
    Instance* i = e.inst;
    if (!i || (kind && !e.type->isKindOf(*kind)) || !i->alive()) return false;
    validate(e);
    return e.hasShape && e.shape.bounds.touches(area) && f(i, static_cast<const geo::Shape&>(e.shape));
}

template <class F>
bool SpatialIndex::visitCell(int cell, const TypeInfo* kind, bool solids, const geo::Box& area, F& f) {
    // Backwards, so that an entry re-filed while it is checked does not hide the one after it.
    for (std::size_t g = cells_[cell].size(); g-- > 0;) {
        const TypeInfo* group = cells_[cell][g].kind;
        if (group && (solids || (kind && !group->isKindOf(*kind)))) continue;
        for (std::size_t k = cells_[cell][g].slots.size(); k-- > 0;) {
            const auto& slots = cells_[cell][g].slots;
            if (k >= slots.size()) continue;
            if (visitEntry(slots[k], kind, area, f)) return true;
        }
    }
    return false;
}

template <class F>
void SpatialIndex::visit(const geo::Box& area, const TypeInfo* kind, F&& f, bool solids) {
    prepare();
    nextStamp();
    if (smallKind(kind)) {
        const auto& list = w_.kindList(*kind);
        for (std::size_t k = 0; k < list.size(); ++k) {
            Instance* i = list[k];
            if (!i->alive() || slotOf(*i) < 0) continue;
            Entry& e = entries_[slotOf(*i)];
            e.stamp = stamp_;
            validate(e);
            if (e.hasShape && e.shape.bounds.touches(area) && f(i, static_cast<const geo::Shape&>(e.shape))) return;
        }
        return;
    }
    // Backwards, so that an entry re-filed while it is checked does not hide the one after it.
    for (std::size_t k = outside_.size(); k-- > 0;) {
        if (k >= outside_.size()) continue;
        const int slot = outside_[k];
        if (visitEntry(slot, kind, area, f)) return;
    }
    const double fx0 = std::floor((area.x0 - ox_) / cell_), fx1 = std::floor((area.x1 - ox_) / cell_);
    const double fy0 = std::floor((area.y0 - oy_) / cell_), fy1 = std::floor((area.y1 - oy_) / cell_);
    if (!(fx1 >= 0 && fy1 >= 0 && fx0 < cols_ && fy0 < rows_)) return;
    const int c0 = static_cast<int>(std::max(0.0, fx0)), c1 = static_cast<int>(std::min(cols_ - 1.0, fx1));
    const int r0 = static_cast<int>(std::max(0.0, fy0)), r1 = static_cast<int>(std::min(rows_ - 1.0, fy1));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (visitCell(cellIndex(c, r), kind, solids, area, f)) return;
}

template <class F>
Instance* SpatialIndex::firstOnSegment(geo::Vec a, geo::Vec b, const TypeInfo* kind, bool any, F&& hit,
                                       double* at) {
    Instance* best = nullptr;
    double bestT = 2;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return nullptr;
    auto consider = [&](Instance* i, const geo::Shape& s) {
        const double t = hit(i, s);
        if (t > 1) return false;
        if (!best || t < bestT || (t == bestT && i->id < best->id)) best = i, bestT = t;
        return any;
    };
    const geo::Box area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (smallKind(kind)) {
        visit(area, kind, consider);
        if (at) *at = bestT;
        return best;
    }
    prepare();
    nextStamp();
    auto finish = [&] {
        if (at) *at = bestT;
        return best;
    };
    for (std::size_t k = outside_.size(); k-- > 0;) {
        if (k >= outside_.size()) continue;
        const int slot = outside_[k];
        if (visitEntry(slot, kind, area, consider)) return finish();
    }
    // Walk the cells the segment crosses, in order; stop once the best hit lies before the cell left.
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double gx0 = ox_, gy0 = oy_, gx1 = ox_ + cols_ * cell_, gy1 = oy_ + rows_ * cell_;
    auto clipAxis = [&](double p, double d, double lo, double hi) {
        if (d == 0) return lo <= p && p <= hi;
        double u = (lo - p) / d, v = (hi - p) / d;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        return t0 <= t1;
    };
    if (!clipAxis(a.x, dx, gx0, gx1) || !clipAxis(a.y, dy, gy0, gy1)) return finish();
    const double sx = a.x + dx * t0, sy = a.y + dy * t0;
    int c = std::clamp(static_cast<int>(std::floor((sx - ox_) / cell_)), 0, cols_ - 1);
    int r = std::clamp(static_cast<int>(std::floor((sy - oy_) / cell_)), 0, rows_ - 1);
    const int stepC = dx > 0 ? 1 : -1, stepR = dy > 0 ? 1 : -1;
    const double inf = 1e300;
    double nextTx = dx == 0 ? inf : (ox_ + (c + (dx > 0 ? 1 : 0)) * cell_ - a.x) / dx;
    double nextTy = dy == 0 ? inf : (oy_ + (r + (dy > 0 ? 1 : 0)) * cell_ - a.y) / dy;
    const double dTx = dx == 0 ? inf : cell_ / std::abs(dx), dTy = dy == 0 ? inf : cell_ / std::abs(dy);
    for (int guard = cols_ + rows_ + 2; guard-- > 0;) {
        if (visitCell(cellIndex(c, r), kind, false, area, consider)) return finish();
        const double leave = std::min(nextTx, nextTy);
        if (best && bestT <= leave) break;
        if (leave > t1) break;
        if (nextTx < nextTy) {
            c += stepC;
            nextTx += dTx;
        } else {
            r += stepR;
            nextTy += dTy;
        }
        if (c < 0 || r < 0 || c >= cols_ || r >= rows_) break;
    }
    return finish();
}

}  // namespace vm

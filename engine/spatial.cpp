/*
 * Turns the sprite masks of instances into collision shapes and files each instance under the grid
 * cells its bounds cover. Additions and moves only mark a slot dirty; prepare() later compares the
 * entry's key with the stored one, and recomputes the shape and refiles on a difference. Inside
 * event handlers the dirty list is enough after one full pass, while outside them every entry is
 * checked on each call. A change of room size rebuilds the grid.
 */
#include "engine/spatial.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets.hpp"

namespace vm {

namespace {
// An entry that would be filed in more cells than this is kept in the list scanned by every query instead.
constexpr int kMaxCells = 64;
// Buckets of a grid at most; a larger room gets larger buckets.
constexpr double kMaxBuckets = 1 << 18;
}  // namespace

// The place comes from x and y; the sprite, scale and angle come from the instance, with a valid
// mask_index winning over sprite_index. A missing sprite, a non-finite number or a box without
// area gives no shape.
std::optional<geo::Shape> mask_shape(const Instance& i, double x, double y) {
    const SpriteInfo* s = assets().sprite(i.mask_index.valid() ? i.mask_index : i.sprite_index);
    if (!s) return std::nullopt;
    const double xs = i.image_xscale, ys = i.image_yscale, angle = i.image_angle;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(xs) || !std::isfinite(ys) || !std::isfinite(angle))
        return std::nullopt;
    // The mask box relative to the origin, scaled (a negative scale mirrors it).
    double u0 = (s->mask.left - s->xorigin) * xs, u1 = (s->mask.right - s->xorigin) * xs;
    double v0 = (s->mask.top - s->yorigin) * ys, v1 = (s->mask.bottom - s->yorigin) * ys;
    // With left 0, right 32, origin 8 and scale -1 the edges come out as 8 and -24; swapped, they
    // run from -24 to 8.
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    if (!(u1 > u0 && v1 > v0)) return std::nullopt;
    const double co = geo::dcos(angle), si = geo::dsin(angle);
    // A point (u, v) of the instance's own frame lies at (x + u cos + v sin, y - u sin + v cos).
    if (s->shape == MaskShape::Box && (co == 0 || si == 0)) {
        // Turned by a multiple of 90 degrees: the corners are exact sums, so edges meet edges exactly.
        const double xa = x + u0 * co + v0 * si, xb = x + u1 * co + v1 * si;
        // With co 0 and si 1, a box of u -8..24 and v -16..16 at (100, 100) gets xa 84, xb 116, ya
        // 108 and yb 76, hence the min and max below.
        const double ya = y - u0 * si + v0 * co, yb = y - u1 * si + v1 * co;
        return geo::Shape::box({std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)});
    }
    const double uc = (u0 + u1) / 2, vc = (v0 + v1) / 2;
    const geo::Kind kind = s->shape == MaskShape::Ellipse   ? geo::Kind::Ellipse
                           : s->shape == MaskShape::Diamond ? geo::Kind::Diamond
                                                            : geo::Kind::Box;
    return geo::Shape::turned(kind, {x + uc * co + vc * si, y - uc * si + vc * co}, (u1 - u0) / 2, (v1 - v0) / 2,
                              angle);
}

SpatialIndex::SpatialIndex(World& w) : w_(w) {}

void SpatialIndex::add(Instance& i) {
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot] = Entry{};
    entries_[slot].inst = &i;
    entries_[slot].type = &i.typeInfo();
    setSlot(i, slot);
    markDirty(slot);
    recent_.push_back(slot);
}

// Unfiling comes before the reset because it needs the entry's instance and cell range. The slot
// may still be queued in dirty_ or recent_: validate() skips it while it is empty, and checking a
// reused slot twice does no harm.
void SpatialIndex::remove(Instance& i) {
    const int slot = slotOf(i);
    if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].inst != &i) return;
    unfile(entries_[slot]);
    entries_[slot] = Entry{};
    freeSlots_.push_back(slot);
    setSlot(i, -1);
    i.geoSolid_ = false;
}

void SpatialIndex::clear() {
    for (Entry& e : entries_)
        if (e.inst) {
            setSlot(*e.inst, -1);
            e.inst->geoSolid_ = false;
        }
    entries_.clear();
    freeSlots_.clear();
    for (auto& c : cells_) c.clear();
    outside_.clear();
    dirty_.clear();
    recent_.clear();
    stale_ = true;
}

void SpatialIndex::enterEvents() { ++depth_; }

void SpatialIndex::leaveEvents() {
    if (depth_ > 0) --depth_;
    if (depth_ == 0) stale_ = true;
}

void SpatialIndex::touched(Instance& i) {
    const int slot = slotOf(i);
    if (slot >= 0 && slot < static_cast<int>(entries_.size()) && entries_[slot].inst == &i) markDirty(slot);
    // Whatever the handler made, it may have set up after making it.
    for (int s : recent_) markDirty(s);
    recent_.clear();
}

void SpatialIndex::moved(Instance& i) {
    const int slot = slotOf(i);
    if (slot >= 0 && slot < static_cast<int>(entries_.size()) && entries_[slot].inst == &i) markDirty(slot);
}

void SpatialIndex::markDirty(int slot) {
    Entry& e = entries_[slot];
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(slot);
}

const geo::Shape* SpatialIndex::shapeOf(Instance& i) {
    const int slot = slotOf(i);
    if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].inst != &i) return nullptr;
    // This can be called before prepare() has noticed a new room size. The rebuild has to come
    // first, since it makes the entry unknown and validate() then files it in the new grid.
    if (w_.room_width() != roomW_ || w_.room_height() != roomH_) rebuild();
    Entry& e = entries_[slot];
    validate(e);
    return e.hasShape ? &e.shape : nullptr;
}

bool SpatialIndex::smallKind(const TypeInfo* kind) const {
    return kind && w_.count(kind->handle()) <= kSmallKind;
}

// When the counter wraps to 0, all entry stamps are cleared and 1 is handed out, so 0 is never
// returned and a stamp left from the previous round cannot match a new one.
std::uint32_t SpatialIndex::nextStamp() {
    if (++stamp_ == 0) {
        for (Entry& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void SpatialIndex::prepare() {
    if (w_.room_width() != roomW_ || w_.room_height() != roomH_) rebuild();
    if (depth_ == 0 || stale_) {
        // Code outside event handlers may have changed anything.
        for (Entry& e : entries_) {
            e.dirty = false;
            validate(e);
        }
        dirty_.clear();
        // At depth 0 the index stays stale and the next call checks everything again; inside a
        // handler this one pass clears it, and later calls read only dirty_.
        stale_ = depth_ == 0;
        return;
    }
    for (std::size_t k = 0; k < dirty_.size(); ++k) {
        Entry& e = entries_[dirty_[k]];
        e.dirty = false;
        validate(e);
    }
    dirty_.clear();
}

void SpatialIndex::validate(Entry& e) {
    if (!e.inst) return;
    const Key k = keyOf(*e.inst);
    if (e.known && k == e.key) return;
    e.known = true;
    e.key = k;
    auto s = mask_shape(*e.inst, k.x, k.y);
    e.hasShape = s.has_value();
    if (s) e.shape = *s;
    refile(e);
}

void SpatialIndex::file(int cell, const TypeInfo* group, int slot) {
    Cell& c = cells_[cell];
    for (Group& g : c)
        if (g.kind == group) {
            g.slots.push_back(slot);
            return;
        }
    c.push_back(Group{group, {slot}});
}

void SpatialIndex::drop(int cell, const TypeInfo* group, int slot) {
    for (Group& g : cells_[cell])
        if (g.kind == group) {
            auto it = std::find(g.slots.begin(), g.slots.end(), slot);
            // The last slot fills the gap, so nothing is shifted, but the order within a group is
            // not kept.
            if (it != g.slots.end()) {
                *it = g.slots.back();
                g.slots.pop_back();
            }
            return;
        }
}

void SpatialIndex::refile(Entry& e) {
    // The range 0..-1 is empty: an entry with no shape, or one kept in outside_, is filed in no
    // cell.
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    bool outside = false;
    if (e.hasShape) {
        const geo::Box& b = e.shape.bounds;
        const double fx0 = std::floor((b.x0 - ox_) / cell_), fx1 = std::floor((b.x1 - ox_) / cell_);
        const double fy0 = std::floor((b.y0 - oy_) / cell_), fy1 = std::floor((b.y1 - oy_) / cell_);
        // Tested on doubles before the casts, so a far-off coordinate cannot overflow an int, and
        // the negated form sends NaN outside too. A span of 8 by 8 cells is 64 and still filed; 9
        // by 8 is 72 and goes to outside_.
        outside = !(fx0 >= 0 && fy0 >= 0 && fx1 < cols_ && fy1 < rows_) ||
                  (fx1 - fx0 + 1) * (fy1 - fy0 + 1) > kMaxCells;
        if (!outside) {
            c0 = static_cast<int>(fx0), c1 = static_cast<int>(fx1);
            r0 = static_cast<int>(fy0), r1 = static_cast<int>(fy1);
        }
    }
    const bool solid = e.inst->solid;
    if (outside == e.outside && c0 == e.c0 && c1 == e.c1 && r0 == e.r0 && r1 == e.r1 && solid == e.solidGroup)
        return;
    // Must run before the fields below change, since it finds the old cells and group through
    // them.
    unfile(e);
    const int slot = slotOf(*e.inst);
    e.outside = outside;
    e.solidGroup = e.inst->geoSolid_ = solid;
    e.c0 = c0, e.c1 = c1, e.r0 = r0, e.r1 = r1;
    if (outside) {
        outside_.push_back(slot);
        return;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) file(cellIndex(c, r), groupOf(e), slot);
}

void SpatialIndex::unfile(Entry& e) {
    if (!e.inst) return;
    const int slot = slotOf(*e.inst);
    if (e.outside) {
        auto it = std::find(outside_.begin(), outside_.end(), slot);
        if (it != outside_.end()) {
            *it = outside_.back();
            outside_.pop_back();
        }
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) drop(cellIndex(c, r), groupOf(e), slot);
    e.outside = false;
    e.c0 = e.r0 = 0;
    e.c1 = e.r1 = -1;
}

// Moves the entry to the solids' group, whose key is null, without waiting for prepare(). An entry
// in outside_ has an empty cell range, so only its flags change.
void SpatialIndex::madeSolid(Instance& i) {
    const int slot = slotOf(i);
    if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].inst != &i) return;
    Entry& e = entries_[slot];
    if (e.solidGroup) return;
    // Where it is filed now it moves among the solids; an entry not read yet is filed by its flag when it is.
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) {
            drop(cellIndex(c, r), e.type, slot);
            file(cellIndex(c, r), nullptr, slot);
        }
    e.solidGroup = i.geoSolid_ = true;
}

void SpatialIndex::rebuild() {
    roomW_ = w_.room_width();
    roomH_ = w_.room_height();
    ox_ = -kMargin;
    oy_ = -kMargin;
    const double w = std::max(0.0, roomW_) + 2 * kMargin, h = std::max(0.0, roomH_) + 2 * kMargin;
    // For a span of 65536 by 65536, margins included, the root of 65536 * 65536 / 262144 is 128,
    // which gives 512 by 512 cells unless kCell is larger.
    cell_ = std::max(kCell, std::sqrt(w * h / kMaxBuckets));
    cols_ = std::max(1, static_cast<int>(std::ceil(w / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(h / cell_)));
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, {});
    // The old cells are already gone, so entries are reset here rather than unfiled; stale_ then
    // makes the next prepare() validate all of them, even inside a handler.
    outside_.clear();
    for (Entry& e : entries_) {
        e.outside = false;
        e.solidGroup = false;
        if (e.inst) e.inst->geoSolid_ = false;
        e.c0 = e.r0 = 0;
        e.c1 = e.r1 = -1;
        e.known = false;
    }
    stale_ = true;
}

}  // namespace vm

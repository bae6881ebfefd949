/*
 * Turns lists of points into measured routes, moves instances along them, and plans new point
 * lists across a grid of blocked cells. Path builds its PathRoute on first use and shares it by
 * pointer; an instance keeps that pointer, and follow_path advances it one step per call. MpGrid
 * is filled with set or add_instance, and its path method runs A* over a bordered copy of the
 * cells, then writes the result into a Path. The planner's working arrays belong to the grid and
 * are reused, so one grid can run only one search at a time.
 */
#include "engine/path.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/geometry.hpp"
#include "engine/log.hpp"
#include "engine/spatial.hpp"
#include "engine/world.hpp"

namespace vm {

namespace {
// A grid larger than this is refused: it is a mistake, not a room.
constexpr long long kMaxCells = 1LL << 24;
}  // namespace

// ---- routes and paths

PathPoint PathRoute::at(double position) const {
    if (points.empty()) return {};
    if (points.size() == 1 || length <= 0) return points.front();
    const double s = std::clamp(position, 0.0, 1.0) * length;
    // Finds the first point strictly beyond s. With along = 0, 10, 30 and position 0.5, s is 15, k
    // is 2 and t is 0.25, a quarter of the way along the second leg. At position 1 nothing lies
    // beyond s, so the last point is returned.
    auto it = std::upper_bound(along.begin(), along.end(), s);
    if (it == along.end()) return points.back();
    const std::size_t k = static_cast<std::size_t>(it - along.begin());  // along[k-1] <= s < along[k]
    const double seg = along[k] - along[k - 1];
    const double t = seg > 0 ? (s - along[k - 1]) / seg : 0;
    return {points[k - 1].x + (points[k].x - points[k - 1].x) * t, points[k - 1].y + (points[k].y - points[k - 1].y) * t};
}

// As in every method that changes the path, the cached route is dropped rather than edited.
// Instances already following hold their own pointer and finish on the old route.
void Path::clear() {
    points_.clear();
    route_.reset();
}

void Path::add_point(double x, double y) {
    points_.push_back({x, y});
    route_.reset();
}

void Path::set_smooth(bool smooth) {
    smooth_ = smooth;
    route_.reset();
}

void Path::set_precision(int precision) {
    precision_ = std::clamp(precision, 1, 8);
    route_.reset();
}

// Returns the cached route, building it when a change has dropped it. The reference is to the
// member itself, so a caller that must outlive later edits has to copy the pointer, as path_start
// does.
const std::shared_ptr<const PathRoute>& Path::route() const {
    if (route_) return route_;
    auto r = std::make_shared<PathRoute>();
    // Skips a point equal to the one before it. Consecutive curves share the midpoint between
    // them, which would otherwise appear twice and make a leg of zero length.
    auto put = [&r](PathPoint p) {
        if (!r->points.empty() && r->points.back().x == p.x && r->points.back().y == p.y) return;
        r->points.push_back(p);
    };
    const std::size_t n = points_.size();
    if (!smooth_ || n < 3) {
        for (const PathPoint& p : points_) put(p);
    } else {
        // Each corner becomes the quadratic curve from the middle of the leg before it to the middle of the
        // leg after it, with the corner as its control point.
        const int pieces = 1 << precision_;
        // The curves run only from the first leg's midpoint to the last leg's, so the two end
        // points are added separately to keep the path's true ends.
        put(points_.front());
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const PathPoint a = points_[i - 1], c = points_[i], b = points_[i + 1];
            const PathPoint m1{(a.x + c.x) / 2, (a.y + c.y) / 2}, m2{(c.x + b.x) / 2, (c.y + b.y) / 2};
            for (int k = 0; k <= pieces; ++k) {
                const double t = double(k) / pieces, u = 1 - t;
                // For corner (10,0) between (0,0) and (10,10), the midpoints are (5,0) and (10,5),
                // and t = 0.5 gives (8.75, 1.25). At t = 0 and t = 1 the formula gives the
                // midpoints exactly.
                put({u * u * m1.x + 2 * u * t * c.x + t * t * m2.x, u * u * m1.y + 2 * u * t * c.y + t * t * m2.y});
            }
        }
        put(points_.back());
    }
    r->along.resize(r->points.size());
    double total = 0;
    for (std::size_t i = 0; i < r->points.size(); ++i) {
        if (i > 0) total += point_distance(r->points[i - 1].x, r->points[i - 1].y, r->points[i].x, r->points[i].y);
        r->along[i] = total;
    }
    r->length = total;
    route_ = std::move(r);
    return route_;
}

// ---- following

void Instance::path_start(const Path& p, double spd, bool absolute) {
    const auto& r = p.route();
    // A path without points also stops whatever route the instance was following.
    if (r->points.empty()) {
        path.route.reset();
        return;
    }
    path.route = r;
    path.position = 0;
    path.speed = spd;
    path.absolute = absolute;
    path.endReported = false;
    // A relative start shifts the whole route so that its first point falls on the instance: at
    // (100,50) with a first point of (20,20), the offset is (80,30). An absolute start uses the
    // route's own coordinates, so the first step moves the instance onto it.
    path.offsetX = absolute ? 0 : x - r->points.front().x;
    path.offsetY = absolute ? 0 : y - r->points.front().y;
    // The instance's own speed is cleared; progress along the route comes from path.speed.
    speed = 0;
}

void Instance::path_end() { path.route.reset(); }

namespace detail {

void follow_path(Instance& inst) {
    PathFollow& f = inst.path;
    if (!f.route) return;
    const std::shared_ptr<const PathRoute> route = f.route;  // the end handler may start another
    // Position is a fraction of the length, so speed is divided by it: 4 px per step on a 200 px
    // route adds 0.02, arriving after about 50 steps. A route of zero length counts as finished at
    // once, which also avoids dividing by zero.
    f.position = route->length > 0 ? std::clamp(f.position + f.speed / route->length, 0.0, 1.0) : 1.0;
    const PathPoint p = route->at(f.position);
    const double nx = p.x + f.offsetX, ny = p.y + f.offsetY;
    // Direction is left alone when the instance does not move, since two equal points give no
    // heading.
    if (nx != inst.x || ny != inst.y) inst.direction = point_direction(inst.x, inst.y, nx, ny);
    inst.x = nx;
    inst.y = ny;
    // Reaching the end does not drop the route: the instance is held at the last point on later
    // steps, and the flag keeps pathEnd from running again. The flag is set before the call
    // because the handler may start a new path, which clears it.
    if (f.position >= 1 && !f.endReported) {
        f.endReported = true;
        inst.pathEnd();
    }
}

}  // namespace detail

// ---- the grid

MpGrid::MpGrid(double left, double top, int hcells, int vcells, double cellw, double cellh)
    : left_(left), top_(top), cw_(cellw), ch_(cellh) {
    // A refused size leaves w_ and h_ at 0, a grid in which every cell counts as blocked and every
    // plan fails. The negated comparisons also catch NaN.
    if (!(cellw > 0) || !(cellh > 0) || hcells <= 0 || vcells <= 0) return;
    if (static_cast<long long>(hcells) * vcells > kMaxCells) {
        log_warning("path grid of " + std::to_string(hcells) + " by " + std::to_string(vcells) +
                    " cells refused: too large");
        return;
    }
    w_ = hcells;
    h_ = vcells;
    cells_.assign(static_cast<std::size_t>(w_) * h_, 0);
}

MpGrid MpGrid::forRoom(double cell) {
    World& w = world();
    if (!(cell > 0)) return MpGrid{};
    // Every pixel of the room lies in a cell, also when the room is not a whole number of cells wide.
    const double hc = std::ceil(w.room_width() / cell), vc = std::ceil(w.room_height() / cell);
    // The limit is tested in double before the casts, as a huge count would not fit an int. A 650
    // px wide room with 16 px cells gets 41 columns.
    if (!(hc >= 1 && vc >= 1 && hc * vc <= double(kMaxCells))) return MpGrid(0, 0, 0, 0, cell, cell);
    return MpGrid(0, 0, static_cast<int>(hc), static_cast<int>(vc), cell, cell);
}

bool MpGrid::blocked(int cx, int cy) const {
    if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return true;
    return cells_[static_cast<std::size_t>(cy) * w_ + cx] != 0;
}

void MpGrid::set(int cx, int cy, bool b) {
    if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return;
    cells_[static_cast<std::size_t>(cy) * w_ + cx] = b ? 1 : 0;
    // Tells the planner to rebuild its bordered copy; any change to cells_ has to set this.
    paddedStale_ = true;
}

void MpGrid::clear_all() {
    std::fill(cells_.begin(), cells_.end(), 0);
    paddedStale_ = true;
}

bool MpGrid::cellOf(double x, double y, int& cx, int& cy) const {
    // Floor, not truncation, matters left of the grid: -0.5 becomes -1 and is rejected, where a
    // cast would give column 0. The outputs are written only on success.
    const double fx = std::floor((x - left_) / cw_), fy = std::floor((y - top_) / ch_);
    if (!(fx >= 0 && fy >= 0 && fx < w_ && fy < h_)) return false;
    cx = static_cast<int>(fx);
    cy = static_cast<int>(fy);
    return true;
}

void MpGrid::add_instance(const Instance& inst, bool precise) {
    if (w_ == 0) return;
    auto s = mask_shape(inst, inst.x, inst.y);
    if (!s) return;
    const geo::Box& b = s->bounds;
    // The cells [left + c·cw, left + (c + 1)·cw) that the open bounds overlap.
    const double fx0 = std::floor((b.x0 - left_) / cw_), fx1 = std::ceil((b.x1 - left_) / cw_) - 1;
    const double fy0 = std::floor((b.y0 - top_) / ch_), fy1 = std::ceil((b.y1 - top_) / ch_) - 1;
    if (!(fx1 >= 0 && fy1 >= 0 && fx0 < w_ && fy0 < h_)) return;
    // Clamping to the grid is done in double, before the cast, so a mask reaching far outside
    // still gives valid indices.
    const int c0 = static_cast<int>(std::max(0.0, fx0)), c1 = static_cast<int>(std::min(w_ - 1.0, fx1));
    const int r0 = static_cast<int>(std::max(0.0, fy0)), r1 = static_cast<int>(std::min(h_ - 1.0, fy1));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const geo::Box cell{left_ + c * cw_, top_ + r * ch_, left_ + (c + 1) * cw_, top_ + (r + 1) * ch_};
            if (precise ? geo::overlap(*s, geo::Shape::box(cell)) : b.overlaps(cell)) add_cell(c, r);
        }
}

void MpGrid::add_instances(ObjectType kind, bool precise) {
    if (!kind.valid()) return;
    for (Instance* i : world().all(kind)) add_instance(*i, precise);
}

bool MpGrid::path(Path& out, double xstart, double ystart, double xgoal, double ygoal, bool allowDiagonal) const {
    int sx, sy, gx, gy;
    if (!cellOf(xstart, ystart, sx, sy) || !cellOf(xgoal, ygoal, gx, gy)) return false;
    if (blocked(sx, sy) || blocked(gx, gy)) return false;
    // The search is skipped within one cell. If both ends are the same point, the route has zero
    // length and a follower finishes on its first step.
    if (sx == gx && sy == gy) {
        out.clear();
        out.add_point(xstart, ystart);
        out.add_point(xgoal, ygoal);
        return true;
    }
    const int W = w_ + 2;
    const std::size_t n = static_cast<std::size_t>(W) * (h_ + 2);
    if (paddedStale_ || padded_.size() != n) {
        // Starts with everything blocked and copies the rows inside, leaving a border one cell
        // wide. The search therefore stops at the edges by the ordinary blocked test.
        padded_.assign(n, 1);
        for (int y = 0; y < h_; ++y)
            std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * w_, w_, padded_.begin() + (y + 1) * W + 1);
        paddedStale_ = false;
    }
    if (g_.size() != n) {
        g_.assign(n, 0);
        parent_.assign(n, -1);
        seen_.assign(n, 0);
        closed_.assign(n, 0);
        generation_ = 0;
    }
    // An entry in seen_ or closed_ counts only if it equals the current generation, so a new
    // search needs no clearing. When the counter wraps to 0, old marks could match again, so they
    // are wiped once.
    if (++generation_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        generation_ = 1;
    }
    const std::uint32_t gen = generation_;
    // Numbers include the border. In a grid 10 cells wide W is 12, so cell (3,2) is 3 * 12 + 4 =
    // 40; 40 % 12 - 1 and 40 / 12 - 1 give it back.
    const int start = (sy + 1) * W + sx + 1, goal = (gy + 1) * W + gx + 1;
    // Costs in 1/64 px, whole numbers: the planner compares one integer key. The route's length is measured
    // afterwards from its points.
    auto units = [](double px) { return static_cast<std::uint32_t>(std::max(1.0, std::round(px * 64))); };
    // Cells of 16 by 16 px cost 1024 straight and 1448 diagonally. The minimum of 1 keeps tiny
    // cells from costing nothing.
    const std::uint32_t ch = units(cw_), cv = units(ch_), cd = units(std::hypot(cw_, ch_));
    auto estimate = [&](int x, int y) -> std::uint64_t {
        const std::uint32_t dx = std::abs(x - gx), dy = std::abs(y - gy);
        if (!allowDiagonal) return std::uint64_t(dx) * ch + std::uint64_t(dy) * cv;
        // Counts as many diagonal steps as fit, then straight ones: 3 columns and 1 row away is
        // 1448 + 2 * 1024 = 3496.
        const std::uint32_t m = std::min(dx, dy);
        return std::uint64_t(m) * cd + std::uint64_t(dx - m) * ch + std::uint64_t(dy - m) * cv;
    };
    // Equal estimates: the one further along comes first.
    auto keyOf = [](std::uint64_t f, std::uint32_t g) { return (f << 32) | (0xFFFFFFFFu - g); };
    // The standard heap puts the largest element on top, so the comparison is reversed to bring
    // out the smallest key.
    auto later = [](const Open& a, const Open& b) { return a.key > b.key; };
    // The first four steps are straight and the last four diagonal. The loop's limit, the k >= 4
    // test and the cost table all depend on this order.
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    const std::uint32_t cost[8] = {ch, ch, cv, cv, cd, cd, cd, cd};
    const std::uint8_t* pad = padded_.data();

    open_.clear();
    g_[start] = 0;
    parent_[start] = -1;
    seen_[start] = gen;
    open_.push_back({keyOf(estimate(sx, sy), 0), start, sx, sy});
    bool reached = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const Open cur = open_.back();
        open_.pop_back();
        const std::uint32_t curG = g_[cur.cell];
        // A cell is pushed again when a cheaper way to it is found, and the older entry stays in
        // the heap. This skips such leftovers.
        if (closed_[cur.cell] == gen) continue;
        closed_[cur.cell] = gen;
        if (cur.cell == goal) {
            reached = true;
            break;
        }
        for (int k = 0; k < (allowDiagonal ? 8 : 4); ++k) {
            const int nc = cur.cell + kDy[k] * W + kDx[k];
            if (pad[nc]) continue;
            // A diagonal step needs both cells beside it free: it never cuts a blocked corner.
            if (k >= 4 && (pad[cur.cell + kDx[k]] || pad[cur.cell + kDy[k] * W])) continue;
            if (closed_[nc] == gen) continue;
            const std::uint32_t ng = curG + cost[k];
            if (seen_[nc] == gen && ng >= g_[nc]) continue;
            seen_[nc] = gen;
            g_[nc] = ng;
            parent_[nc] = cur.cell;
            const int nx = cur.x + kDx[k], ny = cur.y + kDy[k];
            open_.push_back({keyOf(ng + estimate(nx, ny), ng), nc, nx, ny});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    if (!reached) return false;
    std::vector<int> cells;
    for (int c = goal; c != -1; c = parent_[c]) cells.push_back(c);
    out.clear();
    out.add_point(xstart, ystart);
    // The chain runs from goal to start, so it is walked backwards, leaving out both end cells
    // because the exact start and goal points stand for them. With four cells, k takes 2 and then
    // 1.
    for (std::size_t k = cells.size() - 1; k-- > 1;) {
        const int c = cells[k];
        out.add_point(left_ + (c % W - 1 + 0.5) * cw_, top_ + (c / W - 1 + 0.5) * ch_);
    }
    out.add_point(xgoal, ygoal);
    return true;
}

}  // namespace vm

// Paths and the path grid. A path is a list of points, straight or smoothed between them; an instance
// follows a copy of one at a speed in the motion phase. The grid divides a stretch of the room into cells
// that are free or blocked and plans routes across the free ones with A*.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object.hpp"

namespace vm {

struct PathPoint {
    double x = 0, y = 0;
};

// The line an instance walks: the path's points, or its smoothed curve, with the distance along it.
struct PathRoute {
    std::vector<PathPoint> points;
    std::vector<double> along;  // distance from the start to each point
    double length = 0;
    PathPoint at(double position) const;  // position 0..1 of the length
};

class Path {
public:
    void clear();
    void add_point(double x, double y);
    std::size_t size() const { return points_.size(); }
    PathPoint point(std::size_t i) const { return points_.at(i); }
    // Smooth: corners are rounded by a curve through the midpoints of the legs, cut into 2^precision pieces
    // (precision 1 to 8). The curve stays inside the triangle of each corner.
    void set_smooth(bool smooth);
    void set_precision(int precision);
    bool smooth() const { return smooth_; }
    int precision() const { return precision_; }
    double length() const { return route()->length; }
    PathPoint position_at(double position) const { return route()->at(position); }
    const std::shared_ptr<const PathRoute>& route() const;

private:
    std::vector<PathPoint> points_;
    bool smooth_ = false;
    int precision_ = 4;
    mutable std::shared_ptr<const PathRoute> route_;
};

// A grid of equal cells from (left, top); a cell is free or blocked.
class MpGrid {
public:
    MpGrid() = default;
    MpGrid(double left, double top, int hcells, int vcells, double cellw, double cellh);
    // Cells of `cell` pixels over the whole room in play, from its top-left corner.
    static MpGrid forRoom(double cell = 16);

    int hcells() const { return w_; }
    int vcells() const { return h_; }
    bool blocked(int cx, int cy) const;  // cells outside the grid count as blocked
    void add_cell(int cx, int cy) { set(cx, cy, true); }
    void clear_cell(int cx, int cy) { set(cx, cy, false); }
    void clear_all();
    // Blocks every cell the instance's mask overlaps: its exact shape when `precise`, else its bounding box.
    void add_instance(const Instance& inst, bool precise);
    void add_instances(ObjectType kind, bool precise);
    // Plans a route from the start to the goal across free cells (diagonal steps never cut a blocked
    // corner) into `out`: the start, the centres of the cells between, the goal. False, with `out` left as
    // it was, when either end lies in a blocked cell or outside the grid, or no route joins them.
    bool path(Path& out, double xstart, double ystart, double xgoal, double ygoal, bool allowDiagonal) const;

private:
    void set(int cx, int cy, bool b);
    bool cellOf(double x, double y, int& cx, int& cy) const;

    double left_ = 0, top_ = 0, cw_ = 16, ch_ = 16;
    int w_ = 0, h_ = 0;
    std::vector<std::uint8_t> cells_;
    // Scratch of the planner, kept between calls. Cells are numbered in a copy of the grid with a blocked
    // border around it, so that neighbours need no bounds tests.
    struct Open {
        std::uint64_t key;  // estimate above, steps taken (inverted) below: one compare orders them
        int cell, x, y;
    };
    mutable std::vector<std::uint8_t> padded_;
    mutable bool paddedStale_ = true;
    mutable std::vector<Open> open_;
    mutable std::vector<std::uint32_t> g_;
    mutable std::vector<int> parent_;
    mutable std::vector<std::uint32_t> seen_, closed_;
    mutable std::uint32_t generation_ = 0;
};

namespace detail {
// Moves an instance one frame along its route (the motion phase).
void follow_path(Instance& inst);
}  // namespace detail

}  // namespace vm

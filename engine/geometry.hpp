// Plane geometry of masks: degree trigonometry, oriented shapes and the exact tests between them.
// Angles are degrees counterclockwise with y growing downward. Shapes are open sets: two shapes that only
// touch along an edge or at a corner do not meet, and a segment that grazes a corner or runs along an edge
// does not hit. A point on the top or left side of a box lies in it (pixel convention).
#pragma once

#include <optional>

namespace vm {

double point_distance(double x1, double y1, double x2, double y2);
// From (x1, y1) toward (x2, y2), in [0, 360); 0 for the same point.
double point_direction(double x1, double y1, double x2, double y2);
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);
// a - b brought into [-180, 180): how far to turn from b to reach a, the shorter way.
double angle_difference(double a, double b);

namespace geo {

// Exact at multiples of 90 degrees, so that motion along an axis stays on it.
double dcos(double deg);
double dsin(double deg);

struct Vec {
    double x = 0, y = 0;
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // Closed test, for gathering candidates.
    bool touches(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    bool contains(double px, double py) const { return x0 <= px && px < x1 && y0 <= py && py < y1; }
    Box unite(const Box& o) const;
    Box shifted(double dx, double dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

enum class Kind { Box, Ellipse, Diamond };

// A box, an ellipse or a diamond (the box's inscribed rhombus), turned and placed in the room.
struct Shape {
    Kind kind = Kind::Box;
    Vec c;               // centre
    Vec ax{1, 0};        // the shape's own x axis in the room (unit length)
    Vec ay{0, 1};        // its y axis
    double hx = 0, hy = 0;  // half extents along ax and ay
    Box bounds;
    bool aligned = false;  // a box with sides along the room's axes: `bounds` is the shape itself

    static Shape box(const Box& b);
    static Shape circle(double x, double y, double r);
    // A rectangle of half extents (hx, hy) around centre c with axes turned by `angle`.
    static Shape turned(Kind kind, Vec c, double hx, double hy, double angle);
};

bool overlap(const Shape& a, const Shape& b);
bool contains(const Shape& s, double px, double py);
// The first t in [0, 1] at which a + t (b - a) lies inside the shape; nothing when the segment misses it.
// A segment of length 0 is tested as a point.
std::optional<double> segment_entry(const Shape& s, Vec a, Vec b);

// The times t at which `a` moved by t·v overlaps `b`: the open interval (enter, exit), possibly unbounded.
struct Sweep {
    double enter, exit;
};
std::optional<Sweep> sweep(const Shape& a, Vec v, const Shape& b);

}  // namespace geo
}  // namespace vm

/*
 * Turns directions and lengths into coordinates and back, and decides whether, where along a
 * segment and during which times boxes, diamonds and ellipses meet. The factories give each shape
 * a centre, two axes with half-extents, an enclosing box and a flag for boxes parallel to the
 * screen axes. The queries discard empty shapes first, then use that box alone when the flag
 * allows it. Otherwise they pick a method by kind: projections for four-cornered shapes, a
 * unit-circle frame for ellipses, and sampling for moving pairs with an ellipse. Touching without
 * shared area does not count as overlap.
 */
#include "engine/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Returns degrees in [0, 360), counterclockwise on screen, hence the negated dy: a point straight
// below gives atan2 of -90, returned as 270. Coinciding points give 0.
double point_direction(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    double d = std::atan2(-dy, dx) * (180.0 / kPi);
    if (d < 0) d += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which would leave the range,
    // so it becomes 0.
    return d >= 360.0 ? 0.0 : d;
}

double lengthdir_x(double len, double dir) { return len * geo::dcos(dir); }
// Negative because y grows downward: length 10 at direction 90 ends at y -10.
double lengthdir_y(double len, double dir) { return -len * geo::dsin(dir); }

// The signed turn from b to a, in [-180, 180). For 350 and 10, fmod gives 340, which becomes -20.
// Exactly opposite directions give -180, whichever comes first.
double angle_difference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d >= 180.0) d -= 360.0;
    else if (d < -180.0) d += 360.0;
    return d;
}

namespace geo {

namespace {

// Brings an angle into [0, 360), so that dcos and dsin can compare it with exact quarter turns:
// -90 becomes 270 and 450 becomes 90.
double reduce(double deg) {
    if (deg >= 0 && deg < 360.0) return deg;
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec mul(Vec a, double k) { return {a.x * k, a.y * k}; }

// Written as a negated test so that NaN extents count as empty too, along with zero and negative
// ones. The later divisions by hx and hy depend on this check having been made.
bool empty(const Shape& s) { return !(s.hx > 0 && s.hy > 0); }
bool polygonal(const Shape& s) { return s.kind != Kind::Ellipse; }

Shape moved(const Shape& s, Vec d) {
    Shape m = s;
    m.c = add(s.c, d);
    // The bounds must travel with the centre, because overlap rejects pairs by bounds and corners
    // builds aligned boxes from them.
    m.bounds = s.bounds.shifted(d.x, d.y);
    return m;
}

// The four corners in order around the shape.
void corners(const Shape& s, Vec out[4]) {
    // Aligned boxes take their corners from the bounds, so no rounding through centre and axes
    // creeps in. Both ways of building them go around the outline, which normals and the edge
    // loops need.
    if (s.aligned) {
        out[0] = {s.bounds.x0, s.bounds.y0};
        out[1] = {s.bounds.x1, s.bounds.y0};
        out[2] = {s.bounds.x1, s.bounds.y1};
        out[3] = {s.bounds.x0, s.bounds.y1};
        return;
    }
    const Vec u = mul(s.ax, s.hx), v = mul(s.ay, s.hy);
    if (s.kind == Kind::Diamond) {
        out[0] = add(s.c, u);
        out[1] = add(s.c, v);
        out[2] = sub(s.c, u);
        out[3] = sub(s.c, v);
    } else {
        out[0] = sub(sub(s.c, u), v);
        out[1] = sub(add(s.c, u), v);
        out[2] = add(add(s.c, u), v);
        out[3] = add(sub(s.c, u), v);
    }
}

// The two edge normals of a four-cornered shape (its opposite sides are parallel).
void normals(const Vec p[4], Vec out[2]) {
    for (int k = 0; k < 2; ++k) {
        Vec e = sub(p[k + 1], p[k]);
        // Left unnormalised: both shapes are projected on the same normal, so its length scales
        // all the compared values alike.
        out[k] = {-e.y, e.x};
    }
}

void project(const Vec p[4], Vec n, double& lo, double& hi) {
    lo = hi = dot(p[0], n);
    for (int k = 1; k < 4; ++k) {
        double d = dot(p[k], n);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Separating-axis test: two convex shapes are apart exactly when their projections are disjoint on
// some edge normal. Two normals per shape are enough, as opposite sides are parallel.
bool polygonsOverlap(const Shape& a, const Shape& b) {
    Vec pa[4], pb[4], axes[4];
    corners(a, pa);
    corners(b, pb);
    normals(pa, axes);
    normals(pb, axes + 2);
    for (Vec n : axes) {
        double alo, ahi, blo, bhi;
        project(pa, n, alo, ahi);
        project(pb, n, blo, bhi);
        if (ahi <= blo || bhi <= alo) return false;
    }
    return true;
}

// Into the ellipse's own frame, where it is the unit circle at the origin.
Vec toUnit(const Shape& e, Vec p) {
    Vec d = sub(p, e.c);
    return {dot(d, e.ax) / e.hx, dot(d, e.ay) / e.hy};
}
Vec dirToUnit(const Shape& e, Vec d) { return {dot(d, e.ax) / e.hx, dot(d, e.ay) / e.hy}; }

double segmentDistance2(Vec p, Vec a, Vec b) {
    Vec ab = sub(b, a);
    double len2 = dot(ab, ab);
    // Clamping keeps the nearest point on the segment rather than on its endless line. A segment
    // of zero length uses its start point and avoids dividing by zero.
    double t = len2 > 0 ? std::clamp(dot(sub(p, a), ab) / len2, 0.0, 1.0) : 0.0;
    Vec q = sub(add(a, mul(ab, t)), p);
    return dot(q, q);
}

// Mapping the corners to the ellipse's unit frame keeps lines straight and overlap unchanged, so
// the question becomes whether a polygon meets the unit circle. It does if the centre is inside
// the polygon or an edge passes closer than 1.
bool ellipsePolygon(const Shape& e, const Shape& poly) {
    Vec p[4];
    corners(poly, p);
    for (Vec& q : p) q = toUnit(e, q);
    // The origin inside the (convex) polygon?
    bool pos = false, neg = false;
    for (int k = 0; k < 4; ++k) {
        double c = cross(sub(p[(k + 1) % 4], p[k]), sub(Vec{}, p[k]));
        pos = pos || c > 0;
        neg = neg || c < 0;
    }
    // An inside point lies on the same side of all edges. Only mixed signs mean outside, so either
    // winding of the corners works.
    if (!(pos && neg)) return true;
    for (int k = 0; k < 4; ++k)
        if (segmentDistance2(Vec{}, p[k], p[(k + 1) % 4]) < 1.0) return true;
    return false;
}

bool ellipseEllipse(const Shape& a, const Shape& b) {
    // b seen from a's unit frame: c + e1 cos t + e2 sin t.
    const Vec c = toUnit(a, b.c);
    const Vec e1 = dirToUnit(a, mul(b.ax, b.hx)), e2 = dirToUnit(a, mul(b.ay, b.hy));
    const double det = cross(e1, e2);
    if (det != 0) {
        // The origin inside b?
        Vec q{cross(Vec{-c.x, -c.y}, e2) / det, cross(e1, Vec{-c.x, -c.y}) / det};
        if (dot(q, q) <= 1.0) return true;
    }
    auto f = [&](double t) {
        Vec p = add(c, add(mul(e1, std::cos(t)), mul(e2, std::sin(t))));
        return dot(p, p);
    };
    constexpr int kSamples = 32;
    constexpr double step = 2 * kPi / kSamples;
    int best = 0;
    double bestF = f(0);
    for (int k = 1; k < kSamples; ++k) {
        double v = f(k * step);
        if (v < bestF) bestF = v, best = k;
    }
    if (bestF < 1.0) return true;
    // Golden-section refinement around the best sample.
    double lo = (best - 1) * step, hi = (best + 1) * step;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    double f1 = f(m1), f2 = f(m2);
    // Each round keeps about 0.618 of the bracket and reuses one of the two inner values, so f is
    // evaluated once per round.
    for (int k = 0; k < 40; ++k) {
        if (f1 < f2) {
            hi = m2, m2 = m1, f2 = f1;
            m1 = hi - g * (hi - lo), f1 = f(m1);
        } else {
            lo = m1, m1 = m2, f1 = f2;
            m2 = lo + g * (hi - lo), f2 = f(m2);
        }
    }
    return std::min(f1, f2) < 1.0;
}

// The open interval of t where lo < p + t d < hi, narrowed into [enter, exit]; false when empty.
bool clip(double p, double d, double lo, double hi, double& enter, double& exit) {
    // Without motion on this axis the condition holds at all times or at none, so the interval
    // stays as it is and no division by zero occurs.
    if (d == 0) return lo < p && p < hi;
    double t1 = (lo - p) / d, t2 = (hi - p) / d;
    // A negative d reaches hi first, so the times are put in order.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    return enter < exit;
}

std::optional<double> onSegment(double enter, double exit) {
    // Accepts an interval that reaches into the segment's 0 to 1. A start already inside gives 0:
    // enter -0.5 and exit 0.3 return 0.
    if (enter < exit && enter < 1.0 && exit > 0.0) return std::max(enter, 0.0);
    return std::nullopt;
}

// Along one axis, a's interval [a0, a1) moving by t·v overlaps [b0, b1) while b0 - a1 < t v < b1 - a0.
bool axisSweep(double a0, double a1, double v, double b0, double b1, double& enter, double& exit) {
    return clip(0, v, b0 - a1, b1 - a0, enter, exit);
}

// The boxes overlap only while both axes do, so the second clip narrows the first. With a spanning
// 0 to 10, b 20 to 30 and v 5 on one axis, the times there are 2 to 6. Times may be negative or
// above 1.
std::optional<Sweep> boxSweep(const Box& a, Vec v, const Box& b) {
    double enter = -kInf, exit = kInf;
    if (!axisSweep(a.x0, a.x1, v.x, b.x0, b.x1, enter, exit)) return std::nullopt;
    if (!axisSweep(a.y0, a.y1, v.y, b.y0, b.y1, enter, exit)) return std::nullopt;
    return Sweep{enter, exit};
}

std::optional<Sweep> polygonSweep(const Shape& a, Vec v, const Shape& b) {
    Vec pa[4], pb[4], axes[4];
    corners(a, pa);
    corners(b, pb);
    normals(pa, axes);
    normals(pb, axes + 2);
    double enter = -kInf, exit = kInf;
    for (Vec n : axes) {
        double alo, ahi, blo, bhi;
        project(pa, n, alo, ahi);
        project(pb, n, blo, bhi);
        // a's interval moves by t (v·n); they overlap while blo - ahi < t vn < bhi - alo.
        if (!clip(0, dot(v, n), blo - ahi, bhi - alo, enter, exit)) return std::nullopt;
    }
    return Sweep{enter, exit};
}

// For pairs with an ellipse: the overlap times form one interval (both shapes are convex), found by sampling
// the stretch where the bounds meet and then bisecting both of its ends.
std::optional<Sweep> numericSweep(const Shape& a, Vec v, const Shape& b) {
    auto box = boxSweep(a.bounds, v, b.bounds);
    if (!box) return std::nullopt;
    // Both ends are finite, since sweep handles zero motion itself and at least one axis therefore
    // limits the interval.
    const double lo = box->enter, hi = box->exit;
    auto meets = [&](double t) { return overlap(moved(a, mul(v, t)), b); };
    const double speed = std::hypot(v.x, v.y);
    const double fine = 0.25 * std::min({a.hx, a.hy, b.hx, b.hy});
    // Steps move a by at most a quarter of the smallest half-extent, within the limits on n: with
    // that extent 8, travel of 100 takes 50 steps of 2.
    const int n = static_cast<int>(std::clamp(std::ceil((hi - lo) * speed / fine), 16.0, 4096.0));
    double inside = lo;
    bool found = false;
    for (int k = 1; k < n && !found; ++k) {
        inside = lo + (hi - lo) * k / n;
        found = meets(inside);
    }
    if (!found) return std::nullopt;
    // The bisection keeps e1 and x0 at overlapping times, while e0 and x1 stay on the outer sides.
    // Returning the outer ones makes the interval enclose the overlap.
    double e0 = lo, e1 = inside, x0 = inside, x1 = hi;
    for (int k = 0; k < 60; ++k) {
        double m = (e0 + e1) / 2;
        (meets(m) ? e1 : e0) = m;
        m = (x0 + x1) / 2;
        (meets(m) ? x0 : x1) = m;
    }
    return Sweep{e0, x1};
}

}  // namespace

// Quarter turns give exact results, where std::cos would leave a tiny remainder at 90.
// Shape::turned compares these values with 0 to recognise aligned boxes.
double dcos(double deg) {
    const double r = reduce(deg);
    if (r == 0) return 1;
    if (r == 90 || r == 270) return 0;
    if (r == 180) return -1;
    return std::cos(r * kPi / 180.0);
}

double dsin(double deg) {
    const double r = reduce(deg);
    if (r == 0 || r == 180) return 0;
    if (r == 90) return 1;
    if (r == 270) return -1;
    return std::sin(r * kPi / 180.0);
}

Box Box::unite(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Shape Shape::box(const Box& b) {
    Shape s;
    s.kind = Kind::Box;
    s.c = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    s.hx = (b.x1 - b.x0) / 2;
    s.hy = (b.y1 - b.y0) / 2;
    // Keeps the given edges exactly. An inverted box gets a negative half-extent and so counts as
    // empty.
    s.bounds = b;
    s.aligned = true;
    return s;
}

Shape Shape::circle(double x, double y, double r) {
    Shape s;
    s.kind = Kind::Ellipse;
    s.c = {x, y};
    s.hx = s.hy = r;
    s.bounds = {x - r, y - r, x + r, y + r};
    return s;
}

Shape Shape::turned(Kind kind, Vec c, double hx, double hy, double angle) {
    Shape s;
    s.kind = kind;
    s.c = c;
    s.hx = hx;
    s.hy = hy;
    const double co = dcos(angle), si = dsin(angle);
    // The shape's own x and y axes after a counterclockwise turn with y downward. At 90 degrees ax
    // points up the screen and ay to the right, so a box with hx 10 and hy 4 gets bounds reaching
    // 4 sideways and 10 vertically.
    s.ax = {co, -si};
    s.ay = {si, co};
    double ex, ey;
    const double axx = std::abs(s.ax.x) * hx, ayx = std::abs(s.ay.x) * hy;
    const double axy = std::abs(s.ax.y) * hx, ayy = std::abs(s.ay.y) * hy;
    switch (kind) {
        case Kind::Box:
            ex = axx + ayx, ey = axy + ayy;
            break;
        case Kind::Ellipse:
            // An ellipse's furthest reach along a screen axis is the root of the summed squares of
            // both contributions; a box adds them.
            ex = std::hypot(axx, ayx), ey = std::hypot(axy, ayy);
            break;
        case Kind::Diamond:
        default:
            // A diamond's extremes are its tips, which lie on the axes, so the larger contribution
            // decides.
            ex = std::max(axx, ayx), ey = std::max(axy, ayy);
            break;
    }
    s.bounds = {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
    // Only boxes can be aligned: ellipses and diamonds do not fill their bounds, even unturned.
    s.aligned = kind == Kind::Box && (co == 0 || si == 0);
    return s;
}

bool overlap(const Shape& a, const Shape& b) {
    if (empty(a) || empty(b) || !a.bounds.overlaps(b.bounds)) return false;
    // Aligned boxes are identical to their bounds, which were just found to overlap.
    if (a.aligned && b.aligned) return true;
    if (polygonal(a) && polygonal(b)) return polygonsOverlap(a, b);
    if (!polygonal(a) && !polygonal(b)) return ellipseEllipse(a, b);
    return polygonal(a) ? ellipsePolygon(b, a) : ellipsePolygon(a, b);
}

bool contains(const Shape& s, double px, double py) {
    if (empty(s)) return false;
    if (s.aligned) return s.bounds.contains(px, py);
    const Vec d = sub(Vec{px, py}, s.c);
    const double u = dot(d, s.ax), v = dot(d, s.ay);
    switch (s.kind) {
        case Kind::Box:
            // Half-open, so a point on the edge shared by two adjoining boxes of equal angle
            // belongs to one of them.
            return -s.hx <= u && u < s.hx && -s.hy <= v && v < s.hy;
        case Kind::Ellipse:
            return (u / s.hx) * (u / s.hx) + (v / s.hy) * (v / s.hy) < 1.0;
        case Kind::Diamond:
        default:
            // With hx 10 and hy 5, the point (5, 2) gives 0.5 + 0.4 and is inside; (5, 3) gives
            // 1.1 and is not.
            return std::abs(u) / s.hx + std::abs(v) / s.hy < 1.0;
    }
}

// Returns the fraction of the way from a to b at which the segment first enters the shape, 0 when
// it starts inside.
std::optional<double> segment_entry(const Shape& s, Vec a, Vec b) {
    if (empty(s)) return std::nullopt;
    if (a.x == b.x && a.y == b.y) return contains(s, a.x, a.y) ? std::optional<double>(0.0) : std::nullopt;
    double enter = -kInf, exit = kInf;
    if (s.aligned) {
        if (!clip(a.x, b.x - a.x, s.bounds.x0, s.bounds.x1, enter, exit)) return std::nullopt;
        if (!clip(a.y, b.y - a.y, s.bounds.y0, s.bounds.y1, enter, exit)) return std::nullopt;
        return onSegment(enter, exit);
    }
    const Vec p0 = sub(a, s.c), d = sub(b, a);
    const double pu = dot(p0, s.ax), pv = dot(p0, s.ay), du = dot(d, s.ax), dv = dot(d, s.ay);
    switch (s.kind) {
        case Kind::Box:
            if (!clip(pu, du, -s.hx, s.hx, enter, exit) || !clip(pv, dv, -s.hy, s.hy, enter, exit))
                return std::nullopt;
            return onSegment(enter, exit);
        case Kind::Ellipse: {
            const Vec p{pu / s.hx, pv / s.hy}, q{du / s.hx, dv / s.hy};
            // Coefficients of |p + t q|² = 1 with the middle one halved. For radius 1 and a
            // segment from -2 to 2 through the centre they are 16, -8 and 3, the root is 4, and
            // entry is at 0.25. Since a and b differ, qa is not zero.
            const double qa = dot(q, q), qb = dot(p, q), qc = dot(p, p) - 1.0;
            const double disc = qb * qb - qa * qc;
            // A zero discriminant is a line that only grazes the rim, which counts as a miss.
            if (disc <= 0) return std::nullopt;
            const double root = std::sqrt(disc);
            return onSegment((-qb - root) / qa, (-qb + root) / qa);
        }
        case Kind::Diamond:
        default: {
            const Vec p{pu / s.hx, pv / s.hy}, q{du / s.hx, dv / s.hy};
            // The diamond is the intersection of four half-planes, ±u ±v < 1 in scaled
            // coordinates, each bounded on one side only.
            for (Vec n : {Vec{1, 1}, Vec{1, -1}, Vec{-1, 1}, Vec{-1, -1}})
                if (!clip(dot(p, n), dot(q, n), -kInf, 1.0, enter, exit)) return std::nullopt;
            return onSegment(enter, exit);
        }
    }
}

std::optional<Sweep> sweep(const Shape& a, Vec v, const Shape& b) {
    if (empty(a) || empty(b)) return std::nullopt;
    // Without motion the shapes overlap for all time or never. The later methods need a nonzero v.
    if (v.x == 0 && v.y == 0) return overlap(a, b) ? std::optional<Sweep>(Sweep{-kInf, kInf}) : std::nullopt;
    if (a.aligned && b.aligned) return boxSweep(a.bounds, v, b.bounds);
    if (polygonal(a) && polygonal(b)) return polygonSweep(a, v, b);
    return numericSweep(a, v, b);
}

}  // namespace geo
}  // namespace vm

/*
 * Paints looks in software. paint_look first parses every shape into an outline in sprite
 * coordinates, so a bad look throws before any frame is made. Then, for each frame, it moves the
 * outline to its place, has coverPoly work out how much of each pixel it covers, and blends the
 * colour in with composite. Strokes are first turned into polygons by ringOf or segmentPoly, so
 * everything is filled by the same routine. Shapes are drawn in list order, later ones over
 * earlier ones.
 */
#include "engine/backend/sdl/sprite_paint.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vm {

namespace {

// A position or an offset in pixels, with y growing downward.
struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

// Channels run from 0 to 1, and the colour is not multiplied by its alpha.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr int kSub = 4;  // sub-rows per pixel row; columns are covered exactly

// Coverage of a set of contours filled together (even-odd), added into `cov` by taking the larger value per
// pixel.
void coverPoly(const std::vector<Poly>& contours, int w, int h, std::vector<float>& cov) {
    // The limits start the wrong way round, so a set without points leaves minY above maxY and
    // returns at once.
    double minY = 1e300, maxY = -1e300;
    for (const Poly& p : contours)
        for (const Pt& q : p) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    if (minY > maxY) return;
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(h - 1, int(std::ceil(maxY)));
    std::vector<float> row(std::size_t(w) + 1);
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(row.begin(), row.end(), 0.f);
        bool any = false;
        for (int s = 0; s < kSub; ++s) {
            // Each sub-row is sampled at its middle: for pixel row 0 at 0.125, 0.375, 0.625 and
            // 0.875.
            const double sy = y + (s + 0.5) / kSub;
            xs.clear();
            for (const Poly& p : contours) {
                // Fewer than three points enclose nothing. This is also where the empty quad of a
                // zero-length line drops out.
                if (p.size() < 3) continue;
                for (std::size_t i = 0; i < p.size(); ++i) {
                    const Pt& a = p[i];
                    const Pt& b = p[(i + 1) % p.size()];
                    // One end is inclusive and the other is not, so a corner lying exactly on the
                    // sample line is not counted twice where an edge passes through it. A level
                    // edge never matches, which keeps the division away from zero, and a closed
                    // contour gives an even number of crossings.
                    if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings are taken in pairs, and the inside lies between the two of a pair.
            // A ring crossed at 0, 2, 8 and 10 fills 0 to 2 and 8 to 10 and leaves its middle
            // open.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                const double xa = std::clamp(xs[i], 0.0, double(w)), xb = std::clamp(xs[i + 1], 0.0, double(w));
                if (xb <= xa) continue;
                any = true;
                for (int px = int(xa); px < w && px < xb; ++px) {
                    // A span from 1.25 to 3.5 covers 0.75 of pixel 1, all of pixel 2 and half of
                    // pixel 3. Each sub-row adds a quarter of that, so four equal sub-rows sum to
                    // 0.75, 1 and 0.5.
                    const double overlap = std::min(xb, px + 1.0) - std::max(xa, double(px));
                    if (overlap > 0) row[px] += float(overlap / kSub);
                }
            }
        }
        if (!any) continue;
        for (int x = 0; x < w; ++x) {
            // The sum is capped at 1 against rounding. Taking the larger value means that a caller
            // wanting only this shape must clear the mask first.
            float& c = cov[std::size_t(y) * w + x];
            c = std::max(c, std::min(1.f, row[x]));
        }
    }
}

// The band of the given width along a closed outline: the outline moved out and in by half the width at
// every corner (mitred, so a rectangle keeps square corners), filled as a ring.
std::vector<Poly> ringOf(const Poly& p, double width) {
    const std::size_t n = p.size();
    Poly outer, inner;
    // The unit normal of the edge from corner i to the next, or zero when both corners coincide.
    auto normal = [&](std::size_t i) {
        const Pt& a = p[i % n];
        const Pt& b = p[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        return len > 0 ? Pt{-dy / len, dx / len} : Pt{0, 0};
    };
    for (std::size_t i = 0; i < n; ++i) {
        // The edges before and after corner i. Adding n - 1 instead of subtracting 1 keeps the
        // unsigned index from wrapping at corner 0.
        const Pt a = normal(i + n - 1), b = normal(i);
        double mx = a.x + b.x, my = a.y + b.y;
        const double ml = std::hypot(mx, my);
        // The normals cancel where the outline doubles straight back, which leaves no direction to
        // move in, so the corner is left out of both outlines.
        if (ml <= 0) continue;
        mx /= ml, my /= ml;
        // Dividing by the cosine between the mitre and an edge's normal keeps the band at full
        // width along the edges. For a right angle and width 2 that is 1 / 0.707 = 1.414, which
        // moves the corner by 1 in both x and y. The floor of 0.5 stops sharp corners from
        // shooting out further than one whole width.
        const double reach = width / 2 / std::max(0.5, mx * b.x + my * b.y);
        outer.push_back({p[i].x + mx * reach, p[i].y + my * reach});
        inner.push_back({p[i].x - mx * reach, p[i].y - my * reach});
    }
    // Depending on the winding, the first may be the inner one; the even-odd fill gives the same
    // ring either way.
    return {outer, inner};
}

Poly ellipsePoly(double cx, double cy, double rx, double ry) {
    // Sides grow with the larger radius: 10 gives 40, anything up to 4 gives 16, and 24 or more
    // gives 96.
    const int n = std::clamp(int(std::max(rx, ry) * 4), 16, 96);
    Poly p;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        p.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return p;
}

// A segment as a quad of the given width, reaching half the width beyond both ends.
Poly segmentPoly(Pt a, Pt b, double width) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Without a length there is no direction, so the quad is empty and coverPoly paints nothing.
    if (len <= 0) return {};
    // Half the width along the line; swapping the parts and turning one sign gives the same step
    // across it. From (0,0) to (10,0) with width 2 the corners are (-1,1), (11,1), (11,-1) and
    // (-1,-1).
    const double ux = dx / len * width / 2, uy = dy / len * width / 2;
    return {{a.x - ux - uy, a.y - uy + ux}, {b.x + ux - uy, b.y + uy + ux}, {b.x + ux + uy, b.y + uy - ux},
            {a.x - ux + uy, a.y - uy - ux}};
}

// Always throws, so code after a call may rely on the check that failed having held.
[[noreturn]] void fail(int index, const std::string& what) {
    throw LookError("look[" + std::to_string(index) + "]: " + what);
}

// "#rrggbb", "#rrggbbaa", or a packed integer with blue in the high byte as the game writes colours.
Rgba parseColour(const nlohmann::json& v, int index, const char* key) {
    auto bad = [&] {
        fail(index, std::string("\"") + key + "\" is not a colour (\"#rrggbb\", \"#rrggbbaa\" or 0 to 16777215)");
    };
    if (v.is_number_integer()) {
        const auto c = v.get<long long>();
        if (c < 0 || c > 0xFFFFFF) bad();
        // Red is the low byte: 255 is pure red and 16711680 is pure blue. The integer form has no
        // alpha and is opaque.
        return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, 1.0};
    }
    if (!v.is_string()) bad();
    const std::string s = v.get<std::string>();
    // Once the length is known to be 7 or 9, every index that hex reads lies inside the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') bad();
    auto hex = [&](std::size_t at) {
        int r = 0;
        for (std::size_t k = at; k < at + 2; ++k) {
            const char c = s[k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) bad();
            r = r * 16 + d;
        }
        return r / 255.0;
    };
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0};
}

// A nonzero exact asks for just that many numbers; with 0 only the lower bound min counts.
std::vector<double> numbers(const nlohmann::json& v, int index, const std::string& key, std::size_t min,
                            std::size_t exact = 0) {
    if (!v.is_array()) fail(index, "\"" + key + "\" is not a list of numbers");
    std::vector<double> out;
    for (const auto& n : v) {
        if (!n.is_number()) fail(index, "\"" + key + "\" is not a list of numbers");
        out.push_back(n.get<double>());
    }
    if (out.size() < min || (exact && out.size() != exact))
        fail(index, "\"" + key + "\" needs " + std::to_string(exact ? exact : min) + (exact ? "" : " or more") + " numbers");
    return out;
}

double number(const nlohmann::json& v, int index, const std::string& key) {
    if (!v.is_number()) fail(index, "\"" + key + "\" is not a number");
    return v.get<double>();
}

// The defaults describe a still shape shown on every frame. move, turn, grow and fade are amounts
// per frame, multiplied by the frame number, while swing is the reach of a sine wave over the
// whole animation.
struct Shape {
    enum class Kind { Rect, Ellipse, Line, Poly } kind = Kind::Rect;
    Poly outline;  // closed outline, or the two ends of a line
    std::optional<Rgba> fill, stroke;
    double width = 1, alpha = 1;
    // Both ends are included and count from 0.
    int firstFrame = 0, lastFrame = 1 << 30;
    Pt move{0, 0}, swing{0, 0};
    std::optional<Pt> pivot;
    double rotate = 0, turn = 0, grow = 0, fade = 0;
};

Shape parseShape(const nlohmann::json& j, int index, double w, double h) {
    if (!j.is_object()) fail(index, "a shape is not an object");
    Shape s;
    int kinds = 0;
    for (auto& [key, v] : j.items()) {
        if (key == "shape") {
            // A shape by name alone fills the sprite's box.
            const std::string k = v.is_string() ? v.get<std::string>() : "";
            if (k == "rect" || k == "box") {
                s.kind = Shape::Kind::Rect;
                s.outline = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            } else if (k == "ellipse" || k == "circle") {
                s.kind = Shape::Kind::Ellipse;
                s.outline = ellipsePoly(w / 2, h / 2, w / 2, h / 2);
            } else if (k == "diamond") {
                s.kind = Shape::Kind::Poly;
                s.outline = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
            } else {
                fail(index, "\"shape\" is not one of \"rect\", \"ellipse\", \"diamond\"");
            }
            ++kinds;
        } else if (key == "rect") {
            auto n = numbers(v, index, key, 4, 4);
            s.kind = Shape::Kind::Rect;
            s.outline = {{n[0], n[1]}, {n[0] + n[2], n[1]}, {n[0] + n[2], n[1] + n[3]}, {n[0], n[1] + n[3]}};
            ++kinds;
        } else if (key == "ellipse" || key == "circle") {
            // A circle is centre and one radius, an ellipse centre and two.
            auto n = numbers(v, index, key, key == "circle" ? 3 : 4, key == "circle" ? 3 : 4);
            s.kind = Shape::Kind::Ellipse;
            s.outline = ellipsePoly(n[0], n[1], n[2], key == "circle" ? n[2] : n[3]);
            ++kinds;
        } else if (key == "line") {
            auto n = numbers(v, index, key, 4, 4);
            s.kind = Shape::Kind::Line;
            s.outline = {{n[0], n[1]}, {n[2], n[3]}};
            ++kinds;
        } else if (key == "poly") {
            // Six numbers are three corners, the fewest that enclose an area.
            auto n = numbers(v, index, key, 6);
            if (n.size() % 2) fail(index, "\"poly\" needs pairs of numbers");
            s.kind = Shape::Kind::Poly;
            for (std::size_t k = 0; k + 1 < n.size(); k += 2) s.outline.push_back({n[k], n[k + 1]});
            ++kinds;
        } else if (key == "fill" || key == "colour") {
            // Both keys set the same colour, and an error names it \"fill\" either way.
            s.fill = parseColour(v, index, "fill");
        } else if (key == "stroke") {
            s.stroke = parseColour(v, index, "stroke");
        } else if (key == "width") {
            s.width = number(v, index, key);
        } else if (key == "alpha") {
            s.alpha = number(v, index, key);
        } else if (key == "frames") {
            auto n = numbers(v, index, key, 2, 2);
            s.firstFrame = int(n[0]);
            s.lastFrame = int(n[1]);
        } else if (key == "move" || key == "swing" || key == "pivot") {
            // The target is picked by key; emplace gives the optional pivot a value that the
            // assignment then overwrites.
            auto n = numbers(v, index, key, 2, 2);
            (key == "move" ? s.move : key == "swing" ? s.swing : s.pivot.emplace()) = {n[0], n[1]};
        } else if (key == "rotate" || key == "turn" || key == "grow" || key == "fade") {
            const double n = number(v, index, key);
            (key == "rotate" ? s.rotate : key == "turn" ? s.turn : key == "grow" ? s.grow : s.fade) = n;
        } else {
            fail(index, "unknown key \"" + key + "\"");
        }
    }
    // Each of these keys writes the one outline and kind, so a second would overwrite or extend
    // the first.
    if (kinds != 1)
        fail(index, "a shape needs exactly one of \"shape\", \"rect\", \"ellipse\", \"circle\", \"line\", \"poly\"");
    if (s.kind == Shape::Kind::Line) {
        // A line encloses no area to fill, so its fill colour serves as the stroke unless a stroke
        // is given.
        if (s.fill && !s.stroke) s.stroke = s.fill;
        s.fill.reset();
        if (!s.stroke) fail(index, "a line needs a \"stroke\" colour");
    } else if (!s.fill && !s.stroke) {
        fail(index, "a shape needs a \"fill\" or a \"stroke\" colour");
    }
    // Written as a negation so that a NaN would be refused too.
    if (!(s.width > 0)) fail(index, "\"width\" must be above 0");
    return s;
}

// Lays one colour over the image through the coverage mask, which must have one value per pixel in
// the image's row order.
void composite(Image& img, const std::vector<float>& cov, const Rgba& c, double alpha) {
    for (std::size_t i = 0; i < cov.size(); ++i) {
        if (cov[i] <= 0) continue;
        const double sa = std::clamp(c.a * alpha * cov[i], 0.0, 1.0);
        std::uint8_t* d = &img.rgba[i * 4];
        const double da = d[3] / 255.0, oa = sa + da * (1 - sa);
        if (oa <= 0) continue;
        auto mix = [&](double sc, std::uint8_t dc) {
            // The image holds straight colour, so the weighted sum is divided by the resulting
            // alpha. Half-opaque red over opaque blue gives 128 red and 128 blue; over a clear
            // pixel it stays 255 red and only the alpha becomes 128.
            return std::uint8_t(std::lround(std::clamp((sc * sa + dc / 255.0 * da * (1 - sa)) / oa, 0.0, 1.0) * 255));
        };
        d[0] = mix(c.r, d[0]);
        d[1] = mix(c.g, d[1]);
        d[2] = mix(c.b, d[2]);
        d[3] = std::uint8_t(std::lround(oa * 255));
    }
}

}  // namespace

std::vector<Image> paint_look(const SpriteInfo& info) {
    if (!info.look.is_array() && !info.look.is_object()) throw LookError("the look is not a shape or a list of shapes");
    std::vector<Shape> shapes;
    int index = 0;
    if (info.look.is_object()) {
        shapes.push_back(parseShape(info.look, 0, info.width, info.height));
    } else {
        // The index counts shapes from 0 and is what an error message shows.
        for (const auto& j : info.look) shapes.push_back(parseShape(j, index++, info.width, info.height));
    }

    std::vector<Image> frames;
    // One mask serves every shape and frame, which is why it is cleared before each fill and
    // stroke.
    std::vector<float> cov(std::size_t(info.width) * info.height);
    for (int f = 0; f < info.frames; ++f) {
        Image img(info.width, info.height);
        for (const Shape& s : shapes) {
            if (f < s.firstFrame || f > s.lastFrame) continue;
            const Pt pivot = s.pivot.value_or(Pt{info.xorigin, info.yorigin});
            // rotate is the angle at frame 0 and turn is added per frame: 10 and 30 give 70
            // degrees at frame 2.
            const double t = (s.rotate + s.turn * f) * M_PI / 180.0, ct = std::cos(t), st = std::sin(t);
            // Held at 0, because a negative scale would show the shape again, mirrored: a grow of
            // -0.25 reaches 0 at frame 4 and stays there.
            const double scale = std::max(0.0, 1 + s.grow * f);
            // One full wave across the frames, so the last leads back into the first: four frames
            // give 0, 1, 0 and -1.
            const double wave = info.frames > 1 ? std::sin(2 * M_PI * f / info.frames) : 0;
            const double ox = s.move.x * f + s.swing.x * wave, oy = s.move.y * f + s.swing.y * wave;
            // Turned counterclockwise on a screen whose y grows downward.
            auto place = [&](Pt p) {
                // Scaled and turned about the pivot first and shifted last, so movement is neither
                // scaled nor turned. At 90 degrees a point 10 to the right of the pivot ends up 10
                // above it.
                const double dx = (p.x - pivot.x) * scale, dy = (p.y - pivot.y) * scale;
                return Pt{pivot.x + dx * ct + dy * st + ox, pivot.y - dx * st + dy * ct + oy};
            };
            Poly pts;
            for (const Pt& p : s.outline) pts.push_back(place(p));
            const double alpha = std::clamp(s.alpha + s.fade * f, 0.0, 1.0);
            if (alpha <= 0) continue;
            // The fill goes first, so the inner half of the stroke lies over its edge.
            if (s.fill) {
                std::fill(cov.begin(), cov.end(), 0.f);
                coverPoly({pts}, info.width, info.height, cov);
                composite(img, cov, *s.fill, alpha);
            }
            if (s.stroke) {
                std::fill(cov.begin(), cov.end(), 0.f);
                // The outline is already placed, so only the width still needs the scale.
                if (s.kind == Shape::Kind::Line)
                    coverPoly({segmentPoly(pts[0], pts[1], s.width * scale)}, info.width, info.height, cov);
                else
                    coverPoly(ringOf(pts, s.width * scale), info.width, info.height, cov);
                composite(img, cov, *s.stroke, alpha);
            }
        }
        frames.push_back(std::move(img));
    }
    return frames;
}

Image placeholder_image(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
            // Squares are 4 pixels wide, starting with magenta at the top left: pixel (5, 2) gives
            // 1 + 0, which is odd and so black.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return img;
}

}  // namespace vm

/*
 * Turns drawing calls into coloured triangles and text lines for the renderer of the current
 * world. Colour, alpha, font and alignment live in the renderer's state: the setters write them,
 * and the shorter draw calls read them when they run and pass them to the fuller forms. Sprites
 * and surfaces are clipped, placed as a four-cornered quad, given colours and texture positions,
 * and sent as two triangles; shapes follow the same path without a texture. Text is first laid out
 * in lines, which gives both the measurements and the corners of each line. Sprites made at run
 * time are entered in the assets before the renderer receives their pixels.
 */
#include "engine/draw.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets.hpp"
#include "engine/backend.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace vm {

// Looked up on each call, so drawing follows the backend of whichever world is current.
Renderer& renderer() { return world().backend().renderer(); }

// ---- colours

namespace {
// Clamping comes before rounding, so callers may pass values out of range: 300 gives 255, and
// 127.5 gives 128.
int channel(double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); }
// Red sits in the lowest byte and blue in the third: 0xFF8000 has red 0, green 128 and blue 255.
int red(int c) { return c & 0xFF; }
int green(int c) { return (c >> 8) & 0xFF; }
int blue(int c) { return (c >> 16) & 0xFF; }
}  // namespace

// For example (255, 128, 0) packs to 0x0080FF.
int make_colour_rgb(double r, double g, double b) { return channel(r) | channel(g) << 8 | channel(b) << 16; }

int make_colour_hsv(double h, double s, double v) {
    // The hue runs from 0 to 255 for a full turn and becomes a number of sixths. fmod brings 255
    // back to 0, so both ends of the range are the same red and the sector stays within 0 to 5.
    const double hh = std::fmod(std::clamp(h, 0.0, 255.0) / 255.0 * 360.0, 360.0) / 60.0;
    const double ss = std::clamp(s, 0.0, 255.0) / 255.0, vv = std::clamp(v, 0.0, 255.0);
    const int sector = int(hh);
    const double f = hh - sector;
    // Here p is the lowest channel, q one that falls through the sector and t one that rises. Hue
    // 85 with full saturation and value gives hh 2 and p and t of 0, hence pure green.
    const double p = vv * (1 - ss), q = vv * (1 - ss * f), t = vv * (1 - ss * (1 - f));
    switch (sector) {
        case 0: return make_colour_rgb(vv, t, p);
        case 1: return make_colour_rgb(q, vv, p);
        case 2: return make_colour_rgb(p, vv, t);
        case 3: return make_colour_rgb(p, q, vv);
        case 4: return make_colour_rgb(t, p, vv);
        // Sector 5, between magenta and red.
        default: return make_colour_rgb(vv, p, q);
    }
}

// Mixes each channel by itself, as mixing the packed numbers would carry from one channel into the
// next. A channel going from 0 to 255 at f 0.25 gives 63.75, stored as 64. An f outside 0 to 1
// overshoots and is clamped per channel.
int merge_colour(int a, int b, double f) {
    auto mix = [f](int x, int y) { return x + (y - x) * f; };
    return make_colour_rgb(mix(red(a), red(b)), mix(green(a), green(b)), mix(blue(a), blue(b)));
}

// ---- state

void draw_set_colour(int c) { renderer().state.colour = c & 0xFFFFFF; }
int draw_get_colour() { return renderer().state.colour; }
void draw_set_alpha(double a) { renderer().state.alpha = std::clamp(a, 0.0, 1.0); }
double draw_get_alpha() { return renderer().state.alpha; }
void draw_set_blend_mode(int mode) {
    // An unknown mode is logged and replaced by the normal one, so the state holds one of the
    // three modes named here.
    if (mode != bm_normal && mode != bm_add && mode != bm_subtract) {
        log_warning("draw_set_blend_mode: no mode " + std::to_string(mode) + "; drawing normally");
        mode = bm_normal;
    }
    renderer().state.blend = mode;
}
int draw_get_blend_mode() { return renderer().state.blend; }
// The last two numbers are accepted and ignored: fog here is a switch and a colour.
void d3d_set_fog(bool on, int colour, double, double) {
    renderer().state.fog = on;
    renderer().state.fogColour = colour & 0xFFFFFF;
}
void texture_set_interpolation(bool on) { renderer().state.interpolation = on; }
void set_automatic_draw(bool on) { renderer().state.automaticDraw = on; }

void d3d_set_projection_ortho(double x, double y, double w, double h, double angle) {
    renderer().setProjection(x, y, w, h, angle);
}
void display_set_gui_size(double w, double h) {
    // A size not above 0, NaN included, is kept as -1, and width and height are treated
    // separately.
    auto& s = renderer().state;
    s.guiWidth = w > 0 ? w : -1;
    s.guiHeight = h > 0 ? h : -1;
}
// Asks the renderer for the size in force instead of reading the stored field, which may hold -1.
double display_get_gui_width() { return renderer().guiWidth(); }
double display_get_gui_height() { return renderer().guiHeight(); }
int display_get_width() { return renderer().displayWidth(); }
int display_get_height() { return renderer().displayHeight(); }

// ---- geometry helpers

namespace {

// The corner order is shared by colourQuad, uvQuad, emitQuad and the text code; changing it in one
// place would twist colours or pictures in the others.
struct Quad {
    Vertex v[4];  // top-left, top-right, bottom-right, bottom-left
};

// The two triangles share the diagonal from top-left to bottom-right, using the very same
// vertices, so no gap can open between them.
void emitQuad(Renderer& r, const TextureRef& tex, const Quad& q) {
    const Vertex tri[6] = {q.v[0], q.v[1], q.v[2], q.v[0], q.v[2], q.v[3]};
    r.triangles(tex, tri, 6);
}

// Places the local box (lx0, ly0)-(lx1, ly1), scaled and turned about the local origin, at (x, y).
Quad placeBox(double lx0, double ly0, double lx1, double ly1, double x, double y, double xs, double ys,
              double angle) {
    // The angle is in degrees and turns counter-clockwise on a screen whose y grows down: at 90
    // the local point (10, 0) lands 10 above (x, y).
    const double t = angle * M_PI / 180.0, ct = std::cos(t), st = std::sin(t);
    auto put = [&](Vertex& v, double lx, double ly) {
        // Scaling comes before turning, so a stretched box keeps its right angles.
        const double sx = lx * xs, sy = ly * ys;
        v.x = x + sx * ct + sy * st;
        v.y = y - sx * st + sy * ct;
    };
    Quad q;
    put(q.v[0], lx0, ly0);
    put(q.v[1], lx1, ly0);
    put(q.v[2], lx1, ly1);
    put(q.v[3], lx0, ly1);
    return q;
}

// Colours go clockwise from the top-left corner, and bits above the low 24 are dropped.
void colourQuad(Quad& q, int c1, int c2, int c3, int c4, double alpha) {
    const int c[4] = {c1, c2, c3, c4};
    for (int i = 0; i < 4; ++i) {
        q.v[i].colour = c[i] & 0xFFFFFF;
        q.v[i].alpha = alpha;
    }
}

// Positions are in pixels of the sprite frame or surface, not fractions of it.
void uvQuad(Quad& q, double u0, double v0, double u1, double v1) {
    q.v[0].u = u0, q.v[0].v = v0;
    q.v[1].u = u1, q.v[1].v = v0;
    q.v[2].u = u1, q.v[2].v = v1;
    q.v[3].u = u0, q.v[3].v = v1;
}

// Wraps the frame number both ways: with 4 frames, 5.7 becomes 1 and -1 becomes 3. The remainder
// of a negative number is negative in C++, hence the added frame count. NaN and infinity give
// frame 0, since they cannot be converted to a whole number.
int frameOf(const SpriteInfo& s, double subimg) {
    if (!std::isfinite(subimg)) return 0;
    const long f = long(std::floor(subimg)) % s.frames;
    return int(f < 0 ? f + s.frames : f);
}

// The sprite's frame part (left, top, w, h), clipped to the frame, drawn as a local box at the given offset.
void spritePart(SpriteId s, double subimg, double left, double top, double w, double h, double lx, double ly,
                double x, double y, double xs, double ys, double rot, int c1, int c2, int c3, int c4,
                double alpha) {
    Renderer& r = renderer();
    // When the renderer does not draw, the lookup and the geometry are skipped.
    if (!r.draws()) return;
    const SpriteInfo* info = assets().sprite(s);
    if (!info) return;
    // A part reaching past the frame is cut to what exists. With left -5, w 20 and a frame 10
    // wide, l is 0 and rgt is 10.
    const double l = std::clamp(left, 0.0, double(info->width)), t = std::clamp(top, 0.0, double(info->height));
    const double rgt = std::clamp(left + w, 0.0, double(info->width)), b = std::clamp(top + h, 0.0, double(info->height));
    if (rgt <= l || b <= t) return;
    // The box shifts by as much as was cut off, so the remaining pixels stay where the whole part
    // would have put them. In the case of left -5 it moves 5 to the right, before scale and turn
    // are applied.
    lx += l - left;
    ly += t - top;
    Quad q = placeBox(lx, ly, lx + (rgt - l), ly + (b - t), x, y, xs, ys, rot);
    colourQuad(q, c1, c2, c3, c4, alpha);
    uvQuad(q, l, t, rgt, b);
    emitQuad(r, {TextureRef::Kind::Sprite, s.index, frameOf(*info, subimg)}, q);
}

}  // namespace

// ---- sprites

void draw_self(const Instance& i) {
    if (!renderer().draws()) return;
    // The instance's own blend and alpha are used; the colour and alpha of the drawing state play
    // no part.
    draw_sprite_ext(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
                    i.image_blend, i.image_alpha);
}

void draw_sprite(SpriteId s, double subimg, double x, double y) {
    // The state's alpha applies but its colour does not: white leaves the sprite's colours as they
    // are.
    draw_sprite_ext(s, subimg, x, y, 1, 1, 0, c_white, renderer().state.alpha);
}

void draw_sprite_ext(SpriteId s, double subimg, double x, double y, double xs, double ys, double rot, int colour,
                     double alpha) {
    if (!renderer().draws()) return;
    const SpriteInfo* info = assets().sprite(s);
    if (!info) return;
    // The box starts at minus the origin, so the origin lands on (x, y) and is the point the
    // sprite scales and turns about.
    spritePart(s, subimg, 0, 0, info->width, info->height, -info->xorigin, -info->yorigin, x, y, xs, ys, rot,
               colour, colour, colour, colour, alpha);
}

void draw_sprite_part(SpriteId s, double subimg, double left, double top, double w, double h, double x, double y) {
    draw_sprite_part_ext(s, subimg, left, top, w, h, x, y, 1, 1, c_white, renderer().state.alpha);
}

void draw_sprite_part_ext(SpriteId s, double subimg, double left, double top, double w, double h, double x,
                          double y, double xs, double ys, int colour, double alpha) {
    // The sprite's origin is not used for parts: the part's top-left corner goes to (x, y).
    spritePart(s, subimg, left, top, w, h, 0, 0, x, y, xs, ys, 0, colour, colour, colour, colour, alpha);
}

void draw_sprite_general(SpriteId s, double subimg, double left, double top, double w, double h, double x,
                         double y, double xs, double ys, double rot, int c1, int c2, int c3, int c4, double alpha) {
    // The part turns about its own top-left corner, which stays at (x, y) even when clipping
    // removes the pixels there.
    spritePart(s, subimg, left, top, w, h, 0, 0, x, y, xs, ys, rot, c1, c2, c3, c4, alpha);
}

void draw_sprite_tiled(SpriteId s, double subimg, double x, double y) {
    draw_sprite_tiled_ext(s, subimg, x, y, 1, 1, c_white, renderer().state.alpha);
}

void draw_sprite_tiled_ext(SpriteId s, double subimg, double x, double y, double xs, double ys, int colour,
                           double alpha) {
    Renderer& r = renderer();
    if (!r.draws()) return;
    const SpriteInfo* info = assets().sprite(s);
    if (!info) return;
    // The size is taken without its sign, so a mirrored sprite has the same spacing. Copies under
    // half a pixel wide or high are not drawn, which also keeps the divisions below away from 0.
    const double tw = std::abs(info->width * xs), th = std::abs(info->height * ys);
    if (tw < 0.5 || th < 0.5) return;
    const Rect area = r.visibleArea();
    // Steps back by whole copies to the last one starting at or before the edge of the view. With
    // x 100, copies 32 wide and a view from 0, four steps give -28; a view 320 wide then needs 11
    // columns.
    const double x0 = x - std::ceil((x - area.x) / tw) * tw, y0 = y - std::ceil((y - area.y) / th) * th;
    const long cols = long(std::ceil((area.x + area.w - x0) / tw)), rows = long(std::ceil((area.y + area.h - y0) / th));
    // Beyond 100000 copies nothing is drawn at all, which bounds the cost of a tiny sprite in a
    // large view.
    if (cols <= 0 || rows <= 0 || cols * rows > 100000) return;
    // Copies are placed by their top-left corner, so a mirrored scale still tiles edge to edge.
    for (long j = 0; j < rows; ++j)
        for (long i = 0; i < cols; ++i)
            spritePart(s, subimg, 0, 0, info->width, info->height, 0, 0, x0 + i * tw + (xs < 0 ? tw : 0),
                       y0 + j * th + (ys < 0 ? th : 0), xs, ys, 0, colour, colour, colour, colour, alpha);
}

bool sprite_exists(SpriteId s) { return assets().sprite(s) != nullptr; }
int sprite_get_number(SpriteId s) {
    // An id without a sprite gives 0, here and in the getters that follow.
    auto* i = assets().sprite(s);
    return i ? i->frames : 0;
}
int sprite_get_width(SpriteId s) {
    auto* i = assets().sprite(s);
    return i ? i->width : 0;
}
int sprite_get_height(SpriteId s) {
    auto* i = assets().sprite(s);
    return i ? i->height : 0;
}
double sprite_get_xoffset(SpriteId s) {
    auto* i = assets().sprite(s);
    return i ? i->xorigin : 0;
}
double sprite_get_yoffset(SpriteId s) {
    auto* i = assets().sprite(s);
    return i ? i->yorigin : 0;
}

namespace {
std::string runtimeSpriteName(const std::string& from) {
    // One counter serves both ways of making sprites, so names stay distinct even for the same
    // file: "<surface #0>", then "<surface #1>". It is atomic, so calls on different threads get
    // different numbers.
    static std::atomic<int> counter{0};
    return "<" + from + " #" + std::to_string(counter++) + ">";
}
}  // namespace

SpriteId sprite_create_from_surface(int surface, int x, int y, int w, int h, double xorig, double yorig) {
    Renderer& r = renderer();
    if (!r.surfaceExists(surface)) {
        log_warning("sprite_create_from_surface: surface " + std::to_string(surface) + " does not exist");
        return noSprite;
    }
    // The rectangle is clipped to the surface.
    const int x0 = std::clamp(x, 0, r.surfaceWidth(surface)), y0 = std::clamp(y, 0, r.surfaceHeight(surface));
    // Both edges are clamped by themselves: x -10 and w 50 on a surface 32 wide run from 0 to 32,
    // so the sprite can be smaller than asked. An empty result is refused below.
    const int x1 = std::clamp(x + w, 0, r.surfaceWidth(surface)), y1 = std::clamp(y + h, 0, r.surfaceHeight(surface));
    if (x1 <= x0 || y1 <= y0) {
        log_warning("sprite_create_from_surface: the rectangle lies outside the surface");
        return noSprite;
    }
    SpriteInfo info;
    info.name = runtimeSpriteName("surface");
    info.width = x1 - x0;
    info.height = y1 - y0;
    info.xorigin = xorig;
    info.yorigin = yorig;
    // The mask covers the whole frame, whatever its pixels hold.
    info.mask = {0, 0, double(info.width), double(info.height)};
    const SpriteId s = assets().addSprite(std::move(info));
    // The sprite needs its id before the renderer can attach pixels to it. The size is worked out
    // again from the corners because info has been moved from.
    r.spriteFromSurface(s, surface, x0, y0, x1 - x0, y1 - y0);
    return s;
}

namespace {
// 64 MiB, the limit given to the read in sprite_add.
constexpr std::size_t kMaxImageFileBytes = 64u << 20;
}  // namespace

SpriteId sprite_add(const std::string& name, int frames, double xorig, double yorig) {
    // The name is joined to the save folder's path below, so it must pass as a plain file name
    // first.
    if (!SaveArea::validName(name)) {
        log_warning("sprite_add: \"" + name + "\" is not a plain file name");
        return noSprite;
    }
    const auto path = save_area().root() / name;
    const auto bytes = save_area().readText(name, kMaxImageFileBytes);
    // A failed read and an unknown format both leave size empty, so one check covers them; the
    // message then tells which of the two it was.
    const auto size = bytes ? image_file_size(*bytes) : std::nullopt;
    if (!size) {
        log_warning((bytes ? path.string() + ": not a BMP or PNG image" : bytes.error) + "; no sprite made");
        return noSprite;
    }
    // The count divides the width below, so it is raised to at least 1.
    frames = std::max(1, frames);
    SpriteInfo info;
    info.name = runtimeSpriteName(name);
    info.frames = frames;
    // The image is a strip of frames side by side: 128 pixels and 4 frames give 32 each, and a
    // remainder is dropped. More frames than pixels still leave a width of 1.
    info.width = std::max(1, size->w / frames);
    info.height = size->h;
    info.xorigin = xorig;
    info.yorigin = yorig;
    info.mask = {0, 0, double(info.width), double(info.height)};
    const SpriteId s = assets().addSprite(std::move(info));
    // The renderer gets the path, not the bytes read above, which served to check the format and
    // find the size.
    renderer().spriteFromFile(s, path);
    return s;
}

void sprite_delete(SpriteId s) {
    if (!assets().sprite(s)) return;
    // The renderer is told first, while the sprite can still be looked up in the assets. Deleting
    // an unknown id does nothing.
    renderer().spriteDeleted(s);
    assets().removeSprite(s);
}

// ---- primitives

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    const int c = renderer().state.colour;
    draw_rectangle_colour(x1, y1, x2, y2, c, c, c, c, outline);
}

void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4,
                           bool outline) {
    Renderer& r = renderer();
    if (!r.draws()) return;
    // The corners may come in either order. Colours are swapped along with the coordinates, so
    // each stays at the corner it was given for: turning x round exchanges left and right on both
    // the top and the bottom edge.
    if (x2 < x1) std::swap(x1, x2), std::swap(c1, c2), std::swap(c4, c3);
    if (y2 < y1) std::swap(y1, y2), std::swap(c1, c4), std::swap(c2, c3);
    if (outline) {
        // One-pixel edges along the inside of the rectangle.
        draw_line_width_colour(x1, y1 + 0.5, x2, y1 + 0.5, 1, c1, c2);
        // A line one pixel wide reaches half a pixel to each side, so a centre at x2 - 0.5 fills
        // x2 - 1 to x2 and stays inside.
        draw_line_width_colour(x2 - 0.5, y1, x2 - 0.5, y2, 1, c2, c3);
        draw_line_width_colour(x2, y2 - 0.5, x1, y2 - 0.5, 1, c3, c4);
        draw_line_width_colour(x1 + 0.5, y2, x1 + 0.5, y1, 1, c4, c1);
        return;
    }
    // Placed at (0, 0) with scale 1 and no turn, local coordinates are already the final ones.
    Quad q = placeBox(x1, y1, x2, y2, 0, 0, 1, 1, 0);
    colourQuad(q, c1, c2, c3, c4, r.state.alpha);
    emitQuad(r, {}, q);
}

void draw_circle(double x, double y, double rad, bool outline) {
    const int c = renderer().state.colour;
    draw_circle_colour(x, y, rad, c, c, outline);
}

void draw_circle_colour(double x, double y, double rad, int c1, int c2, bool outline) {
    Renderer& r = renderer();
    if (!r.draws() || !(rad > 0)) return;
    // Larger circles get more wedges, within limits: radius 10 gives 24, radius 100 gives 58 and
    // radius 500 gives 128.
    int n = std::clamp(int(std::ceil(rad / 2)) + 8, 24, 128);
    // A circle whose rim lies outside everything in sight shows only its inside: fewer, wider wedges shade
    // it within a unit of the same colours at a fraction of a software renderer's cost.
    constexpr int kWide = 32;
    const Rect area = r.visibleArea();
    if (!outline && n > kWide && area.w > 0 && area.h > 0) {
        // The straight edges of a 32-sided shape come nearer to the centre than the circle does,
        // to about 0.995 of the radius at their middles. That smaller distance is the one to
        // compare with.
        const double reach = rad * std::cos(M_PI / kWide);
        // These reach to the corner of the view farthest from the centre; if that corner lies
        // within the edges, the whole view does, and the coarser rim cannot be seen.
        const double dx = std::max(std::abs(area.x - x), std::abs(area.x + area.w - x));
        const double dy = std::max(std::abs(area.y - y), std::abs(area.y + area.h - y));
        if (dx * dx + dy * dy <= reach * reach) n = kWide;
    }
    const double a = r.state.alpha;
    std::vector<Vertex> v;
    v.reserve(std::size_t(n) * 6);
    for (int i = 0; i < n; ++i) {
        const double t0 = 2 * M_PI * i / n, t1 = 2 * M_PI * (i + 1) / n;
        const double px0 = x + rad * std::cos(t0), py0 = y - rad * std::sin(t0);
        const double px1 = x + rad * std::cos(t1), py1 = y - rad * std::sin(t1);
        if (outline) {
            // The outline takes the rim colour c2; the centre colour c1 has no place in it.
            draw_line_width_colour(px0, py0, px1, py1, 1, c2, c2);
        } else {
            v.push_back({x, y, c1 & 0xFFFFFF, a});
            v.push_back({px0, py0, c2 & 0xFFFFFF, a});
            v.push_back({px1, py1, c2 & 0xFFFFFF, a});
        }
    }
    // The wedges go out in one call. The list is empty for an outline, whose lines were already
    // sent.
    if (!v.empty()) r.triangles({}, v.data(), v.size());
}

void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    const int c = renderer().state.colour;
    draw_triangle_colour(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void draw_triangle_colour(double x1, double y1, double x2, double y2, double x3, double y3, int c1, int c2, int c3,
                          bool outline) {
    Renderer& r = renderer();
    if (!r.draws()) return;
    if (outline) {
        // Each edge blends between the colours of its two ends, and the last one closes the shape
        // at the first corner.
        draw_line_width_colour(x1, y1, x2, y2, 1, c1, c2);
        draw_line_width_colour(x2, y2, x3, y3, 1, c2, c3);
        draw_line_width_colour(x3, y3, x1, y1, 1, c3, c1);
        return;
    }
    const double a = r.state.alpha;
    const Vertex v[3] = {{x1, y1, c1 & 0xFFFFFF, a}, {x2, y2, c2 & 0xFFFFFF, a}, {x3, y3, c3 & 0xFFFFFF, a}};
    r.triangles({}, v, 3);
}

void draw_line(double x1, double y1, double x2, double y2) { draw_line_width(x1, y1, x2, y2, 1); }
void draw_line_width(double x1, double y1, double x2, double y2, double w) {
    const int c = renderer().state.colour;
    draw_line_width_colour(x1, y1, x2, y2, w, c, c);
}
void draw_line_colour(double x1, double y1, double x2, double y2, int c1, int c2) {
    draw_line_width_colour(x1, y1, x2, y2, 1, c1, c2);
}

// Builds the line as a thin box reaching w / 2 to each side, with flat ends that stop at the given
// points.
void draw_line_width_colour(double x1, double y1, double x2, double y2, double w, int c1, int c2) {
    Renderer& r = renderer();
    if (!r.draws()) return;
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    // A line of no length has no direction, and the division by len below would fail. The negated
    // test also drops a NaN width.
    if (len <= 0 || !(w > 0)) return;
    // The vector across the line, half the width long: from (0, 0) to (10, 0) with width 2 it is
    // (0, 1), so the box spans y -1 to 1.
    const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
    Quad q;
    q.v[0].x = x1 + nx, q.v[0].y = y1 + ny;
    q.v[1].x = x2 + nx, q.v[1].y = y2 + ny;
    q.v[2].x = x2 - nx, q.v[2].y = y2 - ny;
    q.v[3].x = x1 - nx, q.v[3].y = y1 - ny;
    // Corners 0 and 3 are at the start and 1 and 2 at the end, hence the order c1, c2, c2, c1.
    colourQuad(q, c1, c2, c2, c1, r.state.alpha);
    emitQuad(r, {}, q);
}

// ---- surfaces

int surface_create(int w, int h) { return renderer().surfaceCreate(w, h); }
bool surface_exists(int s) { return renderer().surfaceExists(s); }
void surface_free(int s) { renderer().surfaceFree(s); }
int surface_get_width(int s) { return renderer().surfaceWidth(s); }
int surface_get_height(int s) { return renderer().surfaceHeight(s); }
bool surface_set_target(int s) {
    // A failure is logged and returned, so the caller can tell that its drawing would not go to
    // the surface.
    if (renderer().surfaceSetTarget(s)) return true;
    log_warning("surface_set_target: surface " + std::to_string(s) + " does not exist");
    return false;
}
bool surface_reset_target() { return renderer().surfaceResetTarget(); }
// Clears to full opacity; the form with alpha can leave the target partly or wholly clear.
void draw_clear(int colour) { renderer().clear(colour & 0xFFFFFF, 1); }
void draw_clear_alpha(int colour, double alpha) { renderer().clear(colour & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)); }

void draw_surface(int s, double x, double y) { draw_surface_ext(s, x, y, 1, 1, 0, c_white, renderer().state.alpha); }

void draw_surface_ext(int s, double x, double y, double xs, double ys, double rot, int colour, double alpha) {
    Renderer& r = renderer();
    // A surface that does not exist is passed over without a log entry.
    if (!r.draws() || !r.surfaceExists(s)) return;
    const double w = r.surfaceWidth(s), h = r.surfaceHeight(s);
    // Surfaces have no origin: the top-left corner is placed at (x, y) and is the point of
    // turning.
    Quad q = placeBox(0, 0, w, h, x, y, xs, ys, rot);
    colourQuad(q, colour, colour, colour, colour, alpha);
    uvQuad(q, 0, 0, w, h);
    emitQuad(r, {TextureRef::Kind::Surface, s, 0}, q);
}

void draw_surface_part(int s, double left, double top, double w, double h, double x, double y) {
    draw_surface_part_ext(s, left, top, w, h, x, y, 1, 1, c_white, renderer().state.alpha);
}

void draw_surface_part_ext(int s, double left, double top, double w, double h, double x, double y, double xs,
                           double ys, int colour, double alpha) {
    Renderer& r = renderer();
    if (!r.draws() || !r.surfaceExists(s)) return;
    // The part is cut to the surface as spritePart does for frames. With left -8 the box below
    // starts at local 8, so the visible pixels keep their place.
    const double l = std::clamp(left, 0.0, double(r.surfaceWidth(s)));
    const double t = std::clamp(top, 0.0, double(r.surfaceHeight(s)));
    const double rt = std::clamp(left + w, 0.0, double(r.surfaceWidth(s)));
    const double b = std::clamp(top + h, 0.0, double(r.surfaceHeight(s)));
    if (rt <= l || b <= t) return;
    Quad q = placeBox(l - left, t - top, rt - left, b - top, x, y, xs, ys, 0);
    colourQuad(q, colour, colour, colour, colour, alpha);
    uvQuad(q, l, t, rt, b);
    emitQuad(r, {TextureRef::Kind::Surface, s, 0}, q);
}

// ---- text

void draw_set_font(FontId f) { renderer().state.font = f; }
FontId draw_get_font() { return renderer().state.font; }
// Values outside 0 to 2 go to the nearer end, so the layout code meets just three alignments.
void draw_set_halign(int a) { renderer().state.halign = std::clamp(a, 0, 2); }
void draw_set_valign(int a) { renderer().state.valign = std::clamp(a, 0, 2); }
int draw_get_halign() { return renderer().state.halign; }
int draw_get_valign() { return renderer().state.valign; }

namespace {

// Text broken into lines with their widths, before scaling. The step is the distance from the top
// of one line to the top of the next and may differ from the line height; width is that of the
// widest line.
struct Block {
    std::vector<std::string> lines;
    std::vector<double> widths;
    double step = 0, lineH = 0, width = 0, height = 0;
};

Block layout(FontId f, std::string_view text, double sep, double w) {
    Block b;
    b.lines = text_lines(f, text, w);
    b.lineH = fonts().lineHeight(f);
    // A negative sep asks for the font's own line height, which is what the shorter text calls
    // pass.
    b.step = sep >= 0 ? sep : b.lineH;
    for (const auto& l : b.lines) {
        b.widths.push_back(fonts().lineWidth(f, l));
        b.width = std::max(b.width, b.widths.back());
    }
    // The last line adds its full height and those before it one step each: 3 lines with step 20
    // and line height 16 make 56. The list must hold at least one line, as its size is unsigned.
    b.height = b.step * double(b.lines.size() - 1) + b.lineH;
    return b;
}

void drawText(double x, double y, std::string_view text, double sep, double w, double xs, double ys, double angle,
              int c1, int c2, int c3, int c4, double alpha) {
    Renderer& r = renderer();
    if (!r.draws() || text.empty()) return;
    const FontId f = r.state.font;
    const Block b = layout(f, text, sep, w);
    // The block hangs from y, is centred on it or stands on it. The offsets are local, so scaling
    // and turning happen about the anchor (x, y).
    const double top = r.state.valign == fa_middle ? -b.height / 2 : r.state.valign == fa_bottom ? -b.height : 0;
    const double left = r.state.halign == fa_center ? -b.width / 2 : r.state.halign == fa_right ? -b.width : 0;
    // Corner colours spread over the block's box, each line taking the colours of its own corners.
    auto colourAt = [&](double lx, double ly, int& out) {
        // How far across the block the point lies, from 0 to 1; a block without width counts as 0
        // to avoid dividing by zero.
        const double fx = b.width > 0 ? std::clamp((lx - left) / b.width, 0.0, 1.0) : 0;
        const double fy = b.height > 0 ? std::clamp((ly - top) / b.height, 0.0, 1.0) : 0;
        // Mixes along the top edge (c1 to c2) and the bottom edge (c4 to c3), then between the two
        // by height. The right end of a left-aligned line half as wide as the block gets the
        // colour halfway across.
        out = merge_colour(merge_colour(c1, c2, fx), merge_colour(c4, c3, fx), fy);
    };
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        // A blank line draws nothing but still counts in i, so the lines after it keep their
        // places.
        if (b.lines[i].empty()) continue;
        const double lw = b.widths[i];
        // Each line is aligned by its own width, so short lines are centred or pushed right within
        // the block.
        const double lx = r.state.halign == fa_center ? -lw / 2 : r.state.halign == fa_right ? -lw : 0;
        const double ly = top + b.step * double(i);
        Quad q = placeBox(lx, ly, lx + lw, ly + b.lineH, x, y, xs, ys, angle);
        const double cx[4] = {lx, lx + lw, lx + lw, lx}, cy[4] = {ly, ly, ly + b.lineH, ly + b.lineH};
        for (int k = 0; k < 4; ++k) {
            // With one colour for all corners the mixing is skipped and the colour is used exactly
            // as given.
            if (c1 == c2 && c2 == c3 && c3 == c4) q.v[k].colour = c1 & 0xFFFFFF;
            else colourAt(cx[k], cy[k], q.v[k].colour);
            q.v[k].alpha = alpha;
        }
        r.textLine(f, b.lines[i], q.v);
    }
}

}  // namespace

void draw_text(double x, double y, std::string_view s) { draw_text_ext_transformed(x, y, s, -1, -1, 1, 1, 0); }
void draw_text_ext(double x, double y, std::string_view s, double sep, double w) {
    draw_text_ext_transformed(x, y, s, sep, w, 1, 1, 0);
}
void draw_text_transformed(double x, double y, std::string_view s, double xs, double ys, double angle) {
    draw_text_ext_transformed(x, y, s, -1, -1, xs, ys, angle);
}
void draw_text_ext_transformed(double x, double y, std::string_view s, double sep, double w, double xs, double ys,
                               double angle) {
    const auto& st = renderer().state;
    // The drawing state supplies one colour for all corners and the alpha; the colour variants
    // take both from their arguments instead.
    drawText(x, y, s, sep, w, xs, ys, angle, st.colour, st.colour, st.colour, st.colour, st.alpha);
}
void draw_text_colour(double x, double y, std::string_view s, int c1, int c2, int c3, int c4, double alpha) {
    drawText(x, y, s, -1, -1, 1, 1, 0, c1, c2, c3, c4, alpha);
}
void draw_text_transformed_colour(double x, double y, std::string_view s, double xs, double ys, double angle, int c1,
                                  int c2, int c3, int c4, double alpha) {
    drawText(x, y, s, -1, -1, xs, ys, angle, c1, c2, c3, c4, alpha);
}

double string_width(std::string_view s) { return string_width_ext(s, -1, -1); }
double string_height(std::string_view s) { return string_height_ext(s, -1, -1); }
double string_width_ext(std::string_view s, double sep, double w) {
    // Measures with the current font and the same layout that drawing uses, so the result fits the
    // text drawn at scale 1. Changing the font changes the answer.
    return layout(renderer().state.font, s, sep, w).width;
}
double string_height_ext(std::string_view s, double sep, double w) {
    return layout(renderer().state.font, s, sep, w).height;
}

// ---- the screen

void screen_keep() { renderer().keepScreen(); }

bool screen_save(const std::string& name) {
    // The name is checked before any pixels are fetched.
    if (!SaveArea::validName(name)) {
        log_warning("screen_save: \"" + name + "\" is not a plain file name");
        return false;
    }
    int w = 0, h = 0;
    auto px = renderer().screenPixels(w, h);
    // Expects three bytes per pixel: 640 by 480 needs 921600. A shorter buffer or an empty size
    // ends here, before encoding could read past the end. The cast makes the product a size_t
    // instead of an int.
    if (w <= 0 || h <= 0 || px.size() < std::size_t(w) * h * 3) return false;
    if (!save_area().writeText(name, encode_bmp(px, w, h))) {
        log_warning("screen_save: " + save_area().lastError());
        return false;
    }
    return true;
}

std::string sprite_frame_bmp(SpriteId s, int frame) {
    const SpriteInfo* info = assets().sprite(s);
    // The frame number must be exact here; it is not wrapped round as it is in drawing. A failure
    // gives an empty string.
    if (!info || frame < 0 || frame >= info->frames) return {};
    int w = 0, h = 0;
    const auto px = renderer().spritePixels(s, frame, w, h);
    if (w <= 0 || h <= 0 || px.size() < std::size_t(w) * h * 3) return {};
    return encode_bmp(px, w, h);
}

}  // namespace vm

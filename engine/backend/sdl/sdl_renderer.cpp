/*
 * Draws a world through SDL: triangles, text lines, tiled areas and surfaces. A frame runs from
 * beginFrame through the views and the GUI layer to endFrame; the room goes to a screen texture
 * that composeWindow scales into the window, or straight there when direct_ is set. Geometry
 * gathers in push until flush submits it, so code that switches the target or clip, or destroys a
 * texture, flushes first. Sprites rest as packed sheets and become textures on demand; a sprite
 * may also borrow a surface's texture through lent_, until that surface is drawn into again.
 */
#include "engine/backend/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstring>
#include <set>

#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets.hpp"
#include "engine/backend/sdl/sprite_cache.hpp"
#include "engine/log.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace vm {

namespace {

// A limit on the number of cached lines, not on their bytes: textLine drops the least recently
// drawn line before adding one beyond it.
constexpr std::size_t kTextCache = 768;

// The key alone decides whether a message was said, so two texts under one key log just the first.
// The set has no lock: preload's workers leave their errors in a vector, and they are logged after
// the join.
void warnOnce(const std::string& key, const std::string& text) {
    static std::set<std::string> said;
    if (said.insert(key).second) log_warning(text);
}

// An image file as straight RGBA; none with the reason in `error`.
std::optional<Image> loadImage(const std::filesystem::path& file, std::string& error) {
    // Both surfaces made here are freed on the way out: the loaded one right after conversion,
    // whether or not that worked, the converted one after its rows are copied.
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) {
        error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Image img(c->w, c->h);
    SDL_LockSurface(c);
    // Row by row, since a surface's pitch may be wider than its pixels; the image's own rows have
    // no padding.
    for (int y = 0; y < c->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(c->pixels) + std::size_t(y) * c->pitch, std::size_t(c->w) * 4,
                    &img.rgba[std::size_t(y) * c->w * 4]);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return img;
}

// Frames laid side by side in a strip.
std::vector<Image> cutStrip(const Image& strip, int frames, int w, int h) {
    std::vector<Image> out;
    for (int f = 0; f < frames; ++f) {
        Image img(w, h);
        for (int y = 0; y < h && y < strip.h; ++y)
            for (int x = 0; x < w && f * w + x < strip.w; ++x)
                std::copy_n(strip.at(f * w + x, y), 4, &img.rgba[(std::size_t(y) * w + x) * 4]);
        out.push_back(std::move(img));
    }
    return out;
}

}  // namespace

// The three blend modes expect colours already multiplied by their alpha, as triangles and
// textLine make them. Normal is source + target * (1 - source alpha): a half-transparent full red,
// 128 with alpha 128, over a red of 200 gives about 128 + 200 * 127 / 255 = 228. Add and subtract
// leave the target's alpha as it was.
SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer) : window_(window), r_(renderer) {
    normal_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                         SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    add_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    subtract_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                           SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                           SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(r_, &info) == 0;
    // Support is found out by trying: SDL refuses a custom mode its driver cannot do. Without them
    // blendFor falls back to SDL's own modes, which multiply by alpha a second time; hence the
    // darker edges.
    customBlend_ = SDL_SetRenderDrawBlendMode(r_, subtract_) == 0 && SDL_SetRenderDrawBlendMode(r_, normal_) == 0;
    if (!customBlend_)
        log_warning(std::string("renderer ") + (known ? info.name : "?") +
                    " has no custom blend modes: subtractive drawing is left out and edges look darker");
    // One number serves for both directions, so the smaller of the two limits is taken.
    if (known && info.max_texture_width > 0) maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    // A renderer drawing on this processor pays for every pixel: a graphics card copies the screen for next
    // to nothing.
    if (known && std::string_view(info.name) == "opengl") {
        using StringFn = const GLubyte*(APIENTRY*)(GLenum);
        // Looked up through SDL at run time, so nothing here links against the GL library. A
        // missing function or a null name leaves an empty string, and software_ is then false.
        const auto glGetString = reinterpret_cast<StringFn>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* name = glGetString ? glGetString(GL_RENDERER) : nullptr;
        const std::string_view renderer = name ? reinterpret_cast<const char*>(name) : "";
        software_ = renderer.find("llvmpipe") != renderer.npos || renderer.find("softpipe") != renderer.npos;
    }
    // Without a world the box is still worked out, and screenToRoom is the identity.
    updateMapping(nullptr);
}

// Each shared texture must be destroyed once. Surfaces destroy those not lent; lent_ is then
// emptied, so that released no longer finds the rest and dropTextures destroys them as the
// sprites' own. The keeper thread is joined first, as it writes to keeperError_.
SdlRenderer::~SdlRenderer() {
    finishKeeping();
    for (auto& [id, t] : surfaceTex_)
        if (!lent_.count(id)) SDL_DestroyTexture(t);
    lent_.clear();
    dropCaches();
    dropSpares();
    if (screenTex_) SDL_DestroyTexture(screenTex_);
}

void SdlRenderer::dropCaches() {
    for (auto& s : sprites_) dropTextures(s);
    sprites_.clear();
    for (auto& [k, t] : text_) SDL_DestroyTexture(t.tex);
    text_.clear();
    textUse_.clear();
}

// SDL_BLENDMODE_INVALID means that the drawing cannot be done here: push drops it rather than draw
// it in a wrong mode. Modes other than add and subtract count as normal.
SDL_BlendMode SdlRenderer::blendFor(int mode) const {
    if (!customBlend_) {
        if (mode == bm_subtract) return SDL_BLENDMODE_INVALID;
        return mode == bm_add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }
    return mode == bm_add ? add_ : mode == bm_subtract ? subtract_ : normal_;
}

int SdlRenderer::displayWidth() const {
    if (headlessDisplay_) return Renderer::displayWidth();
    SDL_DisplayMode dm;
    // The window's display index is negative on failure, so it is raised to the first display; if
    // the mode cannot be read either, a fixed size is answered.
    return SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &dm) == 0 ? dm.w : 1920;
}
int SdlRenderer::displayHeight() const {
    if (headlessDisplay_) return Renderer::displayHeight();
    SDL_DisplayMode dm;
    return SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &dm) == 0 ? dm.h : 1080;
}

// ---- the batch

SDL_FPoint SdlRenderer::PictureMap::at(double u, double w) const {
    // Solves for the shares s and r of the triangle's two edges that lead from its first corner to
    // (u, w) in the picture, then walks the same shares of its edges on the target. Points outside
    // the triangle work too, as the map is affine. The division needs det away from zero, which
    // drawWithinInk checks before it keeps a map.
    const double cu = u - u0, cv = w - v0;
    const double s = (cu * dv2 - du2 * cv) / det, r = (du1 * cv - cu * dv1) / det;
    return {float(px + s * dx1 + r * dx2), float(py + s * dy1 + r * dy2)};
}

// Adds vertices to the batch, three to a triangle. The batch has one texture, blend mode and
// filter; a change in any of them sends what is waiting first, which also keeps the drawing order.
// The caller vouches with `opaque` that the texels are solid; the vertex alphas are checked here.
void SdlRenderer::push(SDL_Texture* tex, const SDL_Vertex* v, int n, bool opaque) {
    SDL_BlendMode blend = blendFor(state.blend);
    if (blend == SDL_BLENDMODE_INVALID) return;
    const bool linear = state.interpolation;
    // Opaque ink over anything is itself: unblended, a software renderer neither reads what lies under it
    // nor draws what it covers.
    if (opaque && state.blend == bm_normal &&
        std::all_of(v, v + n, [](const SDL_Vertex& o) { return o.color.a == 255; }))
        blend = SDL_BLENDMODE_NONE;
    if (tex != batchTex_ || blend != batchBlend_ || linear != batchLinear_) {
        flush();
        batchTex_ = tex;
        batchBlend_ = blend;
        batchLinear_ = linear;
    }
    batch_.insert(batch_.end(), v, v + n);
    // Ink is marked now and not in flush: when targetChanged flushes, targets_ already names the
    // next target, and the mark would land on the wrong surface.
    addInk(v, std::size_t(n));
}

// The ink map of the surface being drawn into. Null when drawing goes to the room or the window,
// whose ink is not tracked.
SdlRenderer::Ink* SdlRenderer::targetInk() {
    if (targets_.empty()) return nullptr;
    auto it = ink_.find(targets_.back());
    return it == ink_.end() ? nullptr : &it->second;
}

// Marks the bounding box of all the vertices, clipped to the surface. This may mark more than was
// drawn, as with a slanted triangle, which costs time but loses nothing; marking too little would
// make drawWithinInk leave out pixels.
void SdlRenderer::addInk(const SDL_Vertex* v, std::size_t n) {
    Ink* ink = targetInk();
    if (!ink || n == 0) return;
    const int id = targets_.back();
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    // A pixel of margin: whatever the rasteriser rounds to stays inside.
    const Box drawn{std::max(0, int(std::floor(x0)) - 1), std::max(0, int(std::floor(y0)) - 1),
                    std::min(surfaceWidth(id), int(std::ceil(x1)) + 1), std::min(surfaceHeight(id), int(std::ceil(y1)) + 1)};
    if (!drawn.empty()) ink->add(drawn);
}

// A coarse grid over a surface that tells which cells may hold something. The counts round up, so
// a part cell at the right or bottom edge still has its own entry, and negative sizes give no
// cells.
SdlRenderer::Ink::Ink(int w, int h)
    : w_(w), h_(h), cols_((w + kCell - 1) / kCell), rows_((h + kCell - 1) / kCell),
      cells_(std::size_t(std::max(0, cols_)) * std::max(0, rows_), 0) {}

void SdlRenderer::Ink::add(Box b) {
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w_), std::min(b.y1, h_)};
    if (b.empty()) return;
    // x1 and y1 lie just outside the box, so the last cell is that of x1 - 1: a box ending exactly
    // on a cell boundary does not mark the next cell.
    for (int r = b.y0 / kCell; r <= (b.y1 - 1) / kCell; ++r)
        for (int c = b.x0 / kCell; c <= (b.x1 - 1) / kCell; ++c) {
            std::uint8_t& cell = cells_[std::size_t(r) * cols_ + c];
            // Counts a cell the first time it is marked, so that inked_ stays the number of set
            // cells however often boxes overlap.
            inked_ += cell == 0;
            cell = 1;
        }
}

void SdlRenderer::Ink::whole() {
    std::fill(cells_.begin(), cells_.end(), 1);
    inked_ = cells_.size();
}

void SdlRenderer::Ink::clear() {
    std::fill(cells_.begin(), cells_.end(), 0);
    inked_ = 0;
}

std::vector<SdlRenderer::Box> SdlRenderer::Ink::rects() const {
    std::vector<Box> out;
    // Cells come back as rectangles, scaled to pixels; those in the last column or row are cut to
    // the surface, as their cell may reach past it.
    for (const CellRect& c : set_cells_as_rects(cells_, std::size_t(cols_)))
        out.push_back({int(c.x0) * kCell, int(c.y0) * kCell, std::min(w_, int(c.x1) * kCell),
                       std::min(h_, int(c.y1) * kCell)});
    return out;
}

// Turns a plain opaque rectangle that covers the whole target into a clear, which costs less than
// filling triangles. False means nothing was done and the caller draws as usual. All six vertices
// must share one colour of alpha 255.
bool SdlRenderer::fillAsClear(const SDL_Vertex* v, std::size_t n) {
    if (n != 6 || state.blend != bm_normal) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (v[i].color.a != 255 || v[i].color.r != v[0].color.r || v[i].color.g != v[0].color.g ||
            v[i].color.b != v[0].color.b)
            return false;
    // Two triangles making one upright rectangle: every corner on the box, the areas adding up to it.
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    double area = 0;
    for (std::size_t i = 0; i < n; i += 3) {
        for (std::size_t k = i; k < i + 3; ++k)
            if ((v[k].position.x != x0 && v[k].position.x != x1) || (v[k].position.y != y0 && v[k].position.y != y1))
                return false;
        const SDL_FPoint a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
    }
    // For a 640 by 480 rectangle each half has an area of 153600, and together they make 307200,
    // the box's own. A second triangle collapsed to a line would give half of that and fail.
    if (std::fabs(area - double(x1 - x0) * (y1 - y0)) > 1e-3 * std::max(1.0, area)) return false;
    // The target, and whatever clip lies on it, inside the rectangle.
    int tw = 0, th = 0;
    if (!targets_.empty()) {
        tw = surfaceWidth(targets_.back());
        th = surfaceHeight(targets_.back());
    } else if (!gui_ && (direct_ || place_.target)) {
        tw = screen_.w;
        th = screen_.h;
    } else {
        return false;  // the window: the GUI layer draws within the box
    }
    // SDL_RenderClear ignores the clip rectangle. With a view's clip in place the clear is right
    // only if that clip covers the whole target too; otherwise it would paint over neighbouring
    // views.
    if (!targets_.empty() || !place_.clip) {
        if (x0 > 0 || y0 > 0 || x1 < tw || y1 < th) return false;
    } else {
        const SDL_Rect& c = *place_.clip;
        if (c.x > 0 || c.y > 0 || c.x + c.w < tw || c.y + c.h < th) return false;
        if (x0 > 0 || y0 > 0 || x1 < tw || y1 < th) return false;
    }
    // What was batched before must reach the target before the clear; sent afterwards, it would
    // lie on top of the fill.
    flush();
    SDL_SetRenderDrawColor(r_, v[0].color.r, v[0].color.g, v[0].color.b, 255);
    SDL_RenderClear(r_);
    // An opaque fill leaves no empty cell on a surface.
    if (Ink* ink = targetInk()) ink->whole();
    return true;
}

// The cheap way to draw just the inked parts: smaller quads in the ordinary batch, with no clip
// changes. False means that the shape does not qualify, and nothing has been pushed. Here u and v
// are picture pixels, that is, texture pixels less the offset (ou, ov).
bool SdlRenderer::drawInkedParts(SDL_Texture* t, const PictureMap& m, const std::vector<Box>& rects, double ou,
                                 double ov, int tw, int th, const SDL_Vertex* v, int n) {
    // One upright rectangle of the picture under one map, in one colour.
    if (n != 6) return false;
    double u0 = 1e300, v0 = 1e300, u1 = -1e300, v1 = -1e300;
    for (int i = 0; i < n; ++i) {
        const double u = v[i].tex_coord.x * tw - ou, w = v[i].tex_coord.y * th - ov;
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, w), v1 = std::max(v1, w);
    }
    // The map comes from the first triangle, so the second must agree with it: each vertex has to
    // sit on a corner of the picture's part and land within a hundredth of a pixel of its place.
    // Colours must match as well, since the new corners take the first vertex's colour without any
    // blending between corners.
    for (int i = 0; i < n; ++i) {
        const double u = v[i].tex_coord.x * tw - ou, w = v[i].tex_coord.y * th - ov;
        const SDL_FPoint p = m.at(u, w);
        const bool corner = (std::fabs(u - u0) < 1e-3 || std::fabs(u - u1) < 1e-3) &&
                            (std::fabs(w - v0) < 1e-3 || std::fabs(w - v1) < 1e-3);
        if (!corner || std::fabs(p.x - v[i].position.x) > 1e-2 || std::fabs(p.y - v[i].position.y) > 1e-2 ||
            std::memcmp(&v[i].color, &v[0].color, sizeof v[0].color) != 0)
            return false;
    }
    // Each rectangle's part of it as a quad of its own: the same map, so the same texel lands on each pixel,
    // and neighbours share their corners exactly, so no pixel is drawn twice.
    std::vector<SDL_Vertex> parts;
    for (const Box& b : rects) {
        // Cuts the inked box to the part being drawn: with u from 0 to 200, a box from 192 to 256
        // gives a quad from 192 to 200, and one starting at 200 gives none.
        const double x0 = std::max<double>(b.x0, u0), y0 = std::max<double>(b.y0, v0);
        const double x1 = std::min<double>(b.x1, u1), y1 = std::min<double>(b.y1, v1);
        if (x0 >= x1 || y0 >= y1) continue;
        const double us[4] = {x0, x1, x1, x0}, vs[4] = {y0, y0, y1, y1};
        SDL_Vertex q[4];
        // The offset is added back before dividing, as texture coordinates count from the whole
        // texture's corner.
        for (int k = 0; k < 4; ++k)
            q[k] = {m.at(us[k], vs[k]), v[0].color, {float((us[k] + ou) / tw), float((vs[k] + ov) / th)}};
        for (int k : {0, 1, 2, 0, 2, 3}) parts.push_back(q[k]);
    }
    // No parts is still a success: the part asked for has no ink, so there is nothing to draw.
    if (!parts.empty()) push(t, parts.data(), int(parts.size()));
    return true;
}

// Draws a picture only where it has ink, so that large clear stretches cost nothing. True means
// the drawing is dealt with, even if nothing was drawn; false means the caller must draw the whole
// of it. A full picture gains nothing from being cut, and an empty one needs no drawing.
bool SdlRenderer::drawWithinInk(SDL_Texture* t, const Ink& ink, double ou, double ov, const SDL_Vertex* v, int n) {
    if (ink.full()) return false;
    if (ink.empty()) return true;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Each triangle maps the picture's pixels to the target by an affine map.
    std::vector<PictureMap> maps;
    for (int i = 0; i + 2 < n; i += 3) {
        // The first corner is the origin and the two others give the edge vectors, in the picture
        // as du and dv, on the target as dx and dy.
        PictureMap m{};
        m.u0 = v[i].tex_coord.x * tw - ou, m.v0 = v[i].tex_coord.y * th - ov;
        m.du1 = v[i + 1].tex_coord.x * tw - ou - m.u0, m.dv1 = v[i + 1].tex_coord.y * th - ov - m.v0;
        m.du2 = v[i + 2].tex_coord.x * tw - ou - m.u0, m.dv2 = v[i + 2].tex_coord.y * th - ov - m.v0;
        m.det = m.du1 * m.dv2 - m.du2 * m.dv1;
        if (std::fabs(m.det) < 1e-9) return false;  // a texture squeezed to a line: drawn as it is
        m.px = v[i].position.x, m.py = v[i].position.y;
        m.dx1 = v[i + 1].position.x - m.px, m.dy1 = v[i + 1].position.y - m.py;
        m.dx2 = v[i + 2].position.x - m.px, m.dy2 = v[i + 2].position.y - m.py;
        maps.push_back(m);
    }
    const std::vector<Box> rects = ink.rects();
    // One map is enough for an upright rectangle. Anything else, such as several quads in one
    // chunk, goes on to the clipping way below.
    if (drawInkedParts(t, maps.front(), rects, ou, ov, tw, th, v, n)) return true;
    const std::optional<SDL_Rect> clip = targets_.empty() ? place_.clip : std::nullopt;
    // Otherwise the whole chunk, drawn once under each rectangle's place on the target as the clip.
    std::vector<SDL_Rect> cuts;
    for (const Box& box : rects) {
        double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
        // The box is carried through every triangle's map, since it is not known which triangle
        // shows it, and the cut is the bounds of all those places. It may be too large but still
        // holds the ink.
        for (const PictureMap& m : maps)
            for (int corner = 0; corner < 4; ++corner) {
                const SDL_FPoint p = m.at((corner & 1) ? box.x1 : box.x0, (corner & 2) ? box.y1 : box.y0);
                bx0 = std::min(bx0, double(p.x)), bx1 = std::max(bx1, double(p.x));
                by0 = std::min(by0, double(p.y)), by1 = std::max(by1, double(p.y));
            }
        // Two pixels of margin: a filtered edge texel reaches one pixel out.
        SDL_Rect cut{int(std::floor(bx0)) - 2, int(std::floor(by0)) - 2, 0, 0};
        cut.w = int(std::ceil(bx1)) + 2 - cut.x;
        cut.h = int(std::ceil(by1)) + 2 - cut.y;
        SDL_Rect within = cut;
        // A cut replaces the view's clip while it is set, so it is first narrowed to that clip;
        // one wholly outside is dropped.
        if (clip && !SDL_IntersectRect(&cut, &*clip, &within)) continue;
        if (within.w > 0 && within.h > 0) cuts.push_back(within);
    }
    // A pixel under two cuts would be drawn twice: cuts that overlap on the target become their union.
    for (bool merged = true; merged;) {
        merged = false;
        // A union can touch cuts that neither part touched, so the search starts again after each
        // merge. It ends because every merge leaves one cut fewer.
        for (std::size_t i = 0; i < cuts.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < cuts.size() && !merged; ++j)
                if (SDL_HasIntersection(&cuts[i], &cuts[j])) {
                    SDL_UnionRect(&cuts[i], &cuts[j], &cuts[i]);
                    cuts.erase(cuts.begin() + long(j));
                    merged = true;
                }
    }
    // Earlier drawing must go out under the old clip. Likewise each pass below is flushed before
    // the next cut is set; batched together, they would all be drawn under the last one.
    flush();
    for (const SDL_Rect& cut : cuts) {
        SDL_RenderSetClipRect(r_, &cut);
        push(t, v, n);
        flush();
    }
    // Puts back the clip that the current place had; a surface target has none.
    SDL_RenderSetClipRect(r_, clip ? &*clip : nullptr);
    return true;
}

// Sends the batch to SDL in one call. Blend and filter belong to the texture, and other code
// changes them in between, so they are set anew each time; plain geometry takes its blend from the
// renderer instead. With an empty batch this costs nothing, so callers need not check.
void SdlRenderer::flush() {
    if (batch_.empty()) return;
    if (batchTex_) {
        SDL_SetTextureBlendMode(batchTex_, batchBlend_);
        SDL_SetTextureScaleMode(batchTex_, batchLinear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(r_, batchBlend_);
    }
    SDL_RenderGeometry(r_, batchTex_, batch_.data(), int(batch_.size()), nullptr, 0);
    batch_.clear();
}

// ---- places and targets

void SdlRenderer::applyPlace(const Place& p) {
    // The target comes first because SDL's clip state goes with the target: a clip set before the
    // switch would not hold on the new one.
    SDL_SetRenderTarget(r_, p.target);
    m_ = p.m;
    viewport_ = p.viewport;
    SDL_RenderSetClipRect(r_, p.clip ? &*p.clip : nullptr);
}

// Binds whatever targets_ now says is drawn into: the surface on top, or the saved place of the
// room, view or GUI when the stack is empty. Helpers that borrow the render target call it as they
// finish, to put the right one back.
void SdlRenderer::targetChanged() {
    // The old target is still bound in SDL at this point, so waiting geometry lands where it was
    // meant to.
    flush();
    if (targets_.empty()) {
        applyPlace(place_);
        return;
    }
    const int id = targets_.back();
    // The sprite sharing this texture must have its copy before anything new is drawn into it. It
    // stands before the binding, as the copy moves the render target.
    if (lent_.count(id)) takeBack(id);
    SDL_SetRenderTarget(r_, surfaceTex_[id]);
    SDL_RenderSetClipRect(r_, nullptr);
    m_ = Affine{};
    viewport_ = {0, 0, double(surfaceWidth(id)), double(surfaceHeight(id))};
}

// Works out where the screen sits in the window, letterboxed and centred, and how pointer
// positions translate. In a 1920 by 1080 window a 640 by 480 screen scales by min(3, 2.25) = 2.25:
// a box of 1440 by 1080 with its left edge at 240.
void SdlRenderer::updateMapping(World* w) {
    int ow = 640, oh = 480, ww = 640, wh = 480;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    PointerMapping& m = mapping_;
    // Window size is in points and output size in pixels; they differ on high-density displays. A
    // window without width or height counts as one to one.
    m.pixelsPerPointX = ww > 0 ? double(ow) / ww : 1;
    m.pixelsPerPointY = wh > 0 ? double(oh) / wh : 1;
    m.windowW = ow;
    m.windowH = oh;
    m.screenW = screen_.w;
    m.screenH = screen_.h;
    const double scale = std::min(double(ow) / screen_.w, double(oh) / screen_.h);
    m.boxW = std::round(screen_.w * scale);
    m.boxH = std::round(screen_.h * scale);
    m.boxX = std::floor((ow - m.boxW) / 2);
    m.boxY = std::floor((oh - m.boxH) / 2);
    m.guiW = guiWidth();
    m.guiH = guiHeight();
    if (w && w->views_enabled()) {
        // Pointer positions go through view 0 alone, whatever other views show.
        const View& v = w->views()[0];
        m.screenToRoom = rect_transform(v.x, v.y, v.w, v.h, v.angle, v.portX, v.portY, v.portW, v.portH).inverse();
    } else {
        m.screenToRoom = Affine{};
    }
}

// ---- the frame

void SdlRenderer::roomChanged(World& w) {
    Renderer::roomChanged(w);
    world_ = &w;
    if (!sizedWindow_) {
        // The largest whole multiple of the screen that fits the display comfortably.
        sizedWindow_ = true;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0) {
            // On a usable area of 2560 by 1400, a 640 by 480 screen fits min(3.4, 2.47) times, cut
            // to 2, so the window becomes 1280 by 960. A display too small for that still gets a
            // factor of 1.
            const int k = std::max(1, int(std::min(usable.w * 0.85 / screen_.w, usable.h * 0.85 / screen_.h)));
            SDL_SetWindowSize(window_, screen_.w * k, screen_.h * k);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    updateMapping(&w);
    // Sprites of the new room are made ready here, at the room change, and not when first drawn.
    residentFor(w);
}

// Readies the target for the room: makes the screen texture again if the size changed, decides
// whether this frame goes straight to the window, and clears to the room's colour.
void SdlRenderer::beginFrame(World& w) {
    Renderer::beginFrame(w);
    world_ = &w;
    flush();
    if (!screenTex_ || !(screenTexSize_ == screen_)) {
        if (screenTex_) SDL_DestroyTexture(screenTex_);
        screenTex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, screen_.w, screen_.h);
        screenTexSize_ = screen_;
        if (!screenTex_) log_warning(std::string("renderer: no screen texture (") + SDL_GetError() + ")");
    }
    updateMapping(&w);
    // On a software renderer a screen shown whole at its own size in the window is drawn there directly:
    // copying it over costs a full-screen textured pass a frame. A frame to be kept for screen_save is not.
    const PointerMapping& m = mapping_;
    direct_ = software_ && !keepScreen_ && state.automaticDraw && m.boxX == 0 && m.boxY == 0 &&
              m.boxW == screen_.w && m.boxH == screen_.h && m.windowW == screen_.w && m.windowH == screen_.h;
    gui_ = false;
    place_ = {roomTarget(), Affine{}, {0, 0, double(screen_.w), double(screen_.h)}, std::nullopt, true};
    applyPlace(place_);
    const int bg = w.background_colour();
    // Colours hold red in the low byte: 0x4080FF is red 255, green 128, blue 64.
    SDL_SetRenderDrawColor(r_, bg & 0xFF, (bg >> 8) & 0xFF, (bg >> 16) & 0xFF, 255);
    SDL_RenderClear(r_);
    composed_ = false;
}

void SdlRenderer::beginView(World& w, int view) {
    flush();
    place_.target = roomTarget();
    place_.open = true;
    // A view number out of range means no view: room and screen coordinates are then the same, and
    // nothing is clipped.
    if (view < 0 || view >= kViews) {
        place_.m = Affine{};
        place_.viewport = {0, 0, double(screen_.w), double(screen_.h)};
        place_.clip.reset();
    } else {
        const View& v = w.views()[view];
        place_.m = rect_transform(v.x, v.y, v.w, v.h, v.angle, v.portX, v.portY, v.portW, v.portH);
        place_.viewport = {v.portX, v.portY, v.portW, v.portH};
        place_.clip = SDL_Rect{int(std::lround(v.portX)), int(std::lround(v.portY)), int(std::lround(v.portW)),
                               int(std::lround(v.portH))};
    }
    // While a surface is being drawn into, the new place is just stored; targetChanged applies it
    // once the stack is empty.
    if (targets_.empty()) applyPlace(place_);
}

void SdlRenderer::endView(World&, int) {
    flush();
    place_.clip.reset();
    if (targets_.empty()) SDL_RenderSetClipRect(r_, nullptr);
}

// Moves from the room's picture to the window: black bars, then the screen texture scaled into its
// box. Runs once a frame, from beginGui or, if there was no GUI layer, from endFrame, with
// composed_ telling which.
void SdlRenderer::composeWindow() {
    flush();
    updateMapping(world_);
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    composed_ = true;
    pictureInWindow_ = direct_;
    // The picture is already in the window, so the clear below would wipe it.
    if (direct_ && state.automaticDraw) return;
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    if (state.automaticDraw && screenTex_ && !direct_) {
        const SDL_Rect box{int(mapping_.boxX), int(mapping_.boxY), int(mapping_.boxW), int(mapping_.boxH)};
        // At a whole multiple, such as 1280 by 960 for 640 by 480, nearest sampling keeps pixels
        // square; at 1440 by 1080 it would make them uneven, so the picture is filtered.
        const bool whole = box.w % screen_.w == 0 && box.h % screen_.h == 0;
        SDL_SetTextureBlendMode(screenTex_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(screenTex_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(r_, screenTex_, nullptr, &box);
    }
}

void SdlRenderer::beginGui(World&) {
    // Must come before gui_ and place_ change, as it flushes the room's last drawing and puts the
    // picture under the GUI.
    composeWindow();
    gui_ = true;
    const auto& m = mapping_;
    place_ = {nullptr, rect_transform(0, 0, guiWidth(), guiHeight(), 0, m.boxX, m.boxY, m.boxW, m.boxH),
              {m.boxX, m.boxY, m.boxW, m.boxH},
              SDL_Rect{int(m.boxX), int(m.boxY), int(m.boxW), int(m.boxH)},
              true};
    if (targets_.empty()) applyPlace(place_);
}

// Finishes the frame: composes the window if the GUI layer has not, takes the window's picture if
// one was asked for, and presents.
void SdlRenderer::endFrame(World&) {
    flush();
    if (!composed_) composeWindow();
    if (windowWanted_) {
        windowWanted_ = false;
        SDL_SetRenderTarget(r_, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
        // Read before SDL_RenderPresent, after which the back buffer's content is undefined. The
        // four bytes a pixel are then cut to three, leaving out alpha.
        if (w > 0 && h > 0 && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0) {
            windowW_ = w;
            windowH_ = h;
            windowPicture_.resize(std::size_t(w) * h * 3);
            for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i)
                std::copy_n(&rgba[i * 4], 3, &windowPicture_[i * 3]);
        } else {
            log_warning(std::string("window picture: ") + SDL_GetError());
        }
    }
    SDL_RenderPresent(r_);
    place_.open = false;
    composed_ = false;
    // Textures of dropped surfaces wait for reuse only until the frame ends, so the memory they
    // hold does not pile up.
    dropSpares();
}

// Ends a frame without showing it: what is batched goes out, the window is bound again and nothing
// is composed or presented.
void SdlRenderer::dropFrame(World&) {
    flush();
    SDL_SetRenderTarget(r_, nullptr);
    place_.open = false;
    composed_ = false;
    dropSpares();
}

// ---- drawing

void SdlRenderer::triangles(const TextureRef& tex, const Vertex* v, std::size_t n) {
    if (!canDraw() || n < 3) return;
    SDL_Texture* t = nullptr;
    double tw = 1, th = 1, ou = 0, ov = 0;
    bool fog = false, opaque = tex.kind == TextureRef::Kind::None;
    const Ink* ink = nullptr;  // a surface's, or a sprite's made from one, to cut the draw to
    if (tex.kind == TextureRef::Kind::Sprite) {
        SpriteTex* st = sprite(tex.id);
        if (!st || !st->tex) return;
        const SDL_Rect at = st->frameRect(tex.frame);
        // A frame is one part of the sheet, so its corner is added to the coordinates and the
        // whole sheet's size divides them.
        ou = at.x;
        ov = at.y;
        tw = st->texW;
        th = st->texH;
        t = st->tex;
        // Fog needs the packed pixels to make a silhouette; a picture that exists only as a
        // texture is drawn in its own colours.
        if (state.fog && !st->sheet.empty()) {
            t = silhouette(*st);
            fog = true;
        }
        opaque = !fog && st->isOpaque(tex.frame);
        if (st->ink) ink = &*st->ink;
    } else if (tex.kind == TextureRef::Kind::Surface) {
        auto it = surfaceTex_.find(tex.id);
        if (it == surfaceTex_.end()) return;
        if (!targets_.empty() && targets_.back() == tex.id) {
            warnOnce("self-draw", "a surface cannot be drawn into itself; that drawing is left out");
            return;
        }
        t = it->second;
        tw = surfaceWidth(tex.id);
        th = surfaceHeight(tex.id);
        if (auto in = ink_.find(tex.id); in != ink_.end()) ink = &in->second;
    }
    if (tex.kind != TextureRef::Kind::None && !t) return;
    SDL_Vertex out[96];
    std::size_t k = 0;
    while (k < n) {
        // At most 32 triangles at a time. For n = 100 the chunks are 96 and 3, and the one vertex
        // left over ends the loop, as it makes no triangle.
        const std::size_t chunk = std::min<std::size_t>(96, n - k) / 3 * 3;
        if (chunk == 0) break;
        for (std::size_t i = 0; i < chunk; ++i) {
            const Vertex& s = v[k + i];
            double x, y;
            m_.apply(s.x, s.y, x, y);
            const double a = std::clamp(s.alpha, 0.0, 1.0);
            const int c = fog ? state.fogColour : s.colour;
            // The colour is multiplied by alpha, as the blend modes expect: a red of 255 at alpha
            // 0.5 becomes 128 with alpha 128. Alpha outside 0 to 1 is clamped first, so the bytes
            // cannot overflow.
            out[i].position = {float(x), float(y)};
            out[i].color = {std::uint8_t(std::lround((c & 0xFF) * a)), std::uint8_t(std::lround(((c >> 8) & 0xFF) * a)),
                            std::uint8_t(std::lround(((c >> 16) & 0xFF) * a)), std::uint8_t(std::lround(a * 255))};
            out[i].tex_coord = {float((ou + s.u) / tw), float((ov + s.v) / th)};
        }
        // Moved on before the tests below, whose `continue` would otherwise repeat the same chunk
        // for ever.
        k += chunk;
        // Clear corners draw nothing in any blend mode.
        if (std::all_of(out, out + chunk, [](const SDL_Vertex& o) { return (o.color.r | o.color.g | o.color.b | o.color.a) == 0; }))
            continue;
        if (!t && fillAsClear(out, chunk)) continue;
        if (ink && drawWithinInk(t, *ink, ou, ov, out, int(chunk))) continue;
        push(t, out, int(chunk), opaque);
    }
}

// Draws one line as a textured quad. The caller's corners give the places and colours, in the
// order top left, top right, bottom right, bottom left; their texture coordinates are replaced.
// The line is rendered once, in white, and kept for later frames, so a change of colour needs no
// new texture.
void SdlRenderer::textLine(FontId font, std::string_view line, const Vertex* quad) {
    if (!canDraw() || line.empty()) return;
    TTF_Font* f = fonts().face(font);
    auto quadAsTriangles = [&](double w, double h, Vertex* tri) {
        Vertex q[4];
        for (int i = 0; i < 4; ++i) q[i] = quad[i];
        q[0].u = 0, q[0].v = 0;
        q[1].u = w, q[1].v = 0;
        q[2].u = w, q[2].v = h;
        q[3].u = 0, q[3].v = h;
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) tri[i] = q[order[i]];
    };
    Vertex tri[6];
    if (!f) {
        // No face: a half-transparent box where the line stands.
        quadAsTriangles(1, 1, tri);
        for (auto& t : tri) t.alpha *= 0.5;
        triangles({}, tri, 6);
        return;
    }
    // The key is the face's address, of fixed length, followed by the text, so the same words in
    // two faces or sizes held as separate faces do not mix.
    std::string key(reinterpret_cast<const char*>(&f), sizeof f);
    key.append(line);
    auto it = text_.find(key);
    if (it == text_.end()) {
        const std::string s(line);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!c) return;
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
            auto* p = static_cast<std::uint8_t*>(c->pixels) + std::size_t(y) * c->pitch;
            // With coverage in all four bytes, a vertex colour tints the line and stays
            // premultiplied: coverage 128 under full red gives red 128 with alpha 128.
            for (int x = 0; x < c->w; ++x, p += 4) p[0] = p[1] = p[2] = p[3];  // white, premultiplied
        }
        SDL_UnlockSurface(c);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, c);
        const int w = c->w, h = c->h;
        SDL_FreeSurface(c);
        if (!t) return;
        // Room is made before the new entry goes in, so the entry dropped can never be the one
        // about to be drawn.
        if (text_.size() >= kTextCache) dropOldestText();
        // Goes into the list first, because the map's entry stores its position there. Each key
        // stands once in both, and the two must change together.
        textUse_.push_front(key);
        it = text_.emplace(key, TextTex{t, w, h, textUse_.begin()}).first;
    } else {
        // Moves the entry to the front without copying it; the stored position stays valid through
        // a splice.
        textUse_.splice(textUse_.begin(), textUse_, it->second.use);
    }
    // Notes the room in which the line was last drawn, by which residentFor decides what to keep.
    it->second.askedIn = rooms_;
    const TextTex& tt = it->second;
    quadAsTriangles(tt.w, tt.h, tri);
    SDL_Vertex out[6];
    for (int i = 0; i < 6; ++i) {
        double x, y;
        m_.apply(tri[i].x, tri[i].y, x, y);
        const double a = std::clamp(tri[i].alpha, 0.0, 1.0);
        const int c = tri[i].colour;
        out[i].position = {float(x), float(y)};
        out[i].color = {std::uint8_t(std::lround((c & 0xFF) * a)), std::uint8_t(std::lround(((c >> 8) & 0xFF) * a)),
                        std::uint8_t(std::lround(((c >> 16) & 0xFF) * a)), std::uint8_t(std::lround(a * 255))};
        out[i].tex_coord = {float(tri[i].u / tt.w), float(tri[i].v / tt.h)};
    }
    if (std::all_of(out, out + 6, [](const SDL_Vertex& o) { return o.color.a == 0 && (o.color.r | o.color.g | o.color.b) == 0; }))
        return;
    push(tt.tex, out, 6);
}

void SdlRenderer::setProjection(double x, double y, double w, double h, double angle) {
    // A size of zero has no map onto the viewport, so the projection in force stays.
    if (w == 0 || h == 0) return;
    flush();
    m_ = rect_transform(x, y, w, h, angle, viewport_.x, viewport_.y, viewport_.w, viewport_.h);
}

// Fills an area with large prepared blocks instead of one quad a tile. With fog on, or when no
// block can be had, the base class draws it instead.
void SdlRenderer::tileArea(const TileArea& t, double x0, double y0, double x1, double y1) {
    SpriteTex* st = canDraw() && !state.fog ? sprite(t.sprite.index) : nullptr;
    const TileBlock* b = st && st->tex ? tileBlock(*st, t.sprite.index, t.frame) : nullptr;
    if (!b) return Renderer::tileArea(t, x0, y0, x1, y1);
    // Blocks line up with the tile area's own corner, not with x0, so the pattern stays still as
    // the visible part moves. With t.x = 10, a block 128 wide and x0 = 300, floor(290 / 128) = 2
    // and the first block starts at 266.
    const double firstX = t.x + std::floor((x0 - t.x) / b->w) * b->w;
    const double firstY = t.y + std::floor((y0 - t.y) / b->h) * b->h;
    for (double by = firstY; by < y1; by += b->h)
        for (double bx = firstX; bx < x1; bx += b->w) {
            // The whole block, or as much as is left of the area.
            const double w = std::min<double>(b->w, t.x + t.w - bx), h = std::min<double>(b->h, t.y + t.h - by);
            const double xs[4] = {bx, bx + w, bx + w, bx}, ys[4] = {by, by, by + h, by + h};
            SDL_Vertex q[4];
            for (int k = 0; k < 4; ++k) {
                double sx, sy;
                m_.apply(xs[k], ys[k], sx, sy);
                q[k] = {{float(sx), float(sy)}, {255, 255, 255, 255},
                        {float((xs[k] - bx) / b->w), float((ys[k] - by) / b->h)}};
            }
            const SDL_Vertex v[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
            push(b->tex, v, 6, b->opaque);
        }
}

// Makes, on first use, a texture that repeats one frame to at least 128 pixels each way: a 32 by
// 48 frame is laid 4 by 3 times, giving 128 by 144. It is kept with the sprite until dropTextures
// or a loss of the render targets. Null sends tileArea back to the base class.
const SdlRenderer::TileBlock* SdlRenderer::tileBlock(SpriteTex& st, int index, int frame) {
    if (auto it = st.blocks.find(frame); it != st.blocks.end()) return &it->second;
    const SpriteInfo* info = assets().sprite(SpriteId{index});
    const SDL_Rect src = st.frameRect(frame);
    const int fw = src.w, fh = src.h;
    if (!info || frame < 0 || frame >= info->frames || fw <= 0 || fh <= 0) return nullptr;
    constexpr int kBlock = 128;
    const int nx = (kBlock + fw - 1) / fw, ny = (kBlock + fh - 1) / fh;
    if (nx * fw > maxTexture_ || ny * fh > maxTexture_) return nullptr;
    SDL_Texture* t = clearTarget(nx * fw, ny * fh);
    if (!t) return nullptr;
    // Copied unblended and unfiltered, so the block holds the frame's exact pixels, alpha
    // included.
    SDL_SetTextureBlendMode(st.tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(st.tex, SDL_ScaleModeNearest);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const SDL_Rect dst{i * fw, j * fh, fw, fh};
            SDL_RenderCopy(r_, st.tex, &src, &dst);
        }
    // clearTarget left the new block bound; later drawing must go back to where it was.
    targetChanged();
    return &(st.blocks[frame] = {t, nx * fw, ny * fh, st.isOpaque(frame)});
}

// Takes the viewport's corners back into room coordinates and returns the rectangle around them.
// Under a rotated view it is larger than what can be seen, never smaller. Callers get x, y, width
// and height.
Rect SdlRenderer::visibleArea() const {
    const Affine inv = m_.inverse();
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double cx[4] = {viewport_.x, viewport_.x + viewport_.w, viewport_.x + viewport_.w, viewport_.x};
    const double cy[4] = {viewport_.y, viewport_.y, viewport_.y + viewport_.h, viewport_.y + viewport_.h};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        inv.apply(cx[i], cy[i], x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SdlRenderer::clear(int colour, double alpha) {
    if (!canDraw()) return;
    // Batched drawing came before the clear and must not appear on top of it.
    flush();
    const double a = std::clamp(alpha, 0.0, 1.0);
    SDL_SetRenderDrawColor(r_, std::uint8_t(std::lround((colour & 0xFF) * a)),
                           std::uint8_t(std::lround(((colour >> 8) & 0xFF) * a)),
                           std::uint8_t(std::lround(((colour >> 16) & 0xFF) * a)), std::uint8_t(std::lround(a * 255)));
    SDL_RenderClear(r_);
    if (Ink* ink = targetInk()) {
        // Judged on the rounded bytes that were really written: an alpha of 0.001 rounds to 0 and
        // leaves the surface empty, while the faintest colour that survives rounding marks it all.
        const bool clear = std::lround(a * 255) == 0 && std::lround((colour & 0xFF) * a) == 0 &&
                           std::lround(((colour >> 8) & 0xFF) * a) == 0 && std::lround(((colour >> 16) & 0xFF) * a) == 0;
        if (clear) ink->clear();
        else ink->whole();
    }
}

// ---- surfaces

bool SdlRenderer::makeSurface(int id, int w, int h) {
    if (w > maxTexture_ || h > maxTexture_) {
        log_warning("surface_create: " + std::to_string(w) + "x" + std::to_string(h) + " is above the largest texture (" +
                    std::to_string(maxTexture_) + ")");
        return false;
    }
    SDL_Texture* t = takeSpare(w, h);
    if (!t) t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        log_warning(std::string("surface_create: ") + SDL_GetError());
        return false;
    }
    flush();
    SDL_SetRenderTarget(r_, t);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    surfaceTex_[id] = t;
    ink_[id] = Ink(w, h);
    surfaces_[id] = {w, h};  // so that restoring the target below sees it
    targetChanged();
    return true;
}

// The texture goes to the spares, unless it is lent: then only the loan is struck out, and the
// sprite that borrowed it becomes its sole owner.
void SdlRenderer::dropSurface(int id) {
    auto it = surfaceTex_.find(id);
    if (it == surfaceTex_.end()) return;
    // The batch may still use this texture, and a spare can be taken and cleared again within the
    // same frame.
    flush();
    if (!lent_.erase(id)) spare_.push_back(it->second);
    surfaceTex_.erase(it);
    ink_.erase(id);
}

// Matches the exact size, since ink and texture coordinates count on the texture being as large as
// the surface. The taken texture leaves the list, and the caller owns it.
SDL_Texture* SdlRenderer::takeSpare(int w, int h) {
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        int tw = 0, th = 0;
        if (SDL_QueryTexture(*it, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h) continue;
        SDL_Texture* t = *it;
        spare_.erase(it);
        return t;
    }
    return nullptr;
}

void SdlRenderer::dropSpares() {
    for (SDL_Texture* t : spare_) SDL_DestroyTexture(t);
    spare_.clear();
}

// Textures used as targets have lost their content. Tile blocks are made again from their sprites
// when next asked for; uploaded sheets are not targets and stay.
void SdlRenderer::targetsReset() {
    flush();
    for (SpriteTex& st : sprites_) dropBlocks(st);
    loseSurfaces();
    dropSpares();
}

// Every texture is gone with the device, so the sprites and text made from it go as well.
// beginFrame finds no screen texture and makes a new one.
void SdlRenderer::deviceReset() {
    flush();
    loseSurfaces();
    dropSpares();
    dropCaches();
    if (screenTex_) SDL_DestroyTexture(screenTex_);
    screenTex_ = nullptr;
    screenTexSize_ = {0, 0};
}

// ---- sprites

void SdlRenderer::dropBlocks(SpriteTex& st) {
    for (auto& [frame, b] : st.blocks) SDL_DestroyTexture(b.tex);
    st.blocks.clear();
}

// Gives up a sprite's textures but not its sheet, from which makeTexture can build them again.
void SdlRenderer::dropTextures(SpriteTex& st) {
    if (!st.tex && !st.silhouette && st.blocks.empty()) return;
    flush();  // the batch may hold them
    dropBlocks(st);
    // A texture shared with a surface is left to that surface; destroying it here would leave the
    // surface with a dead pointer.
    if (st.tex && !released(st.tex)) SDL_DestroyTexture(st.tex);
    if (st.silhouette) SDL_DestroyTexture(st.silhouette);
    st.tex = st.silhouette = nullptr;
    st.opaque.clear();
}

// Makes a packed sheet the sprite's content, in place of any texture it had. An empty sheet stands
// for one that did not fit, and a placeholder of at most 64 by 64 takes its place.
void SdlRenderer::keepSheet(SpriteTex& st, PackedSheet sheet, int w, int h) {
    dropTextures(st);
    if (sheet.empty()) {
        warnOnce("big:" + st.name, "sprite " + st.name + " is too big for one texture; drawn as a placeholder");
        sheet = pack_sheet({placeholder_image(std::min(w, 64), std::min(h, 64))}, maxTexture_);
    }
    st.texW = sheet.texW;
    st.texH = sheet.texH;
    st.border = 1;
    st.ink.reset();
    st.cols = sheet.cols;
    st.cellW = sheet.cellW;
    // The layout is copied out first, as the sheet is moved away on the next line.
    st.cellH = sheet.cellH;
    st.sheet = std::move(sheet);
}

void SdlRenderer::packSprite(SpriteTex& st, const std::vector<Image>& frames) {
    const int w = frames.empty() ? 1 : frames[0].w, h = frames.empty() ? 1 : frames[0].h;
    keepSheet(st, pack_sheet(frames, maxTexture_), w, h);
}

// Uploads the sheet on first use and notes which frames are wholly opaque. A sprite with no sheet
// has its texture from a surface and is left alone.
void SdlRenderer::makeTexture(SpriteTex& st) {
    if (st.tex || st.sheet.empty()) return;
    SheetPixels px = unpack_sheet(st.sheet);
    if (px.empty()) return;
    const int rows = st.texH / st.cellH;
    const auto at = [&](int x, int y) { return &px[(std::size_t(y) * st.texW + x) * 4]; };
    st.opaque.assign(std::size_t(st.cols) * rows, true);
    for (int f = 0; f < st.cols * rows; ++f) {
        const SDL_Rect r = st.frameRect(f);
        const int ox = r.x, oy = r.y, w = r.w, h = r.h;
        for (int y = oy; y < oy + h && st.opaque[f]; ++y)
            for (int x = ox; x < ox + w; ++x)
                if (at(x, y)[3] != 255) {
                    st.opaque[f] = false;
                    break;
                }
        if (!st.opaque[f]) continue;
        // An opaque frame's border repeats its edge, so that it stays opaque to its edge when drawn unblended:
        // a filtered sample there, or one a hair past it, would take in the clear border, a black speck.
        for (int y = oy; y < oy + h; ++y) {
            std::copy_n(at(ox, y), 4, at(ox - 1, y));
            std::copy_n(at(ox + w - 1, y), 4, at(ox + w, y));
        }
        // Rows go second and are two pixels wider than the frame, so they carry the side columns
        // along and fill the four corners too.
        std::copy_n(at(ox - 1, oy), 4 * (w + 2), at(ox - 1, oy - 1));
        std::copy_n(at(ox - 1, oy + h - 1), 4 * (w + 2), at(ox - 1, oy + h));
    }
    st.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, st.texW, st.texH);
    // Without a texture the sprite is simply not drawn, and the next call tries again.
    if (!st.tex) {
        st.opaque.clear();
        return;
    }
    SDL_UpdateTexture(st.tex, nullptr, px.data(), st.texW * 4);
}

// The sheet with every colour byte replaced by alpha, so that a vertex in the fog's colour paints
// the shape in that colour alone. It is made on first use and kept beside the normal texture,
// which stands in if it cannot be made.
SDL_Texture* SdlRenderer::silhouette(SpriteTex& st) {
    if (st.silhouette) return st.silhouette;
    SheetPixels px = unpack_sheet(st.sheet);
    if (px.empty()) return st.tex;
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = px[i + 3];
    st.silhouette = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, st.texW, st.texH);
    if (st.silhouette) SDL_UpdateTexture(st.silhouette, nullptr, px.data(), st.texW * 4);
    return st.silhouette ? st.silhouette : st.tex;
}

// Needs at least one line in the cache. The batch may hold the line's texture, so it is flushed
// before the texture is destroyed.
void SdlRenderer::dropOldestText() {
    flush();
    auto old = text_.find(textUse_.back());
    SDL_DestroyTexture(old->second.tex);
    text_.erase(old);
    textUse_.pop_back();
}

// Called at each room change: lets go of what has not been drawn lately, then uploads the sprites
// of the new room's instances and tiles.
void SdlRenderer::residentFor(World& w) {
    ++rooms_;
    // Those drawn in the room left stay: what every room draws (the player, the hud) is not made again.
    bool freed = false;
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        SpriteTex& st = sprites_[i];
        // With rooms_ now 7, a sprite last asked for in room 6 stays and one last asked for in
        // room 5 is let go.
        if (!st.tex || st.askedIn + 1 >= rooms_) continue;
        if (!st.sheet.empty()) {
            dropTextures(st);
            freed = true;
        } else if (std::none_of(lent_.begin(), lent_.end(), [&](const auto& l) { return l.second == int(i); })) {
            // packPicture stands first so that it runs even when something was already freed.
            freed = packPicture(st) || freed;
        }
    }
    // So do the lines of text; the least recently drawn are last.
    while (!textUse_.empty() && text_.find(textUse_.back())->second.askedIn + 1 < rooms_) {
        dropOldestText();
        freed = true;
    }
    for (Instance* i : w.everything())
        if (i->sprite_index.valid()) sprite(i->sprite_index.index);
    for (const TileArea& t : w.tiles())
        if (t.sprite.valid()) sprite(t.sprite.index);
#if defined(__GLIBC__)
    if (freed) malloc_trim(0);  // the driver keeps textures in our heap, in blocks under the mapping bar
#endif
}

std::filesystem::path SdlRenderer::artOf(const SpriteInfo& info) {
    return assets().dataDir() / "sprites" / "art" / (info.name + ".png");
}

SdlRenderer::SpriteTex& SdlRenderer::slot(int index, const SpriteInfo& info) {
    if (int(sprites_.size()) <= index) sprites_.resize(std::size_t(index) + 1);
    SpriteTex& st = sprites_[index];
    st.name = info.name;
    return st;
}

// Puts frames into a sprite's slot, or placeholders when there are none, one for each frame the
// sprite should have. The sprite must be known to the assets, as its entry is used unchecked.
SdlRenderer::SpriteTex& SdlRenderer::install(int index, std::vector<Image> frames) {
    const SpriteInfo* info = assets().sprite(SpriteId{index});
    flush();
    SpriteTex& st = slot(index, *info);
    if (frames.empty()) frames.assign(std::size_t(info->frames), placeholder_image(info->width, info->height));
    packSprite(st, frames);
    return st;
}

void SdlRenderer::lookFailed(const SpriteInfo& info, const std::string& why) {
    warnOnce("look:" + info.name,
             "data/sprites/sprites.json: sprite " + info.name + ": " + why + "; drawn as a placeholder");
}

// The way to a sprite for drawing: loaded brings in the pixels, makeTexture the texture. It also
// counts as a use in the present room. The texture can still be null, so callers check it.
SdlRenderer::SpriteTex* SdlRenderer::sprite(int index) {
    SpriteTex* st = loaded(index);
    if (!st) return nullptr;
    st->askedIn = rooms_;
    makeTexture(*st);
    return st;
}

// Finds a sprite's pixels without making a texture, which is all that preload needs. An image file
// comes before the look described in the data, and any failure ends in a placeholder, so null
// means only that the assets do not know the index.
SdlRenderer::SpriteTex* SdlRenderer::loaded(int index) {
    const SpriteInfo* info = assets().sprite(SpriteId{index});
    if (!info) return nullptr;
    // The name is compared as well, since the slot could hold another sprite that had this index
    // before.
    if (int(sprites_.size()) > index && (sprites_[index].tex || !sprites_[index].sheet.empty()) &&
        sprites_[index].name == info->name)
        return &sprites_[index];
    std::vector<Image> frames;
    const auto art = artOf(*info);
    std::error_code ec;
    if (std::filesystem::exists(art, ec)) {
        std::string error;
        if (auto img = loadImage(art, error)) {
            // The strip must be exact: four frames of 16 by 24 need an image of 64 by 24.
            if (img->w == info->frames * info->width && img->h == info->height)
                frames = cutStrip(*img, info->frames, info->width, info->height);
            else
                warnOnce(art.string(), art.string() + ": " + std::to_string(img->w) + "x" + std::to_string(img->h) +
                                           " but the sprite has " + std::to_string(info->frames) + " frames of " +
                                           std::to_string(info->width) + "x" + std::to_string(info->height) +
                                           "; drawn as a placeholder");
        } else {
            warnOnce(art.string(), art.string() + ": cannot be read (" + error + "); drawn as a placeholder");
        }
    } else if (!info->look.is_null()) {
        try {
            frames = paint_look(*info);
        } catch (const LookError& e) {
            lookFailed(*info, e.what());
        }
    } else {
        warnOnce("look:" + info->name, "sprite " + info->name + " has no look in data/sprites/sprites.json and no " +
                                           art.string() + "; drawn as a placeholder");
    }
    return &install(index, std::move(frames));
}

// Fills in all sprites before play, as sheets without textures. It sorts out which looks the cache
// can supply, paints the others in parallel, installs the results on this thread, then writes the
// cache in the background if it changed. With `keep` null nothing is written.
void SdlRenderer::preload(const SaveArea* keep) {
    // Images are read as they are; looks come from the kept sheets or are painted on every core at once.
    std::vector<int> looks;
    for (int i = 0; i < int(assets().sprites().size()); ++i) {
        const SpriteInfo& s = assets().sprites()[i];
        std::error_code ec;
        if (std::filesystem::exists(artOf(s), ec)) loaded(i);
        else if (!s.look.is_null()) looks.push_back(i);
    }
    std::vector<const SpriteInfo*> painted;
    for (int i : looks) painted.push_back(&assets().sprites()[i]);
    SpriteSheetCache cache(keep, SpriteSheetCache::bytesFor(painted));
    std::vector<std::uint64_t> digests(looks.size());
    std::vector<std::string> errors(looks.size());
    std::vector<PackedSheet*> kept(looks.size(), nullptr);
    std::vector<std::size_t> painting;
    for (std::size_t k = 0; k < looks.size(); ++k) {
        const SpriteInfo& s = assets().sprites()[looks[k]];
        digests[k] = SpriteSheetCache::digestOf(s);
        kept[k] = cache.find(s.name, digests[k]);
        // One laid out for a larger texture than this renderer makes is packed again.
        if (kept[k] && !sheet_fits(*kept[k], s.frames, s.width, s.height, maxTexture_)) kept[k] = nullptr;
        if (!kept[k]) painting.push_back(k);
    }
    // The kept sheets stay in the cache only when the file is written again, which needs them.
    const bool rewrite = keep && (!painting.empty() || cache.changed());
    // Only the looks not kept are painted and packed; their frames go as soon as they are.
    std::vector<PackedSheet> sheets(looks.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The counter hands each position to one worker, which writes to that look's own entries
        // of sheets and errors. Both vectors have their full size beforehand, so no lock is
        // needed.
        for (std::size_t p; (p = next++) < painting.size();) {
            const std::size_t k = painting[p];
            const SpriteInfo& s = assets().sprites()[looks[k]];
            std::vector<Image> frames;
            try {
                frames = paint_look(s);
            } catch (const LookError& e) {
                // Kept for the loop after the join. The placeholder takes the painting's place, so
                // the sheet is never left unfilled by a look that fails.
                errors[k] = e.what();
                frames.assign(std::size_t(s.frames), placeholder_image(s.width, s.height));
            }
            sheets[k] = pack_sheet(frames, maxTexture_);
        }
    };
    // One helper for every eight looks, up to one fewer than the cores, as this thread works too:
    // 20 looks on 8 cores start min(2, 7) = 2 helpers, and 7 looks start none.
    const std::size_t helpers =
        std::min<std::size_t>(painting.size() / 8, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    flush();
    for (std::size_t k = 0; k < looks.size(); ++k) {
        const SpriteInfo& s = assets().sprites()[looks[k]];
        // A failed look is not put into the cache, so it is painted and reported again at the next
        // start.
        if (!errors[k].empty()) lookFailed(s, errors[k]);
        else if (kept[k]) sheets[k] = rewrite ? *kept[k] : std::move(*kept[k]);
        else if (keep && !sheets[k].empty()) cache.put(s.name, digests[k], sheets[k]);
        keepSheet(slot(looks[k], s), std::move(sheets[k]), s.width, s.height);
    }
    // The file is put together and written off the game's thread, through a save area of its own, opened
    // here: opening one clears the folder's unfinished writes, which must not race the game's own.
    if (keep && cache.changed()) {
        // Assigning to a std::thread that is still joinable ends the program, so an earlier write
        // is waited for.
        finishKeeping();
        // The cache is moved into the thread, which then owns it alone. keeperError_ is shared,
        // but this side reads it only after joining.
        keeper_ = std::thread([this, area = SaveArea(keep->root()), cache = std::move(cache)]() mutable {
            if (!area.writeText(SpriteSheetCache::kFile, cache.serialise())) keeperError_ = area.lastError();
            // The frames were painted on the helpers' heaps, which only a trim gives back.
            cache = SpriteSheetCache(nullptr);
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        });
    }
}

// Waits for the background write and reports its failure, on this thread. Does nothing when none
// was started or it was already joined.
void SdlRenderer::finishKeeping() {
    if (!keeper_.joinable()) return;
    keeper_.join();
    if (!keeperError_.empty()) log_warning("the painted sprites are not kept: " + keeperError_);
    keeperError_.clear();
}

// A sprite made from the whole surface borrows its texture; a part of it, or a surface that cannot
// be lent, is copied. When the copy fails the sprite is a placeholder and the answer is false.
bool SdlRenderer::spriteFromSurface(SpriteId s, int surface, int x, int y, int w, int h) {
    const SpriteInfo* info = assets().sprite(s);
    auto it = surfaceTex_.find(surface);
    if (!info || it == surfaceTex_.end()) return false;
    if (int(sprites_.size()) <= s.index) sprites_.resize(std::size_t(s.index) + 1);
    SpriteTex& st = sprites_[s.index];
    st.name = info->name;
    flush();
    if (x == 0 && y == 0 && w == surfaceWidth(surface) && h == surfaceHeight(surface) && lend(surface, st, s.index))
        return true;
    const bool copied = copyInto(st, it->second, {x, y, w, h});
    // Needed after a failed copy as well, since the render target may have been moved.
    targetChanged();
    return copied;
}

// Copied on the GPU: a frozen floor is as large as three times the room. The copy keeps no pixels on this
// side, so fog does not paint it. The target is left on the copy.
SDL_Texture* SdlRenderer::clearTarget(int w, int h) {
    // Callers must restore the target with targetChanged when they are done. On a null return the
    // target has not moved.
    flush();
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetRenderTarget(r_, t);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    return t;
}

bool SdlRenderer::copyInto(SpriteTex& st, SDL_Texture* from, const SDL_Rect& part) {
    const int w = part.w, h = part.h;
    // Two pixels more each way leave a clear border: a part of 300 by 200 becomes a texture of 302
    // by 202 with the picture at (1, 1).
    SDL_Texture* t = w + 2 <= maxTexture_ && h + 2 <= maxTexture_ ? clearTarget(w + 2, h + 2) : nullptr;
    if (!t) {
        log_warning(std::string("sprite_create_from_surface: ") + SDL_GetError());
        packSprite(st, {placeholder_image(std::min(w, 64), std::min(h, 64))});
        return false;
    }
    // Unblended, so that transparent pixels are carried over with their alpha.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    const SDL_Rect dst{1, 1, w, h};
    SDL_RenderCopy(r_, from, &part, &dst);
    holdPicture(st, t, w, h, 1);
    return true;
}

// Makes a texture the sprite's single frame, with no sheet behind it; the empty sheet is how other
// methods tell such a picture. The border is 0 for a borrowed surface and 1 for a copy.
void SdlRenderer::holdPicture(SpriteTex& st, SDL_Texture* t, int w, int h, int border) {
    dropTextures(st);
    st.ink.reset();
    st.tex = t;
    st.sheet = {};
    st.cols = 1;
    st.border = border;
    st.cellW = st.texW = w + 2 * border;
    st.cellH = st.texH = h + 2 * border;
}

// A room's floor is frozen whole as it is left and its layers freed as the next begins: shared, it is not
// copied, which would cost the room change a pass over three times the room.
bool SdlRenderer::lend(int surface, SpriteTex& st, int index) {
    // A surface has one borrower at a time, and one on the target stack is about to change, so it
    // is not lent.
    if (lent_.count(surface) || std::find(targets_.begin(), targets_.end(), surface) != targets_.end()) return false;
    holdPicture(st, surfaceTex_.at(surface), surfaceWidth(surface), surfaceHeight(surface), 0);
    // A copy of the ink as it is now, so that the sprite can be cut to it even after the surface
    // is dropped.
    st.ink = ink_.at(surface);
    lent_[surface] = index;
    return true;
}

// The surface is to be drawn into: the sprite takes a copy of what it was made from.
void SdlRenderer::takeBack(int surface) {
    SpriteTex& st = sprites_.at(std::size_t(lent_.at(surface)));
    lent_.erase(surface);
    // Cleared before copyInto, which drops the sprite's old textures: with the loan already struck
    // out, released would not recognise this one and it would be destroyed under the surface.
    st.tex = nullptr;  // the surface's again
    // Set aside because copyInto resets it. The copy shows the same picture, so the ink still
    // holds; a placeholder after a failure goes without.
    std::optional<Ink> ink = std::move(st.ink);
    if (copyInto(st, surfaceTex_.at(surface), {0, 0, surfaceWidth(surface), surfaceHeight(surface)}))
        st.ink = std::move(ink);
}

// A picture made from a surface, passed by a room that did not draw it, is read back and kept packed like a
// painted sprite: a frozen floor is three times its room and mostly clear. False when it stays a texture.
bool SdlRenderer::packPicture(SpriteTex& st) {
    // Read straight into the packed layout: the picture inside a clear border.
    const int b = st.border, w = st.texW - 2 * b, h = st.texH - 2 * b;
    std::vector<std::uint8_t> sheet(std::size_t(w + 2) * (h + 2) * 4, 0);
    const SDL_Rect part{b, b, w, h};
    // The first pixel belongs in row 1, column 1 of a layout w + 2 wide, which is pixel w + 3: for
    // w = 10, pixel 13, or byte 52.
    if (!readTarget(st.tex, &part, &sheet[std::size_t(w + 3) * 4], (w + 2) * 4)) return false;
    PackedSheet packed = pack_frame(sheet, w, h);
    if (packed.empty()) return false;
    sheet = {};
    std::optional<Ink> ink = std::move(st.ink);
    // Drops the texture, so it comes after the read has worked. The ink is saved around it, since
    // keepSheet resets it.
    keepSheet(st, std::move(packed), w, h);
    st.ink = std::move(ink);
    return true;
}

// Reads from a texture that can be a render target, then binds the former target again whether or
// not the read worked. A null part reads the whole texture, and px must have room for pitch bytes
// a row.
bool SdlRenderer::readTarget(SDL_Texture* t, const SDL_Rect* part, std::uint8_t* px, int pitch) {
    flush();
    const bool read = SDL_SetRenderTarget(r_, t) == 0 &&
                      SDL_RenderReadPixels(r_, part, SDL_PIXELFORMAT_RGBA32, px, pitch) == 0;
    targetChanged();
    return read;
}

// A sprite lets go of a texture it shares with a surface, which keeps it; false when it shares none.
bool SdlRenderer::released(SDL_Texture* t) {
    for (auto it = lent_.begin(); it != lent_.end(); ++it)
        if (surfaceTex_.at(it->first) == t) {
            lent_.erase(it);
            return true;
        }
    return false;
}

// Replaces a sprite's frames with those of an image file. Unlike loaded, it does not insist on the
// strip's size: cutStrip takes what is there. An unreadable file leaves placeholders and answers
// false.
bool SdlRenderer::spriteFromFile(SpriteId s, const std::filesystem::path& file) {
    const SpriteInfo* info = assets().sprite(s);
    if (!info) return false;
    if (int(sprites_.size()) <= s.index) sprites_.resize(std::size_t(s.index) + 1);
    SpriteTex& st = sprites_[s.index];
    st.name = info->name;
    std::string error;
    auto img = loadImage(file, error);
    if (!img) {
        log_warning(file.string() + ": cannot be read (" + error + "); drawn as a placeholder");
        packSprite(st, std::vector<Image>(std::size_t(info->frames), placeholder_image(info->width, info->height)));
        return false;
    }
    flush();
    packSprite(st, cutStrip(*img, info->frames, info->width, info->height));
    return true;
}

void SdlRenderer::spriteDeleted(SpriteId s) {
    if (s.index < 0 || s.index >= int(sprites_.size())) return;
    SpriteTex& st = sprites_[s.index];
    dropTextures(st);
    // An empty slot no longer matches by name, so a later request would load the sprite from the
    // start.
    st = SpriteTex{};
}

// The question is answered from what makeTexture found, so asking uploads the sprite and counts as
// a use.
bool SdlRenderer::frameOpaque(SpriteId s, int frame) {
    const SpriteTex* st = sprite(s.index);
    return st && st->isOpaque(frame);
}

// Adds up the memory held, at four bytes a texture pixel. A 256 by 128 sheet counts 131072 bytes,
// and twice that with its silhouette.
SdlRenderer::Held SdlRenderer::held() const {
    Held h;
    for (const SpriteTex& s : sprites_) {
        if (!s.tex && s.sheet.empty()) continue;
        ++h.sprites;
        h.spriteSheets += s.sheet.bytes.size();
        if (!s.tex) continue;
        ++h.textured;
        h.spriteTextures += std::size_t(s.texW) * s.texH * 4 * (s.silhouette ? 2 : 1);
        for (const auto& [frame, b] : s.blocks) h.spriteTextures += std::size_t(b.w) * b.h * 4;
    }
    for (const auto& [key, t] : text_) h.textTextures += std::size_t(t.w) * t.h * 4;
    h.texts = int(text_.size());
    // A lent texture was already counted with its sprite, so its bytes are left out here, though
    // the surface still counts as one.
    for (const auto& [id, t] : surfaceTex_)
        if (!lent_.count(id)) h.surfaces += std::size_t(surfaceWidth(id)) * surfaceHeight(id) * 4;
    h.surfaceCount = int(surfaceTex_.size());
    return h;
}

// The last screen as three bytes a pixel. A frame drawn straight to the window was not kept, so
// that gives an empty result with both sizes 0.
std::vector<std::uint8_t> SdlRenderer::screenPixels(int& w, int& h) {
    if (pictureInWindow_) {
        log_warning("screen_save: the frame went straight to the window and was not kept (screen_keep first)");
        w = h = 0;
        return {};
    }
    keepScreen_ = false;
    if (!screenTex_) return Renderer::screenPixels(w, h);
    w = screenTexSize_.w;
    h = screenTexSize_.h;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    if (!readTarget(screenTex_, nullptr, rgba.data(), w * 4)) {
        log_warning(std::string("screen_save: ") + SDL_GetError());
        return Renderer::screenPixels(w, h);
    }
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i) std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
    return rgb;
}

// One frame as three bytes a pixel, over black. Empty with both sizes 0 when there is no texture,
// no such frame, or the read fails.
std::vector<std::uint8_t> SdlRenderer::spritePixels(SpriteId s, int frame, int& w, int& h) {
    w = h = 0;
    SpriteTex* st = sprite(s.index);
    if (!st || !st->tex || frame < 0) return {};
    const SpriteInfo* info = assets().sprite(s);
    // A picture made from a surface has no sheet and one frame, whatever number the assets give.
    if (frame >= (st->sheet.empty() ? 1 : info->frames)) return {};
    const SDL_Rect at = st->frameRect(frame);
    const int cw = at.w, ch = at.h, ox = at.x, oy = at.y;
    const int pitch = st->texW * 4;
    // The pixels live in the texture: copied as they are into a target, which can be read back.
    flush();
    std::vector<std::uint8_t> rgba(std::size_t(st->texW) * st->texH * 4, 0);
    SDL_Texture* copy = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, st->texW, st->texH);
    bool ok = copy && SDL_SetRenderTarget(r_, copy) == 0;
    if (ok) {
        // The whole sheet is copied, so no clip may cut it.
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetTextureBlendMode(st->tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(st->tex, SDL_ScaleModeNearest);
        ok = SDL_RenderCopy(r_, st->tex, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch) == 0;
    }
    if (!ok) log_warning(std::string("sprite pixels: ") + SDL_GetError());
    if (copy) SDL_DestroyTexture(copy);
    // Runs on success and failure alike, before the early return, as the target was moved either
    // way.
    targetChanged();
    if (!ok) return {};
    // Premultiplied pixels are already the colour over black.
    std::vector<std::uint8_t> rgb(std::size_t(cw) * ch * 3);
    // Picks the frame out of the sheet by its corner (ox, oy), so the border around it is left
    // out.
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            std::copy_n(&rgba[std::size_t(oy + y) * pitch + std::size_t(ox + x) * 4], 3,
                        &rgb[(std::size_t(y) * cw + x) * 3]);
    w = cw;
    h = ch;
    return rgb;
}

}  // namespace vm

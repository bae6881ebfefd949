/*
 * Keeps the renderer state that is the same for every backend: the registered surfaces, the stack
 * of drawing targets and the screen size. Surface calls update that state here and reach a backend
 * through the makeSurface, dropSurface and targetChanged hooks. Around it stand free helpers for
 * 2D transforms, for merging grid cells into rectangles and for writing and measuring image files.
 * The screen size is only refreshed by roomChanged, so that has to run before the size is relied
 * on.
 */
#include "engine/render.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace vm {

// A transform that flattens the plane has no inverse and yields the identity instead. Scaling by 2
// with tx 10 inverts to a scale of 0.5 with tx -5.
Affine Affine::inverse() const {
    const double det = a * d - b * c;
    if (det == 0) return {};
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The order matters: scaling by 2 and then shifting by 10 takes x = 3 to 16, while the reverse
// takes it to 26.
Affine Affine::then(const Affine& o) const {
    Affine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

Affine rect_transform(double x, double y, double w, double h, double angle, double px, double py, double pw,
                      double ph) {
    // The rectangle's own axes, turned counterclockwise on a screen whose y grows downward.
    const double t = angle * M_PI / 180.0;
    const double ct = std::cos(t), st = std::sin(t);
    // A side of no length keeps scale 1 rather than dividing by zero.
    const double sx = w != 0 ? pw / w : 1, sy = h != 0 ? ph / h : 1;
    const double cx = x + w / 2, cy = y + h / 2;
    Affine m;
    // Each scale multiplies a whole output row, so it acts after the turn, along the port's axes.
    m.a = ct * sx;
    m.c = -st * sx;
    m.b = st * sy;
    m.d = ct * sy;
    // The shift puts the source's centre on the port's centre. With x 100, w 320 and a port 640
    // wide at 0, tx is 320 - 2 * 260 = -200, which takes x = 100 to 0.
    m.tx = px + pw / 2 - (m.a * cx + m.c * cy);
    m.ty = py + ph / 2 - (m.b * cx + m.d * cy);
    return m;
}

// For three columns and the rows 110, 110, 011 the result is {0, 0, 2, 2} and {1, 2, 3, 3}. Cells
// after the last whole row are ignored.
std::vector<CellRect> set_cells_as_rects(const std::vector<std::uint8_t>& cells, std::size_t cols) {
    std::vector<CellRect> out;
    if (cols == 0) return out;
    std::vector<std::size_t> above, here;  // the runs of the row before and this one, left to right
    for (std::size_t r = 0, rows = cells.size() / cols; r < rows; ++r) {
        here.clear();
        // This index into the runs above only moves forward, which works because both lists run
        // left to right.
        std::size_t a = 0;
        for (std::size_t c = 0; c < cols;) {
            if (!cells[r * cols + c]) {
                ++c;
                continue;
            }
            std::size_t end = c;
            while (end < cols && cells[r * cols + end]) ++end;
            while (a < above.size() && out[above[a]].x0 < c) ++a;
            if (a < above.size() && out[above[a]].x0 == c && out[above[a]].x1 == end) {
                out[above[a]].y1 = r + 1;
                here.push_back(above[a]);
            } else {
                out.push_back({c, r, end, r + 1});
                here.push_back(out.size() - 1);
            }
            c = end;
        }
        // Only runs of the row just finished can grow, so a row without set cells ends all
        // rectangles above it.
        std::swap(above, here);
    }
    return out;
}

ScreenSize screen_size_of(World& w) {
    if (w.views_enabled()) {
        double right = 0, bottom = 0;
        for (const View& v : w.views()) {
            if (!v.visible) continue;
            right = std::max(right, v.portX + v.portW);
            bottom = std::max(bottom, v.portY + v.portH);
        }
        // The size is measured from the origin, not from the leftmost port: ports 320 wide at x 0
        // and 320 give 640. Ports that cover less than a pixel fall through to the room's size.
        if (right >= 1 && bottom >= 1) return {int(std::lround(right)), int(std::lround(bottom))};
    }
    return {std::max(1, int(std::lround(w.room_width()))), std::max(1, int(std::lround(w.room_height())))};
}

void Renderer::beginFrame(World&) {
    if (!targets_.empty()) {
        log_warning("a surface was still the drawing target at the start of a frame; drawing goes to the screen");
        targets_.clear();
        targetChanged();
    }
}

void Renderer::roomChanged(World& w) { screen_ = screen_size_of(w); }

int Renderer::surfaceCreate(int w, int h) {
    if (w <= 0 || h <= 0) {
        log_warning("surface_create: " + std::to_string(w) + "x" + std::to_string(h) + " is not a size");
        return -1;
    }
    // The id is used up even when makeSurface fails, and the surface is registered only after it
    // succeeds.
    const int id = nextSurface_++;
    if (!makeSurface(id, w, h)) return -1;
    surfaces_[id] = {w, h};
    return id;
}

void Renderer::surfaceFree(int id) {
    // Erasing first makes a second free of the same id do nothing, and the id is already dead when
    // the hooks run.
    if (!surfaces_.erase(id)) return;
    const bool wasTarget = std::find(targets_.begin(), targets_.end(), id) != targets_.end();
    if (wasTarget) {
        // A surface can be on the stack several times, so all its entries go. The backend hears of
        // the new target before the surface itself is dropped.
        targets_.erase(std::remove(targets_.begin(), targets_.end(), id), targets_.end());
        targetChanged();
    }
    dropSurface(id);
}

int Renderer::surfaceWidth(int id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? -1 : it->second.w;
}
int Renderer::surfaceHeight(int id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? -1 : it->second.h;
}

bool Renderer::surfaceSetTarget(int id) {
    if (!surfaceExists(id)) return false;
    targets_.push_back(id);
    targetChanged();
    return true;
}

bool Renderer::surfaceResetTarget() {
    if (targets_.empty()) return false;
    targets_.pop_back();
    targetChanged();
    return true;
}

void Renderer::loseSurfaces() {
    std::vector<int> ids;
    // The ids are copied first because surfaceFree erases from the map this loop walks.
    for (auto& [id, s] : surfaces_) ids.push_back(id);
    for (int id : ids) surfaceFree(id);
}

void Renderer::tileArea(const TileArea& t, double x0, double y0, double x1, double y1) {
    const SpriteInfo* info = assets().sprite(t.sprite);
    if (!info || info->width <= 0 || info->height <= 0) return;
    const double tw = info->width, th = info->height;
    // Starts on the area's own tile grid, at or before the part's corner: with t.x 10, tiles 32
    // wide and x0 80, the first tile is at 10 + 2 * 32 = 74. Tiles are cut at the area's far
    // edges, not at the part's.
    const double firstX = t.x + std::floor((x0 - t.x) / tw) * tw, firstY = t.y + std::floor((y0 - t.y) / th) * th;
    for (double ty = firstY; ty < y1; ty += th) {
        const double h = std::min(th, t.y + t.h - ty);
        for (double tx = firstX; tx < x1; tx += tw) {
            const double w = std::min(tw, t.x + t.w - tx);
            draw_sprite_part_ext(t.sprite, t.frame, 0, 0, w, h, tx, ty, 1, 1, c_white, 1);
        }
    }
}

std::vector<std::uint8_t> Renderer::screenPixels(int& w, int& h) {
    w = screen_.w;
    h = screen_.h;
    return std::vector<std::uint8_t>(std::size_t(w) * h * 3, 0);
}

namespace {
void put16(std::string& s, std::uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// Bytes pass through uint8_t because a signed char of 0x80 or more would spread its sign into the
// higher bits. The caller checks the length.
std::uint32_t get32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint32_t get32be(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}
}  // namespace

std::string encode_bmp(const std::vector<std::uint8_t>& rgb, int w, int h) {
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as 16.
    const std::uint32_t row = (std::uint32_t(w) * 3 + 3) & ~3u;
    const std::uint32_t data = row * std::uint32_t(h);
    std::string s;
    s.reserve(54 + data);
    s += "BM";
    put32(s, 54 + data);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, std::uint32_t(w));
    put32(s, std::uint32_t(h));  // positive: rows bottom to top
    put16(s, 1);
    put16(s, 24);
    put32(s, 0);
    put32(s, data);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* p = rgb.data() + std::size_t(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            s.push_back(char(p[x * 3 + 2]));
            s.push_back(char(p[x * 3 + 1]));
            s.push_back(char(p[x * 3]));
        }
        for (std::uint32_t pad = std::uint32_t(w) * 3; pad < row; ++pad) s.push_back(0);
    }
    return s;
}

std::optional<ScreenSize> image_file_size(std::string_view b) {
    // 26 bytes reach just past the height field, so both reads stay inside the data.
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        // The height is negative for top-down rows; worked in 64 bits, as -INT32_MIN does not fit.
        const std::int64_t w = std::int32_t(get32(b, 18)), h = std::int32_t(get32(b, 22));
        const std::int64_t rows = h < 0 ? -h : h;
        if (w > 0 && rows > 0 && w < (1 << 24) && rows < (1 << 24)) return ScreenSize{int(w), int(rows)};
        return std::nullopt;
    }
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    // The size is read only when IHDR is the first chunk; PNG stores it big-endian, unlike BMP.
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8) && b.substr(12, 4) == "IHDR") {
        const auto w = get32be(b, 16), h = get32be(b, 20);
        if (w > 0 && h > 0 && w < (1u << 24) && h < (1u << 24)) return ScreenSize{int(w), int(h)};
    }
    return std::nullopt;
}

}  // namespace vm

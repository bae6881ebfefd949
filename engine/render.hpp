// What the drawing vocabulary asks of a renderer. Every renderer keeps the state game code reads back (the
// draw state, surfaces and their sizes, the target stack, the screen and GUI sizes); the SDL renderer also
// draws, the headless one does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/room_file.hpp"
#include "engine/value.hpp"

namespace vm {

class World;

// Blend modes by the numbers the game passes.
inline constexpr int bm_normal = 0, bm_add = 1, bm_subtract = 3;
inline constexpr int fa_left = 0, fa_center = 1, fa_right = 2;
inline constexpr int fa_top = 0, fa_middle = 1, fa_bottom = 2;

struct DrawState {
    int colour = 0xFFFFFF;
    double alpha = 1;
    int blend = bm_normal;
    FontId font;  // none: the default face
    int halign = fa_left, valign = fa_top;
    bool fog = false;  // drawn pixels take the fog colour entirely
    int fogColour = 0;
    bool interpolation = false;
    double guiWidth = -1, guiHeight = -1;  // -1: the screen's size
    bool automaticDraw = true;             // the screen shows the drawn room by itself
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    Affine inverse() const;
    // This transform, then `after`.
    Affine then(const Affine& after) const;
};

// Maps the rectangle (x, y, w, h), turned counterclockwise by `angle` degrees about its centre, upright onto
// the port rectangle. Views, the orthographic projection and surfaces all use it.
Affine rect_transform(double x, double y, double w, double h, double angle, double px, double py, double pw,
                      double ph);

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Columns [x0, x1) of rows [y0, y1) of a grid.
struct CellRect {
    std::size_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The set cells of a grid (rows of `cols`, one byte a cell) as few rectangles that do not overlap: each row's
// runs of set cells, where a run the row above ended with, column for column, grows down instead.
std::vector<CellRect> set_cells_as_rects(const std::vector<std::uint8_t>& cells, std::size_t cols);

// The size of the screen the room is drawn to: the union of the visible views' ports, or the room.
struct ScreenSize {
    int w = 640, h = 480;
    bool operator==(const ScreenSize&) const = default;
};
ScreenSize screen_size_of(World& w);

// A corner of drawn geometry: position in drawing coordinates, colour (blue in the high byte), alpha and a
// texture coordinate in the texture's own pixels.
struct Vertex {
    double x = 0, y = 0;
    int colour = 0xFFFFFF;
    double alpha = 1;
    double u = 0, v = 0;
};

struct TextureRef {
    enum class Kind { None, Sprite, Surface };
    Kind kind = Kind::None;
    int id = -1;     // sprite index or surface id
    int frame = 0;   // sprite frame
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // False for the headless renderer: the vocabulary then builds no geometry at all.
    virtual bool draws() const { return false; }

    DrawState state;

    // ---- the frame, driven by the backend around the world's draw phase
    virtual void beginFrame(World& w);
    virtual void beginView(World& /*w*/, int /*view*/) {}
    virtual void endView(World& /*w*/, int /*view*/) {}
    virtual void beginGui(World& /*w*/) {}
    virtual void endFrame(World& /*w*/) {}
    // A frame whose drawing a room change cut short: it is not shown, the last whole frame stays.
    virtual void dropFrame(World& /*w*/) {}
    virtual void roomChanged(World& w);
    ScreenSize screen() const { return screen_; }
    double guiWidth() const { return state.guiWidth > 0 ? state.guiWidth : screen_.w; }
    double guiHeight() const { return state.guiHeight > 0 ? state.guiHeight : screen_.h; }
    virtual int displayWidth() const { return 1920; }
    virtual int displayHeight() const { return 1080; }

    // ---- geometry, in the current drawing coordinates; n is a multiple of 3
    virtual void triangles(const TextureRef& /*tex*/, const Vertex* /*v*/, std::size_t /*n*/) {}
    // One line of text in a font, mapped onto the quad (top-left, top-right, bottom-right, bottom-left).
    virtual void textLine(FontId /*font*/, std::string_view /*line*/, const Vertex* /*quad*/) {}
    // The rectangle (x, y, w, h), turned by angle, fills the current view, surface or GUI from now on.
    virtual void setProjection(double /*x*/, double /*y*/, double /*w*/, double /*h*/, double /*angle*/) {}
    // What the current projection shows, as a bounding box in drawing coordinates.
    virtual Rect visibleArea() const { return {}; }
    // The part (x0, y0) to (x1, y1) of a tile area: its frame repeated from the area's corner, cut at its edges.
    virtual void tileArea(const TileArea& t, double x0, double y0, double x1, double y1);
    virtual void clear(int /*colour*/, double /*alpha*/) {}

    // ---- surfaces: ids are never reused, so a kept id of a freed or lost surface stays dead
    int surfaceCreate(int w, int h);
    void surfaceFree(int id);
    bool surfaceExists(int id) const { return surfaces_.count(id) > 0; }
    int surfaceWidth(int id) const;
    int surfaceHeight(int id) const;
    bool surfaceSetTarget(int id);
    bool surfaceResetTarget();
    int surfaceTarget() const { return targets_.empty() ? -1 : targets_.back(); }
    // The display took the surfaces' contents away: every surface is gone.
    void loseSurfaces();

    // ---- sprites made at run time, and the screen
    // The pixels of a surface's rectangle become the one frame of `sprite` (already in the asset table).
    virtual bool spriteFromSurface(SpriteId /*sprite*/, int /*surface*/, int /*x*/, int /*y*/, int /*w*/,
                                   int /*h*/) {
        return true;
    }
    // An image file becomes the frames of `sprite`; the file's size is known already.
    virtual bool spriteFromFile(SpriteId /*sprite*/, const std::filesystem::path& /*file*/) { return true; }
    virtual void spriteDeleted(SpriteId /*sprite*/) {}
    // The frames from now on are kept for screenPixels until it has read one.
    void keepScreen() { keepScreen_ = true; }
    // The picture of the room as last drawn, rows top to bottom, 3 bytes a pixel (R, G, B); empty when it
    // was not kept.
    virtual std::vector<std::uint8_t> screenPixels(int& w, int& h);
    // One frame of a sprite as drawn, over black, rows top to bottom, 3 bytes a pixel; empty when the
    // renderer draws nothing.
    virtual std::vector<std::uint8_t> spritePixels(SpriteId /*sprite*/, int /*frame*/, int& w, int& h) {
        w = h = 0;
        return {};
    }
    // Whether every pixel of the frame hides what lies under it, drawn untinted; false when unknown.
    virtual bool frameOpaque(SpriteId /*sprite*/, int /*frame*/) { return false; }

protected:
    virtual bool makeSurface(int /*id*/, int /*w*/, int /*h*/) { return true; }
    virtual void dropSurface(int /*id*/) {}
    // The target is now the top of the stack (a surface id), or the screen when it is empty.
    virtual void targetChanged() {}

    struct Surface {
        int w = 0, h = 0;
    };
    std::unordered_map<int, Surface> surfaces_;
    std::vector<int> targets_;
    int nextSurface_ = 1;
    bool keepScreen_ = false;
    ScreenSize screen_;
};

// A 24-bit BMP of RGB rows, top to bottom.
std::string encode_bmp(const std::vector<std::uint8_t>& rgb, int w, int h);
// The width and height of a BMP or PNG file's bytes; none when they are neither.
std::optional<ScreenSize> image_file_size(std::string_view bytes);

}  // namespace vm

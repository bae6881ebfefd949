// The renderer on SDL_Renderer. The room is drawn into a screen-sized texture (what screenshots read), which
// is then scaled into the window keeping its aspect, with the GUI layer drawn over it. Geometry goes through
// SDL_RenderGeometry with the current transform applied to the vertices. Textures hold premultiplied alpha,
// so that normal, additive and subtractive drawing (destination times one minus source) are plain custom
// blend modes and surfaces compose correctly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/sdl_input.hpp"
#include "engine/backend/sdl/sprite_paint.hpp"
#include "engine/backend/sdl/sprite_sheet.hpp"
#include "engine/render.hpp"
#include "engine/save_area.hpp"

namespace vm {

class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    const char* name() const override { return "sdl"; }
    bool draws() const override { return true; }
    // Whether the renderer blends subtractively (software renderers cannot); without it subtractive drawing
    // falls back to normal drawing.
    bool customBlend() const { return customBlend_; }

    void beginFrame(World& w) override;
    void beginView(World& w, int view) override;
    void endView(World& w, int view) override;
    void beginGui(World& w) override;
    void endFrame(World& w) override;
    void dropFrame(World& w) override;
    void roomChanged(World& w) override;
    int displayWidth() const override;
    int displayHeight() const override;
    // The game reads the display's size as the headless backend gives it, whatever the screen: the aim is
    // worked out against that size, so a timeline recorded headless replays the same road here.
    void readDisplayAsHeadless(bool on) { headlessDisplay_ = on; }

    void triangles(const TextureRef& tex, const Vertex* v, std::size_t n) override;
    void textLine(FontId font, std::string_view line, const Vertex* quad) override;
    void setProjection(double x, double y, double w, double h, double angle) override;
    Rect visibleArea() const override;
    void tileArea(const TileArea& t, double x0, double y0, double x1, double y1) override;
    void clear(int colour, double alpha) override;

    bool spriteFromSurface(SpriteId sprite, int surface, int x, int y, int w, int h) override;
    bool spriteFromFile(SpriteId sprite, const std::filesystem::path& file) override;
    void spriteDeleted(SpriteId sprite) override;
    std::vector<std::uint8_t> screenPixels(int& w, int& h) override;
    std::vector<std::uint8_t> spritePixels(SpriteId sprite, int frame, int& w, int& h) override;
    bool frameOpaque(SpriteId sprite, int frame) override;

    // Paints every sprite that has a look or an image now, so that nothing is painted in the middle of play,
    // and keeps it packed: its texture is made when a room needs it. With a save area, the packed sheets are
    // kept there and the next start paints only changed looks.
    void preload(const SaveArea* keep = nullptr);
    // Waits until the packed sheets are written (preload writes them in the background).
    void finishKeeping();
    // The render targets were reset by the display: surfaces are gone and are made again by their owners.
    void targetsReset();
    // The device was reset: every texture is gone.
    void deviceReset();
    const PointerMapping& mapping() const { return mapping_; }
    // What the renderer holds, in bytes of pixels (packed sheets in their bytes): what a benchmark watches grow.
    struct Held {
        std::size_t spriteTextures = 0, spriteSheets = 0, textTextures = 0, surfaces = 0;
        int sprites = 0, textured = 0, texts = 0, surfaceCount = 0;
    };
    Held held() const;
    // The window as shown at the end of the next frame, the GUI layer over the screen (RGB rows, top
    // first); empty until a frame has ended since the request, or when it could not be read.
    void keepWindowPicture() { windowWanted_ = true; windowPicture_.clear(); }
    const std::vector<std::uint8_t>& windowPicture(int& w, int& h) const {
        w = windowW_;
        h = windowH_;
        return windowPicture_;
    }

protected:
    bool makeSurface(int id, int w, int h) override;
    void dropSurface(int id) override;
    void targetChanged() override;

private:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // The pixels a surface may hold that are not clear, in its own pixels, kept as a grid of cells: drawing a
    // surface leaves alone what lies outside them (a clear texel changes nothing in any blend mode), so its
    // draw is cut to them. Blood spread over a floor leaves most of it out.
    struct Ink {
        static constexpr int kCell = 32;
        Ink() = default;
        Ink(int w, int h);
        bool empty() const { return inked_ == 0; }
        bool full() const { return inked_ == cells_.size(); }
        void add(Box b);
        void whole();
        void clear();
        // The inked cells as few rectangles that do not overlap, cut to the picture.
        std::vector<Box> rects() const;

    private:
        int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
        std::vector<std::uint8_t> cells_;
        std::size_t inked_ = 0;
    };
    // A tile's frame repeated into a block some hundreds of pixels a side: a floor is drawn a block at a time,
    // a few quads for the screen where its tiles would be hundreds, whose edges a software renderer pays for.
    struct TileBlock {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
    };
    struct SpriteTex {
        std::string name;  // the table entry it was made for
        SDL_Texture* tex = nullptr;
        SDL_Texture* silhouette = nullptr;  // for fog: white in the sprite's shape
        PackedSheet sheet;  // what the textures are made from; none for a picture of a surface until it is packed
        std::uint64_t askedIn = 0;  // the last room it was drawn in (rooms_)
        int texW = 0, texH = 0, cols = 1, cellW = 1, cellH = 1;
        int border = 1;  // round each frame in its cell: none in a surface's own texture
        std::vector<bool> opaque;  // a frame without a see-through pixel, known while its texture is held
        bool isOpaque(int frame) const { return frame >= 0 && std::size_t(frame) < opaque.size() && opaque[frame]; }
        // Where a frame's pixels lie in the texture, inside its border.
        SDL_Rect frameRect(int frame) const {
            return {(frame % cols) * cellW + border, (frame / cols) * cellH + border, cellW - 2 * border,
                    cellH - 2 * border};
        }
        std::optional<Ink> ink;  // for a picture made from a whole surface: the surface's, in its pixels
        std::unordered_map<int, TileBlock> blocks;  // by frame, made from the texture and gone with it
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::list<std::string>::iterator use;
        std::uint64_t askedIn = 0;  // the last room it was drawn in (rooms_)
    };
    // Where drawing goes when the surface stack is empty: the screen in a view, the window in the GUI.
    struct Place {
        SDL_Texture* target = nullptr;
        Affine m;
        Rect viewport;
        std::optional<SDL_Rect> clip;
        bool open = false;  // false outside the draw phase: screen drawing is dropped
    };

    void flush();
    void applyPlace(const Place& p);
    // The current target's ink, when the target is a surface.
    Ink* targetInk();
    void addInk(const SDL_Vertex* v, std::size_t n);
    // Draws an opaque, untextured rectangle that covers the whole target as a clear; false when it is not one.
    bool fillAsClear(const SDL_Vertex* v, std::size_t n);
    // Draws the chunk cut to the ink of the surface drawn (or the one a sprite shares), or not at all when
    // none of it is inked; false when the chunk needs no cut (the ink covers it). (ou, ov) is where the
    // picture starts in its texture.
    bool drawWithinInk(SDL_Texture* t, const Ink& ink, double ou, double ov, const SDL_Vertex* v, int n);
    // A triangle's map from its picture's pixels to the target.
    struct PictureMap {
        double u0, v0, du1, dv1, du2, dv2, det, px, py, dx1, dy1, dx2, dy2;
        SDL_FPoint at(double u, double v) const;
    };
    // A chunk that is one upright rectangle of the picture, drawn as the parts of it under the rectangles;
    // false when the chunk is not one.
    bool drawInkedParts(SDL_Texture* t, const PictureMap& m, const std::vector<Box>& rects, double ou, double ov,
                        int tw, int th, const SDL_Vertex* v, int n);
    bool canDraw() const { return !targets_.empty() || place_.open; }
    // The sprite with its texture made, or nothing when there is no such sprite.
    SpriteTex* sprite(int index);
    // The sprite with its sheet read or painted, its texture not necessarily made.
    SpriteTex* loaded(int index);
    // The sprite's entry, made for its table entry (what it holds is left as it was).
    SpriteTex& slot(int index, const SpriteInfo& info);
    // Keeps the sprite's frames packed (a placeholder when there are none).
    SpriteTex& install(int index, std::vector<Image> frames);
    void lookFailed(const SpriteInfo& info, const std::string& why);
    static std::filesystem::path artOf(const SpriteInfo& info);
    // Keeps the sheet, letting the textures go; one too big for a texture is kept as a placeholder of w by h.
    void keepSheet(SpriteTex& st, PackedSheet sheet, int w, int h);
    void packSprite(SpriteTex& st, const std::vector<Image>& frames);
    void makeTexture(SpriteTex& st);
    void dropTextures(SpriteTex& st);
    // At a room change: lets go the sprites' and text lines' textures the room left did not draw (a picture
    // of a surface is packed first), and makes those of the new room's instances and tiles, so that they are
    // not made in the middle of play.
    void residentFor(World& w);
    void dropOldestText();
    SDL_Texture* silhouette(SpriteTex& st);
    void composeWindow();
    const TileBlock* tileBlock(SpriteTex& st, int index, int frame);
    void dropBlocks(SpriteTex& st);
    // Where the room is drawn: the screen texture, or the window itself when the screen fills it 1:1.
    SDL_Texture* roomTarget() const { return direct_ ? nullptr : screenTex_; }
    void updateMapping(World* w);
    void dropCaches();
    // A surface freed and one of the same size made in the same frame (a room change remaking its layers)
    // share one texture: making one costs as much as clearing it. Spares last until the frame ends.
    SDL_Texture* takeSpare(int w, int h);
    void dropSpares();
    SDL_BlendMode blendFor(int mode) const;
    void push(SDL_Texture* tex, const SDL_Vertex* v, int n, bool opaque = false);
    // A new target texture, clear and made the target (the caller puts the target back); null when none can
    // be made.
    SDL_Texture* clearTarget(int w, int h);
    bool copyInto(SpriteTex& st, SDL_Texture* from, const SDL_Rect& part);
    // The sprite's one frame becomes the whole of t: w by h inside a border of that many texels.
    void holdPicture(SpriteTex& st, SDL_Texture* t, int w, int h, int border);
    // A target texture's pixels, or a part's, as RGBA rows pitch bytes apart; the target is put back.
    bool readTarget(SDL_Texture* t, const SDL_Rect* part, std::uint8_t* px, int pitch);
    bool lend(int surface, SpriteTex& st, int index);
    void takeBack(int surface);
    bool released(SDL_Texture* t);
    bool packPicture(SpriteTex& st);

    SDL_Window* window_;
    SDL_Renderer* r_;
    bool customBlend_ = false;
    bool headlessDisplay_ = false;
    SDL_BlendMode normal_, add_, subtract_;
    int maxTexture_ = 4096;

    World* world_ = nullptr;
    SDL_Texture* screenTex_ = nullptr;
    ScreenSize screenTexSize_{0, 0};
    Place place_;    // the base of the surface stack
    Affine m_;       // the current transform
    Rect viewport_;  // what the current projection fills
    bool composed_ = false;
    bool direct_ = false;  // this frame's room goes straight into the window
    bool gui_ = false;     // the GUI layer is being drawn
    bool pictureInWindow_ = false;  // the room last shown was drawn straight into the window
    bool software_ = false;         // the renderer draws on this processor
    bool windowWanted_ = false;
    std::vector<std::uint8_t> windowPicture_;
    int windowW_ = 0, windowH_ = 0;
    bool sizedWindow_ = false;
    PointerMapping mapping_;

    std::vector<SpriteTex> sprites_;
    std::uint64_t rooms_ = 0;  // rooms entered
    std::unordered_map<int, SDL_Texture*> surfaceTex_;
    // Surfaces whose texture a sprite was made from whole and shares until the surface is drawn into again
    // (then the sprite takes a copy) or freed (then the sprite keeps it): the sprite they hold, by index.
    std::unordered_map<int, int> lent_;
    std::unordered_map<int, Ink> ink_;
    std::vector<SDL_Texture*> spare_;  // freed surfaces' textures this frame
    std::unordered_map<std::string, TextTex> text_;
    std::list<std::string> textUse_;  // most recent first
    std::thread keeper_;       // writes the packed sheets to the save area
    std::string keeperError_;  // what it could not write, read after it ends

    // The batch: consecutive geometry with one texture, blend mode and filtering.
    SDL_Texture* batchTex_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_NONE;
    bool batchLinear_ = false;
    std::vector<SDL_Vertex> batch_;
};

}  // namespace vm

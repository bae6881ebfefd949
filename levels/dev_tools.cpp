/*
 * Gathers aids that share little state: two functions walk the sprite table to measure it or write
 * it out as bitmaps, one fills global.bonuslist, and one object turns mouse presses into thrown
 * gore. In the sandbox a press only creates instances. Later steps stamp those that have settled
 * onto a surface and destroy them, so the marks stay while the instance count falls. That surface
 * is made in create, filled in step, shown in draw and freed in destroy, and each use first checks
 * that it exists.
 */
#include "levels/dev_tools.hpp"

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/log.hpp"
#include "engine/save_area.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objExporter)
VM_REGISTER(objBulleter)

std::string scrCountSpritesSize() {
    const auto& sprites = assets().sprites();
    double count = 0, frames = 0, pixels = 0;
    for (std::size_t i = 0; i < sprites.size() && i < 1000; ++i) {
        if (sprites[i].removed) continue;
        count += 1;
        frames += sprites[i].frames;
        // The first factor is turned into a double, so the whole product is computed in double and
        // a large sheet cannot overflow an int.
        pixels += double(sprites[i].width) * sprites[i].height * sprites[i].frames;
    }
    // Takes the root for the side in dots, then converts at 300 dots to the inch. For example,
    // 90000 pixels make a square of 300 by 300 dots, one inch or 2.54 cm a side.
    const double cm = std::sqrt(pixels) * 2.54 / 300;
    auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };
    const std::string text = whole(count) + " sprites#" + whole(frames) + " subimages#" + whole(pixels) + " pixels#" +
                             std::to_string(cm) + " cm in print";
    log_info(text);
    return text;
}

void scrCreateBonusList() {
    auto& list = global.bonuslist;
    list.clear();
    // Rounds down, so with draws below n the result runs from 0 to n - 1. times(4) gives 0 to 3
    // copies and times(2) gives 0 or 1, which means a label can be missing and the list can even
    // come out empty.
    auto times = [](double n) { return static_cast<int>(std::floor(random(n))); };
    // Each entry draws its own number, rounded up, so 0.3 becomes "1X COMBO" and 11.2 becomes "12X
    // COMBO".
    for (int i = times(4); i > 0; --i) list.push_back(std::to_string(static_cast<int>(std::ceil(random(12)))) + "X COMBO");
    for (const char* label : {"EXPOSURE", "EXECUTION", "PRESSURE PICKUP"})
        for (int i = times(4); i > 0; --i) list.push_back(label);
    for (int i = times(2); i > 0; --i) list.push_back("DOUBLE KILL");
    for (const char* label : {"MERCY KILL", "SHARP SHOOTER", "PROJECTILE KILL", "DOOR SLAM", "SNEAKY SHOT", "MULTI KILL"})
        for (int i = times(4); i > 0; --i) list.push_back(label);
    // Shuffled through the game's own generator, so that a seed gives the same list.
    for (std::size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[static_cast<std::size_t>(irandom(long(i)))]);
}

void scrExportSprites() {
    namespace fs = std::filesystem;
    const fs::path folder = save_area().root() / "qvx_GFX";
    log_info("exporting to " + save_area().root().string());
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow a link, so a link to a folder
    // is not taken for a folder below. The error_code form reports failure without throwing. A
    // folder that does not exist yet passes the test, because exists is then false.
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        log_warning("the sprite export is refused: " + folder.string() + " is not a folder");
        return;
    }
    if (!renderer().draws()) return;  // no pixels to write
    SaveArea gfx(folder);
    const auto& sprites = assets().sprites();
    for (std::size_t i = 0; i < sprites.size() && i < 3000; ++i) {
        const SpriteInfo& s = sprites[i];
        if (s.removed) continue;
        for (int f = 0; f < s.frames; ++f) {
            const std::string name = s.name + "_" + std::to_string(f) + ".bmp";
            if (!SaveArea::validName(name)) {
                log_warning("the sprite export skips \"" + s.name + "\": not a plain file name");
                // Leaves only the frame loop: the remaining frames share the same bad sprite name,
                // while the next sprite still gets its turn.
                break;
            }
            const std::string bmp = sprite_frame_bmp(SpriteId{int(i)}, f);
            if (bmp.empty()) {
                log_warning("the sprite export skips \"" + s.name + "\": its pixels cannot be read");
                break;
            }
            if (!gfx.writeText(name, bmp)) {
                log_warning("the sprite export stops: " + gfx.lastError());
                // Unlike a bad name or unreadable pixels, a failed write ends the whole export.
                // Files written before it stay in the folder.
                return;
            }
        }
    }
}

void scrExportRoom() {}

void objExporter::keyPressed(int key) {
    constexpr int kKeyE = 69, kKeyShift = 16;
    if (key == kKeyE && keyboard_check(kKeyShift)) scrExportRoom();
}

// ---- the gore sandbox

namespace {
constexpr int kSandboxW = 1200, kSandboxH = 768;

// The pointer with -n to n px added to x and, drawn apart, to y.
std::pair<double, double> near(double px, double py, double n) { return {px - n + random(2 * n), py - n + random(2 * n)}; }

void splats(double px, double py) {
    // Rounding gives 2, 3 or 4 splats, with 3 twice as likely as either end: draws from 2.5 up to
    // 3.5 all become 3.
    const int n = static_cast<int>(std::round(2 + random(2)));
    for (int i = 0; i < n; ++i) {
        const auto [sx, sy] = near(px, py, 7);
        world().create<objBloodSplat>(sx, sy);
    }
}

template <class T>
T* thrown(double x, double y, double dir, double speed) {
    T* p = world().create<T>(x, y);
    p->motion_set(dir, speed);
    // The picture is turned to the heading of the throw. The pointer is returned so that a caller
    // can adjust the new instance further, as the left button does with friction.
    p->image_angle = dir;
    return p;
}
}  // namespace

void objBulleter::create() {
    surf = surface_create(kSandboxW, kSandboxH);
    if (surface_exists(static_cast<int>(surf))) {
        surface_set_target(static_cast<int>(surf));
        // Cleared to full transparency so that only baked marks cover the room. The target must be
        // reset afterwards, or later drawing would land on this surface.
        draw_clear_alpha(c_black, 0);
        surface_reset_target();
    }
}

void objBulleter::destroy() {
    if (surface_exists(static_cast<int>(surf))) surface_free(static_cast<int>(surf));
}

void objBulleter::step() {
    const int s = static_cast<int>(surf);
    // Stamps at three times the room's scale, which draw undoes by showing the surface at a third.
    // A drop at (100, 50) is stamped at (300, 150) and appears at (100, 50) again. The 1200 by 768
    // surface therefore covers 400 by 256 room pixels, and marks beyond that are lost.
    auto bake = [s](Instance& p) {
        if (surface_exists(s)) {
            surface_set_target(s);
            draw_sprite_ext(p.sprite_index, p.image_index, p.x * 3, p.y * 3, p.image_xscale * 3, p.image_yscale * 3,
                            p.image_angle, p.image_blend, p.image_alpha);
            surface_reset_target();
        }
        // Happens with or without a surface, so settled gore does not pile up when no surface
        // could be made.
        p.instance_destroy();
    };
    for (objBloodDrop* d : world().all<objBloodDrop>())
        if (double(d->speed) == 0) bake(*d);
    for (objBloodSplat* d : world().all<objBloodSplat>())
        if (d->image_index >= 2) bake(*d);
}

void objBulleter::draw() {
    if (surface_exists(static_cast<int>(surf)))
        draw_surface_ext(static_cast<int>(surf), 0, 0, 1.0 / 3, 1.0 / 3, 0, c_white, 1);
}

void objBulleter::globalMousePressed(int button) {
    const double px = world().input().mouseRoomX, py = world().input().mouseRoomY;
    if (button == static_cast<int>(MouseButton::Right)) {
        // One heading rules the whole burst: drops spread up to 90 degrees to either side of it,
        // cuts fly the opposite way and guts stay within 20 degrees of it.
        const double d = random(360);
        for (int i = 0; i < 22; ++i) {
            const auto [bx, by] = near(px, py, 1);
            thrown<objBloodDrop>(bx, by, d - 90 + random(180), 1 + random(2));
        }
        for (int i = 0; i < 3; ++i) thrown<objBloodCut>(px, py, d - 180, 2 + random(1));
        splats(px, py);
        if (randomRoundsToTwo(3))
            for (int i = 0; i < 8; ++i) thrown<objGuts2>(px, py, d + 20 - random(40), 1 + random(1));
    } else if (button == static_cast<int>(MouseButton::Left)) {
        for (int i = 0; i < 18; ++i) thrown<objBloodDrop>(px, py, random(360), 2 + random(1));
        for (int i = 0; i < 6; ++i) {
            const auto [bx, by] = near(px, py, 2);
            // The heading runs from the pointer to the shifted starting point, so the smoke moves
            // outward from the click.
            thrown<objBloodSmoke>(bx, by, point_direction(px, py, bx, by), 2 + random(1));
        }
        const double d = random(360);
        for (int i = 0; i < 12; ++i) {
            const auto [bx, by] = near(px, py, 1);
            thrown<objBloodHit>(bx, by, d - 45 + random(90), 1 + random(2))->friction = 0.2;
        }
        splats(px, py);
        // The cast drops the fraction, so the draw picks one of four extras with equal chances; 3
        // falls to the last branch.
        const int extra = static_cast<int>(random(4));
        if (extra == 0) {
            for (int i = 0; i < 6; ++i) {
                const auto [bx, by] = near(px, py, 2);
                thrown<objBrains>(bx, by, point_direction(px, py, bx, by), 2 + random(1));
            }
        } else if (extra == 1) {
            const int n = random(2) < 1 ? 1 : 2;
            for (int i = 0; i < n; ++i) thrown<objBrainChunk2>(px, py, d - 10 + random(20), 1 + random(0.5));
        } else if (extra == 2) {
            for (int i = 0; i < 5; ++i) thrown<objSkinPiece2>(px, py, random(360), 1 + random(1));
        } else {
            for (int i = 0; i < 8; ++i) thrown<objGuts2>(px, py, 200 - random(40), 1 + random(1));
        }
    }
}

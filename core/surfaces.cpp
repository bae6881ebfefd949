#include "core/surfaces.hpp"

#include <algorithm>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"

using namespace vm;

VM_REGISTER(objSurfacer)
VM_REGISTER(objSurfaceReturn)

namespace {

// The size the title makes the layers at: three times its 640 by 480 room.
constexpr int kTitleLayerW = 1920, kTitleLayerH = 1440;
constexpr double kFrozenDepth = 4;


int emptyGrey() { return vm::make_colour_hsv(0, 0, 2); }

void clearSurface(int s, int colour) {
    if (!surface_exists(s) || !surface_set_target(s)) return;
    draw_clear_alpha(colour, 0);
    surface_alpha();
    surface_reset_target();
}

void freeSurface(int& s) {
    if (surface_exists(s)) surface_free(s);
    s = -1;
}

// A layer at three times the room's size.
int makeLayer() {
    return surface_create(static_cast<int>(room_width() * 3), static_cast<int>(room_height() * 3));
}

void deleteFrozenSprites() {
    for (auto& [room, sprite] : global.surfacesprite)
        if (sprite_exists(sprite)) sprite_delete(sprite);
    global.surfacesprite.clear();
    global.surfacesprites = 0;
}

bool isLayerSized(int s) {
    return surface_get_width(s) == static_cast<int>(room_width() * 3) &&
           surface_get_height(s) == static_cast<int>(room_height() * 3);
}

}  // namespace

void addToSurface(Instance& decal, int surface, bool shadow) {
    if (global.surfaces == 1 && surface_exists(surface) && surface_set_target(surface)) {
        const double xs = decal.image_xscale * 3, ys = decal.image_yscale * 3;
        if (shadow)
            draw_sprite_ext(decal.sprite_index, decal.image_index, decal.x * 3 + 3, decal.y * 3 + 3, xs, ys,
                            decal.image_angle, c_black, 0.5);
        draw_sprite_ext(decal.sprite_index, decal.image_index, decal.x * 3, decal.y * 3, xs, ys, decal.image_angle,
                        decal.image_blend, decal.image_alpha);
        surface_reset_target();
        for (objSurfacer* s : world().all<objSurfacer>()) s->save = 1;
    }
    decal.instance_destroy();
}

void scrFreeSurfaces() {
    freeSurface(global.surf1);
    freeSurface(global.surf2);
    freeSurface(global.surf3);
    global.surf1 = surface_create(static_cast<int>(room_width()), static_cast<int>(room_height()));
    global.surf2 = surface_create(kTitleLayerW, kTitleLayerH);
    global.surf3 = surface_create(kTitleLayerW, kTitleLayerH);
    for (int s : {global.surf1, global.surf2, global.surf3}) clearSurface(s, emptyGrey());
    deleteFrozenSprites();
}

void freeSurfacesForLoad() {
    freeSurface(global.surf1);
    freeSurface(global.surf2);
    freeSurface(global.surf3);
}

void scrMakeMenuSurfaces() {
    freeSurfacesForLoad();
    global.surf1 = surface_create(static_cast<int>(room_width()), static_cast<int>(room_height()) + 64);
    global.surf2 = surface_create(kTitleLayerW, kTitleLayerH);
    global.surf3 = surface_create(kTitleLayerW, kTitleLayerH);
    for (int s : {global.surf1, global.surf2, global.surf3}) clearSurface(s, c_black);
}

void scrResetSurfaces() {
    for (int s : {global.surf1, global.surf2, global.surf3}) clearSurface(s, emptyGrey());
}

SpriteId scrSaveSurface() {
    const int lower = global.surf3;
    if (!surface_exists(lower)) return noSprite;
    if (surface_exists(global.surf2) && surface_set_target(lower)) {
        draw_surface(global.surf2, 0, 0);
        surface_reset_target();
    }
    const int w = surface_get_width(lower), h = surface_get_height(lower);

    // A room frozen before (a persistent room left again) keeps one image: the earlier one goes under the
    // new layers, and both its sprite and its instance make way for the new one.
    std::vector<objSurfaceReturn*> earlier;
    for (objSurfaceReturn* r : world().all<objSurfaceReturn>()) earlier.push_back(r);
    int source = lower, joined = -1;
    if (!earlier.empty() && (joined = surface_create(w, h)) >= 0 && surface_set_target(joined)) {
        draw_clear_alpha(c_white, 0);
        for (objSurfaceReturn* r : earlier) draw_sprite(r->sprite_index, 0, 0, 0);
        draw_surface(lower, 0, 0);
        surface_reset_target();
        source = joined;
    }
    const SpriteId frozen = sprite_create_from_surface(source, 0, 0, w, h, 0, 0);
    if (joined >= 0) surface_free(joined);
    for (objSurfaceReturn* r : earlier) r->instance_destroy();

    const RoomId here = room();
    auto& list = global.surfacesprite;
    for (auto& [r, s] : list)
        if (r == here && sprite_exists(s)) sprite_delete(s);
    list.erase(std::remove_if(list.begin(), list.end(), [here](const auto& e) { return e.first == here; }),
               list.end());
    if (frozen.valid()) list.emplace_back(here, frozen);
    global.surfacesprites = static_cast<double>(list.size());
    return frozen;
}

void realcleanmem() {
    if (sprite_exists(global.sprite)) sprite_delete(global.sprite);
    freeSurfacesForLoad();
    deleteFrozenSprites();
}

void scrSurfaceTiles() {}
void scrSaveTiles() {}

// ---- objSurfacer

void objSurfacer::create() {
    depth = kFloorLayerDepth;
    if (surface_exists(global.surf2)) {
        surface_free(global.surf2);
        global.surf2 = makeLayer();
    }
    if (surface_exists(global.surf3)) {
        surface_free(global.surf3);
        global.surf3 = makeLayer();
    }
    clearSurface(global.surf2, emptyGrey());
    clearSurface(global.surf3, emptyGrey());
    save = 0;
    surf2 = surf3 = 1;
}

void countExposure() { global.exposure += 1; }

// The enemies count themselves in their steps, which may come before or after any payer's; the multiplier
// changes only here, between frames.
void objSurfacer::beginStep() {
    global.factor = 1 + global.exposure;
    global.exposure = 0;
}

void objSurfacer::step() {
    // A layer lost by the display, or freed by a load, comes back empty.
    if (!surface_exists(global.surf2)) {
        global.surf2 = makeLayer();
        clearSurface(global.surf2, emptyGrey());
    }
    if (!surface_exists(global.surf3)) {
        global.surf3 = makeLayer();
        clearSurface(global.surf3, emptyGrey());
    }
}

void objSurfacer::draw() {
    if (global.surfaces != 1) return;
    if (surf3 == 1 && surface_exists(global.surf3))
        draw_surface_ext(global.surf3, 0, 0, 1.0 / 3, 1.0 / 3, 0, c_white, 1);
    if (surf2 == 1 && surface_exists(global.surf2))
        draw_surface_ext(global.surf2, 0, 0, 1.0 / 3, 1.0 / 3, 0, c_white, 1);
}

void objSurfacer::roomEnd() {
    if (global.surfaces != 1) return;
    if (surface_exists(global.surf2) && surface_exists(global.surf3) && save == 1) {
        // A pool still spreading is baked at its full size.
        for (objBloodPool* p : world().all<objBloodPool>()) {
                p->image_index = std::max(0, sprite_get_number(p->sprite_index) - 1);
                addToSurface(*p, global.surf3, true);
            }
        for (objDeadBody* b : world().all<objDeadBody>()) addToSurface(*b, global.surf2, true);
        if (const SpriteId frozen = scrSaveSurface(); frozen.valid()) {
            auto* r = world().create<objSurfaceReturn>(0, 0);
            r->depth = kFrozenDepth;
            r->image_xscale = r->image_yscale = 1.0 / 3;
            r->sprite_index = frozen;
            r->image_speed = 0;
        }
    }
    freeSurface(global.surf3);
    clearSurface(global.surf2, emptyGrey());
}

void objSurfacer::roomStart() {
    // The enemies of the room left behind expose nobody here.
    global.factor = 1;
    global.exposure = 0;
    freeSurface(global.surf3);
    global.surf3 = makeLayer();
    clearSurface(global.surf3, c_white);
    // The upper layer was emptied at the last room end; one made for a room of another size would clip
    // what is baked beyond it, so it is made again at this room's size.
    if (surface_exists(global.surf2) && !isLayerSized(global.surf2)) {
        surface_free(global.surf2);
        global.surf2 = makeLayer();
        clearSurface(global.surf2, emptyGrey());
    }
    if (global.surfaces == 1) scrSurfaceTiles();
}

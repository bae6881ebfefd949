// The floor surfaces on which settled corpses and blood are baked, so that a floor can hold the gore of a
// whole level without keeping an instance for every splat. The two floor layers hold three surface pixels
// per room pixel and are drawn back at one third.
#pragma once

#include <utility>
#include <vector>

#include "engine/globals.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

struct SurfaceGlobals {
    double surfaces = 1;  // 1 bake decals into the floor; 0 keep them as instances and draw no floor layers
    int surf1 = -1;       // scratch surface of menus and overlays
    int surf2 = -1;       // upper floor layer: corpses, body parts, splats
    int surf3 = -1;       // lower floor layer: pools, drops, flat decals
    double surfacesprites = 0;  // entries in surfacesprite
    VM_GLOBALS(SurfaceGlobals, surfaces, surf1, surf2, surf3, surfacesprites)
    // The sprites frozen from the floor layers, each with the room it was frozen in: at most one per room.
    std::vector<std::pair<vm::RoomId, vm::SpriteId>> surfacesprite;
    // Alerted armed enemies counted so far in this frame's steps; `global.factor` takes the whole count at
    // the next frame's begin step.
    double exposure = 0;
};

// Counts one alerted armed enemy towards the exposure multiplier of the next frame.
void countExposure();

// Bakes `decal` (its sprite, frame, scale, angle, colour and alpha) into `surface` and destroys it; with
// `shadow` a black copy at half alpha goes under it. When baking is off or the surface does not exist, the
// decal is only destroyed.
void addToSurface(vm::Instance& decal, int surface, bool shadow);
// Frees all three surfaces and makes them anew and empty at the title's size, and deletes every frozen
// floor sprite, so that a level starts with clean floors.
void scrFreeSurfaces();
// Frees the three surfaces and makes them anew, cleared to transparent black, at the menus' sizes: the
// scratch surface the room's size plus 64 rows, the floor layers 1920 × 1440. Frozen floors stay.
void scrMakeMenuSurfaces();
// Clears each surface that exists, for a reload of the room.
void scrResetSurfaces();
// Frees the three surfaces and keeps every frozen floor image: what a snapshot load does, so that the
// frozen floors it restores still have their sprites. The surfacer's next step makes the layers again.
void freeSurfacesForLoad();
// Freezes the floor of the room in play (the upper layer over the lower one, over the room's earlier frozen
// image) into a sprite, which replaces the room's earlier one; none when the lower layer does not exist.
vm::SpriteId scrSaveSurface();
// Frees the surfaces, the pause screenshot sprite and the frozen floor images of every room.
void realcleanmem();
// Hooks where the floor layers are rebuilt; there are no floor tiles to put back.
void scrSurfaceTiles();
void scrSaveTiles();

// The depth the floor layers draw at: under every live thing (blood pools lie deepest, at 8) and over the
// background gradient, which rooms place deeper still.
inline constexpr double kFloorLayerDepth = 100;

// The manager of the floor layers, one per gameplay room. It also sets the exposure multiplier at the start
// of every frame to one plus the enemies counted in the frame before, so that every payer of a frame reads
// one whole count whether it steps before the enemies or after them.
struct objSurfacer : vm::Instance {
    VM_CLASS(objSurfacer, vm::Instance)
    double save = 0;  // 1 once anything has been baked since this surfacer was made
    double surf2 = 1, surf3 = 1;  // draw that layer
    VM_FIELDS(save, surf2, surf3)
    void create() override;
    void beginStep() override;
    void step() override;
    void draw() override;
    void roomEnd() override;
    void roomStart() override;
};

// A frozen floor image, drawn under the world when its room is entered again.
struct objSurfaceReturn : vm::Instance {
    VM_CLASS(objSurfaceReturn, vm::Instance)
};

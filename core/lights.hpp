// Lights: coloured discs that the dark overlays draw. A light eases toward the strength it is told to take,
// so scenes and conversations light a speaker or a room by setting `targetstrength`. The overlays that draw
// them are not built yet; the lights already keep their state.
#pragma once

#include "engine/object.hpp"

struct objLight : vm::Instance {
    VM_CLASS(objLight, vm::Instance)
    int color = 0xFFFFFF;       // packed colour, blue in the high byte
    double radius = 64;
    double targetstrength = 0;  // 1 lit, 0 dark
    double strength = 0;        // moves 0.05 a frame toward targetstrength
    VM_FIELDS(color, radius, targetstrength, strength)
    void create() override;
    void step() override;
    void draw() override {}
};

// What the room controllers ask of the player (the lock-on cursor, drawing a player carried into the next
// room, the start powers of a mask put back on after a reload), and, at the end, STAND-INS for scripts of
// other owners that the player calls before they are built: each does the least, or nothing, until its
// owner replaces it.
#pragma once

struct objEffector;
struct objPlayer;

// The cursor colours of the lock-on: white and additive, red and normal while a target is locked.
void scrLockInEffectInit(objEffector& self);
void scrLockInEffectStep(objEffector& self);
// Draws every carried player (persistent while an exit takes it on) above the fade wash, in view space.
void scrDrawPlayer();
// Gives the player the start powers of the worn mask.
void scrGetMaskPowers(objPlayer& self);

// The floor surfaces on which corpses and blood are baked.
#pragma once

// Frees the three surfaces; they are made again when next needed.
void scrFreeSurfaces();
// Clears the floor layers for a reload of the room.
void scrResetSurfaces();
// Frees the surfaces, the pause screenshot sprite and the frozen floor images of every room.
void realcleanmem();

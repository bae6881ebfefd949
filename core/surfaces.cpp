#include "core/surfaces.hpp"

// Nothing to free until the floor surfaces are built.
void scrFreeSurfaces() {}
void scrResetSurfaces() {}
void realcleanmem() {}

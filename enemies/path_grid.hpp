// The path grid the enemies plan their routes on.
#pragma once

#include "engine/path.hpp"

struct PathGridGlobals {
    vm::MpGrid grid;  // 16-pixel cells over the room, built at room start; not part of a snapshot
};

// Builds a new grid over the whole room: the cells that walls, windows, glass, furniture and the big props
// cover are blocked, and so are those of the doors locked at this moment.
void scrInitPathFinding();

// The global values of the game: one object, `global`, joining the families that each subsystem owns.
// A family lives in its owner's folder; add it to the list below and bind it in globals.cpp.
#pragma once

#include "core/core_globals.hpp"
#include "core/snapshot.hpp"

struct Globals : CoreGlobals, SnapshotGlobals {};

extern Globals global;

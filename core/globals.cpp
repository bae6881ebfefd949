#include "core/globals.hpp"

Globals global;

VM_BIND_GLOBALS(global, CoreGlobals)
VM_BIND_GLOBALS(global, SnapshotGlobals)

/*
 * Defines the one `global` object that the subsystems share and binds its families of values, one
 * line for each bound family.
 */
#include "core/globals.hpp"

Globals global;

// The second argument must be a base struct of Globals, since the binding works on that part of
// `global`.
VM_BIND_GLOBALS(global, CoreGlobals)
VM_BIND_GLOBALS(global, ControlsGlobals)
VM_BIND_GLOBALS(global, SnapshotGlobals)
VM_BIND_GLOBALS(global, PlayerGlobals)
VM_BIND_GLOBALS(global, ScoreGlobals)
VM_BIND_GLOBALS(global, CombatGlobals)
VM_BIND_GLOBALS(global, EffectorGlobals)
VM_BIND_GLOBALS(global, SurfaceGlobals)
VM_BIND_GLOBALS(global, LevelGlobals)
VM_BIND_GLOBALS(global, UsedItemGlobals)
VM_BIND_GLOBALS(global, ProgressGlobals)
VM_BIND_GLOBALS(global, EnemyGlobals)
VM_BIND_GLOBALS(global, TextGlobals)
VM_BIND_GLOBALS(global, MusicGlobals)
VM_BIND_GLOBALS(global, StoreGlobals)
VM_BIND_GLOBALS(global, MenuGlobals)
VM_BIND_GLOBALS(global, ChapterEndGlobals)
VM_BIND_GLOBALS(global, CollectibleGlobals)

// The global values of the game: one object, `global`, joining the families that each subsystem owns.
// A family lives in its owner's folder; add it to the list below and bind it in globals.cpp.
#pragma once

#include "combat/combat_globals.hpp"
#include "controls/controls_globals.hpp"
#include "core/core_globals.hpp"
#include "core/effector_globals.hpp"
#include "core/music.hpp"
#include "core/store_platform.hpp"
#include "core/snapshot.hpp"
#include "core/menu_globals.hpp"
#include "core/surfaces.hpp"
#include "enemies/enemy_globals.hpp"
#include "enemies/path_grid.hpp"
#include "levels/level_globals.hpp"
#include "player/player_globals.hpp"
#include "progression/collectible_globals.hpp"
#include "progression/score_globals.hpp"
#include "progression/progress_files.hpp"
#include "text/language.hpp"

struct Globals : CoreGlobals, ControlsGlobals, SnapshotGlobals, PlayerGlobals, ScoreGlobals, CombatGlobals,
                 EffectorGlobals, SurfaceGlobals, LevelGlobals, UsedItemGlobals, ProgressGlobals,
                 PathGridGlobals, EnemyGlobals, TextGlobals, MusicGlobals, StoreGlobals, MenuGlobals,
                 ChapterEndGlobals, CollectibleGlobals {};

extern Globals global;

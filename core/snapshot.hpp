// Snapshots: the checkpoint slot "tempsave.sav" and the level-restart slot "restart.dat". A snapshot holds the
// room and view, the globals of the moment of the save and the room's instances four frames later.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/globals.hpp"
#include "engine/value.hpp"

struct SnapshotGlobals {
    double loaded = 0;           // 1 from a checkpoint load until the room controller's post-load block
    double after_game_load = 0;  // 1 from a load until the touch controller's next step
    double maskload = 0;         // 1 in the snapshot the mask menu takes
    vm::RoomId room;             // the room read from a slot file
    VM_GLOBALS(SnapshotGlobals, loaded, after_game_load, maskload, room)
    // Every room entered since the last title card with the persistence it had, appended at each room start;
    // the level restart replays them. Not part of the globals snapshot.
    std::vector<std::pair<vm::RoomId, bool>> rooms;
};

inline constexpr const char* kCheckpointSlot = "tempsave.sav";
inline constexpr const char* kRestartSlot = "restart.dat";

void custom_game_save(const std::string& slot);
// Returns false, changing nothing, when the slot's files are missing, damaged or name what the game lacks;
// the caller then restarts the room instead.
bool custom_game_load(const std::string& slot);
void scrCheckpoint();
// The checkpoint a scene takes whatever stands in the room: the snapshot flags raised around the save (so a
// reload knows itself), the touch fingers left out of it; both flags are 0 afterwards.
void scrSceneCheckpoint();

// The four halves. The instance half of a save is written four frames after the call.
void save_globals_data(const std::string& slot);
bool load_globals_data(const std::string& slot);
void save_instances_data(const std::string& slot);
bool load_instances_data(const std::string& slot);

// True while a checkpoint load runs creation handlers again on restored instances: handlers whose effects
// must happen once per life of an instance (statistics, achievements, spawned decorations) skip them then.
bool snapshot_restoring();
// Forgets the snapshot state of the run (the save mark, a restore under way), for a new run.
void snapshot_reset();

// Whether a global of this name is kept out of the globals snapshot.
bool snapshot_excludes_global(const std::string& name);

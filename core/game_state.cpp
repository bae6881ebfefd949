#include "core/game_state.hpp"

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/snapshot.hpp"
#include "core/store_platform.hpp"
#include "engine/world.hpp"

void resetGameState() {
    global = Globals{};
    store_platform() = {};
    sxeasy_stop();
    sxeasy_setVolume(1);
    snapshot_reset();
}

namespace {
[[maybe_unused]] const bool registered = (vm::on_run_restart(resetGameState), true);
}  // namespace

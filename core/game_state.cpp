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
void restartRun() {
    // Touch, once switched on, stays on until the program ends.
    const double touch = global.obj853_destroy;
    resetGameState();
    global.obj853_destroy = touch;
}
[[maybe_unused]] const bool registered = (vm::on_run_restart(restartRun), true);
}  // namespace

// The room code of the chapters' start rooms: the room's task starts undone.
#include "core/globals.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

namespace {

void startRoom() {
    global.done = 0;
    global.phone = 0;
    global.package = 0;
    global.sequence = vm::room();
}

[[maybe_unused]] const bool registered = [] {
    vm::register_room_code("rmSequence1", startRoom);
    return true;
}();

}  // namespace

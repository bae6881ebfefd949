// Room layout text: any bytes are a layout or a RoomFileError, nothing else. A layout places only kinds
// that can run here, within the room and the cap.
#include "engine/room_file.hpp"
#include "fuzz/harness.hpp"

namespace {
std::unique_ptr<vm::World> g_world;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    fuzz::world(g_world, "room");  // object types and asset names for the settings
    try {
        vm::RoomLayout l = vm::parseRoomLayout(std::string(fuzz::bytes(data, size)), "fuzz.room");
        for (const auto& p : l.instances) {
            if (!vm::position_in_room(p.x, p.y, l.width, l.height)) __builtin_trap();
            const vm::TypeInfo* t = vm::findType(p.type);
            if (!t || !vm::unbuilt_need(*t).empty()) __builtin_trap();
        }
        if (l.instances.size() > vm::kMaxPlacedInstances) __builtin_trap();
    } catch (const vm::RoomFileError&) {
    }
    return 0;
}

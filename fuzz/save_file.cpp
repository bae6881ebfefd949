// Save-area files as a player's disk may hold them. The first byte picks the file; the rest is its contents.
// The checkpoint files are damaged one at a time beside two good ones, then loaded and played for a few
// frames, so that what a damaged snapshot leaves in the world is exercised too.
#include <fstream>
#include <optional>

#include "controls/controls.hpp"
#include "controls/touch_layout.hpp"
#include "core/snapshot.hpp"
#include "engine/assets.hpp"
#include "fuzz/harness.hpp"

namespace {

std::unique_ptr<vm::World> g_world;
struct Good {
    std::string slot, globals, instances;
};
std::optional<Good> g_good;

std::string slurp(const std::filesystem::path& p) {
    auto r = vm::read_outside_file(p);
    return r ? *r : std::string();
}

void put(const std::filesystem::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

vm::World& ready() {
    const bool fresh = !g_world || g_world->ended();
    vm::World& w = fuzz::world(g_world, "save");
    if (fresh) {
        w.start(vm::assets().findRoom("rmDevFloor"));
        w.run(30);
        custom_game_save(kCheckpointSlot);
        w.run(5);
        const auto& root = w.saveArea().root();
        if (!g_good)
            g_good = Good{slurp(root / kCheckpointSlot), slurp(root / "globals1.json"), slurp(root / "instances1.json")};
    }
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (size == 0) return 0;
    vm::World& w = ready();
    const auto& root = w.saveArea().root();
    const std::string_view body = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
        case 1:
        case 2: {
            put(root / kCheckpointSlot, g_good->slot);
            put(root / "globals1.json", g_good->globals);
            put(root / "instances1.json", g_good->instances);
            static const char* const kNames[] = {kCheckpointSlot, "globals1.json", "instances1.json"};
            put(root / kNames[data[0] % 5], body);
            custom_game_load(kCheckpointSlot);
            w.run(6);
            break;
        }
        case 3:
            put(root / std::string(kTouchLayoutFile), body);
            loadTouchLayout();
            break;
        case 4:
            put(root / "keyboard.dat", body);
            scrLoadKeys();
            break;
    }
    return 0;
}

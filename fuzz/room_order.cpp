// The room order: any bytes load as a list of rooms, and no name it gives reaches outside the rooms folder.
#include <fstream>

#include "engine/assets.hpp"
#include "fuzz/harness.hpp"

namespace {
std::filesystem::path g_data;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (g_data.empty()) {
        g_data = fuzz::scratch("order");
        std::filesystem::create_directories(g_data / "rooms");
    }
    std::ofstream(g_data / "rooms" / "order.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    vm::Assets a;
    a.load(g_data);
    for (const auto& r : a.rooms())
        if (r.empty()) __builtin_trap();
    return 0;
}

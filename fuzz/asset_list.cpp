// Asset lists: the input is one sprite list, one sound list or the font list (by its first byte) in a
// data folder that is otherwise empty. Loading reports what is wrong and never throws.
#include <fstream>

#include "engine/assets.hpp"
#include "fuzz/harness.hpp"

namespace {
std::filesystem::path g_data;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (g_data.empty()) {
        g_data = fuzz::scratch("assets");
        for (const char* d : {"sprites", "sounds", "fonts", "rooms"}) std::filesystem::create_directories(g_data / d);
        std::ofstream(g_data / "rooms" / "order.txt") << "rmOne\n";
    }
    if (size == 0) return 0;
    static const char* const kFiles[] = {"sprites/fuzz.json", "sounds/fuzz.json", "fonts/fonts.json"};
    for (const char* f : kFiles) std::filesystem::remove(g_data / f);
    std::ofstream(g_data / kFiles[data[0] % 3], std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    vm::Assets a;
    a.load(g_data);
    for (const auto& s : a.sprites())
        if (s.frames < 1 || s.width < 1 || s.height < 1) __builtin_trap();
    return 0;
}

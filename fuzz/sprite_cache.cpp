// The painted sprites kept in the save area ("sprites.cache"): any bytes are a cache or a reason, given, to
// paint every sprite afresh; nothing else (a crash, a read past the end, an allocation beyond the file).
// With an odd first byte the rest is sealed with its own check, so that damage past the check is read too.
#include <cstring>
#include <string>

#include "engine/backend/sdl/sprite_cache.hpp"
#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (size == 0) return 0;
    std::string bytes(fuzz::bytes(data + 1, size - 1));
    if (data[0] % 2 == 1) {
        const std::uint64_t check = vm::SpriteSheetCache::checksumOf(bytes);
        bytes.append(reinterpret_cast<const char*>(&check), sizeof check);
    }
    vm::SpriteSheetCache cache(nullptr);
    std::string why;
    if (!cache.parse(bytes, why) && why.empty()) __builtin_trap();
    return 0;
}

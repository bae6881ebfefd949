// The painted sprites kept in the save area ("sprites.cache"): any bytes are a cache or a reason, given, to
// paint every sprite afresh; nothing else (a crash, a read past the end, an allocation beyond the file).
#include <string>

#include "engine/backend/sdl/sprite_cache.hpp"
#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    vm::SpriteSheetCache cache(nullptr);
    std::string why;
    if (!cache.parse(std::string(fuzz::bytes(data, size)), why) && why.empty()) __builtin_trap();
    return 0;
}

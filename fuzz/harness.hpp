// Shared by the fuzz targets: one headless world for the whole run, on the game's own data and a save area
// of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/log.hpp"
#include "engine/world.hpp"

namespace fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::filesystem::path scratch(const char* what) {
    auto p = std::filesystem::temp_directory_path() / ("velmora-fuzz-" + std::string(what) + "-" +
                                                       std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

// Messages about damaged input are expected by the thousand; they are not printed.
inline void quiet() {
    vm::set_log_sink([](const std::string&) {});
}

// The world, made anew when the game has ended.
inline vm::World& world(std::unique_ptr<vm::World>& w, const char* what) {
    if (!w || w->ended()) {
        w.reset();
        w = std::make_unique<vm::World>(vm::World::Config{.dataDir = VELMORA_DATA_DIR, .saveDir = scratch(what), .seed = 7});
    }
    return *w;
}

}  // namespace fuzz

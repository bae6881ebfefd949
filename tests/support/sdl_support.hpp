// For the picture tests on the real SDL backend: one backend for the whole test program, and screenshots
// read back as pixels. Such tests need a display (run under xvfb-run) and skip without one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.hpp"

namespace vm::test {

// The program's one SDL backend, made hidden on the opengl renderer at first use; null, with the reason in
// `why`, when no display can be opened. It is never shut down: SDL, the GL driver and D-Bus free some of
// their memory only as they are unloaded, which the sanitizer builds' leak checker would report as ours.
SdlBackend* shared_sdl_backend(std::string& why);

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    struct Px {
        int r, g, b;
        bool operator==(const Px&) const = default;
    };
    Px at(int x, int y) const {
        const auto* p = &rgb[(std::size_t(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Pixels in the box whose colour is within `tol` of (r, g, b).
    int count(int x0, int y0, int x1, int y1, int r, int g, int b, int tol) const;
};

// A BMP file as RGB rows; empty when it cannot be read.
Shot read_bmp(const std::filesystem::path& file);

}  // namespace vm::test

// Skips the test when there is no display or the renderer lacks the custom blend modes.
#define VM_NEED_SDL_BACKEND(var)                                                                      \
    std::string var##_why_;                                                                          \
    ::vm::SdlBackend* var = ::vm::test::shared_sdl_backend(var##_why_);                              \
    if (!var) GTEST_SKIP() << "no display for the SDL backend (" << var##_why_ << "); run under xvfb-run"; \
    if (!var->sdlRenderer().customBlend()) GTEST_SKIP() << "this renderer has no custom blend modes";   \
    var->renderer().state = ::vm::DrawState{}

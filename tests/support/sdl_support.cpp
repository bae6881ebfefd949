/*
 * Shares one hidden backend among the picture tests and turns BMP screenshots into packed RGB
 * pixels that can be counted by colour. Failures come back as values, a null backend with its
 * reason or an empty Shot, so a test can skip or check.
 */
#include "tests/support/sdl_support.hpp"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

// For the sanitizer builds' leak checker: D-Bus, which SDL opens, keeps a buffer it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace vm::test {

SdlBackend* shared_sdl_backend(std::string& why) {
    static SdlBackend* backend = nullptr;
    static std::string reason;
    static bool tried = false;
    // The flag is set before the attempt, so a failed opening is not tried again: later calls get
    // null and the same stored reason.
    if (!tried) {
        tried = true;
        try {
            backend = new SdlBackend(SdlOptions{.title = "picture test", .hidden = true, .renderDriver = "opengl",
                                                .audio = false});
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    why = reason;
    return backend;
}

int Shot::count(int x0, int y0, int x1, int y1, int r, int g, int b, int tol) const {
    int n = 0;
    // The box excludes x1 and y1 and is clipped to the picture: with w 10, x0 -2 and x1 12 visit
    // columns 0 to 9.
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const Px p = at(x, y);
            n += std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
        }
    return n;
}

Shot read_bmp(const std::filesystem::path& file) {
    Shot s;
    SDL_Surface* raw = SDL_LoadBMP(file.string().c_str());
    if (!raw) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!c) return s;
    s.w = c->w;
    s.h = c->h;
    s.rgb.resize(std::size_t(s.w) * s.h * 3);
    // Rows are copied one by one because a surface row may be padded: 3 pixels fill 9 bytes, but
    // the pitch may be 12.
    for (int y = 0; y < s.h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(c->pixels) + std::size_t(y) * c->pitch, std::size_t(s.w) * 3,
                    &s.rgb[std::size_t(y) * s.w * 3]);
    SDL_FreeSurface(c);
    return s;
}

}  // namespace vm::test

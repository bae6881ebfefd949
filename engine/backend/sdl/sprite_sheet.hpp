// A sprite's frames laid out in one texture's pixels (premultiplied, a clear border round each frame) and
// kept packed with zlib: the texture is made from them when a room needs the sprite and let go once a room
// passes without it, so the packed sheet, some thirty times smaller, is all a sprite costs between uses.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/sprite_paint.hpp"

namespace vm {

// Memory that starts clear without being written: the pages of a large sheet stay the system's zeroed ones
// until something is put in them, and a floor's picture, mostly clear, is unpacked without touching most.
template <class T>
struct ClearAllocator {
    using value_type = T;
    ClearAllocator() = default;
    template <class U>
    ClearAllocator(const ClearAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    void construct(U*) {}  // clear already
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    bool operator==(const ClearAllocator&) const = default;
};
using SheetPixels = std::vector<std::uint8_t, ClearAllocator<std::uint8_t>>;

struct PackedSheet {
    int texW = 0, texH = 0, cols = 1, cellW = 1, cellH = 1;
    std::string bytes;  // zlib; empty: no frames, or too big for one texture
    // The bytes hold the runs of clear pixels left out and the rest between them, not every pixel: a
    // picture of a floor read back at run time is mostly clear, and packs and unpacks a few times faster.
    bool runs = false;
    bool empty() const { return bytes.empty(); }
};

// Lays the frames out in rows of at most maxSide pixels. Empty when there are no frames or they do not fit
// in maxSide by maxSide.
PackedSheet pack_sheet(const std::vector<Image>& frames, int maxSide);
// One frame of w by h already laid out as pack_sheet lays out one: premultiplied, in a clear border; packed
// in runs.
PackedSheet pack_frame(const std::vector<std::uint8_t>& sheet, int w, int h);
// Whether the sheet lays out frames of w by h as pack_sheet does, within maxSide: one read from a file must,
// to be drawn.
bool sheet_fits(const PackedSheet& sheet, int frames, int w, int h, int maxSide);
// The most bytes the sheet of frames of w by h can pack to, in any layout.
std::size_t packed_bound(int frames, int w, int h);
// The sheet's RGBA pixels, texW by texH; empty if the bytes are damaged.
SheetPixels unpack_sheet(const PackedSheet& sheet);

}  // namespace vm

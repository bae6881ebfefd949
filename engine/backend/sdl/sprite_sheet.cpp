/*
 * Packs frames into a compressed texture and unpacks them again. pack_sheet lays the frames out in
 * a grid, multiplies colours by alpha and deflates the whole grid; pack_frame takes one finished
 * cell and stores it as runs before deflating. The runs flag tells unpack_sheet which form it
 * holds. Failures come back as empty bytes or pixels, not as exceptions, so callers must check for
 * them. sheet_fits tests the layout alone, and only unpacking shows whether the bytes are sound.
 */
#include "engine/backend/sdl/sprite_sheet.hpp"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace vm {

namespace {

// Rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves the
// colour as it is and alpha 0 makes it 0.
std::uint8_t premul(std::uint8_t c, std::uint8_t a) { return std::uint8_t((c * a + 127) / 255); }

// The fastest level: the sheets are mostly clear and flat colour, which it packs as well as the best.
std::string deflated(const std::vector<std::uint8_t>& px) {
    std::string out;
    // The buffer starts at zlib's worst case; compress2 then sets size to the length really used.
    uLongf size = compressBound(uLong(px.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, px.data(), uLong(px.size()), 1) != Z_OK) return {};
    out.resize(size);
    out.shrink_to_fit();
    return out;
}

bool inflated(const char* in, std::size_t n, std::uint8_t* out, std::size_t size) {
    uLongf got = uLongf(size);
    // Data that inflates to fewer bytes than expected is refused as well; more would not fit and
    // fails in uncompress.
    return n > 0 && uncompress(out, &got, reinterpret_cast<const Bytef*>(in), uLong(n)) == Z_OK && got == size;
}

// A run is the count of clear pixels, the count of pixels kept after them, and those pixels; the runs are
// deflated after the count of their bytes.
void putCount(std::vector<std::uint8_t>& out, std::uint32_t n) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(&out[at], &n, 4);
}

std::string packRuns(const std::vector<std::uint8_t>& px) {
    std::vector<std::uint8_t> runs;
    const std::size_t n = px.size() / 4;
    // Clear means all four bytes are zero. A pixel with alpha 0 but some colour is kept.
    const auto clear = [&](std::size_t i) {
        std::uint32_t v;
        std::memcpy(&v, &px[i * 4], 4);
        return v == 0;
    };
    // Every turn consumes at least one pixel. Three clear, two solid and one clear pixel become
    // the counts 3 and 2, two pixels, then the counts 1 and 0.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && clear(j)) ++j;
        std::size_t k = j;
        while (k < n && !clear(k)) ++k;
        putCount(runs, std::uint32_t(j - i));
        putCount(runs, std::uint32_t(k - j));
        runs.insert(runs.end(), px.begin() + long(j * 4), px.begin() + long(k * 4));
        i = k;
    }
    // The runs' length goes in front uncompressed, since unpackRuns needs it to size its buffer
    // before inflating.
    std::string out(8, '\0');
    const std::uint64_t size = runs.size();
    std::memcpy(out.data(), &size, 8);
    const std::string packed = deflated(runs);
    if (packed.empty()) return {};
    return out + packed;
}

bool unpackRuns(const std::string& bytes, SheetPixels& px) {
    std::uint64_t size = 0;
    if (bytes.size() < 8) return false;
    std::memcpy(&size, bytes.data(), 8);
    // Tested before the buffer is made, so that a damaged length cannot ask for a huge one.
    if (size > px.size() * 2 + 16) return false;  // more than every pixel in runs of one: damaged
    SheetPixels runs(size);
    if (!inflated(bytes.data() + 8, bytes.size() - 8, runs.data(), runs.size())) return false;
    std::size_t at = 0, pixel = 0;
    const std::size_t n = px.size() / 4;
    while (at < runs.size()) {
        std::uint32_t skip, keep;
        if (runs.size() - at < 8) return false;
        std::memcpy(&skip, &runs[at], 4);
        std::memcpy(&keep, &runs[at + 4], 4);
        at += 8;
        // Comparing against what remains, not adding first, keeps large counts from overflowing;
        // pixel never exceeds n.
        if (skip > n - pixel || keep > n - pixel - skip || runs.size() - at < std::size_t(keep) * 4) return false;
        // Skipped pixels are not written and keep what px held on entry.
        pixel += skip;
        std::memcpy(&px[pixel * 4], &runs[at], std::size_t(keep) * 4);
        pixel += keep;
        at += std::size_t(keep) * 4;
    }
    return pixel == n;
}

}  // namespace

PackedSheet pack_sheet(const std::vector<Image>& frames, int maxSide) {
    PackedSheet p;
    if (frames.empty()) return p;
    const int w = frames[0].w, h = frames[0].h, n = int(frames.size());
    p.cellW = w + 2;  // a clear border keeps filtering from bleeding between frames
    p.cellH = h + 2;
    // At least one column, even when a cell is wider than maxSide, keeps the division below from
    // failing; more columns than frames would waste space.
    p.cols = std::clamp(maxSide / p.cellW, 1, n);
    // Rounded up: 7 frames in 3 columns need 3 rows.
    const int rows = (n + p.cols - 1) / p.cols;
    // Too large for one texture: the result has its cell size and columns set but no bytes.
    if (p.cellW > maxSide || rows * p.cellH > maxSide) return p;
    p.texW = p.cols * p.cellW;
    p.texH = rows * p.cellH;
    std::vector<std::uint8_t> sheet(std::size_t(p.texW) * p.texH * 4, 0);
    for (int f = 0; f < n; ++f) {
        // The 1 steps over the cell's border. With 18 by 18 cells in 3 columns, frame 5 starts at
        // (37, 19).
        const int ox = (f % p.cols) * p.cellW + 1, oy = (f / p.cols) * p.cellH + 1;
        // The cell size comes from the first frame, so a larger frame is cut off and a smaller one
        // leaves the rest clear.
        for (int y = 0; y < h && y < frames[f].h; ++y)
            for (int x = 0; x < w && x < frames[f].w; ++x) {
                const std::uint8_t* s = frames[f].at(x, y);
                std::uint8_t* d = &sheet[(std::size_t(oy + y) * p.texW + ox + x) * 4];
                d[0] = premul(s[0], s[3]);
                d[1] = premul(s[1], s[3]);
                d[2] = premul(s[2], s[3]);
                d[3] = s[3];
            }
    }
    p.bytes = deflated(sheet);
    return p;
}

// The sheet passed in must already include the one-pixel border on all sides. Its pixels are
// stored as they are, without multiplying by alpha.
PackedSheet pack_frame(const std::vector<std::uint8_t>& sheet, int w, int h) {
    PackedSheet p;
    if (w <= 0 || h <= 0 || sheet.size() != std::size_t(w + 2) * (h + 2) * 4) return p;
    p.cellW = p.texW = w + 2;
    p.cellH = p.texH = h + 2;
    p.bytes = packRuns(sheet);
    p.runs = true;
    return p;
}

bool sheet_fits(const PackedSheet& p, int frames, int w, int h, int maxSide) {
    if (p.empty() || frames < 1 || p.cols < 1 || p.cols > frames || p.cellW != w + 2 || p.cellH != h + 2) return false;
    // Recomputed as pack_sheet does it, so the texture must match the grid exactly, with no spare
    // rows.
    const int rows = (frames + p.cols - 1) / p.cols;
    return p.texW == p.cols * p.cellW && p.texH == rows * p.cellH && p.texW <= maxSide && p.texH <= maxSide;
}

std::size_t packed_bound(int frames, int w, int h) {
    // A row holds at most every frame, so the cells laid out are fewer than twice the frames.
    const std::size_t cells = 2 * std::size_t(std::max(0, frames));
    // Five frames in four columns take 8 cells, within the 10 allowed for here. Negative sizes
    // count as 0.
    return compressBound(uLong(cells * (std::max(0, w) + 2) * (std::max(0, h) + 2) * 4));
}

SheetPixels unpack_sheet(const PackedSheet& p) {
    // The size comes from the sheet's own fields, and the packed bytes must expand to exactly that
    // many.
    SheetPixels sheet(std::size_t(p.texW) * p.texH * 4);
    if (!(p.runs ? unpackRuns(p.bytes, sheet) : inflated(p.bytes.data(), p.bytes.size(), sheet.data(), sheet.size())))
        return {};
    return sheet;
}

}  // namespace vm

#include "engine/backend/sdl/sprite_sheet.hpp"

#include <algorithm>

#include <zlib.h>

namespace vm {

namespace {

std::uint8_t premul(std::uint8_t c, std::uint8_t a) { return std::uint8_t((c * a + 127) / 255); }

// The fastest level: the sheets are mostly clear and flat colour, which it packs as well as the best.
std::string deflated(const std::vector<std::uint8_t>& px) {
    std::string out;
    uLongf size = compressBound(uLong(px.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, px.data(), uLong(px.size()), 1) != Z_OK) return {};
    out.resize(size);
    out.shrink_to_fit();
    return out;
}

}  // namespace

PackedSheet pack_sheet(const std::vector<Image>& frames, int maxSide) {
    PackedSheet p;
    if (frames.empty()) return p;
    const int w = frames[0].w, h = frames[0].h, n = int(frames.size());
    p.cellW = w + 2;  // a clear border keeps filtering from bleeding between frames
    p.cellH = h + 2;
    p.cols = std::clamp(maxSide / p.cellW, 1, n);
    const int rows = (n + p.cols - 1) / p.cols;
    if (p.cellW > maxSide || rows * p.cellH > maxSide) return p;
    p.texW = p.cols * p.cellW;
    p.texH = rows * p.cellH;
    std::vector<std::uint8_t> sheet(std::size_t(p.texW) * p.texH * 4, 0);
    for (int f = 0; f < n; ++f) {
        const int ox = (f % p.cols) * p.cellW + 1, oy = (f / p.cols) * p.cellH + 1;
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

PackedSheet pack_frame(const std::vector<std::uint8_t>& sheet, int w, int h) {
    PackedSheet p;
    if (w <= 0 || h <= 0 || sheet.size() != std::size_t(w + 2) * (h + 2) * 4) return p;
    p.cellW = p.texW = w + 2;
    p.cellH = p.texH = h + 2;
    p.bytes = deflated(sheet);
    return p;
}

bool sheet_fits(const PackedSheet& p, int frames, int w, int h, int maxSide) {
    if (p.empty() || frames < 1 || p.cols < 1 || p.cols > frames || p.cellW != w + 2 || p.cellH != h + 2) return false;
    const int rows = (frames + p.cols - 1) / p.cols;
    return p.texW == p.cols * p.cellW && p.texH == rows * p.cellH && p.texW <= maxSide && p.texH <= maxSide;
}

std::size_t packed_bound(int frames, int w, int h) {
    // A row holds at most every frame, so the cells laid out are fewer than twice the frames.
    const std::size_t cells = 2 * std::size_t(std::max(0, frames));
    return compressBound(uLong(cells * (std::max(0, w) + 2) * (std::max(0, h) + 2) * 4));
}

std::vector<std::uint8_t> unpack_sheet(const PackedSheet& p) {
    std::vector<std::uint8_t> sheet(std::size_t(p.texW) * p.texH * 4);
    uLongf size = uLongf(sheet.size());
    if (p.bytes.empty() ||
        uncompress(sheet.data(), &size, reinterpret_cast<const Bytef*>(p.bytes.data()), uLong(p.bytes.size())) != Z_OK ||
        size != sheet.size())
        return {};
    return sheet;
}

}  // namespace vm

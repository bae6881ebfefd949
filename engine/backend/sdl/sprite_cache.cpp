#include "engine/backend/sdl/sprite_cache.hpp"

#include <algorithm>
#include <cstring>

#include "engine/log.hpp"

namespace vm {

namespace {

// Raised whenever painting changes what a look turns into, so that sheets kept by an older build are
// painted afresh.
constexpr std::uint32_t kPainterVersion = 1;
constexpr char kMagic[8] = {'V', 'M', 'S', 'H', 'E', 'E', 'T', '1'};
constexpr std::uint32_t kMaxSide = 4096, kMaxFrames = 4096;

std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 0x100000001b3ull;
    return h;
}

// A check over the file's bytes, eight at a time.
std::uint64_t checksum(const char* data, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + k, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return fnv(h, data + k, n - k);
}

template <class T>
void putRaw(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Cursor {
    const std::string& s;
    std::size_t at = 0;
    template <class T>
    bool get(T& v) {
        if (s.size() - at < sizeof v) return false;
        std::memcpy(&v, s.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
    bool bytes(std::size_t n, const char*& p) {
        if (s.size() - at < n) return false;
        p = s.data() + at;
        at += n;
        return true;
    }
};

}  // namespace

SpriteSheetCache::SpriteSheetCache(const SaveArea* area, std::size_t maxBytes) {
    if (!area || !area->exists(kFile)) return;
    auto bytes = area->readText(kFile, std::min(maxBytes, kMaxBytes));
    std::string why;
    if (!bytes || !parse(*bytes, why)) {
        entries_.clear();
        // A reading error names the file already.
        log_warning((bytes ? std::string(kFile) + ": " + why : bytes.error) + "; every sprite is painted afresh");
    }
}

std::uint64_t SpriteSheetCache::checksumOf(const std::string& bytes) { return checksum(bytes.data(), bytes.size()); }

std::size_t SpriteSheetCache::bytesFor(const std::vector<const SpriteInfo*>& sprites) {
    std::size_t n = sizeof kMagic + 4 + 8;
    for (const SpriteInfo* s : sprites)
        n += 4 + s->name.size() + 8 + 12 + std::size_t(std::max(0, s->frames)) * std::max(0, s->width) * std::max(0, s->height) * 4;
    return n;
}

std::uint64_t SpriteSheetCache::digestOf(const SpriteInfo& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const std::string what = std::to_string(kPainterVersion) + "|" + s.name + "|" + std::to_string(s.frames) + "|" +
                             std::to_string(s.width) + "|" + std::to_string(s.height) + "|" +
                             std::to_string(s.xorigin) + "|" + std::to_string(s.yorigin) + "|" + s.look.dump();
    return fnv(h, what.data(), what.size());
}

std::vector<Image>* SpriteSheetCache::find(const std::string& name, std::uint64_t digest) {
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.digest != digest) return nullptr;
    it->second.used = true;
    return &it->second.frames;
}

void SpriteSheetCache::put(const std::string& name, std::uint64_t digest, std::vector<Image> frames) {
    entries_[name] = Entry{digest, std::move(frames), true};
    put_ = true;
}

bool SpriteSheetCache::changed() const {
    if (put_) return true;
    for (const auto& [name, e] : entries_)
        if (!e.used) return true;
    return false;
}

std::string SpriteSheetCache::serialise() const {
    std::string out(kMagic, sizeof kMagic);
    std::uint32_t n = 0;
    // Reserved whole: grown as it is written, the file's bytes would take nearly twice their size.
    std::size_t bytes = sizeof kMagic + 4 + 8;
    for (const auto& [name, e] : entries_) {
        if (!e.used) continue;
        ++n;
        const int w = e.frames.empty() ? 0 : e.frames[0].w, h = e.frames.empty() ? 0 : e.frames[0].h;
        bytes += 4 + name.size() + 8 + 12 + e.frames.size() * std::size_t(w) * h * 4;
    }
    out.reserve(bytes);
    putRaw(out, n);
    for (const auto& [name, e] : entries_) {
        if (!e.used) continue;
        putRaw(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        putRaw(out, e.digest);
        const int w = e.frames.empty() ? 0 : e.frames[0].w, h = e.frames.empty() ? 0 : e.frames[0].h;
        putRaw(out, static_cast<std::uint32_t>(e.frames.size()));
        putRaw(out, static_cast<std::uint32_t>(w));
        putRaw(out, static_cast<std::uint32_t>(h));
        for (const Image& f : e.frames) {
            // Frames of one sprite share a size; a stray one is written at it, cropped or padded.
            if (f.w == w && f.h == h) {
                if (!f.rgba.empty()) out.append(reinterpret_cast<const char*>(f.rgba.data()), f.rgba.size());
            } else {
                Image fit(w, h);
                for (int y = 0; y < std::min(h, f.h); ++y)
                    std::memcpy(&fit.rgba[std::size_t(y) * w * 4], f.at(0, y), std::size_t(std::min(w, f.w)) * 4);
                if (!fit.rgba.empty()) out.append(reinterpret_cast<const char*>(fit.rgba.data()), fit.rgba.size());
            }
        }
    }
    putRaw(out, checksum(out.data(), out.size()));
    return out;
}

bool SpriteSheetCache::parse(const std::string& bytes, std::string& why) {
    entries_.clear();
    why = "damaged";
    if (bytes.size() < sizeof kMagic + 4 + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a sheet cache of this build";
        return false;
    }
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    if (checksum(bytes.data(), bytes.size() - 8) != stored) {
        why = "damaged (its check does not match)";
        return false;
    }
    Cursor c{bytes, sizeof kMagic};
    std::uint32_t n = 0;
    if (!c.get(n)) return false;
    const std::size_t end = bytes.size() - 8;
    for (std::uint32_t k = 0; k < n; ++k) {
        std::uint32_t len = 0, frames = 0, w = 0, h = 0;
        std::uint64_t digest = 0;
        const char* name = nullptr;
        if (!c.get(len) || len > 4096 || !c.bytes(len, name) || !c.get(digest) || !c.get(frames) || !c.get(w) ||
            !c.get(h) || frames > kMaxFrames || w > kMaxSide || h > kMaxSide)
            return false;
        const std::size_t frameBytes = std::size_t(w) * h * 4;
        if (frameBytes * frames > end - std::min(end, c.at)) return false;
        Entry e;
        e.digest = digest;
        for (std::uint32_t f = 0; f < frames; ++f) {
            const char* px = nullptr;
            c.bytes(frameBytes, px);
            Image img(static_cast<int>(w), static_cast<int>(h));
            if (frameBytes) std::memcpy(img.rgba.data(), px, frameBytes);
            e.frames.push_back(std::move(img));
        }
        entries_[std::string(name, len)] = std::move(e);
    }
    if (c.at != end) return false;
    return true;
}

}  // namespace vm

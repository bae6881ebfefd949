/*
 * Keeps packed sprite sheets in one binary file, laid out as a magic, an entry count, the entries
 * and a checksum over all before it. Construction reads the file and parse fills the entry map;
 * find and put then mark entries as used. changed and serialise rest on those marks, so they mean
 * something only after this run's sprites have been looked up: straight after loading, no entry
 * counts as used. Numbers are copied in the machine's own byte order, and parse must read fields
 * in exactly the order serialise writes them.
 */
#include "engine/backend/sdl/sprite_cache.hpp"

#include <algorithm>
#include <cstring>

#include "engine/log.hpp"

namespace vm {

namespace {

// Raised whenever painting changes what a look turns into, so that sheets kept by an older build are
// painted afresh.
constexpr std::uint32_t kPainterVersion = 1;
// The second layout keeps each sprite's packed sheet; the first kept its frames raw.
constexpr char kMagic[8] = {'V', 'M', 'S', 'H', 'E', 'E', 'T', '2'};
// With each side at most 32768, the product of two sides read from a file is at most 2^30 and
// still fits an int.
constexpr std::uint32_t kMaxSide = 1u << 15;
// An entry's fixed fields: the name's length, the digest, the sheet's five sizes and its bytes' length.
constexpr std::size_t kEntryHead = 4 + 8 + 5 * 4 + 4;

// FNV-1a over single bytes. The running hash is passed in, so checksum can carry on with its own
// state for the tail.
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
        // Multiplying carries a difference only towards higher bits, so the shift folds the high
        // bits back down before the next word.
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes go one at a time: 20 bytes are two words and then four single bytes.
    return fnv(h, data + k, n - k);
}

template <class T>
void putRaw(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads forward with bounds checks. A failed read leaves the position alone, and the position
// never passes the string's size, so the subtractions cannot wrap. The string must outlive the
// cursor and the pointers that bytes hands out.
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
        // parse files entries as it goes, so a failure halfway leaves some behind that must be
        // dropped.
        entries_.clear();
        // A reading error names the file already.
        log_warning((bytes ? std::string(kFile) + ": " + why : bytes.error) + "; every sprite is painted afresh");
    }
}

std::uint64_t SpriteSheetCache::checksumOf(const std::string& bytes) { return checksum(bytes.data(), bytes.size()); }

std::size_t SpriteSheetCache::bytesFor(const std::vector<const SpriteInfo*>& sprites) {
    // The 4 and 8 are the entry count and the closing checksum.
    std::size_t n = sizeof kMagic + 4 + 8;
    for (const SpriteInfo* s : sprites) n += kEntryHead + s->name.size() + packed_bound(s->frames, s->width, s->height);
    return n;
}

std::uint64_t SpriteSheetCache::digestOf(const SpriteInfo& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The separators keep neighbouring numbers apart, so 1 and 12 do not read the same as 11 and
    // 2.
    const std::string what = std::to_string(kPainterVersion) + "|" + s.name + "|" + std::to_string(s.frames) + "|" +
                             std::to_string(s.width) + "|" + std::to_string(s.height) + "|" +
                             std::to_string(s.xorigin) + "|" + std::to_string(s.yorigin) + "|" + s.look.dump();
    return fnv(h, what.data(), what.size());
}

PackedSheet* SpriteSheetCache::find(const std::string& name, std::uint64_t digest) {
    auto it = entries_.find(name);
    // An entry with another digest stays unused, so serialise leaves it out unless put replaces
    // it.
    if (it == entries_.end() || it->second.digest != digest) return nullptr;
    it->second.used = true;
    // Points into the map: later puts of other names leave it valid, but parse clears the map and
    // ends it.
    return &it->second.sheet;
}

void SpriteSheetCache::put(const std::string& name, std::uint64_t digest, PackedSheet sheet) {
    // There is one sheet per name, so this replaces an older one. The file layout has no field for
    // the sheet's runs flag.
    entries_[name] = Entry{digest, std::move(sheet), true};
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
    std::size_t bytes = sizeof kMagic + 4 + 8;
    // A first pass, because the count stands before the entries and the total size lets the string
    // be reserved once.
    for (const auto& [name, e] : entries_)
        if (e.used) {
            ++n;
            bytes += kEntryHead + name.size() + e.sheet.bytes.size();
        }
    out.reserve(bytes);
    putRaw(out, n);
    for (const auto& [name, e] : entries_) {
        if (!e.used) continue;
        putRaw(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        putRaw(out, e.digest);
        for (int v : {e.sheet.texW, e.sheet.texH, e.sheet.cols, e.sheet.cellW, e.sheet.cellH})
            putRaw(out, static_cast<std::uint32_t>(v));
        putRaw(out, static_cast<std::uint32_t>(e.sheet.bytes.size()));
        out += e.sheet.bytes;
    }
    putRaw(out, checksum(out.data(), out.size()));
    return out;
}

bool SpriteSheetCache::parse(const std::string& bytes, std::string& why) {
    entries_.clear();
    why = "damaged";
    // The least size, 20 bytes, also keeps the subtractions of 8 below from wrapping.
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
        std::uint32_t len = 0, packed = 0, sizes[5] = {};
        std::uint64_t digest = 0;
        const char* name = nullptr;
        const char* px = nullptr;
        if (!c.get(len) || len > 4096 || !c.bytes(len, name) || !c.get(digest)) return false;
        for (std::uint32_t& v : sizes)
            if (!c.get(v) || v < 1 || v > kMaxSide) return false;
        // The cursor may already stand within the checksum's 8 bytes, as its own limit is the
        // whole string. Taking the smaller value then gives 0 bytes left instead of a wrapped,
        // huge number.
        if (!c.get(packed) || packed == 0 || packed > end - std::min(end, c.at) || !c.bytes(packed, px)) return false;
        Entry e;
        e.digest = digest;
        e.sheet = PackedSheet{int(sizes[0]), int(sizes[1]), int(sizes[2]), int(sizes[3]), int(sizes[4]),
                              std::string(px, packed)};
        entries_[std::string(name, len)] = std::move(e);
    }
    // Catches both bytes left over after the last entry and an entry that ran into the checksum.
    if (c.at != end) return false;
    return true;
}

}  // namespace vm

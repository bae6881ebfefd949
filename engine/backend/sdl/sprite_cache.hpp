// The packed sheets of the sprites' looks, kept in the save area between runs so that a start paints and
// packs only what changed. Each sprite's sheet is filed under a digest of everything that paints them (its look,
// sizes, origin and the painter's version), so a changed look is painted afresh. A file that fails its
// checks is reported once and every sprite is painted again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/sprite_paint.hpp"
#include "engine/backend/sdl/sprite_sheet.hpp"
#include "engine/save_area.hpp"

namespace vm {

class SpriteSheetCache {
public:
    static constexpr const char* kFile = "sprites.cache";
    static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

    // Reads the kept sheets from the area (none: nothing is kept). A file over maxBytes is refused before
    // it is read.
    explicit SpriteSheetCache(const SaveArea* area, std::size_t maxBytes = kMaxBytes);
    // The largest file that keeps the sheets of these sprites: one beyond it holds what this build's
    // sprites never ask for.
    static std::size_t bytesFor(const std::vector<const SpriteInfo*>& sprites);

    static std::uint64_t digestOf(const SpriteInfo& s);
    // The sheet kept for the sprite under this digest, or nothing. A caller may move it out when the
    // cache is not serialised afterwards.
    PackedSheet* find(const std::string& name, std::uint64_t digest);
    // Files a sheet for the next run.
    void put(const std::string& name, std::uint64_t digest, PackedSheet sheet);
    // Whether the file must be written again: something was put, or something kept was not asked for.
    bool changed() const;
    // The file's bytes, holding what was found or put this run.
    std::string serialise() const;
    // Reads bytes as serialise writes them; false (with why) when they fail a check.
    bool parse(const std::string& bytes, std::string& why);
    // The check that ends a file, over the bytes before it: what a fuzzer seals its inputs with, so that they
    // reach the reading past it.
    static std::uint64_t checksumOf(const std::string& bytes);

private:
    struct Entry {
        std::uint64_t digest = 0;
        PackedSheet sheet;
        bool used = false;
    };
    std::unordered_map<std::string, Entry> entries_;
    bool put_ = false;
};

}  // namespace vm

// The asset tables: what the game logic needs of sprites (frames, origin, mask), and the names of sounds,
// rooms and fonts. Handles index these tables; the constants for them are generated from the same lists.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/value.hpp"

namespace vm {

enum class MaskShape { Box, Ellipse, Diamond };

struct MaskBox {
    double left = 0, top = 0, right = 0, bottom = 0;  // sprite pixels from the top-left; right and bottom exclusive
};

struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 1, height = 1;
    double xorigin = 0, yorigin = 0;
    MaskBox mask;
    MaskShape shape = MaskShape::Box;
    nlohmann::json look;  // the recipe the drawing backend paints; the logic never reads it
    bool removed = false;  // a sprite made at run time and deleted; its handle is never reused
};

struct SoundInfo {
    std::string name;
    nlohmann::json recipe;
};

struct FontInfo {
    std::string name;
    int number = -1;
    std::string face;
    int size = 12;
};

class Assets {
public:
    // Reads the lists under `dataDir`; a missing or malformed list is reported and leaves that table empty.
    bool load(const std::filesystem::path& dataDir, std::string* error = nullptr);
    const std::filesystem::path& dataDir() const { return dataDir_; }

    const std::vector<SpriteInfo>& sprites() const { return sprites_; }
    const std::vector<SoundInfo>& sounds() const { return sounds_; }
    const std::vector<FontInfo>& fonts() const { return fonts_; }
    const std::vector<std::string>& rooms() const { return rooms_; }

    const SpriteInfo* sprite(SpriteId s) const {
        return s.index >= 0 && s.index < static_cast<int>(sprites_.size()) && !sprites_[s.index].removed
                   ? &sprites_[s.index]
                   : nullptr;
    }
    SpriteId findSprite(std::string_view name) const;
    SoundId findSound(std::string_view name) const;
    RoomId findRoom(std::string_view name) const;
    FontId findFont(std::string_view name) const;
    FontId fontByNumber(int number) const;
    std::string_view name(SpriteId s) const;
    std::string_view name(SoundId s) const;
    std::string_view name(RoomId r) const;

    // Tests add sprites and rooms of their own.
    SpriteId addSprite(SpriteInfo info);
    void removeSprite(SpriteId s);
    SoundId addSound(SoundInfo info);
    RoomId addRoom(std::string name);

private:
    std::filesystem::path dataDir_;
    std::vector<SpriteInfo> sprites_;
    std::vector<SoundInfo> sounds_;
    std::vector<FontInfo> fonts_;
    std::vector<std::string> rooms_;
    std::unordered_map<std::string, int> spriteIndex_, soundIndex_, roomIndex_, fontIndex_;
};

Assets& assets();

// Reads every list of one kind: all the JSON objects in a folder (data/sprites/*.json, one file per subsystem),
// merged by name. A name given twice, or a file that is not a JSON object, is an error.
// `sources`, when given, receives the file each name came from.
std::optional<nlohmann::json> readAssetLists(const std::filesystem::path& folder, std::string& error,
                                             std::map<std::string, std::filesystem::path>* sources = nullptr);
inline constexpr int kMaxSpriteSide = 4096;
inline constexpr int kMaxSpriteFrames = 1024;
inline constexpr long long kMaxSpritePixels = 1 << 24;  // frames x width x height
// Reads a sprite entry of a sprite list. A field of the wrong type or range keeps its default and is
// described in `problems` ("sprName: what is wrong").
SpriteInfo parseSprite(const std::string& name, const nlohmann::json& j, std::vector<std::string>* problems = nullptr);
// A room name is letters, digits and "_": it becomes a file name under the rooms folder.
bool validRoomName(std::string_view name);
// Reads order.txt: one room name a line, blank lines and "#" comments skipped.
std::vector<std::string> parseRoomOrder(const std::string& text);

}  // namespace vm

namespace vm {
// How the loaded lists differ from names compiled into a program (nullptr-terminated tables), a line for each
// list that differs; empty when they agree. Constants index the lists, so any difference misnames assets.
std::string compiled_names_difference(const Assets& a, const char* const* sprites, const char* const* sounds,
                                      const char* const* fonts, const char* const* rooms);
}  // namespace vm

// Room layouts and their text format (documented in data/rooms/README.md).
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/value.hpp"

namespace vm {

inline constexpr int kViews = 8;
inline constexpr double kMaxRoomSide = 65536;
inline constexpr double kRoomMargin = 1024;  // how far outside its room an instance may be placed or restored
inline constexpr double kMaxFileNumber = 1e9;  // no number in a layout or a setting means more
inline constexpr std::size_t kMaxPlacedInstances = 100000;
inline constexpr std::size_t kMaxTileAreas = 10000;
inline constexpr std::size_t kMaxRoomFileBytes = 4u << 20;

// Whether a position read from a file lies in the room or within kRoomMargin of it.
inline bool position_in_room(double x, double y, double width, double height) {
    return x >= -kRoomMargin && y >= -kRoomMargin && x <= width + kRoomMargin && y <= height + kRoomMargin;
}

struct View {
    bool visible = false;
    double x = 0, y = 0, w = 640, h = 480, angle = 0;
    double portX = 0, portY = 0, portW = 640, portH = 480;
};

struct PlacedInstance {
    std::string type;
    double x = 0, y = 0;
    std::vector<std::pair<std::string, Value>> settings;  // field name, value of that field's kind
    int line = 0;
};

// A rectangle of floor or counter tiles: the sprite's frame repeated from the rectangle's top-left corner.
// Tiles sit at a depth like instances (the deeper drawn first) and are hidden and shown a depth at a time.
struct TileArea {
    double depth = 0;
    SpriteId sprite;
    int frame = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

struct RoomLayout {
    std::string file;  // where it came from, for messages
    double width = 640, height = 480;
    int background = 0;  // packed colour, blue in the high byte
    bool persistent = false;
    bool viewsEnabled = false;
    std::array<View, kViews> views{};
    std::vector<PlacedInstance> instances;
    std::vector<TileArea> tiles;  // in the order of the file, which is their order within one depth
    bool empty = false;  // no layout was found
};

// A bad room file, reported as "file:line: what is wrong".
class RoomFileError : public std::runtime_error {
public:
    RoomFileError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

// Parses layout text. Object types, field names and values are checked here, so a mistake is reported with
// its line before the room is ever entered.
RoomLayout parseRoomLayout(const std::string& text, const std::string& file);

}  // namespace vm

namespace vm {
// Reads a value written in a room file or a timeline as the given kind: a number, a "quoted string", an asset,
// room or object name, or [a, b, c].
std::optional<Value> parseValueText(ValueKind kind, const std::string& text);
}  // namespace vm

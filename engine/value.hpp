// Values the engine stores and reflects: reals, strings, arrays of them, instance ids and asset handles.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vm {

// An instance id. Ids are unique in a run and never reused; negative values are the game's "none" marks.
struct Id {
    std::int64_t v = -4;
    constexpr Id() = default;
    constexpr explicit Id(std::int64_t value) : v(value) {}
    constexpr bool operator==(const Id&) const = default;
    constexpr auto operator<=>(const Id&) const = default;
    constexpr bool valid() const { return v >= 0; }
};
inline constexpr Id noone{-4};

// Asset handles: an index into the engine's table of that kind, -1 for none. Constants for every asset are
// generated from the data lists, so a misspelt name does not compile.
template <class Tag>
struct Handle {
    std::int32_t index = -1;
    constexpr Handle() = default;
    constexpr explicit Handle(std::int32_t i) : index(i) {}
    constexpr bool operator==(const Handle&) const = default;
    constexpr auto operator<=>(const Handle&) const = default;
    constexpr bool valid() const { return index >= 0; }
};
struct SpriteTag {};
struct SoundTag {};
struct RoomTag {};
struct FontTag {};
using SpriteId = Handle<SpriteTag>;
using SoundId = Handle<SoundTag>;
using RoomId = Handle<RoomTag>;
using FontId = Handle<FontTag>;
inline constexpr SpriteId noSprite{};
inline constexpr RoomId noRoom{};

struct TypeInfo;
// An object type held as a value ("the kind of enemy this one gets up as").
struct ObjectType {
    const TypeInfo* info = nullptr;
    constexpr bool operator==(const ObjectType&) const = default;
    constexpr bool valid() const { return info != nullptr; }
};

enum class ValueKind { Real, String, RealArray, StringArray, Instance, Sprite, Sound, Room, Object };

using Value = std::variant<double, std::string, std::vector<double>, std::vector<std::string>, Id, SpriteId,
                           SoundId, RoomId, ObjectType>;

inline ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* kindName(ValueKind k);

}  // namespace vm

// Reflection of fields by name: what room files, snapshots and the simulator use to read and write values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/value.hpp"

namespace vm {

// How a C++ member type maps onto a reflected value kind.
template <class M>
struct FieldTraits;

template <>
struct FieldTraits<double> {
    static constexpr ValueKind kind = ValueKind::Real;
    static Value get(double v) { return v; }
    static void set(double& m, const Value& v) { m = std::get<double>(v); }
};
template <>
struct FieldTraits<int> {
    static constexpr ValueKind kind = ValueKind::Real;
    static Value get(int v) { return static_cast<double>(v); }
    static void set(int& m, const Value& v) { m = static_cast<int>(std::get<double>(v)); }
};
template <>
struct FieldTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Real;
    static Value get(bool v) { return v ? 1.0 : 0.0; }
    static void set(bool& m, const Value& v) { m = std::get<double>(v) >= 0.5; }
};
template <>
struct FieldTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static Value get(const std::string& v) { return v; }
    static void set(std::string& m, const Value& v) { m = std::get<std::string>(v); }
};
template <>
struct FieldTraits<std::vector<double>> {
    static constexpr ValueKind kind = ValueKind::RealArray;
    static Value get(const std::vector<double>& v) { return v; }
    static void set(std::vector<double>& m, const Value& v) { m = std::get<std::vector<double>>(v); }
};
template <>
struct FieldTraits<std::vector<std::string>> {
    static constexpr ValueKind kind = ValueKind::StringArray;
    static Value get(const std::vector<std::string>& v) { return v; }
    static void set(std::vector<std::string>& m, const Value& v) { m = std::get<std::vector<std::string>>(v); }
};
template <class T, ValueKind K>
struct SimpleTraits {
    static constexpr ValueKind kind = K;
    static Value get(const T& v) { return v; }
    static void set(T& m, const Value& v) { m = std::get<T>(v); }
};
template <>
struct FieldTraits<Id> : SimpleTraits<Id, ValueKind::Instance> {};
template <>
struct FieldTraits<SpriteId> : SimpleTraits<SpriteId, ValueKind::Sprite> {};
template <>
struct FieldTraits<SoundId> : SimpleTraits<SoundId, ValueKind::Sound> {};
template <>
struct FieldTraits<RoomId> : SimpleTraits<RoomId, ValueKind::Room> {};
template <>
struct FieldTraits<ObjectType> : SimpleTraits<ObjectType, ValueKind::Object> {};

// Converts a value to the kind a field holds: numbers stand for ids and asset indices, names for assets and
// object types. Returns nothing when the value cannot be read as that kind.
std::optional<Value> coerce(ValueKind target, const Value& v);

struct FieldInfo {
    std::string name;
    ValueKind kind;
    std::function<Value(const void*)> get;
    std::function<void(void*, const Value&)> set;  // the value is already of `kind`
};

// The fields of one owner type, in declaration order. `Base` is the pointer type the table is handed
// (Instance for objects, the family itself for globals).
class FieldTable {
public:
    template <class Base, class Owner, class M>
    void add(std::string_view name, M Owner::*member) {
        using Traits = FieldTraits<std::remove_cv_t<M>>;
        FieldInfo f;
        f.name = std::string(name);
        f.kind = Traits::kind;
        f.get = [member](const void* p) {
            return Traits::get(static_cast<const Owner*>(static_cast<const Base*>(p))->*member);
        };
        f.set = [member](void* p, const Value& v) { Traits::set(static_cast<Owner*>(static_cast<Base*>(p))->*member, v); };
        push(std::move(f));
    }
    void push(FieldInfo f);
    const FieldInfo* find(std::string_view name) const;
    const std::vector<FieldInfo>& list() const { return fields_; }

private:
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Reads and writes through a field with kind conversion; false when the value does not fit the field.
bool setField(const FieldInfo& f, void* owner, const Value& v);

}  // namespace vm

// Applies a macro to each argument (up to 256), for the field lists below.
#define VM_PARENS ()
#define VM_EXPAND(...) VM_EXPAND4(VM_EXPAND4(VM_EXPAND4(VM_EXPAND4(__VA_ARGS__))))
#define VM_EXPAND4(...) VM_EXPAND3(VM_EXPAND3(VM_EXPAND3(VM_EXPAND3(__VA_ARGS__))))
#define VM_EXPAND3(...) VM_EXPAND2(VM_EXPAND2(VM_EXPAND2(VM_EXPAND2(__VA_ARGS__))))
#define VM_EXPAND2(...) VM_EXPAND1(VM_EXPAND1(VM_EXPAND1(VM_EXPAND1(__VA_ARGS__))))
#define VM_EXPAND1(...) __VA_ARGS__
#define VM_FOR_EACH(macro, ...) __VA_OPT__(VM_EXPAND(VM_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define VM_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(VM_FOR_EACH_AGAIN VM_PARENS(macro, __VA_ARGS__))
#define VM_FOR_EACH_AGAIN() VM_FOR_EACH_HELPER

#define VM_FIELD_ONE_(m) t.template add<ReflectBase, Self>(#m, &Self::m);

// Inside a family of globals: `VM_GLOBALS(ScoreGlobals, myscore, combo)` after the members.
#define VM_GLOBALS(T, ...)                                 \
    using Self = T;                                        \
    using ReflectBase = T;                                 \
    static void reflectFields(::vm::FieldTable& t) {       \
        (void)t;                                           \
        VM_FOR_EACH(VM_FIELD_ONE_, __VA_ARGS__)            \
    }

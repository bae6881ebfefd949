/*
 * Turns loosely typed values into the kind a reflected field holds and finds fields by name, in
 * one owner's table or across the bound families of globals. A write by name looks the field up,
 * passes the value through coerce and only then calls the field's setter, so the setter can take
 * the alternative it expects out of the variant. One shared store pairs each family's base pointer
 * with its field table.
 */
#include "engine/reflect.hpp"

#include <cmath>

#include "engine/assets.hpp"
#include "engine/globals.hpp"
#include "engine/object.hpp"

namespace vm {

const char* kindName(ValueKind k) {
    switch (k) {
        case ValueKind::Real: return "number";
        case ValueKind::String: return "string";
        case ValueKind::RealArray: return "array of numbers";
        case ValueKind::StringArray: return "array of strings";
        case ValueKind::Instance: return "instance id";
        case ValueKind::Sprite: return "sprite";
        case ValueKind::Sound: return "sound";
        case ValueKind::Room: return "room";
        case ValueKind::Object: return "object type";
    }
    return "value";
}

std::optional<Value> coerce(ValueKind target, const Value& v) {
    if (kindOf(v) == target) return v;
    const double* n = std::get_if<double>(&v);
    const std::string* s = std::get_if<std::string>(&v);
    switch (target) {
        case ValueKind::Real:
            if (auto id = std::get_if<Id>(&v)) return Value(static_cast<double>(id->v));
            if (auto sp = std::get_if<SpriteId>(&v)) return Value(static_cast<double>(sp->index));
            if (auto r = std::get_if<RoomId>(&v)) return Value(static_cast<double>(r->index));
            if (auto so = std::get_if<SoundId>(&v)) return Value(static_cast<double>(so->index));
            return std::nullopt;
        // The range test stands before the cast because converting a NaN or an out-of-range double
        // to an integer is undefined.
        case ValueKind::Instance:
            // Ids are whole numbers well inside 2^53; anything else names no instance.
            if (n && std::isfinite(*n) && std::fabs(*n) < 9e15) return Value(Id(static_cast<std::int64_t>(*n)));
            return std::nullopt;
        case ValueKind::Sprite:
            // Of the numbers only -1 is taken, as no sprite; a sprite is otherwise given by name.
            if (n && *n == -1) return Value(SpriteId{});
            if (s) {
                auto id = assets().findSprite(*s);
                if (id.valid()) return Value(id);
            }
            return std::nullopt;
        case ValueKind::Sound:
            if (n && *n == -1) return Value(SoundId{});
            if (s) {
                auto id = assets().findSound(*s);
                if (id.valid()) return Value(id);
            }
            return std::nullopt;
        case ValueKind::Room:
            if (n && *n == -1) return Value(RoomId{});
            // The bound is tested before truncation: with 3 rooms, 2.9 gives room 2 and 3 is
            // refused.
            if (n && *n >= 0 && *n < static_cast<double>(assets().rooms().size()))
                return Value(RoomId{static_cast<int>(*n)});
            if (s) {
                auto id = assets().findRoom(*s);
                if (id.valid()) return Value(id);
            }
            return std::nullopt;
        case ValueKind::Object:
            if (s) {
                if (const TypeInfo* t = findType(*s)) return Value(t->handle());
            }
            return std::nullopt;
        // Nothing converts into text or arrays; these kinds succeed only through the same-kind
        // return at the top.
        case ValueKind::RealArray:
        case ValueKind::StringArray:
        case ValueKind::String:
            return std::nullopt;
    }
    return std::nullopt;
}

// A repeated name replaces the earlier field in its old slot, so the order of the list stays as
// first declared.
void FieldTable::push(FieldInfo f) {
    auto it = index_.find(f.name);
    if (it != index_.end()) {
        fields_[it->second] = std::move(f);
        return;
    }
    // Positions are stored, not pointers, because fields_ moves its elements as it grows.
    index_[f.name] = fields_.size();
    fields_.push_back(std::move(f));
}

const FieldInfo* FieldTable::find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &fields_[it->second];
}

bool setField(const FieldInfo& f, void* owner, const Value& v) {
    auto c = coerce(f.kind, v);
    if (!c) return false;
    f.set(owner, *c);
    return true;
}

// ---- globals

GlobalStore& globals() {
    static GlobalStore g;
    return g;
}

// The store owns the table but not the base, which must outlive it.
void GlobalStore::bindTable(void* base, std::unique_ptr<FieldTable> table) {
    families_.push_back({base, std::move(table)});
}

// Families are searched in the order they were bound, so the first one with the name wins.
std::optional<GlobalStore::Entry> GlobalStore::find(std::string_view name) const {
    for (const auto& f : families_)
        if (const FieldInfo* fi = f.table->find(name)) return Entry{fi, f.base};
    return std::nullopt;
}

std::optional<Value> GlobalStore::get(std::string_view name) const {
    auto e = find(name);
    if (!e) return std::nullopt;
    return e->field->get(e->base);
}

bool GlobalStore::set(std::string_view name, const Value& v) {
    auto e = find(name);
    return e && setField(*e->field, e->base, v);
}

// Entries point into the tables, so a later push into a table can leave them dangling.
std::vector<GlobalStore::Entry> GlobalStore::list() const {
    std::vector<Entry> out;
    for (const auto& f : families_)
        for (const auto& fi : f.table->list()) out.push_back({&fi, f.base});
    return out;
}

}  // namespace vm

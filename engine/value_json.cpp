/*
 * Turns engine values into JSON and back. Writing picks the JSON form from the alternative the
 * variant holds; reading is steered by the kind the caller asks for. The instance and global
 * writers walk the reflected fields and pass them through the same value writer, so a field is
 * spelled alike in both.
 */
#include "engine/value_json.hpp"

#include "engine/assets.hpp"
#include "engine/globals.hpp"
#include "engine/object.hpp"

namespace vm {

using nlohmann::json;

json to_json_value(const Value& v) {
    struct Visitor {
        json operator()(double d) const { return d; }
        json operator()(const std::string& s) const { return s; }
        json operator()(const std::vector<double>& a) const { return a; }
        json operator()(const std::vector<std::string>& a) const { return a; }
        json operator()(Id id) const { return id.v; }
        // An invalid handle becomes the number -1, which a reader can tell from an asset name, as
        // that is a string.
        json operator()(SpriteId s) const { return s.valid() ? json(assets().name(s)) : json(-1); }
        json operator()(SoundId s) const { return s.valid() ? json(assets().name(s)) : json(-1); }
        json operator()(RoomId r) const { return r.valid() ? json(assets().name(r)) : json(-1); }
        json operator()(ObjectType t) const { return t.valid() ? json(typeName(t)) : json(nullptr); }
    };
    return std::visit(Visitor{}, v);
}

// Arrays are strict: one element of the wrong type rejects the whole, so [1, "a"] as RealArray
// gives nothing, while [] gives an empty array. Single values go through coerce(), with true
// passed as 1.0.
std::optional<Value> from_json_value(ValueKind kind, const json& j) {
    switch (kind) {
        case ValueKind::RealArray: {
            if (!j.is_array()) return std::nullopt;
            std::vector<double> out;
            for (const auto& e : j) {
                if (!e.is_number()) return std::nullopt;
                out.push_back(e.get<double>());
            }
            return Value(out);
        }
        case ValueKind::StringArray: {
            if (!j.is_array()) return std::nullopt;
            std::vector<std::string> out;
            for (const auto& e : j) {
                if (!e.is_string()) return std::nullopt;
                out.push_back(e.get<std::string>());
            }
            return Value(out);
        }
        case ValueKind::Object:
            // Reads back the null that the writer puts for an absent type. For the other
            // single-value kinds null matches no branch below and gives nothing.
            if (j.is_null()) return Value(ObjectType{});
            [[fallthrough]];
        default:
            if (j.is_number()) return coerce(kind, Value(j.get<double>()));
            if (j.is_boolean()) return coerce(kind, Value(j.get<bool>() ? 1.0 : 0.0));
            if (j.is_string()) return coerce(kind, Value(j.get<std::string>()));
            return std::nullopt;
    }
}

json instance_to_json(const Instance& inst) {
    json o;
    o["id"] = inst.id.v;
    o["object"] = inst.typeInfo().name;
    for (const FieldInfo* f : inst.typeInfo().allFields())
        o[f->name] = to_json_value(f->get(static_cast<const Instance*>(&inst)));
    json alarms = json::array();
    for (double a : inst.alarm) alarms.push_back(a);
    o["alarm"] = alarms;
    return o;
}

json globals_to_json() {
    // Starts as an object so that an empty list of globals gives {} and not null.
    json o = json::object();
    for (const auto& e : globals().list()) o[e.field->name] = to_json_value(e.field->get(e.base));
    return o;
}

}  // namespace vm

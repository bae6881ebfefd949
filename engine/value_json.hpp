// Values as JSON: numbers, strings and arrays as they are, ids as numbers, assets, rooms and object types by
// name. What snapshots and the simulator write and read.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/value.hpp"

namespace vm {

class Instance;

nlohmann::json to_json_value(const Value& v);
// Reads JSON as a value of the given kind; nothing when it does not fit.
std::optional<Value> from_json_value(ValueKind kind, const nlohmann::json& j);

// Every reflected field of an instance, with its object type, id and alarms.
nlohmann::json instance_to_json(const Instance& inst);
// Every global value by name.
nlohmann::json globals_to_json();

}  // namespace vm

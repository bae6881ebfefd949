// The instances file of a snapshot: one JSON object of records keyed by instance id, each record an object
// of every reflected field, "__id", "object_index" and the alarms alarm0 to alarm8, keys in byte order and
// no spaces. Written straight from the instances and read by a streaming parser into flat records, so that
// neither side builds a document tree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object.hpp"
#include "engine/room_file.hpp"
#include "engine/value.hpp"

namespace snapshot {

inline constexpr int kRecordedAlarms = 9;  // alarm0 to alarm8

// The records of the given instances as the file's text; a non-empty saveId is written as "__save", the mark
// that the three files of one snapshot share.
std::string writeRecords(const std::vector<const vm::Instance*>& instances, const std::string& saveId = {});

// The records of instances as they are at one moment, kept as values (far cheaper than their text) so that
// they can be written later, once the instances have changed or gone; `text` is what writeRecords wrote then.
class Capture {
public:
    explicit Capture(const std::vector<const vm::Instance*>& instances);
    std::string text(const std::string& saveId = {}) const;

private:
    struct Entry {
        std::int64_t id;
        const vm::TypeInfo* type;
        std::size_t first;  // its first field value in values_, in the order of its kind's columns
        std::array<double, kRecordedAlarms> alarm;
    };
    std::vector<Entry> entries_;
    std::vector<vm::Value> values_;
};

// An object of named values as the JSON library prints it (keys in byte order, a repeated name keeping its
// last value), for the globals file.
std::string writeObject(std::vector<std::pair<std::string, vm::Value>> values);

// The largest magnitude a recorded number may have, as in a room file: beyond it no field of the game means
// anything, and below it every cast to a whole number is defined.
inline constexpr double kMaxRecordedNumber = vm::kMaxFileNumber;

// Reads JSON text into the handler as the library's parser does (the same texts accepted, the same events),
// faster; false when the text is not JSON or the handler stops.
bool scan_json(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax);

// One value of a record as the file holds it. Arrays keep their numbers and strings; anything else in an
// array (or a nested object anywhere) makes it fit no field.
struct Cell {
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Other };
    Kind kind = Kind::Null;
    double number = 0;  // also a boolean as 0 or 1
    std::string text;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool mixed = false;  // an array holding something other than numbers or only strings
};

struct Record {
    std::int64_t id = 0;
    const vm::TypeInfo* type = nullptr;
    std::vector<std::pair<std::string, Cell>> values;  // by key in byte order, each key once
    const Cell* find(std::string_view key) const;
};

// The records of the file's text in creation order, checked whole: nothing when it is not JSON, nests too
// deep, is not an object, or a record is not an object, has a key that is not a whole number, names no known
// object type or holds a number beyond kMaxRecordedNumber (each with a warning naming `file` and the key).
// `saveId`, when given, receives the file's "__save" mark (empty when it has none).
std::optional<std::vector<Record>> readRecords(const std::string& text, const std::string& file, bool* notJson,
                                               std::string* saveId = nullptr);

// A recorded value read as a value of the given kind; nothing when it does not fit.
std::optional<vm::Value> valueOf(vm::ValueKind kind, const Cell& c);

// Sets the recorded fields and alarms on the instance, in key order; fields this build lacks are skipped.
void applyRecord(vm::Instance& inst, const Record& r);

}  // namespace snapshot

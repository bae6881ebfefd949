// Reading files this run did not write (the data folder, the save area, files named on a command line):
// regular files only, up to a size such a file can have, and JSON nested no deeper than data ever is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vm {

template <class T>
struct Read {
    std::optional<T> value;
    std::string error;  // why there is no value: missing, unreadable, malformed, refused name
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
};

inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;  // the largest list or layout is far below this
inline constexpr int kMaxJsonDepth = 64;                       // our deepest file nests about 6 levels

// The file's whole contents. A FIFO, device, socket or folder is refused without being opened for long,
// a file over maxBytes is refused, and a file that grows while it is read is cut off at maxBytes + 1.
// Errors read "<label>: what is wrong"; the label is the path unless given.
Read<std::string> read_outside_file(const std::filesystem::path& p, std::size_t maxBytes = kMaxDataFileBytes,
                                    const std::string& label = {});

// Where the text nests objects and arrays deeper than maxDepth, the message for it; nothing when it does not.
std::optional<std::string> json_too_deep(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses JSON from outside: depth-limited, never throwing. Errors read "<label>: what is wrong".
template <class Json = nlohmann::json>
Read<Json> parse_outside_json(std::string_view text, const std::string& label, int maxDepth = kMaxJsonDepth) {
    Read<Json> r;
    if (auto deep = json_too_deep(text, maxDepth)) {
        r.error = label + ": " + *deep;
        return r;
    }
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        r.error = label + ": not valid JSON";
        return r;
    }
    r.value = std::move(j);
    return r;
}

// Reads and parses a JSON file from outside.
Read<nlohmann::json> read_outside_json(const std::filesystem::path& p, std::size_t maxBytes = kMaxDataFileBytes);

// Whether the bytes are well-formed UTF-8 (what every text we write out must be).
bool valid_utf8(std::string_view s);

}  // namespace vm

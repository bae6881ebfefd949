// The save area: one folder of small files (settings, markers, progress, snapshots). Names are plain file
// names; every write lands whole or not at all, and reaches the disk before it replaces the old file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/outside_file.hpp"

namespace vm {

// Called, in registration order, each time a write to a save area fails (a read-only folder, a full disk),
// with the error; the game tells the player from here that progress cannot be kept.
void on_save_write_failure(void (*handler)(const std::string& error));

class SaveArea {
public:
    // Creates the folder and clears temporary files left by writes that never finished.
    explicit SaveArea(std::filesystem::path root);
    // Waits for the queued writes: a game that quits right after a save keeps it.
    ~SaveArea();
    SaveArea(SaveArea&&) noexcept;
    SaveArea& operator=(SaveArea&&) = delete;
    const std::filesystem::path& root() const { return root_; }

    // A name may not hold a path separator, "..", a NUL or be empty.
    static bool validName(std::string_view name);

    bool exists(std::string_view name) const;
    bool remove(std::string_view name);
    bool touch(std::string_view name);  // creates an empty marker file when it is missing

    // Reads refuse what is not a regular file and files over maxBytes; JSON is parsed depth-limited.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    Read<std::string> readText(std::string_view name, std::size_t maxBytes = kMaxFileBytes) const;
    Read<std::vector<std::string>> readLines(std::string_view name, std::size_t maxBytes = kMaxFileBytes) const;
    Read<nlohmann::json> readJson(std::string_view name, std::size_t maxBytes = kMaxFileBytes) const;
    bool writeText(std::string_view name, std::string_view text);
    bool writeLines(std::string_view name, const std::vector<std::string>& lines);
    bool writeJson(std::string_view name, const nlohmann::json& j);

    // The same whole write, handed to the area's writer thread so that the caller never waits for the disk.
    // Queued writes land in order; every other call on the area (reads included) waits for them first. The
    // outcome is told on the caller's thread by pollWrites or finishWrites: a failure to the failure handlers
    // and lastError(), then to `done`.
    void writeTextLater(std::string_view name, std::string text, std::function<void(bool landed)> done = {});
    void writeLinesLater(std::string_view name, const std::vector<std::string>& lines,
                         std::function<void(bool landed)> done = {});
    // Tells the outcome of the queued writes that have finished; cheap when there are none.
    void pollWrites();
    // Waits for every queued write and tells its outcome.
    void finishWrites();

    // The last write or delete error, for callers that report it.
    const std::string& lastError() const { return lastError_; }

    // A test stops writes just before the rename, as a crash there would.
    static inline bool failBeforeRenameForTest = false;

private:
    struct Writer;
    bool writeFailed(std::string error);
    void waitForWrites() const;
    std::optional<std::filesystem::path> pathOf(std::string_view name, std::string& error) const;
    std::filesystem::path root_;
    std::string lastError_;
    std::unique_ptr<Writer> writer_;  // made with the first queued write
};

}  // namespace vm

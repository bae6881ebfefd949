// A world for tests: the headless backend, a fresh temporary save area and a fixed seed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/touch_controller.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace vm::test {

// Collects the engine's messages while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink old;
    LogCapture() {
        old = set_log_sink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { set_log_sink(old); }
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct WorldOptions {
    std::filesystem::path dataDir = VELMORA_DATA_DIR;  // the game's own data
    std::uint64_t seed = 12345;
};

using ::StartPath;
using ::startPathName;

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    void TearDown() override { world_.reset(); }
    // Starts a world anew (after the game's data or the options change).
    void make(WorldOptions opts = {});
    World& w() { return *world_; }
    SaveArea& save() { return world_->saveArea(); }
    // Defines a room from layout text and starts the run in it (or goes there when the run has begun).
    RoomId load(const std::string& name, const std::string& layout);
    void steps(int n) { world_->run(n); }
    // Starts the run as a player's game starts (`::startAsPlayer`) and steps the title's first frame.
    // Returns with the title up (fails the test when it does not come).
    void startAsPlayer(StartPath path = StartPath::Keyboard);
    template <class T>
    T* one() {
        return world_->first<T>();
    }
    template <class T>
    int count() {
        return world_->count(obj<T>());
    }

    TempDir dir_;
    std::unique_ptr<World> world_;
};

}  // namespace vm::test

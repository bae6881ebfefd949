/*
 * Gives each test its temporary folder and its world, and moves that world into rooms or to the
 * title.
 */
#include "tests/support/test_world.hpp"

#include <atomic>
#include <random>

#include <unistd.h>

#include "engine/assets.hpp"
#include "engine/input.hpp"

namespace vm::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one program.
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TestWorld::make(WorldOptions opts) {
    // The old world goes first, so two never live at once on the same save folder.
    world_.reset();
    world_ = std::make_unique<World>(World::Config{.dataDir = opts.dataDir, .saveDir = dir_.path() / "save",
                                                   .seed = opts.seed});
}

void TestWorld::startAsPlayer(StartPath path) {
    ASSERT_TRUE(::startAsPlayer(*world_, {.path = path})) << "the title never came";
    world_->step();  // the title's first frame, where the controller has chosen the path
}

RoomId TestWorld::load(const std::string& name, const std::string& layout) {
    RoomId r = world_->defineRoom(name, layout);
    if (!world_->started()) {
        world_->start(r);
    } else {
        // The step carries out the room change before the caller looks for instances.
        world_->room_goto(r);
        world_->step();
    }
    return r;
}

}  // namespace vm::test

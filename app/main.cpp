// Velmora: opens the window and runs the game at 60 steps a second.
#include <cstdio>

#include "engine/world.hpp"

int main() {
    vm::World w({.dataDir = VELMORA_DATA_DIR, .saveDir = "/tmp/velmora-save", .seed = 1});
    w.start();
    w.run(60);
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(w.frame()));
    return 0;
}

// A test world for the combat objects: the globals they read reset, the store platform on so that its
// statistics can be seen, and a room laid out from text.
#pragma once

#include <string>

#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "tests/support/test_world.hpp"

namespace combat_test {

using vm::test::WorldOptions;

class CombatWorld : public vm::test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        global.xbox = 0;
        global.mobile_touch_throw = 0;
        store_platform() = {};
        steamdll_init();
        TestWorld::SetUp();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // A room of the given size holding the extra layout lines.
    vm::RoomId room(const std::string& lines, int w = 320, int h = 240) {
        return load("rmCombatTest", "size " + std::to_string(w) + " " + std::to_string(h) + "\n" + lines);
    }
    // A room whose floor surfaces exist from the first frame on.
    vm::RoomId floorRoom(const std::string& lines = "", int w = 320, int h = 240) {
        vm::RoomId r = room("at 0 0 objSurfacer\n" + lines, w, h);
        steps(1);
        return r;
    }
    template <class T>
    T* spawn(double x, double y) {
        return w().create<T>(x, y);
    }
};

}  // namespace combat_test

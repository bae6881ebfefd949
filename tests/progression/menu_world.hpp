// A test world for the menus of play: the globals of a new run, the pad path on, the store platform on so
// that achievements can be seen, and helpers to press the virtual pad's inputs for one frame.
#pragma once

#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "tests/support/test_world.hpp"
#include "text/language.hpp"

namespace menu_test {

class MenuWorld : public vm::test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        store_platform() = {};
        steamdll_init();
        TestWorld::SetUp();
        global.xbox = 1;
        global.controller_connected = 1;
        UpdateLang();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // One frame with the button held, then one with it let go.
    void tap(vm::PadButton b) {
        w().input().setPadButton(0, b, true);
        steps(1);
        w().input().setPadButton(0, b, false);
        steps(1);
    }
    // The left stick pushed up (+1) or down (-1) for one frame, then let go.
    void push(double up) {
        w().input().setPadAxis(0, vm::PadAxis::LeftY, -up);
        steps(1);
        w().input().setPadAxis(0, vm::PadAxis::LeftY, 0);
        steps(1);
    }
    void key(int code) {
        w().input().setKey(code, true);
        steps(1);
        w().input().setKey(code, false);
        steps(1);
    }
    bool granted(const std::string& achievement) const {
        for (const std::string& a : store_platform().achievements)
            if (a == achievement) return true;
        return false;
    }
};

}  // namespace menu_test

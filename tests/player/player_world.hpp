// A test world for the player: the globals it reads reset, the pad path on, the store platform on so that
// its statistics can be seen, a room laid out from text, and an enemy kind that stands still.
#pragma once

#include <string>

#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "tests/support/test_world.hpp"

// An enemy of the family that neither walks, looks nor fires, so that a test decides where it stands; an
// alerted armed one adds to the exposure multiplier like any other.
struct objTestTarget : objEnemy {
    VM_CLASS(objTestTarget, objEnemy)
    void create() override;
    void step() override { addExposure(*this); }
    void alarmEvent(int) override {}
};

namespace player_test {

class PlayerWorld : public vm::test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        global.xbox = 1;
        global.controller_connected = 1;
        global.immortal = 0;
        global.mobile_touch_shot = global.mobile_touch_grab = global.mobile_touch_throw = 0;
        global.mobile_touch_autoaim = global.mobile_touch_aimfar = 0;
        store_platform() = {};
        steamdll_init();
        TestWorld::SetUp();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // A room of the given size holding the layout lines.
    vm::RoomId room(const std::string& lines, int w = 640, int h = 480) {
        return load("rmPlayerTest", "size " + std::to_string(w) + " " + std::to_string(h) + "\n" + lines);
    }
    objPlayerMouse* player() { return one<objPlayerMouse>(); }
    // Whether an instance is still there; pointers do not outlive the frame that removes their instance.
    bool exists(vm::Id id) { return w().exists(id); }
    // A still enemy holding the weapon of its walk sprite.
    objTestTarget* target(double x, double y, vm::SpriteId sprite) {
        auto* e = w().create<objTestTarget>(x, y);
        e->sprite_index = sprite;
        return e;
    }
    void axis(vm::PadAxis a, double v) { w().input().setPadAxis(0, a, v); }
    void button(vm::PadButton b, bool down) { w().input().setPadButton(0, b, down); }
};

}  // namespace player_test

// A test world for the enemies: the globals they read reset, a room laid out from text with the path grid
// built over it, a bare player to look at, and enemies that hold still until a test moves them.
#pragma once

#include <string>

#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "enemies/path_grid.hpp"
#include "player/player.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace enemy_test {

class EnemyWorld : public vm::test::TestWorld {
protected:
    void SetUp() override {
        resetGlobals();
        TestWorld::SetUp();
    }
    // A new world with the globals back at their starts, for each row of a table.
    void fresh(vm::test::WorldOptions opts = {}) {
        resetGlobals();
        make(opts);
    }
    static void resetGlobals() { resetGameState(); }
    // A room of the given size holding the layout lines, with its path grid built.
    void room(const std::string& lines, int w = 640, int h = 480) {
        load("rmEnemyTest", "size " + std::to_string(w) + " " + std::to_string(h) + "\n" + lines);
        scrInitPathFinding();
    }
    // The player as the enemies see it: a body at a place, without behaviour of its own.
    objPlayer* hero(double x, double y) {
        auto* p = w().create<objPlayer>(x, y);
        p->sprite_index = sprPWalkUnarmed;
        return p;
    }
    // A base enemy standing still, unaware, not wandering, its next look due now.
    template <class T = objEnemy>
    T* enemy(double x, double y, vm::SpriteId weapon = sprEWalkM16, double ammo = 24) {
        auto* e = w().create<T>(x, y);
        e->sprite_index = weapon;
        e->ammo = ammo;
        e->speed = 0;
        e->image_speed = 0;
        e->alarm[0] = -1;
        e->checkreload = 0;
        e->startx = x;
        e->starty = y;
        return e;
    }
};

}  // namespace enemy_test

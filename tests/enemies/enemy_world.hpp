// A test world for the enemies: the globals they read reset, a room laid out from text with the path grid
// built over it, a bare player to look at, and enemies that hold still until a test moves them.
#pragma once

#include <functional>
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

// The enemy kinds set out one by one: placing, shooting and counting them, and stepping to an outcome.
class KindWorld : public EnemyWorld {
public:
    using EnemyWorld::one;
    using EnemyWorld::w;
    template <class T>
    T* place(double x, double y, vm::SpriteId s = {}, double dir = 0) {
        auto* e = w().create<T>(x, y);
        if (s.valid()) e->sprite_index = s;
        e->direction = dir;
        return e;
    }
    objBullet* shoot(const vm::Instance& at, double caliber = 1, double dir = 0) {
        auto* b = w().create<objBullet>(at.x, at.y);
        b->startx = at.x - 40;
        b->starty = at.y;
        b->caliber = caliber;
        b->direction = dir;
        b->speed = 0;
        return b;
    }
    template <class T>
    int count() {
        return vm::instance_number(vm::obj<T>());
    }
    bool playerDead() { return count<objPlayer>() == 0 && count<objPlayerDead>() == 1; }
    // Steps until `done` holds or `limit` frames have passed; the frames taken.
    int stepUntil(const std::function<bool()>& done, int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (done()) return f;
        }
        return -1;
    }
    int corpses(vm::SpriteId s) {
        int n = 0;
        for (objDeadBody* c : w().all<objDeadBody>()) n += c->sprite_index == s;
        return n;
    }
};

}  // namespace enemy_test

/*
 * Follows corpses from the moment they are made until they are baked into the corpse layer, or
 * shows what keeps them from baking. corpse() makes one in the middle of the room and lifetime()
 * counts the steps until its instance is gone. Baking needs the layers that objSurfacer keeps, so
 * tests that expect it start from floorRoom() rather than room().
 */
#include "core/surfaces.hpp"
#include "engine/draw.hpp"
#include "levels/walls.hpp"
#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class Corpses : public CombatWorld {
protected:
    objDeadBody* corpse(SpriteId sprite, double frame = 0, double speed = 0) {
        return makeCorpse(160, 120, sprite, frame, 0, 0, speed);
    }
    // Steps until the instance is gone; the steps taken, or -1 when it outlasts `limit`.
    int lifetime(Id id, int limit) {
        // Counting starts at 1, so a corpse that goes in the very first step gives 1, and -1
        // cannot be mistaken for a count.
        for (int n = 1; n <= limit; ++n) {
            steps(1);
            if (!w().exists(id)) return n;
        }
        return -1;
    }
};

// The corpse leaves pixels in the corpse layer and stops being an instance.
TEST_F(Corpses, ACorpseAtRestBakesIntoTheCorpseFloorAfterItsWait) {
    floorRoom();
    auto* c = corpse(sprEFrontSlit);
    const Id id = c->id;
    EXPECT_EQ(lifetime(id, 600), 500);
    EXPECT_EQ(one<objSurfacer>()->save, 1);
    EXPECT_TRUE(surface_exists(global.surf2));
    EXPECT_EQ(count<objDeadBody>(), 0);
}

TEST_F(Corpses, ItBleedsWhereItComesToRestAndWaitsForItsPools) {
    floorRoom();
    // Frame 0.5 keeps the bursts out of this test, and speed 2 makes the corpse slide first, so
    // that the bleeding can be tied to its coming to rest.
    auto* c = corpse(sprEBackBlunt, 0.5, 2);
    const Id id = c->id;
    steps(1);
    EXPECT_EQ(count<objBloodPool>(), 0) << "still sliding";
    steps(25);
    EXPECT_EQ(c->bled, 1);
    const int pools = count<objBloodPool>();
    EXPECT_GE(pools, 1);
    EXPECT_LE(pools, 2);
    EXPECT_EQ(count<objBloodSquirt>(), 0) << "a fractional pose frame matches no burst";
    // A pool that never bakes under it keeps it on the floor for good.
    auto* p = spawn<objBloodPool>(c->x, c->y);
    // This is the tint of the boiling pot's water in gore_test.cpp, a pool that never bakes.
    p->image_blend = 16776960;
    // 900 steps are well past the 500 a corpse waits by itself, so only the pool can still be
    // holding it.
    EXPECT_EQ(lifetime(id, 900), -1);
    p->instance_destroy();
    // The wait ran out long ago, so the corpse follows within five steps of the pool's end.
    EXPECT_GT(lifetime(id, 5), 0);
}

TEST_F(Corpses, PoseFramesThatBurst) {
    // Bursts belong to particular frames of particular sprites: sprEBackBlunt bursts on 6 and 12
    // but not on 7, and sprEBackKicked on the fractional 2.5.
    struct Row {
        SpriteId sprite;
        double frame;
        bool squirts;
    } rows[] = {{sprEBackBlunt, 6, true},  {sprEBackBlunt, 12, true}, {sprEBackBlunt, 7, false},
                {sprEBackKicked, 2.5, true}, {sprEBackShotgun, 3, true}, {sprEBackCut, 1, false}};
    for (const Row& r : rows) {
        make(WorldOptions{});
        floorRoom();
        corpse(r.sprite, r.frame);
        // A corpse made with speed 0 is at rest at once, so one step is enough for the burst.
        steps(1);
        const int n = count<objBloodSquirt>();
        if (r.squirts) {
            EXPECT_GE(n, 2) << r.sprite.index << " frame " << r.frame;
            EXPECT_LE(n, 4) << r.sprite.index << " frame " << r.frame;
        } else {
            EXPECT_EQ(n, 0) << r.sprite.index << " frame " << r.frame;
        }
    }
}

TEST_F(Corpses, DeathAnimations) {
    floorRoom();
    // The boiling corpse freezes on frame 13 and stays for the whole room.
    auto* boiled = corpse(sprEDeadBoiling);
    // The throat corpse bakes only once its life has run out.
    auto* throat = corpse(sprEBackThroat);
    throat->image_speed = 0.15;
    throat->life = 120;
    const Id throatId = throat->id;
    // Looked at before a life of 120 is over: the throat corpse must still be there and still
    // animating.
    steps(100);
    EXPECT_TRUE(w().exists(throatId));
    EXPECT_GT(throat->image_speed, 0);
    steps(900);
    EXPECT_FALSE(w().exists(throatId));
    ASSERT_EQ(count<objDeadBody>(), 1);
    EXPECT_EQ(boiled->image_index, 13);
}

TEST_F(Corpses, WithBakingOffNoCorpseEverBakes) {
    floorRoom();
    global.surfaces = 0;
    const Id id = corpse(sprEFrontSlit)->id;
    // Three times the usual wait of 500.
    EXPECT_EQ(lifetime(id, 1500), -1);
}

TEST_F(Corpses, AThrownCorpseStopsAtTheFirstWallItMeets) {
    floorRoom("at 192 112 objWallSoftV\n");
    auto* c = corpse(sprEFrontSlit, 0, 6);
    // Ten steps at 6 px would reach x 220 with no slowing, beyond the wall at 192, so a stop short
    // of 200 is the wall's doing.
    steps(10);
    EXPECT_EQ(double(c->speed), 0);
    EXPECT_LT(c->x, 200);
    EXPECT_EQ(count<objWallSoftV>(), 1);
    EXPECT_FALSE(one<objWallSoftV>()->solid) << "soft walls are solid only inside the bracket";
}

TEST_F(Corpses, EveryCorpseCountsOneKill) {
    room("at 10 10 objEmployeeDead\n");
    for (int k = 0; k < 3; ++k) corpse(sprEBackBlunt);
    // No step has run: makeCorpse itself counts the kill, and the objEmployeeDead placed by the
    // room adds none.
    EXPECT_EQ(store_platform().stats["Kills"], 3);
}

}  // namespace

/*
 * Checks how corpses and blood pools are baked into the floor layers, and how a floor is frozen
 * into a sprite when its room is left and shown again on return. The layers global.surf2 and
 * global.surf3 are shared between rooms, so entering a room of another size remakes them. The save
 * field of objSurfacer records that something was baked, and a floor with nothing baked is not
 * frozen. The order matters: bake first, then visit the other room, then come back.
 */
#include <vector>

#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/backend.hpp"
#include "engine/draw.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Frames of the pools at the moment they were baked (their destroy handler runs as the bake removes them).
std::vector<double> g_bakedPoolFrames;

// Being an objBloodPool, it is baked like any pool, and destroy() is the moment to read its frame,
// since the instance is gone afterwards.
struct objSfPool : objBloodPool {
    VM_CLASS(objSfPool, objBloodPool)
    void destroy() override { g_bakedPoolFrames.push_back(image_index); }
};
VM_REGISTER(objSfPool)

// An enemy that counts towards the exposure multiplier in its step.
struct objSfAlerted : Instance {
    VM_CLASS(objSfAlerted, Instance)
    void step() override { countExposure(); }
};
VM_REGISTER(objSfAlerted)

// A payer: notes the multiplier it reads in its step.
std::vector<double> g_factorsRead;
struct objSfPayer : Instance {
    VM_CLASS(objSfPayer, Instance)
    void step() override { g_factorsRead.push_back(global.factor); }
};
VM_REGISTER(objSfPayer)

const char* kFloor = "size 320 240\npersistent 1\nat 0 0 objSurfacer\n";
// Twice the floor's size, so that a change of layer size shows. It lacks the floor's persistent
// flag, which is what keeps unbaked corpses there between visits.
const char* kOther = "size 640 480\nat 0 0 objSurfacer\n";

class FloorSurfaces : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
        g_bakedPoolFrames.clear();
        floor = load("rmSfFloor", kFloor);
        other = w().defineRoom("rmSfOther", kOther);
        steps(1);
    }
    // The change happens in the step, so the room end code of the old room has run when this
    // returns.
    void visit(RoomId r) {
        w().room_goto(r);
        steps(1);
    }
    // A corpse that has bled already and lies still: it waits to be baked.
    objDeadBody* corpse(double x, double y) {
        objDeadBody* c = w().create<objDeadBody>(x, y);
        c->bled = 1;
        return c;
    }
    int frozenImages() { return count<objSurfaceReturn>(); }
    Renderer& renderer() { return w().backend().renderer(); }

    RoomId floor, other;
};

// 320 x 240 times 3 is 960 x 720, and a room 640 wide gives 1920.
TEST_F(FloorSurfaces, LayersAreThreeTimesTheRoom) {
    for (int s : {global.surf2, global.surf3}) {
        EXPECT_EQ(surface_get_width(s), 960);
        EXPECT_EQ(surface_get_height(s), 720);
    }
    visit(other);
    EXPECT_EQ(surface_get_width(global.surf3), 1920);
    EXPECT_EQ(surface_get_width(global.surf2), 1920);
}

TEST_F(FloorSurfaces, LostLayersComeBackAtTheNextStep) {
    renderer().loseSurfaces();
    EXPECT_FALSE(surface_exists(global.surf2));
    steps(1);
    EXPECT_TRUE(surface_exists(global.surf2));
    EXPECT_TRUE(surface_exists(global.surf3));
    EXPECT_EQ(surface_get_width(global.surf2), 960);
}

TEST_F(FloorSurfaces, BakingNeedsTheOptionAndTheSurface) {
    struct Case {
        const char* what;
        double option;
        bool surfaceLost;
        bool baked;
    };
    const Case cases[] = {
        {"baking on", 1, false, true},
        {"baking off", 0, false, false},
        {"surface lost", 1, true, false},
    };
    for (const Case& c : cases) {
        objSurfacer* s = one<objSurfacer>();
        // Cleared so that a 1 afterwards can come only from this case.
        s->save = 0;
        global.surfaces = c.option;
        if (c.surfaceLost) renderer().loseSurfaces();
        Instance* body = corpse(50, 50);
        addToSurface(*body, global.surf2, true);
        EXPECT_FALSE(body->alive()) << c.what << ": the decal goes either way";
        EXPECT_EQ(s->save, c.baked ? 1 : 0) << c.what;
        EXPECT_EQ(renderer().surfaceTarget(), -1) << c.what << ": the target is put back";
        steps(1);
    }
}

// Payers stepping before and after the two enemies read the same whole count, frame after frame.
TEST_F(FloorSurfaces, EveryPayerReadsTheWholeExposureWhateverTheOrder) {
    make();
    load("rmSfAlert",
         "size 320 240\nat 0 0 objSfPayer\nat 0 0 objSfAlerted\nat 0 0 objSurfacer\nat 0 0 objSfAlerted\n"
         "at 0 0 objSfPayer\n");
    // The count made in this frame becomes the factor of the next, so the readings from this one
    // are thrown away.
    steps(1);
    g_factorsRead.clear();
    steps(3);
    // Two payers over three frames make six readings, each 1 plus the two alerted enemies.
    EXPECT_EQ(g_factorsRead, (std::vector<double>(6, 3)));
}

TEST_F(FloorSurfaces, CorpseBakedIntoTheFloorStaysWhenTheRoomIsEnteredAgain) {
    addToSurface(*corpse(40, 40), global.surf2, true);
    visit(other);
    visit(floor);
    ASSERT_EQ(frozenImages(), 1);
    const objSurfaceReturn* r = one<objSurfaceReturn>();
    EXPECT_TRUE(sprite_exists(r->sprite_index));
    // The sprite keeps the layer's triple size, 960, and is drawn at a third to cover the room,
    // which is 320 wide.
    EXPECT_EQ(sprite_get_width(r->sprite_index), 960);
    EXPECT_DOUBLE_EQ(r->image_xscale, 1.0 / 3);
    EXPECT_EQ(r->depth, 4);
    EXPECT_EQ(count<objSurfacer>(), 1);
    EXPECT_EQ(count<objDeadBody>(), 0);

    // Left and entered again, with more baked: still one image for the room, and one sprite kept for it.
    addToSurface(*corpse(80, 80), global.surf2, true);
    // Copied now, as the visits replace the frozen image and r may no longer be valid after them.
    const SpriteId first = r->sprite_index;
    visit(other);
    visit(floor);
    visit(other);
    visit(floor);
    EXPECT_EQ(frozenImages(), 1);
    EXPECT_FALSE(sprite_exists(first));
    EXPECT_TRUE(sprite_exists(one<objSurfaceReturn>()->sprite_index));
    EXPECT_EQ(global.surfacesprite.size(), 1u);
    EXPECT_EQ(global.surfacesprites, 1);
}

TEST_F(FloorSurfaces, RoomLeftWithNothingBakedFreezesNothing) {
    Instance* body = corpse(40, 40);
    const Id id = body->id;
    visit(other);
    visit(floor);
    EXPECT_EQ(frozenImages(), 0);
    EXPECT_TRUE(w().exists(id)) << "the corpse stays as an instance";
}

TEST_F(FloorSurfaces, RoomEndBakesWhatStillLiesAround) {
    addToSurface(*corpse(10, 10), global.surf2, true);  // something was baked: the floor will freeze
    Instance* pool = w().create<objSfPool>(60, 60);
    // With the animation stopped, the last frame seen later must have been set by the room end,
    // not by time passing.
    pool->image_speed = 0;  // still spreading at frame 1
    corpse(90, 90);
    visit(other);
    visit(floor);
    EXPECT_EQ(count<objBloodPool>(), 0);
    EXPECT_EQ(count<objDeadBody>(), 0);
    EXPECT_EQ(frozenImages(), 1);
    ASSERT_EQ(g_bakedPoolFrames.size(), 1u);
    EXPECT_EQ(g_bakedPoolFrames[0], sprite_get_number(sprBloodPool) - 1) << "baked fully spread";
}

TEST_F(FloorSurfaces, WithBakingOffNothingFreezesAndDecalsStay) {
    global.surfaces = 0;
    Instance* body = corpse(40, 40);
    const Id id = body->id;
    // This corpse goes without being drawn, so there is nothing to freeze; the first one was not
    // handed over and stays.
    addToSurface(*corpse(60, 60), global.surf2, true);
    visit(other);
    visit(floor);
    EXPECT_EQ(frozenImages(), 0);
    EXPECT_TRUE(w().exists(id));
}

TEST_F(FloorSurfaces, UpperLayerTakesTheSizeOfTheRoomEnteredAgain) {
    visit(other);  // a larger room's surfacer makes the upper layer at its size
    EXPECT_EQ(surface_get_width(global.surf2), 1920);
    visit(floor);
    EXPECT_EQ(surface_get_width(global.surf2), 960);
    EXPECT_EQ(surface_get_height(global.surf2), 720);
}

TEST_F(FloorSurfaces, FreeAndCleanUpForgetEveryFrozenFloor) {
    addToSurface(*corpse(40, 40), global.surf2, true);
    visit(other);
    visit(floor);
    const SpriteId frozen = one<objSurfaceReturn>()->sprite_index;
    scrFreeSurfaces();
    EXPECT_FALSE(sprite_exists(frozen));
    EXPECT_EQ(global.surfacesprites, 0);
    // The layers are left at fixed sizes, 320 wide for surf1 and 1920 x 1440 for the other two:
    // the current room, 320 x 240, would have given 960.
    EXPECT_EQ(surface_get_width(global.surf1), 320);
    EXPECT_EQ(surface_get_width(global.surf2), 1920);
    EXPECT_EQ(surface_get_height(global.surf3), 1440);

    // Gives realcleanmem() a live sprite to delete, checked first so that its absence afterwards
    // means something.
    global.sprite = sprite_create_from_surface(global.surf1, 0, 0, 8, 8, 0, 0);
    ASSERT_TRUE(sprite_exists(global.sprite));
    realcleanmem();
    EXPECT_FALSE(sprite_exists(global.sprite));
    for (int s : {global.surf1, global.surf2, global.surf3}) EXPECT_FALSE(surface_exists(s));
}

}  // namespace

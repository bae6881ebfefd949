// The corpse floor on the SDL backend: a corpse that has baked is gone as an instance and still seen where it
// lay. Needs a display (run under xvfb-run); without one the test skips.
#include "core/game_state.hpp"
#include "core/snapshot.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/draw.hpp"
#include "tests/combat/combat_world.hpp"
#include "tests/support/sdl_support.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

TEST(CorpseFloorPicture, ABakedCorpseIsDrawnFromTheFloorAfterItIsGone) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 3, .backend = backend});
        w.start(w.defineRoom("rmCorpseFloor", "size 160 120\nbackground 0\nat 0 0 objSurfacer\n"));
        w.step();
        const Id corpse = makeCorpse(80, 60, sprEFrontSlit, 0, 0, 0, 0)->id;
        w.run(500);
        ASSERT_FALSE(w.exists(corpse));
        screen_keep();
        w.step();
        ASSERT_TRUE(screen_save("floor.bmp"));
        const test::Shot shot = test::read_bmp(dir.path() / "save" / "floor.bmp");
        ASSERT_GT(shot.w, 80);
        // The torso, 3 px behind the corpse's centre, in its coat colour; bare floor beside it is black.
        const auto torso = shot.at(77, 60), floor = shot.at(20, 20);
        EXPECT_NEAR(torso.r, 0x60, 12);
        EXPECT_NEAR(torso.g, 0x40, 12);
        EXPECT_NEAR(torso.b, 0x40, 12);
        EXPECT_EQ(floor, (test::Shot::Px{0, 0, 0}));
    }
}

// The layers are the floor: a weapon dropped where blood was baked lies on it, not under it.
TEST(CorpseFloorPicture, AWeaponLyingOnBakedBloodStaysVisible) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 3, .backend = backend});
    w.start(w.defineRoom("rmBloodyFloor", "size 160 120\nbackground 0\nat 0 0 objSurfacer\n"));
    w.step();
    ASSERT_TRUE(surface_set_target(global.surf3));
    draw_set_colour(c_red);
    draw_rectangle(0, 0, 480, 360, false);
    surface_reset_target();
    placeFloorWeapon(80, 60, 0, 24)->image_angle = 0;
    screen_keep();
    w.step();
    ASSERT_TRUE(screen_save("blood.bmp"));
    const test::Shot shot = test::read_bmp(dir.path() / "save" / "blood.bmp");
    ASSERT_GT(shot.w, 100);
    ASSERT_EQ(shot.at(10, 10), (test::Shot::Px{255, 0, 0})) << "the baked blood shows beside the weapon";
    const int box = 20 * 20, blood = shot.count(70, 50, 90, 70, 255, 0, 0, 8);
    EXPECT_GT(box - blood, 20) << "of the weapon's pixels, " << box - blood << " show over the blood";
}

// A death reload frees the layers but keeps the frozen floors the checkpoint recorded.
TEST(CorpseFloorPicture, AFrozenFloorRecordedBeforeADeathIsDrawnAfterTheReload) {
    VM_NEED_SDL_BACKEND(backend);
    resetGameState();
    test::TempDir dir;
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 3, .backend = backend});
    const RoomId hall = w.defineRoom("rmFrozenHall", "size 160 120\npersistent 1\nbackground 0\nat 0 0 objSurfacer\n");
    const RoomId stairs = w.defineRoom("rmFrozenStairs", "size 160 120\nbackground 0\nat 0 0 objSurfacer\n");
    w.start(hall);
    w.step();
    Instance* corpse = makeCorpse(80, 60, sprEFrontSlit, 0, 0, 0, 0);
    addToSurface(*corpse, global.surf2, false);
    w.room_goto(stairs);
    w.step();
    w.room_goto(hall);
    w.run(2);
    ASSERT_EQ(w.count(obj<objSurfaceReturn>()), 1) << "the hall's floor froze as it was left";

    custom_game_save(kCheckpointSlot);
    w.run(5);
    scrResetSurfaces();
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    screen_keep();
    w.run(3);
    ASSERT_TRUE(screen_save("reloaded.bmp"));
    const test::Shot shot = test::read_bmp(dir.path() / "save" / "reloaded.bmp");
    ASSERT_GT(shot.w, 80);
    const auto torso = shot.at(77, 60);
    EXPECT_NEAR(torso.r, 0x60, 12);
    EXPECT_NEAR(torso.g, 0x40, 12);
    EXPECT_NEAR(torso.b, 0x40, 12);
}

}  // namespace

// The corpse floor on the SDL backend: a corpse that has baked is gone as an instance and still seen where it
// lay. Needs a display (run under xvfb-run); without one the test skips.
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/draw.hpp"
#include "tests/combat/combat_world.hpp"
#include "tests/support/sdl_support.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

TEST(CorpseFloorPicture, ABakedCorpseIsDrawnFromTheFloorAfterItIsGone) {
    VM_NEED_SDL_BACKEND(backend);
    static_cast<SurfaceGlobals&>(global) = {};
    static_cast<ScoreGlobals&>(global) = {};
    test::TempDir dir;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 3, .backend = backend});
        w.start(w.defineRoom("rmCorpseFloor", "size 160 120\nbackground 0\nat 0 0 objSurfacer\n"));
        w.step();
        const Id corpse = makeCorpse(80, 60, sprEFrontSlit, 0, 0, 0, 0)->id;
        w.run(500);
        ASSERT_FALSE(w.exists(corpse));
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

}  // namespace

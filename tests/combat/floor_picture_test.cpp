// The corpse floor on the SDL backend: a corpse that has baked is gone as an instance and still seen where it
// lay. Needs a display (run under xvfb-run); without one the test skips.
#include <array>
#include <memory>

#include <SDL.h>

#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/draw.hpp"
#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

TEST(CorpseFloorPicture, ABakedCorpseIsDrawnFromTheFloorAfterItIsGone) {
    std::unique_ptr<SdlBackend> backend;
    try {
        backend = std::make_unique<SdlBackend>(
            SdlOptions{.title = "corpse floor", .hidden = true, .renderDriver = "opengl", .audio = false});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no display for the SDL backend (" << e.what() << "); run under xvfb-run";
    }
    static_cast<SurfaceGlobals&>(global) = {};
    static_cast<ScoreGlobals&>(global) = {};
    test::TempDir dir;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 3, .backend = backend.get()});
        w.start(w.defineRoom("rmCorpseFloor", "size 160 120\nbackground 0\nat 0 0 objSurfacer\n"));
        w.step();
        const Id corpse = makeCorpse(80, 60, sprEFrontSlit, 0, 0, 0, 0)->id;
        w.run(500);
        ASSERT_FALSE(w.exists(corpse));
        w.step();
        ASSERT_TRUE(screen_save("floor.bmp"));
        SDL_Surface* raw = SDL_LoadBMP((dir.path() / "save" / "floor.bmp").string().c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(raw);
        // The torso, 3 px behind the corpse's centre, in its coat colour; bare floor beside it is black.
        auto px = [shot](int x, int y) {
            const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 3;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        const auto torso = px(77, 60), floor = px(20, 20);
        EXPECT_NEAR(torso[0], 0x60, 12);
        EXPECT_NEAR(torso[1], 0x40, 12);
        EXPECT_NEAR(torso[2], 0x40, 12);
        EXPECT_EQ(floor, (std::array<int, 3>{0, 0, 0}));
        SDL_FreeSurface(shot);
    }
}

}  // namespace

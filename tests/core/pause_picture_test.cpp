// The picture behind the pause menu on the SDL backend. Needs a display (run under xvfb-run); without one the
// test skips.
#include <algorithm>
#include <memory>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "tests/support/sdl_support.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

TEST(PausePicture, TheAimCursorIsLeftOutOfIt) {
    VM_NEED_SDL_BACKEND(backend);
    test::TempDir dir;
    resetGameState();
    World w(World::Config{.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend});
    w.start(w.defineRoom("rmPausePicture", "size 384 216\nbackground 0x000000\nview 0 x 0 y 0 w 384 h 216 port 0 0 "
                                           "1280 720\nat 0 0 objEffector\n"));
    // With no player the aim point stays where it is put: the middle of the room.
    global.mousex = 192;
    global.mousey = 108;
    w.run(40);
    ASSERT_NE(w.first<objEffector>(), nullptr);
    w.input().setKey(vk::escape, true);
    w.run(1);
    w.input().setKey(vk::escape, false);
    w.run(1);
    ASSERT_EQ(w.room(), rmPause);
    const test::Shot shot = test::read_bmp(dir.path() / "save" / "pause.bmp");
    ASSERT_GE(shot.w, 384);
    // The cursor stands on the aim point, the only thing drawn on the black floor there.
    const double sx = shot.w / 384.0, sy = shot.h / 216.0;
    const int cx = static_cast<int>(global.mousex * sx), cy = static_cast<int>(global.mousey * sy);
    int brightest = 0;
    for (int y = std::max(0, cy - 24); y < std::min(shot.h, cy + 24); ++y)
        for (int x = std::max(0, cx - 24); x < std::min(shot.w, cx + 24); ++x) {
            const auto p = shot.at(x, y);
            brightest = std::max({brightest, int(p.r), int(p.g), int(p.b)});
        }
    EXPECT_LT(brightest, 40) << "the cursor at " << global.mousex << "," << global.mousey << " is in the picture";
}

}  // namespace

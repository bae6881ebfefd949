// A recorded road plays the same on the SDL backend as headless, where it was recorded: the pictures are taken
// from roads. Needs a display (run under xvfb-run); without one the test skips.
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/touch_controller.hpp"
#include "engine/assets.hpp"
#include "engine/random.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "tests/support/sdl_support.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

struct Frame {
    std::string room;
    double xs = 0, ys = 0;  // every instance's position, summed
    long draw = 0;          // the next random number: every draw made so far
    bool operator==(const Frame&) const = default;
};

std::vector<Frame> play(Backend* backend, const Timeline& timeline, const std::string& room, long frames) {
    resetGameState();
    const test::TempDir dir;
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 1, .backend = backend});
    std::vector<Frame> out;
    if (!startAsPlayer(w, {.room = assets().findRoom(room)})) return out;
    for (long f = 1; f <= frames; ++f) {
        timeline.apply(static_cast<std::uint64_t>(f), w.input());
        w.step();
        Frame s{.room = std::string(assets().name(w.room()))};
        for (const Instance* i : w.everything()) {
            s.xs += i->x;
            s.ys += i->y;
        }
        Random probe = w.rng();
        s.draw = probe.irandom(1'000'000'000);
        out.push_back(s);
    }
    return out;
}

// The date card, where the draw of the card takes random numbers, and the bar's first fight, where the pointer
// aims against the display's size: under a screen of another size than the headless one the camera and the
// shots went elsewhere.
TEST(RoadReplay, TheSixteenthRoadPlaysAlikeOnBothBackends) {
    VM_NEED_SDL_BACKEND(sdl);
    const Timeline timeline =
        Timeline::load(std::string(VELMORA_TESTS_DIR) + "/tools/data/sixteenth_chapter.timeline");
    constexpr long kFrames = 900;
    const std::vector<Frame> headless = play(nullptr, timeline, "rmRewind", kFrames);
    sdl->sdlRenderer().readDisplayAsHeadless(true);
    const std::vector<Frame> drawn = play(sdl, timeline, "rmRewind", kFrames);
    sdl->sdlRenderer().readDisplayAsHeadless(false);
    ASSERT_EQ(headless.size(), static_cast<std::size_t>(kFrames));
    ASSERT_EQ(drawn.size(), headless.size());
    EXPECT_EQ(headless.back().room, "rmMCBar") << "the road reaches the bar";
    for (std::size_t f = 0; f < headless.size(); ++f) {
        const Frame &a = headless[f], &b = drawn[f];
        if (a == b) continue;
        ADD_FAILURE() << "the backends part at frame " << f + 1 << ": headless " << a.room << " (" << a.xs << ", "
                      << a.ys << ") draw " << a.draw << ", drawn " << b.room << " (" << b.xs << ", " << b.ys
                      << ") draw " << b.draw;
        break;
    }
}

}  // namespace

// The music player over the headless backend's streams: one track following another.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "engine/backend.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "tests/support/test_world.hpp"

namespace vm {
namespace {

class Music : public test::TestWorld {
protected:
    NullAudio& audio() { return static_cast<NullBackend&>(w().backend()).nullAudio(); }
    // Counts back from the newest stream: last() is the track started last, last(1) the one before
    // it. At least back + 1 streams must have been started, as the index is not checked.
    const NullAudio::Stream& last(int back = 0) { return audio().streams()[audio().streams().size() - 1 - back]; }
};

TEST_F(Music, ATrackStartedOverAnotherFadesItOutUnlessTheGameStoppedItFirst) {
    load("rmMusic", "size 64 64\n");
    for (const char* f : {"A.ogg", "B.ogg", "C.ogg"}) ASSERT_TRUE(save().writeText(f, "stand-in"));
    sxeasy_play("A.mp3");
    sxeasy_play("B.mp3");
    EXPECT_FALSE(last(1).playing);
    EXPECT_GT(last(1).fadeOut, 0.5) << "A falls away under B's start";
    EXPECT_TRUE(last().playing);

    sxeasy_stop();
    sxeasy_play("C.mp3");
    EXPECT_EQ(last(1).fadeOut, 0) << "the game's own stop is a cut";
    EXPECT_TRUE(last().playing);

    // The sign here is only that the file exists. With it in place the new track starts without
    // stopping C, unlike the first pair above, where B ended A.
    save().touch(kRestartMusicMarker);
    sxeasy_play("A.mp3");
    EXPECT_TRUE(last(1).playing) << "while the marker stands the track before goes on";
}

}  // namespace
}  // namespace vm

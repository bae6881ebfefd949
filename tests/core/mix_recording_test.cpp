// What a player hears, recorded: the game from its first room onto a house's ground floor, its fight track
// playing and a fight's loudest sounds piled on it, through SDL_mixer into SDL's disk audio driver, the file
// read back.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/core.hpp"
#include "core/music.hpp"
#include "core/touch_controller.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "engine/assets.hpp"
#include "engine/backend/sdl/sdl_audio.hpp"
#include "engine/world.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace vm {
namespace {

// Draws nothing, plays through SDL_mixer.
class HeardBackend : public NullBackend {
public:
    HeardBackend() : sdl_(true) {}
    // Chosen again at each call: until the SDL device is open the game gets the silent audio of
    // the base class.
    Audio& audio() override { return sdl_.ready() ? static_cast<Audio&>(sdl_) : NullBackend::audio(); }
    SdlAudio& sdl() { return sdl_; }

private:
    SdlAudio sdl_;
};

// Reads the whole file as raw floats in the machine's own byte order. The division drops an
// incomplete last sample: 10 bytes give 2 floats, and 8 bytes are copied. A file that can't be
// opened gives an empty vector, which the size check in the test catches.
std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

TEST(MixRecording, AFightOnALoudTrackNeverReachesFullScale) {
    test::TempDir dir;
    const auto recording = dir.path() / "heard.raw";
    // Both variables must be set before the audio device is opened, since SDL reads them then.
    // SDL_Init below starts events only; the audio comes up with the backend.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", recording.string().c_str(), 1);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    std::vector<float> heard;
    {
        // Declared before the World, which holds a bare pointer to it, so that at the end of the
        // block the World is destroyed first.
        auto backend = std::make_unique<HeardBackend>();
        if (!backend->sdl().ready()) GTEST_SKIP() << "no disk audio driver";
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 7, .backend = backend.get()});
        backend->sdl().preload();
        ASSERT_TRUE(startAsPlayer(w, {.room = rmHouse2Downstairs}));
        if (!locate_stream("Vevavidi.mp3")) GTEST_SKIP() << "the tracks are not rendered";
        sxeasy_play("Vevavidi.mp3");
        // Two seconds of a fight at its thickest: shots, bites, a molotov, blows, every few frames at once.
        const SoundId fight[] = {sndShotgun, sndDoubleBarrel, sndM16, sndMagnum, sndDogAttack, sndDogRip,
                                 sndMolotov, sndPunch,   sndHit, sndBonesBreak, sndCut1, sndBigExplosion};
        for (int f = 0; f < 150; ++f) {
            // Every fourth frame starts four different sounds, three places apart in the table of
            // twelve. Frame 0 plays entries 0, 3, 6 and 9, frame 4 plays 1, 4, 7 and 10, and so on
            // round the table.
            if (f % 4 == 0)
                for (int k = 0; k < 4; ++k) sound_play(fight[(f / 4 + k * 3) % std::size(fight)]);
            w.step();
            // The device mixes in real time, so the steps have to be spread over real time too;
            // run at full speed they would leave only a sliver of sound in the file.
            SDL_Delay(1000 / 60);
        }
        SDL_Delay(300);
    }  // the device closes, the file is whole
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    heard = readFloats(recording);
    ASSERT_GT(heard.size(), std::size_t(44100)) << "a second or more was recorded";
    double peak = 0, sum = 0;
    for (float s : heard) peak = std::max(peak, double(std::fabs(s))), sum += double(s) * s;
    // Silence would pass both peak checks below, so the root mean square has to show first that
    // something was played.
    EXPECT_GT(std::sqrt(sum / double(heard.size())), 0.02) << "music and sounds were heard";
    EXPECT_LT(peak, 1.0) << "a sample at full scale";
    EXPECT_LE(peak, Limiter::kCeiling + 1e-4) << "the limiter holds the sum at its ceiling";
}

class MixFile : public test::TestWorld {};

TEST_F(MixFile, TheSoundsBroughtForwardAreTheGamesAndABrokenFileIsNamed) {
    const auto g = load_mix_gains(std::filesystem::path(VELMORA_DATA_DIR) / "mix.json");
    EXPECT_FALSE(g.forwardSounds.empty());
    for (const std::string& n : g.forwardSounds) EXPECT_TRUE(assets().findSound(n).valid()) << n << " is no sound";

    const std::pair<const char*, const char*> broken[] = {
        {R"({"music": 1.5})", "\"music\" must be a gain"},
        {R"({"forwardSounds": "sndPunch"})", "not a list of names"},
        {R"({"loud": 1})", "unknown key \"loud\""},
        {"[1, 2]", "not a JSON object"},
    };
    for (const auto& [text, why] : broken) {
        const auto file = dir_.path() / "mix.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before load_mix_gains opens the file. Each row overwrites the one before.
        std::ofstream(file) << text;
        try {
            load_mix_gains(file);
            ADD_FAILURE() << text << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vm

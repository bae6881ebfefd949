// Every sound the game plays has a recipe that sounds, and all of them sound at one loudness.
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "tests/tools/game_sources.hpp"
#include "tests/support/test_world.hpp"

namespace fs = std::filesystem;

namespace {

// Every snd name the game's code and data use.
std::set<std::string> soundsTheGameNames() {
    // The capital after snd and the word boundaries keep out words such as "sound" or "mysndHit".
    // The scan runs over raw text, so a name inside a comment or a string literal counts too.
    static const std::regex name(R"(\bsnd[A-Z][A-Za-z0-9_]*\b)");
    std::set<std::string> names;
    vm::test::for_each_game_source([&](const fs::path&, const std::string& text) {
        for (std::sregex_iterator m(text.begin(), text.end(), name), end; m != end; ++m) names.insert(m->str());
    });
    return names;
}

// How loud a sound is: its loudest 50 ms, as RMS in dB below full scale.
double loudness(const std::vector<std::int16_t>& s, int rate) {
    // The window length in samples, 2205 at 44100 Hz. The rate must be at least 20, or the window
    // is empty and the mean below divides by zero.
    const std::size_t w = std::size_t(rate / 20);
    double best = 0, sum = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        // The sample that just left the window is taken off, so each step costs the same whatever
        // the window length. The squares are whole numbers small enough for a double to hold
        // exactly, so the running sum does not drift.
        if (i >= w) sum -= double(s[i - w]) * s[i - w];
        // Until the window has filled, the mean is over the samples so far, so a sound shorter
        // than 50 ms is not diluted by silence.
        best = std::max(best, sum / double(std::min(i + 1, w)));
    }
    // A steady level of 16384, half of full scale, gives about 84.3 - 90.3 = -6 dB. Silent or
    // empty input gets -200 instead of the logarithm of zero.
    return best > 0 ? 10 * std::log10(best) - 20 * std::log10(32768.0) : -200;
}

class Sounds : public vm::test::TestWorld {};

TEST_F(Sounds, EverySoundTheGameNamesHasARecipe) {
    // The game's sounds, including those whose rooms and objects are still to come.
    std::set<std::string> wanted{
        "sndAlarm",     "sndBigExplosion", "sndBikeStart",  "sndBoilingWater", "sndBonesBreak",   "sndBox",
        "sndBreakDoor", "sndCarClose",     "sndCarEngine",  "sndCarOpen",      "sndCarSkid",      "sndCarThrottle",
        "sndComplete",  "sndCut1",         "sndCut2",       "sndDogAttack",    "sndDogBark",      "sndDogRip",
        "sndDoorHit",   "sndDoorOpen",     "sndDoubleBarrel", "sndDrawKnife",  "sndDrill",        "sndEM16",
        "sndElectric",  "sndGlass1",       "sndGlass2",     "sndHit",          "sndHitWall",      "sndKeycard",
        "sndKnifeWall", "sndLadder",       "sndLetter",     "sndLighter",      "sndLock",         "sndM16",
        "sndMP5",       "sndMagnum",       "sndManhole",    "sndMolotov",      "sndNeck",         "sndNoise",
        "sndPhone",     "sndPhoneCall",    "sndPickupWeapon", "sndPolice",     "sndPunch",        "sndRewind",
        "sndScorpion",  "sndShotgun",      "sndSilencer",   "sndSplashAmmo",   "sndSplashFace",   "sndSplashLogo",
        "sndSplashWave", "sndSubwayDoor",  "sndSwing1",     "sndSwing2",       "sndThrow",        "sndTinnitusHospital",
        "sndToken",     "sndTrain",        "sndUzi",        "sndVomit",        "sndWeaponHit"};
    // The set merges duplicates, so a name both listed above and found in the sources is checked
    // once.
    for (const std::string& n : soundsTheGameNames()) wanted.insert(n);
    for (const std::string& n : wanted) EXPECT_TRUE(vm::assets().findSound(n).valid()) << n << " is played and has no recipe";
}

TEST_F(Sounds, EveryRecipeSoundsAtOneLoudnessWithoutClipping) {
    constexpr int kRate = 44100;  // the game's own: a narrow peak may fall between the samples of a lower rate
    // Accepts -15 to -9 dB.
    constexpr double kTarget = -12, kSpread = 3;
    for (const auto& s : vm::assets().sounds()) {
        SCOPED_TRACE(s.name);
        // Caught per sound, so a recipe that throws is reported and the loop goes on to the next.
        try {
            const auto samples = vm::synthesize(vm::parse_sound_recipe(s.recipe), kRate);
            const double db = loudness(samples, kRate);
            EXPECT_NEAR(db, kTarget, kSpread) << s.name << " is at " << db << " dB";
            int clipped = 0;
            for (auto v : samples) clipped += v >= 32767 || v <= -32767;
            EXPECT_EQ(clipped, 0) << s.name << " clips";
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(SoundRecipes, FiltersWobblesAndRepeatsShapeALayer) {
    // At 8000 Hz the sample indices below are seconds times 8000, so 0.5 s is 4000 samples.
    auto render = [](const char* json) { return vm::synthesize(vm::parse_sound_recipe(nlohmann::json::parse(json)), 8000); };
    auto energy = [](const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
        double e = 0;
        // The range is half-open and stops at the end of the sound.
        for (std::size_t i = from; i < to && i < s.size(); ++i) e += double(s[i]) * s[i];
        return e;
    };
    const auto plain = render(R"({"wave": "square", "freq": 1000, "dur": 0.5, "attack": 0, "release": 0})");
    const auto low = render(R"({"wave": "square", "freq": 1000, "dur": 0.5, "attack": 0, "release": 0, "lowpass": 200})");
    // Comparable with the 1000 Hz plain tone because a square wave's energy depends on its height,
    // not its pitch. Harmonics above 2000 Hz still pass, hence the looser bound of a third.
    const auto high = render(R"({"wave": "square", "freq": 100, "dur": 0.5, "attack": 0, "release": 0, "highpass": 2000})");
    EXPECT_LT(energy(low, 0, 4000), energy(plain, 0, 4000) / 20) << "a low-pass takes the tone above its corner away";
    EXPECT_LT(energy(high, 0, 4000), energy(plain, 0, 4000) / 3) << "a high-pass takes the fundamental away";

    const auto trem = render(R"({"freq": 400, "dur": 1, "attack": 0, "release": 0, "tremolo": 2, "tremolodepth": 1})");
    // Two wobbles a second make each 4000 samples long, so the bottom lies around sample 2000.
    // Both windows hold 400 samples.
    EXPECT_GT(energy(trem, 0, 400), 20 * energy(trem, 1800, 2200)) << "silent at the bottom of each wobble";

    const auto reps = render(R"({"freq": 400, "dur": 0.1, "repeat": 3, "every": 0.3})");
    // Repeats start every 0.3 s, counted from start to start: 0, 0.3 and 0.6 s, the last ending at
    // 0.7 s, or 5600 samples. The ranges below rely on this length, so a mismatch ends the test
    // here.
    ASSERT_EQ(reps.size(), std::size_t(0.7 * 8000));
    EXPECT_GT(energy(reps, 2400, 3200), 0);
    EXPECT_EQ(energy(reps, 1000, 2300), 0) << "quiet between the repeats";
    EXPECT_GT(energy(reps, 4800, 5600), 0);

    // Each recipe carries one bad value, and only std::invalid_argument passes; another exception
    // type fails the test.
    for (const char* bad : {R"({"repeat": 0})", R"({"repeat": 1.5})", R"({"lowpass": -1})", R"({"tremolodepth": 2})",
                            R"({"vibratodepth": 30})", R"({"every": -1})"})
        EXPECT_THROW(vm::parse_sound_recipe(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
}

}  // namespace

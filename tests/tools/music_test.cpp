// The scores of data/music, the score tool, and the tracks the build renders from them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#ifdef VELMORA_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

#include "tests/tools/game_sources.hpp"
#include "tools/score/measure.hpp"
#include "tools/score/score.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kScores = fs::path(VELMORA_TESTS_DIR).parent_path() / "data" / "music";

// Every "Name.mp3" the game's code and data ask for.
std::set<std::string> tracksTheGameNames() {
    static const std::regex track(R"re("([A-Za-z0-9_]+)\.mp3")re");
    std::set<std::string> names;
    vm::test::for_each_game_source([&](const fs::path&, const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;  // an example in a comment
            for (std::sregex_iterator m(line.begin(), line.end(), track), end; m != end; ++m) names.insert((*m)[1]);
        }
    });
    return names;
}

std::map<std::string, score::Song> allScores() {
    std::map<std::string, score::Song> songs;
    for (const auto& e : fs::directory_iterator(kScores))
        if (e.path().extension() == ".score") songs.emplace(e.path().stem().string(), score::parse_file(e.path()));
    return songs;
}

TEST(Scores, EveryTrackTheGameNamesHasAScoreOfNinetySecondsAndItsOwnTempoAndKey) {
    const auto songs = allScores();
    // The game's tracks, including those whose rooms are still to come.
    std::set<std::string> wanted{"Nokturo",  "Trotvale",    "Velmora2",   "Solvane2", "Vevavidi",  "Umbrast",
                                 "Pelarin",  "Farovel",     "Kalibrix",   "MarrowIntro", "MarrowMain", "Argentel",
                                 "Drovana",  "Rirovud",     "Glissander", "Tamberon", "Feralin",   "Auberin",
                                 "Zenivar",  "Meloskar2",   "Quietvale",  "Pressak",  "Veilora",   "Voltanis"};
    for (const std::string& n : tracksTheGameNames()) wanted.insert(n);
    for (const std::string& n : wanted) EXPECT_TRUE(songs.count(n)) << n << ".mp3 is played and has no score";

    std::map<std::pair<double, std::string>, std::string> seen;
    for (const auto& [name, s] : songs) {
        EXPECT_GE(s.loopSeconds(), 90) << name;
        const auto [it, fresh] = seen.emplace(std::pair(s.tempo, s.key), name);
        EXPECT_TRUE(fresh) << name << " shares its tempo and key with " << it->second;
        bool drums = false, pitched = false;
        for (const auto& p : s.parts) (p.drums ? drums : pitched) |= !p.notes.empty();
        EXPECT_TRUE(pitched) << name;
    }
}

TEST(Scores, LaysPatternsOnChordsAndSections) {
    const score::Song s = score::parse(R"(
tempo 120
key A minor
meter 3/4
instrument bass octave 2 gate 50
instrument lead
instrument kit drums
chords prog = Am | F:2. | C/E:2 G:4    # comment
pattern walk = R:4 3 5'
pattern tune = a4:2 ~:4 | c#5:8 bb4 r:4 e5+a5:4
drums beat steps 3
  kick x.o
section one 2
  chords prog
  bass walk
  lead tune -12
  kit beat
section two 1
  chords Dm
  bass walk
form one two one
)",
                                       "Test");
    EXPECT_EQ(s.bars, 5);
    EXPECT_EQ(s.loopTicks, 5 * 3 * score::kTicksPerBeat);
    EXPECT_DOUBLE_EQ(s.loopSeconds(), 7.5);
    const auto& bass = s.parts[0].notes;
    // Am (A1 C2 E3), F (F2 A2 C4), then D2 for Dm in the second section.
    ASSERT_GE(bass.size(), 9u);
    EXPECT_EQ(bass[0].pitch, 33);
    EXPECT_EQ(bass[1].pitch, 36);
    EXPECT_EQ(bass[2].pitch, 52);
    EXPECT_EQ(bass[3].pitch, 41);
    EXPECT_EQ(bass[5].pitch, 60);
    EXPECT_EQ(bass[6].pitch, 38);
    EXPECT_EQ(bass[6].start, 6 * score::kTicksPerBeat);
    const auto& lead = s.parts[1].notes;
    ASSERT_EQ(lead.size(), 10u);
    EXPECT_EQ(lead[0].pitch, 57);
    EXPECT_EQ(lead[0].length, 3 * score::kTicksPerBeat) << "the tie lengthens the note";
    EXPECT_EQ(lead[1].pitch, 61);
    EXPECT_EQ(lead[2].pitch, 58);
    EXPECT_EQ(lead[3].start, lead[4].start) << "a stack sounds at once";
    const auto& kit = s.parts[2].notes;
    ASSERT_EQ(kit.size(), 8u) << "two hits a bar, in the two bars of the first section, twice";
    EXPECT_LT(kit[1].velocity, kit[0].velocity);
}

// A broken score and what its refusal says.
struct Refusal {
    std::string text, says;
};
template <std::size_t N>
void expectRefused(const Refusal (&cases)[N]) {
    for (const auto& c : cases) {
        try {
            score::parse(c.text, "Bad");
            ADD_FAILURE() << c.text << "was taken";
        } catch (const score::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << "said: " << e.what();
        }
    }
}

TEST(Scores, RefusesBrokenScoresNamingTheLine) {
    const std::string head = "tempo 100\nkey C major\ninstrument a\n";
    const Refusal cases[] = {
        {"key C major\nform\n", "no tempo"},
        {"tempo 100\nkey C bright\n", "key takes a tonic and a mode"},
        {head + "pattern p = h4\n", "line 4"},
        {head + "pattern p = c4:3\n", "length must be"},
        {head + "pattern p = ~ c4\n", "must follow a note"},
        {head + "chords c = Hm\n", "not a chord"},
        {head + "chords c = Cm11\n", "unknown chord quality"},
        {head + "section s 2\n  a nothing\n", "no pattern \"nothing\""},
        {head + "drums d\n  cowbel x...\n", "unknown drum"},
        {head + "pattern p = R\nsection s 1\n  a p\nform s\n", "chord tones need chords"},
        {head + "form nowhere\n", "no section"},
        {head + "  c4\n", "belongs to no block"},
        {head + "instrument a\n", "named twice"},
    };
    expectRefused(cases);
}

// A render as the synthesizer gives it: a tone that rings on through the whole file.
score::Audio fakeRender(const score::Song& s, int rate) {
    const auto frames = std::size_t(std::ceil(s.seconds(2 * score::pre_roll_ticks(s) + s.loopTicks) * rate));
    score::Audio a{rate, 2, std::vector<float>(frames * 2)};
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = 0.3f * float(std::sin(2 * M_PI * 220.5 * double(i) / rate));
        a.samples[2 * i] = v, a.samples[2 * i + 1] = -v;
    }
    return a;
}

TEST(Scores, CutsALoopThatJoinsItsStartAtTheTargetLoudness) {
    const score::Song s = score::parse("tempo 90\nkey E minor\ninstrument a\npattern p = e4:1\nsection s 3\n  a p\nform s\n", "Cut");
    const score::Audio loop = score::make_loop(s, fakeRender(s, 44100));
    ASSERT_EQ(loop.frames(), std::size_t(std::llround(s.loopSeconds() * 44100)));
    EXPECT_NEAR(score::rms_db(loop), score::kTargetRmsDb, 0.3);
    EXPECT_LE(score::peak_db(loop), score::kPeakCeilingDb + 0.01);
    // The tone's period does not divide the loop, so only the fade into the pre-roll makes the join smooth.
    const float step = std::fabs(loop.samples[0] - loop.samples[loop.samples.size() - 2]);
    EXPECT_LT(step, 0.05f);

    score::Audio shortRender = fakeRender(s, 44100);
    shortRender.samples.resize(shortRender.samples.size() / 3);
    EXPECT_THROW(score::make_loop(s, shortRender), score::Error);
    score::Audio silent = fakeRender(s, 44100);
    std::fill(silent.samples.begin(), silent.samples.end(), 0.0f);
    EXPECT_THROW(score::make_loop(s, silent), score::Error);
}

TEST(Scores, WritesTheLoopBetweenItsLastAndFirstBarsInTheMidiFile) {
    const score::Song s = score::parse("tempo 100\nkey C major\ninstrument a\npattern p = c4:1 d4 e4 f4\nsection s 4\n  a p\nform s\n", "Midi");
    const auto midi = score::to_midi(s);
    ASSERT_GT(midi.size(), 14u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    // The note-ons, in order: the last two bars (e4 f4), the loop, the first two bars (c4 d4).
    std::vector<int> ons;
    for (std::size_t i = 14; i + 2 < midi.size(); ++i)
        if (midi[i] == 0x90 && midi[i + 2] > 0) ons.push_back(midi[i + 1]), i += 2;
    EXPECT_EQ(ons, (std::vector<int>{64, 65, 60, 62, 64, 65, 60, 62}));
}

// The channel messages of a MIDI file as the score tool writes it (no running status), each with its tick.
struct Message {
    std::int64_t tick;
    std::vector<std::uint8_t> bytes;
};
std::vector<Message> channelMessages(const std::vector<std::uint8_t>& midi) {
    std::vector<Message> out;
    for (std::size_t at = 14; at + 8 <= midi.size();) {
        const std::size_t size = std::size_t(midi[at + 4]) << 24 | std::size_t(midi[at + 5]) << 16 | std::size_t(midi[at + 6]) << 8 | midi[at + 7];
        std::int64_t tick = 0;
        for (std::size_t i = at + 8, end = at + 8 + size; i < end;) {
            std::int64_t delta = 0;
            do delta = delta << 7 | (midi[i] & 0x7F);
            while (midi[i++] & 0x80);
            tick += delta;
            const std::uint8_t status = midi[i];
            if (status == 0xFF) {
                i += 3 + midi[i + 2];
                continue;
            }
            const std::size_t n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
            out.push_back({tick, {midi.begin() + std::ptrdiff_t(i), midi.begin() + std::ptrdiff_t(i + n)}});
            i += n;
        }
        at += 8 + size;
    }
    return out;
}

TEST(Scores, RampsAControllerAcrossItsBarsAndWritesItAtAModestRate) {
    // A verse, a two-bar build and a drop: in the build the pad swells through its first bar, the lead's filter
    // opens across both and the lead bends up an octave through the last; the drop lets all of them go.
    const score::Song s = score::parse(R"(
tempo 120
key C major
instrument pad
instrument lead
pattern hold = c4:1
section verse 1
  pad hold
  lead hold
section build 2
  pad hold
  lead hold
  ramp pad expression 40 110 first 1
  ramp lead cutoff 20 100
  ramp lead bend 0 +12 last 1
section drop 1
  pad hold
  lead hold
form verse build drop
)",
                                       "Ramps");
    const std::int64_t bar = 4 * score::kTicksPerBeat;
    auto points = [&](const score::Part& p, score::Control c) {
        std::vector<score::ControlPoint> out;
        for (const auto& cp : p.controls)
            if (cp.control == c) out.push_back(cp);
        return out;
    };
    struct Case {
        const char* what;
        int part;
        score::Control control;
        std::int64_t from, to;  // the ticks the ramp spans
        int start, end;         // its values there
        int rest;               // the value the verse and the drop hold
    } cases[] = {
        {"swell", 0, score::Control::Expression, bar, 2 * bar, 40, 110, 127},
        {"filter", 1, score::Control::Cutoff, bar, 3 * bar, 20, 100, 127},
        {"riser", 1, score::Control::Bend, 2 * bar, 3 * bar, 8192, 16383, 8192},
    };
    for (const Case& c : cases) {
        const auto pts = points(s.parts[std::size_t(c.part)], c.control);
        auto held = [&](std::int64_t t) {
            int v = -1;
            for (const auto& cp : pts)
                if (cp.tick <= t) v = cp.value;
            return v;
        };
        EXPECT_EQ(held(0), c.rest) << c.what << " is at rest in the verse";
        EXPECT_EQ(held(bar - 1), c.rest) << c.what;
        EXPECT_EQ(held(c.from), c.start) << c.what;
        EXPECT_EQ(held(c.to - 1), c.end) << c.what << " reaches its end value within its bars";
        std::vector<score::ControlPoint> ramp;
        for (const auto& cp : pts)
            if (cp.tick >= c.from && cp.tick < c.to) ramp.push_back(cp);
        ASSERT_GT(ramp.size(), 8u) << c.what;
        for (std::size_t i = 1; i < ramp.size(); ++i) {
            EXPECT_GE(ramp[i].tick - ramp[i - 1].tick, score::kControlStep) << c.what << " is written at a modest rate";
            EXPECT_GT((ramp[i].value - ramp[i - 1].value) * (c.end - c.start), 0) << c.what << " moves one way, point " << i;
        }
        EXPECT_EQ(pts.back().tick, 3 * bar) << c.what;
        EXPECT_EQ(pts.back().value, c.rest) << c.what << " lets go where the drop starts";
    }

    // In the file: the bend range is set before the first bend, and the swell's messages come in order of tick
    // through the pre-roll (the build's end and the drop), the loop and its first bars again.
    const auto messages = channelMessages(score::to_midi(s));
    std::vector<int> expression;
    std::int64_t before = -1;
    bool rangeSet = false, bentBeforeRange = false;
    for (const Message& m : messages) {
        if (m.bytes[0] == 0xB0 && m.bytes[1] == 11) {
            EXPECT_GE(m.tick, before);
            before = m.tick;
            expression.push_back(m.bytes[2]);
        }
        if (m.bytes[0] == 0xB1 && m.bytes[1] == 6) rangeSet |= m.bytes[2] == score::kBendRange;
        if (m.bytes[0] == 0xE1 && !rangeSet) bentBeforeRange = true;
    }
    EXPECT_FALSE(bentBeforeRange);
    ASSERT_GT(expression.size(), 30u);
    EXPECT_EQ(expression.front(), 110) << "the pre-roll starts where the build holds its swell";
    EXPECT_EQ(std::count(expression.begin(), expression.end(), 40), 2) << "the loop and its first bars again swell";
    EXPECT_EQ(expression.back(), 110);
}

TEST(Scores, RefusesBrokenRampsNamingTheLine) {
    const std::string head = "tempo 100\nkey C major\ninstrument a\npattern p = c4:1\nsection s 2\n  a p\n";
    const Refusal cases[] = {
        {head + "  ramp a expression 0\nform s\n", "line 7: ramp takes a part"},
        {head + "  ramp b expression 0 127\nform s\n", "line 7: no instrument \"b\""},
        {head + "  ramp a wobble 0 127\nform s\n", "line 7: a ramp moves expression, modulation, cutoff or bend"},
        {head + "  ramp a cutoff 0 200\nform s\n", "line 7: a cutoff value must be a whole number from 0 to 127"},
        {head + "  ramp a bend 0 +13\nform s\n", "line 7: a bend (semitones) must be"},
        {head + "  ramp a modulation 0 90 last 3\nform s\n", "line 7: the bars of a ramp in a section of 2"},
        {head + "  ramp a modulation 0 90 during 1\nform s\n", "line 7: ramp takes"},
        {head + "  ramp a bend 0 2\n  ramp a bend 2 0\nform s\n", "line 8: \"a\" ramps its bend twice"},
        // A ramp that leaves the loop somewhere its start is not would jump where the loop starts again.
        {head + "  ramp a expression 60 127\nform s\n", "line 7: \"a\" ends the loop with its expression at 127 and starts it at 60"},
        {head + "  ramp a bend 0 5 first 1\nform s\n", "ends the loop with its bend at 5 and starts it at 0"},
        {"tempo 100\nkey C major\ninstrument ramp\n", "line 3: an instrument cannot be named \"ramp\""},
    };
    expectRefused(cases);
}

TEST(Measures, TruePeakLoudnessAndRangeMatchTheirReferences) {
    constexpr int rate = 48000;
    auto tone = [&](double freq, double phase, std::vector<double> levels, double secondsEach) {
        score::Audio a{rate, 2, {}};
        for (double level : levels)
            for (int i = 0; i < int(secondsEach * rate); ++i) {
                const float v = float(level * std::sin(2 * M_PI * freq * double(a.frames()) / rate + phase));
                a.samples.push_back(v), a.samples.push_back(v);
            }
        return a;
    };
    // A quarter of the rate, sampled 45 degrees off its crests: every sample at -3 dB, the wave itself at 0.
    const score::Audio between = tone(rate / 4.0, M_PI / 4, {1.0}, 1);
    EXPECT_NEAR(score::peak_db(between), -3.01, 0.05);
    EXPECT_NEAR(score::true_peak_db(between), 0, 0.3);
    // 1 kHz in both channels: its level in dB is its loudness in LUFS.
    EXPECT_NEAR(score::integrated_lufs(tone(1000, 0, {0.1}, 5)), -20, 0.2);
    // Ten decibels between its halves: a loudness range of about ten.
    EXPECT_NEAR(score::loudness_range(tone(1000, 0, {0.1, 0.0316}, 20)), 10, 1.0);
}

#ifdef VELMORA_MUSIC_RENDERED
#ifdef VELMORA_HAVE_VORBISFILE
// The rendered track, decoded.
score::Audio decode(const fs::path& p) {
    OggVorbis_File f;
    score::Audio a;
    if (ov_fopen(p.string().c_str(), &f) != 0) return a;
    a.rate = int(ov_info(&f, -1)->rate);
    a.channels = ov_info(&f, -1)->channels;
    char buf[8192];
    int section = 0;
    for (long n; (n = ov_read(&f, buf, sizeof buf, 0, 2, 1, &section)) > 0;)
        for (long i = 0; i + 1 < n; i += 2) a.samples.push_back(float(std::int16_t(std::uint8_t(buf[i]) | buf[i + 1] << 8)) / 32768.0f);
    ov_clear(&f);
    return a;
}

TEST(Tracks, EveryScoreRendersToALoopOfMusicAtOneLoudness) {
    double quietest = 0, loudest = -200;
    for (const auto& [name, s] : allScores()) {
        SCOPED_TRACE(name);
        const score::Audio a = decode(fs::path(VELMORA_MUSIC_DIR) / (name + ".ogg"));
        ASSERT_FALSE(a.samples.empty()) << "not rendered, or not a track";
        EXPECT_NEAR(double(a.frames()) / a.rate, s.loopSeconds(), 0.01);
        const double rms = score::rms_db(a);
        EXPECT_GT(rms, -30) << "silent";
        EXPECT_LE(score::true_peak_db(a), -1.0) << "its true peak, encoded, passes -1 dBTP";
        quietest = std::min(quietest, rms), loudest = std::max(loudest, rms);
        // The end joins the start: the step across the join is no larger than the music's own steps.
        double steps = 0;
        for (std::size_t i = 2; i < a.samples.size(); i += 2) steps += std::fabs(a.samples[i] - a.samples[i - 2]);
        const double typical = steps / double(a.frames());
        const double join = std::fabs(a.samples[0] - a.samples[a.samples.size() - 2]);
        EXPECT_LT(join, 4 * typical + 0.01) << "the loop jumps at its join";
    }
    EXPECT_LE(loudest - quietest, 3.0) << "the tracks' loudness differs by more than 3 dB";
}
#endif
#endif

}  // namespace

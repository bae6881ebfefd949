// The music scores of data/music (the format is described in data/music/README.md): reading a score, writing
// it as a standard MIDI file ready for the synthesizer, and turning the synthesizer's render into a track that
// loops without a seam at one loudness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace score {

// A fault in a score, with the line it is on.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kTicksPerBeat = 480;

struct Note {
    std::int64_t start = 0, length = 0;  // in ticks
    int pitch = 60, velocity = 90;
};

// A controller a section moves (see data/music/README.md): expression (MIDI controller 11) and modulation
// (controller 1), the instrument's filter cutoff and the pitch bend. FluidSynth maps no controller onto the
// filter by default, so the cutoff is moved through the sound font's own parameter message (NRPN) instead.
enum class Control { Expression, Modulation, Cutoff, Bend };

// Bends reach an octave either way: a part that bends sets its bend range to this many semitones.
constexpr int kBendRange = 12;
// How often a moving controller is written: a sixty-fourth note, fine enough that a bend does not step audibly.
constexpr std::int64_t kControlStep = kTicksPerBeat / 16;

// One value of a controller from `tick` on: 0 to 127, or for the bend 0 to 16383 with 8192 at rest.
struct ControlPoint {
    std::int64_t tick = 0;
    Control control = Control::Expression;
    int value = 0;
};

struct Part {
    std::string name;
    bool drums = false;
    int program = 1;  // General MIDI, 1 to 128
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    int octave = 4;       // where a chord's root sits for chord-tone patterns
    int velocity = 90;    // the velocity of an unmarked note
    double gate = 0.9;    // how much of its written length a note sounds
    std::vector<Note> notes;  // in the order of the form, within the loop
    // The controllers its sections move, in order of tick, within the loop: each one it moves has a point at
    // tick 0, and the loop ends on the value it starts with.
    std::vector<ControlPoint> controls;
    bool bends() const;
};

struct Song {
    std::string name;
    double tempo = 120;  // beats a minute
    std::string key;     // "D minor"
    int beatsPerBar = 4;
    std::int64_t loopTicks = 0;
    int bars = 0;
    std::vector<std::string> form;
    std::vector<std::pair<std::string, int>> sections;  // the form laid out: each section with its bars
    std::vector<Part> parts;

    // One beat as the MIDI file states it, in microseconds (rounded as the file rounds it).
    std::int64_t microsPerBeat() const;
    double seconds(std::int64_t ticks) const;
    double loopSeconds() const { return seconds(loopTicks); }
};

// Reads a score; `name` is the track's name (the file's stem). Throws Error naming the line at fault.
Song parse(const std::string& text, const std::string& name);
Song parse_file(const std::filesystem::path& file);

// The bars rendered before the loop so that its start carries the sound ringing on from its own end.
constexpr int kPreRollBars = 2;
// A standard MIDI file (format 1): the last bars of the loop, the loop, then its first bars again.
std::vector<std::uint8_t> to_midi(const Song& song);
// Where the loop starts in that file, in ticks.
std::int64_t pre_roll_ticks(const Song& song);

// Interleaved samples of a stereo or mono WAV file (16-bit, 24-bit or 32-bit integer, or 32-bit float).
struct Audio {
    int rate = 44100, channels = 2;
    std::vector<float> samples;
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};
Audio read_wav(const std::filesystem::path& file);
void write_wav(const std::filesystem::path& file, const Audio& a);  // 16-bit

// The loudness every track is brought to, and the ceiling of its true peaks (dB below full scale, found between
// the samples as well as on them): a full decibel under the -1 dBTP a track keeps once encoded, for the Vorbis
// encoder lifts its peaks.
constexpr double kTargetRmsDb = -18.0;
constexpr double kPeakCeilingDb = -2.0;
// Cuts one loop out of the render of to_midi(song): it starts where the loop starts and lasts exactly the loop;
// its last moments fade into the sound just before its start, so the end joins the start; then it is brought
// to the target loudness, a limiter holding its peaks under the ceiling.
Audio make_loop(const Song& song, const Audio& render);

double rms_db(const Audio& a);
double peak_db(const Audio& a);

}  // namespace score

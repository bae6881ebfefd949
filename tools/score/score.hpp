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

struct Part {
    std::string name;
    bool drums = false;
    int program = 1;  // General MIDI, 1 to 128
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    int octave = 4;       // where a chord's root sits for chord-tone patterns
    int velocity = 90;    // the velocity of an unmarked note
    double gate = 0.9;    // how much of its written length a note sounds
    std::vector<Note> notes;  // in the order of the form, within the loop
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

// Sound effects by name with a priority, and music streams opened from files by name. The SDL backend plays
// them; the headless backend keeps the same voices and streams without sound and records what was played.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/value.hpp"

namespace vm {

struct StreamTag {};
using StreamId = Handle<StreamTag>;

class Audio {
public:
    virtual ~Audio() = default;
    virtual const char* name() const = 0;

    // Sound effects. When every voice is busy, a sound takes the voice of the lowest priority playing, as long
    // as that priority is not above its own; otherwise it is not played.
    void play(SoundId s, int priority, bool loop);
    void stop(SoundId s);
    bool isPlaying(SoundId s);
    void stopAll();

    // Music streams, several at once. A name ending in "mp3" opens the file with "ogg" in its place; the file
    // is looked for as locate_stream says. A missing file is reported once and plays silence.
    virtual StreamId streamOpen(const std::string& name) = 0;
    virtual void streamPlay(StreamId s, bool loop) = 0;
    virtual void streamGain(StreamId s, double gain) = 0;
    virtual void streamStop(StreamId s) = 0;
    // Stops the stream for the game at once while its sound falls to silence over `seconds`.
    virtual void streamFadeOut(StreamId s, double seconds) = 0;
    virtual void streamClose(StreamId s) = 0;
    virtual bool streamPlaying(StreamId s) = 0;

    static constexpr int kVoices = 24;

protected:
    struct Voice {
        SoundId sound;
        int priority = 0;
        bool loop = false;
    };
    virtual bool voiceBusy(int voice) = 0;
    virtual bool startVoice(int voice, SoundId s, bool loop) = 0;
    virtual void haltVoice(int voice) = 0;
    std::array<Voice, kVoices> voices_{};
};

// The file a stream name opens: "Track.mp3" -> "Track.ogg"; other names stay as they are.
std::string stream_file_name(const std::string& name);
// Where that file is: the save area first, then data/music, then the tracks rendered at build time. A name
// with a path in it is refused; a missing file is reported once per name, or once in all when no track was
// rendered.
std::optional<std::filesystem::path> locate_stream(const std::string& name);

// A sound's synthesis recipe (documented in data/sounds/README.md): one layer or a list of layers.
struct SoundLayer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    Wave wave = Wave::Sine;
    double freq = 440, to = -1;  // to < 0: no slide
    double delay = 0, dur = 0.2;
    double vol = 0.5;
    double attack = 0.005, release = 0.05;
    double decay = 0;  // > 0: exponential fall with this time constant in seconds
    double lowpass = 0, highpass = 0;          // filter corners in Hz; 0: none
    double tremolo = 0, tremoloDepth = 0.5;    // loudness wobble: rate in Hz, how deep (0 to 1)
    double vibrato = 0, vibratoDepth = 1;      // pitch wobble: rate in Hz, how wide in semitones
    int repeat = 1;                            // the layer sounds this many times...
    double every = 0;                          // ...this many seconds apart (0: its own length)
    double period() const { return every > 0 ? every : dur; }
    double end() const { return delay + (repeat - 1) * period() + dur; }
};
struct SoundRecipe {
    std::vector<SoundLayer> layers;
    double seconds() const;  // where the last layer ends
};
// Throws std::invalid_argument naming what is wrong.
SoundRecipe parse_sound_recipe(const nlohmann::json& j);
// Mono samples at `rate`; the same recipe always gives the same samples.
std::vector<std::int16_t> synthesize(const SoundRecipe& r, int rate);

// ---- the vocabulary
void audio_play_sound(SoundId s, int priority, bool loop);
void audio_stop_sound(SoundId s);
bool audio_is_playing(SoundId s);
void audio_stop_all();
StreamId audio_create_stream(const std::string& name);
void audio_play_sound(StreamId s, int priority, bool loop);
void audio_sound_gain(StreamId s, double gain);
void audio_stop_sound(StreamId s);
void audio_fade_out(StreamId s, double seconds);
bool audio_is_playing(StreamId s);
void audio_destroy_stream(StreamId s);

}  // namespace vm

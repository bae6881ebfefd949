// Sound through SDL_mixer: every sound is rendered from its recipe at start (or loaded from
// data/sounds/art/NAME.ogg or .wav); music streams are decoded from their Vorbis files a little at a time as
// they play, on the audio thread, so starting a track costs the game's thread nothing but opening its file.
// Music and sounds meet at fixed gains below full scale, and a limiter on the sum keeps every sample under
// it. Without an audio device it keeps the same voices and streams silently, as the headless backend does.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/null/null_backend.hpp"

struct Mix_Chunk;

namespace vm {

// How the sum is kept under full scale: the gain falls at once to hold any sample at the ceiling and comes
// back over the release. Works on interleaved float samples.
class Limiter {
public:
    static constexpr double kCeiling = 0.891;  // -1 dBFS
    Limiter(int rate, int channels);
    void process(float* samples, int frames);
    double gain() const { return gain_; }

private:
    int channels_;
    double release_;  // the part of the way back to unity gain made in one frame
    double gain_ = 1;
};

// The gains music and sounds meet at (data/mix.json): the music under the sounds, and the sounds that
// must stand out over a fight (blows, hits, gore) above the rest.
struct MixGains {
    double music = 0.5;
    double sounds = 0.7;
    double forward = 1.0;
    std::set<std::string> forwardSounds;
};
// Reads the file; a missing file keeps the defaults, a broken one throws std::runtime_error naming what.
MixGains load_mix_gains(const std::filesystem::path& file);

class SdlAudio : public NullAudio {
public:
    // open: try the audio device (SDL's audio subsystem must be free to start).
    explicit SdlAudio(bool open);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    const char* name() const override { return ready_ ? "sdl" : "silent"; }
    bool ready() const { return ready_; }
    // Renders every sound of the table now, so that nothing is rendered in the middle of play, and reads the
    // mix's gains.
    void preload();
    const MixGains& gains() const { return gains_; }

    StreamId streamOpen(const std::string& name) override;
    void streamPlay(StreamId s, bool loop) override;
    void streamGain(StreamId s, double gain) override;
    void streamStop(StreamId s) override;
    void streamFadeOut(StreamId s, double seconds) override;
    void streamClose(StreamId s) override;
    bool streamPlaying(StreamId s) override;
    // Tracks being decoded, fading ones included.
    int tracksDecoding();

    struct Track;  // one playing of a stream file (sdl_audio.cpp)

protected:
    bool voiceBusy(int voice) override;
    bool startVoice(int voice, SoundId s, bool loop) override;
    void haltVoice(int voice) override;

private:
    Mix_Chunk* chunk(SoundId s);
    static void mixMusic(void* self, unsigned char* out, int bytes);
    static void postMix(void* self, unsigned char* out, int bytes);
    // Lets go of the streams' sound, and frees the tracks that have fallen silent; outside the lock.
    void release(StreamId s, double fadeSeconds);
    void reap();
    struct Sound {
        std::string name;  // the table entry it was made for
        Mix_Chunk* chunk = nullptr;
        bool made = false;  // tried, so a broken recipe is told once
        double gain = 1;
    };
    struct Stream {
        std::filesystem::path file;
        Track* track = nullptr;  // its playing, owned by tracks_
        double gain = 1;
        bool open = false;
    };
    bool ready_ = false;
    int rate_ = 44100, channels_ = 2;
    bool floatOut_ = false;  // the mix is float, where the hook and the limiter work
    MixGains gains_;
    std::vector<Sound> sounds_;
    std::vector<Stream> streams_;
    std::set<std::filesystem::path> broken_;  // told once
    std::vector<std::unique_ptr<Track>> tracks_;  // the audio thread's
    std::mutex boxes_;  // the tracks handed between the game's thread and the audio thread
    std::vector<std::unique_ptr<Track>> incoming_, outgoing_;
    int live_ = 0;  // tracks made and not yet freed
    std::vector<float> scratch_;
    std::unique_ptr<Limiter> limiter_;
};

}  // namespace vm

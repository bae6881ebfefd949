// Sound through SDL_mixer: every sound is rendered from its recipe at start (or loaded from
// data/sounds/art/NAME.ogg or .wav), music streams are decoded from their files and looped on channels of
// their own. Without an audio device it keeps the same voices and streams silently, as the headless
// backend does.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/null/null_backend.hpp"

struct Mix_Chunk;

namespace vm {

class SdlAudio : public NullAudio {
public:
    // open: try the audio device (SDL's audio subsystem must be free to start).
    explicit SdlAudio(bool open);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    const char* name() const override { return ready_ ? "sdl" : "silent"; }
    bool ready() const { return ready_; }
    // Renders every sound of the table now, so that nothing is rendered in the middle of play.
    void preload();

    StreamId streamOpen(const std::string& name) override;
    void streamPlay(StreamId s, bool loop) override;
    void streamGain(StreamId s, double gain) override;
    void streamStop(StreamId s) override;
    void streamClose(StreamId s) override;
    bool streamPlaying(StreamId s) override;

    static constexpr int kStreamChannels = 8;

protected:
    bool voiceBusy(int voice) override;
    bool startVoice(int voice, SoundId s, bool loop) override;
    void haltVoice(int voice) override;

private:
    Mix_Chunk* chunk(SoundId s);
    Mix_Chunk* music(const std::filesystem::path& file);
    struct Sound {
        std::string name;  // the table entry it was made for
        Mix_Chunk* chunk = nullptr;
        bool made = false;  // tried, so a broken recipe is told once
    };
    struct Stream {
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        double gain = 1;
        bool open = false;
    };
    bool ready_ = false;
    std::vector<Sound> sounds_;
    std::vector<Stream> streams_;
    std::map<std::filesystem::path, Mix_Chunk*> music_;
    std::array<int, kStreamChannels> channelOwner_{};  // stream index + 1, 0 free
};

}  // namespace vm

// The headless backend: draws nothing and plays nothing, but keeps what game code reads back (surfaces, the
// draw state, text sizes from the font metrics, which sounds are playing) and records what was played.
// Input comes from the test or the timeline.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend.hpp"

namespace vm {

class NullRenderer : public Renderer {
public:
    const char* name() const override { return "null"; }
};

class NullAudio : public Audio {
public:
    const char* name() const override { return "null"; }

    struct Played {
        std::uint64_t frame = 0;
        SoundId sound;
        int priority = 0;
        bool loop = false;
    };
    struct Stream {
        std::string name;
        bool found = false;  // its file exists
        bool open = true;
        bool playing = false;
        bool loop = false;
        double gain = 1;
        double fadeOut = 0;  // the seconds its last playing took to fall silent; 0: it was cut
    };
    // Every sound that got a voice, in order.
    const std::vector<Played>& played() const { return played_; }
    const std::vector<Stream>& streams() const { return streams_; }
    const Stream* stream(StreamId s) const {
        return s.index >= 0 && s.index < int(streams_.size()) ? &streams_[s.index] : nullptr;
    }

    StreamId streamOpen(const std::string& name) override;
    void streamPlay(StreamId s, bool loop) override;
    void streamGain(StreamId s, double gain) override;
    void streamStop(StreamId s) override;
    void streamFadeOut(StreamId s, double seconds) override;
    void streamClose(StreamId s) override;
    bool streamPlaying(StreamId s) override;

protected:
    bool voiceBusy(int voice) override;
    bool startVoice(int voice, SoundId s, bool loop) override;
    void haltVoice(int voice) override;

private:
    Stream* live(StreamId s);
    std::uint64_t frames(SoundId s);  // how long the sound lasts
    std::vector<Played> played_;
    std::vector<Stream> streams_;
    std::array<std::uint64_t, kVoices> until_{};  // the frame a voice falls silent
    std::vector<std::int64_t> length_;            // frames per sound, -1 not yet known
};

class NullBackend : public Backend {
public:
    const char* name() const override { return "null"; }
    Renderer& renderer() override { return renderer_; }
    Audio& audio() override { return audio_; }
    NullAudio& nullAudio() { return audio_; }
    // Opens nothing; keeps the pages asked for, for tests to read.
    bool openUrl(const std::string& address) override {
        openedUrls.push_back(address);
        return true;
    }
    std::vector<std::string> openedUrls;

private:
    NullRenderer renderer_;
    NullAudio audio_;
};

}  // namespace vm

#include "engine/backend/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets.hpp"
#include "engine/log.hpp"

namespace vm {

namespace {

constexpr int kRate = 44100;

// A mono 16-bit WAV file in memory, which SDL_mixer converts to the device's format.
std::string wavBytes(const std::vector<std::int16_t>& s) {
    std::string b;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    };
    const std::uint32_t data = std::uint32_t(s.size() * 2);
    b += "RIFF";
    put(36 + data, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    b += "data";
    put(data, 4);
    for (std::int16_t v : s) put(std::uint16_t(v), 2);
    return b;
}

}  // namespace

SdlAudio::SdlAudio(bool open) {
    if (!open) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("audio: no audio device (") + SDL_GetError() + "); the game goes on silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_warning(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); the game goes on silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kVoices + kStreamChannels);
    ready_ = true;
}

SdlAudio::~SdlAudio() {
    if (!ready_) return;
    Mix_HaltChannel(-1);
    for (auto& s : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    for (auto& [path, c] : music_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::preload() {
    if (!ready_) return;
    for (int i = 0; i < int(assets().sounds().size()); ++i) chunk(SoundId{i});
}

Mix_Chunk* SdlAudio::chunk(SoundId s) {
    const auto& table = assets().sounds();
    if (s.index < 0 || s.index >= int(table.size())) return nullptr;
    if (int(sounds_.size()) <= s.index) sounds_.resize(std::size_t(s.index) + 1);
    Sound& slot = sounds_[s.index];
    const SoundInfo& info = table[s.index];
    if (slot.made && slot.name == info.name) return slot.chunk;
    if (slot.chunk) Mix_FreeChunk(slot.chunk);
    slot = {info.name, nullptr, true};

    const auto art = assets().dataDir() / "sounds" / "art";
    for (const char* ext : {".ogg", ".wav"}) {
        const auto file = art / (info.name + ext);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        slot.chunk = Mix_LoadWAV(file.string().c_str());
        if (slot.chunk) return slot.chunk;
        log_warning(file.string() + ": cannot be played (" + Mix_GetError() + "); using the sound's recipe");
        break;
    }
    try {
        const auto samples = synthesize(parse_sound_recipe(info.recipe), kRate);
        const std::string wav = wavBytes(samples);
        slot.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    } catch (const std::exception& e) {
        log_warning("data/sounds/sounds.json: sound " + info.name + ": " + e.what() + "; it stays silent");
    }
    return slot.chunk;
}

bool SdlAudio::voiceBusy(int v) {
    if (!ready_) return NullAudio::voiceBusy(v);
    return voices_[v].sound.valid() && Mix_Playing(v);
}

bool SdlAudio::startVoice(int v, SoundId s, bool loop) {
    NullAudio::startVoice(v, s, loop);
    if (!ready_) return true;
    Mix_Chunk* c = chunk(s);
    return c && Mix_PlayChannel(v, c, loop ? -1 : 0) >= 0;
}

void SdlAudio::haltVoice(int v) {
    NullAudio::haltVoice(v);
    if (ready_) Mix_HaltChannel(v);
}

Mix_Chunk* SdlAudio::music(const std::filesystem::path& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c) log_warning(file.string() + ": cannot be played (" + Mix_GetError() + "); playing silence");
    music_[file] = c;
    return c;
}

StreamId SdlAudio::streamOpen(const std::string& name) {
    const StreamId id = NullAudio::streamOpen(name);
    if (int(streams_.size()) <= id.index) streams_.resize(std::size_t(id.index) + 1);
    Stream& st = streams_[id.index];
    st.open = true;
    if (ready_ && NullAudio::stream(id)->found)
        if (auto file = locate_stream(name)) st.chunk = music(*file);
    return id;
}

void SdlAudio::streamPlay(StreamId s, bool loop) {
    const bool real = ready_ && s.index >= 0 && s.index < int(streams_.size()) && streams_[s.index].open &&
                      streams_[s.index].chunk;
    if (real) streamStop(s);  // playing again starts from the beginning
    NullAudio::streamPlay(s, loop);
    if (!real) return;
    Stream& st = streams_[s.index];
    for (int k = 0; k < kStreamChannels; ++k) {
        const int ch = kVoices + k;
        if (channelOwner_[k] != 0 && Mix_Playing(ch)) continue;
        channelOwner_[k] = s.index + 1;
        st.channel = ch;
        Mix_Volume(ch, int(std::lround(std::clamp(st.gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
        Mix_PlayChannel(ch, st.chunk, loop ? -1 : 0);
        return;
    }
    log_warning("audio: more than " + std::to_string(kStreamChannels) + " music streams at once; this one is silent");
}

void SdlAudio::streamGain(StreamId s, double gain) {
    NullAudio::streamGain(s, gain);
    if (s.index < 0 || s.index >= int(streams_.size())) return;
    Stream& st = streams_[s.index];
    st.gain = gain;
    if (ready_ && st.channel >= 0 && channelOwner_[st.channel - kVoices] == s.index + 1)
        Mix_Volume(st.channel, int(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

void SdlAudio::streamStop(StreamId s) {
    NullAudio::streamStop(s);
    if (s.index < 0 || s.index >= int(streams_.size())) return;
    Stream& st = streams_[s.index];
    if (ready_ && st.channel >= 0 && channelOwner_[st.channel - kVoices] == s.index + 1) {
        Mix_HaltChannel(st.channel);
        channelOwner_[st.channel - kVoices] = 0;
    }
    st.channel = -1;
}

void SdlAudio::streamClose(StreamId s) {
    streamStop(s);
    NullAudio::streamClose(s);
    if (s.index >= 0 && s.index < int(streams_.size())) streams_[s.index].open = false;
}

bool SdlAudio::streamPlaying(StreamId s) {
    if (!ready_) return NullAudio::streamPlaying(s);
    if (s.index < 0 || s.index >= int(streams_.size())) return false;
    const Stream& st = streams_[s.index];
    return st.channel >= 0 && channelOwner_[st.channel - kVoices] == s.index + 1 && Mix_Playing(st.channel);
}

}  // namespace vm

/*
 * Plays effects as SDL_mixer channels and music as Vorbis tracks decoded on the audio thread, on
 * top of NullAudio's records, and with NullAudio alone when no device opened. In each callback
 * mixMusic fills the buffer with the tracks, SDL_mixer adds the sound channels, and postMix limits
 * the sum. A Track is made by streamPlay, passes through incoming_, tracks_ and outgoing_, and is
 * freed by reap on the game's thread. The mutex boxes_ guards incoming_ and outgoing_; tracks_
 * belongs to the audio thread while the hooks are set.
 */
#include "engine/backend/sdl/sdl_audio.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include "engine/assets.hpp"
#include "engine/log.hpp"

namespace vm {

namespace {

constexpr int kRate = 44100;
constexpr double kGainGlide = 0.01;  // seconds a change of a stream's gain takes, so that it does not click
constexpr double kStopGlide = 0.005;  // a stop's ramp to silence: a cut without the click of one

// A mono 16-bit WAV file in memory, which SDL_mixer converts to the device's format.
std::string wavBytes(const std::vector<std::int16_t>& s) {
    std::string b;
    // Writes the low byte first, as WAV wants, whatever the machine's own byte order.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    };
    // Two samples give data = 4 and a RIFF size of 40: the 36 header bytes after that field plus
    // the samples.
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

int mixerVolume(double gain) { return int(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)); }

}  // namespace

// ---- the limiter

Limiter::Limiter(int rate, int channels)
    : channels_(std::max(1, channels)), release_(1 - std::exp(-1.0 / (0.15 * rate))) {}

void Limiter::process(float* s, int frames) {
    for (int f = 0; f < frames; ++f, s += channels_) {
        double peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, double(std::fabs(s[c])));
        gain_ += (1 - gain_) * release_;
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (int c = 0; c < channels_; ++c) s[c] = float(s[c] * gain_);
    }
}

// A missing file gives the default gains; anything malformed throws, so the caller never receives
// half-read gains.
MixGains load_mix_gains(const std::filesystem::path& file) {
    MixGains g;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return g;
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    for (auto& [key, v] : j.items()) {
        double* field = key == "music" ? &g.music : key == "sounds" ? &g.sounds : key == "forward" ? &g.forward : nullptr;
        if (key == "forwardSounds") {
            if (!v.is_array()) throw std::runtime_error("\"forwardSounds\" is not a list of names");
            for (const auto& n : v) {
                if (!n.is_string()) throw std::runtime_error("\"forwardSounds\" is not a list of names");
                g.forwardSounds.insert(n.get<std::string>());
            }
            continue;
        }
        if (!field) throw std::runtime_error("unknown key \"" + key + "\"");
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
            throw std::runtime_error("\"" + key + "\" must be a gain from 0 to 1");
        *field = v.get<double>();
    }
    return g;
}

// ---- a track as it plays

struct SdlAudio::Track {
    OggVorbis_File file{};
    SDL_AudioStream* convert = nullptr;  // the file's rate and channels to the device's
    int fileChannels = 2;
    bool loop = false;
    bool ended = false;                 // the decoder has nothing more
    std::atomic<bool> finished{false};  // and all it gave has been played
    // Set by the game's thread, read by the audio thread.
    std::atomic<bool> released{false};  // stopped or faded: freed once silent
    std::atomic<double> target{1}, step{0};
    std::atomic<double> level{0};  // kept by the audio thread
    std::vector<float> interleaved;

    ~Track() {
        if (convert) SDL_FreeAudioStream(convert);
        ov_clear(&file);
    }

    // Adds `frames` frames to `out`, at its level gliding to its target, times `bus`.
    void mixInto(float* out, int frames, int channels, double bus, std::vector<float>& got) {
        // Gathers converted samples in got first, then adds them to out at the gliding level. The
        // converter is emptied before more is decoded, and fed only when it holds no whole frame.
        got.resize(std::size_t(frames) * channels);
        const int frameBytes = int(sizeof(float)) * channels;
        int have = 0;
        bool rewound = false;  // one rewind without a sample after it: an empty file, not a loop
        while (have < frames) {
            if (const int avail = SDL_AudioStreamAvailable(convert) / frameBytes; avail > 0) {
                const int n = std::min(avail, frames - have);
                SDL_AudioStreamGet(convert, got.data() + std::size_t(have) * channels, n * frameBytes);
                have += n;
                continue;
            }
            if (ended) break;
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&file, &pcm, 1024, &section);
            // OV_HOLE marks a gap in the data, and decoding goes on behind it; other negative
            // results fall through and end the track.
            if (n == OV_HOLE) continue;
            if (n > 0) {
                rewound = false;
                interleaved.resize(std::size_t(n) * fileChannels);
                for (long k = 0; k < n; ++k)
                    for (int c = 0; c < fileChannels; ++c) interleaved[std::size_t(k) * fileChannels + c] = pcm[c][k];
                SDL_AudioStreamPut(convert, interleaved.data(), int(n) * fileChannels * int(sizeof(float)));
                continue;
            }
            // Lapping blends the old end into the new start, so the loop point does not click.
            // Without the rewound test an empty file would keep the audio thread here forever.
            if (n == 0 && loop && !rewound && ov_pcm_seek_lap(&file, 0) == 0) {
                rewound = true;
                continue;
            }
            // The flush releases samples the converter held back, so the loop goes round again to
            // play them before the ended test stops it.
            ended = true;
            SDL_AudioStreamFlush(convert);
        }
        if (have < frames && ended) finished = true;
        double lv = level, to = target, by = step;
        for (int f = 0; f < have; ++f) {
            // With the step of 1/441 that streamPlay sets at 44100, a change from 1 to 0.5 takes
            // 221 frames, about 5 ms. The last step is cut to the distance left, so a release
            // lands on exactly 0, which the released test below needs.
            lv += std::clamp(to - lv, -by, by);
            const float g = float(lv * bus);
            for (int c = 0; c < channels; ++c) out[std::size_t(f) * channels + c] += got[std::size_t(f) * channels + c] * g;
        }
        level = lv;
        if (released && lv <= 0) finished = true;
    }
};

// ---- the device

SdlAudio::SdlAudio(bool open) {
    // Each early return leaves the device closed, and the methods that test ready_ then fall back
    // on NullAudio.
    if (!open) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("audio: no audio device (") + SDL_GetError() + "); the game goes on silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG);  // sounds of data/sounds/art may be Vorbis files
    // Float samples: the sum of music and sounds may pass full scale on its way to the limiter, which
    // brings it back, where 16-bit samples would already have clipped.
    if (Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0) {
        log_warning(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); the game goes on silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    floatOut_ = format == AUDIO_F32SYS;
    Mix_AllocateChannels(kVoices);
    // Both hooks read the buffer as floats, so another format gets neither. streamPlay tests
    // floatOut_ too, for without mixMusic nothing would take tracks out of incoming_.
    if (floatOut_) {
        limiter_ = std::make_unique<Limiter>(rate_, channels_);
        Mix_HookMusic(&SdlAudio::mixMusic, this);
        Mix_SetPostMix(&SdlAudio::postMix, this);
    } else {
        log_warning("audio: the device mixes no float samples; the game goes on without music");
    }
    ready_ = true;
}

SdlAudio::~SdlAudio() {
    if (!ready_) return;
    // The hooks come off first because mixMusic walks tracks_ on the audio thread; channels halt
    // before their chunks are freed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& s : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    tracks_.clear();
    incoming_.clear();
    outgoing_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::mixMusic(void* self, unsigned char* out, int bytes) {
    auto* a = static_cast<SdlAudio*>(self);
    auto* samples = reinterpret_cast<float*>(out);
    const int frames = bytes / int(sizeof(float)) / a->channels_;
    std::fill(samples, samples + std::size_t(frames) * a->channels_, 0.0f);
    // New tracks come in and silent ones go out when the game's thread is not at the boxes; the mix never
    // waits for it, nor it for the mix.
    if (std::unique_lock<std::mutex> box(a->boxes_, std::try_to_lock); box.owns_lock()) {
        for (auto& t : a->incoming_) a->tracks_.push_back(std::move(t));
        a->incoming_.clear();
        // Only tracks both finished and released leave. One that has merely run out stays, because
        // its stream still points to it through st.track.
        auto done = std::stable_partition(a->tracks_.begin(), a->tracks_.end(),
                                          [](const auto& t) { return !(t->finished && t->released); });
        std::move(done, a->tracks_.end(), std::back_inserter(a->outgoing_));
        a->tracks_.erase(done, a->tracks_.end());
    }
    for (auto& t : a->tracks_)
        if (!t->finished) t->mixInto(samples, frames, a->channels_, a->gains_.music, a->scratch_);
}

void SdlAudio::postMix(void* self, unsigned char* out, int bytes) {
    auto* a = static_cast<SdlAudio*>(self);
    a->limiter_->process(reinterpret_cast<float*>(out), bytes / int(sizeof(float)) / a->channels_);
}

// ---- sounds

void SdlAudio::preload() {
    if (!ready_) return;
    const auto file = assets().dataDir() / "mix.json";
    try {
        gains_ = load_mix_gains(file);
    } catch (const std::exception& e) {
        log_warning(file.string() + ": " + e.what() + "; the mix keeps its default gains");
    }
    for (const std::string& n : gains_.forwardSounds)
        if (!assets().findSound(n).valid()) log_warning(file.string() + ": \"" + n + "\" is no sound of the game");
    for (int i = 0; i < int(assets().sounds().size()); ++i) chunk(SoundId{i});
}

// A chunk is made once per handle and kept, even as null after a failure, so a broken sound is not
// tried again at every play. The name is compared in case the table now holds another sound at
// that index. A file in sounds/art comes before the recipe.
Mix_Chunk* SdlAudio::chunk(SoundId s) {
    const auto& table = assets().sounds();
    if (s.index < 0 || s.index >= int(table.size())) return nullptr;
    if (int(sounds_.size()) <= s.index) sounds_.resize(std::size_t(s.index) + 1);
    Sound& slot = sounds_[s.index];
    const SoundInfo& info = table[s.index];
    if (slot.made && slot.name == info.name) return slot.chunk;
    if (slot.chunk) Mix_FreeChunk(slot.chunk);
    slot = {info.name, nullptr, true, gains_.forwardSounds.count(info.name) ? gains_.forward : gains_.sounds};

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
        // The 1 makes SDL_mixer free the reader; wav itself need only live through this call.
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

// NullAudio records the sound first, even when no chunk can be played; returning false then makes
// Audio::play empty the voice.
bool SdlAudio::startVoice(int v, SoundId s, bool loop) {
    NullAudio::startVoice(v, s, loop);
    if (!ready_) return true;
    Mix_Chunk* c = chunk(s);
    if (!c) return false;
    Mix_Volume(v, mixerVolume(sounds_[s.index].gain));
    return Mix_PlayChannel(v, c, loop ? -1 : 0) >= 0;
}

void SdlAudio::haltVoice(int v) {
    NullAudio::haltVoice(v);
    if (ready_) Mix_HaltChannel(v);
}

// ---- music streams

StreamId SdlAudio::streamOpen(const std::string& name) {
    reap();
    const StreamId id = NullAudio::streamOpen(name);
    // This streams_ runs parallel to NullAudio's own list, under the same handles.
    if (int(streams_.size()) <= id.index) streams_.resize(std::size_t(id.index) + 1);
    Stream& st = streams_[id.index];
    st.open = true;
    if (ready_ && NullAudio::stream(id)->found)
        if (auto file = locate_stream(name)) st.file = *file;
    return id;
}

void SdlAudio::streamPlay(StreamId s, bool loop) {
    const bool real = ready_ && floatOut_ && s.index >= 0 && s.index < int(streams_.size()) &&
                      streams_[s.index].open && !streams_[s.index].file.empty();
    if (real) release(s, kStopGlide);  // playing again starts from the beginning
    NullAudio::streamPlay(s, loop);
    if (!real) return;
    Stream& st = streams_[s.index];
    auto t = std::make_unique<Track>();
    const int opened = ov_fopen(st.file.string().c_str(), &t->file);
    if (opened != 0) {
        // ov_fopen leaves nothing to clear when it fails.
        t->file = OggVorbis_File{};
        if (broken_.insert(st.file).second)
            log_warning(st.file.string() + ": cannot be played (not an Ogg Vorbis file, error " +
                        std::to_string(opened) + "); playing silence");
        return;
    }
    const vorbis_info* info = ov_info(&t->file, -1);
    t->fileChannels = info->channels;
    t->convert = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(info->channels), int(info->rate), AUDIO_F32SYS,
                                    Uint8(channels_), rate_);
    if (!t->convert) {
        if (broken_.insert(st.file).second)
            log_warning(st.file.string() + ": cannot be played (" + SDL_GetError() + "); playing silence");
        return;
    }
    t->loop = loop;
    t->level = st.gain;
    t->target = st.gain;
    t->step = 1 / (kGainGlide * rate_);
    // st.track only borrows the track: the pointer is taken before ownership moves into incoming_.
    // live_ counts the track until reap frees it.
    st.track = t.get();
    ++live_;
    std::lock_guard<std::mutex> hold(boxes_);
    incoming_.push_back(std::move(t));
}

void SdlAudio::streamGain(StreamId s, double gain) {
    NullAudio::streamGain(s, gain);
    if (s.index < 0 || s.index >= int(streams_.size())) return;
    Stream& st = streams_[s.index];
    st.gain = gain;
    if (st.track) st.track->target = std::clamp(gain, 0.0, 1.0);
}

// Sends the track to silence and detaches it from its stream. From level 1 over 2 seconds at 44100
// the step is 1/88200 a frame. The two floors keep the step above 0 and the division finite when
// the level or seconds is 0.
void SdlAudio::release(StreamId s, double seconds) {
    if (s.index < 0 || s.index >= int(streams_.size())) return;
    Stream& st = streams_[s.index];
    // The game's thread alone frees tracks, and only once the mix has let them go, so `st.track` stays good.
    if (Track* t = st.track) {
        t->target = 0;
        t->step = std::max(t->level.load(), 1e-6) / (std::max(seconds, 1e-3) * rate_);
        t->released = true;
    }
    // Once detached, the fading track cannot be raised again by a later streamGain, and a new play
    // can start while it dies away.
    st.track = nullptr;
    reap();
}

void SdlAudio::reap() {
    // The tracks are swapped out under the lock but destroyed after it, when the function returns,
    // so closing their files does not keep mixMusic from the boxes.
    std::vector<std::unique_ptr<Track>> silent;
    {
        std::lock_guard<std::mutex> hold(boxes_);
        silent.swap(outgoing_);
    }
    live_ -= int(silent.size());
}

void SdlAudio::streamStop(StreamId s) {
    NullAudio::streamStop(s);
    release(s, kStopGlide);
}

void SdlAudio::streamFadeOut(StreamId s, double seconds) {
    NullAudio::streamFadeOut(s, seconds);
    release(s, seconds);
}

void SdlAudio::streamClose(StreamId s) {
    // A fade already under way goes on after the close, since release finds no track attached.
    streamStop(s);
    NullAudio::streamClose(s);
    if (s.index >= 0 && s.index < int(streams_.size())) streams_[s.index].open = false;
}

bool SdlAudio::streamPlaying(StreamId s) {
    if (!ready_) return NullAudio::streamPlaying(s);
    if (s.index < 0 || s.index >= int(streams_.size())) return false;
    const Stream& st = streams_[s.index];
    // A track that ran out stays attached but is finished, so the answer turns false without a
    // stop. After a stop or fade it is false at once, because the track is detached while still
    // sounding.
    return st.track && !st.track->finished;
}

int SdlAudio::tracksDecoding() {
    reap();
    return live_;
}

}  // namespace vm

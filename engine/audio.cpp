/*
 * Shares a fixed set of voices among sound effects, finds music files, turns JSON recipes into
 * samples and forwards the audio_ functions to the world's backend. Audio keeps in voices_ which
 * sound holds which voice, while the backend's voiceBusy, startVoice and haltVoice do the
 * sounding, so the two must change together. A recipe goes through parse_sound_recipe, which
 * checks it, and then synthesize, which renders each layer once and sums its repeats. synthesize
 * relies on the ranges the parser enforces.
 */
#include "engine/audio.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/backend.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace vm {

// Takes the first idle voice, or else the lowest-numbered of those with the lowest priority. With
// every voice busy and the lowest priority at 3, a sound of priority 3 replaces that voice and one
// of priority 2 is dropped.
void Audio::play(SoundId s, int priority, bool loop) {
    if (!s.valid()) return;
    int pick = -1;
    for (int i = 0; i < kVoices && pick < 0; ++i)
        if (!voiceBusy(i)) pick = i;
    if (pick < 0) {
        int lowest = 0;
        for (int i = 1; i < kVoices; ++i)
            if (voices_[i].priority < voices_[lowest].priority) lowest = i;
        if (voices_[lowest].priority > priority) return;
        haltVoice(lowest);
        pick = lowest;
    }
    // The entry is written before the start because a backend may read it there, as NullAudio does
    // for the priority. A failed start empties it again, so a sound that never began does not stay
    // in voices_.
    voices_[pick] = {s, priority, loop};
    if (!startVoice(pick, s, loop)) voices_[pick] = {};
}

// One sound can hold several voices, so the search goes on after a match. An entry whose sound has
// run out is emptied without a halt.
void Audio::stop(SoundId s) {
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[i].sound != s) continue;
        if (voiceBusy(i)) haltVoice(i);
        voices_[i] = {};
    }
}

// Nothing empties an entry when its sound ends by itself, so a matching entry counts only while
// the backend still reports the voice busy.
bool Audio::isPlaying(SoundId s) {
    for (int i = 0; i < kVoices; ++i)
        if (voices_[i].sound == s && s.valid() && voiceBusy(i)) return true;
    return false;
}

void Audio::stopAll() {
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[i].sound.valid() && voiceBusy(i)) haltVoice(i);
        voices_[i] = {};
    }
}

std::string stream_file_name(const std::string& name) {
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "mp3") == 0) return name.substr(0, name.size() - 3) + "ogg";
    return name;
}

std::optional<std::filesystem::path> locate_stream(const std::string& name) {
    static std::set<std::string> reported;
    const std::string file = stream_file_name(name);
    // insert(...).second is true the first time only, which limits each name to one warning. The
    // key is the name as asked for, before "ogg" replaces "mp3".
    auto report = [&](const std::string& why) {
        if (reported.insert(name).second) log_warning("music \"" + name + "\": " + why + "; playing silence");
        return std::nullopt;
    };
    if (!SaveArea::validName(file)) return report("not a plain file name");
    World& w = world();
    const std::filesystem::path rendered = VELMORA_MUSIC_DIR;
    for (const auto& dir : {w.saveArea().root(), w.config().dataDir / "music", rendered}) {
        std::error_code ec;
        auto p = dir / file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    // A build without the music renderer has no tracks at all: say so once rather than once a track.
    static bool toldUnrendered = false;
    std::error_code ec;
    if (!std::filesystem::is_directory(rendered, ec)) {
        if (!toldUnrendered) log_warning("no music was rendered into " + rendered.string() + "; the game plays without music");
        toldUnrendered = true;
        return std::nullopt;
    }
    return report(file + " is neither in the save area, in data/music nor among the rendered tracks");
}

// ---- recipes

double SoundRecipe::seconds() const {
    // Layers sound together, so the length is the latest end and not a sum. A layer with delay
    // 0.1, dur 0.2, repeat 3 and every 0.5 ends at 0.1 + 2 * 0.5 + 0.2 = 1.3 seconds.
    double end = 0;
    for (const auto& l : layers) end = std::max(end, l.end());
    return end;
}

namespace {

// An absent key keeps its SoundLayer default and an unknown one throws. Ranges are tested after
// the loop, since keys come in any order and end() needs several of them.
SoundLayer parseLayer(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("a layer is not an object");
    SoundLayer l;
    for (auto& [key, v] : j.items()) {
        if (key == "wave") {
            if (!v.is_string()) throw std::invalid_argument("\"wave\" is not a name");
            const std::string w = v.get<std::string>();
            if (w == "sine") l.wave = SoundLayer::Wave::Sine;
            else if (w == "square") l.wave = SoundLayer::Wave::Square;
            else if (w == "saw") l.wave = SoundLayer::Wave::Saw;
            else if (w == "triangle") l.wave = SoundLayer::Wave::Triangle;
            else if (w == "noise") l.wave = SoundLayer::Wave::Noise;
            else throw std::invalid_argument("unknown wave \"" + w + "\"");
            continue;
        }
        if (key == "repeat") {
            if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 64)
                throw std::invalid_argument("\"repeat\" must be a whole number from 1 to 64");
            l.repeat = v.get<int>();
            continue;
        }
        double* field = key == "freq"           ? &l.freq
                        : key == "to"           ? &l.to
                        : key == "delay"        ? &l.delay
                        : key == "dur"          ? &l.dur
                        : key == "vol"          ? &l.vol
                        : key == "attack"       ? &l.attack
                        : key == "release"      ? &l.release
                        : key == "decay"        ? &l.decay
                        : key == "lowpass"      ? &l.lowpass
                        : key == "highpass"     ? &l.highpass
                        : key == "tremolo"      ? &l.tremolo
                        : key == "tremolodepth" ? &l.tremoloDepth
                        : key == "vibrato"      ? &l.vibrato
                        : key == "vibratodepth" ? &l.vibratoDepth
                        : key == "every"        ? &l.every
                                                : nullptr;
        if (!field) throw std::invalid_argument("unknown key \"" + key + "\"");
        if (!v.is_number()) throw std::invalid_argument("\"" + key + "\" is not a number");
        *field = v.get<double>();
    }
    if (l.lowpass < 0 || l.highpass < 0 || l.tremolo < 0 || l.vibrato < 0)
        throw std::invalid_argument("filter corners and wobble rates cannot be negative");
    if (l.tremoloDepth < 0 || l.tremoloDepth > 1) throw std::invalid_argument("\"tremolodepth\" must be 0 to 1");
    if (l.vibratoDepth < 0 || l.vibratoDepth > 24) throw std::invalid_argument("\"vibratodepth\" must be 0 to 24 semitones");
    if (l.every < 0 || l.every > 60) throw std::invalid_argument("\"every\" must be 0 to 60 seconds");
    // end() includes the repeats: repeat 64, every 2 and dur 0.2 gives 63 * 2 + 0.2 = 126.2
    // seconds, too long although each value is within its own range.
    if (l.end() > 120) throw std::invalid_argument("the layer ends after two minutes");
    // renderLayer divides by both dur and freq when the pitch slides, so neither may be zero.
    if (!(l.dur > 0) || l.dur > 60) throw std::invalid_argument("\"dur\" must be above 0 and at most 60 seconds");
    if (!(l.freq > 0)) throw std::invalid_argument("\"freq\" must be above 0");
    if (l.delay < 0 || l.delay > 60) throw std::invalid_argument("\"delay\" must be 0 to 60 seconds");
    if (l.attack < 0 || l.release < 0 || l.decay < 0) throw std::invalid_argument("envelope times cannot be negative");
    return l;
}

}  // namespace

SoundRecipe parse_sound_recipe(const nlohmann::json& j) {
    SoundRecipe r;
    if (j.is_array()) {
        for (const auto& l : j) r.layers.push_back(parseLayer(l));
    } else {
        r.layers.push_back(parseLayer(j));
    }
    if (r.layers.empty()) throw std::invalid_argument("no layers");
    return r;
}

namespace {

// A two-pole filter (12 dB an octave), flat up to its corner.
struct Biquad {
    // Coefficients divided by a0, then the last two inputs and outputs. That memory makes each
    // filter serve one sounding, fed in order.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(bool high, double corner, int rate) {
        // The corner is held to 0.45 of the rate, 19845 Hz at 44100, to stay below half the rate,
        // where the formula stops working.
        const double w = 2 * M_PI * std::min(corner, 0.45 * rate) / rate, alpha = std::sin(w) / (2 * M_SQRT1_2);
        const double c = std::cos(w), a0 = 1 + alpha;
        b1 = (high ? -(1 + c) : 1 - c) / a0;
        b0 = b2 = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// One sounding of a layer, from its start.
std::vector<double> renderLayer(const SoundLayer& l, int rate, std::uint32_t& seed) {
    const std::size_t n = std::size_t(l.dur * rate);
    std::vector<double> out(n);
    const bool slide = l.to > 0 && l.to != l.freq;
    std::optional<Biquad> low, high;
    if (l.lowpass > 0) low.emplace(false, l.lowpass, rate);
    if (l.highpass > 0) high.emplace(true, l.highpass, rate);
    double phase = 0, held = 0;
    long lastStep = -1;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = double(k) / rate;
        // A slide moves by equal ratios in equal times: from 440 to 880 Hz it passes about 622 Hz
        // halfway.
        double f = slide ? l.freq * std::pow(l.to / l.freq, t / l.dur) : l.freq;
        if (l.vibrato > 0) f *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(2 * M_PI * l.vibrato * t));
        const double frac = phase - std::floor(phase);
        double s = 0;
        switch (l.wave) {
            case SoundLayer::Wave::Sine: s = std::sin(2 * M_PI * phase); break;
            case SoundLayer::Wave::Square: s = frac < 0.5 ? 1 : -1; break;
            case SoundLayer::Wave::Saw: s = 2 * frac - 1; break;
            case SoundLayer::Wave::Triangle: s = frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac; break;
            case SoundLayer::Wave::Noise: {
                // A new random level at every cycle: a lower frequency gives a rougher, darker noise.
                const long step = long(std::floor(phase));
                if (step != lastStep) {
                    // The unsigned product wraps, and the top 24 bits become a level from -1 up to
                    // just under 1.
                    seed = seed * 1664525u + 1013904223u;
                    held = double(seed >> 8) / double(1u << 24) * 2 - 1;
                    lastStep = step;
                }
                s = held;
                break;
            }
        }
        // Filtering comes before the envelope, so the fades at both ends still shape whatever the
        // filters give out.
        if (low) s = (*low)(s);
        if (high) s = (*high)(s);
        double env = 1;
        if (l.attack > 0 && t < l.attack) env *= t / l.attack;
        const double left = l.dur - t;
        if (l.release > 0 && left < l.release) env *= left / l.release;
        if (l.decay > 0) env *= std::exp(-t / l.decay);
        // Starts at full loudness and dips to 1 - tremoloDepth half a cycle later, which is 0.5 by
        // default.
        if (l.tremolo > 0) env *= 1 - l.tremoloDepth * (0.5 - 0.5 * std::cos(2 * M_PI * l.tremolo * t));
        out[k] = s * env * l.vol;
        // Phase is summed, in cycles, rather than taken as f * t, so a changing pitch bends the
        // wave without a jump.
        phase += f / rate;
    }
    return out;
}

}  // namespace

std::vector<std::int16_t> synthesize(const SoundRecipe& r, int rate) {
    const std::size_t total = std::size_t(std::ceil(r.seconds() * rate));
    std::vector<double> mix(total, 0.0);
    // The fixed start value makes the output repeatable; it runs on from layer to layer, so two
    // noise layers differ.
    std::uint32_t seed = 0x9E3779B9u;
    for (const SoundLayer& l : r.layers) {
        const std::vector<double> once = renderLayer(l, rate, seed);
        // Repeats add the same samples, noise included, and overlap when every is above 0 but
        // shorter than dur. The bound on start + k guards against rounding past the end of mix.
        for (int rep = 0; rep < l.repeat; ++rep) {
            const std::size_t start = std::size_t((l.delay + rep * l.period()) * rate);
            for (std::size_t k = 0; k < once.size() && start + k < total; ++k) mix[start + k] += once[k];
        }
    }
    std::vector<std::int16_t> out(total);
    for (std::size_t k = 0; k < total; ++k)
        out[k] = std::int16_t(std::lround(std::clamp(mix[k], -1.0, 1.0) * 32767));
    return out;
}

// ---- the vocabulary

namespace {
Audio& audio() { return world().backend().audio(); }
}  // namespace

void audio_play_sound(SoundId s, int priority, bool loop) { audio().play(s, priority, loop); }
void audio_stop_sound(SoundId s) { audio().stop(s); }
bool audio_is_playing(SoundId s) { return audio().isPlaying(s); }
void audio_stop_all() { audio().stopAll(); }
StreamId audio_create_stream(const std::string& name) { return audio().streamOpen(name); }
// The priority is unused, since streams do not compete for voices.
void audio_play_sound(StreamId s, int /*priority*/, bool loop) { audio().streamPlay(s, loop); }
void audio_sound_gain(StreamId s, double gain) { audio().streamGain(s, gain); }
void audio_stop_sound(StreamId s) { audio().streamStop(s); }
void audio_fade_out(StreamId s, double seconds) { audio().streamFadeOut(s, seconds); }
bool audio_is_playing(StreamId s) { return audio().streamPlaying(s); }
void audio_destroy_stream(StreamId s) { audio().streamClose(s); }

}  // namespace vm

/*
 * Stands in for a sound device by counting world frames: a voice is busy until a frame number
 * worked out from its sound's recipe, and streams are flags that game code can read back.
 * Audio::play calls startVoice, which sets until_, and voiceBusy compares that with the current
 * frame. Stream handles index streams_, which only grows, so a closed handle is never reused.
 */
#include "engine/backend/null/null_backend.hpp"

#include <cmath>
#include <limits>

#include "engine/assets.hpp"
#include "engine/world.hpp"

namespace vm {

namespace {
std::uint64_t now() { return has_world() ? world().frame() : 0; }
constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();
}  // namespace

// Works out the length once per sound, at 60 frames a second rounded up, so 0.2 seconds is 12
// frames. A sound beyond the table or with a bad recipe counts as 0.
std::uint64_t NullAudio::frames(SoundId s) {
    if (s.index >= int(length_.size())) length_.resize(std::size_t(s.index) + 1, -1);
    auto& n = length_[s.index];
    if (n < 0) {
        n = 0;
        if (s.index < int(assets().sounds().size())) {
            try {
                n = std::int64_t(std::ceil(parse_sound_recipe(assets().sounds()[s.index].recipe).seconds() * 60));
            } catch (const std::exception&) {
                n = 0;
            }
        }
    }
    return std::uint64_t(n);
}

bool NullAudio::voiceBusy(int v) { return voices_[v].sound.valid() && now() < until_[v]; }

// A 12-frame sound started in frame 100 gets until_ 113 and is busy through frame 112.
bool NullAudio::startVoice(int v, SoundId s, bool loop) {
    // A sound played in frame f sounds through the frames after it for its length.
    until_[v] = loop ? kForever : now() + frames(s) + 1;
    played_.push_back({now(), s, voices_[v].priority, loop});
    return true;
}

void NullAudio::haltVoice(int v) { until_[v] = 0; }

StreamId NullAudio::streamOpen(const std::string& name) {
    Stream st;
    st.name = name;
    st.found = locate_stream(name).has_value();
    streams_.push_back(st);
    return StreamId{int(streams_.size()) - 1};
}

NullAudio::Stream* NullAudio::live(StreamId s) {
    return s.index >= 0 && s.index < int(streams_.size()) && streams_[s.index].open ? &streams_[s.index] : nullptr;
}

// A stream whose file is missing never counts as playing; one that was found plays until stopped,
// faded or closed, looped or not.
void NullAudio::streamPlay(StreamId s, bool loop) {
    if (auto* st = live(s)) {
        st->playing = st->found;
        st->loop = loop;
        st->fadeOut = 0;
    }
}
void NullAudio::streamGain(StreamId s, double gain) {
    if (auto* st = live(s)) st->gain = gain;
}
void NullAudio::streamStop(StreamId s) {
    if (auto* st = live(s)) st->playing = false;
}
void NullAudio::streamFadeOut(StreamId s, double seconds) {
    if (auto* st = live(s); st && st->playing) {
        st->playing = false;
        st->fadeOut = seconds;
    }
}
void NullAudio::streamClose(StreamId s) {
    if (auto* st = live(s)) {
        st->playing = false;
        st->open = false;
    }
}
bool NullAudio::streamPlaying(StreamId s) {
    auto* st = live(s);
    return st && st->playing;
}

}  // namespace vm

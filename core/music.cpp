/*
 * Plays a looped track through global.currentsong, the stream id shared by the functions that
 * start, stop and scale it. Starting a track releases the stream before it unless the restart
 * marker exists in the save area; stopping silences the stream and forgets the name but keeps the
 * id.
 */
#include "core/music.hpp"

#include <algorithm>

#include "core/globals.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {
std::string g_current;
}  // namespace

std::string sxeasy_stream_name(const std::string& path) {
    std::string name = path;
    // The first "mp3" found is replaced, wherever it stands: "Vevavidi.mp3" becomes
    // "Vevavidi.ogg".
    if (auto at = name.find("mp3"); at != std::string::npos) name.replace(at, 3, "ogg");
    // A separator must follow the root, so a sibling folder whose name merely begins like it is
    // left whole; the size test keeps name[root.size()] on a real character.
    const std::string root = save_area().root().string();
    if (!root.empty() && name.size() > root.size() && name.compare(0, root.size(), root) == 0 &&
        (name[root.size()] == '\\' || name[root.size()] == '/'))
        name.erase(0, root.size() + 1);
    return name;
}

void sxeasy_init() {
    global.currentsong = StreamId{};
    g_current.clear();
}

void sxeasy_play(const std::string& path) {
    const bool keepOld = save_area().exists(kRestartMusicMarker);
    const StreamId old = global.currentsong;
    // A track started over one still playing, with no fade of the game's own, lets it fall away under its
    // start rather than cutting it.
    if (!keepOld && old.valid()) audio_fade_out(old, kTrackFadeSeconds);
    global.currentsong = audio_create_stream(sxeasy_stream_name(path));
    audio_play_sound(global.currentsong, 100, true);
    audio_sound_gain(global.currentsong, global.mvol);
    if (old.valid() && !keepOld) audio_destroy_stream(old);
    g_current = path;
}

void sxeasy_stop() {
    if (global.currentsong.valid()) audio_stop_sound(global.currentsong);
    g_current.clear();
}

void sxeasy_setVolume(double volume) {
    if (global.currentsong.valid())
        audio_sound_gain(global.currentsong, std::clamp(volume, 0.0, 1.0) * global.mvol);
}

void sxeasy_close() {}
void bgm_Close() {}

const std::string& sxeasy_current() { return g_current; }

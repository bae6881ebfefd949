// The music player: the looped track of the moment over the engine's music streams, with the music and
// sound volumes of the settings.
#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/globals.hpp"

struct MusicGlobals {
    vm::StreamId currentsong;  // the stream now playing; none before the first track
    double mvol = 1;           // music volume 0 to 1, the gain of every track
    double svol = 1;           // sound volume 0 to 1, stored with the music volume
    VM_GLOBALS(MusicGlobals, mvol, svol)
};

// How long a track takes to fall away under the one that follows it.
inline constexpr double kTrackFadeSeconds = 1.5;

// While this marker exists a new track neither stops nor releases the one before it.
inline constexpr const char* kRestartMusicMarker = "restartmusic";

// Forgets the current track (the start-up calls it once).
void sxeasy_init();
// Starts a track looped at the music volume; one still playing fades out under it. "Name.mp3" plays the
// stream file "Name.ogg"; a path into the save area plays the file by its bare name.
void sxeasy_play(const std::string& path);
void sxeasy_stop();
// Sets the current track's gain to `volume` (0 to 1) times the music volume.
void sxeasy_setVolume(double volume);
void sxeasy_close();
void bgm_Close();
// The name the current track was started with; empty when none plays.
const std::string& sxeasy_current();
// The stream name a track path opens.
std::string sxeasy_stream_name(const std::string& path);

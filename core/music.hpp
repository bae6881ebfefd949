// The music player: one stream at a time, opened from a track's file.
#pragma once

#include <string>

// Plays a track looped. A path ending in "mp3" plays the file with "ogg" in its place.
void sxeasy_play(const std::string& path);
void sxeasy_stop();
void sxeasy_setVolume(double volume);
void bgm_Close();
// The track playing, empty when none.
const std::string& sxeasy_current();

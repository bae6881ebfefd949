#include "core/music.hpp"

#include <algorithm>

namespace {
std::string g_current;
double g_volume = 1;
}  // namespace

// The least the room controller and the snapshots need until the music player is built: which track is on.
void sxeasy_play(const std::string& path) { g_current = path; }
void sxeasy_stop() { g_current.clear(); }
void sxeasy_setVolume(double volume) { g_volume = std::clamp(volume, 0.0, 1.0); }
void bgm_Close() { g_current.clear(); }
const std::string& sxeasy_current() { return g_current; }

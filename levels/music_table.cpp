#include "levels/music_table.hpp"

// Filled in with the chapter table.
std::string scr_get_music() { return {}; }

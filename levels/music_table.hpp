// The music of each chapter.
#pragma once

#include <string>

// The track of the chapter in play, as a path the music player takes; empty when the chapter has none.
std::string scr_get_music();

// The data folder against the program: sprite, sound, font and room constants are compiled from the data's
// lists, so a program must not run on lists that have changed since it was built.
#pragma once

#include <string>

// How the loaded lists differ from the ones this program was built from; empty when they agree.
std::string data_differs_from_build();

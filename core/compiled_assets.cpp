/*
 * Compares the loaded asset lists with the name tables compiled into the program and returns the
 * difference.
 */
#include "core/compiled_assets.hpp"

#include "engine/assets.hpp"
#include "velmora_assets.hpp"

std::string data_differs_from_build() {
    return vm::compiled_names_difference(vm::assets(), kCompiledSpriteNames, kCompiledSoundNames,
                                         kCompiledFontNames, kCompiledRoomNames);
}

// The drawing vocabulary of the game.
#pragma once

namespace vm {

class Instance;

// Draws an instance's sprite at its frame, scale, angle, colour and alpha.
void draw_self(const Instance& inst);

}  // namespace vm

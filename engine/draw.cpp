#include "engine/draw.hpp"

namespace vm {

void draw_self(const Instance&) {}

}  // namespace vm

#include "core/lights.hpp"

#include <algorithm>

VM_REGISTER(objLight)

void objLight::create() { visible = true; }

void objLight::step() {
    if (strength < targetstrength) strength = std::min(targetstrength, strength + 0.05);
    else if (strength > targetstrength) strength = std::max(targetstrength, strength - 0.05);
}

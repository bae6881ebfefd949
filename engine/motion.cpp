#include "engine/motion.hpp"

#include <cmath>

#include "engine/world.hpp"

namespace vm {

void motion_phase(World& w) {
    for (Instance* i : w.everything()) {
        i->xprevious = i->x;
        i->yprevious = i->y;
        if (i->friction != 0 && double(i->speed) != 0) {
            double s = i->speed;
            double f = std::abs(i->friction);
            i->speed = s > 0 ? std::max(0.0, s - f) : std::min(0.0, s + f);
        }
        i->x += i->hspeed;
        i->y += i->vspeed;
    }
}

void collision_phase(World&) {}

bool point_in_mask(const Instance&, double, double) { return false; }

}  // namespace vm

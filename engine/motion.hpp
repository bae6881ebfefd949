// The motion and collision phases of the frame, and the pointer test of an instance's mask.
#pragma once

namespace vm {

class World;
class Instance;

// Friction, speeds and path following for every instance; previous positions are recorded first.
void motion_phase(World& w);
// Collision events of every registered pair of kinds whose masks overlap after motion.
void collision_phase(World& w);
// Whether a room point lies in the instance's mask (pointer presses on an instance).
bool point_in_mask(const Instance& inst, double x, double y);

}  // namespace vm

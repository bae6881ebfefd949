// Collision queries over the room's instances, nearness, and the collision events raised after motion.
// Masks are the sprite's mask box (or the mask sprite's), scaled and turned with the instance, read when
// the query runs; `solid` is read when the query runs too, and a solid stops only the movers it is `solidTo`. Shapes are open sets (see engine/geometry.hpp):
// masks that only touch do not meet. Queries made in an instance's name are members of Instance.
#pragma once

#include <functional>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/object.hpp"

namespace vm {

// ---- point, area and line tests. `prec` false tests the mask's bounding box instead of its shape;
// `notme`, when given, is never met. Each returns the first made of the instances met, or null.
bool position_meeting(double x, double y, ObjectType t);
Instance* instance_position(double x, double y, ObjectType t);
Instance* collision_point(double x, double y, ObjectType t, bool prec, const Instance* notme = nullptr);
// The area between two corners; a rectangle of no width or height is the segment between them.
Instance* collision_rectangle(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                              const Instance* notme = nullptr);
// A circle of radius r; r not above 0 is the point at its centre.
Instance* collision_circle(double x, double y, double r, ObjectType t, bool prec, const Instance* notme = nullptr);
// The instance the segment from (x1, y1) to (x2, y2) meets first (ties: the first made).
Instance* collision_line(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                         const Instance* notme = nullptr);
// Whether the segment meets any instance of the kind; stops at the first found.
bool collision_line_any(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                        const Instance* notme = nullptr);

// ---- nearness by position (x, y), over the instances of the kind; ties go to the first made.
Instance* instance_nearest(double x, double y, ObjectType t, const Instance* notme = nullptr);
Instance* instance_furthest(double x, double y, ObjectType t, const Instance* notme = nullptr);

// ---- collision events. A handler registered for (A, B) runs in collision_phase for every instance of A
// (or of a kind derived from it) whose mask overlaps an instance of B (or derived), once per pair and
// frame, in creation order of the instances of A and then of the others met. For each pair one handler
// runs: the one registered nearest to the instance's own kind, and among those the one whose other kind
// is nearest to the other's kind; so a child's own registration replaces its parent's, and a handler for
// a wall family serves every kind of wall that has none of its own. When the other instance is solid to it,
// the instance is first put back where it stood before this frame's motion.
using CollisionHandler = std::function<void(Instance& self, Instance& other)>;
void register_collision(const TypeInfo& self, const TypeInfo& other, CollisionHandler handler);

template <class A, class B>
bool on_collision(void (A::*handler)(B& other)) {
    register_collision(A::type(), B::type(), [handler](Instance& self, Instance& other) {
        (static_cast<A&>(self).*handler)(static_cast<B&>(other));
    });
    return true;
}

// Registers a collision handler in one source file: `VM_ON_COLLISION(objBullet, objSolid, &objBullet::hitWall)`.
#define VM_ON_COLLISION(A, B, member) \
    [[maybe_unused]] static const bool vm_collision_##A##_##B = ::vm::on_collision<A, B>(member);

namespace detail {
// The handler that serves a pair of kinds, or null.
const CollisionHandler* collision_handler(const TypeInfo& self, const TypeInfo& other);
bool has_collision_handlers(const TypeInfo& self);
// The other kinds of the handlers that serve the kind, none inside another.
const std::vector<const TypeInfo*>& collision_kinds(const TypeInfo& self);
}  // namespace detail

}  // namespace vm

// Object types and instances. Object types are classes derived from Instance; each is registered once with
// its name and parent so that it can be created by name and tested as a kind.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.hpp"
#include "engine/value.hpp"

namespace vm {

class Instance;
class Path;
class SpatialIndex;
struct PathRoute;

struct TypeInfo {
    std::string name;
    const TypeInfo* parent = nullptr;
    int index = 0;  // registration order
    int depth = 0;  // 0 for a type with no parent
    std::unique_ptr<Instance> (*make)() = nullptr;
    FieldTable ownFields;
    std::vector<const TypeInfo*> ancestry;  // self first, then parent, grandparent...

    bool isKindOf(const TypeInfo& other) const {
        return other.depth < static_cast<int>(ancestry.size()) && ancestry[ancestry.size() - 1 - other.depth] == &other;
    }
    // Every field of this type: the built-ins, then the ancestors' fields, then its own.
    const FieldInfo* findField(std::string_view name) const;
    std::vector<const FieldInfo*> allFields() const;
    ObjectType handle() const { return ObjectType{this}; }
};

const TypeInfo* findType(std::string_view name);
const std::vector<const TypeInfo*>& allTypes();
std::string_view typeName(ObjectType t);

// A kind whose events hand over to another kind, named because it may not be built yet, cannot run to its
// end without it. Its owner declares the need once; the readers of rooms and snapshots ask `unbuilt_need`
// and leave such a kind out with a message, rather than let it fail where it hands over.
void declare_need(const TypeInfo& kind, std::string_view needed);
// The first kind that `kind`, one of its ancestors or a kind they need (in turn) needs and that is not
// registered; empty when the kind can run.
std::string unbuilt_need(const TypeInfo& kind);

// A controller kind: one instance of it (descendants included) runs a room. The room reader warns of a
// second one and the snapshot reader leaves it out.
void declare_one_per_room(const TypeInfo& kind);
// The declared controller kind that `kind` is of, or null.
const TypeInfo* one_per_room_kind(const TypeInfo& kind);

namespace detail {
const TypeInfo& registerType(const char* name, const TypeInfo* parent, std::unique_ptr<Instance> (*make)(),
                             void (*fields)(FieldTable&));
}

// speed, direction, hspeed and vspeed describe one motion; writing any of them keeps the others consistent.
struct Motion {
    double hs = 0, vs = 0, sp = 0, dir = 0;
    void setSpeed(double s);
    void setDirection(double d);
    void setH(double h);
    void setV(double v);
};

enum class MotionPart { Speed, Direction, H, V };

template <MotionPart P>
class MotionVar {
public:
    explicit MotionVar(Motion& m) : m_(m) {}
    MotionVar(const MotionVar&) = delete;
    operator double() const {
        if constexpr (P == MotionPart::Speed) return m_.sp;
        if constexpr (P == MotionPart::Direction) return m_.dir;
        if constexpr (P == MotionPart::H) return m_.hs;
        if constexpr (P == MotionPart::V) return m_.vs;
    }
    MotionVar& operator=(double v) {
        if constexpr (P == MotionPart::Speed) m_.setSpeed(v);
        if constexpr (P == MotionPart::Direction) m_.setDirection(v);
        if constexpr (P == MotionPart::H) m_.setH(v);
        if constexpr (P == MotionPart::V) m_.setV(v);
        return *this;
    }
    MotionVar& operator=(const MotionVar& o) { return *this = static_cast<double>(o); }
    MotionVar& operator+=(double v) { return *this = double(*this) + v; }
    MotionVar& operator-=(double v) { return *this = double(*this) - v; }
    MotionVar& operator*=(double v) { return *this = double(*this) * v; }
    MotionVar& operator/=(double v) { return *this = double(*this) / v; }

private:
    Motion& m_;
};

// `solid`. The spatial index files solids apart from the rest, so switching it on reaches the index at once.
class SolidFlag {
public:
    explicit SolidFlag(Instance& owner) : owner_(owner) {}
    SolidFlag(const SolidFlag&) = delete;
    operator bool() const { return on_; }
    SolidFlag& operator=(bool on);
    SolidFlag& operator=(const SolidFlag& o) { return *this = static_cast<bool>(o); }

private:
    Instance& owner_;
    bool on_ = false;
};

namespace detail {
void solid_switched_on(Instance& i);
}

inline constexpr int kAlarmCount = 12;

// Where a path-following instance is on its route (engine/path.hpp). A route followed to its end stops
// there at position 1 and stays on until path_end; the position keeps its value after the route ends.
struct PathFollow {
    std::shared_ptr<const PathRoute> route;  // a copy of the path as it was started; null when not following
    double position = 0;                     // 0..1 along the route
    double speed = 0;                        // pixels per frame
    bool absolute = true;
    double offsetX = 0, offsetY = 0;  // where the route is drawn from, when not absolute
    bool endReported = false;         // the path-end event has been raised for this route
    bool running() const { return route != nullptr; }
};

class Instance {
public:
    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    virtual ~Instance() = default;

    virtual const TypeInfo& typeInfo() const = 0;
    ObjectType object_index() const { return typeInfo().handle(); }
    bool isKind(ObjectType t) const { return t.info && typeInfo().isKindOf(*t.info); }
    bool isExactly(ObjectType t) const { return &typeInfo() == t.info; }
    template <class T>
    bool is() const { return typeInfo().isKindOf(T::type()); }
    bool alive() const { return !dead_; }

    // Built-in fields.
    Id id;
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    double xstart = 0, ystart = 0;

private:
    Motion motion_;

public:
    MotionVar<MotionPart::Speed> speed{motion_};
    MotionVar<MotionPart::Direction> direction{motion_};
    MotionVar<MotionPart::H> hspeed{motion_};
    MotionVar<MotionPart::V> vspeed{motion_};
    double friction = 0;
    void motion_set(double dir, double spd) {
        motion_.setDirection(dir);
        motion_.setSpeed(spd);
    }
    void motion_add(double dir, double spd);

    SpriteId sprite_index;
    double image_index = 0;
    double image_speed = 1;
    double image_xscale = 1, image_yscale = 1;
    double image_angle = 0;
    double image_alpha = 1;
    int image_blend = 0xFFFFFF;
    SpriteId mask_index;  // none: the sprite's own mask
    double depth = 0;
    bool visible = true;
    SolidFlag solid{*this};
    // Whether this instance, while solid, stops `mover`; a wall stops everyone.
    virtual bool solidTo(const Instance& /*mover*/) const { return true; }
    bool persistent = false;
    std::array<double, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    PathFollow path;

    // Events. A type that does not override one runs its parent's.
    virtual void create() {}
    virtual void destroy() {}
    virtual void beginStep() {}
    virtual void alarmEvent(int /*n*/) {}
    virtual void keyPressed(int /*key*/) {}
    virtual void keyHeld(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}
    virtual void globalMousePressed(int /*button*/) {}
    virtual void globalMouseHeld(int /*button*/) {}
    virtual void globalMouseReleased(int /*button*/) {}
    virtual void mousePressed(int /*button*/) {}  // a press on this instance's mask
    virtual void step() {}
    virtual void endStep() {}
    virtual void animationEnd() {}
    virtual void preDraw() {}  // before any view is drawn, on the whole screen
    virtual void draw();  // without a handler of its own, an instance draws its sprite
    virtual void drawGuiBegin() {}
    virtual void drawGui() {}
    virtual void drawGuiEnd() {}
    virtual void roomStart() {}
    virtual void roomEnd() {}
    virtual void gameStart() {}
    virtual void gameEnd() {}
    virtual void pathEnd() {}

    // Destroys this instance: its destroy handler runs now, it leaves every iteration at once.
    void instance_destroy();

    // ---- geometry in this instance's name (engine/collision.cpp, engine/path.cpp). Tests at a position use
    // this instance's mask placed there; the instance itself is never met.
    bool place_meeting(double px, double py, ObjectType t) const;
    bool place_meeting(double px, double py, const Instance* other) const;
    Instance* instance_place(double px, double py, ObjectType t) const;  // the first made, or null
    std::vector<Instance*> instance_place_list(double px, double py, ObjectType t) const;  // in creation order
    bool place_free(double px, double py) const;   // meets no instance that is solid now
    bool place_empty(double px, double py) const;  // meets no instance at all
    // The platform's collision_* tests with the caller's own exclusion (`notme`); see engine/collision.hpp.
    Instance* collision_point(double px, double py, ObjectType t, bool prec, bool notme) const;
    Instance* collision_rectangle(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                                  bool notme) const;
    Instance* collision_circle(double cx, double cy, double r, ObjectType t, bool prec, bool notme) const;
    Instance* collision_line(double x1, double y1, double x2, double y2, ObjectType t, bool prec,
                             bool notme) const;
    // From this instance's mask bounds (its position when it has no mask); 0 when they meet.
    double distance_to_point(double px, double py) const;
    double distance_to_object(ObjectType t) const;  // to the nearest of the kind; infinity when none
    // Moves toward `dir` until the mask touches (flush) a solid, an instance of any kind, or one of kind t,
    // at most `maxdist` pixels; no move when it meets one already or maxdist is not a distance. Without a
    // mask it moves the whole distance.
    void move_contact_solid(double dir, double maxdist);
    void move_contact_all(double dir, double maxdist);
    void move_contact(double dir, double maxdist, ObjectType t);
    // Moves toward `dir` until the mask meets no solid, at most `maxdist` pixels.
    void move_outside_solid(double dir, double maxdist);
    // When the next step of the motion meets a solid, reverses the horizontal and/or vertical speed by the
    // side it meets (both at a corner met head-on).
    void move_bounce_solid();
    // Follows a copy of `p` at `speed` pixels per frame from its start in the motion phase, stopping at its
    // end; the free speed becomes 0. Not absolute: the route is followed from where the instance stands.
    void path_start(const Path& p, double speed, bool absolute = true);
    void path_end();

    static void reflectBuiltins(FieldTable& t);
    static void reflectFields(FieldTable&) {}

private:
    friend class World;
    friend class SpatialIndex;
    friend class SolidFlag;
    int geoSlot_ = -1;        // this instance's entry in the spatial index
    bool geoSolid_ = false;   // filed there among the solids
    bool dead_ = false;
    std::uint64_t order_ = 0;  // creation order within the world
};

inline SolidFlag& SolidFlag::operator=(bool on) {
    on_ = on;
    if (on && !owner_.geoSolid_ && owner_.geoSlot_ >= 0) detail::solid_switched_on(owner_);
    return *this;
}

template <class T>
ObjectType obj() {
    return T::type().handle();
}

}  // namespace vm

// Inside an object class: `VM_CLASS(objEnemy, objEnemyIdle)`; a type with no parent names `vm::Instance`.
#define VM_CLASS(T, P)                                                                              \
public:                                                                                             \
    using Self = T;                                                                                 \
    using Parent = P;                                                                               \
    using ReflectBase = ::vm::Instance;                                                             \
    static const ::vm::TypeInfo& type() { return ::vm::detail::typeOf<T>(#T); }                    \
    const ::vm::TypeInfo& typeInfo() const override { return type(); }

// The reflected fields of an object class, listed after their declarations.
#define VM_FIELDS(...)                                   \
    static void reflectFields(::vm::FieldTable& t) {     \
        (void)t;                                         \
        VM_FOR_EACH(VM_FIELD_ONE_, __VA_ARGS__)          \
    }

// In one source file per class, so the type is known by name before the first room loads.
#define VM_REGISTER(T) \
    [[maybe_unused]] static const ::vm::TypeInfo& vm_registered_##T = T::type();

namespace vm::detail {
template <class T>
const TypeInfo* parentOf() {
    if constexpr (std::is_same_v<typename T::Parent, Instance>) {
        return nullptr;
    } else {
        return &T::Parent::type();
    }
}
template <class T>
const TypeInfo& typeOf(const char* name) {
    // A class without a field list of its own inherits its parent's function: its fields are the parent's.
    void (*fields)(FieldTable&) = &T::reflectFields;
    if (fields == &T::Parent::reflectFields) fields = nullptr;
    static const TypeInfo& info = registerType(
        name, parentOf<T>(), []() -> std::unique_ptr<Instance> { return std::make_unique<T>(); }, fields);
    return info;
}
}  // namespace vm::detail

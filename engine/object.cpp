/*
 * Keeps the program-wide registry of object types and implements the shared parts of Instance: its
 * linked speed values and the access by name to its built-in fields. A type enters through
 * registerType, after its parent, and gets an ancestry list on which kind tests, field lookup and
 * the search for unbuilt needs rest. Writes to speed, direction, hspeed or vspeed end in Motion,
 * where setSpeed derives the components and fromComponents goes the other way.
 */
#include "engine/object.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/spatial.hpp"
#include "engine/world.hpp"

namespace vm {

namespace {

// `types` owns each TypeInfo through a unique_ptr, so its address holds while the vector grows.
// The other members, and the ancestry lists, keep raw pointers to it.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::vector<const TypeInfo*> list;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<const TypeInfo*, std::vector<std::string>> needs;
    std::vector<const TypeInfo*> onePerRoom;
};

// Built on first use: types register from static initialisers in many source files, whose order
// across files is not fixed.
Registry& registry() {
    static Registry r;
    return r;
}

const FieldTable& builtinTable() {
    static const FieldTable t = [] {
        FieldTable b;
        Instance::reflectBuiltins(b);
        return b;
    }();
    return t;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

namespace detail {
// Reached only when solid is switched on for an instance that the index holds but has not filed
// among the solids; switching off does not come here.
void solid_switched_on(Instance& i) {
    if (has_world()) world().spatial().madeSolid(i);
}

// The parent must be registered already, as depth and ancestry are built from it. Ancestry holds
// depth + 1 entries, which isKindOf relies on: in a type of depth 2, the ancestor of depth 0 sits
// at index 3 - 1 - 0 = 2. A null `fields` leaves ownFields empty, and lookup then finds the
// parent's fields through the ancestry.
const TypeInfo& registerType(const char* name, const TypeInfo* parent, std::unique_ptr<Instance> (*make)(),
                             void (*fields)(FieldTable&)) {
    Registry& r = registry();
    if (r.byName.count(name)) throw std::logic_error(std::string("object type registered twice: ") + name);
    auto t = std::make_unique<TypeInfo>();
    t->name = name;
    t->parent = parent;
    t->index = static_cast<int>(r.types.size());
    t->depth = parent ? parent->depth + 1 : 0;
    t->make = make;
    if (fields) fields(t->ownFields);
    t->ancestry.push_back(t.get());
    for (const TypeInfo* p = parent; p; p = p->parent) t->ancestry.push_back(p);
    const TypeInfo* out = t.get();
    r.byName[t->name] = out;
    r.list.push_back(out);
    r.types.push_back(std::move(t));
    return *out;
}
}  // namespace detail

const TypeInfo* findType(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& allTypes() { return registry().list; }

// The need is kept as a name and looked up only when asked, because the needed kind may register
// later or not at all.
void declare_need(const TypeInfo& kind, std::string_view needed) {
    registry().needs[&kind].emplace_back(needed);
}

namespace {
// Depth first through the ancestors and their needs. If A needs B, and B needs C, which is not
// registered, the answer is "C". `seen` is shared by the whole search, so two kinds that need each
// other do not recurse forever.
std::string unbuiltNeed(const TypeInfo& kind, std::vector<const TypeInfo*>& seen) {
    const auto& needs = registry().needs;
    for (const TypeInfo* t : kind.ancestry) {
        if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        seen.push_back(t);
        auto it = needs.find(t);
        if (it == needs.end()) continue;
        for (const std::string& name : it->second) {
            const TypeInfo* n = findType(name);
            if (!n) return name;
            if (std::string deeper = unbuiltNeed(*n, seen); !deeper.empty()) return deeper;
        }
    }
    return {};
}
}  // namespace

std::string unbuilt_need(const TypeInfo& kind) {
    if (registry().needs.empty()) return {};
    std::vector<const TypeInfo*> seen;
    return unbuiltNeed(kind, seen);
}

void declare_one_per_room(const TypeInfo& kind) { registry().onePerRoom.push_back(&kind); }

// When several declared kinds match, the one declared first is returned.
const TypeInfo* one_per_room_kind(const TypeInfo& kind) {
    for (const TypeInfo* c : registry().onePerRoom)
        if (kind.isKindOf(*c)) return c;
    return nullptr;
}

std::string_view typeName(ObjectType t) { return t.info ? std::string_view(t.info->name) : std::string_view(); }

// Searches from the type itself up to its root and then the built-ins, so a type's own field hides
// an inherited or built-in one of the same name. allFields lists the other way round and keeps
// both.
const FieldInfo* TypeInfo::findField(std::string_view name) const {
    for (const TypeInfo* t : ancestry)
        if (const FieldInfo* f = t->ownFields.find(name)) return f;
    return builtinTable().find(name);
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    for (const auto& f : builtinTable().list()) out.push_back(&f);
    for (auto it = ancestry.rbegin(); it != ancestry.rend(); ++it)
        for (const auto& f : (*it)->ownFields.list()) out.push_back(&f);
    return out;
}

// ---- motion

void Motion::setSpeed(double s) {
    // The vertical part is negated because y grows downward: speed 4 at direction 90 gives hs 0,
    // vs -4. A negative speed is kept as it is and moves against `dir`.
    sp = s;
    hs = s * geo::dcos(dir);
    vs = -s * geo::dsin(dir);
}

void Motion::setDirection(double d) {
    // fmod keeps the sign of its argument, hence the correction: 450 becomes 90, and -90 becomes
    // 270.
    dir = std::fmod(d, 360.0);
    if (dir < 0) dir += 360.0;
    setSpeed(sp);
}

namespace {
void fromComponents(Motion& m) {
    m.sp = std::sqrt(m.hs * m.hs + m.vs * m.vs);
    // At speed 0 there is no angle to derive, so the last direction is kept. Otherwise speed comes
    // out positive: speed -4 at direction 0 turns into speed 4 at direction 180 once either
    // component is written.
    if (m.sp != 0) {
        m.dir = std::atan2(-m.vs, m.hs) * 180.0 / kPi;
        if (m.dir < 0) m.dir += 360.0;
    }
}
}  // namespace

void Motion::setH(double h) {
    hs = h;
    fromComponents(*this);
}
void Motion::setV(double v) {
    vs = v;
    fromComponents(*this);
}

// Adds a vector to the motion: with hs 3 and vs 0, adding 4 at direction 90 gives vs -4, so speed
// 5 and a direction of about 53.13.
void Instance::motion_add(double dir, double spd) {
    motion_.hs += spd * geo::dcos(dir);
    motion_.vs -= spd * geo::dsin(dir);
    fromComponents(motion_);
}

void Instance::draw() { draw_self(*this); }

void Instance::instance_destroy() { world().destroy(this); }

void Instance::reflectBuiltins(FieldTable& t) {
    using I = Instance;
    t.add<I, I>("x", &I::x);
    t.add<I, I>("y", &I::y);
    t.add<I, I>("xprevious", &I::xprevious);
    t.add<I, I>("yprevious", &I::yprevious);
    t.add<I, I>("xstart", &I::xstart);
    t.add<I, I>("ystart", &I::ystart);
    // These four are proxies, not plain doubles, so they are read and written through their
    // operators, and each write updates the other values. Setting all four in the order listed
    // leaves hspeed and vspeed as given, with speed derived from them. The setter expects a Value
    // that holds a double.
    auto motion = [&t](const char* name, double (*get)(const Instance&), void (*set)(Instance&, double)) {
        FieldInfo f;
        f.name = name;
        f.kind = ValueKind::Real;
        f.get = [get](const void* p) { return Value(get(*static_cast<const Instance*>(p))); };
        f.set = [set](void* p, const Value& v) { set(*static_cast<Instance*>(p), std::get<double>(v)); };
        t.push(std::move(f));
    };
    motion("speed", [](const I& i) { return double(i.speed); }, [](I& i, double v) { i.speed = v; });
    motion("direction", [](const I& i) { return double(i.direction); }, [](I& i, double v) { i.direction = v; });
    motion("hspeed", [](const I& i) { return double(i.hspeed); }, [](I& i, double v) { i.hspeed = v; });
    motion("vspeed", [](const I& i) { return double(i.vspeed); }, [](I& i, double v) { i.vspeed = v; });
    t.add<I, I>("friction", &I::friction);
    t.add<I, I>("sprite_index", &I::sprite_index);
    t.add<I, I>("image_index", &I::image_index);
    t.add<I, I>("image_speed", &I::image_speed);
    t.add<I, I>("image_xscale", &I::image_xscale);
    t.add<I, I>("image_yscale", &I::image_yscale);
    t.add<I, I>("image_angle", &I::image_angle);
    t.add<I, I>("image_alpha", &I::image_alpha);
    t.add<I, I>("image_blend", &I::image_blend);
    t.add<I, I>("mask_index", &I::mask_index);
    t.add<I, I>("depth", &I::depth);
    t.add<I, I>("visible", &I::visible);
    {
        // Stored as 1 or 0 and read back with a threshold, so 0.5 counts as on. The assignment
        // goes through SolidFlag, which tells the spatial index.
        FieldInfo f;
        f.name = "solid";
        f.kind = ValueKind::Real;
        f.get = [](const void* p) { return Value(static_cast<const I*>(p)->solid ? 1.0 : 0.0); };
        f.set = [](void* p, const Value& v) { static_cast<I*>(p)->solid = std::get<double>(v) >= 0.5; };
        t.push(std::move(f));
    }
    t.add<I, I>("persistent", &I::persistent);
}

}  // namespace vm

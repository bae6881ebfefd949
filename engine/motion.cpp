/*
 * Moves the instances, then raises collision events between those whose masks overlap. Both phases
 * bracket their loop with enterEvents and leaveEvents and report shifts to the spatial index,
 * which the overlap search reads. motion_phase has to come first in a frame, since it records the
 * previous position that collision_phase steps back to at a solid. A pending change ends either
 * phase early.
 */
#include "engine/motion.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/collision.hpp"
#include "engine/path.hpp"
#include "engine/spatial.hpp"
#include "engine/world.hpp"

namespace vm {

void motion_phase(World& w) {
    SpatialIndex& index = w.spatial();
    index.enterEvents();
    for (Instance* i : w.everything()) {
        i->xprevious = i->x;
        i->yprevious = i->y;
        if (i->path.running()) {
            detail::follow_path(*i);
            index.touched(*i);  // the path-end handler may have made or moved things
            if (!i->alive()) continue;
            if (w.changePending()) break;
        }
        if (i->friction != 0 && double(i->speed) != 0) {
            // Toward 0 and no further: a slide ends at exactly 0.
            const double s = i->speed, f = std::abs(i->friction);
            // The assignment goes through Motion, which recomputes hspeed and vspeed along the
            // unchanged direction. Speed 1.5 with friction 2 gives max(0, -0.5) = 0.
            i->speed = s > 0 ? std::max(0.0, s - f) : std::min(0.0, s + f);
        }
        i->x += i->hspeed;
        i->y += i->vspeed;
        index.moved(*i);
    }
    index.leaveEvents();
}

void collision_phase(World& w) {
    if (w.changePending()) return;
    SpatialIndex& index = w.spatial();
    index.enterEvents();
    std::vector<Instance*> met;
    for (Instance* i : w.everything()) {
        if (!detail::has_collision_handlers(i->typeInfo())) continue;
        const geo::Shape* mine = index.shapeOf(*i);
        if (!mine) continue;
        const geo::Shape me = *mine;
        // Overlaps are gathered first and handlers run afterwards, so no handler runs in the
        // middle of a visit to the index.
        met.clear();
        // Only the kinds it has handlers for, so that a crowd of anything else costs nothing here.
        for (const TypeInfo* kind : detail::collision_kinds(i->typeInfo()))
            index.visit(me.bounds, kind, [&](Instance* o, const geo::Shape& s) {
                if (o != i && detail::collision_handler(i->typeInfo(), o->typeInfo()) && geo::overlap(me, s))
                    met.push_back(o);
                return false;
            });
        std::sort(met.begin(), met.end(), [](Instance* a, Instance* b) { return a->id < b->id; });
        // One instance can turn up under several kinds. Sorting by id puts its entries side by
        // side for unique and makes the handlers run in ascending id.
        met.erase(std::unique(met.begin(), met.end()), met.end());
        for (std::size_t k = 0; k < met.size() && i->alive(); ++k) {
            Instance* o = met[k];
            if (!o->alive()) continue;
            // An earlier handler may have moved either of them apart.
            if (k > 0) {
                const geo::Shape* a = index.shapeOf(*i);
                const geo::Shape* b = a ? index.shapeOf(*o) : nullptr;
                if (!a || !b || !geo::overlap(geo::Shape(*a), *b)) continue;
            }
            // Only i steps back, before its handler runs, and its speed stays. Moved from x 10 to
            // 16 into a wall, it returns to 10; anything later in `met` that it overlapped only at
            // 16 then fails the test above and gets no event.
            if (o->solid && o->solidTo(*i)) {
                i->x = i->xprevious;
                i->y = i->yprevious;
                index.moved(*i);
            }
            (*detail::collision_handler(i->typeInfo(), o->typeInfo()))(*i, *o);
            index.touched(*i);
            index.moved(*o);
            if (w.changePending()) break;
        }
        if (w.changePending()) break;
    }
    index.leaveEvents();
}

bool point_in_mask(const Instance& inst, double x, double y) {
    // The shape is built at the current position, not taken from the index; without a mask the
    // answer is false.
    auto s = mask_shape(inst, inst.x, inst.y);
    return s && geo::contains(*s, x, y);
}

}  // namespace vm

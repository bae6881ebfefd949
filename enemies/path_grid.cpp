#include "enemies/path_grid.hpp"

#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "levels/props.hpp"
#include "levels/scenery.hpp"

using namespace vm;

namespace {
// The kinds whose cells routes go round. Broken glass and the kinds not named (sewer walls among them)
// leave their cells free.
std::vector<ObjectType> blockers() {
    return {obj<objWallBrickH>(),    obj<objWallBrickV>(),    obj<objWallHeavyH>(),     obj<objWallHeavyV>(),
            obj<objWallSoftH>(),     obj<objWallSoftV>(),     obj<objWallHospitalH>(),  obj<objWallHospitalV>(),
            obj<objGlassPanelH>(),   obj<objGlassPanelV>(),   obj<objWindowV>(),        obj<objWindowH>(),
            obj<objFurniture>(),     obj<objVexaPillar>(),    obj<objTruck>(),          obj<objCorvaneCurtain>()};
}
}  // namespace

void scrInitPathFinding() {
    global.grid = MpGrid::forRoom(16);
    for (ObjectType k : blockers())
        global.grid.add_instances(k, true);
    // A door locked now blocks its cells until the next build, whatever happens to its lock meanwhile.
    for (objDoorV* d : world().all<objDoorV>())
        if (d->solid) global.grid.add_instance(*d, true);
}

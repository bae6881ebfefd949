#include "enemies/path_grid.hpp"

#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"

using namespace vm;

namespace {
// The kinds whose cells routes go round. Broken glass and the kinds not named (sewer walls among them)
// leave their cells free.
const LateType kBlockers[] = {
    LateType("objWallBrickH"),  LateType("objWallBrickV"),    LateType("objWallHospitalH"),
    LateType("objWallHospitalV"), LateType("objWallHeavyH"),  LateType("objWallHeavyV"),
    LateType("objWallSoftH"),   LateType("objWallSoftV"),     LateType("objVexaPodV"),
    LateType("objVexaPodH"),    LateType("objVexaPillar"),    LateType("objTruck"),
    LateType("objWindowH"),     LateType("objWindowV"),       LateType("objFurniture"),
    LateType("objCorvaneCurtain"), LateType("objGlassPanelH"), LateType("objGlassPanelV"),
};
}  // namespace

void scrInitPathFinding() {
    global.grid = MpGrid::forRoom(16);
    for (const LateType& t : kBlockers)
        if (ObjectType k = t.get(); k.valid()) global.grid.add_instances(k, true);
    // A door locked now blocks its cells until the next build, whatever happens to its lock meanwhile.
    for (objDoorV* d : world().all<objDoorV>())
        if (d->solid) global.grid.add_instance(*d, true);
}

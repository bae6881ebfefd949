// The apartment building: its floors are joined by stairs that carry the player up or down. The fight
// goes up while a floor above is still to clear; on the top floor, cleared, the player waits by the phone,
// whose ringing hands him to the story room's handler; once its call is taken the level is done and the
// way is back down, floor by floor, to the car at the bottom.
#include "core/globals.hpp"
#include "levels/transit.hpp"
#include "story/story.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

bool buildingFloor(RoomId r) {
    return r == rmBuildingFloor1 || r == rmBuildingFloor2 || r == rmBuildingFloor3 || r == rmBuildingFloor4;
}

}  // namespace

bool buildingStep(Run& run, long f) {
    const RoomId r = world().room();
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!buildingFloor(r) || !me || hostilesLeft()) return false;
    noteCleared(run, f);
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.attack(frame, false);
    if (global.done != 1) {
        objPhone* phone = world().first<objPhone>();
        if (!phone) return false;  // on up the stairs: the fight's own way out
        // Beside the phone, until it rings and the story room's handler answers it.
        const Point by{phone->x, phone->y + 28};
        if (dist(*me, by) > 6) walkOnto(run, *me, by, {0, 0}, f);
        else run.p.walk(frame, 0, 0);
        return true;
    }
    // Done: down the stairs on every floor but the bottom one, where the fight boards the car.
    const RoomId below = r == rmBuildingFloor4 ? rmBuildingFloor3 : r == rmBuildingFloor3 ? rmBuildingFloor2
                         : r == rmBuildingFloor2 ? rmBuildingFloor1 : RoomId{};
    if (!below.valid()) return false;
    return stairsTo(run, *me, below, f);
}

}  // namespace pilot

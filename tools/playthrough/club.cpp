// The club: three floors fought up by their stairs. On the top floor, once it is clear, the owner's office
// opens; the player walks up in front of him, waits out his talk and his fall, then walks round to his
// head, which starts the execution. Once that is over the level is done and the way is back down, floor
// by floor, to the car in the street.
#include "bosses/club_owner.hpp"
#include "core/globals.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

bool clubFloor(RoomId r) { return r == rmBossClubFloor1 || r == rmBossClubFloor2 || r == rmBossClubFloor3; }

// Where he is faced: inside the zone in front of him, short of his desk.
constexpr Point kBeforeHim{516, 88};

}  // namespace

bool clubStep(Run& run, long f) {
    const RoomId r = world().room();
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!clubFloor(r) || !me || hostilesLeft()) return false;
    noteCleared(run, f);
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.attack(frame, false);
    run.p.pickup(frame, false);
    if (objClubOwner* owner = world().first<objClubOwner>()) {
        if (owner->state == 0) walkOnto(run, *me, kBeforeHim, {0, 0}, f);
        else if (owner->state == 5) walkOnto(run, *me, {owner->headX(), owner->headY()}, {0, 0}, f);
        else run.p.walk(frame, 0, 0);
        return true;
    }
    if (global.done != 1) return false;  // on up the stairs: the fight's own way out
    // Done: down the stairs to the street, where the fight boards the car.
    const RoomId below = r == rmBossClubFloor3 ? rmBossClubFloor2 : r == rmBossClubFloor2 ? rmBossClubFloor1 : RoomId{};
    return below.valid() && stairsTo(run, *me, below, f);
}

}  // namespace pilot

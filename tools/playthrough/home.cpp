// The flat on the night of the ambush and the last dream after it. Below it, up the stairs. At home: past the woman in the hall,
// then on to the gunman, who holds the man and shoots him; the restart that follows is the way on, not a
// death to count. In the dream: up to the white figure, then, once it has spoken, up through the living
// room and its far door into the corridor, where the walk ends by itself.
#include "story/ambush.hpp"
#include "story/dreams.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

// The street below the flat: the lobby's side door, past which the passage to the stairs lies off the grid.
constexpr Point kLobbyDoor{24, 288};

void walkTo(Run& run, objPlayerMouseHouse& me, Point goal, std::uint64_t frame) {
    const Point step = run.router.next(me, goal, frame);
    run.p.walk(frame, step.x - me.x, step.y - me.y);
    run.p.aim(frame, me, goal);
}

// Where the dream's walk ends: the corridor beyond the living room's far door.
constexpr Point kDreamCorridor{352, 40};

bool ambush(Run& run, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objAssassinSitUzi* gunman = world().first<objAssassinSitUzi>();
    if (!gunman) return false;
    objPlayerMouseHouse* me = world().first<objPlayerMouseHouse>();
    if (!me) {
        // Shot: once the prompt has come up, the restart leads on to the dream.
        run.p.walk(frame, 0, 0);
        const objEffector* fx = world().first<objEffector>();
        const bool prompted = fx && fx->ammoy >= 40;
        if (world().first<objPlayerDead>() && prompted) run.p.restart(frame, !run.p.restarting() && f % 10 == 0);
        return true;
    }
    if (me->active != 1) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    objGirlfriendDead* her = world().first<objGirlfriendDead>();
    walkTo(run, *me, her && her->smirked == 0 ? at(*her) : at(*gunman), frame);
    return true;
}

bool lastDream(Run& run, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objDreamPlayer* figure = world().first<objDreamPlayer>();
    if (!figure) return false;
    objPlayerMouseHouse* me = world().first<objPlayerMouseHouse>();
    if (!me || me->active != 1) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    walkTo(run, *me, figure->state == 0 ? at(*figure) : kDreamCorridor, frame);
    return true;
}

}  // namespace


bool upTheStairs(Run& run, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    objPlayerMouseHouse* me = world().first<objPlayerMouseHouse>();
    if (!me) return false;
    if (me->x > kLobbyDoor.x + 8) {
        walkTo(run, *me, kLobbyDoor, frame);
        return true;
    }
    run.p.walk(frame, -10, kLobbyDoor.y - me->y);
    run.p.aim(frame, *me, {me->x - 64, kLobbyDoor.y});
    return true;
}


bool homeStep(Run& run, long f) {
    const RoomId r = world().room();
    if (r == rmSequence12bDownstairs) return upTheStairs(run, f);
    if (r == rmSequence12b) return ambush(run, f);
    if (r == rmSequence12c) return lastDream(run, f);
    return false;
}

}  // namespace pilot

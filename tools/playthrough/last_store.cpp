// The store on the last visit: the clerk behind the counter is talked to from the aisles; his talk plays
// on by itself (the body on the floor speaks, then he does again) while the man is held. Once let go, one
// more word with the clerk, then the car, which the story room's handler finds.
#include "story/shop_clerks.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

bool lastStoreStep(Run& run, long f) {
    if (world().room() != rmStore3) return false;
    objPlayerMouseHouse* me = world().first<objPlayerMouseHouse>();
    objUlvarStoreSpecial* clerk = world().first<objUlvarStoreSpecial>();
    // Held in the scene, or done with it: the story room's handler stands still or leaves.
    if (!me || !clerk || me->active != 1 || (clerk->talked != 0 && clerk->talked != 3)) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    const Point spot{clerk->x, clerk->y - 32};
    const bool there = clerk->sideTest(*me) && dist(*me, spot) < 6;
    const Point step = run.router.next(*me, spot, frame);
    run.p.walk(frame, there ? 0 : step.x - me->x, there ? 0 : step.y - me->y);
    run.p.aim(frame, *me, at(*clerk));
    const bool press = there && f - run.lastAttack >= 6;
    if (press) run.lastAttack = f;
    run.p.pickup(frame, press);
    return true;
}

}  // namespace pilot

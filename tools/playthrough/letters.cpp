// The letter tokens, with --letters: a token lying in the room is walked to and taken with the pick-up once
// the floor is clear. On the raid's upper floor the sniper's beams sweep the hall once three men are left and
// the officers who come after shoot on sight, so its letter, in the glass office out of the beams' reach, is
// taken before: as soon as no man is near it or in sight.
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "progression/collectibles.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

bool beamsOn() {
    for (objLaser* l : world().all<objLaser>())
        if (l->on == 1) return true;
    return false;
}

// Nobody stands within 160 px of the token or in the player's sight, and the beams are still off.
bool raidLetterFree(const objPlayerMouse& me, const objToken& token) {
    if (world().room() != rmSwatUpstairs || beamsOn()) return false;
    for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()})
        for (Instance* e : world().all(k))
            if (dist(*e, at(token)) < 160 || (dist(me, at(*e)) < 260 && clearLine(me, at(*e)))) return false;
    return true;
}

}  // namespace

bool letterStep(Run& run, long f) {
    if (!run.letters) return false;
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!me) return false;
    // A token whose letter was found before leaves on its second frame: one that has taken its letter stays.
    objToken* token = nullptr;
    for (objToken* t : world().all<objToken>())
        if (t->init == 1) token = t;
    if (!token || (hostilesLeft() && !raidLetterFree(*me, *token))) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    walkTo(run, *me, at(*token), f, 0);
    run.p.attack(frame, false);
    const bool on = me->place_meeting(me->x, me->y, obj<objToken>());
    run.p.pickup(frame, on && !run.p.pickingUp());
    return true;
}

}  // namespace pilot

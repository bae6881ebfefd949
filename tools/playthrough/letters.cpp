// The letter tokens, with --letters: a token lying in the room is walked to and taken with the pick-up once
// the floor is clear (a death puts it back, to be taken again). On the raid's upper floor the sniper's beams
// sweep the hall once three men are left and the officers who come after shoot on sight, so its letter, in
// the glass office out of the beams' reach, is taken before when it can be: it is walked to whenever no man
// is in sight; else once the raid is in, past the beams and the officers (raid.cpp).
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

// Nobody stands in the player's sight, no gun sees him through the glass, and the beams are still off: the
// way to the token is walked, and the men in the glass office are fought as they come into sight.
bool raidLetterFree(const objPlayerMouse& me) {
    if (world().room() != rmSwatUpstairs || beamsOn() || gunsOn(at(me)) > 0) return false;
    for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()})
        for (Instance* e : world().all(k))
            if (dist(me, at(*e)) < 260 && clearLine(me, at(*e))) return false;
    return true;
}

}  // namespace

objToken* lyingToken() {
    // A token whose letter was found before leaves on its second frame: one that has taken its letter stays.
    objToken* token = nullptr;
    for (objToken* t : world().all<objToken>())
        if (t->init == 1) token = t;
    return token;
}

void takeToken(Run& run, const Instance& me, long f) {
    run.p.pickup(static_cast<std::uint64_t>(f), me.place_meeting(me.x, me.y, obj<objToken>()) && !run.p.pickingUp());
}

bool letterStep(Run& run, long f) {
    if (!run.letters) return false;
    objPlayerMouse* me = world().first<objPlayerMouse>();
    objToken* token = lyingToken();
    if (!me || !token) return false;
    // Under the beams the raid's own step walks to it (raid.cpp).
    if (world().room() == rmSwatUpstairs && beamsOn()) return false;
    if (hostilesLeft() && !raidLetterFree(*me)) return false;
    walkTo(run, *me, at(*token), f, 0);
    run.p.attack(static_cast<std::uint64_t>(f), false);
    takeToken(run, *me, f);
    return true;
}

}  // namespace pilot

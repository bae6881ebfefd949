// The van in the office lobby: while it drives in, the player keeps out of its way; while no man of its
// crew is about, he walks to and fro through the security office's door, out of the rifle's band, with a
// loaded gun in hand if one lies about (only bullets stop the fat men); its men are fought as any others.
// Whatever else is about, he steps off the spot a bottle in flight will burst on. Once the boss kneels, the
// story player walks into him.
#include "bosses/van.hpp"
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

bool vanStep(Run& run, long f) {
    if (world().room() != rmOfficeEntrance) return false;
    objVan* van = world().first<objVan>();
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (!van || !me || van->state >= 5) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    // A bottle thrown at where the player stands: off its landing spot first, whatever else is about.
    for (objMolotov* m : world().all<objMolotov>()) {
        const Point spot = landing(*m);
        if (dist(*me, spot) > kFire + 14) continue;
        const Point step = run.router.next(*me, awayFrom(*me, spot, 48), frame);
        run.p.walk(frame, step.x - me->x, step.y - me->y);
        return true;
    }
    const bool men = instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>());
    if (men && van->speed == 0) return false;
    const bool loaded = isGun(scrCurrentWeapon()) && me->ammo > 0;
    Instance* gun = loaded ? nullptr : weaponFor(*me, true);
    if (gun && !isGun(static_cast<int>(gun->image_index))) gun = nullptr;
    // Two spots either side of the office door, a walk apart; each is left once reached.
    const Point spots[] = {{120, 240}, {280, 240}};
    const int leg = static_cast<int>((f / 90) % 2);
    const Point goal = gun && van->speed == 0 ? at(*gun) : spots[leg];
    const Point step = run.router.next(*me, goal, frame);
    run.p.walk(frame, step.x - me->x, step.y - me->y);
    run.p.aim(frame, *me, at(*van));
    run.p.attack(frame, false);
    run.p.pickup(frame, gun && dist(*me, goal) < 10 && f % 6 == 0);
    return true;
}

}  // namespace pilot

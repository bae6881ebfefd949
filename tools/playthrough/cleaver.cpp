// The cleaver boss: only the golf club brought down on him while he pries his cleaver out of a wall hurts
// him, so the pilot takes the club from the bag, keeps clear of his cuts and steps out of the line of his
// throw, waits beside a cleaver that stuck for him to come and pry it, swings, keeps away while he gets up,
// and once he crawls walks up to him with the club for the finish.
#include <cmath>

#include "bosses/cleaver_boss.hpp"
#include "combat/combat.hpp"
#include "engine/geometry.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

bool holdsClub(const Instance& me) { return me.sprite_index == sprPWalkClub || me.sprite_index == sprPAttackClub; }

Point plus(Point p, double len, double dir) { return {p.x + lengthdir_x(len, dir), p.y + lengthdir_y(len, dir)}; }

// The middle of the floor the fight is on: the locked doors' room when there is one, else the player's spot.
Point fightMiddle(const Instance& me) {
    if (world().room() == rmPhoneHomUpstairs) return {440, 352};
    return at(me);
}

// A step away from a point, leaning toward the middle so that he is not run into a corner.
Point escape(const Instance& me, Point from, Point middle) {
    const double away = point_direction(from.x, from.y, me.x, me.y);
    const double home = point_direction(me.x, me.y, middle.x, middle.y);
    const double lean = std::hypot(middle.x - me.x, middle.y - me.y) > 48 ? 0.6 : 0.2;
    const double dx = lengthdir_x(1 - lean, away) + lengthdir_x(lean, home);
    const double dy = lengthdir_y(1 - lean, away) + lengthdir_y(lean, home);
    const double len = std::max(1e-6, std::hypot(dx, dy));
    return {me.x + 40 * dx / len, me.y + 40 * dy / len};
}

// Where to stand to club him as he pries a cleaver stuck at `c` pointing `angle` into the wall.
Point clubSpot(Point c, double angle) { return plus(c, 20, angle + 180); }

}  // namespace

bool cleaverStep(Run& run, long f) {
    World& w = world();
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (!me) return false;
    objBoss2* boss = w.first<objBoss2>();
    objBoss2Pry* pry = w.first<objBoss2Pry>();
    objBoss2GetUp* up = w.first<objBoss2GetUp>();
    objBoss2Crawl* crawl = w.first<objBoss2Crawl>();
    if (!pry && !up && !crawl && (!boss || boss->state < 3 || boss->state == 1000)) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    p.finish(frame, false);
    p.lockOn(frame, false);
    const Point middle = fightMiddle(*me);
    const bool club = holdsClub(*me);
    objGolfBag* bag = w.first<objGolfBag>();
    const bool bagFull = bag && std::floor(bag->image_index) == 0;
    objCleaver* cleaver = w.first<objCleaver>();
    Point goal = at(*me), look = middle;
    bool swing = false, take = false;

    if (crawl) {
        // He is walked up to with the club held, not swung.
        goal = at(*crawl);
        look = goal;
    } else if (pry && club) {
        goal = clubSpot(at(*pry), pry->image_angle);
        look = at(*pry);
        swing = dist(*me, goal) < 8;
    } else if (up) {
        // Out of reach before he is on his feet again.
        look = at(*up);
        if (dist(*me, at(*up)) < 96) goal = escape(*me, at(*up), middle);
    } else if (boss) {
        const Point b = at(*boss);
        look = b;
        const bool cutting = boss->attack == 1 || boss->sprite_index == sprBoss2WalkCleaver;
        const bool throwing = boss->sprite_index == sprBoss2Throw || (cleaver && cleaver->speed > 0);
        if (throwing) {
            // Across the line of the throw, to the side of the middle.
            const double line = point_direction(b.x, b.y, me->x, me->y);
            const Point left = plus(at(*me), 40, line + 90), right = plus(at(*me), 40, line - 90);
            goal = std::hypot(left.x - middle.x, left.y - middle.y) < std::hypot(right.x - middle.x, right.y - middle.y)
                       ? left
                       : right;
        } else if (cutting || dist(*me, b) < 48) {
            goal = escape(*me, b, middle);
        } else if (!club && bagFull) {
            goal = at(*bag);
            take = dist(*me, goal) < 8;
        } else if (boss->state == 4 && cleaver && cleaver->bounced == 0 && club) {
            // Stuck: he will come to pry it, and the club waits there for him.
            goal = clubSpot(at(*cleaver), cleaver->image_angle);
        } else if (dist(*me, middle) > 24) {
            goal = middle;
        }
    }
    // A cleaver on the floor is walked round.
    if (cleaver && cleaver->speed == 0 && dist(*me, at(*cleaver)) < 20 && !pry) goal = escape(*me, at(*cleaver), middle);

    const Point step = run.router.next(*me, goal, frame);
    const bool stand = dist(*me, goal) < 4;
    p.walk(frame, stand ? 0 : step.x - me->x, stand ? 0 : step.y - me->y);
    p.aim(frame, *me, look);
    // The bag is taken as the pick-up is let go: one frame down, the next up.
    p.pickup(frame, take && !p.pickingUp());
    const bool hit = swing && f - run.lastAttack >= 6;
    if (hit) run.lastAttack = f;
    p.attack(frame, hit);
    return true;
}

}  // namespace pilot

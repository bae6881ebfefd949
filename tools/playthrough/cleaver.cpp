// The cleaver boss: only the golf club brought down on him while he pries his cleaver out of a wall hurts
// him, so the pilot takes the club from the bag, keeps clear of his cuts and steps out of the line of his
// throw, waits beside a cleaver that stuck for him to come and pry it, swings, keeps away while he gets up,
// and once he crawls walks up to him with the club for the finish.
#include <cmath>

#include "bosses/cleaver_boss.hpp"
#include "combat/combat.hpp"
#include "levels/elevator.hpp"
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

// A step away from a point: of sixteen ways 40 px long with a clear line, the one that ends farthest from
// it, a way that leaves little room behind counting less, so that he is not run into a corner.
Point escape(const Instance& me, Point from, Point middle) {
    Point best = at(me);
    double bestScore = -1e9;
    for (int i = 0; i < 16; ++i) {
        const Point c = plus(at(me), 40, i * 22.5);
        if (!clearLine(me, c) || !clearLine(me, plus(at(me), 64, i * 22.5))) continue;
        const double score = std::hypot(c.x - from.x, c.y - from.y) - 0.25 * std::hypot(c.x - middle.x, c.y - middle.y);
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

// Where to stand to club him as he pries a cleaver stuck at `c` pointing `angle` into the wall.
Point clubSpot(Point c, double angle) { return plus(c, 20, angle + 180); }

// His house's floors are joined by cabins: up once the ground floor is clear, down once he is dead.
bool toCabin(Run& run, objPlayerMouse& me, long f) {
    const RoomId here = world().room();
    const bool up = here == rmPhoneHomEntrance && global.done == 0;
    const bool down = here == rmPhoneHomUpstairs && global.done == 1;
    if ((!up && !down) || hostilesLeft()) return false;
    // His floor is done once he is: the lift that brought the player up is no way on from below.
    if (down) noteCleared(run, f);
    const objElevator* cabin = nullptr;
    for (const objElevator* e : world().all<objElevator>())
        if (!cabin || dist(me, at(*e)) < dist(me, at(*cabin))) cabin = e;
    if (!cabin) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Point goal = at(*cabin);
    // Out of his den by its one door, along the landing and through the study's door.
    if (down && me.x > 256 && me.y > 108) goal = {432, 88};
    else if (down && me.x > 256) goal = me.x > 290 ? Point{280, 64} : Point{216, 64};
    const Point step = run.router.next(me, goal, frame);
    const bool stand = dist(me, goal) < 4;
    run.p.walk(frame, stand ? 0 : step.x - me.x, stand ? 0 : step.y - me.y);
    run.p.aim(frame, me, goal);
    run.p.attack(frame, false);
    run.p.pickup(frame, false);
    return true;
}

}  // namespace

bool cleaverStep(Run& run, long f) {
    World& w = world();
    objPlayerMouse* me = w.first<objPlayerMouse>();
    if (!me) return false;
    if (toCabin(run, *me, f)) return true;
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
        } else if (cutting || dist(*me, b) < 64) {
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

// The hospital, played as a careful patient plays it. He cannot fight: he reads the watchers' ways (a doctor
// walks his corridor along the axes and turns where a wall comes within a step, seeing 120 px ahead of him in
// a half circle; the policeman lowers his paper for a while and then sees all round him for 200 px, and he
// feels a patient close by his chair), foresees them, and plans his walk in space and time, cell by cell,
// where no one will see him, resting out of sight before the headache. Top floor: the letter, the keycard
// (by the day room or along the window's ledge, whichever is the sooner way), the keycard door, the lift.
// Entrance: out of the lift and across the hall to the front doors at the left. Caught, he waits for the
// reload and plans again with a wider berth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>
#include <unordered_map>
#include <vector>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/geometry.hpp"
#include "levels/objectives.hpp"
#include "levels/transit.hpp"
#include "levels/scenery.hpp"
#include "player/hospital_player.hpp"
#include "player/scripted_actions.hpp"
#include "progression/collectibles.hpp"
#include "story/hospital.hpp"
#include "text/conversation.hpp"
#include "tools/playthrough/pilot.hpp"

namespace pilot {

namespace {

constexpr double kCell = 16;
constexpr int kStep = 9;            // frames a planned step lasts: a cell straight on, a little under the top speed
constexpr int kSteps = 320;         // steps a plan may look ahead
constexpr double kTired = 0.9;      // the dizziness he rests at, well before the headache at 1.25
constexpr double kPerStep = 0.005 * kStep;  // what a step of walking adds, and a step of rest takes away
constexpr double kDoctorSight = 120, kPoliceSight = 200, kPoliceFeel = 56, kPoliceFeelLine = 192;
// Where the marked window is used from, and where its ledge lets him in again.
constexpr Point kWindowSpot{56, 368};
constexpr double kWindowFoot = 528;

double angleOff(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}
double norm(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

// One watcher foreseen frame by frame from the moment he was read.
struct Foreseen {
    bool doctor = true;
    std::vector<Point> at;        // where he stands on each frame
    std::vector<double> heading;  // a doctor's heading
    std::vector<bool> looking;    // the policeman over his paper
};

// What the patient's planner knows of the room: its cells and its watchers' ways from a frame on.
class Ward {
public:
    void read(long frame, double margin) {
        from_ = frame;
        margin_ = margin;
        danger_.clear();
        lines_.clear();
        watchers_.clear();
        const World& w = world();
        cols_ = static_cast<int>(std::ceil(w.room_width() / kCell));
        rows_ = static_cast<int>(std::ceil(w.room_height() / kCell));
        grid_ = MpGrid::forRoom(kCell);
        for (ObjectType k : {obj<objSolid>(), obj<objShootThrough>(), obj<objFurniture>()}) grid_.add_instances(k, true);
        for (objLockedDoor* d : world().all<objLockedDoor>())
            if (d->solid) grid_.add_instance(*d, true);
        const int frames = kSteps * kStep + 2 * kStep;
        scrMoveSolidOn();
        for (objDoctorPatrol* d : world().all<objDoctorPatrol>()) watchers_.push_back(foreseeDoctor(*d, frames));
        scrMoveSolidOff();
        for (objPoliceRead* p : world().all<objPoliceRead>()) watchers_.push_back(foreseePolice(*p, frames));
    }
    long from() const { return from_; }
    // Whether the read still holds: every doctor stands where he was foreseen.
    bool holds(long frame) const {
        const long t = frame - from_;
        std::size_t i = 0;
        for (objDoctorPatrol* d : world().all<objDoctorPatrol>()) {
            while (i < watchers_.size() && !watchers_[i].doctor) ++i;
            if (i >= watchers_.size() || t < 0 || t >= static_cast<long>(watchers_[i].at.size())) return false;
            const Point p = watchers_[i].at[static_cast<std::size_t>(t)];
            if (std::hypot(p.x - d->x, p.y - d->y) > 3) return false;
            ++i;
        }
        return true;
    }
    // The cell itself when it is open, else the nearest open one (a goal against a door or a wall).
    std::pair<int, int> freeCell(int cx, int cy) const {
        for (int r = 0; r <= 2; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (!blocked(cx + dx, cy + dy)) return {cx + dx, cy + dy};
        return {cx, cy};
    }
    bool blocked(int cx, int cy) const {
        return cx < 0 || cy < 0 || cx >= cols_ || cy >= rows_ || grid_.blocked(cx, cy);
    }
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    // Whether anyone may see a patient in cell (cx, cy) through step s of the plan (frames counted from the
    // read), with a frame's slack on either side.
    bool dangerous(int cx, int cy, long s) {
        const long key = (s * 4096 + cy) * 4096 + cx;
        if (auto it = danger_.find(key); it != danger_.end()) return it->second;
        const Point p{(cx + 0.5) * kCell, (cy + 0.5) * kCell};
        bool seen = false;
        for (long t = s * kStep - 2 * kStep; t <= s * kStep + 3 * kStep && !seen; t += 2)
            for (const Foreseen& f : watchers_)
                if (sees(f, std::max(0L, t), p)) {
                    seen = true;
                    break;
                }
        danger_[key] = seen;
        return seen;
    }

private:
    Foreseen foreseeDoctor(const objDoctorPatrol& d, int frames) {
        Foreseen f;
        f.doctor = true;
        double x = d.x, y = d.y, dir = d.direction;
        const double v = d.speed;
        const auto onAxis = [](double a) { return std::fmod(a, 90) == 0; };
        for (int t = 0; t < frames; ++t) {
            f.at.push_back({x, y});
            if (d.sprite_index != sprDoctorWalk) {
                f.heading.push_back(dir);
                continue;
            }
            if (!d.place_free(x + lengthdir_x(8, dir), y + lengthdir_y(8, dir)) || !onAxis(dir)) dir = norm(dir + d.diradd * 10);
            f.heading.push_back(dir);
            x += lengthdir_x(v, dir);
            y += lengthdir_y(v, dir);
        }
        return f;
    }
    static Foreseen foreseePolice(const objPoliceRead& p, int frames) {
        Foreseen f;
        f.doctor = false;
        double alarm = p.alarm[0], img = p.image_index, on = p.on;
        const bool reading = p.sprite_index == sprPoliceReading;
        for (int t = 0; t < frames; ++t) {
            f.at.push_back({p.x, p.y});
            f.looking.push_back(!reading || img >= 3);
            if (alarm > 0 && --alarm <= 0) {
                on = on == 1 ? 0 : 1;
                alarm = on == 1 ? 100 : 200;
            }
            img = on == 1 ? std::min(3.0, img + 0.25) : std::max(0.0, img - 0.25);
        }
        return f;
    }
    bool clear(Point a, Point b) {
        const long key = ((static_cast<long>(a.x / 4) * 1024 + static_cast<long>(a.y / 4)) * 1024 +
                          static_cast<long>(b.x / 4)) * 1024 + static_cast<long>(b.y / 4);
        if (auto it = lines_.find(key); it != lines_.end()) return it->second;
        bool ok = true;
        const Instance* me = world().first<objPlayer>();
        if (!me) me = world().first<objEffector>();
        if (me) {
            // A swinging door hides him only while it stands shut, and he opens it: it is looked through.
            for (ObjectType k : {obj<objSolid>(), obj<objWallSoftH>(), obj<objWallSoftV>()})
                if (me->collision_line(a.x, a.y, b.x, b.y, k, false, false)) ok = false;
            for (objLockedDoor* d : world().all<objLockedDoor>())
                if (d->solid && me->collision_line(a.x, a.y, b.x, b.y, obj<objLockedDoor>(), false, false)) ok = false;
        }
        lines_[key] = ok;
        return ok;
    }
    bool sees(const Foreseen& f, long t, Point p) {
        const std::size_t i = std::min(static_cast<std::size_t>(t), f.at.size() - 1);
        const Point w = f.at[i];
        const double d = std::hypot(p.x - w.x, p.y - w.y);
        if (f.doctor) {
            if (d > kDoctorSight + margin_) return false;
            if (d > 12 && angleOff(f.heading[i], point_direction(w.x, w.y, p.x, p.y)) > 90 + margin_ / 2) return false;
            return clear(w, p);
        }
        if (d < kPoliceFeel + margin_ && p.x > kPoliceFeelLine - margin_) return true;
        if (!f.looking[i] || d > kPoliceSight + margin_) return false;
        return clear(w, p);
    }
    long from_ = 0;
    double margin_ = 0;
    int cols_ = 0, rows_ = 0;
    MpGrid grid_;
    std::vector<Foreseen> watchers_;
    std::unordered_map<long, bool> danger_, lines_;
};

// A walk in steps from the read: the cell of each step.
struct Plan {
    std::vector<std::pair<int, int>> cells;
    std::vector<double> dizzy;  // how dizzy he should be at each
    long start = 0;  // the step of the read the plan starts at
    bool complete = false;  // it reaches the goal, not only the nearest spot it can
};

// The soonest walk from a cell to the goal cell that no one sees, resting while it is tired; empty when
// there is none within the look ahead.
Plan planWalk(Ward& ward, int sx, int sy, long s0, double dizzy, int gx, int gy) {
    struct Node {
        int x, y;
        long s;
        double dizzy;
        int parent;
    };
    std::vector<Node> nodes;
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::unordered_map<long, double> best;  // the least dizziness a (cell, step) was reached with
    const auto key = [](int x, int y, long s) { return (s * 4096 + y) * 4096 + x; };
    const auto h = [&](int x, int y) {
        const int dx = std::abs(x - gx), dy = std::abs(y - gy);
        return static_cast<double>(std::max(dx, dy));
    };
    nodes.push_back({sx, sy, s0, dizzy, -1});
    open.push({h(sx, sy), 0});
    int found = -1, closest = 0;
    long expanded = 0;
    while (!open.empty() && expanded < 1500000) {
        const int n = open.top().second;
        open.pop();
        const Node cur = nodes[static_cast<std::size_t>(n)];
        if (cur.x == gx && cur.y == gy) {
            found = n;
            break;
        }
        // The nearest he can come safely, for a plan that gets on even where the goal is out of reach.
        const Node& near = nodes[static_cast<std::size_t>(closest)];
        if (h(cur.x, cur.y) < h(near.x, near.y) || (h(cur.x, cur.y) == h(near.x, near.y) && cur.s < near.s)) closest = n;
        if (cur.s - s0 >= kSteps) continue;
        ++expanded;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cur.x + dx, ny = cur.y + dy;
                const bool walks = dx != 0 || dy != 0;
                if (walks && ward.blocked(nx, ny)) continue;
                if (dx != 0 && dy != 0 && (ward.blocked(cur.x + dx, cur.y) || ward.blocked(cur.x, cur.y + dy))) continue;
                // A rest is reckoned at half its worth: he still shuffles to the middle of his cell.
                const double d = walks ? cur.dizzy + kPerStep : std::max(0.1, cur.dizzy - kPerStep / 2);
                if (walks && d > kTired) continue;
                const long s = cur.s + 1;
                if (ward.dangerous(nx, ny, s)) continue;
                const long k = key(nx, ny, s);
                if (auto it = best.find(k); it != best.end() && it->second <= d + 1e-6) continue;
                best[k] = d;
                nodes.push_back({nx, ny, s, d, n});
                // Sooner first; of two as soon, the one walked less.
                open.push({static_cast<double>(s - s0) + h(nx, ny) + (walks ? 0.001 : 0), static_cast<int>(nodes.size() - 1)});
            }
    }
    Plan plan;
    plan.complete = found >= 0;
    if (found < 0) found = closest;
    for (int n = found; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) {
        plan.cells.push_back({nodes[static_cast<std::size_t>(n)].x, nodes[static_cast<std::size_t>(n)].y});
        plan.dizzy.push_back(nodes[static_cast<std::size_t>(n)].dizzy);
    }
    std::reverse(plan.cells.begin(), plan.cells.end());
    std::reverse(plan.dizzy.begin(), plan.dizzy.end());
    plan.start = s0;
    return plan;
}

// What the patient keeps through a room: his read of it, his plan and what the watchers taught him.
struct Patient {
    RoomId room;
    Ward ward;
    Plan plan;
    Point goal{-1, -1};
    long planned = -1000;
    int caught = 0;        // times a watcher stopped him in this room
    bool seen = false;     // a watcher points at him now
    bool byWindow = false, chosen = false;
    long lastPress = -100;
};
Patient patient;

int cellOf(double v) { return static_cast<int>(std::floor(v / kCell)); }

double dizziness() {
    const objDizzy* d = world().first<objDizzy>();
    return d ? d->dizziness : 0.1;
}

bool watcherPoints() {
    for (objDoctorPatrol* d : world().all<objDoctorPatrol>())
        if (d->sprite_index == sprDoctorPoint) return true;
    for (objPoliceRead* p : world().all<objPoliceRead>())
        if (p->sprite_index == sprPolicePoint) return true;
    return false;
}

// Walks toward a point of the room as the tilted view turns the keys: the nearest of the eight ways.
void walkToward(Run& run, const Instance& me, Point to, std::uint64_t frame) {
    const double d = std::hypot(to.x - me.x, to.y - me.y);
    if (d < 3) {
        run.p.walk(frame, 0, 0);
        return;
    }
    const double a = point_direction(me.x, me.y, to.x, to.y) + world().views()[0].angle;
    const double way = std::round(a / 45) * 45;
    run.p.walk(frame, std::round(geo::dcos(way)) * 10, -std::round(geo::dsin(way)) * 10);
}

// The time a plan takes to the goal, in steps; a large figure for none.
long planLength(const Plan& p) { return p.cells.empty() ? 1L << 30 : static_cast<long>(p.cells.size()); }

// One frame of the planned walk to `goal`; true once he stands on it.
bool walkPlanned(Run& run, objPlayerHospital& me, Point goal, long f) {
    const auto frame = static_cast<std::uint64_t>(f);
    Patient& pt = patient;
    const double margin = 16 + 4 * std::min(pt.caught, 3);
    const bool goalMoved = std::hypot(goal.x - pt.goal.x, goal.y - pt.goal.y) > 8;
    // Planned again when the goal moves, the watchers leave their foreseen ways, he falls behind or gets ahead
    // of the plan, or it only led part of the way.
    const long step = (f - pt.ward.from()) / kStep - pt.plan.start;
    bool onPlan = !pt.plan.cells.empty() && step >= 0 && step < static_cast<long>(pt.plan.cells.size());
    if (onPlan) {
        const auto [px, py] = pt.plan.cells[static_cast<std::size_t>(step)];
        // Dizzier than the plan reckoned: it is made again from how he is.
        onPlan = std::max(std::abs(px - cellOf(me.x)), std::abs(py - cellOf(me.y))) <= 1 &&
                 dizziness() < pt.plan.dizzy[static_cast<std::size_t>(step)] + 0.08;
    }
    const bool partial = !pt.plan.complete && f - pt.planned >= kStep * 4;
    if (goalMoved || !onPlan || partial || !pt.ward.holds(f)) {
        if (goalMoved || !pt.ward.holds(f)) pt.ward.read(f, margin);
        const long s0 = (f - pt.ward.from()) / kStep;
        const auto [gx, gy] = pt.ward.freeCell(cellOf(goal.x), cellOf(goal.y));
        pt.plan = planWalk(pt.ward, cellOf(me.x), cellOf(me.y), s0, dizziness(), gx, gy);
        pt.goal = goal;
        pt.planned = f;
    }
    run.p.aim(frame, me, goal);
    if (std::hypot(goal.x - me.x, goal.y - me.y) < 4) {
        run.p.walk(frame, 0, 0);
        return true;
    }
    if (pt.plan.cells.empty()) {
        // No safe way within sight of the plan: stand still and let the watchers move on.
        run.p.walk(frame, 0, 0);
        return false;
    }
    const long s = (f - pt.ward.from()) / kStep - pt.plan.start;
    const std::size_t i = static_cast<std::size_t>(std::clamp(s + 1, 0L, static_cast<long>(pt.plan.cells.size()) - 1));
    const auto [cx, cy] = pt.plan.cells[i];
    const bool last = i + 1 == pt.plan.cells.size() && pt.plan.complete;
    const Point to = last ? goal : Point{(cx + 0.5) * kCell, (cy + 0.5) * kCell};
    // Resting: he stands where he is unless well off the middle of his cell.
    const bool rest = i > 0 && pt.plan.cells[i] == pt.plan.cells[i - 1] && !last;
    if (rest && std::hypot(to.x - me.x, to.y - me.y) < 7) run.p.walk(frame, 0, 0);
    else walkToward(run, me, to, frame);
    return false;
}

// Presses the action (once in a while) while standing on a thing.
void act(Run& run, long f) {
    const bool press = f - patient.lastPress >= 8;
    if (press) patient.lastPress = f;
    run.p.pickup(static_cast<std::uint64_t>(f), press);
}

bool touchingCard(const Instance& me, const objKeycard& card) { return card.place_meeting(card.x, card.y, &me); }

// Where the card is swiped: where the swipe puts him.
Point doorSpot(const objLockedDoor& d) { return {d.x - 16, d.y + 16}; }

// The top floor: the letter, the keycard, the door it opens, the lift.
void topFloor(Run& run, objPlayerHospital& me, long f) {
    Patient& pt = patient;
    Point goal;
    bool standThere = false;
    objToken* letter = nullptr;
    for (objToken* t : world().all<objToken>()) letter = t;
    objKeycard* card = world().first<objKeycard>();
    objLockedDoor* door = world().first<objLockedDoor>();
    if (letter) {
        goal = at(*letter);
        standThere = me.place_meeting(me.x, me.y, obj<objToken>());
    } else if (card) {
        if (!pt.chosen) {
            // The sooner of the two ways to the card: the day room, or the ledge (its climb costs ~45 steps).
            pt.ward.read(f, 16 + 4 * std::min(pt.caught, 3));
            const long s0 = 0;
            const Plan ground = planWalk(pt.ward, cellOf(me.x), cellOf(me.y), s0, dizziness(), cellOf(card->x), cellOf(card->y));
            const Plan window =
                planWalk(pt.ward, cellOf(me.x), cellOf(me.y), s0, dizziness(), cellOf(kWindowSpot.x), cellOf(kWindowSpot.y));
            pt.byWindow = planLength(window) + 45 < planLength(ground);
            pt.chosen = true;
            std::fprintf(stderr, "playthrough: to the keycard by the %s (%ld steps against %ld)\n",
                         pt.byWindow ? "window" : "day room", planLength(pt.byWindow ? window : ground),
                         planLength(pt.byWindow ? ground : window));
        }
        // Once in the records room the ledge is behind him.
        const bool inRecords = me.y > 432 && me.x < 240;
        goal = pt.byWindow && !inRecords ? kWindowSpot : at(*card);
        standThere = pt.byWindow && !inRecords ? std::hypot(me.x - goal.x, me.y - goal.y) < 4
                                               : touchingCard(me, *card);
    } else if (door && door->solid) {
        goal = doorSpot(*door);
        standThere = door->instance_place(door->x - 8, door->y, obj<objPlayer>()) != nullptr;
    } else if (objHospitalElevator* lift = world().first<objHospitalElevator>()) {
        goal = at(*lift);
    } else {
        run.p.walk(static_cast<std::uint64_t>(f), 0, 0);
        return;
    }
    const bool there = walkPlanned(run, me, goal, f);
    if (there || standThere) act(run, f);
    else run.p.pickup(static_cast<std::uint64_t>(f), false);
}

// The entrance: out of the lift once it has opened, across to the front doors.
void entrance(Run& run, objPlayerHospital& me, long f) {
    const objHospitalElevator* lift = world().first<objHospitalElevator>();
    if (lift && lift->saved == 0) {
        run.p.walk(static_cast<std::uint64_t>(f), 0, 0);
        return;
    }
    constexpr Point kDoors{24, 448};
    if (me.x < 40) {
        run.p.walk(static_cast<std::uint64_t>(f), -10, 0);
        return;
    }
    walkPlanned(run, me, kDoors, f);
}

}  // namespace

bool hospitalStep(Run& run, long f) {
    const RoomId r = world().room();
    if (r != rmHospitalTopFloor && r != rmHospitalEntrance) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    Patient& pt = patient;
    if (pt.room != r) {
        pt = Patient{};
        pt.room = r;
    }
    // Caught: he waits for the reload, and gives the watchers a wider berth from now on.
    const bool pointed = watcherPoints();
    if (pointed && !pt.seen) {
        ++pt.caught;
        std::fprintf(stderr, "playthrough: caught in %s at frame %ld\n", std::string(assets().name(r)).c_str(), f);
        pt.plan.cells.clear();
        pt.goal = {-1, -1};
        // Caught twice on one way to the card: the other way.
        if (pt.caught % 2 == 0 && world().first<objKeycard>()) pt.byWindow = !pt.byWindow;
    }
    pt.seen = pointed;
    // The ledge below the window: down to its foot, then in.
    if (objPWalkWindow* ledge = world().first<objPWalkWindow>()) {
        run.p.walk(frame, 0, ledge->y < kWindowFoot ? 10 : 0);
        if (ledge->y >= kWindowFoot) act(run, f);
        return true;
    }
    objPlayerHospital* me = world().first<objPlayerHospital>();
    if (!me || me->active != 1 || me->sprite_index != sprPWalkHospital) {
        run.p.walk(frame, 0, 0);
        run.p.pickup(frame, false);
        return true;
    }
    if (r == rmHospitalTopFloor) topFloor(run, *me, f);
    else entrance(run, *me, f);
    return true;
}

}  // namespace pilot

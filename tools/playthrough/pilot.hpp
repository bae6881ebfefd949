// The machine player's kit: the input recorder, what it reads of the world, its router and its trail, and
// the state of one run that the room handlers share.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "combat/combat.hpp"
#include "controls/touch_controls.hpp"
#include "core/room_controller.hpp"
#include "engine/path.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

struct objMCBike;
struct objPlayerBiker;
struct objToken;
struct objPlayerBikerHouse;

namespace pilot {

using namespace vm;

struct Point {
    double x = 0, y = 0;
};

// The input path a run is played on.
enum class InputPath { Keyboard, Pad, Touch };

// Where a touch control of the layout in use stands, moved by (dx, dy), as "X Y" in GUI units.
std::string touchAt(const char* key, double dx = 0, double dy = 0);

// The player's inputs by what they do, recorded as timeline lines on the path of the run: the keyboard and
// pointer, a pad (left stick to walk, right stick to aim, right trigger to attack, left trigger to pick
// up and throw, A to finish, page and confirm, the right stick's click to lock on, Start to restart), or
// fingers on the touch controls (see touch()). Each call records a change only, so a state can be asked
// for every frame.
class Pilot {
public:
    std::ostringstream out;

    void setPath(InputPath path) { path_ = path; }
    InputPath path() const { return path_; }

    // Records an input line and applies it exactly as a replay will.
    void emit(std::uint64_t frame, const std::string& input, const std::string& values) {
        std::string line = std::to_string(frame) + " " + input + " " + values + "\n";
        out << line;
        Timeline::parse(line, "pilot").apply(frame, world().input());
    }
    void walk(std::uint64_t f, double dx, double dy) {
        const Point way = eightWays(dx, dy);
        if (touch()) {
            if (way.x == 0 && way.y == 0) lift(f, 0);
            else press(f, 0, "stickl", kStickReach * way.x, kStickReach * way.y);
            // Walked or stood every frame: a finger that waits to come down again on the other buttons does.
            return fingerThree(f);
        }
        if (pad()) {
            stick(f, leftX_, "pad0:LeftX", way.x);
            stick(f, leftY_, "pad0:LeftY", way.y);
            return;
        }
        key(f, a_, "A", dx < -2);
        key(f, d_, "D", dx > 2);
        key(f, w_, "W", dy < -2);
        key(f, s_, "S", dy > 2);
    }
    // The pointer on a point of the room, as the room controller reads it (offsets from the display's
    // centre, scaled by the view); on a pad, the right stick leant toward it.
    void aim(std::uint64_t f, const Instance& me, Point at) {
        if (touch()) {
            const double dx = at.x - me.x, dy = at.y - me.y, len = std::hypot(dx, dy);
            if (len < 1) return;
            return press(f, 1, "stickr", kAimReach * dx / len, kAimReach * dy / len);
        }
        if (pad()) {
            const double dx = at.x - me.x, dy = at.y - me.y, len = std::hypot(dx, dy);
            // On the point itself there is no way to lean: the stick stays as it is.
            if (len < 1) return;
            stick(f, rightX_, "pad0:RightX", dx / len);
            stick(f, rightY_, "pad0:RightY", dy / len);
            return;
        }
        const View& v = world().views()[0];
        const double tx = 960 + (at.x - me.x) * 1920 / v.w, ty = 540 + (at.y - me.y) * 1080 / v.h;
        if (std::abs(tx - px_) <= 0.5 && std::abs(ty - py_) <= 0.5) return;
        px_ = tx;
        py_ = ty;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f %.1f", tx, ty);
        emit(f, "pointer", buf);
    }
    // The pointer on a point of the display (1920 x 1080), for a panel that reads it there; a pad has none.
    void point(std::uint64_t f, double x, double y) {
        if (pad() || (std::abs(x - px_) <= 0.5 && std::abs(y - py_) <= 0.5)) return;
        px_ = x;
        py_ = y;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f %.1f", x, y);
        emit(f, "pointer", buf);
    }
    // Swing or fire; on screens and in talks, the press that goes on.
    void attack(std::uint64_t f, bool down) {
        if (touch()) return tapShot(f, left_, down);
        if (pad()) return hold(f, left_, down);
        mouse(f, left_, "left", down);
    }
    void page(std::uint64_t f, bool down) {
        // The screens between rooms (the score's details, an unlock) read Start alone; in a room of the
        // fight's controller Start would go back to the checkpoint, so there A alone pages.
        if (pad() || touch()) pageStart_ = down && !world().first<objEffector>();
        if (touch()) {
            tapShot(f, page_, down);
            return fingerThree(f);
        }
        if (pad()) return hold(f, page_, down);
        attack(f, down);
    }
    // Pick up, throw, or use what is in reach in a story room.
    void pickup(std::uint64_t f, bool down) {
        if (touch()) return holdThree(f, right_, down);
        if (pad()) return hold(f, right_, down);
        mouse(f, right_, "right", down);
    }
    void lockOn(std::uint64_t f, bool down) {
        // Touch has no lock-on press: the right stick's finger holds the aim.
        if (touch()) {
            middle_ = down;
            return;
        }
        if (pad()) return hold(f, middle_, down);
        mouse(f, middle_, "middle", down);
    }
    // Finish a man who is down.
    void finish(std::uint64_t f, bool down) {
        if (touch()) return holdThree(f, space_, down);
        if (pad()) return hold(f, space_, down);
        key(f, space_, "space", down);
    }
    void restart(std::uint64_t f, bool down) {
        if (touch()) return holdThree(f, r_, down);
        if (pad()) return hold(f, r_, down);
        key(f, r_, "R", down);
    }
    // Out of a scene that waits for it: Escape, on a pad Start.
    void leave(std::uint64_t f, bool down) {
        if (pad()) return hold(f, escape_, down);
        key(f, escape_, "escape", down);
    }
    // A menu's choice.
    void confirm(std::uint64_t f, bool down) {
        if (touch()) return tapShot(f, enter_, down);
        if (pad()) return hold(f, enter_, down);
        key(f, enter_, "enter", down);
    }
    // A blow of an execution driven by presses: the attack, and the pad's right trigger, which the
    // bare-handed one once read alone.
    void strike(std::uint64_t f, bool down) {
        if (touch()) return tapShot(f, trigger_, down);
        if (pad()) return hold(f, trigger_, down);
        attack(f, down);
        if (down == trigger_) return;
        trigger_ = down;
        emit(f, "pad0:TriggerRight", down ? "1" : "0");
    }
    // Lets go of the one-off presses (finish, restart, confirm, the strike's trigger).
    void letGoPresses(std::uint64_t f) {
        confirm(f, false);
        restart(f, false);
        leave(f, false);
        finish(f, false);
        if (pad() || touch()) return strike(f, false);
        if (trigger_) {
            trigger_ = false;
            emit(f, "pad0:TriggerRight", "0");
        }
    }
    // Lets go of everything, for another pilot to play on.
    void letGo(std::uint64_t f) {
        walk(f, 0, 0);
        attack(f, false);
        pickup(f, false);
        lockOn(f, false);
        confirm(f, false);
        restart(f, false);
        leave(f, false);
        finish(f, false);
        if (pad() || touch()) {
            page(f, false);
            strike(f, false);
        }
        if (touch())
            for (int n = 0; n < kFingers; ++n) lift(f, n);
    }
    bool attacking() const { return left_; }
    bool pickingUp() const { return right_; }
    bool lockingOn() const { return middle_; }
    bool restarting() const { return r_; }
    bool leaving() const { return escape_; }

private:
    // A stick's walk in eight ways, as the keys walk: it leans the whole way into the way of the step that
    // is nearest, onto the rim in a diagonal.
    static Point eightWays(double dx, double dy) {
        const int sx = dx < -2 ? -1 : dx > 2 ? 1 : 0, sy = dy < -2 ? -1 : dy > 2 ? 1 : 0;
        const double lean = sx != 0 && sy != 0 ? 0.71 : 1;
        return {sx * lean, sy * lean};
    }
    bool pad() const { return path_ == InputPath::Pad; }
    bool touch() const { return path_ == InputPath::Touch; }

    // Touch: finger 0 on the left stick, 1 on the right stick, 2 on the shot button (attack, strike, page and
    // confirm: it is the pad's A and right trigger at once), 3 on the one of grab (finish), throw (pick up)
    // and pause (restart; the screens that read Start alone) wanted most. The sticks lean the knob short of
    // its reach of 16: a finger on the rim could slip off a control it has not yet claimed.
    static constexpr int kFingers = 4;
    static constexpr double kStickReach = 15, kAimReach = 15;
    struct Finger {
        bool down = false;
        std::string on, at;       // the control it is on and where, as recorded
        Id controls;              // the controls it came down on (they are made anew in each room)
        std::uint64_t upAt = 0;   // the frame it was last lifted
    };
    // The touch controls of this room once they take fingers (a new stick frees every finger on its first
    // step), else none.
    static Id touchControls() {
        const Instance* stick = world().first<obj_mobile_stick>();
        return stick && stick->alarm[0] < 0 ? stick->id : Id{};
    }
    void fingerLine(std::uint64_t f, int n, bool down, const std::string& at) {
        emit(f, "finger:" + std::to_string(n), std::string(down ? "1 " : "0 ") + at);
    }
    void lift(std::uint64_t f, int n) {
        Finger& fg = fingers_[n];
        if (!fg.down) return;
        fingerLine(f, n, false, fg.at);
        fg.down = false;
        fg.on.clear();
        fg.upAt = f;
    }
    // A finger on a control, (dx, dy) from its anchor. The controls of another room take only a fresh touch,
    // so a finger held over from one, or wanted on another control, is lifted first and comes down on a
    // later frame.
    void press(std::uint64_t f, int n, const char* control, double dx, double dy) {
        Finger& fg = fingers_[n];
        const Id now = touchControls();
        if (fg.down && (fg.controls != now || fg.on != control)) lift(f, n);
        if (!now.valid() || (!fg.down && fg.upAt == f)) return;
        const std::string at = touchAt(control, dx, dy);
        if (fg.down && fg.at == at) return;
        fingerLine(f, n, true, at);
        fg = {true, control, at, now, fg.upAt};
    }
    void tapShot(std::uint64_t f, bool& state, bool want) {
        state = want;
        if (left_ || page_ || enter_ || trigger_) press(f, 2, "shot", 0, 0);
        else lift(f, 2);
    }
    void holdThree(std::uint64_t f, bool& state, bool want) {
        state = want;
        fingerThree(f);
    }
    void fingerThree(std::uint64_t f) {
        const char* want = r_ ? "pause" : space_ ? "but2" : right_ ? "but3" : page_ && pageStart_ ? "pause" : nullptr;
        if (want) press(f, 3, want, 0, 0);
        else lift(f, 3);
    }
    Finger fingers_[kFingers];
    void key(std::uint64_t f, bool& state, const char* name, bool want) {
        if (state == want) return;
        state = want;
        emit(f, std::string("key:") + name, want ? "1" : "0");
    }
    void mouse(std::uint64_t f, bool& state, const char* name, bool want) {
        if (state == want) return;
        state = want;
        emit(f, std::string("mouse:") + name, want ? "1" : "0");
    }
    // A stick's axis, to two places.
    void stick(std::uint64_t f, double& state, const char* name, double want) {
        want = std::round(want * 100) / 100;
        if (want == state) return;
        state = want;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", want);
        emit(f, name, buf);
    }
    // On a pad several calls share a control (the right trigger attacks and strikes; A finishes, pages and
    // confirms): the control is down while any of them holds it.
    void hold(std::uint64_t f, bool& state, bool want) {
        state = want;
        button(f, padTrigger_, "pad0:TriggerRight", left_ || trigger_);
        button(f, padA_, "pad0:A", page_ || space_ || enter_);
        button(f, padLeftTrigger_, "pad0:TriggerLeft", right_);
        button(f, padStick_, "pad0:RightStick", middle_);
        button(f, padStart_, "pad0:Start", r_ || escape_ || (page_ && pageStart_));
    }
    void button(std::uint64_t f, bool& state, const char* name, bool want) {
        if (state == want) return;
        state = want;
        emit(f, name, want ? "1" : "0");
    }
    InputPath path_ = InputPath::Keyboard;
    bool w_ = false, a_ = false, s_ = false, d_ = false, left_ = false, right_ = false, middle_ = false, enter_ = false,
         r_ = false, escape_ = false, space_ = false, trigger_ = false, page_ = false, pageStart_ = false;
    // What the pad's controls stand at.
    bool padTrigger_ = false, padA_ = false, padLeftTrigger_ = false, padStick_ = false, padStart_ = false;
    double leftX_ = 0, leftY_ = 0, rightX_ = 0, rightY_ = 0;
    double px_ = -1, py_ = -1;
};

double dist(const Instance& a, Point p);
Point at(const Instance& i);
// The middle of an instance's picture: exits are strips placed by a corner and stretched.
Point middle(const Instance& i);
bool hostilesLeft();
// A point `step` px from the player straight away from `from` (along x when he stands on it).
Point awayFrom(const Instance& me, Point from, double step);
Instance* nearest(const Instance& me, std::initializer_list<ObjectType> kinds);
bool clearLine(const Instance& me, Point to);
// What a man sees and shoots past: glass and furniture, not walls, soft walls or doors, open or shut.
bool sightLine(const Instance& from, Point to);
// A man who can shoot: an armed enemy of a gun-carrying kind with rounds left.
bool gunman(const Instance& e);
// The gunmen who see a point, within their range.
int gunsOn(Point p);

// Where the player has stood lately in this room, so that it can step back round the corner it came by.
class Trail {
public:
    void note(const Instance& me, std::uint64_t frame) {
        if (room_ != world().room()) clear();
        room_ = world().room();
        if (!spots_.empty() && std::hypot(spots_.back().x - me.x, spots_.back().y - me.y) < 8) return;
        spots_.push_back(at(me));
        if (spots_.size() > 60) spots_.erase(spots_.begin());
        (void)frame;
    }
    void clear() { spots_.clear(); }
    // The latest spot at least `far` from a point (a man coming on), if any.
    std::optional<Point> awayFrom(const Instance& me, Point from, double far) const {
        for (auto it = spots_.rbegin(); it != spots_.rend(); ++it)
            if (std::hypot(it->x - me.x, it->y - me.y) > 12 && std::hypot(it->x - from.x, it->y - from.y) >= far)
                return *it;
        return std::nullopt;
    }
    // The latest spot that no gun sees, at least a step away.
    std::optional<Point> cover(const Instance& me) const {
        for (auto it = spots_.rbegin(); it != spots_.rend(); ++it)
            if (std::hypot(it->x - me.x, it->y - me.y) > 12 && gunsOn(*it) == 0) return *it;
        return std::nullopt;
    }

private:
    std::vector<Point> spots_;
    RoomId room_;
};

// How far from a fire's middle its flames reach a man walking by.
constexpr double kFire = 26;
// Where a thrown bottle will burst: at the end of its flight, unless a wall stops it first.
Point landing(const objMolotov& m);

// Where to step next on the way to a goal: along the path grid when there is a route, else straight on.
class Router {
public:
    // Plans afresh, without the cells it learnt to walk round in this room.
    void forget() { room_ = RoomId{}; }
    Point next(const Instance& me, Point goal, std::uint64_t frame) {
        if (room_ != world().room()) {
            avoid_.clear();
            build(frame);
        } else if (frame >= rebuild_ || fires() != fires_) {
            build(frame);
        }
        // Held in one place (a barrier, a prop the grid does not know): the cell it walks into is avoided
        // from now on in this room, and the route planned again.
        if (std::hypot(me.x - still_.x, me.y - still_.y) > 10) {
            still_ = at(me);
            stillSince_ = frame;
        } else if (frame - stillSince_ > 25 && index_ < route_.size()) {
            const Point into = route_[index_];
            const int cx = static_cast<int>(std::floor(into.x / kCell)), cy = static_cast<int>(std::floor(into.y / kCell));
            if (std::hypot(into.x - goal.x, into.y - goal.y) > kCell) {
                avoid_.push_back({cx, cy});
                grid_.add_cell(cx, cy);
            }
            stillSince_ = frame;
            replan_ = 0;
        }
        // Come in beside the room (an exit strip that lies off it): along the edge to an open cell of it,
        // then in, since the grid has no cells out there.
        if (auto in = wayIn(me)) return *in;
        const bool moved = std::hypot(goal.x - goal_.x, goal.y - goal_.y) > 24;
        if (moved || frame >= replan_) plan(me, goal, frame);
        // The first point of the route not yet reached.
        while (index_ + 1 < route_.size() && std::hypot(me.x - route_[index_].x, me.y - route_[index_].y) < 6) ++index_;
        if (index_ < route_.size()) return route_[index_];
        return goal;
    }

private:
    static constexpr double kCell = 16;
    // A grid of the room's walls, glass and furniture of its own, so that the game's grid is only read.
    void build(std::uint64_t frame) {
        room_ = world().room();
        rebuild_ = frame + 60;
        replan_ = 0;
        grid_ = MpGrid::forRoom(kCell);
        for (ObjectType k : {obj<objSolid>(), obj<objShootThrough>(), obj<objFurniture>()}) grid_.add_instances(k, true);
        // A locked door is a wall until it opens.
        for (objDoorV* d : world().all<objDoorV>())
            if (d->solid) grid_.add_instance(*d, true);
        for (auto [cx, cy] : avoid_) grid_.add_cell(cx, cy);
        // Burning ground, and where a bottle in flight will burst, are walked round.
        fires_ = fires();
        for (objBottleExplosion* b : world().all<objBottleExplosion>()) blockRound(at(*b), kFire);
        for (objMolotov* m : world().all<objMolotov>()) blockRound(landing(*m), kFire + 8);
    }
    static int fires() { return instance_number(obj<objBottleExplosion>()) + instance_number(obj<objMolotov>()); }
    void blockRound(Point c, double r) {
        const int x0 = static_cast<int>(std::floor((c.x - r) / kCell)), x1 = static_cast<int>(std::floor((c.x + r) / kCell));
        const int y0 = static_cast<int>(std::floor((c.y - r) / kCell)), y1 = static_cast<int>(std::floor((c.y + r) / kCell));
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                if (std::hypot((cx + 0.5) * kCell - c.x, (cy + 0.5) * kCell - c.y) <= r) grid_.add_cell(cx, cy);
    }
    std::optional<Point> wayIn(const Instance& me) const {
        const double w = world().room_width(), h = world().room_height();
        if (me.x >= 0 && me.y >= 0 && me.x < w && me.y < h) return std::nullopt;
        const bool side = me.x < 0 || me.x >= w;
        const int last = static_cast<int>((side ? w : h) / kCell) - 1;
        const int edge = (side ? me.x : me.y) < 0 ? 0 : last;
        const int n = static_cast<int>((side ? h : w) / kCell);
        const double along = side ? me.y : me.x;
        int best = -1;
        for (int i = 0; i < n; ++i)
            if (!(side ? grid_.blocked(edge, i) : grid_.blocked(i, edge)) &&
                (best < 0 || std::abs((i + 0.5) * kCell - along) < std::abs((best + 0.5) * kCell - along)))
                best = i;
        if (best < 0) return std::nullopt;
        const double c = (best + 0.5) * kCell, e = (edge + 0.5) * kCell;
        if (std::abs(c - along) > 3) return side ? Point{me.x, c} : Point{c, me.y};
        return side ? Point{e, c} : Point{c, e};
    }
    // The centre of the nearest free cell to a point (itself when it is free).
    Point free(Point p) const {
        const int cx = static_cast<int>(std::floor(p.x / kCell)), cy = static_cast<int>(std::floor(p.y / kCell));
        if (!grid_.blocked(cx, cy)) return p;
        for (int r = 1; r <= 2; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (!grid_.blocked(cx + dx, cy + dy)) return {(cx + dx + 0.5) * kCell, (cy + dy + 0.5) * kCell};
        return p;
    }
    void plan(const Instance& me, Point goal, std::uint64_t frame) {
        goal_ = goal;
        replan_ = frame + 20;
        route_.clear();
        index_ = 0;
        Path p;
        const Point from = free(at(me)), to = free(goal);
        bool found = grid_.path(p, from.x, from.y, to.x, to.y, true);
        // No way at all: the cells learnt to walk round may be what closes it (a man who stood in the
        // only door), so they go.
        if (!found && !avoid_.empty()) {
            avoid_.clear();
            build(frame);
            replan_ = frame + 20;
            found = grid_.path(p, from.x, from.y, to.x, to.y, true);
        }
        if (found)
            for (std::size_t i = 1; i < p.size(); ++i) route_.push_back({p.point(i).x, p.point(i).y});
        route_.push_back(goal);
    }
    MpGrid grid_;
    std::vector<std::pair<int, int>> avoid_;
    Point still_;
    std::uint64_t stillSince_ = 0;
    std::vector<Point> route_;
    std::size_t index_ = 0;
    Point goal_{-1e9, -1e9};
    RoomId room_;
    std::uint64_t replan_ = 0, rebuild_ = 0;
    int fires_ = 0;
};

// An exit out of this room: one to a room not yet cleared, else the car, else any other.
struct Exit {
    Point where;
    Point push;  // the way to keep walking once on it
};
std::optional<Exit> chooseExit(const std::set<int>& cleared);

// What one run keeps from frame to frame, shared by the handlers of the rooms and scenes.
struct Run {
    Pilot p;
    Router router;
    Trail trail;
    long maxDeaths = 0;
    bool stopWhenCleared = false;  // no room to stop in was named: the first floor cleared ends the run
    bool puzzle = false;           // with every letter found, the puzzle is put together
    bool letters = false;          // the letter tokens on the floors are taken
    std::set<int> cleared;  // rooms fought clear
    std::vector<std::pair<Id, long>> givenUp;  // men and knives left alone until a frame (givenUpOn)
    Point heldAt;
    long heldSince = 0;
    RoomId here;
    long enteredAt = 1, lastAttack = -100, deaths = 0, waitingSince = -1, dogSince = -1, lastFinish = -100;
    bool dead = false;
    // The level floors met, for the summary at the end.
    struct Floor {
        RoomId room;
        long entered = 0, cleared = -1, deaths = 0, variant = 0;
    };
    std::vector<Floor> floors;
    // The floor met in `room`, if it is one.
    Floor* floorIn(RoomId room) {
        for (Floor& fl : floors)
            if (fl.room == room) return &fl;
        return nullptr;
    }
    // With --search, this process plays one variation of the floor it was made for, from its entry.
    bool branched = false;
    long variant = 0;  // 0 for the first; read it where a choice could go either way
    RoomId floor;
    long floorEnd = 0, holdUntil = 0;  // the frames it may spend there; it stands still until holdUntil
    long restartsMet = 0;              // the deaths whose restart the fight has seen
    Point stuckAt;                     // where the fight's walk last got on, and when
    long stuckSince = 0;
    Id knife;                          // the loose knife the second character goes for, the nearest he came
    double knifeNearest = 0;           // to it, and since when
    long knifeSince = 0;
    // Bodies of the player lying in a room when it was entered: a room kept as it was left can still
    // hold one from an earlier death there, which is no death now.
    std::set<Id> oldBodies;
};

// With `puzzle` and every letter found: the puzzle put together from the pause menu of the last chapter's flat or yard.
bool puzzleStep(Run& run, long f);

// With `letters`: the letter token of the room walked to and taken once the floor is clear (letters.cpp).
bool letterStep(Run& run, long f);
// The letter token lying in the room, its letter not yet found; else none.
objToken* lyingToken();
// The pick-up pressed while the player stands on a letter token.
void takeToken(Run& run, const Instance& me, long f);

// Whether the man or knife is left alone at this frame.
bool givenUpOn(const Run& run, Id id, long f);

// Stands still with nothing pressed, while a scene or a talk holds the player.
void standStill(Run& run, long f);

// One step along the route to a point, aiming at it; standing still once within `close` of it.
void walkTo(Run& run, const Instance& me, Point goal, long f, double close);

// Whether a weapon index is a firearm.
bool isGun(int weapon);
// The nearest weapon on the floor worth taking: not a gun without rounds; only a loaded gun when one is
// wanted. Else the nearest of any, to throw.
Instance* weaponFor(const Instance& me, bool loadedGun);
// Walks the route to a point, aiming at it, then on along `push` (an exit's way out) once there.
void walkOnto(Run& run, objPlayerMouse& me, Point to, Point push, long f);
// Notes the room the run is in as fought clear, once: true the first time.
bool noteCleared(Run& run, long f);
// Onto the stairs (a shifted exit) that lead to `room`; false when this room has none.
bool stairsTo(Run& run, objPlayerMouse& me, RoomId room, long f);

// What a frame's handler made of it.
enum class Step { Played, Done, Failed };

// A level floor: fights the nearest hostile, then leaves by an exit.
Step fightStep(Run& run, objPlayerMouse& me, long f);
// A story room: what waits to be played, then the car, else the door.
void storyStep(Run& run, objPlayerMouseHouse& me, long f);
// The scenes the fight does not know (see scenes.cpp): true when one of them played this frame.
bool playScene(Run& run, long f);
// The metro station's passenger, briefcase and train (station.cpp).
bool playStation(Run& run, objPlayerMouse& me, long f);
// The alley: the package into the dumpster once the yard is clear, then the hobo's fight and his finish.
bool alleyStep(Run& run, long f);
// The first boss's fight, from his talk to his finish (boss.cpp).
bool bossStep(Run& run, long f);
// Once the first boss is dead: to the woman in the den, who talks to a player who comes close.
bool rescueStep(Run& run, long f);
// The house on North West 14th St once it is done: the crowbar from the yard, then the sewer grate (sewer.cpp).
bool grateStep(Run& run, long f);
// A hidden mask lying in the room, walked onto and taken with the action press: false when there is none.
bool takeHiddenMask(Run& run, const Instance& me, long f);
// The sewer below it: the hidden mask, the man who lives there, the ladder back up.
bool sewerStep(Run& run, objPlayerMouseHouse& me, long f);
// The hotel (hotel.cpp): the waiters and the fat men, whom only bullets fell, the cabins between the floors,
// and the suite's ledge.
bool hotelStep(Run& run, long f);
// The apartment building (building.cpp): up its floors while they are fought clear, a wait by the top
// floor's phone until it rings, and once its call is taken back down to the car.
bool buildingStep(Run& run, long f);
// The police raid (raid.cpp): upstairs the last men fought clear of the sniper's beams and the stairs down
// once the swat team is in; downstairs, the level done, the car past the van's officers.
bool raidStep(Run& run, long f);
// The cleaver boss's fight upstairs in his house, from the club in the bag to his finish (cleaver.cpp).
bool cleaverStep(Run& run, long f);
// The chapter after the hospital (chief.cpp): dressed at home, the headquarters' lifts, the keys, the cell
// and its prisoner, the files.
bool chiefStep(Run& run, long f);
// The street below a flat: through the lobby to its side door, then straight on along the passage to the
// stairs up, which lie off the room's grid.
bool upTheStairs(Run& run, long f);
// The ledge walk, played while the player walks the ledge outside the suite's window.
bool ledgeStep(Run& run, long f);
// The ambush at home and the last dream (home.cpp): true when one of them played this frame.
bool homeStep(Run& run, long f);
// Whether the second character stands in the room in his fighting form: a level floor's player.
bool fightingBiker();
// The second storyline's flat, garage and noodle shop once clear, and the bike at a level's end (arcade.cpp).
bool arcadeStep(Run& run, long f);
// The rider's flat: the phone on the wall answered, then out by the door.
void bikerFlatStep(Run& run, objPlayerBikerHouse& me, long f);
// Onto the bike from the side the rider is on, once it may take him.
void rideBike(Run& run, const Instance& me, const objMCBike& bike, long f);
// The phone company's chapter (phonehome.cpp): the flat and its yard, the bike at the ground floor's end, and
// on the top floor the executive, his desk and the masked man it calls, cut down and kicked.
bool phoneCompanyStep(Run& run, long f);
// The hospital's top floor and entrance (hospital.cpp): the patient's walk past the watchers.
bool hospitalStep(Run& run, long f);
// The store on the last visit (last_store.cpp): the clerk's talk, which plays on into the body's scene, and
// once the man is let go one more word with the clerk.
bool lastStoreStep(Run& run, long f);
// The club (club.cpp): up its floors, the owner's talk on the top floor and his execution, then back down
// to the car.
bool clubStep(Run& run, long f);
// The mansion (mansion.cpp): the master's hall, from the walk-in through his panthers, his bodyguard and his
// guns to the phone, his gun and the lift; then the roof.
bool mansionStep(Run& run, long f);
// The second storyline's last chapter (resolution.cpp): the flat and its yard, the janitors' basement and its
// computer, the hideout's talk, its two janitors and its ladder, and the ride out.
bool resolutionStep(Run& run, long f);
// A knife of the second character's at rest on the floor within `within` of him, the nearest not given up;
// else none.
Instance* looseKnife(const Run& run, const objPlayerBiker& me, double within, long f);
// On the way to a loose knife: one the walk comes no nearer to for a while is given up.
void goForKnife(Run& run, const objPlayerBiker& me, const Instance& knife, long f);
// The second character's fight on a level floor (biker.cpp); nothing while he is not in a fight.
std::optional<Step> bikerStep(Run& run, long f);
// The van's fight in the office lobby, while none of its men is about.
bool vanStep(Run& run, long f);

}  // namespace pilot

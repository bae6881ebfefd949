// Writes an input timeline that fights through a level on the keyboard-and-pointer path: it plays headless
// and, frame by frame, walks to a weapon when empty-handed, then to the nearest hostile, aims at it and
// attacks, recording each change of input. Routes follow the enemies' path grid round walls and furniture.
// Once a room is clear it leaves by an exit to a room not yet cleared, or boards the car, and goes on in
// the next room until the car drives off, a room it was told to stop in is reached, or its frames run out.
// The playthrough tests replay such timelines. With --tutorial it plays the tutorial on any input path
// instead (tutorial.hpp), whose pilot also takes over whenever a run comes into the tutorial.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "combat/combat.hpp"
#include "core/compiled_assets.hpp"
#include "core/core.hpp"
#include "core/startup.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "engine/path.hpp"
#include "engine/assets.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "levels/parcel.hpp"
#include "levels/props.hpp"
#include "levels/title_cards.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/mask_menu.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "tools/playthrough/tutorial.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

struct Point {
    double x = 0, y = 0;
};

struct Pilot {
    std::ostringstream out;
    bool w = false, a = false, s = false, d = false, left = false, right = false, middle = false, enter = false, r = false, space = false, trigger = false;
    double px = -1, py = -1;

    // Records an input line and applies it exactly as a replay will.
    void emit(std::uint64_t frame, const std::string& input, const std::string& values) {
        std::string line = std::to_string(frame) + " " + input + " " + values + "\n";
        out << line;
        Timeline::parse(line, "pilot").apply(frame, world().input());
    }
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
    void walk(std::uint64_t f, double dx, double dy) {
        key(f, a, "A", dx < -2);
        key(f, d, "D", dx > 2);
        key(f, w, "W", dy < -2);
        key(f, s, "S", dy > 2);
    }
    // The pointer on a point of the room, as the room controller reads it (offsets from the display's
    // centre, scaled by the view).
    void aim(std::uint64_t f, const Instance& me, Point at) {
        const View& v = world().views()[0];
        const double tx = 960 + (at.x - me.x) * 1920 / v.w, ty = 540 + (at.y - me.y) * 1080 / v.h;
        if (std::abs(tx - px) <= 0.5 && std::abs(ty - py) <= 0.5) return;
        px = tx;
        py = ty;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f %.1f", tx, ty);
        emit(f, "pointer", buf);
    }
};

double dist(const Instance& a, Point p) { return std::hypot(a.x - p.x, a.y - p.y); }
Point at(const Instance& i) { return {i.x, i.y}; }

// The middle of an instance's picture: exits are strips placed by a corner and stretched.
Point middle(const Instance& i) {
    const SpriteInfo* s = assets().sprite(i.mask_index.valid() ? i.mask_index : i.sprite_index);
    if (!s) return at(i);
    return {i.x + (s->width / 2.0 - s->xorigin) * i.image_xscale, i.y + (s->height / 2.0 - s->yorigin) * i.image_yscale};
}

bool hostilesLeft() {
    return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()) ||
           instance_exists(obj<objEHideM16>());
}

Instance* nearest(const Instance& me, std::initializer_list<ObjectType> kinds) {
    Instance* best = nullptr;
    for (ObjectType k : kinds)
        for (Instance* e : world().all(k))
            if (!best || dist(me, at(*e)) < dist(me, at(*best))) best = e;
    return best;
}

bool clearLine(const Instance& me, Point to) {
    scrMoveSolidOn();
    const bool clear = !me.collision_line(me.x, me.y, to.x, to.y, obj<objSolid>(), false, true) &&
                       !me.collision_line(me.x, me.y, to.x, to.y, obj<objShootThrough>(), false, true);
    scrMoveSolidOff();
    return clear;
}

// A man who can shoot: an armed enemy of a gun-carrying kind with rounds left.
bool gunman(const Instance& e) {
    if (!e.is<objEnemy>() || e.is<objEnemyMelee>() || e.is<objEnemyMeleeStationary>()) return false;
    const auto& w = static_cast<const objEnemy&>(e);
    return w.sprite_index != sprEWalkUnarmed && w.ammo > 0;
}

// The gunmen with a clear line to a point, within their range.
int gunsOn(Point p) {
    int n = 0;
    for (objEnemy* e : world().all<objEnemy>())
        if (gunman(*e) && std::hypot(e->x - p.x, e->y - p.y) < 300 && clearLine(*e, p)) ++n;
    return n;
}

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

// Where to step next on the way to a goal: along the path grid when there is a route, else straight on.
class Router {
public:
    // Plans afresh, without the cells it learnt to walk round in this room.
    void forget() { room_ = RoomId{}; }
    Point next(const Instance& me, Point goal, std::uint64_t frame) {
        if (room_ != world().room()) {
            avoid_.clear();
            build(frame);
        } else if (frame >= rebuild_) {
            build(frame);
        }
        // Held in one place (a barrier, a prop the grid does not know): the cell it walks into is avoided
        // from now on in this room, and the route planned again.
        if (std::hypot(me.x - still_.x, me.y - still_.y) > 3) {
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
        if (grid_.path(p, from.x, from.y, to.x, to.y, true))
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
};

// An exit out of this room: one to a room not yet cleared, else the car, else any other.
struct Exit {
    Point where;
    Point push;  // the way to keep walking once on it
};
std::optional<Exit> chooseExit(const std::set<int>& cleared) {
    objTransitioner* fallback = nullptr;
    for (objTransitioner* t : world().all<objTransitioner>()) {
        if (!cleared.count(t->nextroom.index)) return Exit{middle(*t), {t->addx, t->addy}};
        if (!fallback) fallback = t;
    }
    if (auto* car = world().first<objPlayerCarEnter>()) return Exit{at(*car), {0, 0}};
    if (fallback) return Exit{middle(*fallback), {fallback->addx, fallback->addy}};
    return std::nullopt;
}

// In a story room: play what waits to be played (the answering machine, the parcel while the phone has
// rung), then leave by the door or the car; in a dream, walk up to the figures.
void storyStep(Pilot& p, Router& router, objPlayerMouseHouse& me, std::uint64_t frame, long& lastPress,
               const std::set<int>& cleared) {
    if (me.active != 1) {
        p.walk(frame, 0, 0);
        return;
    }
    Instance* thing = nullptr;
    for (objAnsweringMachine* m : world().all<objAnsweringMachine>())
        if (m->active == 1) thing = m;
    if (!thing && global.phone == 1) thing = world().first<objBox>();
    Point goal, push{0, 0};
    const RoomId r = world().room();
    if (thing) {
        goal = at(*thing);
    } else if (r == rmDream1 || r == rmDream2 || r == rmDream3) {
        goal = {me.x, 100};  // up to the figures, who hold him and talk
    } else if (auto exit = chooseExit(cleared)) {
        goal = exit->where;
        push = exit->push;
    } else {
        p.walk(frame, 0, 0);
        return;
    }
    Point step = router.next(me, goal, frame);
    if (dist(me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me.x + push.x * 32, me.y + push.y * 32};
    const bool there = thing && storyReach(me, *thing);
    p.walk(frame, there ? 0 : step.x - me.x, there ? 0 : step.y - me.y);
    p.aim(frame, me, goal);
    const bool press = there && static_cast<long>(frame) - lastPress >= 6;
    if (press) lastPress = static_cast<long>(frame);
    p.mouse(frame, p.right, "right", press);
}

}  // namespace

// One run from `room` with `seed`: 0 when it cleared what it was sent to, 1 when it failed, 2 for bad
// arguments or data.
int play(const std::string& room, long seed, long frames, long maxDeaths, const std::set<std::string>& stops,
         std::string& timeline) {
    auto save = std::filesystem::temp_directory_path() / ("velmora-pilot-" + std::to_string(::getpid()));
    int status = 1;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed)});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "playthrough: the data folder does not match this build:\n%s", diff.c_str());
            return 2;
        }
        RoomId r = assets().findRoom(room);
        if (!r.valid()) {
            std::fprintf(stderr, "playthrough: no room %s\n", room.c_str());
            return 2;
        }
        w.start(r);
        Pilot p;
        Router router;
        Trail trail;
        std::optional<TutorialPilot> tutorial;
        std::set<int> cleared;
        std::vector<std::pair<Id, long>> givenUp;
        Point heldAt;
        long heldSince = 0;
        RoomId here = w.room();
        long enteredAt = 1, lastAttack = -100, deaths = 0, waitingSince = -1, dogSince = -1, lastFinish = -100;
        bool dead = false;
        p.out << "# Fights through " << room << " with seed " << seed << " on the keyboard and pointer.\n";
        for (long f = 1; f <= frames; ++f) {
            const auto frame = static_cast<std::uint64_t>(f);
            if (w.room() != here) {
                here = w.room();
                enteredAt = f;
                const std::string name(assets().name(here));
                std::fprintf(stderr, "playthrough: entered %s at frame %ld\n", name.c_str(), f);
                if (stops.count(name)) {
                    status = 0;
                    break;
                }
            }
            // The tutorial is played by its own pilot, which follows the host's stages on the input path in use.
            if (w.room() == rmTutorial) {
                if (!tutorial) {
                    p.walk(frame, 0, 0);
                    p.mouse(frame, p.left, "left", false);
                    p.mouse(frame, p.right, "right", false);
                    p.mouse(frame, p.middle, "middle", false);
                    p.key(frame, p.enter, "enter", false);
                    p.key(frame, p.r, "R", false);
                    p.key(frame, p.space, "space", false);
                    const TutorialInput input = global.xbox != 1 ? TutorialInput::Keyboard
                                                : global.controller_connected == 1 ? TutorialInput::Pad
                                                                                   : TutorialInput::Touch;
                    tutorial.emplace(w, input, p.out);
                }
                tutorial->frame(frame);
                w.step();
                continue;
            }
            if (tutorial) {
                tutorial->letGo(frame);
                tutorial.reset();
            }
            // A conversation is paged through, a menu confirmed, a screen clicked on.
            if (w.first<objPhoneConversation>() || w.first<objMaskMenu>() || w.first<objTitle>()) {
                p.walk(frame, 0, 0);
                const bool press = f - lastAttack >= (w.first<objTitle>() ? 40 : 12);
                if (press) lastAttack = f;
                // The title's first item starts a new game.
                if (!w.first<objPhoneConversation>()) p.key(frame, p.enter, "enter", press);
                else p.mouse(frame, p.left, "left", press);
                w.step();
                continue;
            }
            p.key(frame, p.enter, "enter", false);
            p.key(frame, p.r, "R", false);
            p.key(frame, p.space, "space", false);
            if (p.trigger) {
                p.trigger = false;
                p.emit(frame, "pad0:TriggerRight", "0");
            }
            objPlayerMouse* me = w.first<objPlayerMouse>();
            if (me) dead = false;
            if (auto* house = w.first<objPlayerMouseHouse>(); !me && house) {
                storyStep(p, router, *house, frame, lastAttack, cleared);
                w.step();
                continue;
            }
            if (!me) {
                if (w.first<objPlayerDead>()) {
                    // A death: with lives to spend, the restart key reloads the checkpoint, as a player would.
                    if (!dead) {
                        dead = true;
                        trail.clear();
                        waitingSince = -1;
                        std::fprintf(stderr, "playthrough: the player died at frame %ld\n", f);
                        if (deaths++ >= maxDeaths) break;
                    }
                    p.walk(frame, 0, 0);
                    p.key(frame, p.r, "R", !p.r && f % 10 == 0);
                    w.step();
                    continue;
                }
                // In an execution driven by presses: each blow wants a press of the execution input, which
                // the bare-handed one reads from the pad's right trigger alone.
                if (w.first<objPlayer>()) {
                    p.walk(frame, 0, 0);
                    const bool press = f % 8 < 2;
                    p.mouse(frame, p.left, "left", press);
                    if (press != p.trigger) {
                        p.trigger = press;
                        p.emit(frame, "pad0:TriggerRight", press ? "1" : "0");
                    }
                    w.step();
                    continue;
                }
                // Between two rooms, in a car, on a title card or a score screen.
                p.walk(frame, 0, 0);
                const bool press = !w.first<objLevelTitle>() && f - lastAttack >= 30;
                if (press) lastAttack = f;
                p.mouse(frame, p.left, "left", press);
                w.step();
                continue;
            }
            // A hostile in sight comes first; else the nearest, wherever it is.
            Instance* target = nullptr;
            bool inSight = false;
            if (hostilesLeft()) {
                for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()})
                    for (Instance* e : w.all(k))
                        if (dist(*me, at(*e)) < 260 && clearLine(*me, at(*e)) &&
                            (!inSight || dist(*me, at(*e)) < dist(*me, at(*target)))) {
                            target = e;
                            inSight = true;
                        }
                // Out of sight, the nearest not given up on: one the walk could not get nearer to is left
                // for a while, for the others (a door or a way round may open to it).
                if (!target)
                    for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()})
                        for (Instance* e : w.all(k)) {
                            const bool skip = std::any_of(givenUp.begin(), givenUp.end(), [&](const auto& g) {
                                return g.first == e->id && g.second > f;
                            });
                            if (!skip && (!target || dist(*me, at(*e)) < dist(*me, at(*target)))) target = e;
                        }
                // Every one given up on: the cells learnt to walk round may be what closes the way (a man
                // who stood in a door), so they are forgotten.
                if (!target) {
                    router.forget();
                    givenUp.clear();
                    target = nearest(*me, {obj<objEnemy>(), obj<objKnockedOut>(), obj<objEHideM16>()});
                }
            }
            if (target && !inSight && std::hypot(me->x - heldAt.x, me->y - heldAt.y) < 3) {
                if (f - heldSince > 90) {
                    givenUp.emplace_back(target->id, f + 900);
                    heldSince = f;
                }
            } else {
                heldAt = at(*me);
                heldSince = f;
            }
            Point goal;
            Point push{0, 0};
            if (!target) {
                if (!cleared.count(here.index)) {
                    cleared.insert(here.index);
                    std::fprintf(stderr, "playthrough: cleared %s in %ld frames (frame %ld)\n",
                                 std::string(assets().name(here)).c_str(), f - enteredAt, f);
                    if (stops.empty() && !w.first<objTransitioner>() && !w.first<objPlayerCarEnter>()) {
                        status = 0;
                        break;
                    }
                }
                auto exit = chooseExit(cleared);
                if (!exit) {
                    std::fprintf(stderr, "playthrough: no way out of %s\n", std::string(assets().name(here)).c_str());
                    break;
                }
                goal = exit->where;
                push = exit->push;
            } else {
                goal = at(*target);
            }
            const int weapon = scrCurrentWeapon();
            const bool gun = weapon == 0 || weapon == 1 || weapon == 6 || weapon == 7 || (weapon >= 9 && weapon <= 12);
            const bool empty = gun && me->ammo <= 0;
            const bool armed = weapon >= 0 && !empty;
            const bool knocked = target && target->is<objKnockedOut>();
            trail.note(*me, frame);
            Instance* pickup = nullptr;
            // Out of rounds or empty-handed, the nearest weapon on the floor (the guns of the dead among
            // them); a melee weapon is kept for the unarmed and the knocked down.
            const double targetDist = target ? dist(*me, at(*target)) : 1e9;
            // Fists for a man or a dog at arm's length, when no weapon is nearer.
            bool fists = false;
            if (target && !armed) {
                pickup = nearest(*me, {obj<objWeapon>()});
                fists = weapon < 0 && inSight && targetDist < 40 && (!pickup || dist(*me, at(*pickup)) > targetDist);
                if (pickup && !fists) goal = at(*pickup);
            }
            const int guns = target ? gunsOn(at(*me)) : 0;
            // In the line of several guns, or of one without a gun to answer it, step back to the last spot
            // no gun sees (round the corner or the door it came by) and let them come one at a time.
            std::optional<Point> cover;
            if (guns >= 2 || (guns == 1 && !(armed && gun) && !(knocked && targetDist < 40)))
                if (!(guns == 1 && target && gunman(*target) && targetDist < 40 && armed)) cover = trail.cover(*me);
            // A man out of sight who is coming is waited for beside the doorway, gun ready, for a while.
            bool wait = false;
            if (!cover && target && !inSight && armed && gun && target->is<objEnemy>() &&
                static_cast<const objEnemy*>(target)->alert >= 1 && targetDist < 240) {
                if (waitingSince < 0) waitingSince = f;
                wait = f - waitingSince < 150;
            } else if (inSight || !target) {
                waitingSince = -1;
            }
            // Empty-handed, a dog on its round is let go by before walking on.
            bool dogNear = false;
            if (!cover && weapon < 0 && !wait)
                for (objEnemy* e : w.all<objEnemy>())
                    if ((e->is<objDogPatrol>() || e->is<objDogPatrolOld>()) && e->alert == 0 && dist(*me, at(*e)) < 120)
                        dogNear = true;
            if (!dogNear) dogSince = -1;
            else if (dogSince < 0) dogSince = f;
            if (dogNear && f - dogSince < 300) wait = true;
            Point step = cover ? router.next(*me, *cover, frame) : router.next(*me, goal, frame);
            // With a gun and a hostile in sight, stand and shoot rather than walk into its fire.
            if (!cover && target && inSight && armed && gun && targetDist < 110 && !knocked) step = at(*me);
            if (wait) step = at(*me);
            if (!cover && dist(*me, goal) < 8 && (push.x != 0 || push.y != 0)) step = {me->x + push.x * 32, me->y + push.y * 32};
            p.walk(frame, step.x - me->x, step.y - me->y);
            p.aim(frame, *me, target ? at(*target) : goal);
            // An empty gun is thrown at a man close by, or away when none is in sight; an empty hand takes
            // the weapon it stands on.
            const bool throwIt = target && empty && (!inSight || targetDist < 90);
            const bool take = (pickup && dist(*me, at(*pickup)) < 10) || throwIt;
            p.mouse(frame, p.right, "right", take && !p.right);
            // A man knocked down is finished where he lies.
            const bool finish = knocked && targetDist < 10 && f - lastFinish >= 6;
            if (finish) lastFinish = f;
            p.key(frame, p.space, "space", finish);
            const double reach = fists && !knocked ? 24
                                 : !target || !armed || (knocked && !gun) ? 0
                                 : gun ? (inSight ? 260 : 0) : 30;
            // A hostile in sight is locked on (the pointer stands on it), so that the aim holds it.
            const bool lock = target && inSight && armed && gun && global.enemy != target->id && !p.middle;
            p.mouse(frame, p.middle, "middle", lock);
            // Shots spaced so that the aim settles between them and rounds last.
            const bool fire = target && dist(*me, at(*target)) < reach && f - lastAttack >= (gun ? 8 : 3);
            if (fire) lastAttack = f;
            p.mouse(frame, p.left, "left", fire);
            w.step();
            if (w.ended()) break;
        }
        timeline = p.out.str();
    }
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return status;
}

// The game keeps state of its own between worlds of one process, so each further try runs in a child
// process of its own, as a replay will, and hands its timeline back through a file.
int playApart(const std::string& room, long seed, long frames, long maxDeaths, const std::set<std::string>& stops,
              std::string& timeline) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora-pilot-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + ".timeline");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        std::string mine;
        const int status = play(room, seed, frames, maxDeaths, stops, mine);
        std::ofstream(file) << mine;
        std::fflush(nullptr);
        ::_exit(status);
    }
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return 2;
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    timeline = text.str();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return WEXITSTATUS(raw);
}

int main(int argc, char** argv) {
    std::string room = "rmDevFloor", outPath;
    std::set<std::string> stops;
    long seed = 1, frames = 3600, tries = 1, maxDeaths = 0;
    std::optional<TutorialInput> tutorial;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        TutorialInput input{};
        if (a == "--room") room = argv[i + 1];
        else if (a == "--tutorial" && tutorialInputOf(argv[i + 1], input)) tutorial = input;
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else if (a == "--frames") frames = std::atol(argv[i + 1]);
        else if (a == "--tries") tries = std::max(1L, std::atol(argv[i + 1]));
        else if (a == "--lives") maxDeaths = std::max(0L, std::atol(argv[i + 1]) - 1);
        else if (a == "--out") outPath = argv[i + 1];
        else if (a == "--stop") stops.insert(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: playthrough --room NAME [--seed N] [--tries N] [--lives N] [--frames N] [--stop ROOM]... "
                                 "[--out FILE]\n       playthrough --tutorial keyboard|pad|touch [--seed N] [--frames N] "
                                 "[--out FILE]\n");
            return 2;
        }
    }
    // A run that fails is tried again with the next seed, up to `tries` seeds; the timeline of the last run
    // is written, and the seed it needs is named in its first line.
    int status = 1;
    std::string timeline;
    // The tutorial has a pilot of its own, which follows the host's stages on any input path.
    if (tutorial) status = playTutorial(*tutorial, seed, frames, timeline);
    for (long t = 0; t < tries && status == 1 && !tutorial; ++t) {
        if (t > 0) std::fprintf(stderr, "playthrough: again with seed %ld\n", seed + t);
        status = tries == 1 ? play(room, seed, frames, maxDeaths, stops, timeline)
                            : playApart(room, seed + t, frames, maxDeaths, stops, timeline);
    }
    if (!outPath.empty()) {
        std::ofstream o(outPath);
        o << timeline;
    } else {
        std::fputs(timeline.c_str(), stdout);
    }
    return status;
}

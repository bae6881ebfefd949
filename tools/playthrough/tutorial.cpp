// The machine player's tutorial run; see tutorial.hpp.
#include "tools/playthrough/tutorial.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include <unistd.h>

#include "combat/combat.hpp"
#include "controls/touch_layout.hpp"
#include "core/compiled_assets.hpp"
#include "core/globals.hpp"
#include "core/touch_controller.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/tutorial.hpp"
#include "text/conversation.hpp"
#include "tools/playthrough/pilot.hpp"
#include "velmora_assets.hpp"

using namespace vm;

TutorialPilot::TutorialPilot(World& w, StartPath path, std::ostream& out) : w_(w), path_(path), out_(out) {}

// Only a change of an input's value is sent: holding a key for 50 frames gives one line at the
// press and one at the release. The text written out is the very text parsed and applied, so the
// recording and the run cannot drift apart.
void TutorialPilot::emit(const std::string& input, const std::string& values) {
    auto& last = last_[input];
    if (last == values) return;
    last = values;
    const std::string line = std::to_string(f_) + " " + input + " " + values + "\n";
    out_ << line;
    Timeline::parse(line, "pilot").apply(f_, w_.input());
}

std::string TutorialPilot::num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

using pilot::touchAt;

// While `want` stays true the button goes down and up on alternate frames, as the stored flag is
// the state last sent: four wanted frames give down, up, down, up. A wanted press therefore needs
// two frames to repeat.
void TutorialPilot::tap(const char* what, bool want) {
    bool& was = tapped_[what];
    button(what, want && !was);
    was = want && !was;
}

void TutorialPilot::letGo(std::uint64_t f) {
    f_ = f;
    move(0, 0);
    for (const char* b : {"attack", "pickup", "finish", "page"}) button(b, false);
}

// Offsets of 3 px or less count as standing still. On the keyboard 0.38 splits the circle into
// eight directions: (30, 10) gives 0.95 and 0.32, so D alone; (30, 20) gives 0.83 and 0.55, so D
// with S.
void TutorialPilot::move(double dx, double dy) {
    const double len = std::hypot(dx, dy);
    const double ux = len > 3 ? dx / len : 0, uy = len > 3 ? dy / len : 0;
    switch (path_) {
        case StartPath::Keyboard:
            emit("key:A", ux < -0.38 ? "1" : "0");
            emit("key:D", ux > 0.38 ? "1" : "0");
            emit("key:W", uy < -0.38 ? "1" : "0");
            emit("key:S", uy > 0.38 ? "1" : "0");
            break;
        case StartPath::Pad:
            emit("pad0:LeftX", num(ux));
            emit("pad0:LeftY", num(uy));
            break;
        case StartPath::Touch:
            if (len <= 3) emit("finger:0", "0 " + touchAt("stickl"));
            else emit("finger:0", "1 " + touchAt("stickl", 14 * ux, 14 * uy));
            break;
    }
}

// The length is held to at least 1, so a target right on the player divides by 1 and not by zero.
void TutorialPilot::aim(const Instance& me, double tx, double ty) {
    const double dx = tx - me.x, dy = ty - me.y, len = std::max(1.0, std::hypot(dx, dy));
    switch (path_) {
        case StartPath::Keyboard: {
            const View& v = w_.views()[0];
            // The offset in the room is scaled to the 1920 x 1080 display and laid from its
            // centre, which holds while the view is centred on the player. With a view 480 wide,
            // 30 px to the right lands at 960 + 120 = 1080.
            emit("pointer", num(960 + dx * 1920 / v.w) + " " + num(540 + dy * 1080 / v.h));
            break;
        }
        case StartPath::Pad:
            emit("pad0:RightX", num(dx / len));
            emit("pad0:RightY", num(dy / len));
            break;
        case StartPath::Touch:
            emit("finger:1", "1 " + touchAt("stickr", 14 * dx / len, 14 * dy / len));
            break;
    }
}

// attack, pickup, finish, page
void TutorialPilot::button(const char* what, bool down) {
    const std::string b = what;
    const char* v = down ? "1" : "0";
    switch (path_) {
        case StartPath::Keyboard:
            // Attack and page share an input here and on touch; on the pad page shares A with
            // finish. The later call in a frame wins, so callers must release the one before
            // pressing the other.
            if (b == "attack" || b == "page") emit("mouse:left", v);
            else if (b == "pickup") emit("mouse:right", v);
            else emit("key:space", v);
            break;
        case StartPath::Pad:
            if (b == "attack") emit("pad0:TriggerRight", v);
            else if (b == "pickup") emit("pad0:TriggerLeft", v);
            else emit("pad0:A", v);
            break;
        case StartPath::Touch:
            if (b == "attack" || b == "page") {
                emit("finger:2", std::string(v) + " " + touchAt("shot"));
            } else {
                // The throw and grab buttons share a finger: only the button it is on lets it go.
                if (!down && finger3_ != b) break;
                // In one frame `frame` may press pickup and then release finish. The finger is on
                // pickup by then, so that release is passed over; otherwise it would undo the
                // press at once.
                finger3_ = down ? b : "";
                emit("finger:3", std::string(v) + " " + touchAt(b == "pickup" ? "but3" : "but2"));
            }
            break;
    }
}

namespace {

// Where a point lies: the hall in the middle, the blue room left, the red room right, the yellow one below.
enum class Area { Hall, Blue, Red, Yellow };
// x is tested before y, so y only divides the middle strip: (150, 200) is Blue, (288, 200) Yellow.
// Points exactly on a border belong to the hall.
Area areaOf(double x, double y) {
    if (x < 200) return Area::Blue;
    if (x > 392) return Area::Red;
    if (y > 184) return Area::Yellow;
    return Area::Hall;
}
struct Doorway {
    double inX, inY, outX, outY;  // a step inside the side room, and a step into the hall, in line with it
};
// Each pair straddles the border `areaOf` uses, 24 px to either side (176 and 224 around 200), so
// the two must be changed together. The hall has no doorway and `nextStep` never asks for one; its
// zeros would make the division there one by zero.
Doorway doorwayOf(Area a) {
    switch (a) {
        case Area::Blue: return {176, 96, 224, 96};
        case Area::Red: return {416, 96, 368, 96};
        case Area::Yellow: return {288, 208, 288, 160};
        default: return {0, 0, 0, 0};
    }
}
// The next point to walk to on the way from the player to a goal: through the hall and the doorways.
std::pair<double, double> nextStep(const Instance& me, double gx, double gy) {
    const Area here = areaOf(me.x, me.y), there = areaOf(gx, gy);
    if (here == there) return {gx, gy};
    // On the line through a doorway the player keeps going; off it he first lines up with it.
    auto lined = [&](const Doorway& d) {
        // The player is projected onto the segment between the two points, clamped to its ends. In
        // the blue doorway (210, 99) projects to (210, 96), 3 px off, and is lined up; (210, 104)
        // is 8 px off and is not.
        const double vx = d.inX - d.outX, vy = d.inY - d.outY, len2 = vx * vx + vy * vy;
        const double t = std::clamp(((me.x - d.outX) * vx + (me.y - d.outY) * vy) / len2, 0.0, 1.0);
        return std::hypot(me.x - (d.outX + t * vx), me.y - (d.outY + t * vy)) < 6;
    };
    // Going from one side room to another takes two stages: this branch brings him into the hall,
    // and once `areaOf` puts him there the code below picks the goal's doorway.
    if (here != Area::Hall) {
        const Doorway d = doorwayOf(here);
        if (lined(d)) return {d.outX, d.outY};
        return {d.inX, d.inY};
    }
    const Doorway d = doorwayOf(there);
    if (lined(d)) return {d.inX, d.inY};
    return {d.outX, d.outY};
}

}  // namespace

void TutorialPilot::frame(std::uint64_t f) {
    f_ = f;
    auto* host = w_.first<objTutorialHobo>();
    if (auto* box = w_.first<objPhoneConversation>()) {
        move(0, 0);
        for (const char* b : {"attack", "pickup", "finish"}) button(b, false);
        tap("page", path_ != StartPath::Keyboard || box->reload <= 0);
        return;
    }
    // This comes before any attack tap, since the two may share an input: a page press left over
    // from the talk is let go without cancelling a new attack.
    tap("page", false);
    objPlayerMouse* me = w_.first<objPlayerMouse>();
    if (!me || !host) {
        // A finish driven by presses needs them; the others play by themselves.
        move(0, 0);
        tap("attack", instance_exists(obj<objPlayer>()));
        return;
    }
    const int state = static_cast<int>(host->state);
    Area fight = state == 2 ? Area::Hall : state == 4 ? Area::Red : Area::Yellow;
    Instance* target = nullptr;
    if (state == 2 || state == 4 || state == 6) {
        // The last match stays, and knocked-out men are looked through second, so one on the floor
        // is finished before a standing one is fought.
        for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>()})
            for (Instance* e : w_.all(k))
                if (areaOf(e->x, e->y) == fight) target = e;
    }
    // The floor weapon's picture: 4 for the bat, 1 for the shotgun, matching the sprites tested
    // below. With -1 no weapon is looked for, whatever `armed` says.
    const double wantFrame = state == 4 ? 4 : state == 6 ? 1 : -1;
    const bool armed = state == 4 ? me->sprite_index == sprPWalkBat || me->sprite_index == sprPAttackBat
                                  : me->sprite_index == sprPWalkShotgun || me->sprite_index == sprPAttackShotgun;
    Instance* weapon = nullptr;
    if (!armed && wantFrame >= 0)
        for (objWeapon* wp : w_.all<objWeapon>())
            if (wp->image_index == wantFrame) weapon = wp;
    Instance* goal = weapon ? weapon : target;
    if (!goal) {
        move(0, 0);
        // `tap` also clears the stored flags, so the next wanted press goes down on its first
        // frame.
        for (const char* b : {"attack", "pickup", "finish"}) tap(b, false);
        return;
    }
    const bool knocked = goal->is<objKnockedOut>();
    const bool gun = !weapon && state == 6;
    const double d = std::hypot(goal->x - me->x, goal->y - me->y);
    // Distance alone would let him stop or strike across a border, as from (240, 170) in the hall
    // at a man at (240, 200) in the yellow room, only 30 px away.
    const bool sameArea = areaOf(me->x, me->y) == areaOf(goal->x, goal->y);
    // A gun fires from a few steps away; fists and the bat close in.
    const double stopAt = weapon ? 2 : knocked ? 2 : gun ? 60 : 14;
    auto [sx, sy] = nextStep(*me, goal->x, goal->y);
    // Round a pillar or a corner: along one side of the box the two points span, the one that is clear.
    auto clear = [&](double ax, double ay, double bx, double by) {
        return !me->collision_line(ax, ay, bx, by, obj<objSolid>(), false, true);
    };
    if (!clear(me->x, me->y, sx, sy)) {
        // Both legs of the bend must be clear, but only the first is walked now; the next frame
        // works it out afresh. If neither bend is clear the straight step stays.
        if (clear(me->x, me->y, sx, me->y) && clear(sx, me->y, sx, sy)) sy = me->y;
        else if (clear(me->x, me->y, me->x, sy) && clear(me->x, sy, sx, sy)) sx = me->x;
    }
    if (sameArea && d < stopAt) move(0, 0);
    else move(sx - me->x, sy - me->y);
    aim(*me, target ? target->x : goal->x, target ? target->y : goal->y);
    tap("pickup", weapon && d < 8);
    tap("finish", knocked && d < 8);
    // The attack ranges exceed the stopping distances (24 over 14, 90 over 60), so he is already
    // striking where he halts.
    tap("attack", !weapon && !knocked && sameArea && d < (gun ? 90 : 24));
}



// Returns 0 when the run reaches rmPart, 1 when the player dies or the frames run out, 2 when it
// cannot start. The timeline is filled for 0 and 1 alike.
int playTutorial(StartPath path, long seed, long frames, std::string& timeline) {
    auto save = std::filesystem::temp_directory_path() / ("velmora-tutorial-" + std::to_string(::getpid()));
    int status = 1;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed)});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "playthrough: the data folder does not match this build:\n%s", diff.c_str());
            return 2;
        }
        if (!startAsPlayer(w, {.room = rmTutorial, .path = path})) return 2;
        std::ostringstream out;
        TutorialPilot pilot(w, path, out);
        // The pilot acts before the step, so input stamped with frame f is in place when that
        // frame is played.
        for (long f = 1; f <= frames && room() == rmTutorial; ++f) {
            pilot.frame(static_cast<std::uint64_t>(f));
            w.step();
            // The room is checked again because the step may have left the tutorial, where a
            // missing player is no death.
            if (room() == rmTutorial && !instance_exists(obj<objPlayer>())) {
                std::fprintf(stderr, "playthrough: the player died in the tutorial at frame %ld\n", f);
                break;
            }
        }
        if (room() == rmPart) status = 0;
        const char* name = path == StartPath::Keyboard ? "keyboard and pointer" : path == StartPath::Pad ? "pad" : "touch controls";
        timeline = std::string("# The tutorial played through on the ") + name + " with seed " + std::to_string(seed) +
                   " (tools/playthrough --tutorial).\n" + out.str();
    }
    // The world's scope has closed before its save folder goes. With the error code a failed
    // removal neither throws nor alters the result.
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return status;
}

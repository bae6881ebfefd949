// The tutorial room as a player meets it: the host's stages with their talks, lights and doors, what keeps a
// fight going, the restart, the skip, and the way out to the part title and the first dream; then the whole
// tutorial played by recorded input on each of the three input paths.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/touch_controller.hpp"
#include "enemies/enemies.hpp"
#include "engine/assets.hpp"
#include "engine/input.hpp"
#include "engine/timeline.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "story/story.hpp"
#include "story/tutorial.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

constexpr int kRed = 255, kCyan = 16776960, kYellow = 65535;

class Tutorial : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // The pad path with a pad in hand, as most tests read it.
    void startPad() {
        global.xbox = 1;
        global.controller_connected = 1;
        w().start(rmTutorial);
    }
    objTutorialHobo* host() { return one<objTutorialHobo>(); }
    bool talking() { return count<objPhoneConversation>() > 0; }
    int readThrough() {
        int pages = 0;
        while (talking() && pages < 20) {
            w().input().setPadButton(0, PadButton::A, true);
            steps(1);
            w().input().setPadButton(0, PadButton::A, false);
            steps(1);
            ++pages;
        }
        return pages;
    }
    double lit(int colour) {
        for (objLight* l : w().all<objLight>())
            if (l->color == colour) return l->targetstrength;
        ADD_FAILURE() << "no light of colour " << colour;
        return -1;
    }
    // The men by the room they stand in: the hall in the middle, the red room right, the yellow one below.
    objEnemy* manIn(const char* where) {
        const std::string r = where;
        for (objEnemy* e : w().all<objEnemy>()) {
            const bool red = e->x > 400, yellow = e->y > 192;
            if ((r == "red" && red) || (r == "yellow" && yellow) || (r == "hall" && !red && !yellow)) return e;
        }
        ADD_FAILURE() << "no man in the " << where << " room";
        return nullptr;
    }
    void kill(objEnemy* e) {
        if (e) e->instance_destroy();
    }
    double viewCentreX() { return w().views()[0].x + w().views()[0].w / 2; }
    std::string locks() {
        std::string s;
        for (objDoorV* d : w().all<objDoorV>()) s += d->solid ? 'L' : 'o';
        return s;  // blue, red, yellow, in the room's order
    }
};

// Every stage in turn: 30 frames, then a talk with its light; its end unlocks the doors of that stage; the
// yellow room lights with the shotgun in hand and stays lit; the last talk leads to the part title.
TEST_F(Tutorial, TheStagesTalkLightAndUnlockInTurn) {
    startPad();
    ASSERT_TRUE(host());
    EXPECT_EQ(w().count(obj<objEnemy>()), 3);
    EXPECT_EQ(locks(), "LLL");
    steps(29);
    EXPECT_FALSE(talking()) << "the first talk waits 30 frames";
    steps(1);
    ASSERT_TRUE(talking());
    EXPECT_EQ(host()->state, 1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    ASSERT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(one<objPlayerMouseHouse>()->active, 0);
    EXPECT_EQ(readThrough(), 7);
    steps(1);
    EXPECT_EQ(host()->state, 2);
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(one<objPlayerMouse>()->maskindex, 3);

    steps(60);
    EXPECT_FALSE(talking()) << "the first fight waits for its man";
    kill(manIn("hall"));
    steps(29);
    EXPECT_FALSE(talking());
    steps(1);
    ASSERT_TRUE(talking());
    EXPECT_EQ(lit(kRed), 1);
    EXPECT_EQ(lit(kCyan), 0);
    // The camera turns to the lit room while the host talks about it.
    const double before = viewCentreX();
    steps(60);
    EXPECT_GT(viewCentreX(), before + 40) << "the view pans right, to the red room";
    EXPECT_EQ(readThrough(), 7);
    steps(1);
    EXPECT_EQ(lit(kRed), 0.8);
    EXPECT_EQ(locks(), "LoL") << "the red room on the host's right opens";

    kill(manIn("red"));
    steps(30);
    ASSERT_TRUE(talking());
    EXPECT_EQ(lit(kCyan), 1);
    EXPECT_EQ(readThrough(), 11);
    steps(1);
    EXPECT_EQ(lit(kCyan), 0.8);
    steps(1);
    EXPECT_EQ(locks(), "ooo") << "the blue room opens, and the yellow one below";
    EXPECT_EQ(host()->state, 6);

    objPlayerMouse* p = one<objPlayerMouse>();
    EXPECT_EQ(lit(kYellow), 0);
    p->sprite_index = sprPWalkShotgun;
    steps(1);
    EXPECT_EQ(lit(kYellow), 1);
    p->sprite_index = sprPWalkUnarmed;  // dropped: the room stays lit
    steps(5);
    EXPECT_EQ(lit(kYellow), 1);

    kill(manIn("yellow"));
    steps(1);
    EXPECT_EQ(host()->state, 7);
    EXPECT_FALSE(talking()) << "the closing talk opens on the next frame";
    steps(1);
    ASSERT_TRUE(talking());
    EXPECT_EQ(lit(kYellow), 0.8) << "dimmed, so that the camera frames the host";
    steps(90);
    EXPECT_LT(std::abs(viewCentreX() - 88 - (0.8 * host()->x + 0.2 * (288 - 88))), 8) << "the host is framed";
    EXPECT_EQ(readThrough(), 9);
    steps(1);
    auto* fx = one<objEffectorHouse>();
    EXPECT_EQ(fx->fade, 1);
    EXPECT_EQ(fx->next, 1);
    EXPECT_EQ(fx->newsong, 0);
    EXPECT_EQ(fx->nextroom, rmPart);
    EXPECT_EQ(global.nextlevel, rmDream1);
    EXPECT_EQ(global.sequence, rmSequence1);
}

// A man knocked down, or one being finished, is still there: the fight goes on until he is dead. The blunt
// beating counts only from the second fight on.
TEST_F(Tutorial, MenDownOrBeingFinishedStillCount) {
    startPad();
    for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
    steps(1);
    struct Case {
        ObjectType kind;
        int a, b;
    };
    const Case cases[] = {{obj<objKnockedOut>(), 1, 1},     {obj<objEnemyBash>(), 1, 1},
                          {obj<objEnemyHeadKick>(), 1, 1},  {obj<objPAttackThroat>(), 1, 1},
                          {obj<objPBluntKill>(), 0, 1},     {obj<objDeadBody>(), 0, 0}};
    for (const Case& c : cases) {
        Instance* i = w().create(c.kind, 500, 300);
        EXPECT_EQ(tutorialEnemiesA(), c.a) << c.kind.info->name;
        EXPECT_EQ(tutorialEnemiesB(), c.b) << c.kind.info->name;
        i->instance_destroy();
    }
}

// In the last fight a man lying knocked down keeps the closing talk from starting.
TEST_F(Tutorial, AKnockedDownManHoldsTheClosingTalk) {
    startPad();
    host()->state = 6;
    for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
    auto* down = w().create<objKnockedOut>(336, 224);
    steps(10);
    EXPECT_EQ(host()->state, 6);
    down->instance_destroy();
    steps(1);
    EXPECT_EQ(host()->state, 7);
}

// A talk that comes while no combat player exists opens all the same, with no swap.
TEST_F(Tutorial, ATalkDuringAnExecutionOpensWithoutASwap) {
    startPad();
    steps(28);
    objPlayerMouse* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    // Stands in for the execution: a player of another kind.
    w().create<objPlayerShieldMouse>(p->x, p->y);
    p->instance_destroy();
    steps(2);
    EXPECT_TRUE(talking());
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    EXPECT_EQ(host()->state, 1);
}

// Dying and pressing R reloads the snapshot taken a frame after the host was made: the tutorial starts
// again from its first talk with every man back and every door locked. R does nothing while the player lives.
TEST_F(Tutorial, RAfterDeathStartsTheTutorialOver) {
    global.xbox = 0;
    w().start(rmTutorial);
    steps(40);
    for (objPhoneConversation* c : w().all<objPhoneConversation>()) c->close();
    steps(2);
    kill(manIn("hall"));
    steps(40);
    for (objPhoneConversation* c : w().all<objPhoneConversation>()) c->close();
    steps(2);
    ASSERT_EQ(host()->state, 4);
    auto press = [&] {
        w().input().setKey(82, true);
        steps(1);
        w().input().setKey(82, false);
        steps(1);
    };
    press();
    EXPECT_EQ(one<objEffectorHouse>()->fade, 0) << "the player lives";
    for (objPlayer* p : w().all<objPlayer>()) {
        w().create<objPlayerDead>(p->x, p->y);
        p->instance_destroy();
    }
    steps(1);
    press();
    EXPECT_EQ(one<objEffectorHouse>()->fade, 1);
    for (int i = 0; i < 60 && host() && host()->state != 0; ++i) steps(1);
    ASSERT_TRUE(host());
    EXPECT_EQ(host()->state, 0);
    EXPECT_EQ(w().count(obj<objEnemy>()), 3);
    EXPECT_EQ(locks(), "LLL");
    EXPECT_EQ(count<objPlayerMouse>(), 1);
}

// Holding the right button past 30 frames skips to the part title on the keyboard and pointer; the pad path
// has no skip.
TEST_F(Tutorial, HoldingTheRightButtonSkipsOnlyOnThePointerPath) {
    for (double xbox : {0.0, 1.0}) {
        resetGameState();
        make();
        global.xbox = xbox;
        w().start(rmTutorial);
        w().input().setMouse(MouseButton::Right, true);
        steps(30);
        EXPECT_EQ(one<objEffectorHouse>()->fade, 0) << "xbox " << xbox;
        steps(1);
        EXPECT_EQ(one<objEffectorHouse>()->fade, xbox == 0 ? 1 : 0) << "xbox " << xbox;
        if (xbox == 0) {
            EXPECT_EQ(one<objEffectorHouse>()->nextroom, rmPart);
            EXPECT_EQ(global.nextlevel, rmDream1);
        }
    }
    // Letting go starts the count again.
    resetGameState();
    make();
    global.xbox = 0;
    w().start(rmTutorial);
    w().input().setMouse(MouseButton::Right, true);
    steps(20);
    w().input().setMouse(MouseButton::Right, false);
    steps(1);
    w().input().setMouse(MouseButton::Right, true);
    steps(20);
    EXPECT_EQ(one<objEffectorHouse>()->fade, 0);
}

// Leaving the tutorial clears its points and its mask, and the part title leads to the first dream.
TEST_F(Tutorial, LeavingClearsTheScoreAndLeadsThroughThePartTitleToTheDream) {
    startPad();
    steps(2);
    global.myscore = 1200;
    global.combo = 2;
    global.kills = 2;
    tutorialHandOver();
    int frames = 0;
    while (room() == rmTutorial && frames++ < 200) steps(1);
    EXPECT_EQ(room(), rmPart);
    EXPECT_EQ(global.myscore, 0);
    EXPECT_EQ(global.combo, 0);
    EXPECT_EQ(global.kills, 0);
    EXPECT_EQ(global.maskindex, 0);
    while (room() == rmPart && frames++ < 2000) steps(1);
    EXPECT_EQ(room(), rmDream1);
}

// ---- the whole tutorial on each input path, by recorded input

enum class Path { Keyboard, Pad, Touch };
const char* pathName(Path p) { return p == Path::Keyboard ? "keyboard" : p == Path::Pad ? "pad" : "touch"; }
std::string timelinePath(Path p) {
    return std::string(VELMORA_TESTS_DIR) + "/story/data/tutorial_" + pathName(p) + ".timeline";
}

// The run as the game makes it: the touch controller from the first room on, except on the keyboard path.
void boot(World& w, Path path) {
    if (path == Path::Keyboard) {
        global.xbox = 0;
        w.start(rmTutorial);
        return;
    }
    w.start(w.defineRoom("rmTutorialBoot", "size 64 64\nat 0 0 obj_mobilecontroller\n"));
    global.controller_connected = path == Path::Pad ? 1 : 0;
    w.room_goto(rmTutorial);
    w.step();
}

// Plays the tutorial frame by frame through the inputs of one path, recording every change of input.
class Pilot {
public:
    Pilot(World& w, Path path) : w_(w), path_(path) {}
    std::string text() const { return out_.str(); }
    // One frame: decides, records and applies the inputs; the caller steps the world.
    void frame(std::uint64_t f);

private:
    void emit(const std::string& input, const std::string& values) {
        auto& last = last_[input];
        if (last == values) return;
        last = values;
        const std::string line = std::to_string(f_) + " " + input + " " + values + "\n";
        out_ << line;
        Timeline::parse(line, "pilot").apply(f_, w_.input());
    }
    static std::string num(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return b;
    }
    void move(double dx, double dy);
    void aim(const Instance& me, double tx, double ty);
    void button(const char* what, bool down);
    // A press on one frame, let go on the next.
    void tap(const char* what, bool want) {
        bool& was = tapped_[what];
        button(what, want && !was);
        was = want && !was;
    }

    World& w_;
    Path path_;
    std::uint64_t f_ = 0;
    std::ostringstream out_;
    std::map<std::string, std::string> last_;
    std::map<std::string, bool> tapped_;
    std::string finger3_;
};

void Pilot::move(double dx, double dy) {
    const double len = std::hypot(dx, dy);
    const double ux = len > 3 ? dx / len : 0, uy = len > 3 ? dy / len : 0;
    switch (path_) {
        case Path::Keyboard:
            emit("key:A", ux < -0.38 ? "1" : "0");
            emit("key:D", ux > 0.38 ? "1" : "0");
            emit("key:W", uy < -0.38 ? "1" : "0");
            emit("key:S", uy > 0.38 ? "1" : "0");
            break;
        case Path::Pad:
            emit("pad0:LeftX", num(ux));
            emit("pad0:LeftY", num(uy));
            break;
        case Path::Touch:
            if (len <= 3) emit("finger:0", "0 30 138");
            else emit("finger:0", "1 " + num(30 + 14 * ux) + " " + num(138 + 14 * uy));
            break;
    }
}

void Pilot::aim(const Instance& me, double tx, double ty) {
    const double dx = tx - me.x, dy = ty - me.y, len = std::max(1.0, std::hypot(dx, dy));
    switch (path_) {
        case Path::Keyboard: {
            const View& v = w_.views()[0];
            emit("pointer", num(960 + dx * 1920 / v.w) + " " + num(540 + dy * 1080 / v.h));
            break;
        }
        case Path::Pad:
            emit("pad0:RightX", num(dx / len));
            emit("pad0:RightY", num(dy / len));
            break;
        case Path::Touch:
            emit("finger:1", "1 " + num(260 + 14 * dx / len) + " " + num(138 + 14 * dy / len));
            break;
    }
}

// attack, pickup, finish, page
void Pilot::button(const char* what, bool down) {
    const std::string b = what;
    const char* v = down ? "1" : "0";
    switch (path_) {
        case Path::Keyboard:
            if (b == "attack" || b == "page") emit("mouse:left", v);
            else if (b == "pickup") emit("mouse:right", v);
            else emit("key:space", v);
            break;
        case Path::Pad:
            if (b == "attack") emit("pad0:TriggerRight", v);
            else if (b == "pickup") emit("pad0:TriggerLeft", v);
            else emit("pad0:A", v);
            break;
        case Path::Touch:
            if (b == "attack" || b == "page") {
                emit("finger:2", std::string(v) + " 338 128");
            } else {
                // The throw and grab buttons share a finger: only the button it is on lets it go.
                if (!down && finger3_ != b) break;
                finger3_ = down ? b : "";
                emit("finger:3", std::string(v) + (b == "pickup" ? " 308 128" : " 325 158"));
            }
            break;
    }
}

// Where a point lies: the hall in the middle, the blue room left, the red room right, the yellow one below.
enum class Area { Hall, Blue, Red, Yellow };
Area areaOf(double x, double y) {
    if (x < 200) return Area::Blue;
    if (x > 392) return Area::Red;
    if (y > 184) return Area::Yellow;
    return Area::Hall;
}
struct Doorway {
    double inX, inY, outX, outY;  // a step inside the side room, and a step into the hall, in line with it
};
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
        const double vx = d.inX - d.outX, vy = d.inY - d.outY, len2 = vx * vx + vy * vy;
        const double t = std::clamp(((me.x - d.outX) * vx + (me.y - d.outY) * vy) / len2, 0.0, 1.0);
        return std::hypot(me.x - (d.outX + t * vx), me.y - (d.outY + t * vy)) < 6;
    };
    if (here != Area::Hall) {
        const Doorway d = doorwayOf(here);
        if (lined(d)) return {d.outX, d.outY};
        return {d.inX, d.inY};
    }
    const Doorway d = doorwayOf(there);
    if (lined(d)) return {d.inX, d.inY};
    return {d.outX, d.outY};
}

void Pilot::frame(std::uint64_t f) {
    f_ = f;
    auto* host = w_.first<objTutorialHobo>();
    if (auto* box = w_.first<objPhoneConversation>()) {
        move(0, 0);
        for (const char* b : {"attack", "pickup", "finish"}) button(b, false);
        tap("page", path_ != Path::Keyboard || box->reload <= 0);
        return;
    }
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
        for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>()})
            for (Instance* e : w_.all(k))
                if (areaOf(e->x, e->y) == fight) target = e;
    }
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
        for (const char* b : {"attack", "pickup", "finish"}) tap(b, false);
        return;
    }
    const bool knocked = goal->is<objKnockedOut>();
    const bool gun = !weapon && state == 6;
    const double d = std::hypot(goal->x - me->x, goal->y - me->y);
    const bool sameArea = areaOf(me->x, me->y) == areaOf(goal->x, goal->y);
    // A gun fires from a few steps away; fists and the bat close in.
    const double stopAt = weapon ? 2 : knocked ? 2 : gun ? 60 : 14;
    auto [sx, sy] = nextStep(*me, goal->x, goal->y);
    // Round a pillar or a corner: along one side of the box the two points span, the one that is clear.
    auto clear = [&](double ax, double ay, double bx, double by) {
        return !me->collision_line(ax, ay, bx, by, obj<objSolid>(), false, true);
    };
    if (!clear(me->x, me->y, sx, sy)) {
        if (clear(me->x, me->y, sx, me->y) && clear(sx, me->y, sx, sy)) sy = me->y;
        else if (clear(me->x, me->y, me->x, sy) && clear(me->x, sy, sx, sy)) sx = me->x;
    }
    if (sameArea && d < stopAt) move(0, 0);
    else move(sx - me->x, sy - me->y);
    aim(*me, target ? target->x : goal->x, target ? target->y : goal->y);
    tap("pickup", weapon && d < 8);
    tap("finish", knocked && d < 8);
    tap("attack", !weapon && !knocked && sameArea && d < (gun ? 90 : 24));
}

// Plays the timeline of a path from the start of the tutorial; returns the rooms it passed through.
std::string replay(World& w, Path path, const Timeline& t, std::uint64_t frames) {
    boot(w, path);
    std::string rooms = "rmTutorial";
    RoomId last = room();
    for (std::uint64_t f = 1; f <= frames && room() != rmDream1; ++f) {
        t.apply(f, w.input());
        w.step();
        if (room() != last) {
            last = room();
            rooms += " " + std::string(assets().name(last));
        }
    }
    return rooms;
}

class TutorialByInput : public Tutorial, public ::testing::WithParamInterface<Path> {};

// The recorded run of each path goes from the tutorial through the part title into the first dream, with
// the player alive all the way.
TEST_P(TutorialByInput, TheRecordedRunReachesTheFirstDream) {
    const Path path = GetParam();
    const Timeline t = Timeline::load(timelinePath(path));
    const std::string rooms = replay(w(), path, t, t.lastFrame() + 1200);
    EXPECT_EQ(rooms, "rmTutorial rmPart rmDream1") << pathName(path);
    EXPECT_EQ(global.maskindex, 0);
    EXPECT_EQ(global.sequence, rmSequence1);
}

// Records the three timelines anew (run by hand after a change to the room or the host):
//   test_story --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Record*'
TEST_P(TutorialByInput, DISABLED_Record) {
    const Path path = GetParam();
    boot(w(), path);
    Pilot pilot(w(), path);
    std::uint64_t f = 1;
    for (; f < 20000 && room() == rmTutorial; ++f) {
        pilot.frame(f);
        w().step();
        ASSERT_TRUE(room() != rmTutorial || instance_exists(obj<objPlayer>()))
            << pathName(path) << ": the pilot died at frame " << f;
    }
    ASSERT_EQ(room(), rmPart) << pathName(path);
    std::ofstream o(timelinePath(path));
    o << "# The tutorial played through on the " << pathName(path) << " path (recorded by " << "the pilot of "
      << "tests/story/tutorial_test.cpp).\n"
      << pilot.text();
}

INSTANTIATE_TEST_SUITE_P(Paths, TutorialByInput, ::testing::Values(Path::Keyboard, Path::Pad, Path::Touch),
                         [](const ::testing::TestParamInfo<Path>& i) { return std::string(pathName(i.param)); });

}  // namespace

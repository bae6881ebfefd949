/*
 * Runs small object types through rooms written as short texts and checks what the engine does
 * with them: event order, alarms, object kinds, ids, room changes, restart, reflection and the
 * room text parser. The Runtime tests load a room, change instances or queue a request, advance
 * whole frames with steps(), and then look at the world or at a shared trace the test objects
 * write to. Loading a room already fires events, so tests that read frame events clear the trace
 * after the load. The RoomFile tests need no world and call the parser directly.
 */
#include <string>
#include <vector>

#include "engine/globals.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

// Event log shared by the test objects and the test bodies. It outlives a single test, and the
// entries stand in the order the handlers ran, so comparing the whole vector checks both which
// events came and their order.
std::vector<std::string> g_trace;

// Logs one word per event it receives. Alarm and key events append their number, so alarm 2 gives
// "alarm2" and key 82 gives "key82"; a renamed word must be changed in the expected lists too.
struct objTracer : Instance {
    VM_CLASS(objTracer, Instance)
    double counter = 0;
    std::string label;
    VM_FIELDS(counter, label)
    void create() override { g_trace.push_back("create"); }
    void beginStep() override { g_trace.push_back("begin"); }
    void alarmEvent(int n) override { g_trace.push_back("alarm" + std::to_string(n)); }
    void keyPressed(int k) override { g_trace.push_back("key" + std::to_string(k)); }
    void step() override { g_trace.push_back("step"); }
    void endStep() override { g_trace.push_back("end"); }
    void animationEnd() override { g_trace.push_back("animend"); }
    void preDraw() override { g_trace.push_back("predraw"); }
    void draw() override { g_trace.push_back("draw"); }
    void drawGui() override { g_trace.push_back("gui"); }
    void roomStart() override { g_trace.push_back("roomstart"); }
    void roomEnd() override { g_trace.push_back("roomend"); }
    void gameStart() override { g_trace.push_back("gamestart"); }
};
VM_REGISTER(objTracer)

struct objBase : Instance {
    // Carries one field of each kind the reflection test copies: number, instance id, sprite,
    // room, object type and two arrays. The room texts set these fields by name, and the expected
    // parser messages quote the names and the type.
    VM_CLASS(objBase, Instance)
    double hp = 3;
    Id target;
    SpriteId look;
    RoomId home;
    ObjectType kind;
    std::vector<double> marks;
    std::vector<std::string> names;
    VM_FIELDS(hp, target, look, home, kind, marks, names)
};
VM_REGISTER(objBase)

struct objChild : objBase {
    VM_CLASS(objChild, objBase)
    double extra = 0;
    // Lists just the field added here. The inherited ones come from the parent's list, which is
    // why the round trip below can copy hp and target on an objChild.
    VM_FIELDS(extra)
};
VM_REGISTER(objChild)

struct objPlain : objChild {
    // Has no field list on purpose: KindsIncludeDescendantsAndExactTypesDoNot checks that its own
    // list is empty while "extra" is still found through the parent.
    VM_CLASS(objPlain, objChild)
};
VM_REGISTER(objPlain)

// Destroys every objBase it sees and makes one more of them, while the iteration runs.
struct objChurn : Instance {
    VM_CLASS(objChurn, Instance)
    void step() override {
        int seen = 0;
        for (auto* b : world().all<objBase>()) {
            ++seen;
            // One is destroyed and one made per pass, so the population stays the same. Were the
            // new ones visited too, the loop would keep feeding itself and not end.
            b->instance_destroy();
            world().create<objBase>(0, 0);
        }
        g_trace.push_back("seen" + std::to_string(seen));
    }
};
VM_REGISTER(objChurn)

const char* kTwoRooms = "size 320 240\n";

class Runtime : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Without this, entries from an earlier test in the same process would show up in this
        // one's comparisons.
        g_trace.clear();
    }
};

TEST_F(Runtime, FrameRunsThePhasesInOrder) {
    load("rmT1", "size 64 64\nat 8 8 objTracer\n");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"create", "gamestart", "roomstart"}));
    g_trace.clear();
    auto* t = one<objTracer>();
    // A count of 1 runs out in the very next step, so the alarm and the key press land in the same
    // frame and their relative order can be checked.
    t->alarm[2] = 1;
    // 'R' is character code 82, hence "key82" below.
    w().input().setKey('R', true);
    steps(1);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"begin", "alarm2", "key82", "step", "end", "predraw", "draw", "gui"}));
    // With two views the world is drawn in each, the pre-draw once under both.
    load("rmT2", "size 64 64\nview 0 w 32 h 32\nview 1 x 32 w 32 h 32\nat 8 8 objTracer\n");
    // Drops the start events of the second load. No key entry is expected in the next frame,
    // although nothing in this test releases R.
    g_trace.clear();
    steps(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"begin", "step", "end", "predraw", "draw", "draw", "gui"}));
}

TEST_F(Runtime, AlarmsFireAfterTheirCountAndStayOff) {
    load("rmT1", "size 64 64\nat 8 8 objTracer\n");
    auto* t = one<objTracer>();
    t->alarm[0] = 3;
    t->alarm[11] = 0;  // zero is off: it never fires
    g_trace.clear();
    for (int f = 1; f <= 5; ++f) {
        steps(1);
        // The trace is not cleared between frames, so this holds from frame 3 on only if the alarm
        // fired exactly once; a second firing would make the count 2 and fail the later frames.
        bool fired = std::count(g_trace.begin(), g_trace.end(), "alarm0") == 1;
        EXPECT_EQ(fired, f >= 3) << "frame " << f;
    }
    // A spent alarm rests at -1, not at zero.
    EXPECT_EQ(t->alarm[0], -1);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "alarm11"), 0);
}

TEST_F(Runtime, AnimationEndWrapsTheFrame) {
    SpriteInfo s;
    s.name = "sprTestStrip";
    s.frames = 4;
    SpriteId spr = assets().addSprite(s);
    load("rmT1", "size 64 64\nat 8 8 objTracer\n");
    auto* t = one<objTracer>();
    t->sprite_index = spr;
    t->image_speed = 0.5;
    g_trace.clear();
    // Eight steps of 0.5 advance the index by 4.0, the number of frames in the strip, so it wraps
    // to 0 exactly once.
    steps(8);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "animend"), 1);
    EXPECT_DOUBLE_EQ(t->image_index, 0.0);
}

TEST_F(Runtime, KindsIncludeDescendantsAndExactTypesDoNot) {
    load("rmT1", "size 64 64\nat 0 0 objBase\nat 0 0 objChild\nat 0 0 objPlain\n");
    // One instance of each type is placed, and a count takes in descendants: objBase matches all
    // three, objChild itself and objPlain, objPlain just itself.
    EXPECT_EQ(count<objBase>(), 3);
    EXPECT_EQ(count<objChild>(), 2);
    EXPECT_EQ(count<objPlain>(), 1);
    auto* p = one<objPlain>();
    EXPECT_TRUE(p->isKind(obj<objBase>()));
    EXPECT_FALSE(p->isExactly(obj<objBase>()));
    EXPECT_TRUE(p->isExactly(obj<objPlain>()));
    // Creates by a type looked up by name at run time, the counterpart of the templated create
    // used elsewhere.
    auto made = w().create(findType("objChild")->handle(), 1, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->is<objChild>());
    // A class without a field list has its parent's fields and no copies of them.
    EXPECT_NE(findType("objPlain")->findField("extra"), nullptr);
    EXPECT_EQ(findType("objPlain")->ownFields.list().size(), 0u);
}

TEST_F(Runtime, IdsAreNeverReused) {
    load("rmT1", "size 64 64\n");
    std::vector<Id> seen;
    for (int i = 0; i < 5; ++i) {
        auto* b = w().create<objBase>(0, 0);
        seen.push_back(b->id);
        b->instance_destroy();
        // Lets a frame pass between a destruction and the next creation, so reuse of an id freed
        // in an earlier frame would be noticed as well.
        steps(1);
    }
    // std::unique only finds equal neighbours, so the ids must be sorted first.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_FALSE(w().exists(seen.front()));
}

TEST_F(Runtime, IterationSurvivesDestructionAndCreation) {
    load("rmT1", "size 64 64\nat 0 0 objBase\nat 0 0 objBase\nat 0 0 objBase\nat 0 0 objChurn\n");
    steps(1);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "seen3"), g_trace.end());
    EXPECT_EQ(count<objBase>(), 3);  // three destroyed, three made; the new ones were not visited
}

TEST_F(Runtime, DeferredCallsSurviveARoomChange) {
    load("rmT1", kTwoRooms);
    RoomId second = w().defineRoom("rmT2", kTwoRooms);
    std::vector<std::uint64_t> ranAt;
    // Taken before the room change. The call is due at now + 3 on the same counter, so the test
    // also fails if changing rooms resets the frame count.
    std::uint64_t now = w().frame();
    call_later(3, [&] { ranAt.push_back(w().frame()); });
    room_goto(second);
    // Two frames more than the delay, so a call that ran twice would leave a second entry in
    // ranAt.
    steps(5);
    EXPECT_EQ(w().room(), second);
    EXPECT_EQ(ranAt, (std::vector<std::uint64_t>{now + 3}));
}

TEST_F(Runtime, PersistentRoomKeepsItsInstances) {
    RoomId a = load("rmT1", "size 64 64\npersistent 1\nat 4 4 objBase hp=7\n");
    RoomId b = w().defineRoom("rmT2", "size 64 64\nat 4 4 objTracer\n");
    auto* base = one<objBase>();
    base->hp = 1;
    // The instance is followed by id from here on, because the pointer should not be relied on
    // once its room has been left.
    Id kept = base->id;
    auto* traveller = w().create<objChild>(0, 0);
    traveller->persistent = true;
    Id travellerId = traveller->id;
    g_trace.clear();
    room_goto(b);
    // room_goto() is followed by a step before the new room is checked; the same pairing is used
    // for each change below.
    steps(1);
    EXPECT_EQ(w().room(), b);
    EXPECT_TRUE(w().exists(travellerId));
    // While its room is stored away the instance does not count as existing, yet its id becomes
    // valid again on return.
    EXPECT_FALSE(w().exists(kept));
    room_goto(a);
    steps(1);
    ASSERT_TRUE(w().exists(kept));
    EXPECT_EQ(w().find<objBase>(kept)->hp, 1);  // kept, not rebuilt
    EXPECT_EQ(count<objBase>(), 2);             // the kept one and the traveller
    EXPECT_EQ(count<objTracer>(), 0);           // the other room was not persistent
    // Made non-persistent, the room is built afresh the next time.
    room_set_persistent(a, false);
    room_goto(b);
    steps(1);
    room_goto(a);
    steps(1);
    EXPECT_FALSE(w().exists(kept));
    int rebuilt = 0;
    // Counts by hp because the traveller is an objBase too. It has the default 3 and the kept
    // instance had 1, so 7 can only come from the room text being built again.
    for (auto* o : w().all<objBase>()) rebuilt += o->hp == 7;
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(Runtime, RunRestartStartsAfreshInTheFirstRoom) {
    load("rmT1", "size 64 64\nat 0 0 objTracer\n");
    auto* p = w().create<objBase>(0, 0);
    // Persistence carries an instance across room changes but not across a restart, which the
    // exists() check below relies on.
    p->persistent = true;
    Id gone = p->id;
    bool called = false;
    call_later(10, [&] { called = true; });
    game_restart();
    steps(1);
    // The first room is entered afresh; the game's code for it hands over to the next room at once.
    EXPECT_EQ(w().room(), w().room_next(RoomId{0}));
    EXPECT_FALSE(w().exists(gone));
    // Runs well past the 10 frames of the delay, so a call that had survived the restart would
    // have come due.
    steps(20);
    EXPECT_FALSE(called);
}

TEST_F(Runtime, GameEndStopsTheRun) {
    load("rmT1", "size 64 64\n");
    game_end();
    steps(1);
    EXPECT_TRUE(w().ended());
    auto f = w().frame();
    // Further steps must leave the frame counter alone once the run has ended.
    steps(3);
    EXPECT_EQ(w().frame(), f);
}

TEST_F(Runtime, InstanceReflectionRoundTrip) {
    SpriteId spr = assets().addSprite(SpriteInfo{.name = "sprReflect", .frames = 1, .width = 1, .height = 1, .xorigin = 0, .yorigin = 0, .mask = {}, .shape = MaskShape::Box, .look = {}});
    load("rmT1", "size 64 64\n");
    auto* a = w().create<objChild>(10, 20);
    auto* b = w().create<objChild>(0, 0);
    a->hp = 5;
    // Points at b itself, so after the copy b's target equals its own id.
    a->target = b->id;
    a->look = spr;
    a->home = w().room();
    a->kind = obj<objPlain>();
    a->marks = {1, 2.5};
    a->names = {"x", "y"};
    a->speed = 3;
    // Direction 90 points up and y grows downwards, so a speed of 3 becomes a vspeed of -3. The
    // check allows a small tolerance for rounding.
    a->direction = 90;
    // Copies the built-in fields as well as the declared ones: b was created at 0, 0 and ends with
    // a's x of 10.
    for (const FieldInfo* f : a->typeInfo().allFields())
        ASSERT_TRUE(setField(*f, static_cast<Instance*>(b), f->get(static_cast<Instance*>(a)))) << f->name;
    EXPECT_EQ(b->hp, 5);
    EXPECT_EQ(b->target, b->id);
    EXPECT_EQ(b->look, spr);
    EXPECT_EQ(b->kind, obj<objPlain>());
    EXPECT_EQ(b->marks, a->marks);
    EXPECT_EQ(b->names, a->names);
    EXPECT_DOUBLE_EQ(b->x, 10);
    EXPECT_NEAR(double(b->vspeed), -3, 1e-9);
    // Values given as text or numbers are read as the field's kind; a misfit is refused.
    const FieldInfo* look = a->typeInfo().findField("look");
    EXPECT_TRUE(setField(*look, static_cast<Instance*>(b), Value(std::string("sprReflect"))));
    EXPECT_FALSE(setField(*look, static_cast<Instance*>(b), Value(std::string("sprNoSuchThing"))));
    EXPECT_EQ(a->typeInfo().findField("nonesuch"), nullptr);
}

struct TestGlobals {
    double score = 0;
    std::string name = "none";
    std::vector<double> grades{0, 0};
    RoomId last;
    VM_GLOBALS(TestGlobals, score, name, grades, last)
};
// The macro below ties this object to globals(), so a set() by name shows up directly in its
// members.
TestGlobals g_test_globals;
VM_BIND_GLOBALS(g_test_globals, TestGlobals)

TEST_F(Runtime, GlobalReflectionRoundTrip) {
    // Resets what an earlier run of the test may have left in the shared object.
    g_test_globals = {};
    EXPECT_TRUE(globals().exists("score"));
    EXPECT_TRUE(globals().set("score", Value(12.0)));
    EXPECT_TRUE(globals().set("name", Value(std::string("ada"))));
    EXPECT_TRUE(globals().set("grades", Value(std::vector<double>{3, 4})));
    // A plain number is accepted for a room field and becomes the room's index, here RoomId{2}.
    EXPECT_TRUE(globals().set("last", Value(2.0)));
    EXPECT_EQ(g_test_globals.score, 12);
    EXPECT_EQ(g_test_globals.name, "ada");
    EXPECT_EQ(g_test_globals.grades, (std::vector<double>{3, 4}));
    EXPECT_EQ(g_test_globals.last, RoomId{2});
    // Refused because text does not fit a number; the last check shows score still holds 12
    // afterwards.
    EXPECT_FALSE(globals().set("score", Value(std::string("high"))));
    EXPECT_FALSE(globals().set("nonesuch", Value(1.0)));
    EXPECT_EQ(std::get<double>(*globals().get("score")), 12);
}

TEST(RoomFile, BadLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"size 64 64\nat 1 2 objNoSuchType\n", "bad.room:2: unknown object type \"objNoSuchType\""},
        {"size 64 64\n\nat 1 2 objBase nosuch=1\n", "bad.room:3: objBase has no field \"nosuch\""},
        {"size 64 64\nat 1 2 objBase hp=\"lots\"\n", "bad.room:2: \"\"lots\"\" is not a number for hp"},
        {"size 64\n", "bad.room:1: size takes a width and a height"},
        {"size 64 64\nlegend # objBase\nmap\n#x#\nend\n", "bad.room:4: map character 'x' has no legend"},
        {"size 64 64\nmap\n", "bad.room:2: map has no \"end\""},
        {"frobnicate\n", "bad.room:1: unknown command \"frobnicate\""},
        {"at 0 0 objBase\n", "bad.room:1: the room has no size line"},
        // Numbers that no layout can mean, and places no loop should walk to.
        {"size nan 64\n", "bad.room:1: expected a number for the width, got \"nan\""},
        {"size 64 inf\n", "bad.room:1: expected a number for the height, got \"inf\""},
        {"size 1e308 64\n", "bad.room:1: expected a number for the width, got \"1e308\""},
        {"size 100000 64\n", "bad.room:1: the room size must be at most 65536"},
        {"size 64 64\nbackground 0x1000000\n", "bad.room:2: the colour must be from 0 to 16777215, got 0x1000000"},
        {"size 64 64\ncell 1e6\n", "bad.room:2: the cell size must be above 0 and at most 1024"},
        {"size 64 64\nat 1 2 objBase hp=nan\n", "bad.room:2: \"nan\" is not a number for hp"},
        {"size 64 64\n\nat -1000000000 5 objBase\n", "bad.room:3: objBase at -1000000000, 5 lies far outside the room"},
        {"at 5 5000 objBase\nsize 64 64\n", "bad.room:1: objBase at 5, 5000 lies far outside the room"},
        {"size 64 64\ntiles 0 sprNoSuchFloor 0 0 32 32\n", "bad.room:2: unknown sprite \"sprNoSuchFloor\""},
        {"size 64 64\ntiles 0 sprNoSuchFloor 0 0 32\n", "bad.room:2: tiles takes a depth, a sprite, x, y, width and height"},
        {"size 64 64\nat 1 2 objBase names=[\"caf\xe9\"]\n", "bad.room:2: \"[\"caf\xe9\"]\" is not a array of strings for names"},
        // Lines that used to be taken, each meaning something other than what it says.
        {"size 64 64\npersistent 2\n", "bad.room:2: persistent takes 0 or 1, got 2"},
        {"size 64 64\nview 0 visible 0.5\n", "bad.room:2: visible takes 0 or 1, got 0.5"},
        {"size 64 64\nview 0 w 0\n", "bad.room:2: w must be from 1 to 65536, got 0"},
        {"size 64 64\nsize 32 32\n", "bad.room:2: a second size line"},
        {"size 64 64\nlegend # objBase\nlegend # objChild\n", "bad.room:3: legend '#' is given twice"},
        {"size 64 64\nlegend . objBase\n", "bad.room:2: '.' is floor and cannot be a legend character"},
        {"size 64 64\nmap 16\nend\n", "bad.room:2: map takes no position or an x and a y"},
        {"size 64 64\nat 1 2 objBase hp=1 hp=2\n", "bad.room:2: hp is set twice"},
        {"size 64 64\nat 1 2 objBase x=1e8\n", "bad.room:2: objBase at 100000000, 2 lies far outside the room"},
    };
    for (const auto& c : cases) {
        try {
            parseRoomLayout(c.text, "bad.room");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RoomFileError& e) {
            // Compares the whole message, so any change of wording in the parser must be made here
            // too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A room over the cap keeps what fits, in the order of the file, and says where it was cut.
TEST(RoomFile, ARoomOverTheInstanceCapLoadsWhatFits) {
    std::string text = "size 64 64\nat 8 8 objChild\n";
    // With the objChild above, this asks for one instance more than the cap.
    for (std::size_t i = 0; i < kMaxPlacedInstances; ++i) text += "at 1 2 objBase\n";
    // Must exist before the parse, since the notice is logged while parsing.
    test::LogCapture log;
    const RoomLayout l = parseRoomLayout(text, "crowd.room");
    ASSERT_EQ(l.instances.size(), kMaxPlacedInstances);
    EXPECT_EQ(l.instances.front().type, "objChild");
    EXPECT_EQ(log.count("crowd.room:" + std::to_string(kMaxPlacedInstances + 2) + ": more than"), 1) << log.lines.at(0);
}

TEST(RoomFile, GridAndPlacedInstances) {
    // The map row "###.c#" has cells of 16: the first three walls merge into one instance at x 0,
    // the dot is floor, c stands in column 4 at x 64 and the last wall in column 5 at x 80. With
    // the placed objChild that makes four.
    RoomLayout l = parseRoomLayout(
        "# walls\nsize 96 48\nbackground 0x102030\ncell 16\nview 0 x 8 y 0 w 48 h 32 port 0 0 96 64\n"
        "legend # objBase merge\nlegend c objChild\nmap\n###.c#\nend\nat 40 20 objChild hp=2 names=[\"a\",\"b\"]\n",
        "ok.room");
    ASSERT_EQ(l.instances.size(), 4u);
    EXPECT_EQ(l.instances[0].type, "objBase");
    EXPECT_EQ(std::get<double>(l.instances[0].settings.at(0).second), 3.0);  // a run of three merged
    EXPECT_EQ(l.instances[1].x, 64);
    EXPECT_EQ(l.instances[2].x, 80);
    EXPECT_EQ(l.background, 0x102030);
    EXPECT_TRUE(l.viewsEnabled);
    EXPECT_EQ(l.views[0].portH, 64);
    // Settings keep the order of the line, so hp is at 0 and names at 1.
    EXPECT_EQ(std::get<std::vector<std::string>>(l.instances[3].settings.at(1).second),
              (std::vector<std::string>{"a", "b"}));
}

}  // namespace

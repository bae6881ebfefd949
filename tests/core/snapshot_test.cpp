/*
 * Runs checkpoint and level-restart saves against a two-room test world, then checks the text they
 * are stored as. A checkpoint is written in two halves: slot and globals at the call, instance
 * records four frames later, and a shared mark ties the three files together. Most tests therefore
 * save, step four frames, change the world, load, and compare what came back. The creation
 * counters and g_snap live at namespace scope and outlast a test, so the fixture resets them
 * before each one. The closing tests hold the record writer, record reader and JSON scanner to the
 * results of nlohmann::json.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "core/globals.hpp"
#include "core/snapshot.hpp"
#include "core/snapshot_records.hpp"
#include "engine/value_json.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

int g_guardCreations = 0;
// Stays at zero unless create() runs while snapshot_restoring() is true, so comparing it with the
// total shows whether a creation belonged to a restore.
int g_guardCreationsWhileRestoring = 0;

struct objSnapGuard : objEnemy {
    VM_CLASS(objSnapGuard, objEnemy)
    double hp = 3;
    // Records store alarms under "alarm0" to "alarm8", so a reader that matched on the prefix
    // alone would lose this field or take it for an alarm.
    double alarmclock = 0;  // an ordinary field whose name holds "alarm"
    VM_FIELDS(hp, alarmclock)
    void create() override {
        ++g_guardCreations;
        if (snapshot_restoring()) ++g_guardCreationsWhileRestoring;
        // Gives a restore something to overwrite: if recorded alarms were applied before create()
        // ran, this 50 would replace them.
        alarm[0] = 50;
    }
};
VM_REGISTER(objSnapGuard)

struct objSnapHero : objPlayer {
    VM_CLASS(objSnapHero, objPlayer)
};
VM_REGISTER(objSnapHero)

struct objSnapCorpse : Instance {
    // Has no fields of its own; a test spawns it after the save, so that no record mentions it and
    // a load has to remove it.
    VM_CLASS(objSnapCorpse, Instance)
};
VM_REGISTER(objSnapCorpse)

struct SnapTestGlobals {
    double snapscore = 0;
    double snaplastroomcount = 0;
    double snapspritecount = 0;
    VM_GLOBALS(SnapTestGlobals, snapscore, snaplastroomcount, snapspritecount)
};
// Bound to the globals registry by the next line, so saves and loads read and write this very
// object, and tests can set or inspect it directly.
SnapTestGlobals g_snap;
VM_BIND_GLOBALS(g_snap, SnapTestGlobals)

// A kind whose fields take every shape a value can have in the file.
struct objSnapOddities : Instance {
    VM_CLASS(objSnapOddities, Instance)
    std::string note;
    std::vector<double> marks;
    std::vector<std::string> words;
    // A record holds this as a bare id number such as 100002, while the sprite below is held by
    // name, as in "sprMask". For the object type, null reads back as an invalid type.
    Id partner;
    SpriteId look;
    ObjectType becomes;
    double a1 = 0, a = 0;  // byte order puts "a1" before "a", quoted or not
    VM_FIELDS(note, marks, words, partner, look, becomes, a1, a)
};
VM_REGISTER(objSnapOddities)

// The record as a document tree holds it: what the file has always been.
nlohmann::json treeRecord(const Instance& inst) {
    nlohmann::json o = nlohmann::json::object();
    for (const FieldInfo* f : inst.typeInfo().allFields())
        o[f->name] = to_json_value(f->get(static_cast<const Instance*>(&inst)));
    o["__id"] = std::to_string(inst.id.v);
    o["object_index"] = inst.typeInfo().name;
    // An instance has nine alarms, 0 to 8, and all are recorded, including those that are off at
    // -1.
    for (int a = 0; a < 9; ++a) o["alarm" + std::to_string(a)] = inst.alarm[a];
    return o;
}

// The layout sets hp=4 while the class default is 3, so a guard fresh from the layout can be told
// from one that was merely constructed, and from the 1 or 2 the tests assign.
const char* kRoomA = "size 320 240\nat 32 32 objSnapHero\nat 200 100 objSnapGuard hp=4\n";
// Has a player but no guard, so a guard found after a load made from here must come from the other
// room's layout or records.
const char* kRoomB = "size 320 240\nat 16 16 objSnapHero\n";

class Snapshot : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Runs before the room is loaded, since loading creates a guard and counts one creation; a
        // test that counts restores has to zero the counter again.
        g_snap = {};
        global.loaded = global.after_game_load = global.maskload = 0;
        global.rooms.clear();
        g_guardCreations = g_guardCreationsWhileRestoring = 0;
        roomA = load("rmSnapA", kRoomA);
        roomB = w().defineRoom("rmSnapB", kRoomB);
    }
    // Saves the checkpoint and lets its instance half land.
    void checkpoint() {
        custom_game_save(kCheckpointSlot);
        // With fewer than four frames the new slot and globals sit beside older instance records
        // or none, and a load refuses the set.
        steps(4);
    }
    RoomId roomA, roomB;
};

TEST_F(Snapshot, AKilledEnemyComesBackWithItsFieldsAndAlarmsAndLaterDebrisIsGone) {
    auto* guard = one<objSnapGuard>();
    guard->hp = 2;
    guard->alarmclock = 7;
    // Checks the order inside a restore: creation sets 50 first, then the recorded -1 goes over
    // it. The other way round, a spent alarm would start again.
    guard->alarm[0] = -1;  // had fired: must stay off although creation sets it again
    guard->alarm[3] = 30;
    Id oldId = guard->id;
    checkpoint();
    EXPECT_TRUE(save().exists("tempsave.sav"));
    EXPECT_TRUE(save().exists("globals1.json"));
    EXPECT_TRUE(save().exists("instances1.json"));

    one<objSnapGuard>()->instance_destroy();
    w().create<objSnapCorpse>(200, 100);
    steps(1);
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    steps(1);

    EXPECT_EQ(w().room(), roomA);
    ASSERT_EQ(count<objSnapGuard>(), 1);
    auto* back = one<objSnapGuard>();
    EXPECT_NE(back->id, oldId);  // a new instance
    EXPECT_EQ(back->hp, 2);
    EXPECT_EQ(back->alarmclock, 7);
    EXPECT_EQ(back->alarm[0], -1);
    EXPECT_EQ(back->alarm[3], 26);  // 27 when recorded at the start of the fourth frame, then one frame ran
    EXPECT_EQ(count<objSnapCorpse>(), 0);
    EXPECT_EQ(count<objSnapHero>(), 1);
    EXPECT_EQ(global.loaded, 1);
    EXPECT_EQ(global.after_game_load, 1);
}

TEST_F(Snapshot, ALiveInstanceRunsItsCreationAgainAndTakesTheRecordedValues) {
    one<objSnapGuard>()->hp = 1;
    checkpoint();
    one<objSnapGuard>()->hp = 9;
    // Drops the creation made when the room was loaded, so that the count of 1 below belongs to
    // the restore alone.
    g_guardCreations = 0;
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    EXPECT_EQ(g_guardCreations, 1);
    EXPECT_EQ(g_guardCreationsWhileRestoring, 1);  // the handler could tell it was a restore
    EXPECT_EQ(one<objSnapGuard>()->hp, 1);
    // Three frames ran between the save and the recording, so 50 became 47. No frame runs after
    // the load here, so the recorded count is seen unchanged.
    EXPECT_EQ(one<objSnapGuard>()->alarm[0], 47);  // the recorded count, not the 50 its creation sets
}

TEST_F(Snapshot, GlobalsNamedForRoomsOrSpritesKeepTheirCurrentValues) {
    g_snap.snapscore = 5;
    g_snap.snaplastroomcount = 1;
    g_snap.snapspritecount = 1;
    checkpoint();
    // Nines differ from every saved value: snapscore has to return to 5, while the two names
    // containing "room" and "sprite" have to stay at 9.
    g_snap = {9, 9, 9};
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    EXPECT_EQ(g_snap.snapscore, 5);
    EXPECT_EQ(g_snap.snaplastroomcount, 9);
    EXPECT_EQ(g_snap.snapspritecount, 9);
    auto stored = save().readJson("globals1.json");
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains("snaplastroomcount"));
    EXPECT_FALSE(stored->contains("loaded"));
    // "maskload" is stored although "loaded" is not, so the exclusion cannot be a plain search for
    // "load" within the name.
    EXPECT_TRUE(stored->contains("maskload"));
}

TEST_F(Snapshot, AMissingOrDamagedSlotChangesNothing) {
    checkpoint();
    std::string slot = *save().readText("tempsave.sav");
    std::string inst = *save().readText("instances1.json");
    std::string glob = *save().readText("globals1.json");
    // Takes the save's mark, the 16 characters of the slot file's last line. The file ends in a
    // newline, so the search starts at size - 2, the mark's last character; starting at the end
    // would find that final newline and give an empty mark.
    const std::string mark = slot.substr(slot.rfind('\n', slot.size() - 2) + 1, 16);
    struct Case {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is removed
        std::string logged = "";  // what the warning must say, when given
    };
    // Some broken texts carry the real mark, so the refusal has to come from the damage named and
    // not from a mismatch between saves. In the last case the outer object and the record make 2
    // levels and the arrays 63 more, 65 in all, one past the limit of 64.
    const Case cases[] = {
        {"no slot file", "tempsave.sav", ""},
        {"a truncated slot file", "tempsave.sav", "3\n"},
        {"a room outside the order", "tempsave.sav", "99999\n0\n0\n"},
        {"a slot file of words", "tempsave.sav", "lobby\n0\n0\n"},
        {"no instances file", "instances1.json", ""},
        {"malformed instances", "instances1.json", "{\"100001\": {\"object_index\": "},
        {"an unknown object type", "instances1.json", "{\"100001\": {\"object_index\": \"objNoSuchThing\"}}"},
        {"a record that is not an object", "instances1.json", "{\"100001\": 3}"},
        {"no globals file", "globals1.json", ""},
        {"globals that are not an object", "globals1.json", "[1, 2]"},
        {"a room number with letters after it", "tempsave.sav", "0abc\n0\n0\n" + mark + "\n", "not three numbers"},
        {"a view at 1e300", "tempsave.sav", "0\n1e300\n0\n" + mark + "\n", "lies outside any room"},
        {"an instance far outside the room", "instances1.json",
         R"({"100001":{"object_index":"objSnapGuard","x":1e7,"y":5},"__save":")" + mark + "\"}",
         "record \"100001\" (objSnapGuard) at 10000000, 5 lies far outside its room"},
        {"a record keyed by a word", "instances1.json", R"({"guard":{"object_index":"objSnapGuard"}})",
         "record \"guard\" has a key that is not an instance id"},
        {"a huge field", "instances1.json", R"({"100001":{"object_index":"objSnapGuard","hp":1e300}})",
         "holds a number out of range for hp"},
        {"instances of another save", "instances1.json", R"({"__save":"0123456789abcdef"})", "different saves"},
        {"instances from before the mark", "instances1.json", "{}", "different saves"},
        {"globals of another save", "globals1.json", R"({"snapscore":3,"__save":"0123456789abcdef"})",
         "different saves"},
        {"a global out of range", "globals1.json", R"({"snapscore":1e300})", "snapscore holds a number out of range"},
        {"globals nested without end", "globals1.json", std::string(50000, '['), "nested deeper than"},
        {"instances nested without end", "instances1.json", std::string(50000, '['), "nested deeper than 64 levels"},
        {"instances nested too deep", "instances1.json",
         "{\"100001\":{\"object_index\":\"objSnapGuard\",\"hp\":" + std::string(63, '[') + std::string(63, ']') + "}}",
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // All three files are put back first, so each case differs from a loadable set in one file
        // and no damage carries over from the case before.
        save().writeText("tempsave.sav", slot);
        save().writeText("instances1.json", inst);
        save().writeText("globals1.json", glob);
        if (c.text.empty()) save().remove(c.file);
        else save().writeText(c.file, c.text);
        // The checkpoint recorded hp 4 and snapscore 0. If 42 survives in both, neither half was
        // applied, so a fault in one file also has to hold back the contents of the others.
        one<objSnapGuard>()->hp = 42;
        g_snap.snapscore = 42;
        // Made anew for each case, so that the count of 1 below covers this load alone.
        test::LogCapture log;
        EXPECT_FALSE(custom_game_load(kCheckpointSlot)) << c.what;
        if (!c.logged.empty()) {
            EXPECT_EQ(log.count(c.logged), 1) << c.what << ": " << ::testing::PrintToString(log.lines);
        }
        // A refused load must not leave a room change queued either, or the world would switch
        // rooms on a later frame.
        EXPECT_FALSE(w().changePending()) << c.what;
        EXPECT_EQ(one<objSnapGuard>()->hp, 42) << c.what;
        EXPECT_EQ(g_snap.snapscore, 42) << c.what;
        EXPECT_EQ(global.loaded, 0) << c.what;
    }
}

TEST_F(Snapshot, InstancesAreRecordedFourFramesLaterUnlessTheRoomChangedOrThePlayerDied) {
    one<objSnapGuard>()->hp = 1;
    custom_game_save(kCheckpointSlot);
    one<objSnapGuard>()->hp = 2;  // within the four frames: recorded
    steps(4);
    auto later = save().readJson("instances1.json");
    ASSERT_TRUE(later);
    bool sawTwo = false;
    // The file also has a "__save" entry whose value is a string, and indexing a string by key
    // throws in nlohmann::json. It sorts after the numeric ids, since '_' comes after the digits,
    // so once a match is found the || skips it. The hero search below relies on the same order.
    for (auto& [k, v] : later->items()) sawTwo = sawTwo || (v["object_index"] == "objSnapGuard" && v["hp"] == 2);
    EXPECT_TRUE(sawTwo);

    // The player dies inside the four frames: the records of the call are kept.
    custom_game_save(kCheckpointSlot);
    // The recording four frames later would find a dead player and no hero. Finding a hero in the
    // file shows that the records taken at the save call were written instead.
    one<objSnapHero>()->instance_destroy();
    w().create<objPlayerDead>(32, 32);
    steps(4);
    auto kept = save().readJson("instances1.json");
    bool hero = false;
    for (auto& [k, v] : kept->items()) hero = hero || v["object_index"] == "objSnapHero";
    EXPECT_TRUE(hero);
}

// A save cut short between its halves (the game killed within the four frames) leaves the new slot and
// globals beside the old instances: that set is refused, and the next whole save loads again.
TEST_F(Snapshot, FilesOfTwoSavesAreNeverLoadedTogether) {
    checkpoint();
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    steps(2);
    custom_game_save(kCheckpointSlot);
    // Slot and globals now carry the second save's mark, while instances1.json still carries the
    // first one's.
    steps(2);  // the instance half has not landed yet
    {
        test::LogCapture log;
        EXPECT_FALSE(custom_game_load(kCheckpointSlot));
        EXPECT_EQ(log.count("tempsave.sav: its files come from different saves"), 1);
    }
    // Completes the four frames. The refused load in between must not cancel the pending instance
    // half, or this second load would fail too.
    steps(2);
    EXPECT_TRUE(custom_game_load(kCheckpointSlot));
}

// A level starts with its checkpoint and, two frames later, the title card's level-restart save: the
// checkpoint still loads afterwards (the restart slot writes no instance records over it).
TEST_F(Snapshot, TheLevelRestartSaveLeavesTheCheckpointWhole) {
    custom_game_save(kCheckpointSlot);
    // Places the restart save inside the checkpoint's four-frame wait, where it could disturb the
    // pending instance half. The six frames that follow are enough for both saves to finish.
    steps(2);
    custom_game_save(kRestartSlot);
    steps(6);
    test::LogCapture log;
    EXPECT_TRUE(custom_game_load(kCheckpointSlot));
    EXPECT_EQ(log.count("different saves"), 0);
}

TEST_F(Snapshot, ACheckpointOfAnotherRoomIsRestoredInThatRoom) {
    one<objSnapGuard>()->hp = 1;
    checkpoint();
    room_goto(roomB);
    // room_goto takes effect with a frame, so the load below starts in room B and has to change
    // rooms before it can apply any record.
    steps(1);
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    steps(3);
    EXPECT_EQ(w().room(), roomA);
    ASSERT_EQ(count<objSnapGuard>(), 1);
    // The layout makes the guard with 4, so 1 shows that the record was applied after room A was
    // built again.
    EXPECT_EQ(one<objSnapGuard>()->hp, 1);
    EXPECT_EQ(count<objSnapHero>(), 1);
}

TEST_F(Snapshot, CheckpointNeedsAnEnemyAPlayerAndNoPendingLoad) {
    scrCheckpoint();
    steps(4);
    EXPECT_TRUE(save().exists("tempsave.sav"));
    // The file from the successful call has to go, or the exists() checks below would find it and
    // not the result of the later calls.
    save().remove("tempsave.sav");
    global.after_game_load = 1;
    scrCheckpoint();
    EXPECT_FALSE(save().exists("tempsave.sav"));
    // Cleared again so that the missing enemy is the one reason left for the next call to write
    // nothing.
    global.after_game_load = 0;
    one<objSnapGuard>()->instance_destroy();
    steps(1);
    scrCheckpoint();
    EXPECT_FALSE(save().exists("tempsave.sav"));
}

TEST_F(Snapshot, TheLevelRestartEntersTheLevelAfresh) {
    g_snap.snapscore = 1;
    global.rooms = {{roomA, true}};
    custom_game_save(kRestartSlot);
    steps(4);
    EXPECT_TRUE(save().exists("globals.json"));
    one<objSnapGuard>()->hp = 1;
    // A persistent room would keep its guard at hp 1 when left. The restart has to discard that
    // kept state and build the room from its layout.
    room_set_persistent(roomA, true);
    room_goto(roomB);
    steps(1);
    // Added after the save, so the list must shrink back to one entry on loading, not merge the
    // saved entries with the current ones.
    global.rooms.push_back({roomB, false});
    g_snap.snapscore = 7;

    ASSERT_TRUE(custom_game_load(kRestartSlot));
    // Globals are back as soon as the load returns, before any frame has run and before the room
    // changes.
    EXPECT_EQ(g_snap.snapscore, 1);
    steps(1);
    // The restart goes by way of Room148 and reaches the level some frames later, so checking for
    // room A right after the first frame would be too early.
    EXPECT_EQ(w().room(), assets().findRoom("Room148"));
    steps(10);
    EXPECT_EQ(w().room(), roomA);
    ASSERT_EQ(count<objSnapGuard>(), 1);
    EXPECT_EQ(one<objSnapGuard>()->hp, 4);  // as the layout makes it, not as it was left
    EXPECT_EQ(g_snap.snapscore, 1);
    ASSERT_EQ(global.rooms.size(), 1u);
}

TEST_F(Snapshot, TheInstancesFileIsByteForByteWhatTheDocumentTreeWrote) {
    auto* odd = w().create<objSnapOddities>(-0.0, 1e21);
    // Covers the escapes a writer needs: quotes, newline, tab, backslash and a control character,
    // along with a two-byte UTF-8 letter.
    odd->note = "say \"hi\"\n\tback\\slash \x01 caf\xc3\xa9";
    // Mixes values where number printing tends to differ: NaN, which the library dumps as null,
    // the smallest positive double, negative zero, and 999999999999999 beside 1e15, where whole
    // numbers pass from 15 to 16 digits.
    odd->marks = {0.1, -3, 1e-7, 123456789012345680.0, std::nan(""), 5e-324, 999999999999999, 1e15, -1e15, 100, -0.0};
    odd->words = {"", "two words"};
    odd->partner = one<objSnapGuard>()->id;
    odd->look = sprMask;
    odd->a1 = 1.0 / 3;
    odd->alarm[8] = 2.5;
    odd->image_angle = std::numeric_limits<double>::infinity();
    // A second instance has the object type set, while the first leaves it unset, so both forms
    // are compared.
    w().create<objSnapOddities>(0, 0)->becomes = obj<objSnapGuard>();

    nlohmann::json tree = nlohmann::json::object();
    std::vector<const Instance*> all;
    for (Instance* i : w().everything()) {
        tree[std::to_string(i->id.v)] = treeRecord(*i);
        all.push_back(i);
    }
    EXPECT_EQ(snapshot::writeRecords(all), tree.dump());
    // Without a mark no "__save" entry is added, so an empty list gives a bare object.
    EXPECT_EQ(snapshot::writeRecords({}), "{}");

    // A capture writes the same text later, whatever became of the instances since.
    const snapshot::Capture early(all);
    const std::string atCapture = snapshot::writeRecords(all, "0123456789abcdef");
    odd->note = "changed";
    odd->marks.clear();
    odd->alarm[8] = 1;
    one<objSnapGuard>()->instance_destroy();
    steps(1);
    EXPECT_EQ(early.text("0123456789abcdef"), atCapture);
    EXPECT_EQ(snapshot::Capture({}).text(), "{}");

    // The globals file, as the tree of every global and the mark printed it.
    g_snap.snapscore = 1.0 / 3;
    custom_game_save(kCheckpointSlot);
    auto written = save().readText("globals1.json");
    ASSERT_TRUE(written);
    nlohmann::json globalsTree = nlohmann::json::object();
    for (const auto& e : globals().list())
        if (!snapshot_excludes_global(e.field->name)) globalsTree[e.field->name] = to_json_value(e.field->get(e.base));
    // The mark is copied from the written file, because the test cannot predict it. The comparison
    // therefore covers its place and form in the file but not its value.
    globalsTree["__save"] = nlohmann::json::parse(*written).value("__save", "");
    EXPECT_EQ(*written, globalsTree.dump());
}

TEST_F(Snapshot, RecordsAreReadAsADocumentWouldHoldThem) {
    // Spaces, keys out of order, a repeated key (the last one holds) and values that fit no field.
    const std::string text = R"({ "100002" : {"object_index":"objSnapGuard", "hp": 1, "hp": 6, "alarmclock": [1],
                                 "x": 40, "alarm2": true, "alarm1": 12, "speed": {"a": [1, {"b": 2}]}},
                                  "100001": {"object_index": "objSnapOddities", "marks": [1, 2.5], "words": [],
                                 "note": "\u00e9\n", "becomes": null, "look": "sprMask", "partner": 100002,
                                 "a": [1, "x"], "a1": "12"}})";
    auto records = snapshot::readRecords(text, "t.json", nullptr);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    // Id 100001 comes second in the text but first in the result, so records are ordered by id and
    // not by their place in the file.
    EXPECT_EQ((*records)[0].id, 100001);  // creation order
    EXPECT_EQ((*records)[0].type, &objSnapOddities::type());

    // Constructed directly and not through the world, so create() does not run and alarms start at
    // -1. That makes a rejected alarm value visible as an unchanged -1.
    objSnapGuard guard;
    guard.alarmclock = 5;
    snapshot::applyRecord(guard, (*records)[1]);
    EXPECT_EQ(guard.hp, 6);
    EXPECT_EQ(guard.alarmclock, 5);  // an array is no number
    EXPECT_EQ(guard.x, 40);
    EXPECT_EQ(guard.alarm[1], 12);
    EXPECT_EQ(guard.alarm[2], -1);  // a boolean is no alarm count
    // The record gives speed a nested object, which has to be skipped whole without upsetting the
    // fields around it.
    EXPECT_EQ(double(guard.speed), 0);

    objSnapOddities odd;
    odd.a = 3;
    snapshot::applyRecord(odd, (*records)[0]);
    EXPECT_EQ(odd.marks, (std::vector<double>{1, 2.5}));
    EXPECT_TRUE(odd.words.empty());
    EXPECT_EQ(odd.note, "\xc3\xa9\n");
    EXPECT_EQ(odd.look, sprMask);
    EXPECT_EQ(odd.partner, Id(100002));
    EXPECT_FALSE(odd.becomes.valid());
    EXPECT_EQ(odd.a, 3);  // a mixed array fits nothing
    EXPECT_EQ(odd.a1, 0);  // nor does a string a number
}

// Writes down what a JSON reader reports, numbers as doubles.
struct EventLog : nlohmann::json_sax<nlohmann::json> {
    std::string log;
    void add(const std::string& e) { log += e + " "; }
    bool null() override { return add("null"), true; }
    bool boolean(bool v) override { return add(v ? "true" : "false"), true; }
    bool number_integer(number_integer_t v) override { return number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return number(v); }
    // Integers, unsigned and floats all end here, so a difference in the reported number kind does
    // not count. Seventeen significant digits tell any two finite doubles apart, and the sign of a
    // negative zero is printed too.
    bool number(double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return add(buf), true;
    }
    bool string(string_t& v) override { return add("s:" + v), true; }
    bool binary(binary_t&) override { return add("binary"), true; }
    bool start_object(std::size_t) override { return add("{"), true; }
    bool key(string_t& v) override { return add("k:" + v), true; }
    bool end_object() override { return add("}"), true; }
    bool start_array(std::size_t) override { return add("["), true; }
    bool end_array() override { return add("]"), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

TEST(SnapshotScanner, AcceptsAndReportsWhatTheLibraryParserDoes) {
    // The scanner has to accept 5000 levels here, so the limit of 64 seen in the load test is not
    // one it sets for every handler.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, so it has to
    // be read as a double. 9007199254740993 is 2^53 + 1, which no double holds, and must round to
    // 9007199254740992 on both sides.
    const std::vector<std::string> texts = {
        "{}", "[]", " {\"a\" : [1, -0, 2.5e3, 1E-2, 0.0, -12, 18446744073709551616, 1e-400, -0.0] }\n",
        "\"\\u00e9\\ud83d\\ude00\\n\\\"\\\\\\/\\b\\f\\r\\t\\u0000\"", "[true,false,null]", "\xEF\xBB\xBF{}",
        "\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xed\x9f\xbf \xf4\x8f\xbf\xbf\"", "{\"a\":{\"b\":[[],{}]},\"a\":2}", deep,
        // whole numbers, read on their own short path, and their neighbours that are not
        "[100.000,-0.00,-0,0,7,123456789012345,-123456789012345.0,1234567890123456,9007199254740993,5.0e0,10.50]",
        // and what both refuse
        "", " ", "{", "{\"a\"}", "{\"a\":1,}", "[1,]", "01", "1.", ".5", "-", "1e", "+1", "tru", "nul", "\"abc",
        "\"a\x01\"", "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\ud800\\u0041\"", "\"\\udc00\"", "\"\xc3\"",
        "\"\xc0\x80\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xff\"", "1e400", "-1e400", "{} {}", "[1 2]",
        "{\"a\" 1}", "{1:2}", "NaN", "// c\n{}", "\xEF\xBB{}", "[1]]", std::string(5000, '[')};
    for (const std::string& t : texts) {
        EventLog library, ours;
        const bool want = nlohmann::json::sax_parse(t, &library);
        EXPECT_EQ(snapshot::scan_json(t, ours), want) << t.substr(0, 80);
        // Events are compared for accepted texts alone; for a refused one the two parsers may have
        // reported different amounts before stopping.
        if (want) {
            EXPECT_EQ(ours.log, library.log) << t.substr(0, 80);
        }
    }
}

}  // namespace

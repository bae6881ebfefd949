// What damaged rooms, checkpoints, text tables and a save area that takes no writes do to a run: the damage
// is left out with a message naming where it is, and the rest of the run goes on.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/save_notice.hpp"
#include "core/snapshot.hpp"
#include "core/touch_controller.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "text/ui_text.hpp"

namespace {

using namespace vm;

// The kinds whose end hands the game to a kind that other folders have still to build.
const char* const kHandingOver[] = {"objMCKnifeKill", "objMCStompKill", "objMCChopKill", "objPlayerEnterWindow",
                                    "objPKillBodyguard"};

const TypeInfo& typeNamed(const char* name) {
    const TypeInfo* t = findType(name);
    if (!t) throw std::runtime_error(std::string(name) + " is not a kind");
    return *t;
}

// A player's start, then a room of the test's own that feeds the readers a damaged file.
class DamagedFiles : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        startAsPlayer();
    }
    RoomId fight(const std::string& name, const std::string& extra = {}) {
        return load(name, "size 320 240\nat 0 0 objEffector\nat 32 32 objPlayerMouse\nat 300 220 objEnemy\n" + extra);
    }
};

TEST_F(DamagedFiles, AKindThatCannotRunHereIsLeftOutOfRoomsAndCheckpointsAndTheRestLoads) {
    for (const char* name : kHandingOver) {
        SCOPED_TRACE(name);
        const std::string need = unbuilt_need(typeNamed(name));
        if (need.empty()) continue;  // built by now: it runs as any kind does
        make();
        startAsPlayer();
        test::LogCapture log;
        fight("rmHandOver", std::string("at 100 100 ") + name + "\nlegend k " + name + "\nmap\nk\nend\n");
        EXPECT_EQ(w().count(typeNamed(name).handle()), 0);
        EXPECT_EQ(log.count(std::string("rmHandOver:5: ") + name + " needs " + need), 1);
        EXPECT_EQ(log.count(std::string("rmHandOver:6: ") + name + " needs " + need), 1);
        ASSERT_EQ(count<objPlayerMouse>(), 1) << "the rest of the room loads";
        steps(5);  // the room start's checkpoint lands

        // A checkpoint holding a record of it loads without it.
        auto text = *save().readText("instances1.json");
        text.insert(1, std::string("\"999999\":{\"object_index\":\"") + name + "\",\"x\":50,\"y\":50},");
        ASSERT_TRUE(save().writeText("instances1.json", text));
        ASSERT_TRUE(custom_game_load(kCheckpointSlot));
        steps(1);
        EXPECT_EQ(w().count(typeNamed(name).handle()), 0);
        EXPECT_EQ(log.count(std::string("record \"999999\" (") + name + ") needs " + need), 1);
        EXPECT_EQ(count<objPlayerMouse>(), 1);
        EXPECT_EQ(count<objEnemy>(), 1);
        steps(200);  // where it would have ended
    }
}

// A need is met by whatever builds the kind, and is followed through a kind that is built but needs more.
TEST(KindNeeds, FollowAncestorsAndNeededKindsAndEndOnceBuilt) {
    struct objNeedsLater : Instance {
        VM_CLASS(objNeedsLater, Instance)
    };
    struct objNeedsLaterChild : objNeedsLater {
        VM_CLASS(objNeedsLaterChild, objNeedsLater)
    };
    struct objNeedsTheFirst : Instance {
        VM_CLASS(objNeedsTheFirst, Instance)
    };
    declare_need(objNeedsLater::type(), "objBuiltByATestLater");
    declare_need(objNeedsTheFirst::type(), "objNeedsLater");
    EXPECT_EQ(unbuilt_need(objNeedsLaterChild::type()), "objBuiltByATestLater");
    EXPECT_EQ(unbuilt_need(objNeedsTheFirst::type()), "objBuiltByATestLater");
    struct objBuiltByATestLater : Instance {
        VM_CLASS(objBuiltByATestLater, Instance)
    };
    (void)objBuiltByATestLater::type();
    EXPECT_EQ(unbuilt_need(objNeedsLaterChild::type()), "");
    EXPECT_EQ(unbuilt_need(objNeedsTheFirst::type()), "");
}

// 1,000 controllers in a damaged room took 1,000 checkpoints at its start, each holding the room.
TEST_F(DamagedFiles, OneRoomStartTakesOneCheckpointHoweverManyControllersTheRoomHolds) {
    auto mark = [this] {
        const auto lines = *save().readLines(kCheckpointSlot);
        return std::stoull(lines.at(3), nullptr, 16);
    };
    fight("rmOneController");
    steps(5);
    const auto before = mark();

    // A checkpoint with a touch control or a second controller among its records restores neither.
    test::LogCapture log;
    auto text = *save().readText("instances1.json");
    text.insert(1, R"("999998":{"object_index":"obj_mobilecontroller"},"999999":{"object_index":"objEffector"},)");
    ASSERT_TRUE(save().writeText("instances1.json", text));
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    steps(5);
    EXPECT_EQ(count<obj_mobilecontroller>(), 1);
    EXPECT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(log.count(R"(record "999998" (obj_mobilecontroller) is never recorded)"), 1);
    EXPECT_EQ(log.count(R"(record "999999" (objEffector) is a second objEffector)"), 1);

    fight("rmManyControllers", "at 0 0 objEffector\nat 0 0 objEffectorInstant\n");
    steps(5);
    EXPECT_EQ(mark(), before + 1) << "one save";
    EXPECT_EQ(log.count("rmManyControllers:5: a second objEffector (the first is on line 2)"), 1)
        << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.count(": a second objEffector"), 1) << "said once a room";
}

// The text tables are outside files like any other: a FIFO in their place held the start for ever, and a
// link to an endless device was read until memory ran out.
TEST(TextTables, AreReadAsEveryOutsideFileIs) {
    test::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data / "text");
    for (const auto& e : std::filesystem::directory_iterator(VELMORA_DATA_DIR))
        if (e.path().filename() != "text") std::filesystem::create_directory_symlink(e.path(), data / e.path().filename());
    std::ofstream(data / "text" / "interface.en.txt") << std::string(kMaxTextTableBytes + 1, '\n');
    ASSERT_EQ(::mkfifo((data / "text" / "interface.ru.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data / "text" / "conversations.en.txt").c_str(), 0600), 0);
    World w({.dataDir = data, .saveDir = dir.path() / "save"});
    test::LogCapture log;
    EXPECT_EQ(interfaceTable("en").errors.at(0), (data / "text" / "interface.en.txt").string() + ": larger than " +
                                                     std::to_string(kMaxTextTableBytes) + " bytes");
    EXPECT_EQ(interfaceTable("ru").errors.at(0), (data / "text" / "interface.ru.txt").string() + ": not a regular file");
    EXPECT_EQ(conversationFileProblems("en").at(0), "conversations.en.txt: not a regular file");
}

// A disk that fills up: every write past a few bytes fails, as on a full or read-only save area.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(DamagedFiles, ACheckpointThatCannotBeWrittenLeavesNoneToReloadAndThePlayerIsToldOnce) {
    fight("rmEarlier");
    steps(5);
    ASSERT_TRUE(custom_game_load(kCheckpointSlot)) << "a whole checkpoint of the earlier room";
    steps(2);
    RoomId later;
    {
        FullDisk full;
        later = fight("rmLater");  // its start's checkpoint fails
        steps(5);
        save().finishWrites();
        EXPECT_EQ(count<objSaveNotice>(), 1);
        custom_game_save(kCheckpointSlot);
        steps(5);
        save().finishWrites();  // the disk is full until the writer is done
        EXPECT_EQ(count<objSaveNotice>(), 1) << "told once";
    }
    test::LogCapture log;
    EXPECT_FALSE(custom_game_load(kCheckpointSlot)) << "the earlier room's checkpoint is not the later room's";
    EXPECT_EQ(log.count("the last save could not be written"), 1);
    // Death and R: the room starts over from its layout, where the player is.
    one<objPlayerMouse>()->instance_destroy();
    w().input().setKey(82, true);
    steps(1);
    w().input().setKey(82, false);
    for (int i = 0; i < 600 && count<objPlayerMouse>() == 0; ++i) steps(1);
    EXPECT_EQ(w().room(), later);
    EXPECT_EQ(count<objPlayerMouse>(), 1);

    // The notice is in the window for five seconds, in the language in use; it stays out of checkpoints.
    ASSERT_EQ(count<objSaveNotice>(), 1);
    EXPECT_FALSE(uiText(UiText::ProgressNotKept).empty());
    EXPECT_GT(one<objSaveNotice>()->shown, 0);
    steps(static_cast<int>(kSaveNoticeFrames));
    EXPECT_EQ(one<objSaveNotice>()->shown, kSaveNoticeFrames);

    // Once a save lands whole again, its checkpoint loads.
    custom_game_save(kCheckpointSlot);
    steps(5);
    EXPECT_TRUE(custom_game_load(kCheckpointSlot));
}

// A game that quits right after a checkpoint keeps it whole: the files the writer had still to write land
// before the run is gone, each marked with the same save.
TEST_F(DamagedFiles, ACheckpointTakenJustBeforeTheGameQuitsIsKeptWhole) {
    fight("rmEarlier");
    steps(5);  // the room start's checkpoint: its instances are recorded in its fourth frame
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    world_.reset();
    SaveArea after(dir_.path() / "save");
    const auto slot = after.readLines(kCheckpointSlot);
    ASSERT_TRUE(slot) << slot.error;
    ASSERT_EQ(slot->size(), 4u);
    const std::string id = slot->at(3);
    ASSERT_FALSE(id.empty());
    const auto globals = after.readJson("globals1.json");
    ASSERT_TRUE(globals) << globals.error;
    EXPECT_EQ(globals->value("__save", std::string()), id);
    const auto instances = after.readText("instances1.json");
    ASSERT_TRUE(instances) << instances.error;
    EXPECT_NE(instances->find(id), std::string::npos) << "the instances of the same save";
    EXPECT_NE(instances->find("objPlayerMouse"), std::string::npos);
}

}  // namespace

// The tutorial room as a player meets it: the host's stages with their talks, lights and doors, what keeps a
// fight going, the restart, the skip, and the way out to the part title and the first dream; then the whole
// tutorial played by recorded input on each of the three input paths.
#include <cmath>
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
#include "story/story.hpp"
#include "story/tutorial.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "text/ui_text.hpp"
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

using Path = StartPath;
std::string timelinePath(Path p) {
    return std::string(VELMORA_TESTS_DIR) + "/story/data/tutorial_" + startPathName(p) + ".timeline";
}

// The run as a player's game makes it, from the first room of the order to the title, then the tutorial.
void boot(World& w, Path path) { ASSERT_TRUE(startAsPlayer(w, {.room = rmTutorial, .path = path})); }

// Plays the timeline of a path from the start of the tutorial, booted as the machine player boots it
// (tools/playthrough/tutorial.cpp, which records these timelines:
//   playthrough --tutorial pad --seed 12345 --out tests/story/data/tutorial_pad.timeline);
// returns the rooms it passed through.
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
    EXPECT_EQ(rooms, "rmTutorial rmPart rmDream1") << startPathName(path);
    EXPECT_EQ(global.maskindex, 0);
    EXPECT_EQ(global.sequence, rmSequence1);
}

// A new game starts in the tutorial and, through the part title, comes to the first dream: the machine
// player's road from the title, replayed.
TEST_F(Tutorial, ANewGameFromTheTitleGoesThroughTheTutorialToTheFirstDream) {
    make({.seed = 1});
    const Timeline t = Timeline::load(std::string(VELMORA_TESTS_DIR) + "/story/data/new_game_to_dream.timeline");
    // Booted as the machine player booted the run it recorded.
    ASSERT_TRUE(::startAsPlayer(w(), PlayerStart{}));
    std::string rooms = "rmMenu";
    RoomId last = room();
    for (std::uint64_t f = 1; f <= t.lastFrame() + 600 && room() != rmDream1; ++f) {
        t.apply(f, w().input());
        w().step();
        if (room() != last) {
            last = room();
            rooms += " " + std::string(assets().name(last));
        }
    }
    EXPECT_EQ(rooms, "rmMenu rmTutorial rmPart rmDream1");
    EXPECT_EQ(global.sequence, rmSequence1);
}

// Russian chosen on an earlier visit to the title: the run-long controller reads it from the language file
// at start, the recorded keyboard run goes through in Russian, and every talk of the host shows its pages.
TEST_F(Tutorial, TheKeyboardRunGoesThroughInRussian) {
    ASSERT_TRUE(save().writeText(std::string(kLanguageFile), "1"));
    const Timeline t = Timeline::load(timelinePath(Path::Keyboard));
    boot(w(), Path::Keyboard);
    ASSERT_EQ(currentLanguageCode(), "ru");
    EXPECT_EQ(uiText(UiText::Paused), "ПАУЗА");
    int talks = 0;
    bool wasTalking = false;
    for (std::uint64_t f = 1; f <= t.lastFrame() + 1200 && room() != rmDream1; ++f) {
        t.apply(f, w().input());
        w().step();
        if (objPhoneConversation* box = w().first<objPhoneConversation>(); box && !wasTalking) {
            ++talks;
            EXPECT_FALSE(box->line1.empty());
        }
        wasTalking = talking();
    }
    EXPECT_EQ(room(), rmDream1);
    EXPECT_EQ(talks, 4);
}

INSTANTIATE_TEST_SUITE_P(Paths, TutorialByInput, ::testing::Values(Path::Keyboard, Path::Pad, Path::Touch),
                         [](const ::testing::TestParamInfo<Path>& i) { return std::string(startPathName(i.param)); });

}  // namespace

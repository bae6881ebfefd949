// The biker's last chapter from its level room on: the janitors' computer settles the ending from the
// letter puzzle, the hideout's janitor starts the matching talk, the talk ends the job, the two janitors
// die, and the bike ending grants the ending's mask. The rooms are the game's own.
#include <string>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "progression/progress_files.hpp"
#include "story/bike_ending.hpp"
#include "story/final_dialogue.hpp"
#include "story/janitors.hpp"
#include "tests/progression/menu_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Resolution : public menu_test::MenuWorld {
protected:
    // Steps, closing each conversation as it opens, until `done` holds; the frames taken, or -1.
    template <class F>
    int until(F done, int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (auto* box = one<objPhoneConversation>()) {
                lines.push_back(box->line1.empty() ? "" : box->line1[0]);
                box->close();
            }
            if (done()) return f;
        }
        return -1;
    }
    // The story biker carried to (x, y).
    objPlayerBikerHouse* biker(double x, double y) {
        objPlayerBikerHouse* b = one<objPlayerBikerHouse>();
        if (b) {
            b->x = x;
            b->y = y;
        }
        return b;
    }
    std::vector<std::string> lines;
};

TEST_F(Resolution, TheHackReadsThePuzzleAndTheJanitorsRoomOpensTheEndingAgain) {
    struct Case {
        double puzzle;
        double ending;
        const char* firstLine;
    };
    for (const Case c : {Case{0, 0, "THE LINE ENDS HERE. TWO OLD"}, Case{1, 1, "THE PASSWORD WORKS. THE WHOLE"}}) {
        resetGameState();
        make();
        global.xbox = 0;
        global.puzzledone = c.puzzle;
        global.ending = 1;
        w().start(rmJanitors);
        steps(1);
        EXPECT_EQ(global.ending, 0) << "built anew, the room opens the ending again";
        ASSERT_NE(one<objPlayerBikerHouse>(), nullptr) << "the manhole puts him in the alley";
        objJanitorComputer* pc = one<objJanitorComputer>();
        ASSERT_NE(pc, nullptr);
        // Beside the computer, not at its front: the press does nothing.
        biker(pc->x + 12, pc->y - 20);
        w().input().setMouse(MouseButton::Left, true);
        ASSERT_GT(until([&] { return !lines.empty(); }, 5), 0) << "the janitor in the office sees him";
        EXPECT_EQ(pc->active, 1);
        EXPECT_EQ(count<objPlayerBikerHack>(), 0);
        biker(pc->x, pc->y - 18);
        steps(1);
        w().input().setMouse(MouseButton::Left, false);
        EXPECT_EQ(count<objPlayerBikerHack>(), 1);
        EXPECT_EQ(pc->active, 0);
        lines.clear();
        ASSERT_GT(until([&] { return !lines.empty(); }, 125), 115) << "his line 120 frames into the hack";
        EXPECT_EQ(lines[0], c.firstLine);
        EXPECT_EQ(global.ending, c.ending);
        steps(2);
        EXPECT_EQ(count<objPlayerBikerHack>(), 0);
        EXPECT_EQ(count<objPlayerBikerHouse>(), 1) << "on his feet once the line is closed";
    }
}

TEST_F(Resolution, TheQuestionsOnThePadEndTheJobAndThenBothJanitorsDie) {
    global.ending = 0;
    global.done = 0;
    w().start(rmHideout);
    steps(2);
    objJanitor* talker = nullptr;
    objJanitor* other = nullptr;
    for (objJanitor* j : w().all<objJanitor>()) (j->active == 1 ? talker : other) = j;
    ASSERT_TRUE(talker && other);
    biker(talker->x - 70, talker->y);
    steps(2);
    EXPECT_EQ(count<objDialoguePanel>(), 0) << "70 px away";
    objPlayerBikerHouse* b = biker(talker->x - 50, talker->y);
    steps(1);
    objFinalDialogue* d = one<objFinalDialogue>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(count<objFinalDialogue2>(), 0);
    EXPECT_EQ(b->active, 0);
    EXPECT_EQ(talker->active, 0) << "the talk starts once";
    EXPECT_EQ(d->select, 0) << "on the pad the first question is lit";
    // Turns 0 and 1: the first questions; from turn 2 on the second, the highlight carried over.
    int pages = 0, turns = 0;
    double lastTurn = -1;
    for (int press = 0; press < 60 && d->stop == 0; ++press) {
        if (d->question == 1 && d->currentquestion != lastTurn) {
            lastTurn = d->currentquestion;
            ++turns;
            if (d->currentquestion == 2) push(1);
            if (d->currentquestion == 2) EXPECT_EQ(d->select, 1);
        }
        if (d->question == 0) ++pages;
        if (d->currentquestion == 2 && d->question == 0 && d->current == 0) {
            EXPECT_EQ(d->messages, 3) << "the second question of turn 2 has four pages";
            EXPECT_EQ(d->face[0], sprGolvikFace.index);
        }
        tap(PadButton::A);
    }
    steps(20);
    ASSERT_EQ(count<objDialoguePanel>(), 0) << "withdrawn";
    EXPECT_EQ(turns, 5);
    EXPECT_EQ(pages, 3 + 3 + 4 + 3 + 2);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objLevelComplete>(), 1);
    ASSERT_EQ(count<objPlayerBiker>(), 1);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 0) << "back in his fighting form";
    objPlayerBiker* fighter = one<objPlayerBiker>();
    EXPECT_EQ(fighter->sprite_index, sprBoss2Walk);

    // The first cut: the cleaver's reach 12 px ahead.
    fighter->x = talker->x - 14;
    fighter->y = talker->y;
    fighter->dir = 0;
    fighter->sprite_index = sprBoss2AttackCleaver;
    steps(1);
    ASSERT_EQ(count<objJanitorGolvikDie>(), 1);
    EXPECT_EQ(count<objJanitor>(), 1);
    EXPECT_EQ(count<objMCHelmet>(), 1) << "his cap";
    steps(5);
    EXPECT_EQ(other->sprite_index, sprJanitorFinger);
    // The second: walking up to him.
    fighter = one<objPlayerBiker>();
    ASSERT_NE(fighter, nullptr);
    fighter->sprite_index = sprBoss2Walk;
    fighter->x = other->x - 20;
    fighter->y = other->y;
    steps(1);
    ASSERT_EQ(count<objBikerKillTavrin>(), 1);
    EXPECT_EQ(count<objJanitor>(), 0);
    EXPECT_EQ(count<objPlayer>(), 0);
    steps(70);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 1) << "he stands up beside the body";
    EXPECT_EQ(count<objMCHelmet>(), 2);
}

TEST_F(Resolution, TheFixedExchangePagesOnThePointerAndLeavesTheSharedPhaseAlone) {
    global.xbox = 0;
    global.controller_connected = 0;
    global.ending = 1;
    w().start(rmHideout);
    steps(2);
    global.dir = 5000;
    for (objJanitor* j : w().all<objJanitor>())
        if (j->active == 1) biker(j->x - 40, j->y);
    steps(1);
    objFinalDialogue2* d = one<objFinalDialogue2>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(count<objFinalDialogue>(), 0);
    EXPECT_GE(global.dir, 5000) << "not reset";
    steps(30);  // the panel fully in
    int presses = 0;
    for (; presses < 60 && one<objFinalDialogue2>(); ++presses) {
        if (presses == 1) EXPECT_EQ(d->change, 0) << "pages 0 and 1 share the biker's face";
        if (presses == 2) EXPECT_EQ(d->change, 1) << "the janitor's face comes in";
        w().input().setMouse(MouseButton::Left, true);
        steps(1);
        w().input().setMouse(MouseButton::Left, false);
        steps(2);
        if (d->stop == 1) break;
    }
    EXPECT_EQ(presses + 1, 40) << "the press on page 39 ends it";
    steps(30);
    EXPECT_EQ(count<objDialoguePanel>(), 0);
    EXPECT_EQ(global.done, 1);
}

TEST_F(Resolution, TheRideOutGrantsTheEndingsMaskAndLeavesForItOrRestarts) {
    struct Case {
        double ending;
        bool maskFound;
        int mask;  // 0: none queued
        const char* achievement;
        RoomId marker;
    };
    const Case cases[] = {
        {0, false, 18, "ACH_THATS_IT", rmMCSequence2Downstairs},
        {1, false, 20, "ACH_THAT_IS_IT", rmMCSequence3Downstairs},
        {0, true, 0, "", noRoom},
    };
    for (const Case& c : cases) {
        resetGameState();
        store_platform() = {};
        steamdll_init();
        make();
        global.xbox = 0;
        global.controller_connected = 0;
        global.ending = c.ending;
        global.sequence = rmMCSequence4;
        if (c.maskFound) global.masks[18] = 1;
        w().start(rmBikeEnding);
        steps(1);
        objBikeEnding* e = one<objBikeEnding>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(global.levels[19], 1);
        EXPECT_EQ(global.grade[19], 15);
        ASSERT_TRUE(save().exists("saves.dat")) << "written at once";
        if (c.mask != 0) {
            EXPECT_EQ(global.newmasks, 1);
            EXPECT_EQ(global.newmask[0], c.mask);
            EXPECT_TRUE(granted(c.achievement));
            EXPECT_EQ(global.sequence, c.marker);
        } else {
            EXPECT_EQ(global.newmasks, 0);
            EXPECT_TRUE(store_platform().achievements.empty());
            EXPECT_EQ(global.sequence, rmMCSequence4);
        }
        const double top = e->credits_y;
        steps(20);
        EXPECT_EQ(e->credits_y, top) << "the credits wait for the bike";
        EXPECT_GT(e->x, -96);
        steps(200);
        EXPECT_EQ(e->state, 1);
        EXPECT_LT(e->credits_y, top);
        key(27);
        EXPECT_EQ(e->fade, 1);
        EXPECT_EQ(e->sprite_index, sprMCDriveOff);
        steps(60);
        if (c.mask != 0)
            EXPECT_EQ(w().room(), rmUnlock);
        else
            EXPECT_NE(w().room(), rmBikeEnding) << "the run restarts";
    }
}

}  // namespace

// The biker's last two chapters in their own rooms. The phone company's top floor: the executive talks once
// and backs away, the cleaver kills him and shuts the cabins, the desk's hack calls the masked man, who is
// cut down, kicked and stamped. The janitors' basement: the computer settles the ending from the letter
// puzzle, the hideout's janitor starts the matching talk, the talk ends the job, both janitors die, and
// the bike ending grants the ending's mask.
#include <string>

#include "bosses/player_boss.hpp"
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "levels/doors.hpp"
#include "levels/elevator.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "progression/progress_files.hpp"
#include "story/bike_ending.hpp"
#include "story/final_dialogue.hpp"
#include "story/janitors.hpp"
#include "story/office.hpp"
#include "tests/progression/menu_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Whole rooms are started by id and played frame by frame. Only `until` closes conversations,
// plain `steps` leaves an open box alone, so a test that crosses a talk goes through `until` and
// reads what was said from `lines`.
class Resolution : public menu_test::MenuWorld {
protected:
    // Steps, closing each conversation as it opens, until `done` holds; the frames taken, or -1.
    template <class F>
    int until(F done, int limit) {
        // Each round steps first, then closes a box, then asks `done`. A condition that already
        // holds therefore still costs a frame and gives 1, and a condition on `lines` is met in
        // the same frame the box is found. Callers compare with 0 to catch the -1, or with a
        // higher bound to prove that a wait was long enough.
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (auto* box = one<objPhoneConversation>()) {
                // A box without text still adds an empty entry, so the indexes into `lines` keep
                // matching the order of the talks.
                lines.push_back(box->line1.empty() ? "" : box->line1[0]);
                box->close();
            }
            if (done()) return f;
        }
        return -1;
    }
    // The story biker carried to (x, y).
    objPlayerBikerHouse* biker(double x, double y) {
        // Null while he is in his fighting form, since only the story form is looked up; nothing
        // is moved then.
        objPlayerBikerHouse* b = one<objPlayerBikerHouse>();
        if (b) {
            b->x = x;
            b->y = y;
        }
        return b;
    }
    // The biker's cleaver swing, `gap` px short of `target` and facing it.
    void swingAt(const Instance& target, double gap) {
        // Looked up as the base type, so the fighting biker is found too. A failed assertion here
        // leaves only this helper, and the test itself runs on.
        objPlayer* p = one<objPlayer>();
        ASSERT_NE(p, nullptr);
        p->x = target.x - gap;
        p->y = target.y;
        p->dir = 0;
        p->sprite_index = sprBoss2AttackCleaver;
        // With the animation stopped the swing pose is still up when the next step tests for a
        // hit.
        p->image_speed = 0;
    }
    // First line of every box closed by `until`, oldest first. It grows over the whole test unless
    // the test clears it.
    std::vector<std::string> lines;
};

TEST_F(Resolution, TheHackReadsThePuzzleAndTheJanitorsRoomOpensTheEndingAgain) {
    struct Case {
        double puzzle;
        double ending;
        const char* firstLine;
    };
    // The puzzle flag alone decides the outcome: 0 gives ending 0 and 1 gives ending 1, each with
    // its own first line.
    for (const Case c : {Case{0, 0, "THE LINE ENDS HERE. TWO OLD"}, Case{1, 1, "THE PASSWORD WORKS. THE WHOLE"}}) {
        resetGameState();
        make();
        global.xbox = 0;
        global.puzzledone = c.puzzle;
        // Starts at 1 so that the 0 read after the room is built can only come from the room
        // itself.
        global.ending = 1;
        w().start(rmJanitors);
        steps(1);
        EXPECT_EQ(global.ending, 0) << "built anew, the room opens the ending again";
        ASSERT_NE(one<objPlayerBikerHouse>(), nullptr) << "the manhole puts him in the alley";
        objJanitorComputer* pc = one<objJanitorComputer>();
        ASSERT_NE(pc, nullptr);
        // Beside the computer, not at its front: the press does nothing.
        biker(pc->x + 12, pc->y - 20);
        // The button stays down through the next steps. Held beside the computer it starts
        // nothing, and the hack begins on the first frame he stands at the front with it still
        // held.
        w().input().setMouse(MouseButton::Left, true);
        ASSERT_GT(until([&] { return !lines.empty(); }, 5), 0) << "the janitor in the office sees him";
        EXPECT_EQ(pc->active, 1);
        EXPECT_EQ(count<objPlayerBikerHack>(), 0);
        biker(pc->x, pc->y - 18);
        steps(1);
        w().input().setMouse(MouseButton::Left, false);
        EXPECT_EQ(count<objPlayerBikerHack>(), 1);
        EXPECT_EQ(pc->active, 0);
        // The janitor's greeting is still in the list; left there, the next wait would end on its
        // first frame and fail the lower bound.
        lines.clear();
        // Accepts frames 116 to 125 of this wait. One frame of the hack has already gone by in the
        // step that started it.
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
    // The conditional picks which pointer is assigned: the janitor with `active` 1 is the one who
    // talks, the other goes to `other`.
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
    // Below any real turn number, so turn 0 is counted as a new turn as well.
    double lastTurn = -1;
    // One tap of A per round, whether it picks a question (`question` 1) or turns a page
    // (`question` 0). Five picks and fifteen pages make twenty taps, so the cap of 60 is reached
    // only if the talk gets stuck.
    for (int press = 0; press < 60 && d->stop == 0; ++press) {
        if (d->question == 1 && d->currentquestion != lastTurn) {
            lastTurn = d->currentquestion;
            ++turns;
            // The stick is pushed on turn 2 alone. Turns 3 and 4 expect 3 and 2 pages without
            // another push, so they rely on the highlight staying on the second question.
            if (d->currentquestion == 2) push(1);
            if (d->currentquestion == 2) EXPECT_EQ(d->select, 1);
        }
        if (d->question == 0) ++pages;
        if (d->currentquestion == 2 && d->question == 0 && d->current == 0) {
            // `messages` holds the index of the last page, so 3 stands for pages 0 to 3.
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
    // He is in the walking pose and 20 px short, so nearness alone sets off this second kill,
    // unlike the first, which needed the swing.
    fighter->x = other->x - 20;
    fighter->y = other->y;
    steps(1);
    ASSERT_EQ(count<objBikerKillTavrin>(), 1);
    EXPECT_EQ(count<objJanitor>(), 0);
    // While the killing plays, no player instance of any form exists; the story form comes back
    // when it is over.
    EXPECT_EQ(count<objPlayer>(), 0);
    steps(70);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 1) << "he stands up beside the body";
    EXPECT_EQ(count<objMCHelmet>(), 2);
    // Gone up the ladder, he is not stood up beside the body again.
    one<objPlayerBikerHouse>()->instance_destroy();
    steps(5);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 0);
    EXPECT_EQ(count<objMCHelmet>(), 2);
}

TEST_F(Resolution, TheFixedExchangePagesOnThePointerAndLeavesTheSharedPhaseAlone) {
    global.xbox = 0;
    global.controller_connected = 0;
    global.ending = 1;
    w().start(rmHideout);
    steps(2);
    // A value far from zero, so a reset when the panel is created would show.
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
        // Checked before the press of this round: with one press made, page 1 is up, and with two,
        // page 2.
        if (presses == 1) EXPECT_EQ(d->change, 0) << "pages 0 and 1 share the biker's face";
        if (presses == 2) EXPECT_EQ(d->change, 1) << "the janitor's face comes in";
        w().input().setMouse(MouseButton::Left, true);
        steps(1);
        w().input().setMouse(MouseButton::Left, false);
        steps(2);
        // Leaving here skips the loop's increment. The press on page 39 is made with `presses` at
        // 39, hence the 1 added in the check for 40.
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
        // Achievements outlive a rebuilt world, so they are emptied for each case; the last case
        // expects none at all.
        store_platform() = {};
        steamdll_init();
        make();
        global.xbox = 0;
        global.controller_connected = 0;
        global.ending = c.ending;
        // Differs from both markers, so a changed value shows that a mask was queued, and an
        // unchanged one that it was already owned.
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
        // Smaller values are further up: the credits hold this height while the bike rides in and
        // climb only afterwards.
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
        // A queued mask leads to the unlock screen. Without one the check asks only that the
        // ending's room has been left, not which room follows.
        if (c.mask != 0)
            EXPECT_EQ(w().room(), rmUnlock);
        else
            EXPECT_NE(w().room(), rmBikeEnding) << "the run restarts";
    }
}

// ---- the phone company

TEST_F(Resolution, TheExecutiveTalksOnceBacksAwayAndTheCleaverShutsTheCabins) {
    global.xbox = 0;
    global.controller_connected = 0;
    w().start(rmPhoneHomUpstairsBiker);
    steps(1);
    objCEO* ceo = one<objCEO>();
    ASSERT_NE(ceo, nullptr);
    w().create<objPlayerBiker>(ceo->x - 50, ceo->y);
    ceo->x = ceo->xprevious;
    ASSERT_GT(until([&] { return !lines.empty(); }, 20), 0) << "a clear line and 50 px: he talks";
    EXPECT_EQ(ceo->alert, 1);
    EXPECT_EQ(lines[0], "WAIT, WAIT! I JUST RUN THE");
    steps(2);
    EXPECT_EQ(ceo->talked, 2);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 0) << "the fighting biker is back";
    const double before = one<objPlayerBiker>()->x;
    const double away = ceo->x;
    steps(10);
    EXPECT_GT(ceo->x, away) << "he backs off";
    EXPECT_EQ(one<objPlayerBiker>()->x, before);
    EXPECT_EQ(lines.size(), 1u) << "once";
    // Taken before the blow, so the zeros found afterwards are due to his death and not to how the
    // room starts.
    for (objElevator* e : w().all<objElevator>()) EXPECT_EQ(e->valid, 1);
    swingAt(*ceo, 14);
    steps(2);
    EXPECT_EQ(count<objCEO>(), 0);
    ASSERT_EQ(count<objDeadBody>(), 1);
    EXPECT_EQ(one<objDeadBody>()->sprite_index, sprCeoDead);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 1) << "he walks on with the cleaver away";
    for (objElevator* e : w().all<objElevator>()) EXPECT_EQ(e->valid, 0) << "shut until the desk is used";
}

TEST_F(Resolution, TheDeskCallsTheMaskedManWhoIsCutDownKickedAndStamped) {
    global.xbox = 0;
    global.controller_connected = 0;
    w().start(rmPhoneHomUpstairsBiker);
    steps(1);
    // With the executive gone, his talk cannot take the first place in `lines`, which the desk's
    // message is expected to have.
    for (objCEO* c : w().all<objCEO>()) c->instance_destroy();
    objCeoTable* desk = one<objCeoTable>();
    ASSERT_NE(desk, nullptr);
    // Exactly on the edge of the desk's reach: an offset of 6 px is refused, and 12 px, tried
    // below with a fresh press, is accepted.
    auto* b = w().create<objPlayerBikerHouse>(desk->x + 6, desk->y - 18);
    b->sprite_index = sprBoss2Walk;
    steps(2);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    EXPECT_EQ(count<objPlayerBikerHack>(), 0) << "at x + 6 exactly: nothing";
    b->x = desk->x + 12;
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    ASSERT_EQ(count<objPlayerBikerHack>(), 1);
    // The hack has to run its course first: the masked man may appear on frames 111 to 200 of this
    // wait, and the desk's message is closed on the way.
    ASSERT_GT(until([&] { return one<objPlayerBoss>() != nullptr; }, 200), 110);
    EXPECT_EQ(lines.at(0), "EVERY CALL. EVERY MESSAGE.");
    objPlayerBoss* boss = one<objPlayerBoss>();
    EXPECT_EQ(global.maskindex, 0);
    EXPECT_TRUE(save().exists("tempsave.sav")) << "the fight's checkpoint";
    // The boss's `state` carries the rest of the test: from 2 on the fight is under way, at 3 he
    // holds the club, at 5 he is cut down, and at 6 he is finished.
    ASSERT_GT(until([&] { return boss->state >= 2; }, 300), 0);
    for (objDoorV* d : w().all<objDoorV>())
        if (d->isKind(obj<objDoorH>())) EXPECT_TRUE(d->solid) << "doors shut for the fight";
    EXPECT_EQ(lines.at(1), "THIS IS IT. BAY TELEPHONE.");
    ASSERT_GT(until([&] { return boss->state == 3; }, 300), 0) << "the club from the bag";
    EXPECT_EQ(one<objGolfBag>()->image_index, 1);
    EXPECT_EQ(boss->sprite_index, sprPWalkClub);
    ASSERT_NE(one<objPlayerBiker>(), nullptr);
    // Stopped so that he does not walk out of the 20 px gap before the swing is tested.
    boss->speed = 0;
    swingAt(*boss, 20);
    steps(1);
    ASSERT_EQ(boss->state, 5);
    EXPECT_EQ(boss->maskon, 0);
    EXPECT_EQ(count<objMaskDrop>(), 1);
    ASSERT_GT(until([&] { return boss->image_index >= 4; }, 200), 0) << "on his knees";
    steps(1);
    objPlayerBikerHouse* standing = one<objPlayerBikerHouse>();
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->active, 1) << "free to walk once he kneels";
    // Placed right on top of him, as no button is pressed here: the contact itself starts the
    // kick.
    standing->x = boss->x;
    standing->y = boss->y;
    ASSERT_GT(until([&] { return count<objPlayerBikerKick>() == 1; }, 5), 0) << "walking into him starts the kick";
    ASSERT_GT(until([&] { return global.done == 1; }, 400), 0);
    EXPECT_EQ(boss->state, 6);
    EXPECT_EQ(boss->sprite_index, sprPStomped);
    EXPECT_EQ(count<objLevelComplete>(), 1);
    EXPECT_EQ(count<objPlayerBikerKick>(), 0);
    EXPECT_EQ(count<objPlayerBiker>(), 1);
    // The end of the job undoes both locks, the cabins and the doors that were shut when the fight
    // began.
    for (objElevator* e : w().all<objElevator>()) EXPECT_EQ(e->valid, 1);
    for (objDoorV* d : w().all<objDoorV>())
        if (d->isKind(obj<objDoorH>())) EXPECT_FALSE(d->solid);
}

}  // namespace

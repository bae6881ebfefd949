// The finishers of the encounters: how each runs, what it leaves, what it pays and how it ends the level.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "progression/score.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// An execution at (200, 200) facing right in an empty room; the exposure multiplier is 2.
class BossFinishers : public PlayerWorld {
protected:
    // The base set-up comes first, since room() needs its world. Mask 4 is put on in `global` so
    // that the tests can check that the player returned by a finisher wears it.
    void SetUp() override {
        PlayerWorld::SetUp();
        room("");
        resetScore();
        global.maskon = 1;
        global.maskindex = 4;
    }
    Instance* make(ObjectType kind) {
        Instance* e = w().create(kind, 200, 200);
        // The angle is set after creation to override whatever the object chose. Facing 0 means
        // that "ahead" is plain +x: a pool 18 px ahead lies at x 218.
        e->image_angle = 0;
        return e;
    }
    void trigger(bool held) { axis(PadAxis::TriggerRight, held ? 1 : 0); }
    void pointer(bool down) { w().input().setMouse(MouseButton::Left, down); }
    // A press of the execution input, held one step; then `rest` steps let go.
    void press(bool withPointer, int rest) {
        if (withPointer) pointer(true);
        else trigger(true);
        // The input must stay down for a whole step to be seen. `rest` should be at least 1, so
        // that the release is seen too and the next press counts as a new one.
        steps(1);
        if (withPointer) pointer(false);
        else trigger(false);
        steps(rest);
    }
    void resetScore() {
        static_cast<ScoreGlobals&>(global) = {};
        // The factor is set after the clearing, which would otherwise wipe it.
        global.factor = 2;
    }
    std::vector<objBloodPool*> pools() {
        std::vector<objBloodPool*> v;
        for (objBloodPool* b : w().all<objBloodPool>()) v.push_back(b);
        return v;
    }
};

TEST_F(BossFinishers, TheAutomaticFinishersRunTheirFramesAndLeaveWhatTheirEncounterNeeds) {
    struct Case {
        const char* why;
        const char* kind;
        int steps;                // the end step
        SpriteId corpse;
        double corpseFrame;
        double pool;              // ahead
        double points, kill;      // with the multiplier at 2; 0 pays nothing
        const char* label;
        SpriteId walk;
        double reload;
        int levelComplete, goToCar;
    } cases[] = {
        {"the clubbed cleaver boss: club back, doors open, no banner", "objPClubBoss2", 86, sprBoss2Clubbed, 3, 18,
         0, 0, nullptr, sprPWalkClub, 0, 0, 1},
        {"the club owner: the banner at frame 72, the score at the end", "objPKillOwner", 548, sprOwnerDead, -1, 24,
         1400, 600, "Execution", sprPWalkUnarmed, 30, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        room("");
        resetScore();
        global.done = 0;
        auto* door = w().create<objDoorH>(300, 100);
        door->solid = true;
        // The finishers are looked up by name, so a misspelt or unregistered one is caught by the
        // assertion before anything is created.
        const ObjectType kind{findType(c.kind)};
        ASSERT_TRUE(kind.valid());
        make(kind);
        // The end step is pinned from both sides: the cleaver boss's finisher must still run after
        // 85 steps and be gone after 86.
        steps(c.steps - 1);
        ASSERT_EQ(w().count(kind), 1) << "still running on the step before its end";
        EXPECT_EQ(count<objPlayerMouse>(), 0);
        steps(1);
        ASSERT_EQ(w().count(kind), 0);
        ASSERT_EQ(count<objDeadBody>(), 1);
        const objDeadBody* body = one<objDeadBody>();
        EXPECT_EQ(body->sprite_index, c.corpse);
        if (c.corpseFrame >= 0) {
            EXPECT_EQ(body->image_index, c.corpseFrame);
        }
        ASSERT_EQ(pools().size(), 1u);
        EXPECT_NEAR(pools()[0]->x, 200 + c.pool, 1e-9);
        const objPlayerMouse* p = player();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sprite_index, c.walk);
        // A reload of 30 reads 29 after the draw, while one of 0 stays at 0 instead of going to
        // -1.
        EXPECT_EQ(p->reload, std::max(0.0, c.reload - 1)) << "counted down once by his own draw";
        EXPECT_EQ(p->maskon, 1);
        EXPECT_EQ(p->maskindex, 4);
        EXPECT_EQ(global.myscore, c.points);
        EXPECT_EQ(global.killscore, c.kill);
        EXPECT_EQ(global.kills, c.points > 0 ? 1 : 0);
        if (c.label) {
            EXPECT_EQ(global.bonuslist, std::vector<std::string>{c.label});
        } else {
            EXPECT_TRUE(global.bonuslist.empty());
        }
        EXPECT_EQ(global.done, 1);
        EXPECT_EQ(count<objLevelComplete>(), c.levelComplete);
        EXPECT_EQ(count<objGoToCar>(), c.goToCar);
        // The door was made solid by hand above, so finding it open means that the finisher
        // changed it.
        EXPECT_EQ(static_cast<bool>(door->solid), c.goToCar != 1) << "only the cleaver boss's end opens the doors";
    }
}

TEST_F(BossFinishers, TheOwnerDeclaresTheLevelDoneAtFrame72AndOnlyOnce) {
    // Starting with the level already done must give no banner at all; starting undone must give
    // exactly one.
    for (const double doneBefore : {0.0, 1.0}) {
        SCOPED_TRACE(doneBefore);
        room("");
        global.done = doneBefore;
        make(obj<objPKillOwner>());
        steps(476);
        EXPECT_EQ(global.done, doneBefore);
        steps(1);  // the frame first rounds to 72
        EXPECT_EQ(global.done, 1);
        EXPECT_EQ(count<objLevelComplete>(), doneBefore == 0 ? 1 : 0);
        EXPECT_EQ(count<objPlayerMouse>(), 0) << "control comes back only at the end";
        // This reaches step 497 of the finisher's 548, so it is still running and a second banner
        // would have had its chance to appear.
        steps(20);
        EXPECT_EQ(count<objLevelComplete>(), doneBefore == 0 ? 1 : 0) << "the later blows make no second banner";
    }
}

TEST_F(BossFinishers, TheBodyguardsBeatingGivesThePlayerBackAtFrame33AndLeavesHimCrawling) {
    const ObjectType crawl = stand_in::type<11>("objBodyguardCrawl");
    for (const bool alreadyUp : {false, true}) {
        SCOPED_TRACE(alreadyUp ? "a player already up is not made twice" : "the player steps back");
        room("");
        resetScore();
        Instance* e = make(obj<objPKillBodyguard>());
        e->image_angle = 90;
        steps(100);
        // The other player is added after 100 steps, well before frame 33, so the finisher must
        // notice him at that moment and not at its start.
        if (alreadyUp) w().create<objPlayerMouse>(400, 400);
        steps(64);
        EXPECT_EQ(count<objPlayerMouse>(), alreadyUp ? 1 : 0);
        // Step 165, since 100 and 64 have gone before: frame 33 comes after five steps a frame on
        // average.
        steps(1);  // frame 33
        ASSERT_EQ(count<objPlayerMouse>(), 1);
        ASSERT_EQ(count<objPKillBodyguard>(), 1) << "the beating plays on";
        if (!alreadyUp) {
            EXPECT_EQ(player()->reload, 29) << "30, counted down once by his own draw";
            steps(3);
            // The angle of 90 points up the screen, where y gets smaller, so moving away from it
            // makes y grow.
            EXPECT_GT(player()->y, 200) << "he steps back from the body, away from its angle";
            // Together with the 3 steps above these make 21, the same as in the other branch, so
            // both end on step 186.
            steps(18);
        } else {
            steps(21);
        }
        ASSERT_EQ(count<objPKillBodyguard>(), 0) << "ended on step 186";
        ASSERT_EQ(w().count(crawl), 1);
        EXPECT_EQ(w().nth(crawl, 0)->image_angle, 90);
        // Neither count can be negative, so a sum of zero means that there is no body and no pool.
        EXPECT_EQ(count<objDeadBody>() + count<objBloodPool>(), 0);
        EXPECT_EQ(global.myscore + global.kills, 0);
        EXPECT_TRUE(global.bonuslist.empty());
    }
}

TEST_F(BossFinishers, TheBashKindsNeedTheirCountOfPressesWhateverTheMask) {
    struct Case {
        const char* why;
        const char* kind;
        SpriteId corpse;
        double points, kill, bold;
        int levelComplete;
        double vomit;  // the new player's vomit timer
    } cases[] = {
        {"the crawling bodyguard pays nothing", "objPBodyguardBash", sprBodyguardDead, 0, 0, 0, 0, -1},
        {"the hobo: 1000 with the multiplier at 2, the level ends", "objPHoboBash", sprHoboBashed, 1000, 200, 800, 1,
         180},
    };
    for (const Case& c : cases) {
        // Both masks run the same count of presses because mask 2 shortens one of the pointer
        // ladders further down, and must not do so here.
        for (const bool mask2 : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (mask2 ? ", mask 2" : ""));
            room("");
            resetScore();
            global.done = 0;
            global.maskindex = mask2 ? 2 : 4;
            const ObjectType kind{findType(c.kind)};
            ASSERT_TRUE(kind.valid());
            auto* bash = static_cast<objPlayer*>(make(kind));
            // The count is read from the object itself, because it can differ from one to the
            // next: an `energie` of 1 to 4 gives 2 to 5 presses.
            const int presses = static_cast<int>(bash->energie) + 1;
            EXPECT_TRUE(presses >= 2 && presses <= 5) << presses;
            // Each round presses twice, but the second press falls while the blow is still playing
            // and must not count. With 3 presses needed, two rounds run here and the third blow is
            // struck below.
            for (int i = 0; i < presses - 1; ++i) {
                press(false, 1);
                press(false, 9);  // 11 steps after the blow: still playing, used up
                ASSERT_EQ(w().count(kind), 1);
            }
            // This press is written out instead of calling press(), because nothing may run after
            // its step: the reload below is 29 only if the new player has been drawn once.
            trigger(true);
            steps(1);
            trigger(false);
            ASSERT_EQ(w().count(kind), 0) << "the final press ends it in its own step";
            EXPECT_EQ(one<objDeadBody>()->sprite_index, c.corpse);
            ASSERT_EQ(pools().size(), 1u);
            EXPECT_NEAR(pools()[0]->x, 220, 1e-9);
            // The hobo's 1000 is made of 200 for the kill and 800 for boldness, which are checked
            // separately below.
            EXPECT_EQ(global.myscore, c.points);
            EXPECT_EQ(global.killscore, c.kill);
            EXPECT_EQ(global.boldscore, c.bold);
            if (c.points > 0) {
                EXPECT_EQ(one<objScore>()->text, scoreText(c.points));
            }
            EXPECT_TRUE(global.bonuslist.empty());
            EXPECT_EQ(count<objLevelComplete>(), c.levelComplete);
            EXPECT_EQ(global.done, c.levelComplete);
            const objPlayerMouse* p = player();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
            EXPECT_EQ(p->reload, 29) << "30, counted down once by his own draw";
            // An alarm of -1 is one that is not running.
            EXPECT_EQ(p->alarm[2], c.vomit);
        }
    }
}

TEST_F(BossFinishers, TheHoboWithTheBatTakesOnePressAndEndsFourteenStepsLater) {
    make(obj<objPHoboBlunt>());
    // The press takes one step and 12 follow, so the next step is the 13th after the press and the
    // one after it the 14th, where the finisher ends.
    press(false, 12);
    ASSERT_EQ(count<objPHoboBlunt>(), 1);
    EXPECT_EQ(global.done, 0);
    steps(1);
    ASSERT_EQ(count<objPHoboBlunt>(), 1) << "13 steps after the press";
    steps(1);
    ASSERT_EQ(count<objPHoboBlunt>(), 0);
    EXPECT_EQ(global.myscore, 1400);
    EXPECT_EQ(global.killscore, 600);
    EXPECT_TRUE(global.bonuslist.empty());
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objLevelComplete>(), 1);
    const objDeadBody* body = one<objDeadBody>();
    EXPECT_EQ(body->sprite_index, sprHoboGround);
    EXPECT_EQ(body->image_index, 3);
    const objPlayerMouse* p = player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprite_index, sprPWalkBat);
    // A reload of 10, less one for the draw in the step he was made.
    EXPECT_EQ(p->reload, 9);
    EXPECT_EQ(p->alarm[2], 160);
}

TEST_F(BossFinishers, ThePointerLaddersAnswerTheLeftPressAtAnyTimeAndNotTheTrigger) {
    struct Case {
        const char* why;
        const char* kind;
        bool mask2;
        int presses;
        SpriteId corpse;
        double corpseFrame;
        SpriteId walk;
        double points;
        bool levelDone;
    } cases[] = {
        {"the clubbed bodyguard", "objPBodyguardBlunt", false, 3, sprBodyguardBlunt, 12, sprPWalkBat, 1400, false},
        {"the bodyguard clubbed with mask 2 still takes three", "objPBodyguardBlunt", true, 3, sprBodyguardBlunt, 12,
         sprPWalkBat, 1400, false},
        {"the cleaver boss on the floor", "objPBashBoss2", false, 3, sprBoss2Dead, 0, sprPWalkUnarmed, 0, true},
        {"the pig-butcher's kill", "objPigButcherKill", false, 3, sprEBluntKill, 11, sprPigButcher, 1400, false},
        {"the pig-butcher's kill with mask 2", "objPigButcherKill", true, 1, sprEBluntKill, 11, sprPigButcher, 1400,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        room("");
        resetScore();
        global.done = 0;
        // Mask 2 cuts the pig-butcher's kill from three presses to one but leaves the bodyguard's
        // at three, so both are run with it.
        global.maskindex = c.mask2 ? 2 : 4;
        auto* door = w().create<objDoorH2>(300, 100);
        door->solid = true;
        const ObjectType kind{findType(c.kind)};
        ASSERT_TRUE(kind.valid());
        make(kind);
        // The pad trigger gets 20 steps to have an effect before the pointer is used. If it struck
        // a blow, `targetindex` would no longer be 0.
        press(false, 20);
        // The cast requires every kind in this table to derive from objLadderExecution.
        EXPECT_EQ(static_cast<objLadderExecution*>(w().nth(kind, 0))->targetindex, 0) << "the trigger strikes nothing";
        for (int i = 0; i < c.presses; ++i) {
            ASSERT_EQ(w().count(kind), 1) << "press " << i + 1;
            // Each press takes 15 steps with its rest. The check before it makes sure that the
            // finisher has not ended with fewer presses than the table says.
            press(true, 14);
        }
        // The last blow needs one step more than its press and rest, so a finisher of three
        // presses is gone 46 steps after the first of them.
        steps(1);
        ASSERT_EQ(w().count(kind), 0);
        const objDeadBody* body = one<objDeadBody>();
        EXPECT_EQ(body->sprite_index, c.corpse);
        EXPECT_EQ(body->image_index, c.corpseFrame);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->sprite_index, c.walk);
        EXPECT_EQ(global.myscore, c.points);
        EXPECT_EQ(global.bonuslist.size(), c.points > 0 ? 1u : 0u);
        EXPECT_EQ(global.done, c.levelDone ? 1 : 0);
        // The door stays shut unless the finisher ends the level, which in this table only the
        // cleaver boss's does.
        EXPECT_EQ(static_cast<bool>(door->solid), !c.levelDone);
    }
}

}  // namespace

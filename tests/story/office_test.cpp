// The phone company's top floor: the executive sees the biker, talks once when he is near and backs away;
// the cleaver kills him and shuts the cabins; the desk's hack calls the masked man, who locks the doors,
// talks, takes a club and charges; one cut drops him, the kick and the stamp end the floor.
#include "bosses/player_boss.hpp"
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "levels/doors.hpp"
#include "levels/elevator.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "story/office.hpp"
#include "tests/progression/menu_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Both tests start the floor's own room, place the biker by hand and step until the story reaches
// the state they want. until() carries them through the talks: it steps, notes the first row of an
// open box in lines, closes the box and then asks its condition. The first test follows the
// executive from his talk to his death. The second removes him, works the desk and takes the
// masked man through his states up to 6, so each block there depends on the one before it.
class Office : public menu_test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        global.xbox = 0;
        global.controller_connected = 0;
    }
    // Returns the number of frames taken, counted from 1, or -1 when the limit runs out, so a
    // result above 0 means success. The box is handled before done() is asked, which lets a
    // condition look at a line recorded in the same frame.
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
    // The biker's cleaver swing, `gap` px short of `target` and facing it.
    void swingAt(const Instance& target, double gap) {
        // The swing is set directly on the sprite, with image_speed 0 holding its frame while the
        // test steps. The biker stands to the left of the target, so dir 0, to the right, faces
        // it.
        objPlayer* p = one<objPlayer>();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(p, nullptr);
        p->x = target.x - gap;
        p->y = target.y;
        p->dir = 0;
        p->sprite_index = sprBoss2AttackCleaver;
        p->image_speed = 0;
    }
    std::vector<std::string> lines;
};

TEST_F(Office, TheExecutiveTalksOnceBacksAwayAndTheCleaverShutsTheCabins) {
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
    // The biker stands to the left, so backing away means a growing x. He gets no input and has to
    // stay where he is.
    const double away = ceo->x;
    steps(10);
    EXPECT_GT(ceo->x, away) << "he backs off";
    EXPECT_EQ(one<objPlayerBiker>()->x, before);
    EXPECT_EQ(lines.size(), 1u) << "once";
    for (objElevator* e : w().all<objElevator>()) EXPECT_EQ(e->valid, 1);
    swingAt(*ceo, 14);
    steps(2);
    EXPECT_EQ(count<objCEO>(), 0);
    ASSERT_EQ(count<objDeadBody>(), 1);
    EXPECT_EQ(one<objDeadBody>()->sprite_index, sprCeoDead);
    EXPECT_EQ(count<objPlayerBikerHouse>(), 1) << "he walks on with the cleaver away";
    for (objElevator* e : w().all<objElevator>()) EXPECT_EQ(e->valid, 0) << "shut until the desk is used";
}

TEST_F(Office, TheDeskCallsTheMaskedManWhoIsCutDownKickedAndStamped) {
    w().start(rmPhoneHomUpstairsBiker);
    steps(1);
    // With the executive gone his talk cannot come first, so lines.at(0) belongs to the desk's
    // scene.
    for (objCEO* c : w().all<objCEO>()) c->instance_destroy();
    objCeoTable* desk = one<objCeoTable>();
    ASSERT_NE(desk, nullptr);
    auto* b = w().create<objPlayerBikerHouse>(desk->x + 6, desk->y - 18);
    b->sprite_index = sprBoss2Walk;
    steps(2);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    // Released after one step so that the second try below is a new press and not the same one
    // held down.
    w().input().setMouse(MouseButton::Left, false);
    EXPECT_EQ(count<objPlayerBikerHack>(), 0) << "at x + 6 exactly: nothing";
    // The place to stand begins beyond desk->x + 6: exactly 6 does nothing, 12 starts the hack.
    b->x = desk->x + 12;
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    ASSERT_EQ(count<objPlayerBikerHack>(), 1);
    // The lower bound matters too: a boss who arrives within 110 frames fails the test, as does
    // one who has not come after 200.
    ASSERT_GT(until([&] { return one<objPlayerBoss>() != nullptr; }, 200), 110);
    EXPECT_EQ(lines.at(0), "EVERY CALL. EVERY MESSAGE.");
    objPlayerBoss* boss = one<objPlayerBoss>();
    EXPECT_EQ(global.maskindex, 0);
    EXPECT_TRUE(save().exists("tempsave.sav")) << "the fight's checkpoint";
    ASSERT_GT(until([&] { return boss->state >= 2; }, 300), 0);
    // all<objDoorV>() also returns the objDoorH doors, and only those are expected to lock.
    for (objDoorV* d : w().all<objDoorV>())
        if (d->isKind(obj<objDoorH>())) EXPECT_TRUE(d->solid) << "doors shut for the fight";
    EXPECT_EQ(lines.at(1), "THIS IS IT. BAY TELEPHONE.");
    ASSERT_GT(until([&] { return boss->state == 3; }, 300), 0) << "the club from the bag";
    EXPECT_EQ(one<objGolfBag>()->image_index, 1);
    EXPECT_EQ(boss->sprite_index, sprPWalkClub);
    ASSERT_NE(one<objPlayerBiker>(), nullptr);
    // Stops the charge so that he is still 20 px away when the cut is tested.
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
    // Puts the biker right on top of the kneeling man, since touching him is what starts the kick.
    standing->x = boss->x;
    standing->y = boss->y;
    ASSERT_GT(until([&] { return count<objPlayerBikerKick>() == 1; }, 5), 0) << "walking into him starts the kick";
    ASSERT_GT(until([&] { return global.done == 1; }, 400), 0);
    // The boss is not destroyed at the end but stays in the room in state 6, so the pointer taken
    // when he appeared still serves here.
    EXPECT_EQ(boss->state, 6);
    EXPECT_EQ(boss->sprite_index, sprPStomped);
    EXPECT_EQ(count<objLevelComplete>(), 1);
    EXPECT_EQ(count<objPlayerBikerKick>(), 0);
    EXPECT_EQ(count<objPlayerBiker>(), 1);
    for (objElevator* e : w().all<objElevator>()) EXPECT_EQ(e->valid, 1);
    for (objDoorV* d : w().all<objDoorV>())
        if (d->isKind(obj<objDoorH>())) EXPECT_FALSE(d->solid);
}

}  // namespace

/*
 * Checks which weapons lie on the floor and with how many rounds: random rolls, fixed placements,
 * drops, and the cases and bags that hand one out. A weapon rolls its frame as it is spawned, from
 * the unlocks and the mask held in globals, so a test sets those first and spawns afterwards.
 * roll() gathers many such spawns into a map from frame to the round counts seen with it.
 */
#include <map>
#include <set>

#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class FloorWeapons : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        room("");
    }
    // The frames (and their rounds) of many freshly rolled floor weapons.
    std::map<int, std::set<double>> roll(int n) {
        std::map<int, std::set<double>> seen;
        for (int k = 0; k < n; ++k) {
            auto* w = spawn<objWeapon>(50, 50);
            seen[static_cast<int>(w->image_index)].insert(w->ammo);
            // Removed at once, so that hundreds of rolled weapons do not pile up in the room.
            w->instance_destroy();
        }
        return seen;
    }
};

TEST_F(FloorWeapons, TheRollCoversWhatIsUnlockedAndNeverTheRest) {
    auto locked = roll(700);
    // The size is checked before the lookups below, because operator[] on a map adds an empty
    // entry for a frame that was not rolled.
    EXPECT_EQ(locked.size(), 7u);
    for (auto& [f, rounds] : locked) EXPECT_LE(f, 6);
    EXPECT_EQ(locked[0], std::set<double>{24});
    EXPECT_EQ(locked[1], std::set<double>{6});
    EXPECT_EQ(locked[6], std::set<double>{2});
    EXPECT_EQ(locked[2], std::set<double>{0});

    // Sets all 16 unlock flags; the 700 rolls above were made with the flags as SetUp left them.
    global.newgun.assign(16, 1);
    auto open = roll(3000);
    // count() looks a frame up without adding it to the map.
    for (int never : {13, 14, 16, 17, 20, 21, 22, 23, 24, 25, 26, 34}) EXPECT_EQ(open.count(never), 0u) << never;
    for (int unlocked : {7, 8, 9, 10, 11, 12, 15, 18, 19, 27, 30, 33}) EXPECT_EQ(open.count(unlocked), 1u) << unlocked;
    EXPECT_EQ(open[12], std::set<double>{32});
    EXPECT_EQ(open[10], std::set<double>{6});
}

TEST_F(FloorWeapons, MasksThatArmEveryFloorAlike) {
    // The rounds are pooled over the frames of a mask: mask 3 gives guns with 24, 6 or 2 rounds,
    // mask 17 only weapons with 0.
    struct Row {
        double mask;
        std::set<int> frames;
        std::set<double> rounds;
    } rows[] = {{3, {0, 1, 6}, {24, 6, 2}}, {17, {2, 3, 4, 5}, {0}}};
    for (const Row& r : rows) {
        // Must come before roll(), since the mask acts at the moment a weapon is spawned.
        global.maskindex = r.mask;
        std::set<int> frames;
        std::set<double> rounds;
        for (auto& [f, a] : roll(300)) {
            frames.insert(f);
            rounds.insert(a.begin(), a.end());
        }
        EXPECT_EQ(frames, r.frames) << "mask " << r.mask;
        EXPECT_EQ(rounds, r.rounds) << "mask " << r.mask;
    }
}

// A placed fixed weapon keeps its frame and carries that weapon's rounds.
TEST_F(FloorWeapons, APlacedFixedWeaponKeepsItsFrame) {
    room("at 40 40 objSpecificWeapon image_index=12\n");
    auto* w = one<objSpecificWeapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->image_index, 12);
    EXPECT_EQ(w->ammo, 32);
    steps(30);
    EXPECT_EQ(w->image_index, 12);
}

TEST_F(FloorWeapons, AfterALoadOnlyWeaponsStillHoldingTheirOwnRollRollAgain) {
    auto* rolled = spawn<objWeapon>(10, 10);
    auto* dropped = placeFloorWeapon(20, 20, 25, 7);
    auto* fixed = spawn<objSpecificWeapon>(30, 30);
    fixed->image_index = 12;
    fixed->ammo = 5;
    // Taken before the reroll, after which the pointer to the rolled weapon is no longer good.
    const Id rolledId = rolled->id, droppedId = dropped->id, fixedId = fixed->id;
    scrRerollFloorWeapons();
    steps(1);
    EXPECT_FALSE(w().exists(rolledId));
    // The new roll, the dropped weapon and the fixed one: objSpecificWeapon counts as an objWeapon
    // too.
    EXPECT_EQ(count<objWeapon>(), 3);
    ASSERT_TRUE(w().exists(droppedId));
    // Frame 25 never comes out of a roll, so finding it again proves that the dropped weapon was
    // left alone.
    EXPECT_EQ(dropped->image_index, 25);
    EXPECT_EQ(dropped->ammo, 7);
    ASSERT_TRUE(w().exists(fixedId));
    EXPECT_EQ(fixed->image_index, 12);
    EXPECT_EQ(fixed->ammo, 5);
}

TEST_F(FloorWeapons, AFireAxeCaseGivesOneAxe) {
    room("at 100 100 objFireAxe\n");
    auto* p = spawn<objPlayerMouse>(96, 100);
    steps(1);
    EXPECT_EQ(one<objFireAxe>()->image_index, 1);
    ASSERT_EQ(count<objWeapon>(), 1);
    EXPECT_EQ(one<objWeapon>()->image_index, 15);
    // The axe appears at the player's x of 96, not at the case's 100.
    EXPECT_EQ(one<objWeapon>()->x, 96);
    // Leaves the case for a step and returns, so that a second visit is tried as well as a long
    // stay.
    p->x = 300;
    steps(1);
    p->x = 96;
    steps(5);
    EXPECT_EQ(count<objWeapon>(), 1);
}

TEST_F(FloorWeapons, AHeldTriggerTakesOneClubAndOnlyFromTheBagItWasPulledAt) {
    room("at 100 100 objGolfBag\nat 200 100 objGolfBag\n");
    // With this on, mobile_touch_throw is read as the controller's trigger.
    global.xbox = 1;
    auto* first = w().nth(obj<objGolfBag>(), 0);
    auto* second = w().nth(obj<objGolfBag>(), 1);
    auto* p = spawn<objPlayerMouse>(100, 100);
    global.mobile_touch_throw = 1;  // the left trigger held
    steps(1);
    EXPECT_EQ(p->sprite_index, sprPWalkClub);
    EXPECT_EQ(first->image_index, 1);
    // Empty hands again, with the trigger still held: only the used-up pull can now keep the
    // second bag from giving a club.
    p->sprite_index = sprPWalkUnarmed;
    p->x = 200;
    steps(3);
    EXPECT_EQ(second->image_index, 0) << "the pull was used up at the first bag";
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
    global.mobile_touch_throw = 0;
    // A step has to run with the trigger released, or the next press would count as the same pull.
    steps(1);
    global.mobile_touch_throw = 1;
    steps(1);
    EXPECT_EQ(second->image_index, 1);
    EXPECT_EQ(p->sprite_index, sprPWalkClub);
}

}  // namespace

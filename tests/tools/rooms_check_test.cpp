/*
 * Runs the room checker on the game's data in two ways: over the room order as it stands, where no
 * problem may turn up, and over six fixture rooms, where a fixed list of problems must. Both tests
 * fill an Options, call rooms::check and read the checked rooms and the problems from its Report.
 * A failing expectation prints the whole problem list, so the cause shows without running the
 * checker by hand.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/rooms/checker.hpp"

namespace {

std::string listed(const std::vector<rooms::Problem>& problems) {
    std::string s;
    for (const auto& p : problems) s += "  " + p.room + ": " + p.what + "\n";
    return s;
}

TEST(RoomsCheck, EveryLaidOutRoomOfTheOrderPasses) {
    rooms::Options o;
    o.dataDir = VELMORA_DATA_DIR;
    const rooms::Report r = rooms::check(o);
    // An empty problem list would also come from a run that checked no rooms, so the count has to
    // pass 10 first.
    EXPECT_GT(r.checked.size(), 10u);
    EXPECT_TRUE(r.problems.empty()) << listed(r.problems);
}

// One fixture room for each way a room can go wrong, each problem named with its room and instance.
TEST(RoomsCheck, EachRuleCatchesItsFixture) {
    const std::vector<std::string> fixtures = {"rmApartment1Upstairs", "rmHouse1Downstairs", "rmHouse1Upstairs",
                                               "rmAlley", "rmTrailer", "rmSequence2Downstairs"};
    rooms::Options o;
    o.dataDir = VELMORA_DATA_DIR;
    o.overrides = std::string(VELMORA_TESTS_DIR) + "/tools/data/rooms_check";
    o.only = fixtures;
    const rooms::Report r = rooms::check(o);
    // Each text is a fragment of the message: "objToken at (216,88) cannot be reached" still
    // matches if the message goes on to name the start.
    const struct {
        const char* room;
        const char* what;
    } expected[] = {
        {"rmApartment1Upstairs", "loads with a message: rmApartment1Upstairs:3:"},
        {"rmHouse1Downstairs",
         "objTransitioner at (256,24) leads to rmHouse1Upstairs walking down; the road leaves here to "
         "rmHouse1Upstairs walking up"},
        {"rmHouse1Downstairs", "no exit leads to rmHouse1Upstairs walking up"},
        {"rmHouse1Upstairs", "no exit leads to rmHouse1Downstairs walking down"},
        {"rmHouse1Upstairs", "objEnemyMelee at (216,72) cannot be reached from the player's start (48,40)"},
        {"rmHouse1Upstairs", "objToken at (216,88) cannot be reached"},
        {"rmHouse1Upstairs", "objSecretMask at (232,104) cannot be reached"},
        {"rmAlley", "objTransitioner at (300,120) is an exit in a room the road leaves by no exit"},
        {"rmAlley", "objEnemyMelee at (164,164) stands inside objWallHeavyH at (160,160)"},
        {"rmTrailer", "has hostiles or pick-ups but no player start"},
        {"rmSequence2Downstairs", "no exit leads to rmSequence2 walking right"},
    };
    // Catches a fixture that was skipped or a room checked beyond the six.
    EXPECT_EQ(r.checked.size(), fixtures.size());
    for (const auto& e : expected) {
        // The room must match exactly, the text anywhere in the message, and the order of the
        // problems does not matter.
        const bool found = std::any_of(r.problems.begin(), r.problems.end(), [&](const rooms::Problem& p) {
            return p.room == e.room && p.what.find(e.what) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.room << ": " << e.what << "\nwas not reported; the checker said:\n"
                           << listed(r.problems);
    }
    // The man outside the closet and the one behind the locked door are reachable: nothing else is reported.
    EXPECT_EQ(r.problems.size(), std::size(expected)) << listed(r.problems);
}

}  // namespace

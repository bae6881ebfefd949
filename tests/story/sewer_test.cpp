// The storm sewer under the house on North West 14th St: its man speaks to a player who comes near, dies
// when the talk is over, and only then does the ladder take the player back up to the house.
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "player/scripted_actions.hpp"
#include "story/crocodile_man.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Sewer : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        // Climbed down from a house that is done: the room's code takes the flag back to 0.
        global.done = 1;
        w().start(rmSecretSewer);
        steps(2);
    }
    objCrocodileMan* man() { return one<objCrocodileMan>(); }
    objPlayerMouseHouse* player() { return one<objPlayerMouseHouse>(); }
    void stand(double x, double y) {
        ASSERT_TRUE(player());
        player()->x = x;
        player()->y = y;
    }
    objPhoneConversation* box() { return one<objPhoneConversation>(); }
};

TEST_F(Sewer, TheManSpeaksOnceWithinReachAndDiesOnlyWhenHeardOut) {
    ASSERT_TRUE(man());
    EXPECT_EQ(global.done, 0) << "the sewer starts undone";
    stand(man()->x + 41, man()->y);
    steps(3);
    EXPECT_FALSE(box()) << "41 px is too far";
    stand(man()->x + 39, man()->y);
    steps(1);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->sprite, sprCrocodileFace);
    EXPECT_EQ(man()->smirked, 1);
    EXPECT_EQ(player()->active, 1) << "the player is not held";
    // While he talks his mouth moves through frames 1 and 2 and the flag stays down.
    steps(40);
    EXPECT_EQ(global.done, 0);
    EXPECT_GE(man()->image_index, 1);
    EXPECT_LE(man()->image_index, 2.33);
    box()->close();
    steps(1);
    EXPECT_EQ(man()->sprite_index, sprCrocodileManDie);
    EXPECT_EQ(global.done, 1);
    steps(30);
    EXPECT_EQ(man()->image_index, 4) << "he slumps to his last frame and stays there";
    // Held at 1: nothing in the room takes it back while he lies there.
    global.done = 0;
    steps(1);
    EXPECT_EQ(global.done, 1);
    EXPECT_FALSE(box()) << "he speaks once";
}

TEST_F(Sewer, TheLadderWaitsForTheMansDeath) {
    objLadder* ladder = one<objLadder>();
    ASSERT_TRUE(ladder);
    stand(ladder->x - 8, ladder->y);
    steps(3);
    EXPECT_EQ(count<objPlayerClimbUp>(), 0) << "shut while the man lives";
    global.done = 1;
    steps(1);
    EXPECT_EQ(count<objPlayerClimbUp>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    for (int i = 0; i < 400 && w().room() == rmSecretSewer; ++i) steps(1);
    EXPECT_EQ(w().room(), rmHouse2Downstairs);
}

}  // namespace

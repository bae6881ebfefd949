// The second character's bar, from its start as the chapter select or the date card enters it: his lines,
// the push, the bartender's slide, mask and talk, then the biker on his feet and the bike to ride.
#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "player/biker.hpp"
#include "story/bar_scene.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class Bar : public TestWorld {
protected:
    // Runs until `done` holds, closing each conversation as it opens; the frames it took, or -1.
    template <class F>
    int until(F done, int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (auto* box = one<objPhoneConversation>()) {
                ++talks;
                box->close();
            }
            if (done()) return f;
        }
        return -1;
    }
    int talks = 0;
};

TEST_F(Bar, HeShakesHimPushesHimAwayAndTheBartenderTalksBeforeTheBikerCanWalk) {
    global.localiz = interfaceTable("en").texts;
    w().start(rmMCBar);
    ASSERT_NE(one<objMCBartender>(), nullptr);
    EXPECT_EQ(one<objMCBartender>()->sprite_index, sprMCShakePig);
    EXPECT_EQ(count<objPlayer>(), 0) << "the scene holds the biker";
    ASSERT_GT(until([&] { return talks == 1; }, 120), 55) << "his lines at frame 60";
    ASSERT_GT(until([&] { return one<objBartender>() != nullptr; }, 60), 0);
    objBartender* b = one<objBartender>();
    const double from = b->x;
    EXPECT_DOUBLE_EQ(double(b->hspeed), 3 - 0.1) << "pushed off at 3, less a frame of friction";
    ASSERT_GT(until([&] { return count<objMaskDrop>() == 1; }, 60), 0);
    EXPECT_LT(double(b->speed), 2);
    EXPECT_EQ(one<objMaskDrop>()->image_index, 3);
    EXPECT_EQ(b->image_index, 1);
    EXPECT_EQ(count<objPlayer>(), 0) << "not before the bartender has spoken";
    ASSERT_GT(until([&] { return one<objPlayerBikerHouse>() != nullptr; }, 200), 0);
    EXPECT_EQ(talks, 2);
    EXPECT_EQ(b->talked, 1);
    EXPECT_EQ(b->image_index, 3);
    EXPECT_GT(b->x, from + 30) << "he slid off across the floor";
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objMCBartender>(), 0);
    EXPECT_EQ(one<objPlayerBikerHouse>()->active, 1);
}

}  // namespace

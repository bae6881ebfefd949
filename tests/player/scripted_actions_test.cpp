#include "player/scripted_actions.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class ScriptedActions : public vm::test::TestWorld {};

// Being sick takes 250 steps and ends in a bare-faced player holding nothing, by a puddle.
TEST_F(ScriptedActions, BeingSickEndsBareFacedAndEmptyHanded) {
    load("rmActionTest", "size 320 320\nat 100 100 objPVomit image_angle=45\n");
    global.maskon = 1;
    steps(249);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(count<objPlayer>(), 1);  // still the player meanwhile
    steps(2);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->maskon, 0);
    EXPECT_EQ(global.maskon, 0);
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(count<objVomit>(), 1);
}

}  // namespace

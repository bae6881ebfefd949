// The noodle shop's cook: the kitchen door opens once nobody is left standing, the rider walking into the
// back corner leaves the fight for his story self, and walking into the cook plays the grab, two lines with
// a pause between, and lets the cook go, which completes the level.
//
// The tests use small rooms named rmNoodleShop (the conversation lookup goes by the room's name) holding
// only what the scene needs.
#include <string>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "story/noodle_shop.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class NoodleShop : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    void fresh() {
        resetGameState();
        make();
    }
    // The cook at (580, 420) in his corner, the kitchen door locked, and `more` placed after them.
    void shop(const std::string& more) {
        load("rmNoodleShop", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffector\n"
                             "at 456 300 objDoorV solid=1\nat 580 420 objSushiGuy image_angle=135\n" + more);
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
};

TEST_F(NoodleShop, TheKitchenDoorOpensOnTheFirstStepWithNobodyLeftStanding) {
    struct Case {
        const char* who;
        bool opens;
    };
    for (const Case c : {Case{"at 100 100 objEnemyMelee\n", false}, Case{"", true}}) {
        fresh();
        shop(std::string("at 60 60 objPlayerBiker\n") + c.who);
        steps(1);
        EXPECT_EQ(one<objDoorV>()->solid, !c.opens) << c.who;
    }
    // A man knocked down and still lying keeps it shut; the step after he is gone it opens.
    fresh();
    shop("at 60 60 objPlayerBiker\n");
    auto* down = w().create<objKnockedOut>(100, 100);
    one<objDoorV>()->solid = true;
    steps(3);
    EXPECT_TRUE(one<objDoorV>()->solid);
    down->instance_destroy();
    steps(1);
    EXPECT_FALSE(one<objDoorV>()->solid);
    // With no player at all (he lies dead), the cook still opens it and does nothing else.
    fresh();
    shop("");
    steps(1);
    EXPECT_FALSE(one<objDoorV>()->solid);
    EXPECT_EQ(one<objSushiGuy>()->sprite_index, sprSushiGuyShake);
}

TEST_F(NoodleShop, TheCornerTakesTheRiderOutOfTheFightOnlyBeyondItsEdges) {
    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case c : {Case{457, 400, true}, Case{456, 400, false}, Case{520, 352, false}, Case{520, 353, true}}) {
        fresh();
        shop("at " + std::to_string(c.x) + " " + std::to_string(c.y) + " objPlayerBiker\n");
        global.done = 0;
        steps(1);
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        ASSERT_EQ(count<objPlayerBikerHouse>() == 1, c.inside) << at;
        EXPECT_EQ(count<objPlayerBiker>(), 1) << at << ": one rider, whichever self";
        auto* fx = one<objEffector>();
        ASSERT_NE(fx, nullptr) << at;
        EXPECT_EQ(fx->is<objEffectorHouse>(), c.inside) << at;
        EXPECT_EQ(count<objEffector>(), 1) << at;
        EXPECT_EQ(one<objSushiGuy>()->sprite_index, c.inside ? sprSushiGuy : sprSushiGuyShake) << at;
        if (!c.inside) continue;
        EXPECT_EQ(fx->leveltitle, "") << "no street title again";
        EXPECT_EQ(fx->amount, 180) << "no fade-in";
        EXPECT_LT(fx->blackx, 2) << "the letterbox grows in from nothing";
    }
}

TEST_F(NoodleShop, TheCookTurnsToTheRiderOnlyWhileHeIsInTheCorner) {
    shop("at 500 420 objPlayerBiker\n");
    steps(1);
    auto* cook = one<objSushiGuy>();
    auto* rider = one<objPlayerBikerHouse>();
    ASSERT_NE(rider, nullptr);
    rider->active = 0;
    steps(3);
    // From 135 toward the rider, straight to his left, by at most 10 a step; his hands open by 0.2 a step.
    EXPECT_NEAR(cook->image_angle, 175, 1e-9);
    EXPECT_NEAR(cook->image_index, 0.8, 1e-9);
    steps(20);
    EXPECT_NEAR(cook->image_angle, 180, 1e-9);
    EXPECT_NEAR(cook->image_index, 3.0, 1e-9) << "he stops at his last frame";
    rider->x = 400;
    rider->y = 200;
    cook->image_angle = 170;
    steps(5);
    EXPECT_EQ(cook->image_angle, 170) << "outside the corner he keeps his facing";
    EXPECT_EQ(cook->image_index, 3.0);
}

TEST_F(NoodleShop, WalkingIntoTheCookPlaysTheGrabAndLetsHimGo) {
    shop("at 500 440 objPlayerBiker\n");
    steps(1);
    auto* rider = one<objPlayerBikerHouse>();
    ASSERT_NE(rider, nullptr);
    rider->x = 572;
    rider->y = 420;
    steps(1);
    ASSERT_EQ(count<objSushiGuy>(), 0);
    ASSERT_EQ(count<objPlayerBiker>(), 0) << "the grab holds both";
    auto* grab = one<objBikerSushi>();
    ASSERT_NE(grab, nullptr);
    EXPECT_NEAR(grab->x, 576, 1e-9);
    EXPECT_NEAR(grab->image_angle, 0, 1e-9) << "from the rider to the cook";
    steps(58);
    EXPECT_EQ(one<objPhoneConversation>(), nullptr);
    steps(2);
    auto* box = one<objPhoneConversation>();
    ASSERT_NE(box, nullptr) << "the first line 60 frames after the grab";
    EXPECT_EQ(box->sprite, sprBiker);
    closeTalk();
    steps(29);
    EXPECT_EQ(one<objPhoneConversation>(), nullptr) << "a pause of 30 frames";
    steps(2);
    box = one<objPhoneConversation>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->sprite, sprSushiGuyFace);
    EXPECT_EQ(global.done, 0);
    closeTalk();
    EXPECT_EQ(count<objBikerSushi>(), 0);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objLevelComplete>(), 1);
    auto* cook = one<objSushiGuy>();
    rider = one<objPlayerBikerHouse>();
    ASSERT_NE(cook, nullptr);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(cook->on, 0);
    EXPECT_NEAR(cook->x, 588, 1e-9) << "12 px on from the grab, the way he was held";
    EXPECT_NEAR(cook->image_angle, -180, 1e-9) << "facing where the rider stood";
    EXPECT_EQ(cook->sprite_index, sprSushiGuy);
    EXPECT_EQ(cook->image_index, 3);
    // The cook left lying reacts to nothing: the rider walks into him and nothing happens.
    rider->x = cook->x;
    steps(30);
    EXPECT_EQ(count<objBikerSushi>(), 0);
    EXPECT_EQ(count<objSushiGuy>(), 1);
    EXPECT_EQ(one<objSushiGuy>()->image_angle, cook->image_angle);
}

}  // namespace

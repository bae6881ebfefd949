// The ambush at home: the gunman holds a man he sees close, talks, takes up the gun and shoots him dead;
// every restart then leads on to the last dream with the body where it fell, and none reloads the room.
#include <string>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "engine/input.hpp"
#include "player/player.hpp"
#include "story/ambush.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class Ambush : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    void room(const std::string& extra) {
        load("rmSequence12b", "size 480 352\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHouse\n"
                              "at 200 200 objAssassinSitUzi\n" + extra);
    }
    bool talking() { return count<objPhoneConversation>() > 0; }
    void readThrough() {
        for (int i = 0; i < 200 && talking(); ++i) {
            w().input().setMouse(MouseButton::Left, true);
            steps(1);
            w().input().setMouse(MouseButton::Left, false);
            steps(1);
        }
    }
    objAssassinSitUzi* gunman() { return one<objAssassinSitUzi>(); }
    objEffectorHouse* fx() { return one<objEffectorHouse>(); }
};

TEST_F(Ambush, TheGunmanHoldsAManHeSeesClose) {
    struct Case {
        const char* what;
        double manY;
        std::string between;
        bool holds;
    };
    const Case cases[] = {
        {"in the open, close", 290, "", true},
        {"in the open, too far", 310, "", false},
        {"behind a wall", 290, "at 160 240 objWallHeavyH image_xscale=5\n", false},
    };
    for (const Case& c : cases) {
        resetGameState();
        make();
        room(c.between + "at 200 " + std::to_string(c.manY) + " objPlayerMouseHouse\n");
        steps(2);
        EXPECT_EQ(talking(), c.holds) << c.what;
        EXPECT_EQ(gunman()->state, c.holds ? 1 : 0) << c.what;
        EXPECT_EQ(one<objPlayerMouseHouse>()->active, c.holds ? 0 : 1) << c.what;
    }
}

// After the talk the gun comes up; the first shot comes 40 frames later and the man cannot get away. Once
// he lies dead the restart prompt slides up over 72 frames.
TEST_F(Ambush, AfterTheTalkHeShootsTheHeldManDeadAndThePromptRises) {
    room("at 200 280 objPlayerMouseHouse\n");
    steps(2);
    ASSERT_TRUE(talking());
    for (auto* box : w().all<objPhoneConversation>()) box->instance_destroy();
    for (int i = 0; i < 5 && gunman()->state != 2; ++i) steps(1);
    ASSERT_EQ(gunman()->state, 2);
    ASSERT_EQ(gunman()->wait, 40) << "the gun comes up on the frame the talk is gone";
    steps(40);
    EXPECT_EQ(count<objBullet>(), 0) << "no shot before the 40 frames are up";
    steps(1);
    EXPECT_EQ(count<objBullet>(), 1);
    for (int i = 0; i < 300 && one<objPlayer>(); ++i) steps(1);
    ASSERT_FALSE(one<objPlayer>()) << "the held man is shot dead";
    ASSERT_TRUE(one<objPlayerDead>());
    EXPECT_EQ(one<objPlayerDead>()->sprite_index, sprPBackMachinegun);
    const double start = fx()->ammoy;
    EXPECT_LT(start, 40);
    steps(80);
    EXPECT_EQ(fx()->ammoy, 40);
}

// Every way of restarting leads on to the dream with the body's place, once; the room controller's own
// restart, which would reload the checkpoint, stands aside.
TEST_F(Ambush, EveryRestartLeadsOnToTheDreamOnce) {
    struct Case {
        const char* what;
        bool pad;
        int key;
        PadButton button;
    };
    const Case cases[] = {
        {"the R key", false, kRestartKey, PadButton::Count},
        {"the bound restart key", false, 'T', PadButton::Count},
        {"Start", true, 0, PadButton::Start},
        {"A", true, 0, PadButton::A},
    };
    for (const Case& c : cases) {
        resetGameState();
        make();
        global.xbox = c.pad ? 1 : 0;
        global.controller_connected = c.pad ? 1 : 0;
        global.restartkey = "T";
        room("");
        steps(40);  // faded in
        auto* body = w().create<objPlayerDead>(210, 300);
        body->image_angle = 250;
        body->speed = 0;
        const auto press = [&](bool down) {
            if (c.pad) w().input().setPadButton(0, c.button, down);
            else w().input().setKey(c.key, down);
        };
        press(true);
        steps(1);
        press(false);
        ASSERT_EQ(fx()->fade, 1) << c.what;
        EXPECT_EQ(fx()->next, 1) << c.what << ": no reload";
        EXPECT_EQ(fx()->nextroom, rmSequence12c) << c.what;
        EXPECT_EQ(fx()->song, "Argentel.mp3") << c.what;
        EXPECT_EQ(global.playerx, body->x) << c.what;
        EXPECT_EQ(global.playery, body->y) << c.what;
        EXPECT_EQ(global.playerangle, 250) << c.what;
        global.playerx = -1;
        press(true);
        steps(1);
        press(false);
        EXPECT_EQ(global.playerx, -1) << c.what << ": a second press during the fade does nothing";
    }
    global.playerx = 210;
    steps(60);
    ASSERT_EQ(w().room(), rmSequence12c);
}

TEST_F(Ambush, TheWomanSpeaksOnceToAManWhoComesCloseAndDoesNotHoldHim) {
    room("at 100 300 objGirlfriendDead\nat 100 330 objPlayerMouseHouse\n");
    steps(2);
    EXPECT_FALSE(talking()) << "30 px away";
    one<objPlayerMouseHouse>()->y = 315;
    steps(2);
    ASSERT_TRUE(talking());
    EXPECT_EQ(one<objGirlfriendDead>()->smirked, 1);
    EXPECT_EQ(one<objPlayerMouseHouse>()->active, 1);
    readThrough();
    steps(2);
    EXPECT_FALSE(talking()) << "her page opens once";
}

}  // namespace

namespace {

using namespace vm;

// The street is entered first with nobody carried in (from the part title), so it places the man; walked back
// down to it from the flat, it is the man carried down who stands there, alone.
class HomeStairs : public vm::test::TestWorld {};

TEST_F(HomeStairs, UpToTheFlatAndBackDownLeavesOneMan) {
    resetGameState();
    w().start(rmSequence12bDownstairs);
    steps(2);
    ASSERT_EQ(count<objPlayer>(), 1);
    const auto walkInto = [&](RoomId to, double x, double y) {
        for (int i = 0; i < 200 && w().room() != to; ++i) {
            if (objPlayer* p = one<objPlayer>()) {
                p->x = x;
                p->y = y;
            }
            steps(1);
        }
        ASSERT_EQ(w().room(), to);
    };
    walkInto(rmSequence12b, -40, 296);
    steps(60);
    EXPECT_EQ(count<objPlayer>(), 1);
    walkInto(rmSequence12bDownstairs, -4, 296);
    steps(60);
    EXPECT_EQ(count<objPlayer>(), 1) << "the man carried down, and no second one placed for the street";
    resetGameState();
}

}  // namespace

// The alley: the package into the dumpster, the hobo's talk and the fight that follows, and the checkpoint
// that brings a death back to his talk.
#include <string>

#include "core/globals.hpp"
#include "controls/controls.hpp"
#include "core/room_controller.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "story/alley.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;


// The alley itself, from the car's arrival.
class Alley : public TestWorld {
protected:
    objPlayer* player() { return w().first<objPlayer>(); }
    // Aims the pointer-path player at (tx, ty): his facing follows the pointer.
    void aim(double tx, double ty) {
        global.mousex = tx;
        global.mousey = ty;
        w().input().mouseRoomX = tx;
        w().input().mouseRoomY = ty;
        if (objPlayer* p = player()) p->dir = point_direction(p->x, p->y, tx, ty);
    }
    void standAt(double x, double y) {
        objPlayer* p = player();
        p->x = p->xprevious = x;
        p->y = p->yprevious = y;
    }
    void clickHeld(int frames) {
        w().input().setMouse(MouseButton::Left, true);
        steps(frames);
        w().input().setMouse(MouseButton::Left, false);
        steps(1);
    }
    // Into the alley, faded in, standing below the dumpster's left half facing it.
    objDumpster* atTheDumpster(double dx = 20, bool pad = false) {
        global.xbox = pad ? 1 : 0;
        w().start(rmAlley);
        // The yard's men stay out of it: these tests are about the dumpster and the hobo.
        for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
        steps(40);
        auto* d = one<objDumpster>();
        standAt(d->x + dx, d->y + 48);
        aim(d->x + dx, d->y);
        return d;
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
};

TEST_F(Alley, TheRoomHoldsTheDumpsterTheCarriedPackageAndItsHostiles) {
    w().start(rmAlley);
    ASSERT_EQ(count<objDumpster>(), 1);
    ASSERT_TRUE(player());
    EXPECT_TRUE(player()->is<objPlayerMouse>());
    EXPECT_EQ(player()->sprite_index, sprPWalkBag);
    EXPECT_GE(count<objEnemy>(), 3);
    EXPECT_EQ(count<objHorBarrier>(), 3);
    EXPECT_EQ(count<objHobo>(), 0);
    steps(2);
    EXPECT_FALSE(player()->persistent);
    EXPECT_TRUE(save().exists("tempsave.sav"));  // the alley before the drop
}

TEST_F(Alley, TheDropNeedsThePlayerLeftOfTheLineAndFacingTheDumpster) {
    struct Case {
        const char* what;
        double dx, dy, aimDx, aimDy;
        bool drops;
    };
    const Case cases[] = {
        {"below the left half, facing it", 20, 48, 20, 0, true},
        {"right of the line", 44, 48, 44, 0, false},
        {"facing away", 20, 48, 20, 200, false},
        {"too far below", 20, 66, 20, 0, false},
    };
    for (const Case& c : cases) {
        make();
        objDumpster* d = atTheDumpster();
        standAt(d->x + c.dx, d->y + c.dy);
        aim(d->x + c.aimDx, d->y + c.aimDy);
        clickHeld(1);
        EXPECT_EQ(d->on, c.drops ? 1 : 0) << c.what;
        EXPECT_EQ(count<objHobo>(), c.drops ? 1 : 0) << c.what;
    }
}

TEST_F(Alley, TheDropOpensTheLidAndTheHoboTalksOnceWithTheFightTrackThenFights) {
    objDumpster* d = atTheDumpster();
    clickHeld(1);
    ASSERT_EQ(d->on, 1);
    EXPECT_EQ(player()->sprite_index, sprPLeaveBag);
    auto* h = one<objHobo>();
    ASSERT_TRUE(h);
    // Made at (52, 304); his first step has already moved him a little.
    EXPECT_NEAR(h->x, 52, 3);
    EXPECT_NEAR(h->y, 304, 3);
    // His first frame: the talk, the story player, the checkpoint.
    EXPECT_EQ(h->state, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    EXPECT_EQ(count<objEffectorHouse>(), 1) << "the story controller shows the talk";
    EXPECT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(global.maskon, 1);
    EXPECT_EQ(global.maskload, 0);
    steps(15);
    EXPECT_EQ(d->image_index, 3);  // the lid is open
    d->use(false);
    EXPECT_EQ(count<objHobo>(), 1) << "a second drop does nothing";

    closeTalk();
    EXPECT_EQ(h->state, 2);
    ASSERT_EQ(count<objPlayerMouse>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    EXPECT_EQ(player()->sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(player()->maskon, 1);
    EXPECT_EQ(count<objEffectorHouse>(), 0) << "the gameplay controller is back for the fight";
    ASSERT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(one<objEffector>()->amount, 180);
    steps(120);
    EXPECT_EQ(count<objPhoneConversation>(), 0) << "he talks once";
}

TEST_F(Alley, ThePadsDropBringsTheHoboThreeFramesLater) {
    objDumpster* d = atTheDumpster(20, true);
    w().input().setPadAxis(0, PadAxis::TriggerRight, 1);
    steps(1);
    w().input().setPadAxis(0, PadAxis::TriggerRight, 0);
    EXPECT_EQ(d->on, 1);
    EXPECT_EQ(count<objHobo>(), 0);
    steps(2);
    EXPECT_EQ(count<objHobo>(), 0);
    steps(1);
    EXPECT_EQ(count<objHobo>(), 1);
}

TEST_F(Alley, TheRoomClosesWithThePackageInAndTheYardClearWhateverBecameOfTheHobo) {
    objDumpster* d = atTheDumpster();
    EXPECT_EQ(global.done, 0) << "the yard is clear but the package is still carried";
    clickHeld(1);
    closeTalk();
    steps(2);
    EXPECT_EQ(d->on, 1);
    EXPECT_EQ(count<objHobo>(), 1);
    EXPECT_EQ(global.done, 1);
}

TEST_F(Alley, ADeathInTheFightReloadsTheHobosTalkWithItsBoxOpen) {
    atTheDumpster();
    clickHeld(1);
    steps(5);  // the checkpoint's records are written four frames after it is taken
    closeTalk();
    auto* h = one<objHobo>();
    ASSERT_EQ(h->state, 2);
    global.device_used_figers = {1, 0, 1, 0};
    global.my_id = h->id;
    scrPlayerDieMelee(*h);
    steps(1);
    ASSERT_EQ(count<objPlayer>(), 0);
    w().input().setKey(kRestartKey, true);
    steps(1);
    w().input().setKey(kRestartKey, false);
    EXPECT_EQ(one<objEffector>()->fade, 1);
    steps(30);
    ASSERT_EQ(count<objHobo>(), 1);
    EXPECT_EQ(one<objHobo>()->state, 1);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(one<objDumpster>()->on, 1);
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{0, 0, 0, 0}));
}

}  // namespace

// Exits and teleporters open only on a cleared floor and carry the player on; barriers hold him on one side.
#include <string>

#include "core/globals.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// The tests watch a transition through three places: the exit's solid, visible and sprite, the
// player's persistent flag and movement fields, and the effector's fade, next and nextroom. A
// layout whose exit is to be used therefore has to list an objEffector, or fx() has nothing to
// return.
class Transit : public PlayerWorld {
protected:
    objPlayerMouse* at(double px, double py) { return w().create<objPlayerMouse>(px, py); }
    objEffector* fx() { return one<objEffector>(); }
};

TEST_F(Transit, AnExitStaysShutWhileOneHostileIsLeftAndOpensOnAClearFloor) {
    struct Case {
        const char* kind;
        const char* hostile;
    } cases[] = {
        {"objTransitioner", "an enemy"},       {"objTransitioner", "a knocked-down body"},
        {"objTeleporter", "an enemy"},         {"objTeleporter", "a knocked-down body"},
    };
    // Every case builds its own world and room, as the exit, the player and the hostile are each
    // looked up or placed as the only one of their kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " with " + c.hostile);
        make();
        const bool teleporter = std::string(c.kind) == "objTeleporter";
        room("at 0 0 objEffector\nat 600 240 " + std::string(c.kind) + " addx=1 nextroom=rmDevFloor" +
             (teleporter ? " movex=-40\n" : "\n"));
        // This finds the teleporter too, since objTeleporter is a kind of objTransitioner; the
        // checks below run unchanged on both.
        auto* exit = one<objTransitioner>();
        auto* p = at(300, 240);
        Instance* hostile = nullptr;
        if (std::string(c.hostile) == "an enemy") {
            hostile = target(100, 100, sprEWalkM16);
        } else {
            auto* k = w().create<objKnockedOut>(100, 100);
            // Far more than the four frames for which the body has to stay on the floor.
            k->reload = 100000;
            hostile = k;
        }
        steps(2);
        EXPECT_TRUE(exit->solid) << "shut: a wall";
        EXPECT_FALSE(exit->visible);
        p->x = exit->x;  // standing in a shut exit does nothing
        steps(2);
        EXPECT_FALSE(exit->solid) << "never solid under the player";
        EXPECT_EQ(fx()->fade, 0) << "a shut exit takes nobody";
        // He is moved out before the hostile goes, so that the opening is seen on a frame in which
        // nobody uses the exit.
        p->x = 300;
        hostile->instance_destroy();
        steps(1);
        EXPECT_FALSE(exit->solid);
        EXPECT_TRUE(exit->visible) << "open once the floor is clear";
        p->x = exit->x;
        steps(1);
        EXPECT_EQ(fx()->fade, 1);
        EXPECT_EQ(fx()->next, 1);
        EXPECT_EQ(fx()->nextroom, rmDevFloor);
        EXPECT_TRUE(p->persistent) << "carried into the next room";
        // The layout gives the exit addx=1 and the player ends up with 3, so the exit's number is
        // not handed over as it stands.
        EXPECT_EQ(p->addx, 3) << "walking on at 3 px a frame";
        EXPECT_EQ(exit->sprite_index, sprArrowGray);
        // Only the teleporter hands on its movex and raises move; a plain exit leaves both at 0.
        EXPECT_EQ(p->movex, teleporter ? -40 : 0) << "a teleporter shifts him into the next layout";
        EXPECT_EQ(p->move, teleporter ? 1 : 0);
    }
}

TEST_F(Transit, UsingAnExitGraysEveryArrowToTheSameRoomAndAnArrivingPlayerCannotWalkBackOut) {
    room("at 0 0 objEffector\n"
         "at 600 100 objTransitioner addx=1 nextroom=rmDevFloor\n"
         "at 600 300 objTransitioner addx=1 nextroom=rmDevFloor\n"
         "at 20 200 objTransitioner addx=-1 nextroom=rmMenu\n");
    // He touches only the exit at y 100. The one at y 300 must turn gray merely because it names
    // the same nextroom.
    auto* p = at(600, 100);
    steps(1);
    int gray = 0, green = 0;
    // The conditional picks which counter to raise, so "green" counts whatever is not
    // sprArrowGray.
    for (objTransitioner* t : w().all<objTransitioner>()) (t->sprite_index == sprArrowGray ? gray : green) += 1;
    EXPECT_EQ(gray, 2);
    EXPECT_EQ(green, 1) << "the exit to another room keeps its arrow";

    // Still persistent, as he is for a while after arriving: every open exit he is not in is a wall.
    fx()->fade = 0;
    p->x = 300;
    steps(1);
    // Solid and visible together tell this state from a shut exit, which is solid but hidden.
    for (objTransitioner* t : w().all<objTransitioner>()) EXPECT_TRUE(t->solid && t->visible);
}

// Two rooms whose doorways line up: the way out of the first lands the carried player in the way back of
// the second. He stays there until he has stepped off it and walks into it again.
TEST_F(Transit, APlayerCarriedOntoTheWayBackIsNotSentBackUntilHeStepsOffAndReturns) {
    struct Case {
        const char* kind;
        const char* extra;
    } cases[] = {{"objTransitioner", ""}, {"objTeleporter", " movex=0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        make();
        const std::string exit = std::string(" 600 200 ") + c.kind + " image_yscale=3 image_xscale=3";
        // The two rooms name each other as nextroom, so the first is defined empty to get its id,
        // then defined again below with its real layout once the second exists.
        const RoomId first = w().defineRoom("rmTransitFirst", "size 640 480\n");
        const RoomId second = w().defineRoom("rmTransitSecond", "size 640 480\nat 0 0 objEffector\nat" + exit +
                                                                    " addx=-1 nextroom=rmTransitFirst" + c.extra + "\n");
        w().defineRoom("rmTransitFirst", "size 640 480\nat 0 0 objEffector\nat 300 240 objPlayerMouse\nat" + exit +
                                             " addx=1 nextroom=rmTransitSecond" + c.extra + "\n");
        w().start(first);
        steps(1);
        player()->x = 604;
        player()->y = 200;
        // The cap of 200 frames turns a transition that never ends into a failed check instead of
        // a hang.
        int f = 0;
        while (w().room() != second && ++f < 200) steps(1);
        ASSERT_EQ(w().room(), second);
        // Looked up only now, because the exit he came through belonged to the first room.
        auto* back = one<objTransitioner>();
        ASSERT_TRUE(back->place_meeting(back->x, back->y, player())) << "he arrives in the way back";
        steps(90);  // long past his arrival's persistence
        EXPECT_FALSE(player()->persistent);
        EXPECT_EQ(fx()->fade, 0) << "not sent straight back";
        EXPECT_EQ(w().room(), second);

        player()->x = 500;
        steps(1);
        EXPECT_TRUE(back->visible && !back->solid) << "open once he is off it";
        player()->x = 604;
        steps(1);
        EXPECT_EQ(fx()->fade, 1) << "walking into it again takes him back";
        EXPECT_EQ(fx()->nextroom, first);
    }
}

TEST_F(Transit, ATeleporterTouchedDuringAFadeOutDoesNothing) {
    room("at 0 0 objEffector\nat 600 240 objTeleporter addx=1 nextroom=rmDevFloor\n");
    // Faded in, so that one frame of fading out does not yet end it (and the room with the player).
    fx()->amount = 180;
    fx()->fade = 1;
    auto* p = at(600, 240);
    steps(1);
    // The fade was already 1 before the touch and proves nothing, so persistent and next are what
    // show that the teleporter did not act.
    EXPECT_FALSE(p->persistent);
    EXPECT_EQ(fx()->next, 0);
}

TEST_F(Transit, ABarrierLetsThePlayerCrossOneWayUntilTheLevelIsDone) {
    // The sign of the limit names the side on which he is held. With ylimit=1 and the line at y
    // 240, a player at y 300 is held and one at y 100 may still come down; ylimit=-1 turns this
    // round, and xlimit does the same across x. On the line itself, at y 248, the barrier must not
    // be solid, or he would stand inside a wall.
    struct Case {
        const char* why;
        std::string layout;
        double px, py;  // where the player stands
        bool holds;
    } cases[] = {
        {"above a barrier that holds its crossers below", "0 240 objHorBarrier ylimit=1 image_xscale=40", 320, 100, false},
        {"below it, off the line", "0 240 objHorBarrier ylimit=1 image_xscale=40", 320, 300, true},
        {"on the line itself", "0 240 objHorBarrier ylimit=1 image_xscale=40", 320, 248, false},
        {"held above", "0 240 objHorBarrier ylimit=-1 image_xscale=40", 320, 100, true},
        {"left of a barrier that holds its crossers left", "320 0 objVertBarrier xlimit=-1 image_yscale=30", 100, 240, true},
        {"right of it", "320 0 objVertBarrier xlimit=-1 image_yscale=30", 500, 240, false},
    };
    for (const Case& c : cases) {
        make();
        // Each case ends with done at 1, which opens the barrier, so it has to be 0 again before
        // the next room runs.
        global.done = 0;
        room("at " + c.layout + "\n");
        at(c.px, c.py);
        steps(3);
        // A layout holds one barrier of either kind, and only solid is read, so the common base
        // type is enough.
        Instance* b = one<objHorBarrier>();
        if (!b) b = one<objVertBarrier>();
        EXPECT_EQ(static_cast<bool>(b->solid), c.holds) << c.why;
        global.done = 1;
        steps(1);
        EXPECT_FALSE(b->solid) << c.why << ": once the level is done";
    }
}

// While a line holds the player, the men and the bodies on either side still cross it freely.
TEST_F(Transit, ABarrierHoldsThePlayerAndNobodyElse) {
    room("at 0 240 objHorBarrier ylimit=1 image_xscale=40\nat 320 0 objVertBarrier xlimit=-1 image_yscale=30\n");
    auto* p = at(100, 400);  // below the one and left of the other: held by both
    steps(3);
    ASSERT_TRUE(one<objHorBarrier>()->solid);
    ASSERT_TRUE(one<objVertBarrier>()->solid);
    Instance* man = target(100, 300, sprEWalkUnarmed);
    Instance* body = w().create<objKnockedOut>(100, 300);
    struct Spot {
        double x, y;
    } spots[] = {{100, 248}, {328, 400}};
    // The first spot lies on the horizontal line and the second on the vertical one. Both barriers
    // are solid at this point, so the answer has to depend on who is asking.
    for (const Spot& s : spots) {
        EXPECT_FALSE(p->place_free(s.x, s.y)) << s.x << "," << s.y;
        EXPECT_TRUE(man->place_free(s.x, s.y)) << s.x << "," << s.y;
        EXPECT_TRUE(body->place_free(s.x, s.y)) << s.x << "," << s.y;
    }
    body->x = 100;
    body->y = 260;
    body->direction = 90;
    body->speed = 3;
    // Direction 90 is up, towards smaller y. At an undiminished 3 px a frame, 20 frames would take
    // the body from 260 to 200; passing 232 already puts it beyond the line at 240.
    steps(20);
    EXPECT_LT(body->y, 232) << "a body knocked up the room slides across the line";
}

TEST_F(Transit, AGateStandsOpenInARoomEnteredAfterTheLevel) {
    global.done = 0;
    room("at 200 200 objGate\n");
    EXPECT_EQ(count<objGate>(), 1) << "shut during the level";
    make();
    // Set before the room is built, because the gate is checked without a further step: an
    // objEmpty must already stand in its place.
    global.done = 1;
    room("at 200 200 objGate\n");
    EXPECT_EQ(count<objGate>(), 0);
    ASSERT_EQ(count<objEmpty>(), 1);
    EXPECT_EQ(one<objEmpty>()->image_index, 1) << "the open bars";
    EXPECT_FALSE(one<objEmpty>()->solid);
}

}  // namespace

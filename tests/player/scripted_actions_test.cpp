// The short scripted actions that stand in for the player: when each hands over, to what, and what it does
// to the room on the way.
#include "engine/backend/null/null_backend.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "levels/objectives.hpp"
#include "player/hospital_player.hpp"
#include "player/scripted_actions.hpp"
#include "story/story.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// Adds a sound count, the room's controller and readable pad input to the player's world; the
// tests then step an action to just before its handover and once past it.
class ScriptedActions : public PlayerWorld {
protected:
    // Counts the sounds of one kind in the null backend's log. The cast holds only while the test
    // world runs on that backend. Tests call it again later to show that a sound did not repeat.
    int played(SoundId s) {
        int n = 0;
        for (const auto& p : static_cast<NullAudio&>(w().backend().audio()).played()) n += p.sound == s;
        return n;
    }
    objEffector* controller() { return one<objEffector>(); }
    void trigger(bool held) { axis(PadAxis::TriggerLeft, held ? 1 : 0); }
    // The left stick's reading, up positive.
    void stick(double thumbY) { axis(PadAxis::LeftY, -thumbY / 24000); }
};

// Being sick takes 250 steps and ends in a bare-faced player holding nothing, by a puddle.
TEST_F(ScriptedActions, BeingSickEndsBareFacedAndEmptyHanded) {
    room("at 100 100 objPVomit image_angle=45\n");
    // Starts with the mask on, so that the 0 at the end is the action's doing.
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

TEST_F(ScriptedActions, TheCrowbarPrisesTheGrateOnceTheFloorIsClear) {
    struct Case {
        const char* why;
        SpriteId held;
        double done;
        bool opens;
    } cases[] = {
        {"with the crowbar on a clear floor", sprPWalkCrowbar, 1, true},
        {"not before the floor is clear", sprPWalkCrowbar, 0, false},
        {"not without the crowbar", sprPWalkPipe, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        room("at 200 200 objSecretSewer\nat 220 200 objPlayerMouse\n");
        // Set once the room stands, so the next step is the first to see it.
        global.done = c.done;
        player()->sprite_index = c.held;
        steps(1);
        ASSERT_EQ(count<objPlayerOpenGrate>(), c.opens ? 1 : 0);
        // A refused attempt has to leave the combat player in place; the timings below apply to
        // the opening case alone.
        if (!c.opens) {
            EXPECT_EQ(count<objPlayerMouse>(), 1);
            continue;
        }
        EXPECT_EQ(count<objPlayerMouse>(), 0);
        // The player's own x is remembered as 220, while the action itself is placed at 215, 15 px
        // right of the sewer.
        EXPECT_EQ(global.executionx, 220);
        EXPECT_EQ(one<objPlayerOpenGrate>()->x, 215);
        // With the step above this makes 80 in all for 20 frames of animation, or four steps a
        // frame.
        steps(79);
        EXPECT_EQ(one<objSecretSewer>()->open, 0);
        steps(1);  // frame 20
        EXPECT_EQ(one<objSecretSewer>()->open, 1);
        EXPECT_EQ(played(sndManhole), 1);
        ASSERT_EQ(count<objSewerGrate>(), 1);
        // Negative, so the grate slides left, away from the side the player stands on.
        EXPECT_EQ(double(one<objSewerGrate>()->hspeed), -2.5);
        // 80 + 28 = 108 steps, which is 27 frames of four. The action is still there on that step
        // and hands over on the next.
        steps(28);  // frame 27 reached on its 108th step
        EXPECT_EQ(count<objPlayerOpenGrate>(), 1);
        steps(1);
        EXPECT_EQ(count<objPlayerOpenGrate>(), 0);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->sprite_index, sprPWalkUnarmed) << "the crowbar stays in the grate";
        // Still 1: the sound belongs to frame 20 and is not repeated while the animation runs on
        // to its end.
        EXPECT_EQ(played(sndManhole), 1);
    }
}

TEST_F(ScriptedActions, TheClimbDownTurnsUpWaitsThenAsksForTheSewerInEveryStep) {
    room("at 0 0 objEffector\n");
    auto* c = w().create<objPlayerClimbDown>(200, 200);
    // Facing down, it has the full half turn ahead: 180 degrees in 30 frames is 6 a frame.
    c->image_angle = 180;
    steps(1);
    ASSERT_EQ(count<objWeaponThrow>(), 1);
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 17) << "the crowbar thrown away";
    EXPECT_NEAR(double(one<objWeaponThrow>()->direction), 315, 1e-9);
    steps(29);
    EXPECT_EQ(c->image_angle, 0) << "turned in 30 frames";
    // This is step 35, the last of the wait; the request comes on step 36.
    steps(5);
    EXPECT_EQ(controller()->fade, 0) << "waited 5 more";
    steps(1);
    EXPECT_EQ(controller()->fade, 1);
    EXPECT_EQ(controller()->nextroom, rmSecretSewer);
    EXPECT_EQ(c->sprite_index, sprMCClimbDown);
    EXPECT_EQ(played(sndLadder), 1);
    // A different room is put in by hand, so finding the sewer again one step later proves that
    // the request is repeated. The ladder sound is not repeated with it.
    controller()->nextroom = rmHouse2Downstairs;
    steps(1);
    EXPECT_EQ(controller()->nextroom, rmSecretSewer) << "asked again until the room changes";
    EXPECT_EQ(played(sndLadder), 1);
}

// It starts facing up: 5 steps of waiting, then the sound on the first request only, since the controller
// is fading from then on.
TEST_F(ScriptedActions, TheClimbUpPlaysTheLadderOnlyWhileTheControllerIsNotYetFading) {
    room("at 0 0 objEffector\n");
    global.maskon = 0;
    w().create<objPlayerClimbUp>(200, 200);
    // No step has run yet, so creation itself puts the mask on.
    EXPECT_EQ(global.maskon, 1);
    steps(5);
    EXPECT_NE(controller()->nextroom, rmHouse2Downstairs);
    steps(1);
    EXPECT_EQ(controller()->nextroom, rmHouse2Downstairs);
    EXPECT_EQ(controller()->fade, 1);
    // Three more steps with the request standing; the count of 1 shows that they add no sound.
    steps(3);
    EXPECT_EQ(played(sndLadder), 1);
}

TEST_F(ScriptedActions, AnOpenedWindowBecomesTheLedgeOrTheWindowWalk) {
    for (const bool hotel : {true, false}) {
        SCOPED_TRACE(hotel ? "out onto the ledge" : "the hospital window");
        room("");
        auto* o = w().create<objPlayerOpenWindow>(100, 300);
        // The pose alone separates the two ways: as created it ends in the window walk, with
        // sprPClimbWindow in the ledge walk. Both take 96 steps.
        if (hotel) o->sprite_index = sprPClimbWindow;
        steps(95);
        EXPECT_EQ(count<objPlayerOpenWindow>(), 1);
        steps(1);
        ASSERT_EQ(count<objPlayerOpenWindow>(), 0);
        ASSERT_EQ(count<objPWalkWindow>(), 1);
        EXPECT_EQ(one<objPWalkWindow>()->sprite_index, hotel ? sprPWalkLedge : sprPWalkWindow);
    }
}

TEST_F(ScriptedActions, TheWindowWalkGoesInOnlyAtItsFootAndTheLedgeClimbsOver) {
    struct Case {
        const char* why;
        SpriteId pose;
        double y, stickY;
        int steps;
        double endY;
    } walks[] = {
        {"down the window, stopping at its foot", sprPWalkWindow, 500, -20000, 40, 528},
        {"up the window, stopping at its top", sprPWalkWindow, 380, 20000, 40, 368},
        {"up the ledge", sprPWalkLedge, 200, 20000, 20, 192},
        {"the stick's dead zone moves nothing", sprPWalkWindow, 400, 9000, 20, 400},
    };
    for (const Case& c : walks) {
        SCOPED_TRACE(c.why);
        room("", 640, 640);
        auto* wk = w().create<objPWalkWindow>(100, c.y);
        wk->sprite_index = c.pose;
        // The axis is positive downwards: -20000 sets it to about 0.83 and walks down, 20000 to
        // about -0.83 and walks up, while 9000 gives -0.375, within the dead zone.
        stick(c.stickY);
        // At a pixel a step the walks have steps to spare, 28 px in 40, 12 px in 40 and 8 px in
        // 20, so endY shows where they stop.
        steps(c.steps);
        // The input outlives the room, so the stick is let go before the next case.
        stick(0);
        EXPECT_EQ(wk->y, c.endY);
        // Walking up the window mirrors the pose vertically; the ledge walk keeps its scale in
        // both directions.
        EXPECT_EQ(wk->image_yscale, c.pose == sprPWalkWindow && c.stickY > 10000 ? -1 : 1);
    }

    // The way in: only at exactly 528, frozen or not; the stick obeys `active`, the trigger does not.
    room("", 640, 640);
    auto* wk = w().create<objPWalkWindow>(100, 527);
    trigger(true);
    steps(1);
    ASSERT_EQ(count<objPWalkWindow>(), 1) << "a pixel above the foot";
    // Let go before the walk reaches 528, where a trigger still held could take the way in too
    // early.
    trigger(false);
    wk->active = 0;
    stick(-20000);
    steps(5);
    EXPECT_EQ(wk->y, 527) << "frozen";
    wk->active = 1;
    steps(1);
    stick(0);
    EXPECT_EQ(wk->y, 528);
    // Frozen again on purpose, to show that the trigger works at the foot while the stick would
    // not.
    wk->active = 0;
    trigger(true);
    steps(1);
    trigger(false);
    EXPECT_EQ(count<objPWalkWindow>(), 0);
    EXPECT_EQ(count<objPlayerEnterWindow>(), 1);

    // The ledge never reaches the window's foot: at 464 it climbs over, and the combat player is back
    // 30 px right of and 34 px below it after 50 steps.
    room("", 640, 640);
    wk = w().create<objPWalkWindow>(100, 463);
    wk->sprite_index = sprPWalkLedge;
    stick(-20000);
    steps(1);
    EXPECT_EQ(wk->sprite_index, sprPClimbLedge);
    // The stick is still held down here, so the unchanged y shows that the climb ignores it.
    steps(30);
    EXPECT_EQ(wk->y, 464) << "the climb takes no input";
    stick(0);
    steps(20);
    ASSERT_EQ(count<objPWalkWindow>(), 1) << "50 steps of climbing";
    // The 51st step after the climb began. The player appears at (100 + 30, 464 + 34), which is
    // (130, 498).
    steps(1);
    ASSERT_EQ(count<objPWalkWindow>(), 0);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->x, 130);
    EXPECT_EQ(player()->y, 498);
}

TEST_F(ScriptedActions, ThePointerTakesTheWayInAtTheFootOnEitherPath) {
    for (const MouseButton b : {MouseButton::Left, MouseButton::Right}) {
        room("", 640, 640);
        w().create<objPWalkWindow>(100, 528);
        // global.xbox is still 1 from SetUp, so the mouse buttons have to work with the pad path
        // on.
        w().input().setMouse(b, true);
        steps(1);
        // Released before the next pass, so that the right button is tried on its own.
        w().input().setMouse(b, false);
        EXPECT_EQ(count<objPlayerEnterWindow>(), 1);
    }
}

TEST_F(ScriptedActions, ClimbingInBecomesTheHospitalPatientWithoutMovingTheView) {
    room("", 640, 640);
    w().create<objPlayerEnterWindow>(100, 528);
    View& v = w().views()[0];
    // A view position set by hand; if the patient placed the camera anew, it would show in v or in
    // xview.
    v.x = 40;
    v.y = 300;
    steps(80);
    ASSERT_EQ(count<objPlayerEnterWindow>(), 1);
    steps(1);
    ASSERT_EQ(count<objPlayerEnterWindow>(), 0);
    ASSERT_EQ(count<objPlayerHospital>(), 1);
    EXPECT_EQ(one<objPlayerHospital>()->x, 103);
    EXPECT_EQ(one<objPlayerHospital>()->xview, 40);
    EXPECT_EQ(v.x, 40);
    EXPECT_EQ(v.y, 300);
}

TEST_F(ScriptedActions, RippingTheTapeEndsInTheStoryPlayerBeyondItAndTheTornTape) {
    const ObjectType torn = stand_in::type<13>("objPoliceTapeRipped");
    room("");
    w().create<objPlayerRipTape>(100, 100);
    steps(60);
    EXPECT_EQ(played(sndBox), 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
    // 90 steps in all. The player comes out 16 px right of and 6 px above where the action stood.
    steps(30);
    ASSERT_EQ(count<objPlayerRipTape>(), 0);
    ASSERT_EQ(count<objPlayerMouseHouse>(), 1);
    const auto* p = one<objPlayerMouseHouse>();
    EXPECT_EQ(p->x, 116);
    EXPECT_EQ(p->y, 94);
    EXPECT_EQ(p->sprite_index, sprPWalkHospital);
    ASSERT_EQ(w().count(torn), 1);
    EXPECT_EQ(w().nth(torn, 0)->image_blend, make_colour_rgb(192, 192, 192));
    // Still 1 after the handover: the sound falls within the first 60 steps and does not come
    // again.
    EXPECT_EQ(played(sndBox), 1);
}

}  // namespace

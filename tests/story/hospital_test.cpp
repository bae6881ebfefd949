/*
 * Steps small rooms, built from text, frame by frame to check the hospital chapter: the dizziness
 * that walking builds up, the watchers who stop the patient, the keycard, the window ledge, the
 * lift and the route grid. Most tests get their room from ward() and then move the patient by key,
 * by click or by setting his position. Those that depend on play being under way or on the room's
 * first checkpoint step 200 frames before they act. Where a conversation holds things up,
 * closeTalk() removes it and gives the room one frame to respond.
 */
#include <cmath>
#include <string>

#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "enemies/path_grid.hpp"
#include "engine/input.hpp"
#include "levels/doors.hpp"
#include "levels/objectives.hpp"
#include "levels/props.hpp"
#include "levels/scenery.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "player/hospital_player.hpp"
#include "player/scripted_actions.hpp"
#include "story/hospital.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

constexpr int kKeyD = 'D';

// A hospital room as the chapter's rooms stand: the controller, the overlay and the patient.
class Hospital : public TestWorld {
protected:
    // The lines in more go after the controller, the overlay and the patient, so a test can place
    // things later than the overlay. Coordinates are the patient's starting place.
    objPlayerHospital* ward(const std::string& more = "", double px = 200, double py = 200) {
        // The entrance's name, for its conversations; its code only sets the doors' look.
        load("rmHospitalEntrance", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHospital\n"
                               "at 0 0 objDizzy\nat " +
                                   std::to_string(px) + " " + std::to_string(py) + " objPlayerHospital\n" + more);
        return one<objPlayerHospital>();
    }
    // Destroys the boxes outright instead of paging through them with input; the one step lets
    // whatever waits for the talk's end react. Frame counts after a call therefore start one frame
    // late.
    void closeTalk() {
        for (objPhoneConversation* c : w().all<objPhoneConversation>()) c->instance_destroy();
        steps(1);
    }
};

TEST_F(Hospital, WalkingFromRestBringsTheHeadacheAfterAboutTwoHundredAndThirtyMovingFrames) {
    objPlayerHospital* p = ward("", 100, 240);
    ASSERT_TRUE(p);
    objDizzy* d = one<objDizzy>();
    EXPECT_DOUBLE_EQ(d->dizziness, 0.1);
    w().input().setKey(kKeyD, true);
    int moving = 0;
    // The limit of 400 makes a headache that never comes fail the sprite check below instead of
    // looping for ever.
    while (p->sprite_index == sprPWalkHospital && moving < 400) {
        steps(1);
        ++moving;
    }
    EXPECT_EQ(p->sprite_index, sprPHospitalHeadache);
    EXPECT_NEAR(moving, 230, 6);
    // Frozen to the spot while it lasts; the headache then passes and the walk goes on.
    const double x = p->x;
    steps(20);
    EXPECT_EQ(p->x, x);
    EXPECT_GT(global.shake, 0);
    // The walk key is still down through these frames, so he must resume walking without a new
    // press.
    steps(80);
    EXPECT_EQ(p->sprite_index, sprPWalkHospital);
    EXPECT_LT(d->dizziness, 1.0);
    // Standing still brings it back down to rest.
    w().input().setKey(kKeyD, false);
    steps(300);
    EXPECT_NEAR(d->dizziness, 0.1, 0.006);
}

// The overlay draws over the whole view in screen space: what comes after it would be drawn off its place,
// so it comes after everything a room places, even what the room places after it, and before the controller.
TEST_F(Hospital, TheDizzinessIsDrawnAfterTheRoomsThingsAndBeforeTheController) {
    ward("at 300 300 objFurniture sprite_index=sprHospitalBed\nat 320 300 objProp sprite_index=sprHospitalDrip\n");
    // A smaller depth is drawn later and so lies on top: the overlay must be below the bed, the
    // drip and the patient, yet above the controller.
    const double dizzy = one<objDizzy>()->depth;
    EXPECT_LT(dizzy, one<objFurniture>()->depth);
    EXPECT_LT(dizzy, one<objProp>()->depth);
    EXPECT_LT(dizzy, one<objPlayerHospital>()->depth);
    EXPECT_GT(dizzy, one<objEffectorHospital>()->depth);
}

TEST_F(Hospital, TheSpeedBoxLeansWithTheSway) {
    struct Case {
        double phase, xmin, xmax, ymin, ymax;
    };
    // The sway shifts both ends of a range of -2 to 2 by the same amount. At phase 0 it is 0.25
    // across and 0 down, giving -1.75 to 2.25 and -2 to 2; at phase 30 it is 0 across and -0.25
    // down.
    for (const Case& c : {Case{0, -1.75, 2.25, -2, 2}, Case{30, -2, 2, -2.25, 1.75}}) {
        EXPECT_NEAR(-2 + hospitalSwayX(c.phase), c.xmin, 1e-9) << c.phase;
        EXPECT_NEAR(2 + hospitalSwayX(c.phase), c.xmax, 1e-9) << c.phase;
        EXPECT_NEAR(-2 + hospitalSwayY(c.phase), c.ymin, 1e-9) << c.phase;
        EXPECT_NEAR(2 + hospitalSwayY(c.phase), c.ymax, 1e-9) << c.phase;
    }
    EXPECT_NEAR(std::abs(hospitalTilt(1, 0)), 10, 1e-9);
    // A tenth of the first argument leaves about a hundredth of the tilt, 0.1 instead of 10, so
    // the lean is hardly seen at the resting dizziness. The sign is left open by taking the
    // absolute value.
    EXPECT_NEAR(std::abs(hospitalTilt(0.1, 0)), 0.1, 0.01);
}

TEST_F(Hospital, TheRoomFadesInFromBlackBehindTheRestingLetterbox) {
    ward();
    auto* fx = one<objEffectorHospital>();
    steps(1);
    EXPECT_EQ(fx->blackx, 15);
    EXPECT_LT(fx->amount, 5);
    // That makes 179 frames in all, with the fade still short of 180; three more must bring it to
    // exactly 180 without overshooting.
    steps(178);
    EXPECT_LT(fx->amount, 180);
    steps(3);
    EXPECT_EQ(fx->amount, 180);
}

TEST_F(Hospital, AtTheLeftEdgeThePatientIsWalkedOutToTheDrive) {
    objPlayerHospital* p = ward("", 40, 240);
    steps(200);  // the fade-in
    p->x = 31;
    steps(1);
    EXPECT_EQ(p->active, 0);
    EXPECT_DOUBLE_EQ(p->x, 29.5);
    // Past -32 the picture darkens over 190 frames, then the drive follows.
    int frames = 0;
    while (w().room() != rmHospitalTransition && frames < 400) {
        steps(1);
        ++frames;
    }
    EXPECT_EQ(w().room(), rmHospitalTransition);
    // He is walked 1.5 px a frame, as 31 to 29.5 shows. From 29.5 to -32 is 61.5 px, or 41 frames,
    // and the 42nd takes him past it; the 190 frames of darkening follow.
    EXPECT_NEAR(frames, 42 + 190, 3);
}

// A doctor walking east at (300, 200), the patient ahead, behind or aside.
TEST_F(Hospital, ADoctorStopsThePatientHeSeesAndTheCheckpointComesBack) {
    struct Case {
        const char* what;
        double px, py;
        bool seen;
    };
    // With the doctor at x 300, 420 is exactly 120 px off and still seen, while 421.5 is just out
    // of reach. The patient at 260 is only 40 px away but at the doctor's back.
    const Case cases[] = {
        {"120 px ahead", 420, 200, true},
        {"121 px ahead", 421.5, 200, false},
        {"close behind", 260, 200, false},
        {"ahead through glass", 400, 200, true},
        {"ahead behind a wall", 380, 200, false},
    };
    for (const Case& c : cases) {
        std::string between;
        // The words in the case's name choose what stands between them, so renaming a case can
        // take away its glass or wall.
        if (std::string(c.what).find("glass") != std::string::npos) between = "at 352 184 objGlassPanelV\n";
        if (std::string(c.what).find("wall") != std::string::npos) between = "at 352 184 objWallHospitalV\n"
                                                                              "at 352 200 objWallHospitalV\n";
        objPlayerHospital* p = ward("at 300 200 objDoctorPatrol direction=0 speed=0\n" + between, c.px, c.py);
        auto* doc = one<objDoctorPatrol>();
        // Keeps the doctor at x 300, so the distances in the table hold on the frame that is
        // checked.
        doc->speed = 0;
        steps(1);
        EXPECT_EQ(doc->sprite_index == sprDoctorPoint, c.seen) << c.what;
        EXPECT_EQ(p->active == 0, c.seen) << c.what;
        EXPECT_EQ(count<objPhoneConversation>() == 1, c.seen) << c.what;
    }
}

TEST_F(Hospital, BeingSeenReloadsThePatientsCheckpoint) {
    objPlayerHospital* p = ward("at 400 100 objDoctorPatrol direction=270\n", 100, 300);
    one<objDoctorPatrol>()->speed = 0;
    steps(200);
    // This checkpoint holds the patient at (100, 300), out of the doctor's sight, and that is the
    // place checked after the reload.
    ASSERT_TRUE(save().exists(kCheckpointSlot));
    // He walks into the doctor's way.
    p->x = 400;
    // Direction 270 faces down the screen, so this is 80 px straight ahead of the doctor at (400,
    // 100).
    p->y = 180;
    steps(2);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(global.doctor, one<objDoctorPatrol>()->id);
    closeTalk();
    auto* fx = one<objEffectorHospital>();
    EXPECT_EQ(fx->fade, 1);
    steps(30);
    // Fetched again, since the pointer taken before the reload need not name the patient who now
    // stands in the room.
    p = one<objPlayerHospital>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(p->y, 300);
    EXPECT_EQ(p->active, 1);
    EXPECT_EQ(global.talked, 0);
}

TEST_F(Hospital, ThePolicemanSeesOnlyOverHisPaperButFeelsThePatientClose) {
    struct Case {
        const char* what;
        double px, py;
        int frames;  // from the room's start: he reads for 100, then lowers the paper
        bool caught;
    };
    // The reach over the lowered paper ends between 100 and 201 px. The closeness cases are both
    // 40 px off, 340 from 300 and 160 from 200, and differ in that the second patient stands left
    // of x 192, where he is not felt.
    const Case cases[] = {
        {"paper up, 100 px off", 400, 300, 60, false},
        {"paper down, 100 px off", 400, 300, 120, true},
        {"paper down, 201 px off", 501, 300, 120, false},
        {"paper up, within 56 px", 340, 300, 10, true},
        {"paper up, within 56 px left of 192", 160, 300, 10, false},
    };
    for (const Case& c : cases) {
        // From x 300 a patient within 56 px is at 244 or more, so the policeman has to stand
        // further left for the 192 limit to matter.
        const double policeX = std::string(c.what).find("left of") != std::string::npos ? 200 : 300;
        // The patient waits far from either place of the policeman, more than 201 px, so nothing
        // catches him before he is moved.
        ward("at " + std::to_string(policeX) + " 300 objPoliceRead direction=0\n", 40, 60);
        steps(c.frames);
        objPlayerHospital* p = one<objPlayerHospital>();
        p->x = c.px;
        p->y = c.py;
        steps(1);
        EXPECT_EQ(p->active == 0, c.caught) << c.what;
        EXPECT_EQ(one<objPoliceRead>()->sprite_index == sprPolicePoint, c.caught) << c.what;
    }
}

TEST_F(Hospital, TwoWatchersSeeingHimAtOnceSpeakOnce) {
    // Each doctor faces the patient from 100 px away, so both see him on the same frame; both
    // point, but one conversation opens, and closing it is enough to start the fade.
    ward("at 300 200 objDoctorPatrol direction=0\nat 500 200 objDoctorPatrol direction=180\n", 400, 200);
    for (objDoctorPatrol* d : w().all<objDoctorPatrol>()) d->speed = 0;
    steps(1);
    for (objDoctorPatrol* d : w().all<objDoctorPatrol>()) EXPECT_EQ(d->sprite_index, sprDoctorPoint);
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    closeTalk();
    EXPECT_EQ(one<objEffectorHospital>()->fade, 1);
}

TEST_F(Hospital, TheCutsceneTalksInTurnAndGoesUpToTheTopFloor) {
    load("rmHospitalCutscene", "size 480 320\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHospital\n"
                               "at 0 0 objDizzy\nat 184 144 objHospitalTalk\nat 160 112 objPoliceTalk\n"
                               "at 160 184 objDoctorTalk\n");
    steps(40);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    steps(1);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(one<objEffectorHospital>()->image_xscale, 1.5);
    // The policeman speaks first: his frame moves, the doctor's stands.
    steps(10);
    EXPECT_GT(one<objPoliceTalk>()->image_index, 0);
    EXPECT_EQ(one<objDoctorTalk>()->image_index, 0);
    // The first talk is already open, so five rounds bring the second to the sixth, each due
    // within 11 frames of the last one closing. The sixth is closed after the loop.
    for (int talk = 1; talk < 6; ++talk) {
        closeTalk();
        steps(10);
        ASSERT_EQ(count<objPhoneConversation>(), 1) << talk;
    }
    steps(5);
    EXPECT_GT(one<objDoctorTalk>()->image_index, 0);
    closeTalk();
    steps(12);
    EXPECT_EQ(one<objEffectorHospital>()->fade, 1);
    EXPECT_EQ(one<objEffectorHospital>()->nextroom, rmHospitalTopFloor);
}

TEST_F(Hospital, TheKeycardOpensTheDoorAndIsACheckpoint) {
    objPlayerHospital* p = ward("at 300 200 objKeycard\nat 395 200 objLockedDoor\n", 300, 200);
    global.locked = 1;
    steps(200);
    // Removes any checkpoint saved so far, so the one found below can only come from picking up
    // the card.
    save().remove(kCheckpointSlot);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    EXPECT_EQ(count<objKeycard>(), 0);
    EXPECT_EQ(global.locked, 0);
    steps(2);
    EXPECT_TRUE(save().exists(kCheckpointSlot));
    // At the door: he is put before it and swipes the card; the door gives.
    auto* door = one<objLockedDoor>();
    p->x = door->x - 12;
    p->y = door->y + 16;
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    EXPECT_EQ(p->sprite_index, sprPKeyLockOpen);
    EXPECT_EQ(p->active, 0);
    // The door stops being solid on the frame of the click, while he is still held for the swipe;
    // its picture is checked once he can move again.
    EXPECT_FALSE(door->solid);
    steps(21);
    EXPECT_EQ(p->sprite_index, sprPWalkHospital);
    EXPECT_EQ(p->active, 1);
    EXPECT_EQ(door->image_index, 1);
}

TEST_F(Hospital, TheMarkedWindowLetsHimOutOntoTheLedgeAndInAgainAsThePatient) {
    objPlayerHospital* p = ward("at 32 352 objWindowV\nat 100 100 objWindowV\n", 56, 368);
    steps(200);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    (void)p;
    EXPECT_EQ(count<objPlayerHospital>(), 0);
    EXPECT_EQ(count<objPlayerOpenWindow>(), 1);
    // Two windows stand in the room, so the one beside him is picked out by its x of 32.
    objWindowV* marked = nullptr;
    for (objWindowV* wv : w().all<objWindowV>())
        if (wv->x == 32) marked = wv;
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->sprite_index, sprWindowSill);
    // The opening, the walk down the ledge to its foot and the climb in.
    int frames = 0;
    while (count<objPWalkWindow>() == 0 && frames++ < 200) steps(1);
    ASSERT_EQ(count<objPWalkWindow>(), 1);
    // The walk's limit of 600 frames includes those already spent on the opening, as both loops
    // share one counter.
    w().input().setKey('S', true);
    while (one<objPWalkWindow>()->y < 528 && frames++ < 600) steps(1);
    w().input().setKey('S', false);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    w().input().setMouse(MouseButton::Left, false);
    steps(90);
    ASSERT_EQ(count<objPlayerHospital>(), 1);
    EXPECT_EQ(one<objPlayerHospital>()->y, 528);
}

TEST_F(Hospital, TheEntranceLiftSavesTheWalkOnceWithNoOneHostileAbout) {
    load("rmHospitalEntrance", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHospital\n"
                               "at 0 0 objDizzy\nat 300 200 objHospitalElevator\nat 300 200 objPlayerHospital\n");
    steps(3);
    // With the earlier checkpoint gone, a file found after the next 90 frames must have been
    // written during the lift scene.
    save().remove(kCheckpointSlot);
    steps(90);
    EXPECT_TRUE(save().exists(kCheckpointSlot));
    EXPECT_EQ(one<objHospitalElevator>()->saved, 1);
    EXPECT_EQ(global.loaded, 0);
    EXPECT_EQ(global.after_game_load, 0);
}

TEST_F(Hospital, HospitalWallsBlockTheRoutes) {
    ward("at 320 192 objWallHospitalH\nat 320 208 objWallHospitalV\n");
    // The grid is built after the walls are placed, since it is filled from what stands in the
    // room. Cells are 16 px wide, so the walls fall in (20, 12) and (20, 13); the empty corner
    // shows that not everything is blocked.
    scrInitPathFinding();
    EXPECT_TRUE(global.grid.blocked(320 / 16, 192 / 16));
    EXPECT_TRUE(global.grid.blocked(320 / 16, 208 / 16));
    EXPECT_FALSE(global.grid.blocked(0, 0));
}

}  // namespace

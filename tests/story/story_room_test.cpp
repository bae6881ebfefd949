#include <cmath>

#include "core/lights.hpp"
#include "engine/assets.hpp"
#include "engine/input.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/doors.hpp"
#include "levels/parcel.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class StoryRoom : public TestWorld {
protected:
    void pad(PadButton b, bool down) { w().input().setPadButton(0, b, down); }
    void trigger() {
        w().input().setPadAxis(0, PadAxis::TriggerRight, 1);
        steps(1);
        w().input().setPadAxis(0, PadAxis::TriggerRight, 0);
        steps(1);
    }
    // Pages through the open conversation with one press each.
    int readThrough() {
        int pages = 0;
        while (count<objPhoneConversation>() > 0 && pages < 20) {
            pad(PadButton::A, true);
            steps(1);
            pad(PadButton::A, false);
            steps(1);
            ++pages;
        }
        return pages;
    }
    // The story player standing at (x, y) facing `dir`.
    void standAt(objPlayerMouseHouse* p, double x, double y, double dir) {
        p->x = x;
        p->y = y;
        p->dir = dir;
    }
};

// The first start room played from its date card: the message makes the parcel glint, the letter completes
// the room, and the door leads down to the car.
TEST_F(StoryRoom, TheFirstStartRoomPlaysFromTheDateCardToTheCar) {
    global.xbox = 1;
    w().start(rmSequence1);
    auto* fx = one<objEffectorHouse>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->start, 1);
    auto* p = one<objPlayerMouseHouse>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 336);
    EXPECT_EQ(p->y, 268);
    // The black holds for 100 frames, counted as frames, before the card and the room fade in.
    EXPECT_EQ(fx->show_date, 0);
    steps(99);
    EXPECT_EQ(fx->show_date, 0);
    EXPECT_EQ(fx->amount, 0);
    steps(1);
    EXPECT_EQ(fx->show_date, 1);
    steps(179);
    EXPECT_EQ(fx->show_date, 1);  // the slow fade-in takes 180 frames
    steps(1);
    EXPECT_EQ(fx->show_date, 0);
    EXPECT_EQ(fx->amount, 180);

    auto* machine = one<objAnsweringMachine>();
    standAt(p, machine->x - 20, machine->y, 0);
    trigger();
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(global.phone, 1);
    EXPECT_EQ(global.done, 0);
    EXPECT_EQ(readThrough(), 6);
    steps(1);
    EXPECT_EQ(machine->active, 0);  // heard: it cannot play twice
    trigger();
    EXPECT_EQ(count<objPhoneConversation>(), 0);

    auto* box = one<objBox>();
    standAt(p, box->x + 18, box->y, 180);
    trigger();
    EXPECT_EQ(box->sprite_index, sprBoxOpen);
    trigger();
    EXPECT_EQ(count<objBox>(), 0);
    EXPECT_EQ(count<objOpenedBox>(), 1);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(global.package, 1);
    EXPECT_EQ(readThrough(), 3);

    // Walk left out of the door.
    w().input().setPadAxis(0, PadAxis::LeftX, -1);
    for (int i = 0; i < 300 && room() == rmSequence1; ++i) steps(1);
    EXPECT_EQ(room(), rmSequence1Downstairs);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
}

// The first flat: its front door holds until the message has played, and the parcel that the message says
// is outside the door lies beyond it, on the landing on the way down.
TEST_F(StoryRoom, TheFirstFlatsDoorHoldsUntilTheMessageHasPlayedAndTheParcelWaitsOutside) {
    global.xbox = 1;
    w().start(rmSequence1);
    steps(180);
    auto* p = one<objPlayerMouseHouse>();
    auto* door = one<objDoorV>();
    ASSERT_TRUE(p && door);
    ASSERT_EQ(count<objBox>(), 1);
    EXPECT_LT(one<objBox>()->x, door->x) << "the parcel lies outside the flat's door";
    // Straight for the way out, without a look at the blinking machine.
    standAt(p, 336, 288, 180);
    w().input().setPadAxis(0, PadAxis::LeftX, -1);
    steps(240);
    ASSERT_EQ(room(), rmSequence1) << "walked out before the message";
    EXPECT_GT(one<objPlayerMouseHouse>()->x, door->x);
    w().input().setPadAxis(0, PadAxis::LeftX, 0);

    auto* machine = one<objAnsweringMachine>();
    p = one<objPlayerMouseHouse>();
    standAt(p, machine->x - 20, machine->y, 0);
    trigger();
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    readThrough();
    steps(1);
    standAt(p, 336, 288, 180);
    w().input().setPadAxis(0, PadAxis::LeftX, -1);
    for (int i = 0; i < 300 && room() == rmSequence1; ++i) steps(1);
    EXPECT_EQ(room(), rmSequence1Downstairs) << "the door opens once the message has played";
}

// The second character's bar is the one date room whose card comes up without the black hold.
TEST_F(StoryRoom, EveryDateCardButTheBikersBarHoldsTheBlackFirst) {
    load("rmStoryTest", "size 64 64\n");
    std::string text;
    EXPECT_EQ(scrShowDate(rmMCBar, text), 0);
    EXPECT_EQ(scrShowDate(rmSequence2, text), 100);
    EXPECT_EQ(scrShowDate(rmHospitalTopFloor, text), 100);
}

// While a conversation holds the frozen player, the camera eases toward the speaker, off the centre by 88 px.
TEST_F(StoryRoom, TheCameraFramesTheSpeakerDuringATalk) {
    load("rmDream1", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHouse\n"
                     "at 320 300 objPlayerMouseHouse\nat 500 100 objLight\n");
    auto* p = one<objPlayerMouseHouse>();
    auto* light = one<objLight>();
    light->targetstrength = 1;
    p->active = 0;
    // Without a lighting layer the lit light is no speaker; with none in the table the view holds.
    scrGetMessageUniversal(0.0, p);
    steps(1);
    const View before = w().views()[0];
    steps(20);
    EXPECT_NEAR(w().views()[0].x, before.x, 1e-9);
    // The player's own framing while the conversation runs and it is free: 88 px left of the centre.
    p->active = 1;
    steps(400);
    const View& v = w().views()[0];
    const double tx = 0.8 * p->x + 0.2 * (320 - 88), ty = 0.8 * p->y + 0.2 * 240;
    EXPECT_NEAR(v.x + v.w / 2 - 88, tx, 0.5);
    EXPECT_NEAR(v.y + v.h / 2, ty, 0.5);
}

}  // namespace

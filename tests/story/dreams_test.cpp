// The dream rooms: the figures speak in turn once the man walks up to them, each under its own light, and the
// room fades to the part's first story room; the last dream's white figure and the patient's walk.
#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "levels/doors.hpp"
#include "story/dreams.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

constexpr int kRed = 255, kCyan = 16776960, kYellow = 65535;

class Dreams : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGameState();
        global.xbox = 1;
        global.controller_connected = 1;
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    bool talking() { return count<objPhoneConversation>() > 0; }
    void readThrough() {
        for (int i = 0; i < 30 && talking(); ++i) {
            w().input().setPadButton(0, PadButton::A, true);
            steps(1);
            w().input().setPadButton(0, PadButton::A, false);
            steps(1);
        }
    }
    // The colour of the one light at full strength, or 0.
    int litColour() {
        int c = 0;
        for (objLight* l : w().all<objLight>())
            if (l->targetstrength == 1) c = c == 0 ? l->color : -1;
        return c;
    }
};

// Each dream room holds its man until he walks up past the line; then five talks, each under the speaker's
// light, the next 20 frames after the last closed; then the fade with the new track to the part's first room.
TEST_F(Dreams, TheFiguresSpeakInTurnAndTheRoomFadesToThePartsFirstRoom) {
    struct Case {
        RoomId room, next;
        std::vector<int> lights;  // the speakers' lights, talk by talk
    };
    const std::vector<int> firstTwo{kCyan, kYellow, kRed, kCyan, kYellow};
    for (const Case& c : {Case{rmDream1, rmSequence1, firstTwo}, Case{rmDream2, rmSequence5, firstTwo},
                          Case{rmDream3, rmSequence9, {kCyan, kRed, kYellow, kCyan, kYellow}}}) {
        resetGameState();
        global.xbox = 1;
        make();
        w().start(c.room);
        const std::string name(assets().name(c.room));
        auto* p = one<objPlayerMouseHouse>();
        ASSERT_TRUE(p) << name;
        steps(120);
        EXPECT_FALSE(talking()) << name << ": no talk below the line";
        EXPECT_EQ(p->active, 1) << name;
        p->y = 140;
        steps(1);
        std::vector<int> order;
        for (int talk = 0; talk < 5; ++talk) {
            ASSERT_TRUE(talking()) << name << " talk " << talk;
            EXPECT_EQ(p->active, 0) << name;
            order.push_back(litColour());
            readThrough();
            steps(19);
            EXPECT_FALSE(talking()) << name << ": 20 frames between talks";
            steps(1);
        }
        EXPECT_EQ(order, c.lights) << name;
        auto* fx = one<objEffectorHouse>();
        EXPECT_FALSE(talking());
        EXPECT_EQ(fx->fade, 1) << name;
        EXPECT_EQ(fx->nextroom, c.next) << name;
        EXPECT_EQ(fx->song, "Umbrast.mp3") << name;
        EXPECT_EQ(fx->newsong, 1) << name;
    }
}

// On the keyboard and pointer, holding the right button for 31 frames leaves at once, even in mid-talk.
TEST_F(Dreams, HoldingTheRightButtonLeavesInTheMiddleOfATalk) {
    global.xbox = 0;
    w().start(rmDream1);
    one<objPlayerMouseHouse>()->y = 140;
    steps(1);
    ASSERT_TRUE(talking());
    w().input().setMouse(MouseButton::Right, true);
    steps(30);
    auto* fx = one<objEffectorHouse>();
    EXPECT_EQ(fx->fade, 0);
    steps(1);
    EXPECT_EQ(fx->fade, 1);
    EXPECT_EQ(fx->nextroom, rmSequence1);
    EXPECT_EQ(fx->song, "Umbrast.mp3");
    EXPECT_EQ(one<objLightingEngine>()->talk, one<objLightingEngine>()->talks) << "no talk is left to open";
}

// The second dream draws its dark layer into a clear 400-pixel square.
TEST_F(Dreams, TheSecondDreamMakesItsOwnDarkSurface) {
    w().start(rmDream2);
    ASSERT_TRUE(surface_exists(global.surf1));
    EXPECT_EQ(surface_get_width(global.surf1), 400);
    EXPECT_EQ(surface_get_height(global.surf1), 400);
}

// The last dream: the figure sees the man within 100 px, through glass but not through a wall, talks, and
// opens the doors; the walk turns him into the patient inside the band and bursts his head near the top.
class LastDream : public Dreams {
protected:
    objDreamPlayer* figure() { return one<objDreamPlayer>(); }
    objPlayerMouseHouse* man() { return one<objPlayerMouseHouse>(); }
    void room(const std::string& between) {
        load("rmSequence12c", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 0 0 objEffectorHouse\n"
                              "at 0 0 objBackgroundColor\nat 350 200 objDreamPlayer\nat 100 100 objDoorV solid=1\n" +
                                  between);
    }
};

TEST_F(LastDream, TheFigureSpeaksToAManItSeesClose) {
    struct Case {
        const char* what;
        double manX;
        std::string between;
        bool talks;
    };
    const Case cases[] = {
        {"in the open, close", 270, "", true},
        {"in the open, too far", 240, "", false},
        {"behind a wall", 270, "at 300 184 objWallHeavyV image_yscale=2\n", false},
        {"behind glass", 270, "at 300 184 objGlassPanelV image_yscale=2\n", true},
    };
    for (const Case& c : cases) {
        resetGameState();
        make();
        room(c.between + "at " + std::to_string(c.manX) + " 200 objPlayerMouseHouse\n");
        steps(2);
        EXPECT_EQ(talking(), c.talks) << c.what;
        EXPECT_EQ(figure()->state, c.talks ? 1 : 0) << c.what;
        if (c.talks) {
            EXPECT_EQ(man()->active, 0) << c.what;
        }
    }
}

TEST_F(LastDream, TheTalkOpensTheDoorsAndTheWalkEndsInTheHospitalGown) {
    room("at 300 200 objPlayerMouseHouse\n");
    steps(2);
    ASSERT_TRUE(talking());
    readThrough();
    steps(1);
    EXPECT_EQ(figure()->state, 2);
    EXPECT_EQ(man()->active, 1);
    EXPECT_FALSE(one<objDoorV>()->solid);

    struct Case {
        double x, y;
        SpriteId becomes;
    };
    const Case cases[] = {
        {300, 200, sprPWalkHospital}, {288, 200, sprPWalkUnarmed}, {416, 200, sprPWalkUnarmed},
        {300, 320, sprPWalkUnarmed},  {300, 60, sprPHeadExplode},  // the change and the burst in one frame
    };
    for (const Case& c : cases) {
        objPlayerMouseHouse* p = man();
        ASSERT_TRUE(p);
        p->sprite_index = sprPWalkUnarmed;
        p->x = c.x;
        p->y = c.y;
        figure()->step();
        EXPECT_EQ(p->sprite_index, c.becomes) << c.x << "," << c.y;
    }
    EXPECT_EQ(count<objBackgroundColor>(), 0) << "the dark backdrop gave way to the light one";
    EXPECT_EQ(count<objBackgroundColorClear>(), 1);
    EXPECT_EQ(man()->active, 0);
}

// The burst ends the man and, 100 frames on, the dream.
TEST_F(LastDream, TheBurstHeadsEndStartsTheWayToTheHospital) {
    room("at 300 60 objPlayerMouseHouse\n");
    objPlayerMouseHouse* p = man();
    p->sprite_index = sprPHeadExplode;
    p->animationEnd();
    EXPECT_EQ(figure()->alarm[0], 100);
    steps(1);
    EXPECT_EQ(man(), nullptr);
}

TEST_F(LastDream, ItsLastAlarmLeadsToTheHospitalTitle) {
    room("at 600 400 objPlayerMouseHouse\n");
    UpdateLang();
    figure()->alarmEvent(0);
    auto* fx = one<objEffectorHouse>();
    EXPECT_EQ(fx->fade, 1);
    EXPECT_EQ(fx->next, 1);
    EXPECT_EQ(fx->nextroom, rmHospitalTitle);
    EXPECT_EQ(fx->song, "Drovana.mp3");
    EXPECT_EQ(global.level, rmHospitalTitle);
    EXPECT_EQ(global.title, "TRAUMA");
    ASSERT_GT(global.localiz.size(), 172u);
    EXPECT_EQ(global.pretitle, global.localiz[172]);
}

}  // namespace

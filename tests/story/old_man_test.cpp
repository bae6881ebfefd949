// The balcony's last scene: the line that starts it, the walk to the old man, the talk, the shot, the new
// song, the walk to the railing, the mask thrown away, the cigarette and the photograph that leads to the
// credits, and a shot fired at him before it all.
#include <algorithm>
#include <cmath>

#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/geometry.hpp"
#include "player/player.hpp"
#include "story/old_man.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// The balcony, the old man at his table to the left of the spot, the man coming out from the hall below.
const char* kBalcony = R"(size 480 320
legend # objWallHeavyH merge
map
##############################
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
#............................#
##############################
end
at 0 0 objEffectorHouse amount=180
at 200 240 objPlayerMouse
at 200 144 objOldman
)";

// The whole scene hangs on one number, the old man's state, and the tests step until it reaches a
// value and then check the player, the song and the objects around it. Crossing a line on the
// balcony swaps the player for his house self; state 3 is the talk, 4 follows the shot, 5 is the
// railing and 6 the cigarette, after which the photograph leads to the credits. Closing the talk
// box is the one thing the tests must do themselves once the scene has begun.
class OldMan : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        begin();
    }
    // The balcony anew, the man in the third mask.
    void begin() {
        // The reset comes first because it would undo the mask, and the mask is set before the
        // load so that the man is created with it.
        resetGameState();
        make();
        global.xbox = 0;
        global.maskindex = 3;
        load("rmMansionBalcony", kBalcony);
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    objOldman& man() { return *one<objOldman>(); }
    // Looked up anew on each call, because the player object is replaced at the line and a
    // reference taken before that would be stale.
    objPlayer& player() { return *one<objPlayer>(); }
    // Takes no step if the state is already reached, and accepts a later one, so a state that
    // passes quickly does not hang the wait.
    void untilState(double s, int limit) {
        for (int f = 0; f < limit && man().state < s; ++f) steps(1);
        ASSERT_GE(man().state, s);
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
};

TEST_F(OldMan, TheWalkToTheSpotTakesTheAxesThatAreShortOfIt) {
    struct Case {
        double x, y, endX;
    };
    // The spot is at x 240. From 200 he is short of it and walks there; from 300 he is already
    // past it and keeps his x, walking only in y.
    for (const Case& c : {Case{200, 223, 240}, Case{300, 223, 300}}) {
        SCOPED_TRACE(c.x);
        begin();
        steps(2);
        ASSERT_EQ(man().state, 0) << "below the line nothing happens";
        ASSERT_NE(one<objPlayerMouse>(), nullptr);
        // Moved by hand from y 240 to 223, which crosses the line without any input.
        player().x = c.x;
        player().y = c.y;
        steps(1);
        ASSERT_EQ(one<objPlayerMouse>(), nullptr);
        auto* h = one<objPlayerMouseHouse>();
        ASSERT_NE(h, nullptr) << "taken over past the line";
        EXPECT_EQ(h->active, 0);
        EXPECT_EQ(h->maskon, 1);
        EXPECT_EQ(h->maskindex, 3);
        untilState(3, 200);
        EXPECT_EQ(h->x, c.endX);
        EXPECT_EQ(h->y, kOldmanSpotY);
        EXPECT_NE(one<objPhoneConversation>(), nullptr) << "he talks";
        EXPECT_NEAR(h->dir, point_direction(h->x, h->y, man().x, man().y), 1e-9) << "facing him";
    }
}

TEST_F(OldMan, TheWholeSceneRunsToTheCreditsWithoutTheControlsComingBack) {
    player().y = 200;
    untilState(3, 200);
    closeTalk();
    steps(100);
    // Taken after the swap at the line, so this reference holds for the rest of the scene on the
    // balcony.
    auto& p = player();
    EXPECT_EQ(p.sprite_index, sprPAttackBossgun);
    for (int f = 0; f < 80 && man().sprite_index != sprOldmanDeath; ++f) steps(1);
    EXPECT_EQ(man().sprite_index, sprOldmanDeath) << "the shot always hits";
    EXPECT_GE(count<objBloodDrop>(), 1);
    untilState(4, 100);
    EXPECT_EQ(p.sprite_index, sprPWalkUnarmed);
    // 59 frames without the song and one more with it pin its start to the 60th frame after state
    // 4.
    steps(59);
    EXPECT_NE(sxeasy_current(), "Voltanis.mp3");
    steps(1);
    EXPECT_EQ(sxeasy_current(), "Voltanis.mp3") << "60 frames after the shot";
    untilState(5, 200);
    EXPECT_EQ(p.x, kRailingX);
    EXPECT_EQ(p.y, kRailingY);
    steps(21);
    EXPECT_EQ(p.sprite_index, sprPThrowMask);
    EXPECT_EQ(p.maskon, 0) << "the mask leaves the head as the unmasking starts";
    EXPECT_EQ(count<objMaskDrop>(), 0);
    for (int f = 0; f < 120 && count<objMaskDrop>() == 0; ++f) steps(1);
    ASSERT_EQ(count<objMaskDrop>(), 1);
    EXPECT_GT(one<objMaskDrop>()->direction, 179) << "thrown to the left";
    untilState(6, 60);
    // Counts the frames from state 6 to the photograph, about 844; the limit of 900 ends the wait
    // if it never comes.
    int smoking = 0;
    for (; smoking < 900 && count<objPicture>() == 0; ++smoking) steps(1);
    EXPECT_NEAR(smoking, 30 + 814, 2) << "the photograph leaves him late in the cigarette";
    EXPECT_EQ(man().smoke, 2);
    EXPECT_EQ(p.active, 0) << "the player never has the controls back";
    // Reads the view and the photograph afresh on each call and needs the photograph to exist, so
    // it is first called after the wait above.
    const auto gap = [this] {
        const View& v = w().views()[0];
        const objPicture& photo = *one<objPicture>();
        return point_distance(v.x + v.w / 2, v.y + v.h / 2, photo.x, photo.y);
    };
    const double before = gap();
    steps(30);
    EXPECT_LT(gap(), before) << "the view follows the photograph";
    // The man's camera lets go of him: the photograph stays on screen up to the fade.
    double widest = 0;
    // The 30 frames above and these 419 make 449, so the single step after the loop is the 450th,
    // when the fade has to begin.
    for (int f = 0; f < 419; ++f) {
        steps(1);
        widest = std::max(widest, gap());
    }
    // The screen's edge is half the view's height from its middle, so a quarter keeps the
    // photograph well inside.
    EXPECT_LT(widest, w().views()[0].h / 4);
    EXPECT_EQ(one<objEffector>()->fade, 0);
    steps(1);
    EXPECT_EQ(one<objEffector>()->fade, 1) << "450 frames after the photograph";
    int frames = 0;
    while (w().room() != rmCredits && frames < 200) {
        steps(1);
        ++frames;
    }
    EXPECT_EQ(w().room(), rmCredits);
    EXPECT_GT(frames, 60) << "the fade runs slowly while the photograph climbs";
    EXPECT_EQ(count<objPlayer>(), 0) << "the player is not carried into the credits";
}

TEST_F(OldMan, AShotBeforeTheSceneKillsHimAndTheSceneStillRuns) {
    auto* b = w().create<objBullet>(man().x, man().y);
    // With no speed the bullet stays on top of the old man and hits him in the next step.
    b->speed = 0;
    steps(1);
    EXPECT_EQ(man().sprite_index, sprOldmanDeath);
    EXPECT_EQ(count<objBullet>(), 0);
    // 18 animation frames in 36 steps is half a frame a step; the steps left over show that he
    // stays on the last one.
    steps(40);
    EXPECT_EQ(man().image_index, 18) << "down in 36 frames";
    player().y = 200;
    // His state still advances while he lies dead, so crossing the line leads to the talk as
    // usual.
    untilState(3, 200);
    EXPECT_NE(one<objPhoneConversation>(), nullptr);
}

}  // namespace

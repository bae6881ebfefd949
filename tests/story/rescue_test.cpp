// The rescue in the party house: the woman the first boss keeps waits in the den, speaks once his execution
// is over, and is carried out to the car.
#include <string>

#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/girlfriend.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Rescue : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        // The house entered again with its floors clear: the boss sits downstairs, nobody else is left.
        global.done = 1;
        global.resetstory = 1;
        w().start(rmHouse1Downstairs);
        for (objEnemy* e : w().all<objEnemy>())
            if (!e->is<objBoss1>()) e->instance_destroy();
        steps(2);
    }
    objGirlfriend* her() { return one<objGirlfriend>(); }
    objPlayer* player() { return one<objPlayer>(); }
    void put(double x, double y, SpriteId s = sprPWalkUnarmed) {
        objPlayer* p = player();
        ASSERT_TRUE(p);
        p->x = x;
        p->y = y;
        p->sprite_index = s;
    }
    // The boss finished where he sits: his execution plays out to its end.
    void executeBoss() {
        objBoss1* b = one<objBoss1>();
        ASSERT_TRUE(b);
        if (auto* box = one<objPhoneConversation>()) box->close();
        const double bx = b->x, by = b->y;
        b->instance_destroy();
        auto* down = w().create<objBoss1Down>(bx, by);
        objPlayerMouse* p = one<objPlayerMouse>();
        ASSERT_TRUE(p);
        p->x = bx + 6;
        p->y = by;
        down->execute(*p);
        steps(1);
        ASSERT_EQ(count<objBoss1Die>(), 1);
        for (int i = 0; i < 400 && count<objBoss1Die>() > 0; ++i) steps(1);
        ASSERT_EQ(count<objBoss1Die>(), 0);
    }
    objPhoneConversation* box() { return one<objPhoneConversation>(); }
    // Her talk heard to the end; she then waits to be picked up.
    void heardHer() {
        ASSERT_TRUE(box());
        box()->close();
        steps(1);
        ASSERT_EQ(her()->state, 2);
    }
    // The player stands beside her, facing her.
    void faceHer(SpriteId s = sprPWalkUnarmed) {
        put(her()->x + 10, her()->y, s);
        player()->dir = 180;
    }
};

// She is in the room the boss names in his plea, and the plea is where the player learns it.
TEST_F(Rescue, TheWomanWaitsInTheDenThatTheBossNames) {
    objGirlfriend* g = her();
    ASSERT_TRUE(g);
    EXPECT_GT(g->x, 144);  // the den's floor: x 144 to 256, y 352 to 464
    EXPECT_LT(g->x, 256);
    EXPECT_GT(g->y, 352);
    EXPECT_LT(g->y, 464);
    const ConvEntry* plea = nullptr;
    for (const ConvEntry& e : conversationCatalogue())
        if (e.room == rmHouse1Downstairs && e.key == ConvKey(1)) plea = &e;
    ASSERT_TRUE(plea);
    const auto& pages = conversationPages("en", *plea, ConvInput::Gamepad);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE((pages[0].upper + " " + pages[0].lower).find("IN THE DEN"), std::string::npos);
    EXPECT_EQ(g->sprite_index, sprGirlfriend);
}

// Nothing before the execution, nothing during it, and 180 frames after it she speaks to a player within
// 64 px: the short talk face to face, the player held as the story player.
TEST_F(Rescue, SheSpeaks180FramesAfterTheExecutionToAPlayerBesideHer) {
    if (auto* b = box()) b->close();
    steps(1);
    faceHer();
    steps(30);
    EXPECT_EQ(her()->active, 0);
    EXPECT_FALSE(box()) << "the boss still lives";
    executeBoss();
    EXPECT_EQ(her()->active, 1);
    faceHer();
    steps(178);
    EXPECT_FALSE(box());
    EXPECT_EQ(her()->state, 0);
    steps(3);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->sprite, sprGirlfriendFace);
    EXPECT_EQ(box()->messages, 1);  // talk 3: two pages
    EXPECT_EQ(her()->state, 1);
    auto* held = one<objPlayerMouseHouse>();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->active, 0);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    steps(1);
    EXPECT_EQ(her()->sprite_index, sprGirlfriendTalk);
    EXPECT_EQ(her()->image_speed, 0.1);
    heardHer();
    EXPECT_EQ(her()->image_index, 0);
    EXPECT_EQ(her()->image_speed, 0);
    EXPECT_EQ(one<objPlayerMouseHouse>()->active, 1) << "free to walk, still the story player";
}

// From the foot of the driveway, outside the den's wall and more than 64 px away, she calls through the
// wall: the long talk.
TEST_F(Rescue, AtTheFootOfTheDrivewaySheCallsThroughTheWall) {
    executeBoss();
    put(100, 458);
    ASSERT_GT(point_distance(100, 458, her()->x, her()->y), 64);
    steps(200);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->messages, 3);  // talk 2: four pages
}

// The pick-up on either path: a held gun falls to the floor as the same weapon, the player carries her,
// the doors open, the prompt sends him to the car, and the car takes him to the score screen.
TEST_F(Rescue, PickedUpSheIsCarriedToTheCarAndAHeldGunFalls) {
    struct Case {
        const char* path;
        bool pad;
        SpriteId held;
    };
    for (const Case& c : {Case{"pad, armed", true, sprPWalkShotgun}, Case{"pointer, unarmed", false, sprPWalkUnarmed}}) {
        SCOPED_TRACE(c.path);
        SetUp();
        executeBoss();
        faceHer();
        steps(200);
        heardHer();
        global.xbox = c.pad ? 1 : 0;
        faceHer(c.held);
        const int shotgun = scrCurrentWeaponExt(*player(), sprPWalkShotgun);
        const int weaponsBefore = count<objWeapon>();
        for (objDoorV* d : w().all<objDoorV>()) d->solid = true;
        if (c.pad) w().input().setPadAxis(0, PadAxis::TriggerLeft, 1);
        else w().input().setMouse(MouseButton::Right, true);
        steps(1);
        w().input().setPadAxis(0, PadAxis::TriggerLeft, 0);
        w().input().setMouse(MouseButton::Right, false);
        EXPECT_EQ(count<objGirlfriend>(), 0);
        ASSERT_TRUE(player());
        EXPECT_EQ(player()->sprite_index, sprPWalkGirlfriend);
        EXPECT_EQ(count<objGoToCar>(), 1);
        for (objDoorV* d : w().all<objDoorV>()) EXPECT_FALSE(d->solid);
        if (c.pad) {
            ASSERT_EQ(count<objWeapon>(), weaponsBefore + 1);
            objWeapon* dropped = nullptr;
            for (objWeapon* wpn : w().all<objWeapon>())
                if (point_distance(wpn->x, wpn->y, player()->x, player()->y) < 8) dropped = wpn;
            ASSERT_TRUE(dropped);
            EXPECT_EQ(dropped->image_index, shotgun);
        } else {
            EXPECT_EQ(count<objWeapon>(), weaponsBefore) << "nothing to drop";
        }
        // Into the car with her: it drives to the score screen, and she is still in his arms.
        auto* car = one<objPlayerCarEnter>();
        ASSERT_TRUE(car);
        objEffector* fx = one<objEffector>();
        player()->x = car->x;
        player()->y = car->y - 4;
        for (int i = 0; i < 200 && fx->fade == 0; ++i) steps(1);
        EXPECT_EQ(fx->fade, 1);
        EXPECT_EQ(fx->nextroom, rmScore);
        ASSERT_TRUE(player());
        EXPECT_EQ(player()->sprite_index, sprPWalkGirlfriend);
    }
}

// Facing away, or out of reach, the press takes nothing.
TEST_F(Rescue, APressThatDoesNotReachHerTakesNothing) {
    executeBoss();
    faceHer();
    steps(200);
    heardHer();
    global.xbox = 0;
    player()->dir = 0;
    w().input().setMouse(MouseButton::Right, true);
    steps(1);
    w().input().setMouse(MouseButton::Right, false);
    EXPECT_EQ(count<objGirlfriend>(), 1);
    EXPECT_NE(player()->sprite_index, sprPWalkGirlfriend);
}

}  // namespace

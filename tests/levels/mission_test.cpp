/*
 * Closes levels by the rule of the room they end in. Each test lays a small throwaway layout under
 * a real room's name, so the outcome depends on the room and on what is still alive in it, not on
 * its real furniture. The rule reads enemies, bullets and bodies, then writes the `done` flags and
 * makes a banner; the tests remove one obstacle at a time and look again after stepping.
 */
#include <string>

#include "levels/level_globals.hpp"
#include "levels/mission.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Mission : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        // Removed up front so that finding the key later proves the level wrote it during the
        // test.
        save().remove("restartmusic1");
    }
    // A room of the order laid out with a controller and a player.
    void enter(RoomId r, const std::string& extra = "") {
        w().defineRoom(std::string(assets().name(r)), "size 640 480\nat 0 0 objEffector\nat 100 100 objPlayerMouse\n" + extra);
        w().start(r);
        steps(1);
    }
};

TEST_F(Mission, ARoomCompletesOnlyByItsOwnRuleAndOnce) {
    struct Case {
        const char* why;
        RoomId room;
        bool completes;
    } cases[] = {
        {"the last floor of the first apartment", rmApartment1Upstairs, true},
        {"a floor with no rule of its own", rmTrainstationEntrance, false},
        {"the building floors open the way but show no banner", rmBuildingFloor4, false},
    };
    for (const Case& c : cases) {
        make();
        // Zeroed before the room starts, so a 1 read afterwards was set by this case.
        global.done = global.done1 = global.done2 = global.done3 = global.done4 = 0;
        enter(c.room);
        steps(3);
        EXPECT_EQ(global.done, c.completes ? 1 : 0) << c.why;
        EXPECT_EQ(count<objLevelComplete>(), c.completes ? 1 : 0) << c.why << ": one banner";
    }
}

TEST_F(Mission, AFlyingBulletOrABodyOnTheFloorHoldsTheLevelOpen) {
    enter(rmApartment1Upstairs, "at 300 300 objEBullet\n");
    auto* b = one<objEBullet>();
    b->speed = 0;
    auto* k = w().create<objKnockedOut>(400, 400);
    k->reload = 1000;
    steps(3);
    EXPECT_EQ(global.done, 0) << "a knocked-down man";
    // With the man gone only the bullet is left, so the next check rests on the bullet alone.
    k->instance_destroy();
    steps(2);
    EXPECT_EQ(global.done, 0) << "a bullet in flight";
    b->instance_destroy();
    steps(1);
    EXPECT_EQ(global.done, 1);
    EXPECT_TRUE(save().exists("restartmusic1")) << "the level restart will bring the chapter's music back";
}

TEST_F(Mission, TheThreeRoomHouseCompletesInTheRoomClearedLast) {
    global.done = global.done1 = global.done2 = global.done3 = 0;
    enter(rmHouse3Upstairs, "at 500 400 objTestTarget\n");
    steps(2);
    EXPECT_EQ(global.done3, 0) << "a man upstairs";
    global.done1 = global.done2 = 1;  // basement and ground floor seen clear
    // The two flags set by hand stand for the other floors. Removing the last man sets `done3`,
    // and as all three are then 1, `done` follows in the same step.
    for (objTestTarget* t : w().all<objTestTarget>()) t->instance_destroy();
    steps(1);
    EXPECT_EQ(global.done3, 1);
    EXPECT_EQ(global.done, 1);
}

TEST_F(Mission, TheChapterClearBannerEndsTheStageClearOne) {
    enter(rmTrainstationEntrance);
    auto* s = w().create<objCheckpoint>(0, 0);
    // The id outlives the banner; asking `exists` needs no pointer to something already destroyed.
    const Id stage = s->id;
    steps(10);
    EXPECT_TRUE(w().exists(stage)) << "a room emptied: the banner lives on";
    w().create<objLevelComplete>(0, 0);
    steps(1);
    EXPECT_FALSE(w().exists(stage));
    // One step has passed since the banner was made, so these 89 make ninety; it goes on the
    // ninety-first.
    steps(89);
    EXPECT_EQ(count<objLevelComplete>(), 1) << "ninety frames on screen";
    steps(1);
    EXPECT_EQ(count<objLevelComplete>(), 0);
}

}  // namespace

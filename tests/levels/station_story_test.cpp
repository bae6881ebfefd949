// The metro station's story on its own rooms, headless: down the stairs, the passenger felled and his
// briefcase taken, back up to the train and the men it lets out, and the car on to the alley.
#include <cstdint>
#include <string>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "enemies/kinds.hpp"
#include "levels/car.hpp"
#include "levels/mission.hpp"
#include "levels/objectives.hpp"
#include "levels/scenery.hpp"
#include "levels/transit.hpp"
#include "story/story.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class StationStory : public PlayerWorld {
protected:
    // Steps until the room is `r`, at most `limit` frames; false when it never came.
    bool until(RoomId r, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (w().room() == r) return true;
            steps(1);
        }
        return w().room() == r;
    }
    void downAllMen() {
        for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
        steps(1);
    }
    // The player stands on the room's exit strip and is carried through.
    bool takeExit(RoomId to) {
        auto* exit = one<objTransitioner>();
        auto* p = one<objPlayerMouse>();
        if (!exit || !p) return false;
        p->x = exit->x + 8;
        p->y = exit->y + 8;
        return until(to, 120);
    }
    void pullLeftTrigger() {
        axis(PadAxis::TriggerLeft, 1);
        steps(1);
        axis(PadAxis::TriggerLeft, 0);
        steps(1);
    }
    int banners() {
        int n = 0;
        for (objCheckpoint* c : w().all<objCheckpoint>()) n += c->text == "STAGE CLEAR";
        return n;
    }
};

TEST_F(StationStory, TheBriefcaseBringsTheTrainWhoseMenMustFallBeforeTheCarDrivesToTheAlley) {
    global.sequence = rmSequence1;
    w().start(rmTrainstationEntrance);
    steps(2);
    ASSERT_NE(one<objTrain>(), nullptr);
    EXPECT_FALSE(one<objTrain>()->visible) << "no train before the briefcase";
    downAllMen();
    ASSERT_TRUE(takeExit(rmTrainstationDownstairs));
    steps(2);

    // The lower platform: the exit stays shut while the passenger stands, and no banner is shown there.
    downAllMen();
    steps(80);
    EXPECT_FALSE(one<objTransitioner>()->visible) << "shut while the passenger lives";
    EXPECT_EQ(banners(), 0) << "the lower platform counts as announced";
    auto* passenger = one<objESubwayStatic>();
    ASSERT_NE(passenger, nullptr);
    EXPECT_EQ(passenger->sprite_index, sprESubwayBriefcase);
    // A punch from close by fells him, and the briefcase slides from his hand.
    auto* p = one<objPlayerMouse>();
    p->x = passenger->x - 14;
    p->y = passenger->y;
    p->dir = 0;
    p->sprite_index = sprPAttackPunch;
    steps(1);
    EXPECT_EQ(count<objESubwayStatic>(), 0);
    ASSERT_EQ(count<objBriefcase>(), 1);
    EXPECT_EQ(global.done, 0);
    steps(60);
    auto* bag = one<objBriefcase>();
    p = one<objPlayerMouse>();
    p->sprite_index = sprPWalkKnife;
    p->x = bag->x;
    p->y = bag->y;
    pullLeftTrigger();
    EXPECT_EQ(count<objBriefcase>(), 0);
    EXPECT_EQ(global.done, 1) << "the story flag is set";
    EXPECT_EQ(one<objPlayerMouse>()->sprite_index, sprPWalkBag);
    EXPECT_EQ(banners(), 1) << "STAGE CLEAR with the briefcase";
    EXPECT_EQ(count<objTrainshake>(), 1) << "the train is heard coming";
    steps(2);
    EXPECT_TRUE(one<objTransitioner>()->visible) << "the stairs open again";
    ASSERT_TRUE(takeExit(rmTrainstationEntrance));

    // Street level: the train stands in, the flag is down again for its men, and the stairs are shut.
    steps(3);
    auto* train = one<objTrain>();
    ASSERT_TRUE(train->visible);
    EXPECT_EQ(global.done, 0);
    EXPECT_FALSE(one<objTransitioner>()->visible);
    int doorsThatOpen = 0;
    for (objSubwayDoor* d : w().all<objSubwayDoor>()) {
        EXPECT_TRUE(d->visible);
        doorsThatOpen += d->on == 0;
    }
    EXPECT_EQ(doorsThatOpen, 2);
    // The player stands frozen with the bag while the doors open, then fights on with it.
    steps(45);
    ASSERT_NE(one<objPlayerMouseHouse>(), nullptr);
    EXPECT_EQ(one<objPlayerMouseHouse>()->sprite_index, sprPWalkBag);
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    steps(100);
    ASSERT_NE(one<objPlayerMouse>(), nullptr);
    EXPECT_EQ(one<objPlayerMouse>()->sprite_index, sprPWalkBag);
    steps(90);
    EXPECT_EQ(count<objEnemyMelee>(), 2) << "one man out of each door that opens";
    EXPECT_EQ(global.done, 0);
    downAllMen();
    int n = 0;
    while (global.done == 0 && n++ < 200) steps(1);
    EXPECT_EQ(global.done, 1) << "the doors have closed on an empty station";
    EXPECT_GE(banners(), 1);
    steps(10);
    EXPECT_TRUE(one<objTrain>()->visible);
    EXPECT_FALSE(one<objTransitioner>()->visible) << "the stairs stay shut while the train stands there";

    // The car drives on to the alley with its song.
    auto* car = one<objPlayerCarEnter>();
    ASSERT_NE(car, nullptr);
    p = one<objPlayerMouse>();
    p->x = car->x - 14;
    p->y = car->y;
    ASSERT_TRUE(until(rmAlley, 400));
    EXPECT_EQ(sxeasy_current(), "Nokturo.mp3");
}

// A first-timer on the station floor (entered as its title card hands over, so the layout alone is tried):
// he stops to look round just inside the front door, or at the glass screen onto the platform. No one may
// shoot him there, and inside the door no one reaches him for the first four seconds, whatever the seed.
TEST_F(StationStory, AFirstTimerStoppingToLookIsNotShotNorMetAtOnce) {
    struct Spot {
        double x, y;
        int unharmed;  // frames in which he must still stand
        const char* where;
    };
    const Spot spots[] = {{320, 341, 240, "just inside the front door"}, {230, 216, 0, "at the glass screen"}};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        for (const Spot& at : spots) {
            resetGameState();
            make({.seed = seed});
            global.sequence = rmSequence1;
            w().start(rmTrainstationEntrance);
            steps(2);
            auto* p = one<objPlayerMouse>();
            ASSERT_NE(p, nullptr);
            p->x = at.x;
            p->y = at.y;
            int shotAt = -1, lived = 600;
            for (int f = 0; f < 600; ++f) {
                steps(1);
                if (shotAt < 0 && count<objEBullet>() > 0) shotAt = f;
                if (!one<objPlayerMouse>()) {
                    lived = f;
                    break;
                }
            }
            EXPECT_EQ(shotAt, -1) << "shot at " << at.where << " after " << shotAt << " frames, seed " << seed;
            EXPECT_GE(lived, at.unharmed) << "downed " << at.where << ", seed " << seed;
        }
    }
}

}  // namespace

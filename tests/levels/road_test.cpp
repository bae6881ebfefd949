// The road of one chapter played headless: the flat, the car, the title card, a floor cleared, the car again
// and the score screen; and the title card, interlude and part title on their own.
#include <string>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/snapshot.hpp"
#include "levels/car.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/mission.hpp"
#include "levels/title_cards.hpp"
#include "levels/transit.hpp"
#include "story/story.hpp"
#include "tests/player/player_world.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Road : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        global.localiz = interfaceTable("en").texts;
    }
    void define(RoomId r, const std::string& layout) {
        w().defineRoom(std::string(assets().name(r)), "size 640 480\n" + layout);
    }
    // Steps until the room is `r`, at most `limit` frames; the frames it took, or -1.
    int until(RoomId r, int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (w().room() == r) return f;
        }
        return -1;
    }
    // Walks the player into the car from its left side, as a player holding right would.
    void intoCar(Instance& p, const objPlayerCarEnter& car) {
        p.x = car.x - 14;
        p.y = car.y;
    }
};

TEST_F(Road, OneChapterFromTheFlatThroughTheCarTitleCardAndFloorsToTheScoreScreen) {
    define(rmSequence2, "at 0 0 objEffector\nat 300 240 objPlayerMouseHouse\nat 8 200 objTransitioner\n");
    define(rmSequence2Downstairs, "at 0 0 objEffector\nat 320 240 objPlayerCarEnter image_angle=90\n");
    define(rmApartment1Entrance, "at 0 0 objEffector\nat 100 240 objPlayerMouse\nat 400 100 objTestTarget\n"
                                 "at 632 240 objTransitioner addx=1 nextroom=rmApartment1Upstairs\n");
    define(rmApartment1Upstairs, "at 0 0 objEffector\nat 400 100 objTestTarget\n"
                                 "at 320 400 objPlayerCarEnter image_angle=90\n");
    global.sequence = rmSequence2;
    w().start(rmSequence2);
    steps(1);
    EXPECT_EQ(global.title, "NO TALK") << "the flat opens its chapter";
    EXPECT_EQ(global.level, rmApartment1Entrance);
    global.done = 1;  // the message on the machine is heard
    auto* exit = one<objTransitioner>();
    EXPECT_EQ(exit->nextroom, rmSequence2Downstairs) << "the flat's door leads down to the street";
    auto* house = one<objPlayerMouseHouse>();
    house->x = exit->x;
    house->y = exit->y;
    ASSERT_GT(until(rmSequence2Downstairs, 120), 0);

    // The story player arrives carried; the car, its task done, drives to the title card.
    steps(1);
    auto* car = one<objPlayerCarEnter>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->nextroom, rmChapter);
    objPlayer* walker = one<objPlayer>();
    ASSERT_NE(walker, nullptr);
    intoCar(*walker, *car);
    const int ride = until(rmChapter, 200);
    ASSERT_GT(ride, 0) << "the car drove off";
    EXPECT_EQ(sxeasy_current(), "Vevavidi.mp3") << "the chapter's music on the road to its card";

    // The title card: no input skips it; the floor follows, and its restart snapshot two frames later.
    ASSERT_NE(one<objLevelTitle>(), nullptr);
    w().input().setPadButton(0, PadButton::A, true);
    const int card = until(rmApartment1Entrance, 400);
    w().input().setPadButton(0, PadButton::A, false);
    EXPECT_GE(card, 330);
    EXPECT_LE(card, 340);
    EXPECT_EQ(global.levels[1], 1) << "the chapter can be chosen from now on";
    EXPECT_FALSE(save().exists(kRestartSlot));
    steps(2);
    EXPECT_TRUE(save().exists(kRestartSlot)) << "taken two frames into the level";

    // The floor: "STAGE CLEAR" once its last man is down, then the exit opens. (The level's first room
    // code opens the objective again; the flat's task had closed it.)
    global.done = 0;
    int stageBanners = 0;
    Id last{};
    for (objTestTarget* t : w().all<objTestTarget>()) t->instance_destroy();
    for (int f = 0; f < 60; ++f) {
        steps(1);
        if (auto* b = one<objCheckpoint>(); b && b->id != last) {
            ++stageBanners;
            last = b->id;
        }
    }
    EXPECT_EQ(stageBanners, 1);
    auto* floorExit = one<objTransitioner>();
    ASSERT_NE(floorExit, nullptr);
    EXPECT_TRUE(floorExit->visible);
    auto* p = one<objPlayerMouse>();
    p->x = floorExit->x;
    p->y = floorExit->y;
    ASSERT_GT(until(rmApartment1Upstairs, 120), 0);

    // The last floor: its man down, the chapter is clear and the car takes the player to the score.
    steps(1);
    for (objTestTarget* t : w().all<objTestTarget>()) t->instance_destroy();
    steps(2);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objLevelComplete>(), 1);
    p = one<objPlayerMouse>();
    ASSERT_NE(p, nullptr);
    p->persistent = false;
    intoCar(*p, *one<objPlayerCarEnter>());
    ASSERT_GT(until(rmScore, 200), 0);
    EXPECT_EQ(sxeasy_current(), "Velmora2.mp3");
    EXPECT_EQ(store_platform().stats["Car"], 1) << "only the combat player's drives count";
}

TEST_F(Road, TheCarStaysShutUntilTheTaskIsDoneExceptInAShop) {
    struct Case {
        RoomId room;
        double done;
        bool opens;
    } cases[] = {{rmSequence3Downstairs, 0, false}, {rmSequence3Downstairs, 1, true}, {rmVideoStore1, 0, true}};
    for (const Case& c : cases) {
        make();
        global.done = c.done;
        define(c.room, "at 0 0 objEffector\nat 300 240 objPlayerCarEnter image_angle=90\nat 250 180 objPlayerMouseHouse\n");
        w().start(c.room);
        steps(20);
        EXPECT_EQ(one<objPlayerCarEnter>()->image_index > 0, c.opens) << assets().name(c.room);
        // Walking into a shut car from its door side takes nobody anywhere.
        intoCar(*one<objPlayer>(), *one<objPlayerCarEnter>());
        steps(120);
        EXPECT_EQ(w().room() == c.room, !c.opens) << assets().name(c.room);
    }
}

TEST_F(Road, BeforeTheTaskTheCarTakesTheRoadToTheShopAndBackToTheNextFlat) {
    global.done = 0;
    global.sequence = rmSequence3;
    define(rmSequence3Downstairs, "at 0 0 objEffector\nat 300 240 objPlayerCarEnter image_angle=90\nat 250 180 objPlayerMouseHouse\n");
    w().start(rmSequence3Downstairs);
    steps(1);
    EXPECT_EQ(one<objPlayerCarEnter>()->nextroom, rmInterlude);
    EXPECT_EQ(global.interlude, rmVideoStore1);

    // The shop: its car always opens, and leaving it turns the road back toward the next chapter.
    std::string song;
    scrGetSequence(rmSequence3, song);
    define(rmVideoStore1, "at 0 0 objEffector\nat 300 240 objPlayerCarEnter image_angle=90\nat 250 180 objPlayerMouseHouse\n");
    w().room_goto(rmVideoStore1);
    steps(2);
    EXPECT_EQ(global.interlude, rmSequence4);
    sxeasy_play("Shopmusic.mp3");
    intoCar(*one<objPlayer>(), *one<objPlayerCarEnter>());
    ASSERT_GT(until(rmInterlude, 200), 0);
    EXPECT_EQ(sxeasy_current(), "Shopmusic.mp3") << "the shop's music plays on into the drive";
    EXPECT_EQ(global.revisit, 1);
    EXPECT_EQ(global.done, 0);
    EXPECT_EQ(global.song, "Umbrast.mp3");
    const int drive = until(rmSequence4, 400);
    EXPECT_GE(drive, 270);
    EXPECT_LE(drive, 285);
    EXPECT_EQ(sxeasy_current(), "Umbrast.mp3") << "the way back starts the next song";
}

TEST_F(Road, ThePartTitleTypesBothLinesThenEntersItsRoomWithItsMusic) {
    global.parttitle = {"PART TWO.", "QUESTIONS."};
    global.nextlevel = rmDream2;
    w().start(rmPart);
    auto* card = one<objPartTitle>();
    ASSERT_NE(card, nullptr);
    steps(18 + 20);
    EXPECT_EQ(card->letter, 1) << "the first letter shows 20 frames after the fade-in";
    int frames = until(rmDream2, 1200);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(sxeasy_current(), "Argentel.mp3");
}

TEST_F(Road, TheTitleCardOpensTheChapterAndEmptiesTheRoomList) {
    scrStartRoom(rmSequence6);
    global.rooms = {{rmHotelSuite, true}};
    w().start(rmChapter);
    steps(1);
    for (const auto& entry : global.rooms) EXPECT_EQ(entry.first, rmChapter) << "the list starts anew with the card";
    EXPECT_EQ(global.levels[5], 1);
    EXPECT_TRUE(save().exists("saves.dat"));
    EXPECT_EQ(count<objHouse>(), 5);
}

}  // namespace

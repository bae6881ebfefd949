/*
 * Checks what a room's own code does when the room starts. Rooms are entered under their real
 * names with throwaway layouts, then the globals, sprites, controllers and floor surfaces are read
 * back. Flags are first filled with a marker value, so one the code sets can be told from one it
 * leaves alone. The last tests walk between rooms instead of starting them, because a kept room
 * and a man carried in change what the code does on a later visit.
 */
#include <string>

#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "levels/doors.hpp"
#include "levels/room_codes.hpp"
#include "levels/walls.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class RoomCodes : public test::TestWorld {
protected:
    // Every flag a room code may write, set to a value no code writes, so that what a code leaves shows.
    static void markFlags() {
        global.done = global.done1 = global.done2 = global.done3 = global.done4 = 7;
        global.phone = global.package = global.locked = global.revisit = global.lastgrade = 7;
        global.maskon = 0;
        global.maskindex = 9;
        // The flag that holds a room has rmMenu for its marker, the value the table expects
        // wherever `keyRoom` is false.
        global.sequence = rmMenu;
    }
    // The default layout has no instances, so the changes seen after it come from the room's start
    // alone. No step is run here.
    void enter(RoomId r, const std::string& layout = "size 640 480\n") {
        w().defineRoom(std::string(assets().name(r)), layout);
        w().start(r);
    }
};

TEST_F(RoomCodes, EachRoomSetsItsFlagsAndLeavesTheRest) {
    // What the code makes, room by room: the flags after it ran, 7 where it leaves a flag alone.
    struct Case {
        RoomId room;
        // `phone` also stands for the package flag; the loop checks both against this one column.
        double done, done1, done2, done3, done4, phone, locked, revisit, lastgrade;
        bool keyRoom;  // global.sequence is the room
        const char* why;
    } cases[] = {
        {rmTrainstationEntrance, 0, 7, 7, 7, 7, 7, 7, 7, 7, false, "a chapter's first room reopens the level"},
        {rmAlley, 0, 7, 7, 7, 7, 0, 7, 7, 7, false, "the first chapter's last room clears the phone and parcel"},
        {rmStore1, 0, 7, 7, 7, 7, 7, 7, 7, 7, false, "a shop clears the flag so the car takes the road"},
        {rmBar3, 0, 7, 7, 7, 7, 7, 7, 7, 7, false, "so does a bar"},
        {rmApartment1Upstairs, 7, 7, 7, 7, 7, 7, 7, 7, 7, false, "an upper floor keeps the level's flag"},
        {rmSequence1Downstairs, 7, 7, 7, 7, 7, 7, 7, 7, 7, false, "a car room runs no code"},
        {rmHouse3Downstairs, 0, 0, 0, 0, 7, 7, 7, 7, 7, false, "a house of three floors clears three flags"},
        {rmHouse4Middle, 0, 0, 0, 0, 0, 7, 7, 7, 7, false, "a house of four rooms clears four"},
        {rmHouse4Left, 7, 7, 7, 7, 7, 7, 7, 7, 7, false, "its wing leaves the hub's flag, cleared first, alone"},
        {rmOfficeEntrance, 0, 0, 0, 0, 7, 7, 7, 7, 7, false, "the office block, three floors"},
        {rmBuildingFloor1, 0, 0, 0, 0, 0, 7, 7, 7, 7, false, "the building, four floor flags"},
        {rmPoliceHQFloor1, 0, 0, 0, 0, 7, 7, 7, 7, 7, false, "the headquarters, three floors"},
        {rmPoliceHQFloor3, 7, 7, 7, 7, 7, 7, 1, 7, 7, false, "the files' floor locks its doors"},
        {rmHospitalCutscene, 1, 7, 7, 7, 7, 7, 1, 7, 7, false, "the hospital starts done and locked"},
        {rmHospitalEntrance, 1, 7, 7, 7, 7, 7, 7, 7, 7, false, "its entrance hall starts done"},
        {rmSequence12bDownstairs, 0, 7, 7, 7, 7, 7, 7, 1, 7, true, "the part's key room"},
        {rmSequence13Downstairs, 0, 7, 7, 7, 7, 7, 7, 1, 7, false, "the car room after the hospital"},
        {rmMCBar, 1, 7, 7, 7, 7, 7, 7, 7, 7, true, "the second character's bar: the bike leaves at once"},
        {rmJanitors, 0, 7, 7, 7, 7, 7, 7, 7, 0, false, "the janitors' room forgets the last grade"},
        {rmMansionMainHall, 0, 7, 7, 7, 7, 7, 7, 7, 7, false, "the boss's hall"},
        {rmTrailer, 0, 7, 7, 7, 7, 7, 7, 7, 7, false, "a test room"},
        {rmNew11, 7, 7, 7, 7, 7, 7, 7, 7, 7, false, "a test room with no code"},
    };
    for (const Case& c : cases) {
        make();
        // The marks must be in place before the room starts, since the code runs as part of the
        // start. Marking after it would wipe what the code wrote.
        markFlags();
        enter(c.room);
        // Adds the row's reason to a failure of the checks below, which by themselves show only
        // numbers.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(global.done, c.done);
        EXPECT_EQ(global.done1, c.done1);
        EXPECT_EQ(global.done2, c.done2);
        EXPECT_EQ(global.done3, c.done3);
        EXPECT_EQ(global.done4, c.done4);
        EXPECT_EQ(global.phone, c.phone);
        EXPECT_EQ(global.package, c.phone);
        EXPECT_EQ(global.locked, c.locked);
        EXPECT_EQ(global.revisit, c.revisit);
        EXPECT_EQ(global.lastgrade, c.lastgrade);
        // For rmMCBar the flag must now be rmMCBar itself; for rmBar3 it must still be rmMenu.
        EXPECT_EQ(global.sequence, c.keyRoom ? c.room : rmMenu);
    }
}

TEST_F(RoomCodes, EveryCodedRoomIsInTheOrder) {
    // The lower bound keeps the loop below from passing on an empty list.
    EXPECT_GE(levelRoomCodeRooms().size(), 50u);
    // A misspelt name finds no room in the order and shows up here.
    for (std::string_view name : levelRoomCodeRooms()) EXPECT_NE(assets().findRoom(name), noRoom) << name;
}

TEST_F(RoomCodes, TheReplaySwitchStopsOnlyTheRoomsThatTestIt) {
    make();
    markFlags();
    // Set before the room starts, because the code tests it then. A flag still at 7 means the code
    // stopped short of it, 0 that it ran on.
    global.resetstory = 1;
    enter(rmHotelEntrance);
    EXPECT_EQ(global.done, 7) << "the hotel's first room tests the switch";
    make();
    markFlags();
    global.resetstory = 1;
    enter(rmBar2);
    EXPECT_EQ(global.done, 0) << "a bar does not";
}

TEST_F(RoomCodes, TheTutorialPutsMaskThreeOnFromTheFirstFrame) {
    markFlags();
    enter(rmTutorial);
    // No step has run yet, so the mask is on before the first frame. `done` at 7 shows that the
    // tutorial leaves the level's flag alone.
    EXPECT_EQ(global.maskon, 1);
    EXPECT_EQ(global.maskindex, 3);
    EXPECT_EQ(global.done, 7);
}

TEST_F(RoomCodes, SewerRoomsGiveTheBrickWallsTheSewersLook) {
    for (RoomId r : {rmSecretSewer, rmHideout}) {
        make();
        enter(r, "size 320 240\nat 0 0 objWallBrickH\nat 16 0 objWallBrickV\nat 32 0 objWallHeavyH\n");
        EXPECT_EQ(one<objWallBrickH>()->sprite_index, sprSewerWallH);
        EXPECT_EQ(one<objWallBrickV>()->sprite_index, sprSewerWallV);
        EXPECT_TRUE(one<objWallBrickV>()->solid) << "the walls keep their behaviour";
        EXPECT_EQ(one<objWallHeavyH>()->sprite_index, sprWallHeavyH) << "other walls keep theirs";
    }
}

TEST_F(RoomCodes, HospitalRoomsDressHorizontalDoorsAndOnlyPlainVerticalOnes) {
    for (RoomId r : {rmHospitalCutscene, rmHospitalTopFloor, rmHospitalEntrance}) {
        make();
        enter(r, "size 320 240\nat 40 40 objDoorH\nat 100 40 objDoorV\nat 160 40 objDoorV sprite_index=sprLockedDoor\n"
                 "at 220 40 objDoorH2\n");
        EXPECT_EQ(one<objDoorH>()->sprite_index, sprHospitalDoorH);
        // `nth` counts from 0 and takes in derived kinds: the horizontal door, placed first, is
        // number 0 among the objDoorV, the plain vertical one 1 and the locked one 2. Reordering
        // the layout shifts these numbers.
        EXPECT_EQ(w().nth(obj<objDoorV>(), 1)->sprite_index, sprHospitalDoorV) << "the plain vertical door";
        EXPECT_EQ(w().nth(obj<objDoorV>(), 2)->sprite_index, sprLockedDoor) << "a door of another look keeps it";
        EXPECT_EQ(one<objDoorH2>()->sprite_index, sprDoorH2) << "the other horizontal kind is not an objDoorH";
    }
}

TEST_F(RoomCodes, TheClubsTopFloorKeepsOnlyTheInstantControllerWhenThereIsOne) {
    enter(rmBossClubFloor3, "size 320 240\nat 0 0 objEffector\nat 0 0 objEffector\n");
    EXPECT_EQ(count<objEffector>(), 2) << "without an instant controller nothing goes";
    make();
    enter(rmBossClubFloor3, "size 320 240\nat 0 0 objEffector\nat 0 0 objEffectorInstant\nat 0 0 objEffector\n");
    // The instant controller is itself a kind of objEffector, so 1 in both counts means it alone
    // is left.
    EXPECT_EQ(count<objEffector>(), 1);
    EXPECT_EQ(count<objEffectorInstant>(), 1);
}

TEST_F(RoomCodes, FloorLayersAreRemadeAtThisRoomsSize) {
    for (RoomId r : {rmHouse2Downstairs, rmArcadeDownstairs}) {
        make();
        // Two small layers stand for those of an earlier room. They must be replaced at three
        // times the new room's size: 320 x 3 = 960 and 200 x 3 = 600.
        global.surf2 = surface_create(30, 30);
        global.surf3 = surface_create(30, 30);
        enter(r, "size 320 200\n");
        EXPECT_EQ(surface_get_width(global.surf2), 960);
        EXPECT_EQ(surface_get_height(global.surf2), 600);
        EXPECT_EQ(surface_get_width(global.surf3), 960);
        EXPECT_EQ(surface_get_height(global.surf3), 600);
    }
}

TEST_F(RoomCodes, WalkingBackIntoAKeptRoomRunsItsCodeNoMore) {
    w().defineRoom("rmHouse4Middle", "size 320 240\npersistent 1\n");
    w().defineRoom("rmHouse4Right", "size 320 240\npersistent 1\n");
    w().start(rmHouse4Middle);
    steps(1);
    // The hub's code clears both flags when it runs, so a second run on the way back would show as
    // 0.
    global.done1 = global.done3 = 1;
    w().room_goto(rmHouse4Right);
    // A room change asked for by `room_goto` is carried out in the steps that follow, not in the
    // call.
    steps(2);
    w().room_goto(rmHouse4Middle);
    steps(2);
    EXPECT_EQ(w().room(), rmHouse4Middle);
    EXPECT_EQ(global.done1, 1);
    EXPECT_EQ(global.done3, 1);
}

TEST_F(RoomCodes, TheStreetAfterTheHospitalClearsTheTaskOnItsFirstVisitOnly) {
    global.done = 1;
    // The street has a man of its own in its layout. On this first visit he is the only one, and
    // the task is cleared.
    enter(rmSequence13Downstairs, "size 320 240\nat 100 100 objPlayerMouseHouse\n");
    steps(1);
    EXPECT_EQ(global.done, 0) << "entered first, from the hospital, with nobody carried in";
    w().defineRoom("rmSequence13", "size 320 240\n");
    w().room_goto(rmSequence13);
    steps(2);
    ASSERT_EQ(w().room(), rmSequence13);
    // Dressed upstairs, he is carried back down.
    auto* p = w().create<objPlayerMouseHouse>(60, 60);
    // Persistent, he survives the room change and stands in the street as it starts. The street is
    // not a kept room, so it is laid out again with its own man, and one of the two has to go.
    p->persistent = true;
    // Set again because the first visit cleared it; it has to come through the second start
    // unchanged.
    global.done = 1;
    w().room_goto(rmSequence13Downstairs);
    steps(2);
    ASSERT_EQ(w().room(), rmSequence13Downstairs);
    EXPECT_EQ(global.done, 1) << "the car below takes him on";
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1) << "the street's own man gives way";
}

}  // namespace

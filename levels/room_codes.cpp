#include "levels/room_codes.hpp"

#include <string>

#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

void remakeFloorSurfaces() {
    const int w = static_cast<int>(room_width() * 3), h = static_cast<int>(room_height() * 3);
    if (surface_exists(global.surf2)) surface_free(global.surf2);
    global.surf2 = surface_create(w, h);
    if (surface_exists(global.surf3)) surface_free(global.surf3);
    global.surf3 = surface_create(w, h);
    // A layer that could not be made is left to the surfacer, which makes missing layers in its next step.
    for (int s : {global.surf3, global.surf2}) {
        if (!surface_exists(s)) continue;
        surface_set_target(s);
        draw_clear_alpha(make_colour_rgb(2, 2, 2), 0);
        surface_reset_target();
    }
}

void giveWallsSewerLook() {
    for (auto* wall : world().all<objWallBrickH>()) wall->sprite_index = sprSewerWallH;
    for (auto* wall : world().all<objWallBrickV>()) wall->sprite_index = sprSewerWallV;
}

void giveDoorsHospitalLook() {
    for (auto* door : world().all<objDoorH>()) door->sprite_index = sprHospitalDoorH;
    for (auto* door : world().all<objDoorV>())
        if (door->sprite_index == sprDoorV) door->sprite_index = sprHospitalDoorV;
}

void keepOnlyInstantController() {
    if (!world().exists(obj<objEffectorInstant>())) return;
    for (auto* controller : world().all<objEffector>())
        if (!controller->is<objEffectorInstant>()) controller->instance_destroy();
}

namespace {

// A man carried down the stairs stands in the street himself: the one the street places for its first
// visit, when nobody is carried in, gives way.
bool playerCarriedIn() {
    for (objPlayer* p : world().all<objPlayer>())
        if (p->persistent) return true;
    return false;
}
void keepCarriedPlayer() {
    if (!playerCarriedIn()) return;
    for (objPlayer* p : world().all<objPlayer>())
        if (!p->persistent) p->instance_destroy();
}

// What a room's code does, field by field; a room names only what it does.
struct RoomSetup {
    const char* room;
    bool skipWhileReplaying = false;  // does nothing while the replay switch is on (never in play)
    int done = -1;                    // -1 leaves global.done alone
    int roomFlags = 0;                // global.done1 up to this one set to 0
    bool clearStoryFlags = false;     // global.phone and global.package back to 0
    bool tutorialMask = false;        // the player wears mask 3
    bool floorSurfaces = false;
    bool sewerWalls = false;
    bool hospitalDoors = false;
    bool locked = false;              // the level's key doors start locked
    bool revisit = false;             // the chapter's home is seen a second time
    bool chapterKey = false;          // global.sequence is this room
    bool clearLastGrade = false;
    bool instantControllerOnly = false;
    bool placesFirstVisitPlayer = false;  // a player placed for a start with nobody carried in
};

// The tutorial, the level rooms, shops and bars in the order of the chapters, then the test rooms. Rooms
// whose code does nothing (most upper floors and the car rooms) are not listed.
const RoomSetup kSetups[] = {
    {.room = "rmTutorial", .tutorialMask = true},
    // The first chapters.
    {.room = "rmTrainstationEntrance", .skipWhileReplaying = true, .done = 0},
    {.room = "rmAlley", .skipWhileReplaying = true, .done = 0, .clearStoryFlags = true},
    {.room = "rmStore1", .done = 0},
    {.room = "rmApartment1Entrance", .skipWhileReplaying = true, .done = 0},
    {.room = "rmPizzeria1", .done = 0},
    {.room = "rmApartment2Entrance", .skipWhileReplaying = true, .done = 0},
    {.room = "rmApartment2Upstairs", .done = 0},
    {.room = "rmVideoStore1", .done = 0},
    {.room = "rmHouse1Downstairs", .skipWhileReplaying = true, .done = 0},
    {.room = "rmHouse1Upstairs", .done = 0},
    {.room = "rmBar1", .done = 0},
    {.room = "rmHouse5Downstairs", .done = 0},
    {.room = "rmStore2", .done = 0},
    {.room = "rmHouse2Downstairs", .done = 0, .floorSurfaces = true},
    {.room = "rmPizzeria2", .done = 0},
    {.room = "rmSecretSewer", .done = 0, .sewerWalls = true},
    {.room = "rmHotelEntrance", .skipWhileReplaying = true, .done = 0},
    {.room = "rmVideoStore2", .done = 0},
    {.room = "rmBuildingFloor1", .done = 0, .roomFlags = 4},
    {.room = "rmBar2", .done = 0},
    {.room = "rmPhoneHomEntrance", .done = 0},
    {.room = "rmPhoneHomUpstairs", .done = 0},
    {.room = "rmHouse3Downstairs", .done = 0, .roomFlags = 3},
    {.room = "rmStore3", .done = 0},
    {.room = "rmHouse3Basement", .done = 0},
    {.room = "rmSwatDownstairs", .done = 0},
    {.room = "rmPizzeria3", .done = 0},
    {.room = "rmHouse4Middle", .done = 0, .roomFlags = 4},
    {.room = "rmVideoStore3", .done = 0},
    {.room = "rmOfficeEntrance", .done = 0, .roomFlags = 3},
    {.room = "rmBar3", .done = 0},
    // The later chapters.
    {.room = "rmSequence12bDownstairs", .done = 0, .revisit = true, .chapterKey = true, .placesFirstVisitPlayer = true},
    {.room = "rmHospitalCutscene", .done = 1, .hospitalDoors = true, .locked = true},
    {.room = "rmHospitalTopFloor", .done = 1, .hospitalDoors = true, .locked = true},
    {.room = "rmHospitalEntrance", .done = 1, .hospitalDoors = true},
    {.room = "rmSequence13Downstairs", .done = 0, .revisit = true, .placesFirstVisitPlayer = true},
    {.room = "rmPoliceHQFloor1", .done = 0, .roomFlags = 3},
    {.room = "rmPoliceHQFloor3", .locked = true},
    {.room = "rmBossClubFloor1", .done = 0},
    {.room = "rmBossClubFloor3", .instantControllerOnly = true, .placesFirstVisitPlayer = true},
    {.room = "rmMansionEntrance", .done = 0},
    {.room = "rmMansionMainHall", .skipWhileReplaying = true, .done = 0},
    {.room = "rmMansionBalcony", .skipWhileReplaying = true, .done = 0},
    {.room = "rmMCBar", .done = 1, .chapterKey = true},
    {.room = "rmNoodleShop", .done = 0},
    {.room = "rmArcadeDownstairs", .done = 0, .floorSurfaces = true},
    {.room = "rmPhoneHomEntranceBiker", .done = 0},
    {.room = "rmPhoneHomUpstairsBiker", .done = 0},
    {.room = "rmJanitors", .done = 0, .clearLastGrade = true},
    {.room = "rmHideout", .done = 0, .sewerWalls = true},
    {.room = "rmCorvaneer", .done = 0},
    {.room = "rmVexashow", .done = 0},
    // The test rooms that set anything.
    {.room = "rmOldHotel", .skipWhileReplaying = true, .done = 0},
    {.room = "rmTrailer", .done = 0},
};

void run(const RoomSetup& s) {
    if (s.skipWhileReplaying && global.resetstory == 1) return;
    // The street below a flat clears the chapter's task for its first visit only: a man carried back down
    // from the flat keeps what he did up there, or the car below would never take him on.
    if (s.done >= 0 && !(s.placesFirstVisitPlayer && playerCarriedIn())) global.done = s.done;
    double* flags[] = {&global.done1, &global.done2, &global.done3, &global.done4};
    for (int i = 0; i < s.roomFlags; ++i) *flags[i] = 0;
    if (s.clearStoryFlags) global.phone = global.package = 0;
    if (s.tutorialMask) {
        global.maskon = 1;
        global.maskindex = 3;
    }
    if (s.locked) global.locked = 1;
    if (s.revisit) global.revisit = 1;
    if (s.chapterKey) global.sequence = room();
    if (s.clearLastGrade) global.lastgrade = 0;
    if (s.floorSurfaces) remakeFloorSurfaces();
    if (s.sewerWalls) giveWallsSewerLook();
    if (s.hospitalDoors) giveDoorsHospitalLook();
    if (s.instantControllerOnly) keepOnlyInstantController();
    if (s.placesFirstVisitPlayer) keepCarriedPlayer();
}

std::vector<std::string_view>& rooms() {
    static std::vector<std::string_view> names;
    return names;
}

[[maybe_unused]] const bool registered = [] {
    for (const RoomSetup& s : kSetups) {
        register_room_code(s.room, [&s] { run(s); });
        rooms().push_back(s.room);
    }
    return true;
}();

}  // namespace

const std::vector<std::string_view>& levelRoomCodeRooms() { return rooms(); }

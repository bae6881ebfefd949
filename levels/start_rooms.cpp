// The room codes of the chapters' start rooms: each opens its chapter by resetting the room-flow flags and
// writing the chapter state that the car, the title card and the chain read.
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/world.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// The second character's home keeps its exit as placed; the first character's fills its doorway.
bool secondCharactersHome(RoomId r) { return r == rmMCSequence2 || r == rmMCSequence3 || r == rmMCSequence4; }

void startRoomCode() {
    if (global.resetstory == 1) return;
    const RoomId here = room();
    scrStartRoom(here);
    for (objTransitioner* t : world().all<objTransitioner>()) {
        t->addx = -1;
        t->addy = 0;
        t->nextroom = downstairsOf(here);
        if (!secondCharactersHome(here)) t->growToFill();
    }
    if (here == rmSequence12c) {
        auto* body = world().create<objPlayerAnotherDead>(global.playerx, global.playery + 80);
        body->sprite_index = sprPBackMachinegun;
        body->image_index = 4;
        body->image_angle = global.playerangle;
        for (objEffector* fx : world().all<objEffector>()) fx->brus = 15;
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const char* r : {"rmSequence1", "rmSequence2", "rmSequence3", "rmSequence4", "rmSequence5", "rmSequence6",
                          "rmSequence7", "rmSequence8", "rmSequence9", "rmSequence10", "rmSequence11", "rmSequence12",
                          "rmSequence12b", "rmSequence12c", "rmSequence13", "rmSequence14", "rmMCSequence2",
                          "rmMCSequence3", "rmMCSequence4"})
        register_room_code(r, startRoomCode);
    return true;
}();

}  // namespace

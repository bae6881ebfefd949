#include "levels/mission.hpp"

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/audio.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objLevelComplete)

namespace {
// The hostiles and bullets a room must be rid of, whichever subsystem brings them.
const LateType kHostiles[] = {LateType("objEnemy"), LateType("objKnockedOut"), LateType("objEHideM16"),
                              LateType("objEBullet")};
}  // namespace

void scrCheckMissionComplete(objEffector& self) {
    if (global.done != 0 || !instance_exists(obj<objPlayer>())) return;
    for (const LateType& t : kHostiles)
        if (instance_exists(t.get())) return;
    global.done = 1;
    instance_create(self.x, self.y, obj<objLevelComplete>());
}

void scrXboxEffectorStart(objEffector& self) {
    if (instance_exists(obj<objPlayer>())) return;
    self.fade = 1;
    self.next = 0;
}

void objLevelComplete::create() {
    if (room() == rmSwatUpstairs) {
        sxeasy_setVolume(1);
        sxeasy_play("Pelarin.mp3");
        save_area().touch("restartmusic");
    } else {
        if (SoundId s = assets().findSound("sndComplete"); s.valid()) audio_play_sound(s, 10, false);
        sxeasy_setVolume(1);
        sxeasy_play("Nokturo.mp3");
        save_area().touch("restartmusic1");
    }
}

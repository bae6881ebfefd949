/*
 * Turns the lock-on cursor red while a target is held and no dead player exists, and sounds once
 * per lock; losing the lock restores the initial state, which readies the sound again.
 */
#include "player/player_services.hpp"

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

void scrLockInEffectInit(objEffector& self) {
    self.c_cursor = c_white;
    self.bm_cursor = bm_add;
    self.hasPlayedSFX = false;
}

void scrLockInEffectStep(objEffector& self) {
    if (global.enemy != kNoTarget && !instance_exists(obj<objPlayerDead>())) {
        self.c_cursor = c_red;
        self.bm_cursor = bm_normal;
        // A lock passed straight to another target never reaches the reset, so it stays silent.
        if (!self.hasPlayedSFX) {
            audio_play_sound(sndLock, 10, false);
            self.hasPlayedSFX = true;
        }
    } else {
        scrLockInEffectInit(self);
    }
}

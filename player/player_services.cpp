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

namespace {
}

void scrLockInEffectInit(objEffector& self) {
    self.c_cursor = c_white;
    self.bm_cursor = bm_add;
    self.hasPlayedSFX = false;
}

void scrLockInEffectStep(objEffector& self) {
    if (global.enemy != kNoTarget && !instance_exists(obj<objPlayerDead>())) {
        self.c_cursor = c_red;
        self.bm_cursor = bm_normal;
        if (!self.hasPlayedSFX) {
            audio_play_sound(sndLock, 10, false);
            self.hasPlayedSFX = true;
        }
    } else {
        scrLockInEffectInit(self);
    }
}

// The carried body as it stands; its legs, light, throwable and mask come with the player's own drawing.
void scrDrawPlayer() {
    if (!instance_exists(obj<objPlayerMouse>()) && !instance_exists(obj<objPlayerMouseHouse>())) return;
    const View& v = world().views()[0];
    const double vx = world().views_enabled() ? v.x : 0, vy = world().views_enabled() ? v.y : 0;
    for (objPlayer* p : world().all<objPlayer>()) {
        if (!p->persistent) continue;
        draw_sprite_ext(p->sprite_index, p->image_index, p->x - vx, p->y - vy, p->image_xscale, p->image_yscale,
                        p->dir, p->image_blend, p->image_alpha);
    }
}

// The powers come with the masks' own code; a reload already gives masks 9 and 21 their extra hits.
void scrGetMaskPowers(objPlayer&) {}

std::string scrGetTokenLetter(int letter) {
    static const char* letters = "IWASBORNINTHEUSA";
    return letter >= 0 && letter < 16 ? std::string(1, letters[letter]) : std::string();
}

std::string scrMaskGetName(int mask) {
    static const char* names[] = {"Mallor", "Tibbet", "Grell", "Quillon", "Ostro Van", "Tesk", "Golvik",
                                  "Ulmoth", "Vosk", "Hobrin", "Selk", "Dravo", "Haskel", "Mirro",
                                  "Pellam", "Tolvo", "Wexlor", "Yelmo", "Kelbo", "Dunmo", "Vorrel",
                                  "Wulfo", "Grisby", "Vantil", "Hestle", "Zolbek"};
    return mask >= 0 && mask < 26 ? names[mask] : std::string();
}

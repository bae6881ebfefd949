#include "core/room_controller.hpp"

#include <algorithm>
#include <vector>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller_parts.hpp"
#include "core/snapshot.hpp"
#include "core/store_platform.hpp"
#include "core/surfaces.hpp"
#include "core/touch_controller.hpp"
#include "enemies/kinds.hpp"
#include "enemies/path_grid.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "player/player_services.hpp"
#include "progression/mask_menu.hpp"
#include "progression/pause.hpp"
#include "progression/progress_files.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objEffector)

namespace {
// Each one's room start would take its own checkpoint and its own hold on the room.
[[maybe_unused]] const bool kOneEffector = (vm::declare_one_per_room(objEffector::type()), true);
}  // namespace

namespace {

constexpr int kKeyEscape = 27;
// Drawn over the whole world: the wash and the overlays cover everything else in the room.
constexpr double kControllerDepth = -1000;


bool swatRoom() { return room() == rmSwatUpstairs || room() == rmSwatDownstairs; }

// The touch controller's record of a physical pad.
bool padConnected() { return global.controller_connected != 0; }

}  // namespace

// ---- shared with the drawing and the arena controller

ViewRect viewRect() {
    World& w = world();
    if (!w.views_enabled()) return {0, 0, w.room_width(), w.room_height(), 0};
    const View& v = w.views()[0];
    return {v.x, v.y, v.w, v.h, v.angle};
}

// ---- creation

void objEffector::initFields() {
    fade = amount = next = newsong = restart = action = 0;
    nextroom = world().room_next(room());
    song.clear();
    blackx = bamount = uzisnd = 0;
    leveltitle.clear();
    levelshow = 240;
    width = display_get_width();
    height = display_get_height();
    ammoy = -32;
    dir = update = showfinished = 0;
    sprite_index = sprCursor;
    image_speed = 0.4;
    depth = kControllerDepth;
}

// An offset from the screen centre only: every draw computes the aim point afresh.
void objEffector::initAim() {
    const ViewRect v = viewRect();
    const Input& in = world().input();
    if (width > 0) global.mousex = (in.mouseDisplayX - width / 2) * (v.w / width);
    if (height > 0) global.mousey = (in.mouseDisplayY - height / 2) * (v.h / height);
}

void objEffector::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    initFields();
    global.dir = 0;
    global.loaded = 0;
    initAim();
    global.enemy = kNoTarget;
    leveltitle = streetTitle(global.sequence, room(), instance_exists(obj<objMaskMenu>()),
                             instance_exists(obj<objPlayerBiker>()));
    scrLockInEffectInit(*this);
}

// ---- step

void objEffector::step() {
    if (global.xbox == 1) {
        if (latchPress(presstart, checkbutton(0, getid(5)) >= 1)) scrXboxEffectorStart(*this);
        const bool back = checkbutton(0, getid(6)) >= 1 && !instance_exists(obj<objPlayerDead>());
        if (latchPress(pressback, back)) scrXboxEffectorPause(*this);
    }
    if (uzisnd == 1) {
        uzisnd = 0;
        if (SoundId s = assets().findSound("sndUzi"); s.valid()) audio_play_sound(s, 10, false);
    }
    // The R key raises the key handler by itself; another bound key reaches it from here.
    if (boundRestartKeyPressed()) restartKey();
    SteamRunCallbacks();
    if (global.maskload == 1) {
        scrLoadMask();
        for (objPlayer* p : world().all<objPlayer>()) scrGetMaskPowers(*p);
        global.maskload = 0;
    }
    if (global.loaded == 1) postLoad();
    scrCheckMissionComplete(*this);
    switch (advanceFade()) {
        case FadeStep::Out: {
            // The music fades with the picture when the run restarts, the song changes, or the player lies
            // dead in the raid.
            const bool raidDeath = room() == rmSwatUpstairs && instance_exists(obj<objSwat>()) &&
                                   instance_exists(obj<objPlayerDead>());
            if (restart == 1 || newsong == 1 || raidDeath) sxeasy_setVolume(amount / 180);
            break;
        }
        case FadeStep::Ended: endOfFade(); break;
        case FadeStep::In: break;
    }
    const View& view = world().views()[0];
    vlastx = view.x;
    vlasty = view.y;
    shake();
    scrLockInEffectStep(*this);
}

objEffector::FadeStep objEffector::advanceFade() {
    if (fade == 0) {
        if (amount < 180) amount += 5;
        return FadeStep::In;
    }
    if (amount > 0) {
        amount -= 10;
        return FadeStep::Out;
    }
    fade = 0;
    return FadeStep::Ended;
}

void objEffector::endOfFade() {
    if (restart == 1) {
        save_area().remove("restartmusic");
        sxeasy_stop();
        sxeasy_setVolume(0);
        bgm_Close();
        // The run starts over from its first room, whose start-up screens lead on to the title.
        game_restart();
    } else if (next == 1) {
        save_area().remove("restartmusic");
        if (newsong == 1) {
            sxeasy_stop();
            sxeasy_setVolume(0);
            if (!song.empty()) sxeasy_play(song);
        }
        room_goto(nextroom);
    } else {
        scrResetSurfaces();
        // With no checkpoint to go back to, the room starts over as it was laid out.
        if (!custom_game_load(kCheckpointSlot)) room_restart();
    }
}

void objEffector::postLoad() {
    scrLoadAchievements();
    if (swatRoom()) {
        if (SoundId s = assets().findSound("sndPolice"); s.valid()) audio_stop_sound(s);
        if (save_area().exists("restartmusic")) {
            global.done = 0;
            sxeasy_stop();
            sxeasy_play("Vevavidi.mp3");
            sxeasy_setVolume(1);
            save_area().remove("restartmusic");
            scrCheckpoint();
        }
    }
    scrLoadBonusList();
    scrSurfaceTiles();
    // Floor weapons that rolled their own kind roll again, under the mask now worn; dropped ones stay.
    scrRerollFloorWeapons();
    leveltitle.clear();
    levelshow = 120;
    global.loaded = 0;
    // The guard that keeps this room's start from writing over the checkpoint just loaded ends here; the
    // touch controller ends it on its own step. Left on, no later floor would take a checkpoint.
    if (!instance_exists(obj<obj_mobilecontroller>())) global.after_game_load = 0;
    // The extra hits go with the selected mask, whether or not it is on the face this moment.
    if (global.maskindex == 9 || global.maskindex == 21)
        for (objPlayer* p : world().all<objPlayer>()) p->energie = global.maskindex == 9 ? 1 : 2;
}

void objEffector::shake() {
    if (global.shake <= 0) return;
    global.shake -= 0.5;
    const double s = global.shake;
    setrumble(0, 0, std::min(65535.0, s / 15 * 65535));
    // The view is not moved back: the camera follow places it again.
    View& v = world().views()[0];
    v.x += random_range(-0.33 * s, 0.33 * s);
    v.y += random_range(-0.33 * s, 0.33 * s);
}

// ---- room start and keys

void objEffector::roomStart() {
    const bool maskMenu = instance_exists(obj<objMaskMenu>());
    if (!maskMenu && global.maskindex == 14) bamount = 1;
    scrSaveBonusList();
    if (global.paused == 0) {
        scrInitPathFinding();
        if (!maskMenu) scrCheckpoint();
    } else {
        global.paused = 0;
    }
}

void objEffector::keyPressed(int key) {
    if (key == kRestartKey) restartKey();
    if (key == kKeyEscape) escapeKey();
}

void objEffector::restartKey() {
    if (global.xbox == 1 && room() != rmTutorial) return;
    if (instance_exists(obj<objPlayer>())) return;
    scrSaveAchievements();
    fade = 1;
    next = 0;
}

void objEffector::escapeKey() { effectorPauseCapture(*this); }

bool effectorPauseCapture(objEffector& self) {
    if (self.fade != 0 || self.amount < 180) return false;
    self.pausepicture = 1;
    screen_keep();  // the next frame, drawn without the cursor, is the picture behind the pause menu
    return true;
}

bool effectorPauseTaken(objEffector& self) {
    if (self.pausepicture == 0) return false;
    self.pausepicture = 0;
    if (objPlayer* p = world().first<objPlayer>(); p && p->persistent) p->persistent = false;
    global.lastroom = room();
    room_set_persistent(room(), true);
    std::vector<Instance*> hidden;
    if (!padConnected())
        for (ObjectType t : {obj<obj_mobile_stick>(), obj<obj_mobile_buttons>()})
            for (Instance* c : world().all(t))
                if (c->visible) {
                    c->visible = false;
                    hidden.push_back(c);
                }
    screen_save("pause.bmp");
    for (Instance* c : hidden) c->visible = true;
    global.sprite = sprite_add("pause.bmp", 1, 0, 0);
    room_goto(rmPause);
    return true;
}

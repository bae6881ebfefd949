/*
 * Runs a combat room: it tracks whether the enemies are gone, places the aim point, and draws the
 * cursor, score and fade. Key presses only set flags; draw advances the fade and, once it ends,
 * uses those flags to choose the next room.
 */
#include "core/core.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/room_controller_parts.hpp"
#include "core/vignette.hpp"
#include "enemies/enemies.hpp"
#include "enemies/path_grid.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "progression/hud.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objEffectorInstant)

namespace {

constexpr int kKeyEnter = 13, kKeyShift = 16, kKeyEscape = 27;

// Knocked-out enemies still count, so the room is clear only when no instance of the three kinds
// remains. A room without them is clear from the first step.
bool arenaClear() {
    return !instance_exists(obj<objEnemy>()) && !instance_exists(obj<objEnemyBash>()) &&
           !instance_exists(obj<objKnockedOut>());
}

}  // namespace

void objEffectorInstant::create() {
    initFields();
    global.dir = 0;
    global.combo = 0;
    global.combotime = 0;
    global.done = 0;
    initAim();
}

// Nothing here sets done back to 0 if enemies appear later; only create does.
void objEffectorInstant::step() {
    if (arenaClear()) global.done = 1;
}

void objEffectorInstant::roomStart() {
    global.myscore = 0;
    global.drawscore = 0;
    scrInitPathFinding();
}

void objEffectorInstant::draw() {
    width = display_get_width();
    height = display_get_height();
    const ViewRect v = viewRect();
    // The mouse's offset from the display's centre is scaled to view units and added to the
    // player's position. With a display 1000 wide and a view 250 wide, a mouse at 600 aims 25
    // units right of the player. The size checks prevent division by zero; without a player the
    // last aim point stays.
    if (objPlayer* p = world().first<objPlayer>(); p && width > 0 && height > 0) {
        const Input& in = world().input();
        x = p->x + (in.mouseDisplayX - width / 2) * v.w / width;
        y = p->y + (in.mouseDisplayY - height / 2) * v.h / height;
        global.mousex = x;
        global.mousey = y;
    }
    drawActionIcon(x, y);
    drawCursor(x, y, c_white, bm_add);
    scrScoreDraw(*this);

    // The fade runs here rather than in the step.
    if (fade == 1 && restart == 1) sxeasy_setVolume(0);
    if (advanceFade() == FadeStep::Ended) {
        // The order matters when both flags are set: restart, which leads to the menu, wins over
        // next. With neither set, the room starts over.
        if (restart == 1) {
            sxeasy_stop();
            sxeasy_setVolume(0);
            sxeasy_play("Trotvale.mp3");
            room_goto(rmMenu);
        } else if (next == 1) {
            room_goto(nextroom);
        } else {
            room_restart();
        }
    }
    drawWash();
    drawVignette();
}

void objEffectorInstant::keyPressed(int key) {
    if (key == kRestartKey) fade = 1;
    if (key == kKeyEscape) {
        fade = 1;
        restart = 1;
    }
    // Shift lets Enter leave while enemies remain.
    if (key == kKeyEnter && (arenaClear() || keyboard_check(kKeyShift))) {
        fade = 1;
        next = 1;
    }
}

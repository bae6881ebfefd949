// The alley: the dumpster that takes the package and the hobo it brings out.
#include "story/alley.hpp"

#include <algorithm>
#include <cmath>

#include "bosses/encounter.hpp"
#include "bosses/hobo.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/audio.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "enemies/path_grid.hpp"
#include "levels/objectives.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objDumpster)
VM_REGISTER(objHobo)

namespace {

bool triggers() { return gettrigger_r() > 100 || gettrigger_l() > 100; }

}  // namespace

void alleySnapView(double px, double py) {
    View& v = world().views()[0];
    const double cx = room_width() / 2, cy = room_height() / 2;
    // The tilt follows the sine of twice the angle, so it is zero when the player stands straight
    // above, below or beside the room's centre and greatest on the diagonals: 160 pixels away at
    // 45 degrees gives -1 degree. For the position, a centre at 200 and a player at 100 put the
    // middle of the view at 120.
    const double d = point_distance(cx, cy, px, py), a = point_direction(cx, cy, px, py);
    v.x = px + 0.2 * (cx - px) - v.w / 2;
    v.y = py + 0.2 * (cy - py) - v.h / 2;
    v.angle = -0.00625 * d * geo::dsin(2 * a);
}

// ---- the dumpster

const PropRow& objDumpster::row() const {
    static const PropRow r{.sprite = sprDumpsterLid};
    return r;
}

void objDumpster::create() {
    objFurniture::create();
    on = 0;
    image_index = 0;
    image_speed = 0;
    dir = 0;
    // step() does nothing until this alarm has set started, so a pad drop cannot come before the
    // snapshot.
    alarm[0] = 1;
    global.done = 0;
}

// One frame in: the player is the alley's own from now on, and the alley before the drop is the checkpoint.
void objDumpster::alarmEvent(int n) {
    if (n == 0) {
        // Persistence is cleared before the snapshot, so the state it takes is of a player already
        // bound to this room.
        for (objPlayer* p : world().all<objPlayer>()) p->persistent = false;
        encounter::snapshot();
        started = 1;
    } else if (n == 1) {
        bringHobo();
    }
}

void objDumpster::use(bool pad) {
    // The held mouse button and the held triggers both call this step after step; this test makes
    // the drop happen once.
    if (on == 1) return;
    objPlayer* p = world().first<objPlayer>();
    if (!p || p->x >= x + 40) return;
    const double px = p->x + lengthdir_x(12, p->dir), py = p->y + lengthdir_y(12, p->dir);
    // The player has to face the dumpster: the point 12 pixels ahead of him must lie on this very
    // instance, not merely near it.
    if (instance_position(px, py, obj<objDumpster>()) != this) return;
    p->sprite_index = sprPLeaveBag;
    p->image_index = 1;
    p->image_speed = 0.5;
    on = 1;
    if (pad) alarm[1] = 3;
    else bringHobo();
}

void objDumpster::bringHobo() {
    // Without a player the view stays where it is, but the hobo still comes.
    if (objPlayer* p = world().first<objPlayer>()) alleySnapView(p->x, p->y);
    auto* h = world().create<objHobo>(52, 304);
    // Between 260 and 280 degrees, which is within ten degrees of straight down the screen.
    h->direction = 260 + random(20);
}

void scrXboxDumpster(objDumpster& self) {
    if (triggers()) self.use(true);
}

void objDumpster::step() {
    if (started != 1) return;
    if (global.xbox == 1) scrXboxDumpster(*this);
    // The lid takes about fifteen steps to go from frame 0 to 3 and stays there. create() sets
    // image_speed to 0, so this line alone moves it.
    if (on == 1 && image_index < 3) image_index = std::min(3.0, image_index + 0.2);
}

void objDumpster::globalMouseHeld(int button) {
    if (global.xbox != 1 && button == static_cast<int>(MouseButton::Left)) use(false);
}

void objDumpster::draw() {
    draw_sprite_ext(sprite_index, image_index, x + 2, y + 3, image_xscale, image_yscale, image_angle, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
    // The arrow shows only until the drop. It bobs 3 pixels either way, and at 8 degrees a draw
    // one bob takes 45 draws.
    if (on == 0) draw_sprite_ext(sprArrow, 0, x + 32, y + 60 + 3 * geo::dcos(dir), 1, 1, 180, c_white, 1);
    dir += 8;
}

// ---- the hobo

void objHobo::create() {
    scrEMeleeStationaryInit(*this);
    scrInitPathFinding();
    // A sprite that is already set is kept, so a different starting sprite survives create().
    if (!sprite_index.valid()) sprite_index = sprHoboWalk;
    state = 0;
    reload = 13;
    checkreload = irandom(29);
    weaponfind = 0;
    light = 0;
    image_speed = 0;
    image_index = std::floor(random(sprite_get_number(sprite_index)));
}

void objHobo::restartKey() { encounter::restart(); }

void objHobo::keyPressed(int key) {
    if (key == kRestartKey) restartKey();
}

// The talk opens on his first frame: the dumpster brings him long after the room has faded in.
void objHobo::opening() {
    // state stays 0 until the fade is over, so step() simply tries again on the next frame.
    if (!encounter::fadedIn()) return;
    // Only the story controller draws a conversation: it stands in for the talk.
    for (objEffector* e : world().all<objEffector>()) e->instance_destroy();
    auto* fx = world().create<objEffectorHouse>(x, y);
    fx->amount = 180;
    fx->blackx = 0;
    sxeasy_play("Pelarin.mp3");
    encounter::openTalk(0.0, *this);
    // The state moves on before the snapshot, so the hobo it records is already past his opening
    // and does not begin the talk a second time.
    state = 1;
    encounter::snapshot();
    global.maskload = 0;
}

// A punch or a bat swing that lands on him floors him; nothing else does.
bool objHobo::knockDown() {
    objPlayer* p = world().first<objPlayer>();
    if (!p) return false;
    const bool bat = p->sprite_index == sprPAttackBat;
    if (!bat && p->sprite_index != sprPAttackPunch) return false;
    // The blow reaches 16 pixels ahead of the player, and the topmost check is against this
    // instance, so a swing that points elsewhere misses even at close range.
    const double px = p->x + lengthdir_x(16, p->dir), py = p->y + lengthdir_y(16, p->dir);
    if (instance_position(px, py, obj<objHobo>()) != this) return false;
    // The angle runs from the player to the hobo, so the spray and the falling body both go away
    // from the blow.
    const double d = point_direction(p->x, p->y, x, y);
    if (bat) scrWoundSpray(x, y, d, 8, 2 + static_cast<int>(irandom(2)), 4);
    auto* down = world().create<objHoboKnockedOut>(x, y);
    down->direction = d;
    down->speed = 2;
    down->image_angle = d;
    // These two sprites are the ones that show him armed; in any other he has no weapon to drop.
    if (sprite_index == sprHoboWalkBat || sprite_index == sprHoboAttack) throwWeapon(x, y, 4, 0, random(360), random(2));
    sound_play(sndDoorHit);
    if (bat) sound_play(sndHit);
    instance_destroy();
    return true;
}

void objHobo::step() {
    if (global.xbox == 1) scrXboxRestart();
    if (boundRestartKeyPressed()) restartKey();
    if (state == 0) opening();
    // opening() may have set state to 1 earlier in this same step, so talkOpen() must already hold
    // once openTalk() returns, or the talk would count as finished at once.
    if (state == 1 && !encounter::talkOpen()) {
        state = 2;
        // He comes back from the talk empty-handed: the package is in the dumpster.
        if (objPlayerMouse* p = encounter::releasePlayer()) p->sprite_index = sprPWalkUnarmed;
        encounter::handBackController(x, y);
    }
    // A true result means this instance is already destroyed, so nothing below may run. Both this
    // return and the one for a missing player come before scrMoveSolidOn(), which keeps it paired
    // with scrMoveSolidOff() at the end.
    if (knockDown()) return;
    const objPlayer* p = world().first<objPlayer>();
    if (!p) {
        speed = 0;
        if (sprite_index == sprHoboWalk) image_speed = 0;
        return;
    }
    scrMoveSolidOn();
    if (reload > 0) reload -= 1;
    if (sprite_index != sprHoboWalk && alert != 0) addExposure(*this);
    if (path.running()) {
        image_speed = std::max(double(image_speed), 0.2);
        // A finished path is dropped only while alert is 0; otherwise it is left for the code that
        // chases.
        if (path.position >= 1 && alert == 0) path_end();
    } else if (image_speed < 1) {
        // Off a path the stride follows the speed, so speed 2 gives 0.2 frames a step and standing
        // still stops it. An animation at 1 or faster is left alone, or a swing would be slowed
        // here.
        image_speed = double(speed) * 0.1;
    }
    // Only a swing runs this fast.
    if (image_speed >= 0.5 &&
        place_meeting(x + lengthdir_x(8, angle), y + lengthdir_y(8, angle), static_cast<const Instance*>(p))) {
        global.my_id = id;
        scrPlayerDieMelee(*this);
    }
    scrHoboStep(*this);
    scrMoveSolidOff();
}

void objHobo::animationEnd() {
    if (sprite_index != sprHoboAttack) return;
    sprite_index = sprHoboWalkBat;
    image_speed = 0;
    // Mirroring him after each swing makes the next one come from the other side.
    image_yscale = -image_yscale;
}

void objHobo::draw() {
    draw_set_blend_mode(bm_add);
    // The additive mode is for the glow alone and must be reset before the sprites. The radius
    // flickers between 48 and 54 pixels, plus light, which fades by one a draw.
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_rgb(30, 30, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
    if (light > 0) light -= 1;
    // The legs run two frames for each frame of the body. Legs and body are both turned by
    // direction, not by image_angle.
    const double legs = 2 * image_index;
    draw_sprite_ext(sprHoboLegs, legs, x + 1, y + 1, 1, 1, direction, c_black, 0.5);
    draw_sprite_ext(sprHoboLegs, legs, x, y, 1, 1, direction, c_white, 1);
    draw_sprite_ext(sprite_index, image_index, x + 1, y + 1, image_xscale, image_yscale, direction, c_black, 0.5);
    draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, direction, c_white, 1);
}

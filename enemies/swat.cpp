// The swat raid: the siren when the floor is nearly cleared, the sniper's laser and the door officer when
// three enemies are left, the kicked-in door and the surrender, the waves along the walls, the van; and the
// officers, whom nothing kills: bullets make them stumble and a blow knocks them down for a while.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "enemies/common.hpp"
#include "enemies/kinds.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Runs the raid from the door officer's state counter, which is driven by scrEnemyCount. At ten
// enemies the siren starts; at three the lasers go on and he walks in, signals and kicks the door,
// which makes the remaining men surrender. He then starts the alarm of objSwatSpawn for the waves
// and sets global.done, which objSwatVan waits for before it places its own officers. Officers
// follow walls through scrSwatFollowWall, and a blow swaps objSwat for objSwatKnockedOut, whose
// animation end makes a new officer.
VM_REGISTER(objEGiveUp)
VM_REGISTER(objSwat)
VM_REGISTER(objSwatOpenDoor)
VM_REGISTER(objSwatSpawn)
VM_REGISTER(objSwatVan)
VM_REGISTER(objLaser)
VM_REGISTER(objSwatFade)
VM_REGISTER(objSwatKnockedOut)

namespace {


// Where the raid's pieces stand: the locked door, the door officer's stop and entry, the van's officers.
constexpr double kLockedDoorX = 288;
// The door officer walks down the screen, where y grows: he stops to signal at 72 and is replaced
// by a real officer at 96.
constexpr double kSignalY = 72;
constexpr double kEntryY = 96;

bool onAxis(double a) { return std::fmod(a, 90) == 0; }
// The sprite itself is the state, so giving the officer any other sprite ends the stumble.
bool stumbling(const Instance& s) { return s.sprite_index == sprSwatStumble; }
bool freeAhead(const Instance& s, double dist, double dir) {
    return s.place_free(s.x + lengthdir_x(dist, dir), s.y + lengthdir_y(dist, dir));
}

objSwat* officer(double x, double y, double heading, double diradd) {
    auto* o = world().create<objSwat>(x, y);
    // Heading and diradd are set after creation, over whatever the create code chose. diradd 1
    // puts the wall at heading - 90, and -1 at heading + 90.
    o->direction = heading;
    o->diradd = diradd;
    return o;
}

// The swings that knock an officer down.
bool meleeSwing(SpriteId s) {
    for (SpriteId k : {sprPAttackPunch, sprPAttackClub, sprPAttackBat, sprPAttackKnife, sprPAttackPipe, sprPAttackPool,
                       sprPAttackAxe, sprPAttackSword, sprPAttackSledgeHammer, sprPAttackPan, sprPAttackPot,
                       sprPAttackMachete, sprPAttackDrill})
        if (s == k) return true;
    return false;
}

// Bullets make an officer stumble along their heading; a stumbling one just spends them.
void bulletHits(objSwat& s, objBullet& b) {
    // The bullet is moved back one step so that the puff appears where it came from and not inside
    // the officer.
    b.x -= double(b.hspeed);
    b.y -= double(b.vspeed);
    auto* puff = world().create<objSmokeHit>(b.x, b.y);
    puff->image_angle = double(b.direction) + 180;
    // Read before the bullet is destroyed, since the stumble below still needs it.
    const double heading = b.direction;
    b.instance_destroy();
    if (stumbling(s)) return;
    s.sprite_index = sprSwatStumble;
    s.image_index = 0;
    s.image_speed = 0.2;
    s.direction = heading;
    s.speed = 1;
}

[[maybe_unused]] const bool kBulletHandler = [] {
    register_collision(objSwat::type(), objBullet::type(), [](Instance& self, Instance& other) {
        bulletHits(static_cast<objSwat&>(self), static_cast<objBullet&>(other));
    });
    return true;
}();

// The nearest enemy within 120 px in clear sight draws the officer's fire.
void fireAtEnemies(objWalker& s) {
    // Only the nearest enemy is considered: if he is too far or hidden, the officer holds fire
    // even when another stands in view.
    auto* e = static_cast<objEnemy*>(instance_nearest(s.x, s.y, obj<objEnemy>()));
    if (!e) return;
    s.target = e->id;
    // scrLook gives 0 for a clear line alone, so an enemy behind glass (2) is not fired at either.
    if (point_distance(s.x, s.y, e->x, e->y) >= 120 || scrLook(s, e->x, e->y, 4) != 0) return;
    s.angle = point_direction(s.x, s.y, e->x, e->y);
    scrSwatShoot(s);
}

// A blow of the player's swing reaching the officer (at him, or 24 px back toward the player) floors him.
bool knockedDown(objSwat& s, objPlayer& p) {
    if (!meleeSwing(p.sprite_index)) return false;
    // With the player facing 0, an officer at x 124 is tested at x 100, which gives the swing 24
    // px of extra reach.
    const bool hit = s.place_meeting(s.x - lengthdir_x(24, p.dir), s.y - lengthdir_y(24, p.dir), &p) ||
                     s.place_meeting(s.x, s.y, &p);
    if (!hit) return false;
    auto* body = world().create<objSwatKnockedOut>(s.x, s.y);
    const double away = point_direction(p.x, p.y, s.x, s.y);
    body->direction = away;
    // The body slides away from the player; friction of 0.1 uses up a speed of 1.5 in 15 steps.
    body->speed = 1.5;
    body->friction = 0.1;
    body->angle = away;
    sound_play(sndDoorHit);
    sound_play(sndPunch);
    // The officer is gone after this, so a caller must not go on using him once true comes back.
    s.instance_destroy();
    return true;
}

void drawShadowed(const Instance& s, SpriteId sp, double frame, double rot) {
    // The shadow is a half-transparent black copy one pixel right and down, drawn first so that
    // the figure covers it.
    draw_sprite_ext(sp, frame, s.x + 1, s.y + 1, 1, 1, rot, c_black, 0.5);
    draw_sprite_ext(sp, frame, s.x, s.y, 1, 1, rot, c_white, 1);
}

}  // namespace

// ---- the surrender and the count

void scrSurrenderAll(Instance& asker) {
    for (objEnemy* e : world().all<objEnemy>()) {
        if (scrCantGetHit(*e, asker)) continue;
        const double x = e->x, y = e->y;
        auto* g = world().create<objEGiveUp>(x, y);
        g->angle = e->angle;
        g->image_angle = e->angle;
        // An unarmed man, police officers included, has nothing to drop.
        if (!scrEnemyUnarmed(e->sprite_index))
            throwWeapon(x, y, scrCurrentWeaponExt(*e, e->sprite_index), e->ammo, random(360), 0);
        e->instance_destroy();
    }
}

// A knocked-out man still counts, so flooring enemies does not by itself bring the raid closer.
int scrEnemyCount() { return instance_number(obj<objEnemy>()) + instance_number(obj<objKnockedOut>()); }

// ---- objEGiveUp

void objEGiveUp::create() {
    // A sprite that is already set is kept; the default only fills an empty one.
    if (!sprite_index.valid()) sprite_index = sprEGiveUp;
    mask_index = sprMask;
    energie = choose({0.0, 1.0});
    ammo = 24;
    image_speed = 0;
}

void objEGiveUp::draw() { enemies::drawFigure(*this, {.legs = noSprite, .heading = angle}); }

// ---- objSwat

void scrESwatInit(objWalker& s) { scrEMobileInit(s); }

void scrSwatFollowWall(objWalker& s) {
    const double wallSide = double(s.direction) - 90 * s.diradd;
    // Heading 0 with diradd 1 would turn toward 90. If that side is blocked and 270 is free,
    // diradd becomes -1 first, and the turn below goes toward 270.
    if (!freeAhead(s, 8, s.direction)) {
        // A dead end: the wall changes sides.
        if (!freeAhead(s, 8, double(s.direction) + 90 * s.diradd) && freeAhead(s, 8, wallSide)) s.diradd = -s.diradd;
        s.direction = enemies::roundTo10(s.direction) + 10 * s.diradd;
        return;
    }
    s.direction = enemies::roundTo10(s.direction);
    if (freeAhead(s, 8, double(s.direction) - 90 * s.diradd)) {
        // The wall has ended: round its corner, and give up after more than a right angle.
        s.direction = double(s.direction) - 10 * s.diradd;
        s.turn = 1;
        s.dir += 10;
        // From dir 0 on an axis, 90 does not yet pass; with the side still open, the next axis
        // comes at the 18th turn, with dir at 180.
        if (s.dir > 90 && onAxis(s.direction)) s.findwall = 1;
    } else if (s.turn == 1) {
        // The wall is beside him again in mid-corner: the turn goes on to the next axis, and turn
        // is cleared in the same call that reaches it.
        s.direction = double(s.direction) - 10 * s.diradd;
        if (onAxis(s.direction)) s.turn = 0;
    } else if (!onAxis(s.direction)) {
        s.direction = double(s.direction) + 10 * s.diradd;
    }
}

void scrESwatStep(objWalker& s) {
    // The angle follows the heading first, because fireAtEnemies may then turn it to a target for
    // the shot.
    s.angle = s.direction;
    // scrLook ends with scrMoveSolidOn, so the solids that step switched on are still on for the
    // behaviour that follows.
    fireAtEnemies(s);
    enemies::swatBehaviour(s);
}

void objSwat::create() {
    if (!sprite_index.valid()) sprite_index = sprSwatWalkM16;
    mask_index = sprMask;
    scrESwatInit(*this);
    dir = 0;
    alert = 0;
    alertwait = -1;
    // A random start from 0 to 29 keeps officers made together from all counting down in step.
    checkreload = std::floor(random(30));
    reload = 13;
    ammo = 24;
    findwall = 0;
    turn = 0;
    light = 0;
    target = noone;
    speed = 2;
    image_speed = 0.1;
    image_index = enemies::randomFrame(*this);
}

void objSwat::step() {
    // A stumbling officer only drifts: he neither fires nor calls for surrender, and the early
    // return also spares him the knock-down test.
    if (stumbling(*this)) {
        scrMoveSolidOn();
        // Each axis is stopped on its own two steps ahead, so he can still slide along a wall he
        // meets at a slant.
        if (!place_free(x + 2 * double(hspeed), y)) hspeed = 0;
        if (!place_free(x, y + 2 * double(vspeed))) vspeed = 0;
        scrMoveSolidOff();
        return;
    }
    scrMoveSolidOn();
    if (path.running()) {
        image_speed = 0.2;
        if (alert == 0 && path.position >= 1) path_end();
    } else if (image_speed < 1) {
        image_speed = double(speed) * 0.1;
    }
    scrESwatStep(*this);
    scrMoveSolidOff();
    // Repeated on every step of a walking officer, so enemies that turn up after the door was
    // kicked in are made to give up as well.
    scrSurrenderAll(*this);
    objPlayer* p = enemies::player();
    if (!p) {
        alert = 0;
        // With no player left he goes back to unaware, on a whole ten so that the axis tests of
        // the wall walk can be met.
        direction = enemies::roundTo10(direction);
        return;
    }
    knockedDown(*this, *p);
}

void objSwat::animationEnd() {
    if (!stumbling(*this)) return;
    sprite_index = sprSwatWalkM16;
    // draw leaves angle alone during a stumble, so it still holds the heading from before the hit
    // and he walks on that way.
    direction = angle;
    speed = 2;
}

void objSwat::draw() {
    if (!stumbling(*this)) angle = direction;
    if (light > 0) light -= 1;
    enemies::drawFigure(*this, {.legs = sprSwatLegs, .heading = angle, .light = light});
}

// ---- objSwatKnockedOut

void objSwatKnockedOut::create() {
    if (!sprite_index.valid()) sprite_index = sprSwatGetUp;
    mask_index = sprMask;
    image_index = 1;
    image_speed = 0;
    reload = 100 + random(120);
}

void objSwatKnockedOut::step() { enemies::lieOut(*this, reload); }

void objSwatKnockedOut::animationEnd() {
    // The angle points away from the player, so half a turn less faces where the blow came from,
    // rounded to an axis: 200 gives 20 and then 0, 250 gives 70 and then 90.
    const double a = std::round((angle - 180) / 90) * 90;
    objSwat* o = officer(x, y, a, 1);
    o->angle = a;
    o->alert = 1;
    scrMoveSolidOn();
    // The body may have slid against a wall, so the new officer is moved up to 16 px along his
    // heading until he is clear of it.
    o->move_outside_solid(a, 16);
    scrMoveSolidOff();
    instance_destroy();
}

void objSwatKnockedOut::draw() { enemies::drawLying(*this, angle); }

// ---- objSwatOpenDoor

void objSwatOpenDoor::create() {
    if (!sprite_index.valid()) sprite_index = sprSwatWalkM16;
    mask_index = sprMask;
    visible = false;
    direction = 270;
    image_angle = 270;
    image_speed = 0;
    state = 0;
    siren = 0;
}

void objSwatOpenDoor::step() {
    // The marks are met at or below them, once: a blast that fells several men at a time must not pass
    // them by and leave the floor with nobody to open it.
    const int enemies = scrEnemyCount();
    // The siren flag lets the looped sound start once, however long the count stays at ten or
    // below.
    if (siren == 0 && enemies <= 10) {
        audio_play_sound(sndPolice, 10, true);
        siren = 1;
    }
    if (state == 0) {
        if (enemies > 3) return;
        direction = 270;
        speed = 1;
        visible = true;
        for (objLaser* l : world().all<objLaser>()) l->on = 1;
        // There is no return here, so the walk of state 1 begins in this same step.
        state = 1;
    }
    if (state == 1) {
        image_index += 0.2;
        if (y < kSignalY) return;
        speed = 0;
        sprite_index = sprSwatSign;
        image_index = 0;
        state = 2;
        return;
    }
    if (state == 2) {
        // Frames are advanced by hand because image_speed is 0; at 0.15 a step the signal lasts
        // 134 steps.
        image_index += 0.15;
        if (image_index < 20) return;
        sprite_index = sprSwatKickDoor;
        image_index = 0;
        state = 3;
        return;
    }
    if (state == 3) {
        if (image_index > 4) {
            for (objDoorH* d : world().all<objDoorH>()) {
                // The loop runs on every step past frame 4, but a kicked door is no longer solid,
                // so its sounds and swing happen once.
                if (!d->solid || d->x != kLockedDoorX) continue;
                if (global.done == 0) {
                    world().create<objLevelComplete>(x, y);
                    scrSurrenderAll(*this);
                }
                sound_play(sndDoorHit);
                sound_play(sndPunch);
                d->solid = false;
                d->swingspeed = -12;
                d->swinger = 2;  // flung by someone else: it knocks nobody down
            }
        }
        image_index += 0.25;
        if (image_index < 9) return;
        // An alarm of 1 lets the first wave come almost at once; in a room without a spawner no
        // waves follow.
        if (auto* spawn = world().first<objSwatSpawn>()) spawn->alarm[0] = 1;
        sprite_index = sprSwatWalkM16;
        image_index = 0;
        state = 4;
        return;
    }
    // Reached only in state 4, after the kick. This is the signal on which objSwatVan brings its
    // officers.
    global.done = 1;
    direction = 270;
    speed = 2;
    image_index += 0.2;
    if (y < kEntryY) return;
    officer(x, y, 270, 1);
    instance_destroy();
}

void objSwatOpenDoor::roomEnd() {
    // The looped siren is stopped here only if the player has died; the van's own room end covers
    // a change of song.
    if (instance_exists(obj<objPlayerDead>())) audio_stop_sound(sndPolice);
}

void objSwatOpenDoor::draw() {
    // The legs belong to the walk alone and run at twice the body's frame; the signal and the kick
    // are drawn without them.
    if (sprite_index == sprSwatWalkM16) drawShadowed(*this, sprSwatLegs, 2 * image_index, 270);
    drawShadowed(*this, sprite_index, image_index, 270);
}

// ---- objSwatSpawn: two officers a wave, each set against the wall on his side

void objSwatSpawn::create() { swats = 4; }

void objSwatSpawn::alarmEvent(int n) {
    // Four waves of two make eight officers. The alarm set after the last wave rings once more,
    // finds swats at 0 and is not set again.
    if (n != 0 || swats <= 0) return;
    swats -= 1;
    for (const double side : {180.0, 0.0}) {
        // Both walk down at 270: side 180 needs diradd 1 (270 - 90 = 180) and side 0 needs -1 (270
        // + 90 = 360), so each starts with his wall on the side he follows.
        objSwat* o = officer(x, y, 270, side == 180 ? 1 : -1);
        o->move_contact_solid(side, 200);
        // Steps 8 px back from the wall he was pushed against, along the same line.
        o->x -= lengthdir_x(8, side);
        o->y -= lengthdir_y(8, side);
    }
    alarm[0] = 180;
}

// ---- objSwatVan

void objSwatVan::create() {
    if (!sprite_index.valid()) sprite_index = sprSwatVan;
    visible = false;
    solid = false;
    spawn = 0;
}

void objSwatVan::step() {
    // spawn makes this happen once, although global.done stays 1 on the steps that follow.
    if (global.done != 1 || spawn != 0) return;
    officer(248, 120, 180, 1);
    officer(352, 120, 0, -1);
    officer(280, 528, 90, -1);
    officer(336, 528, 90, 1);
    visible = true;
    solid = true;
    for (objCopCar* car : world().all<objCopCar>()) {
        car->visible = true;
        car->solid = true;
    }
    // Set before scrCheckpoint, so at the moment of that call the officers already count as sent.
    spawn = 1;
    scrCheckpoint();
}

void objSwatVan::roomEnd() {
    if (const auto* fx = world().first<objEffector>(); fx && fx->newsong == 1) audio_stop_sound(sndPolice);
}

// ---- objLaser

void objLaser::create() {
    if (!sprite_index.valid()) sprite_index = sprSwatLaser;
    on = 0;
    stop = 0;
    ldir = 0;
    dir = 0;
    // The beam's top moves y on every step, so the starting height is kept to measure from again.
    start_y = y;
}

void objLaser::step() {
    if (on != 1) return;
    // ldir gains 2 degrees a step, so the beam sways about 85 px to either side and is back after
    // 180 steps.
    if (stop != 1) x += 3 * geo::dcos(ldir);
    ldir += 2;
    // The beam passes the windows and ends at the first wall above.
    y = start_y;
    // Only windows that are solid now are opened and remembered, so one that was already passable
    // does not become solid afterwards.
    std::vector<objWindowH*> windows;
    for (objWindowH* i : world().all<objWindowH>())
        if (i->solid) {
            i->solid = false;
            windows.push_back(i);
        }
    while (y > -64 && place_free(x, y - 1)) y -= 4;
    for (objWindowH* i : windows) i->solid = true;
    objPlayer* p = enemies::player();
    // The shot needs a player below the top of the beam and within 4 px of its line; stop keeps it
    // from firing twice and also ends the sway.
    if (!p || stop == 1 || p->y <= y || std::abs(p->x - x) > 4) return;
    stop = 1;
    p->energie = 0;
    auto* b = world().create<objEBullet>(p->x, p->y);
    b->direction = 90;
    b->speed = 1;
    b->visible = false;
    // The window the shot came through breaks.
    const double wx = x < 352 ? 288 : x <= 384 ? 352 : 416;
    // The column is picked from the beam's x: 340 gives 288, 384 still gives 352 and 385 gives
    // 416. A window must stand at exactly that x to break.
    for (objWindowH* i : world().all<objWindowH>())
        if (i->x == wx) {
            world().create<objBrokenWindowH>(i->x, i->y);
            i->instance_destroy();
        }
    sound_play(choose({sndGlass1, sndGlass2}));
    sound_play(sndHitWall);
}

void objLaser::draw() {
    if (on != 1) return;
    const View& v = world().views()[0];
    // The beam runs 32 px past the bottom of the view, or of the room when views are off, so its
    // lower end stays out of sight.
    const double bottom = (world().views_enabled() ? v.y + v.h : world().room_height()) + 32;
    draw_set_blend_mode(bm_add);
    auto dim = [](int c) { return merge_colour(c, c_black, random(0.2)); };
    // The two ends pulse in opposite phase, between no white and 0.4 of it; with dir gaining 8 a
    // draw, one pulse takes 45 draws.
    draw_line_width_colour(x, y, x, bottom, 3, dim(merge_colour(c_red, c_white, 0.2 + 0.2 * geo::dcos(dir - 180))),
                           dim(merge_colour(c_red, c_white, 0.2 + 0.2 * geo::dcos(dir))));
    if (bottom > y)
        draw_line_width_colour(x, y, x, bottom, 1, merge_colour(c_red, c_white, 0.3 + 0.3 * geo::dcos(dir)),
                               merge_colour(c_red, c_white, 0.3 + 0.3 * geo::dcos(dir - 180)));
    // The blend mode is shared by all drawing, so leaving it additive would brighten whatever is
    // drawn next.
    draw_set_blend_mode(bm_normal);
    dir += 8;
}

// ---- objSwatFade

void objSwatFade::draw() {
    // Subtracting takes the sprite's colour out of the picture and so darkens it; the random touch
    // of red makes the shade flicker slightly.
    draw_set_blend_mode(bm_subtract);
    draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle,
                    merge_colour(c_white, c_red, random(0.1)), 1);
    draw_set_blend_mode(bm_normal);
}

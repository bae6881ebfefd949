// The hit tests of the combat player's swings, at the end of its step: the lethal swing and the knock-down
// blow. Each probes ahead of the player, shatters the glass in reach, refuses a blow through a wall, and
// pays the blow's score.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "engine/audio.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// The first boss takes the weapon out of a swinging player's hands instead of dying to the swing: an
// ordinary death would leave his fight without its end.

enum class Weapon { Blunt, Knife, HeavyBlade, BrokenCue, NightStick, None };

Weapon lethalClass(SpriteId s) {
    if (pl::anyOf(s, {sprPAttackClub, sprPAttackBat, sprPAttackCrowbar, sprPAttackPan, sprPAttackPot,
                      sprPAttackSledgeHammer, sprPigButcherAttack, sprPAttackPipe, sprPAttackPool}))
        return Weapon::Blunt;
    // The fist kills only under mask 2, worn or not.
    if (s == sprPAttackPunch) return global.maskindex == 2 ? Weapon::Blunt : Weapon::None;
    if (s == sprPAttackKnife) return Weapon::Knife;
    if (pl::anyOf(s, {sprPAttackSword, sprPAttackAxe, sprPAttackMachete})) return Weapon::HeavyBlade;
    if (s == sprPAttackPoolBroke) return Weapon::BrokenCue;
    if (s == sprPAttackNightStick) return Weapon::NightStick;
    return Weapon::None;
}

bool knocksDown(SpriteId s) { return pl::anyOf(s, {sprPAttackPunch, sprPAttackBag, sprPAttackDrill}); }

bool unarmedForScore(const objEnemy& e) {
    return e.sprite_index == sprEWalkUnarmed || e.sprite_index == sprPoliceWalkUnarmed;
}

// Idle kinds are handed a weapon before their score and drop are reckoned.
void arm(objEnemy& e) {
    if (e.isKind(obj<objEnemyIdle>()) && !e.isExactly(obj<objEnemyIdle>())) scrIdleGetEnemy(e);
}

// The blow reaches `e` only when a line from it back to where the player stood meets no wall, door or
// horizontal soft wall.
template <class P>
bool blocked(objEnemy& e, const P& p) {
    const SpriteId own = e.mask_index;
    e.mask_index = sprWeaponMask;
    const bool hit = scrCollisionLineExt(e, e.x, e.y, p.lastx, p.lasty, 4, obj<objSolid>(), obj<objDoorV>(),
                                         obj<objWallSoftH>()) == 1;
    e.mask_index = own;
    return hit;
}

bool glassSounding() { return audio_is_playing(sndGlass1) || audio_is_playing(sndGlass2); }

template <class P>
void shatter(Instance& panel, const P& p, bool horizontal, double shake) {
    SteamIncStat("Windows", 1);
    const double k = horizontal ? (p.lasty < panel.y + 2 ? -1 : 1) : (p.lastx < panel.x + 2 ? -1 : 1);
    for (int i = 0; i < 24; ++i) {
        auto* s = world().create<objShard>(panel.x + (horizontal ? 1.5 * i : 0), panel.y + (horizontal ? 0 : 1.5 * i));
        s->speed = random(5);
        s->direction = (horizontal ? 90 * k : 90 + 90 * k) - 8 + random(16);
    }
    if (horizontal) world().create<objGlassPanelHBroken>(panel.x, panel.y);
    else world().create<objGlassPanelVBroken>(panel.x, panel.y);
    global.shake = shake;
    panel.instance_destroy();
    if (!glassSounding()) pl::playEither(sndGlass1, sndGlass2);
}

template <class P>
void glass(P& p, double shake) {
    for (Instance* g : p.instance_place_list(p.x, p.y, obj<objGlassPanelH>())) shatter(*g, p, true, shake);
    for (Instance* g : p.instance_place_list(p.x, p.y, obj<objGlassPanelV>())) shatter(*g, p, false, shake);
}

// The enemies the swing reaches from 24 px ahead, or from 12 px ahead once they stand 12 px further on.
template <class P>
std::vector<objEnemy*> inReach(const P& p) {
    const double nx = p.lastx + lengthdir_x(12, p.dir), ny = p.lasty + lengthdir_y(12, p.dir);
    std::vector<Instance*> met = p.instance_place_list(p.x, p.y, obj<objEnemy>());
    for (Instance* e : p.instance_place_list(nx, ny, obj<objEnemy>()))
        if (std::find(met.begin(), met.end(), e) == met.end()) met.push_back(e);
    // In instance order, as the enemies are met.
    std::sort(met.begin(), met.end(), [](const Instance* a, const Instance* b) { return a->id < b->id; });
    std::vector<objEnemy*> out;
    for (Instance* e : met) out.push_back(static_cast<objEnemy*>(e));
    return out;
}

const char* exposureName(double f) {
    if (f == 2) return "Exposure";
    if (f == 3) return "Double Exposure";
    if (f == 4) return "Triple Exposure";
    if (f > 4) return "Severe Exposure";
    return nullptr;
}

void scoreKill(objEnemy& e) {
    const double f = global.factor;
    if (unarmedForScore(e)) {
        ::scoreKill(e.x, e.y, 100 + 100 * f, 100, 100 * f);
        return;
    }
    global.bonustime = std::max(global.bonustime, 12 + 4 * f);
    if (const char* name = exposureName(f)) addBonus(name);
    ::scoreKill(e.x, e.y, 200 + 200 * f, 200, 200 * f);
}

double between(int from, int to) { return from + irandom(to - from); }

void severedPart(const objDeadBody& c, double e) {
    struct Offset {
        double ax, ay;
    };
    static const Offset offsets[] = {{22, 18}, {12, 8}, {16, 12}};
    const int f = static_cast<int>(c.image_index);
    if (f < 0 || f > 2) return;
    auto* part = world().create<objBodyPart>(c.x + offsets[f].ax * geo::dcos(e), c.y - offsets[f].ay * geo::dsin(e));
    part->image_index = f;
    part->image_angle = e - 10 + random(20);
    part->direction = part->image_angle;
    part->speed = 3 + random(1);
    if (f > 0) part->image_yscale = c.image_yscale;
}

// The corpse by victim and weapon, with its sounds, gore, hat and severed part.
template <class P>
void dress(objDeadBody& c, objEnemy& e, P& p, Weapon w, double e_dir) {
    const double gx = e.x, gy = e.y, away = e_dir - 180;
    if (e.isKind(obj<objDogPatrol>())) {
        SteamIncStat("Dogs", 1);
        if (w == Weapon::Blunt) {
            pl::play(sndHit);
            pl::play(sndPunch);
            c.sprite_index = sprDogDeadBlunt;
            c.image_index = between(3, 5);
        } else {
            pl::playEither(sndCut1, sndCut2);
            c.sprite_index = sprDogDeadCut;
            c.image_index = between(4, 6);
        }
        return;
    }
    enum class Gore { None, Bash, Cut } gore = Gore::None;
    bool gruesome = false;
    if (w == Weapon::Blunt) {
        pl::play(sndHit);
        pl::play(sndPunch);
        const bool back = random(3) < 2;
        c.sprite_index = back ? sprEBackBlunt : sprEFrontBlunt;
        c.image_index = between(4, 14);
        const int f = static_cast<int>(c.image_index);
        gore = Gore::Bash;
        gruesome = back ? (f == 6 || f == 12 || f == 14) : (f == 6 || f == 7 || f == 8);
        if (p.sprite_index == sprPAttackPool) p.sprite_index = sprPWalkPoolBroke;
    }
    const bool fist = p.sprite_index == sprPAttackPunch;
    if ((fist || w == Weapon::NightStick) && scrIsPolice(e.object_index())) {
        pl::play(sndHit);
        const bool back = random(3) < 2;
        c.sprite_index = back ? sprPoliceBackBlunt : sprPoliceFrontBlunt;
        c.image_index = between(0, 12);
        const int f = static_cast<int>(c.image_index);
        gore = Gore::Bash;
        gruesome = back ? (f == 2 || f == 6) : (f == 2 || f == 3 || f == 4);
        if (Instance* hat = world().create(obj<objPoliceHat>(), gx, gy)) {
            hat->direction = e_dir - 10 + random(20);
            hat->speed = 1 + random(2);
        }
    }
    if (w == Weapon::Knife) {
        pl::playEither(sndCut1, sndCut2);
        c.sprite_index = sprEBackCut;
        c.image_index = between(2, 4);
        gore = Gore::Cut;
        gruesome = c.image_index >= 3;
    }
    if (w == Weapon::BrokenCue) {
        pl::playEither(sndCut1, sndCut2);
        c.sprite_index = random(3) < 2 ? sprEDeadBackPool : sprEDeadFrontPool;
        c.image_index = between(0, 1);
        gore = Gore::None;
        // The broken cue is spent on the kill.
        p.sprite_index = sprPWalkUnarmed;
        p.image_speed = 0;
    }
    if (w == Weapon::HeavyBlade) {
        pl::playEither(sndCut1, sndCut2);
        pl::play(sndHit);
        c.sprite_index = sprEBackSlashed;
        c.image_index = between(0, 3);
        gore = Gore::Cut;
        gruesome = c.image_index == 1;
        severedPart(c, e_dir);
    }
    if (gore == Gore::Bash) scrGoreBash(gx, gy, away, gruesome, gruesome);
    if (gore == Gore::Cut) scrGoreCut(gx, gy, away, gruesome);
}

bool unarmedForDrop(const objEnemy& e) {
    return unarmedForScore(e) || e.sprite_index == sprEGiveUp || e.isKind(obj<objDogPatrol>());
}

template <class P>
void kill(objEnemy& e, P& p, Weapon w) {
    global.shake = 7;
    arm(e);
    scoreKill(e);
    const double e_dir = point_direction(p.lastx, p.lasty, e.x, e.y);
    pl::bloodBurst(e.x, e.y, e_dir, 8, pl::count(2 + random(3)), 4, true);
    auto* c = world().create<objDeadBody>(e.x, e.y);
    dress(*c, e, p, w, e_dir);
    c->direction = e_dir;
    c->speed = 1.5 + random(1);
    c->image_angle = e_dir;
    if constexpr (std::is_same_v<P, objPigButcher>) {
        // After K the next lethal blow leaves the special corpse.
        if (global.pigkill == 1) c->sprite_index = sprPellamDead;
        global.pigkill = 0;
    }
    // A blunt victim may crawl on, when the crawler fits where the corpse fell.
    if (c->sprite_index == sprEBackBlunt && irandom(10) == 0)
        if (Instance* crawler = world().create(obj<objECrawl>(), c->x, c->y)) {
            crawler->direction = c->direction;
            crawler->image_angle = c->direction;
            if (!crawler->place_free(crawler->x, crawler->y)) crawler->instance_destroy();
            else c->instance_destroy();
        }
    if (!std::is_same_v<P, objPigButcher> && c->alive() && c->sprite_index == sprEBackBlunt && irandom(23) == 0) {
        c->sprite_index = sprEBackCracked;
        c->image_index = 0;
    }
    if (!unarmedForDrop(e)) {
        const int index = scrCurrentWeaponExt(e, e.sprite_index);
        if (index != kUnarmed)
            throwWeapon(e.x, e.y, index, e.ammo, double(p.direction) - 70 + random(40), 2 + random(2));
    }
    e.instance_destroy();
}

template <class P>
void knockDown(objEnemy& e, P& p) {
    pl::play(sndDoorHit);
    global.shake = 3;
    const double e_dir = point_direction(p.lastx, p.lasty, e.x, e.y);
    auto* k = world().create<objKnockedOut>(e.x, e.y);
    k->type_ = e.object_index();
    if (scrIsPolice(e.object_index())) k->sprite_index = sprPoliceGetUp;
    k->direction = e_dir - 10 + random(20);
    k->angle = k->direction;
    k->move_outside_solid(k->angle - 180, 16);
    k->speed = 3;
    arm(e);
    if (!unarmedForScore(e)) {
        const double points = 200 + 400 * global.factor;
        scorePopup(e.x, e.y, points);
        global.myscore += points;
        global.boldscore += points;
        global.combotime += 100;
        recordKillPlace(e.x, e.y);
        const int index = scrCurrentWeaponExt(e, e.sprite_index);
        if (index != kUnarmed)
            throwWeapon(e.x, e.y, index, e.ammo, double(e.direction) - 70 + random(40), 2 + random(2));
    }
    e.instance_destroy();
}

// The probe: 12 px ahead for the glass, 24 px ahead for the enemies; the caller puts the player back.
template <class P>
std::vector<objEnemy*> probe(P& p, double glassShake) {
    p.lastx = p.x;
    p.lasty = p.y;
    const double sx = lengthdir_x(12, p.dir), sy = lengthdir_y(12, p.dir);
    p.x += sx;
    p.y += sy;
    glass(p, glassShake);
    p.x += sx;
    p.y += sy;
    return inReach(p);
}

template <class P>
void putBack(P& p) {
    p.x = p.lastx;
    p.y = p.lasty;
}

}  // namespace

bool pl::meleeHits(objPlayerMouse& p) {
    if (const Weapon w = lethalClass(p.sprite_index); w != Weapon::None) {
        for (objEnemy* e : probe(p, 4)) {
            // The first boss takes the weapon of a swinging player instead: dying to the swing would leave his
            // fight without its end.
            if (!e->alive() || e->isKind(obj<objEnemyFat>()) || e->isKind(obj<objInspector>()) ||
                e->isExactly(obj<objBoss1>()) || blocked(*e, p))
                continue;
            kill(*e, p, w);
        }
        putBack(p);
    }
    if (knocksDown(p.sprite_index)) {
        for (objEnemy* e : probe(p, 2)) {
            if (!e->alive() || scrCantGetHit(*e, p)) continue;
            if (blocked(*e, p)) {
                // A blow into a wall ends the whole step there.
                scrMoveSolidOff();
                putBack(p);
                return false;
            }
            knockDown(*e, p);
        }
        putBack(p);
    }
    return true;
}

bool pl::pigButcherHits(objPigButcher& p) {
    if (const Weapon w = lethalClass(p.sprite_index); w != Weapon::None) {
        for (objEnemy* e : probe(p, 4)) {
            if (!e->alive()) continue;
            // A man behind a wall, a door or a soft wall, or a fat man, ends the blow there.
            if (e->isKind(obj<objEnemyFat>()) || blocked(*e, p)) {
                putBack(p);
                return false;
            }
            kill(*e, p, w);
        }
        putBack(p);
    }
    if (knocksDown(p.sprite_index)) {
        for (objEnemy* e : probe(p, 2)) {
            if (!e->alive() || e->isKind(obj<objDogPatrol>()) || e->isKind(obj<objEnemyFat>())) continue;
            if (blocked(*e, p)) {
                putBack(p);
                return false;
            }
            knockDown(*e, p);
        }
        putBack(p);
    }
    return true;
}

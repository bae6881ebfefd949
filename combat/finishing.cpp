// The finish action: one press picks a throat attack on a standing enemy right ahead, a human shield taken
// from a knocked-out enemy, or the execution of a knocked-out enemy by what the player holds.
#include <cmath>
#include <vector>

#include "bosses/first_boss.hpp"
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/progress_files.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// One press is settled in a fixed order: scrKillShield tries the throat attack, then the shield,
// then the execution, and stops at the first that applies. An attack that goes through creates a
// new object to play it and destroys both the player object and the enemy, so the held weapon and
// its rounds are read beforehand. scrGetKill turns the held sprite into a kind of execution and
// marks it in global.usedkill. scrMCKill is a shorter path with three executions of its own.
bool carriesBag(SpriteId s) { return s == sprPWalkBag || s == sprPAttackBag; }

// The list grows on demand: flag 9 on an empty list makes it ten long, with zeros before the new
// 1. A negative flag means the kill is not counted.
void markUsedKill(int flag) {
    if (flag < 0) return;
    if (global.usedkill.size() <= static_cast<std::size_t>(flag)) global.usedkill.resize(flag + 1, 0.0);
    global.usedkill[static_cast<std::size_t>(flag)] = 1;
}

// The knocked-out enemies are reached at three times their size while the chooser looks; whatever happens,
// they are back to their own size when it returns.
class EnlargedBodies {
public:
    // Scales are stored by id rather than by pointer, since a body may be destroyed while this
    // object lives.
    EnlargedBodies() {
        for (objKnockedOut* k : world().all<objKnockedOut>()) {
            saved_.push_back({k->id, k->image_xscale, k->image_yscale});
            k->image_xscale = k->image_xscale * 3;
            k->image_yscale = k->image_yscale * 3;
        }
    }
    ~EnlargedBodies() {
        for (const Saved& s : saved_) {
            // A body that find no longer returns is skipped.
            if (Instance* k = world().find(s.id)) {
                k->image_xscale = s.xscale;
                k->image_yscale = s.yscale;
            }
        }
    }
    EnlargedBodies(const EnlargedBodies&) = delete;
    EnlargedBodies& operator=(const EnlargedBodies&) = delete;

private:
    struct Saved {
        Id id;
        double xscale, yscale;
    };
    std::vector<Saved> saved_;
};

// The first knocked-out enemy, in instance order, that touches a player object.
objKnockedOut* bodyInReach() {
    // The test is made from the body's side, so the body's enlarged scale is what widens the
    // reach.
    for (objKnockedOut* k : world().all<objKnockedOut>())
        if (k->alive() && k->place_meeting(k->x, k->y, obj<objPlayer>())) return k;
    return nullptr;
}

// The weapon a bare-handed finish leaves on the floor: thrown off to the player's left.
void dropHeld(const objPlayer& self, int weapon, double ammo) {
    // A negative index means nothing was held. With dir 0 the weapon starts 8 pixels off at angle
    // 90 and leaves between 70 and 110 degrees.
    if (weapon < 0) return;
    throwWeapon(self.x + lengthdir_x(8, self.dir + 90), self.y + lengthdir_y(8, self.dir + 90), weapon, ammo,
                self.dir + 70 + random(40), 1 + random(2));
}

void capFlies(const Instance& victim, double angle) {
    auto* hat = world().create<objPoliceHat>(victim.x + lengthdir_x(22, angle), victim.y + lengthdir_y(22, angle));
    hat->direction = angle - 10 + random(20);
    hat->speed = 1 + random(2);
}

struct ShieldRow {
    SpriteId walk, shield;
};
// Only walking poses are listed. A gun shown in another pose finds no row, so takeShield returns
// false and the press goes on to the execution.
const ShieldRow kShieldGuns[] = {
    {sprPWalkScorpion, sprPHumanShieldScorpion},       {sprPWalkMagnum, sprPHumanShieldMagnum},
    {sprPWalkDoubleBarrel, sprPHumanShieldDoubleBarrel}, {sprPWalkSilencer, sprPHumanShieldSilencer},
    {sprPWalkMP5, sprPHumanShieldMP5},                 {sprPWalkUzi, sprPHumanShieldUzi},
};

SpriteId shieldPose(SpriteId walk) {
    for (const ShieldRow& r : kShieldGuns)
        if (r.walk == walk) return r.shield;
    return noSprite;
}

// The flag is an index into global.usedkill, or -1 when this table marks nothing.
struct BluntRow {
    SpriteId walk, attack, pose;
    int flag;
};
const BluntRow kBlunt[] = {
    {sprPWalkClub, sprPAttackClub, sprPClubKill, 0},
    {sprPWalkPipe, sprPAttackPipe, sprPPipeKill, 1},
    {sprPWalkBat, sprPAttackBat, sprPBatKill, 2},
    {sprPWalkCrowbar, sprPAttackCrowbar, sprPKillCrowbar, 9},
    {sprPWalkPan, sprPAttackPan, sprPKillPan, 13},
    {sprPWalkPot, sprPAttackPot, sprPKillPot, 15},
    {sprPWalkBag, sprPAttackBag, sprPBagKill, -1},
    {sprPWalkNightStick, sprPAttackNightStick, sprPNightStickKill, -1},  // its flag comes from scrGetKill
};

// Null means the sprite is no blunt weapon; scrGetKill needs just that answer, while execute reads
// the row.
const BluntRow* bluntRow(SpriteId s) {
    for (const BluntRow& r : kBlunt)
        if (r.walk == s || r.attack == s) return &r;
    return nullptr;
}

// Takes the hostage when the player holds a gun of the shield table with rounds in it. True when the press
// is spent on the shield, taken or refused.
bool takeShield(objPlayer& self) {
    const SpriteId pose = shieldPose(self.sprite_index);
    // These cases leave the press unspent, so scrKillShield can still execute the body.
    if (self.ammo <= 0 || !pose.valid() || !bodyInReach()) return false;
    auto* walker = world().create<objPlayerShieldMouse>(self.x, self.y);
    walker->dir = self.dir;
    walker->ammo = self.ammo;
    walker->sprite_index = pose;
    objKnockedOut* hostage = bodyInReach();
    // A body in this pose can't be taken: the new walker goes again and the player stays.
    // Returning true keeps the caller from executing the body instead.
    if (hostage && hostage->sprite_index == sprPoliceGetUp) {
        walker->instance_destroy();
        return true;
    }
    if (hostage) hostage->instance_destroy();
    self.instance_destroy();
    return true;
}

// Creates the execution where the body lies, fits its look to the weapon and the victim, then
// removes body and player. The last two arguments are the weapon and rounds read at the start of
// the press.
void execute(objPlayer& self, objKnockedOut& victim, int lastweapon, double lastammo) {
    World& w = world();
    const bool police = victim.sprite_index == sprPoliceGetUp;
    bool barehanded = true;
    objPlayer* e = nullptr;
    // A leaning victim gets the head kick whatever is held. scrGetKill is not asked, so no flag is
    // marked, and barehanded stays true, so a held weapon is dropped.
    if (victim.sprite_index == sprEGetUpLean) {
        auto* kick = w.create<objEnemyHeadKick>(victim.x, victim.y);
        kick->bag = carriesBag(self.sprite_index) ? 1 : 0;
        e = kick;
    } else {
        const KillChoice c = scrGetKill(self, self.sprite_index);
        barehanded = c.barehanded;
        // The cast relies on the kinds from scrGetKill deriving from objPlayer; a new row there
        // must keep to that.
        e = static_cast<objPlayer*>(w.create(c.kind, victim.x, victim.y));
    }
    const double angle = victim.angle;
    if (auto* blunt = dynamic_cast<objPBluntKill*>(e)) {
        // One object type serves all blunt weapons, so pose and flag come from the sprite still
        // held: a pipe gives sprPPipeKill and flag 1.
        if (const BluntRow* r = bluntRow(self.sprite_index)) {
            blunt->sprite_index = r->pose;
            markUsedKill(r->flag);
            if (r->pose == sprPNightStickKill) {
                blunt->bottom = sprPoliceBluntKill;
                capFlies(victim, angle);
            }
        }
    }
    e->image_angle = angle;
    if (police && e->is<objEnemyBash>()) {
        e->sprite_index = sprPAttackBashPolice;
        e->maskindex = global.maskindex;
        capFlies(victim, angle);
    }
    if (police && e->is<objPDrillKill>()) {
        e->sprite_index = sprPDrillKillPolice;
        capFlies(victim, angle);
    }
    e->maskon = global.maskon;
    victim.instance_destroy();
    // Comes after the flags are marked, so this kill is already counted.
    scrCheckUsedKills();
    // A bare-handed finish leaves the held weapon on the floor; an armed one hands it back at its end.
    if (barehanded) dropHeld(self, lastweapon, lastammo);
    self.instance_destroy();
}

}  // namespace

// Choosing also marks the kill as used, so call this only for an execution that will happen. What
// matches no table counts as bare hands: an MP5 without rounds fails takeShield, finds no row here
// and gives objEnemyBash with true, so execute drops the gun.
KillChoice scrGetKill(const objPlayer& self, SpriteId s) {
    struct Row {
        SpriteId walk, attack;
        ObjectType kind;
        int flag;
    };
    const Row rows[] = {
        {sprPWalkKnife, sprPAttackKnife, obj<objPKnifeKill>(), 3},
        {sprPWalkMachete, sprPAttackMachete, obj<objPMacheteKill>(), 10},
        {sprPWalkBoilingPot, sprPAttackBoilingPot, obj<objPBoilingPotKill>(), 14},
        {sprPWalkSledgeHammer, sprPAttackSledgeHammer, obj<objPSledgeKill>(), 11},
        {sprPWalkAxe, sprPAttackAxe, obj<objPAxeKill>(), 7},
        {sprPWalkSword, sprPAttackSword, obj<objPSwordKill>(), 4},
        {sprPWalkPoolBroke, sprPAttackPoolBroke, obj<objPBrokenPoolKill>(), 6},
        {sprPWalkPool, sprPAttackPool, obj<objPPoolKill>(), 5},
        {sprPWalkDrill, sprPAttackDrill, obj<objPDrillKill>(), 12},
        {sprPWalkNightStick, sprPAttackNightStick, obj<objPBluntKill>(), 8},
    };
    for (const Row& r : rows) {
        if (s == r.walk || s == r.attack) {
            markUsedKill(r.flag);
            return {r.kind, false};
        }
    }
    // No flag is marked here, because execute takes it from the blunt row. The night stick has
    // already returned above with flag 8.
    if (bluntRow(s)) return {obj<objPBluntKill>(), false};
    if (s == sprPWalkThrow) {
        struct Thrown {
            double index;
            ObjectType kind;
            int flag;
        };
        const Thrown thrown[] = {
            {0, obj<objPScissorKill>(), 16}, {1, obj<objPBottleKill>(), 17}, {3, obj<objPBrickKill>(), 18},
            {5, obj<objPHammerKill>(), 19},  {6, obj<objPDartKill>(), 20},
        };
        for (const Thrown& t : thrown) {
            // An index outside the table, such as 2 or 4, falls through to the bash.
            if (self.throwindex == t.index) {
                markUsedKill(t.flag);
                return {t.kind, false};
            }
        }
    }
    return {obj<objEnemyBash>(), true};
}

// True means the victim and self have been destroyed, so the caller must not go on using self. On
// false nothing has been changed.
bool scrThroatEnemy(objPlayer& self) {
    if (carriesBag(self.sprite_index)) return false;
    const double dx = lengthdir_x(12, self.dir), dy = lengthdir_y(12, self.dir);
    if (!self.place_meeting(self.x + dx, self.y + dy, obj<objEnemy>())) return false;
    objEnemy* victim = nullptr;
    for (objEnemy* e : world().all<objEnemy>()) {
        if (!e->alive()) continue;
        if (e->isKind(obj<objDogPatrol>()) || e->isKind(obj<objEnemyFat>()) || scrIsPolice(e->object_index())) continue;
        // The first boss ends only by his own knock-downs and the execution his room's scene waits for.
        if (e->isKind(obj<objBoss1>())) continue;
        // Shifting the enemy 12 pixels back equals shifting the player forward: with dir 0, an
        // enemy at x 110 is tested at 98. The first match in instance order wins, not the nearest.
        if (e->place_meeting(e->x - dx, e->y - dy, obj<objPlayer>())) {
            victim = e;
            break;
        }
    }
    if (!victim) return false;
    const int lastweapon = scrCurrentWeapon();
    const double lastammo = self.ammo;
    auto* t = world().create<objPAttackThroat>(self.x + lengthdir_x(7, self.dir), self.y + lengthdir_y(7, self.dir));
    t->image_angle = self.dir;
    t->maskindex = self.maskindex;
    t->maskon = 1;
    const int weapon = scrCurrentWeaponExt(*victim, victim->sprite_index);
    const bool unarmed = victim->sprite_index == sprEWalkUnarmed || victim->sprite_index == sprEGiveUp ||
                         weapon == kUnarmed;
    // In this case the victim's weapon goes into global.gun as a sprite instead of onto the floor.
    if (global.maskon == 1 && global.maskindex == 11) {
        global.gun = weapon >= 0 ? scrIndexToWeapon(weapon) : sprPWalkUnarmed;
    } else if (!unarmed) {
        throwWeapon(victim->x, victim->y, weapon, victim->ammo, double(victim->direction) - 115 + random(50),
                    2 + random(1));
    }
    victim->instance_destroy();
    sound_play(sndThrow);
    sound_play(sndHitWall);
    dropHeld(self, lastweapon, lastammo);
    self.instance_destroy();
    return true;
}

void scrKillShield(objPlayer& self) {
    if (self.reload > 0 || self.sprite_index == sprPLeaveBag || self.sprite_index == sprPTakePhone) return;
    const int lastweapon = scrCurrentWeapon();
    const double lastammo = self.ammo;
    global.executionx = self.x;
    global.executiony = self.y;
    // Runs before the bodies are enlarged, and after a true result nothing below may touch self.
    if (scrThroatEnemy(self)) return;
    self.release = 0;
    // Lives until the function returns, so the shield and the execution both search among enlarged
    // bodies and each return path restores them.
    EnlargedBodies enlarged;
    if (takeShield(self)) return;
    if (objKnockedOut* victim = bodyInReach()) execute(self, *victim, lastweapon, lastammo);
}

// There is no throat attack, shield or weapon drop here; the rounds move on to the execution
// object instead.
void scrMCKill(objPlayer& self) {
    if (self.reload > 0) return;
    global.executionx = self.x;
    global.executiony = self.y;
    self.release = 0;
    EnlargedBodies enlarged;
    objKnockedOut* victim = bodyInReach();
    if (!victim) return;
    const double knives = self.ammo;
    self.instance_destroy();
    const ObjectType kinds[] = {obj<objMCStompKill>(), obj<objMCChopKill>(), obj<objMCKnifeKill>()};
    // The roll floors to 0, 1 or 2, one for each entry of kinds, so a longer table needs a larger
    // roll.
    auto* e = static_cast<objPlayer*>(
        world().create(kinds[static_cast<int>(std::floor(random(3)))], victim->x, victim->y));
    e->image_angle = victim->angle;
    e->ammo = knives;
    victim->instance_destroy();
}

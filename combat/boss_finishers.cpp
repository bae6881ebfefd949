// The finishers of four encounters that run by themselves: the bodyguard's beating (which leaves him
// crawling), the club brought down on the crawling cleaver boss, and the club owner's end. The press-driven
// ones (the crawling bodyguard's bash, the hobo's) share the bash and the ladder with the other executions.
#include <cmath>
#include <stdexcept>
#include <utility>

#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPKillBodyguard)
VM_REGISTER(objPClubBoss2)
VM_REGISTER(objPKillOwner)

namespace {


// ---- the bodyguard's beating

// From frame 33 the player gets up and steps back from the body while the beating plays on; a player who is
// already up is not made twice.
void bodyguardPlayerUp(objExecution& self) {
    if (self.image_index < 33 - 1e-6) return;
    self.maskon = 0;
    if (instance_exists(obj<objPlayerMouse>())) return;
    auto* p = world().create<objPlayerMouse>(self.x, self.y);
    p->reload = 30;
    const double back = self.image_angle - 180;
    p->myxspeed = lengthdir_x(3, back);
    p->myyspeed = lengthdir_y(3, back);
}

ExecutionKind bodyguardKind() {
    ExecutionKind k;
    k.name = "objPKillBodyguard";
    k.sprite = sprPKillBodyguard;
    k.frameSpeed = 0.2;
    k.endFrame = 37;
    for (double n : {5, 8, 21, 25}) {
        ExecutionStage s;
        s.frame = n;
        s.sounds = {sndWeaponHit};
        s.shake = 5;
        k.stages.push_back(s);
    }
    k.lightDisc = true;
    k.camera = true;
    k.mask = MaskDraw::Own;
    k.onStep = bodyguardPlayerUp;
    k.scores = false;
    return k;
}

// ---- the cleaver boss clubbed

void clubbedBlood(objExecution& self) {
    World& w = world();
    const double a = self.image_angle;
    const double cx = self.x + lengthdir_x(18, a), cy = self.y + lengthdir_y(18, a);
    auto at = [&] { return std::pair{cx - 1 + random(2), cy - 1 + random(2)}; };
    for (int i = 0, n = 3 + static_cast<int>(random(3)); i < n; ++i) {
        auto [px, py] = at();
        auto* m = w.create<objBloodSmoke>(px, py);
        m->direction = random(360);
        m->speed = 0.5 + random(1);
    }
    for (int i = 0, n = 16 + static_cast<int>(random(6)); i < n; ++i) {
        auto [px, py] = at();
        auto* d = w.create<objBloodDrop>(px, py);
        d->direction = a - 100 + random(200);
        d->speed = 2 + random(5);
    }
}

void clubBossCreate(objExecution& self) {
    self.maskon = 1;
    self.maskindex = global.maskindex;
    global.maskon = 1;
}

// He lies as the club left him; the player walks off with the club, the doors open, the level is done.
void clubBossEnd(objExecution& self, objDeadBody& corpse, objPlayer& p) {
    corpse.image_index = std::floor(self.hurtindex);
    p.maskon = 1;
    p.maskindex = global.maskindex;
    world().create<objGoToCar>(self.x, self.y);
    unlockHorizontalDoors();
    global.done = 1;
}

ExecutionKind clubBossKind() {
    ExecutionKind k;
    k.name = "objPClubBoss2";
    k.sprite = sprPClubBoss2;
    k.frameSpeed = 0.2;
    k.endFrame = 17;
    ExecutionStage s;
    s.frame = 11;
    s.sounds = {sndPunch, sndDoorHit, sndNeck, sndHit};
    s.shake = 5;
    s.squirts = {.count = 4, .extra = 3, .dist = 18};
    s.turns = true;
    s.turnSpread = 30;
    s.extra = clubbedBlood;
    k.stages.push_back(s);
    k.layer = VictimLayer::Hurt;
    k.victim = sprBoss2Clubbed;
    k.hurtSpeed = 0.25;
    k.mask = MaskDraw::Always;
    k.pool = 18;
    k.corpse = sprBoss2Clubbed;
    k.mirrored = false;
    k.walk = sprPWalkClub;
    k.reload = 0;
    k.push = PushOut::None;
    k.onCreate = clubBossCreate;
    k.afterEnd = clubBossEnd;
    k.scores = false;
    return k;
}

// ---- the club owner

struct OwnerBlow {
    double frame;
    bool heavy;       // shake, hit sounds and blood
    int squirts = 0, smokes = 0;
};
constexpr OwnerBlow kOwnerBlows[] = {
    {3, false},      {8, false},      {13, false},     {18, false},     {23, false},     {28, true, 2, 4},
    {33, true, 2, 4}, {38, true, 2, 4}, {46, true, 4, 6}, {53, true, 4, 6}, {60, true, 4, 6}, {72, true, 8, 12},
};

void ownerBlow(objPKillOwner& self, const OwnerBlow& b) {
    const double a = self.image_angle;
    if (!b.heavy) {
        sound_play(choose({sndDoorHit, sndPunch}));
        if (b.frame == 8) {
            // His glasses fly off.
            auto* g = world().create<objMCHelmet>(self.x + lengthdir_x(34, a - 8), self.y + lengthdir_y(34, a - 8));
            g->sprite_index = sprOwnerGlasses;
            g->direction = a - 70 - random(40);
            g->speed = 1 + random(1);
        }
        return;
    }
    global.shake = 5;
    sound_play(sndHit);
    sound_play(sndPunch);
    executionSquirts(self, {.count = b.squirts, .dist = 21}, false, 0, 0);
    executionSmokes(self, {.count = b.smokes, .dist = 21});
    if (b.frame == 72) {
        if (global.done == 0) world().create<objLevelComplete>(self.x, self.y);
        global.done = 1;
    }
}

// A blow lands on the first step at which the frame rounds to its frame, and then not for 10 steps.
void ownerStep(objExecution& base) {
    auto& self = static_cast<objPKillOwner&>(base);
    if (self.wait > 0) self.wait -= 1;
    if (self.wait != 0) return;
    for (const OwnerBlow& b : kOwnerBlows)
        if (std::round(self.image_index) == b.frame) {
            self.wait = 10;
            ownerBlow(self, b);
            return;
        }
}

void ownerEnd(objExecution&, objDeadBody&, objPlayer& p) {
    p.maskon = global.maskon;
    p.maskindex = global.maskindex;
}

ExecutionKind ownerKind() {
    ExecutionKind k;
    k.name = "objPKillOwner";
    k.sprite = sprPKillOwner;
    k.frameSpeed = 0.15;
    k.endFrame = 82;
    k.mask = MaskDraw::Always;
    k.onStep = ownerStep;
    k.pool = 24;
    k.corpse = sprOwnerDead;
    k.walk = sprPWalkUnarmed;
    k.reload = 30;
    k.push = PushOut::None;
    k.afterEnd = ownerEnd;
    k.fixedPoints = 600;
    k.multipliedPoints = 400;
    k.killPoints = 600;
    return k;
}

}  // namespace

void unlockHorizontalDoors() {
    for (objDoorH* d : world().all<objDoorH>()) d->solid = false;
    for (objDoorH2* d : world().all<objDoorH2>()) d->solid = false;
}

const ExecutionKind& objPKillBodyguard::kind() const {
    static const ExecutionKind k = bodyguardKind();
    return k;
}
const ExecutionKind& objPClubBoss2::kind() const {
    static const ExecutionKind k = clubBossKind();
    return k;
}
const ExecutionKind& objPKillOwner::kind() const {
    static const ExecutionKind k = ownerKind();
    return k;
}

// The beating leaves no corpse and pays nothing: the bodyguard crawls on.
void objPKillBodyguard::finish() {
    world().create<objBodyguardCrawl>(x, y)->image_angle = image_angle;
    instance_destroy();
}

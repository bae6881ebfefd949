// The automatic executions: nineteen kinds, each one row built field by field on the execution frame.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Describes each automatic execution as a row of data and hands it to the shared execution frame
// through kind(). buildRows() fills the rows once, starting from blade() and the stage helpers,
// and adds hooks where a kind needs behaviour of its own. The frame then reads the row on each
// step and draw, fires its stages by frame number, and calls the hooks with the running instance.
// Rows are shared and constant, so whatever changes during an execution lives in the instance or
// in the globals. automaticKind() finds the same rows by type name.
VM_REGISTER(objPKnifeKill)
VM_REGISTER(objPMacheteKill)
VM_REGISTER(objPBoilingPotKill)
VM_REGISTER(objPSledgeKill)
VM_REGISTER(objPAxeKill)
VM_REGISTER(objPSwordKill)
VM_REGISTER(objPBrokenPoolKill)
VM_REGISTER(objPPoolKill)
VM_REGISTER(objPDrillKill)
VM_REGISTER(objPScissorKill)
VM_REGISTER(objPBottleKill)
VM_REGISTER(objPHammerKill)
VM_REGISTER(objPDartKill)
VM_REGISTER(objEnemyHeadKick)
VM_REGISTER(objPAttackSnap)
VM_REGISTER(objPAttackThroat)
VM_REGISTER(objMCKnifeKill)
VM_REGISTER(objMCStompKill)
VM_REGISTER(objPigButcherHeadbutt)

namespace {

// True for draws from 1.5 to 2.5, so the chance is 1 in n, as long as n is at least 2.5: oneIn(3)
// holds on a third of the calls.
bool oneIn(double n) { return std::round(random(n)) == 2; }

ExecutionStage stage(double frame) {
    ExecutionStage s;
    s.frame = frame;
    return s;
}

// The cut of the bladed kinds: a cut sound, sndHit, squirts and as many smokes at one point.
ExecutionStage cutStage(double frame, BloodAt squirts, int smokes) {
    ExecutionStage s = stage(frame);
    s.cut = true;
    s.sounds = {sndHit};
    s.squirts = squirts;
    // The second value is the random extra; at 0 the number of smokes is exact, unlike that of the
    // squirts.
    s.smokes = {smokes, 0, squirts.dist, squirts.along};
    return s;
}

// The heavy blow of the sledgehammer, the axe, the sword, the pool cue and the stomp.
ExecutionStage heavyStage(double shake) {
    // The blow lands on frame 5; the parameter is the shake, not the frame. It throws 3 to 5
    // squirts and 4 smokes 24 px ahead.
    ExecutionStage s = cutStage(5, {3, 3, 24, 0}, 4);
    s.sounds = {sndHit, sndPunch};
    s.shake = shake;
    return s;
}

// The frame's defaults for a kind of the first character: 600 + 400F, all of it kill score.
ExecutionKind blade(const char* name, SpriteId sprite, double speed, double end) {
    ExecutionKind k;
    // automaticKind() compares this with the type's name, so it must be spelled exactly like the
    // registered object.
    k.name = name;
    k.sprite = sprite;
    k.frameSpeed = speed;
    k.endFrame = end;
    k.pool = 24;
    k.fixedPoints = 600;
    k.multipliedPoints = 400;
    k.killPoints = 600;
    return k;
}

// The kinds that score 1000 + 600F, of which 200 count as kill score.
void richScore(ExecutionKind& k, double multiplied = 600) {
    // With a factor of 2 the total is 1000 + 1200 = 2200, of which 200 is passed as kill score and
    // 2000 as the rest.
    k.fixedPoints = 1000;
    k.multipliedPoints = multiplied;
    k.killPoints = 200;
}

// ---- what single kinds do on their own

void macheteBodyPart(objExecution& self) {
    const double a = self.image_angle;
    auto* b = world().create<objBodyPart>(self.x + lengthdir_x(15, a) - 1 + random(2),
                                          self.y + lengthdir_y(15, a) - 1 + random(2));
    b->direction = a;
    b->speed = 2;
    b->image_angle = a;
}

void steamPuff(const objExecution& self) {
    const double a = self.image_angle;
    auto* s = world().create<objSteam>(self.x + lengthdir_x(20, a), self.y + lengthdir_y(20, a));
    s->image_speed = 0.15;
    s->image_angle = random(360);
    s->image_alpha = 0.15;
}

// The pot is emptied over the victim: a cyan puddle that never bakes, and steam.
void potPoured(objExecution& self) {
    sound_play(sndBoilingWater);
    const double a = self.image_angle;
    auto* p = world().create<objBloodPool>(self.x + lengthdir_x(20, a), self.y + lengthdir_y(20, a));
    p->image_blend = 16776960;
    p->image_alpha = 0.5;
    p->image_index = 19;
    for (int i = 0; i < 4; ++i) steamPuff(self);
}

// After the pour the steam goes on and the scalded victim writhes through frames 6 to 13.
void potStep(objExecution& self) {
    // Uses the tolerance of the stage frames, so the steam and the writhing begin on the very step
    // that pours the pot; the frame fires stages before it calls this hook.
    if (self.image_index < 4 - 1e-6) return;
    if (oneIn(3)) steamPuff(self);
    // draw() shows hurtindex as the victim's frame, because this kind uses the Stepped layer and
    // nothing else moves it.
    if (self.hurtindex < 13) self.hurtindex += 0.2;
    else self.hurtindex = 6;
}

void drillStart(objExecution&) { sound_play(sndDrill); }

void drillStep(objExecution& self) {
    const double f = self.image_index;
    // The drill has no stages; its blood is thrown step by step while the frame lies strictly
    // between 3 and 17.
    if (f <= 3 || f >= 17) return;
    const double a = self.image_angle;
    const double px = self.x + lengthdir_x(24, a), py = self.y + lengthdir_y(24, a);
    if (oneIn(5)) {
        auto* s = world().create<objBloodSquirt>(px - 1 + random(2), py - 1 + random(2));
        // Squirts point 30 to 70 degrees below the execution's angle, smoke and drops 70 to 110
        // below it.
        s->image_angle = a - 70 + random(40);
    }
    // Smoke comes on each step of this short opening, the squirts and drops by chance through the
    // whole span.
    if (f < 4) {
        auto* m = world().create<objBloodSmoke>(px, py);
        m->direction = a - 70 - random(40);
        m->speed = random(3);
        m->image_angle = m->direction;
    }
    if (oneIn(3)) {
        auto* d = world().create<objBloodDrop>(px, py);
        d->direction = a - 70 - random(40);
        d->speed = random(4);
        d->image_xscale = d->image_yscale = 0.5 + random(0.5);
        d->image_angle = d->direction;
    }
}

// Called from create(), so the slam is heard and felt before the first frame advances.
void slamStart(objExecution&) {
    global.shake = 4;
    sound_play(sndHitWall);
}

// Mask 4 pays the head kick four more multipliers, until the multiplier is worked out again next frame.
void headKickBonus(objExecution&) {
    // finish() reads the factor after this hook, so the raise counts at once: a factor of 2
    // becomes 6, and the kick pays 200 + 400 * 6 = 2600 instead of 1000.
    if (global.maskindex == 4) global.factor += 4;
}

bool mask11() { return global.maskon == 1 && global.maskindex == 11; }

// The throat bleeds on from a point beside the head; with mask 11 the victim's gun stays in hand.
void throatEnd(objExecution&, objDeadBody& c, objPlayer& p) {
    // Turned 12 degrees to the body's mirrored side. For sprEBackThroat the corpse reads dir on
    // its first step and puts its pool 19 px along it, at the point where this squirt stands.
    c.dir = c.image_angle + 12 * c.image_yscale;
    auto* s = world().create<objBloodSquirt>(c.x + lengthdir_x(19, c.dir), c.y + lengthdir_y(19, c.dir));
    s->image_angle = random(360);
    if (mask11()) {
        // Needs global.gun to have been set before the execution ends; the new player receives
        // both its sprite and its ammo.
        p.sprite_index = global.gun;
        scrGetAmmo(p.ammo, global.gun);
    }
}

void headbuttEnd(objExecution& self, objDeadBody& c, objPlayer& p) {
    // throatEnd() may set the gun's sprite, so the player's own sprite must be written after it.
    // Ammo granted there is kept.
    throatEnd(self, c, p);
    p.sprite_index = sprPigButcher;
}

// ---- the rows

ExecutionKind bareHanded(ExecutionKind k) {
    // Takes and returns a copy, so it can wrap blade() directly, before the row's own fields are
    // set.
    k.lightDisc = true;
    k.camera = true;
    return k;
}

// automaticKind() returns pointers into this struct and kind() returns references, so it has to
// stay in place once built.
struct Rows {
    ExecutionKind knife, machete, pot, sledge, axe, sword, brokenCue, cue, drill, scissors, bottle, hammer, dart,
        headKick, snap, throat, bikerKnife, bikerStomp, headbutt;
};

// A field not set here keeps the default of ExecutionKind or the value from blade(). Order matters
// near the end, where three rows start as copies of finished ones.
Rows buildRows() {
    Rows r;

    r.knife = blade("objPKnifeKill", sprPKnifeKill, 0.15, 7);
    {
        ExecutionStage s = cutStage(4, {2, 2, 18, 0}, 0);
        s.turns = true;
        // Squirts leave between 110 and 90 degrees below the execution's angle, to one side of the
        // cut.
        s.turnFrom = -110;
        s.turnSpread = 20;
        r.knife.stages = {s};
    }
    r.knife.corpse = sprEFrontSlit;
    r.knife.corpseFrames = 2;
    r.knife.walk = sprPWalkKnife;

    r.machete = blade("objPMacheteKill", sprPMacheteKill, 0.2, 22);
    {
        // The last cut differs from the two before it: exactly 7 squirts within 15 degrees either
        // side of the aim, 12 smokes, and a body part. At 0.2 a step it falls on step 100.
        ExecutionStage last = cutStage(20, {7, 0, 12, 0}, 0);
        last.turns = true;
        last.turnFrom = -15;
        last.turnSpread = 30;
        last.smokes = {12, 0, 12, -3};
        last.extra = macheteBodyPart;
        r.machete.stages = {cutStage(4, {2, 3, 12, -3}, 4), cutStage(11, {2, 3, 12, -3}, 4), last};
    }
    // A negative distance tells finish() to create no pool, which overrides the 24 px from
    // blade().
    r.machete.pool = -1;
    r.machete.corpse = sprEDeadMachete;
    r.machete.corpseSpeed = 0.2;
    r.machete.walk = sprPWalkMachete;
    richScore(r.machete);

    r.pot = blade("objPBoilingPotKill", sprPBoilingPotKill, 0.15, 13);
    {
        ExecutionStage s = stage(4);
        s.extra = potPoured;
        r.pot.stages = {s};
    }
    // The pour is a single stage, while the steam and the victim's movement need work on each step
    // and so sit in the hook.
    r.pot.onStep = potStep;
    r.pot.layer = VictimLayer::Stepped;
    r.pot.victim = sprEGroundBoiling;
    r.pot.camera = true;
    r.pot.pool = -1;
    r.pot.corpse = sprEDeadBoiling;
    // Lasts just until the corpse's first step, where the special row for this sprite sets
    // image_speed to 0 and moves the frames itself. The same holds for the scissors and the dart.
    r.pot.corpseSpeed = 0.15;
    r.pot.walk = sprPWalkPot;

    r.sledge = blade("objPSledgeKill", sprPSledgeKill, 0.15, 8);
    r.sledge.stages = {heavyStage(8)};
    // The victim's sprite is drawn with the attacker's own frame number, so the frames of the two
    // sprites must match in time. The corpse then holds frame 11 of that same sprite.
    r.sledge.layer = VictimLayer::OwnFrame;
    r.sledge.victim = sprEHeadStomp;
    r.sledge.corpse = sprEHeadStomp;
    r.sledge.corpseFrame = 11;
    r.sledge.walk = sprPWalkSledgeHammer;
    r.sledge.reload = 10;

    r.axe = blade("objPAxeKill", sprPAxeKill, 0.15, 8);
    r.axe.stages = {heavyStage(8)};
    // The victim waits on frame 0 until the blow on frame 5 and then runs towards 3. The corpse
    // takes frame 3 of the same sprite, so the change from drawn victim to corpse does not show.
    r.axe.layer = VictimLayer::Hurt;
    r.axe.victim = sprEAxeKill;
    r.axe.corpse = sprEAxeKill;
    r.axe.corpseFrame = 3;
    r.axe.walk = sprPWalkAxe;
    r.axe.reload = 10;

    r.sword = blade("objPSwordKill", sprPSwordKill, 0.15, 15);
    r.sword.stages = {heavyStage(5)};
    r.sword.layer = VictimLayer::Hurt;
    r.sword.victim = sprESwordKill;
    r.sword.corpse = sprESwordKill;
    r.sword.corpseFrame = 3;
    r.sword.walk = sprPWalkSword;

    r.brokenCue = blade("objPBrokenPoolKill", sprPBrokenPoolKill, 0.15, 19);
    {
        ExecutionStage s = cutStage(16, {3, 3, 13, -5}, 4);
        s.shake = 2;
        r.brokenCue.stages = {s};
    }
    r.brokenCue.layer = VictimLayer::Follows;
    r.brokenCue.victim = sprEBrokenPoolKill;
    // Equal to the stage's frame, so the victim stops following the attacker on the step the blow
    // lands.
    r.brokenCue.followUpTo = 16;
    r.brokenCue.corpse = sprEBrokenPoolKill;
    r.brokenCue.corpseFrame = 15;
    r.brokenCue.walk = sprPWalkUnarmed;
    richScore(r.brokenCue, 400);

    // The cue breaks over the victim: the player walks on with the broken one.
    r.cue = blade("objPPoolKill", sprPPoolKill, 0.15, 8);
    r.cue.stages = {heavyStage(5)};
    r.cue.layer = VictimLayer::Hurt;
    r.cue.victim = sprESwordKill;
    // Here the corpse has a sprite other than the victim drawn during the blow, and corpseFrame
    // counts in the corpse's sprite.
    r.cue.corpse = sprEPoolKill;
    r.cue.corpseFrame = 3;
    r.cue.walk = sprPWalkPoolBroke;

    r.drill = blade("objPDrillKill", sprPDrillKill, 0.2, 19);
    r.drill.onCreate = drillStart;
    r.drill.onStep = drillStep;
    r.drill.corpse = sprEBackDrill;
    // If the running instance wears this sprite when it ends, policeCorpse replaces corpse. The
    // frame number 3 serves both.
    r.drill.policePose = sprPDrillKillPolice;
    r.drill.policeCorpse = sprPoliceDeadDrill;
    r.drill.corpseFrame = 3;
    // Fixes the corpse's image_yscale at 1 in place of the random side chosen at its creation.
    r.drill.mirrored = false;
    r.drill.walk = sprPWalkDrill;
    r.drill.multipliedPoints = 500;

    r.scissors = blade("objPScissorKill", sprPScissorKill, 0.15, 10);
    // The two cuts lie 3 degrees to either side of the aim, one per blade stroke.
    r.scissors.stages = {cutStage(2, {2, 3, 21, -3}, 4), cutStage(7, {2, 3, 21, 3}, 4)};
    r.scissors.pool = -1;
    r.scissors.corpse = sprEBackScissor;
    r.scissors.corpseSpeed = 0.2;
    r.scissors.walk = sprPWalkThrow;
    // Zero is a real index here, since finish() hands over any value from 0 up and skips negative
    // ones.
    r.scissors.throwindex = 0;
    richScore(r.scissors);

    r.bottle = blade("objPBottleKill", sprPBottleKill, 0.15, 17);
    {
        ExecutionStage breaks = stage(5);
        breaks.sounds = {sndGlass1};
        // The bottle breaks on frame 5 with sound alone; blood comes with the cuts on 9 and 14.
        // The order follows the frames, as step() requires.
        r.bottle.stages = {breaks, cutStage(9, {2, 3, 13, -3}, 4), cutStage(14, {2, 3, 13, -3}, 4)};
    }
    r.bottle.pool = -1;
    r.bottle.corpse = sprEGroundBottle;
    r.bottle.mirrored = false;
    r.bottle.walk = sprPWalkUnarmed;
    richScore(r.bottle);

    r.hammer = blade("objPHammerKill", sprPHammerKill, 0.15, 13);
    {
        ExecutionStage s = cutStage(12, {2, 2, 18, 0}, 0);
        s.sounds = std::vector<SoundId>{sndHit, sndNeck};
        s.turns = true;
        // A full turn of spread lets the squirts point anywhere, whatever the starting angle.
        s.turnSpread = 360;
        r.hammer.stages = {s};
    }
    r.hammer.corpse = sprEDeadHammer;
    r.hammer.corpseFrames = 2;
    r.hammer.walk = sprPWalkThrow;
    r.hammer.throwindex = 5;

    r.dart = blade("objPDartKill", sprPDartKill, 0.15, 15);
    r.dart.stages = {cutStage(5, {2, 3, 15, 0}, 4), cutStage(13, {2, 3, 15, 0}, 4)};
    r.dart.layer = VictimLayer::OwnFrame;
    r.dart.victim = sprEGroundDart;
    r.dart.pool = -1;
    r.dart.corpse = sprEDeadDart;
    r.dart.corpseSpeed = 0.2;
    r.dart.walk = sprPWalkThrow;
    r.dart.throwindex = 6;
    richScore(r.dart);

    r.headKick = bareHanded(blade("objEnemyHeadKick", sprEnemyHeadKick, 0.2, 9));
    // Starting at 1, the kick needs (5 - 1) / 0.2 = 20 steps to its blow and 40 to its end frame.
    r.headKick.startFrame = 1;
    {
        ExecutionStage s = stage(5);
        s.sounds = {sndHit, sndPunch};
        s.shake = 4;
        s.puffRing = 4;
        r.headKick.stages = {s};
    }
    r.headKick.mask = MaskDraw::Own;
    r.headKick.pool = 5;
    r.headKick.corpse = sprEBackKicked;
    r.headKick.bagBack = true;
    // The player is moved up to 12 px backwards until a wall stops it, and not at all if it
    // already stands in one.
    r.headKick.push = PushOut::StopShort;
    r.headKick.pushDistance = 12;
    // Replaces just the fixed part; the 400 per multiplier from blade() stays.
    r.headKick.fixedPoints = 200;
    r.headKick.killPoints = 200;
    r.headKick.beforeEnd = headKickBonus;

    r.snap = bareHanded(blade("objPAttackSnap", sprPAttackSnap, 0.25, 12));
    r.snap.startFrame = 1;
    {
        ExecutionStage s = stage(6);
        s.sounds = {sndBonesBreak};
        r.snap.stages = {s};
    }
    r.snap.mask = MaskDraw::Own;
    r.snap.pool = 5;
    r.snap.corpse = sprEFrontSnap;
    // The corpse takes one of the frames 0 to 3, each equally likely.
    r.snap.corpseFrames = 4;
    r.snap.bagBack = true;
    r.snap.fixedPoints = 800;
    r.snap.killPoints = 800;
    r.snap.label = "Mercy Kill";

    // A step of 0.25 meets 10.25 exactly after 41 steps, so the execution ends on the 42nd.
    r.throat = bareHanded(blade("objPAttackThroat", sprPAttackThroat, 0.25, 10.25));
    {
        ExecutionStage s = stage(4);
        s.sounds = {sndHit};
        s.puffRing = 5;
        r.throat.stages = {s};
    }
    r.throat.onCreate = slamStart;
    r.throat.pool = 7;
    r.throat.corpse = sprEBackThroat;
    r.throat.corpseSpeed = 0.15;
    r.throat.reload = 10;
    r.throat.pushDistance = 6;
    r.throat.fixedPoints = 200;
    r.throat.killPoints = 200;
    r.throat.afterEnd = throatEnd;

    // A full copy, so a later change to the knife's stages, corpse or score also changes this row.
    // The copy must come after the knife is complete.
    r.bikerKnife = r.knife;
    r.bikerKnife.name = "objMCKnifeKill";
    r.bikerKnife.sprite = sprMCKnifeKill;
    r.bikerKnife.mask = MaskDraw::Never;
    // Without a valid walk sprite finish() leaves the one the biker's own creation gave it.
    r.bikerKnife.walk = noSprite;
    r.bikerKnife.secondCharacter = true;

    r.bikerStomp = r.sledge;
    r.bikerStomp.name = "objMCStompKill";
    r.bikerStomp.sprite = sprMCStompKill;
    r.bikerStomp.mask = MaskDraw::Never;
    r.bikerStomp.walk = noSprite;
    // Makes finish() create the biker instead of the first character and carry the ammo over from
    // the execution.
    r.bikerStomp.secondCharacter = true;

    r.headbutt = r.throat;
    r.headbutt.name = "objPigButcherHeadbutt";
    r.headbutt.sprite = sprPigButcherHeadbutt;
    // Relies on the throat row having a stage. The new frame must stay below the end frame of
    // 10.25, or finish() would run before the hit.
    r.headbutt.stages[0].frame = 9;
    r.headbutt.mask = MaskDraw::Never;
    r.headbutt.corpse = sprEBackHeadbutt;
    r.headbutt.corpseSpeed = 0;
    // The player stays where the execution stood, so the distance copied from the throat row is
    // not used.
    r.headbutt.push = PushOut::None;
    r.headbutt.afterEnd = headbuttEnd;
    return r;
}

const Rows& rows() {
    // Built on the first call and kept until the program ends, so references and pointers to rows
    // stay valid and sprite ids are not read before something asks for a row.
    static const Rows r = buildRows();
    return r;
}

}  // namespace

// These overrides tie each object type to its row. The frame calls kind() anew in create(),
// step(), draw() and finish(), so each must return the same row every time.
const ExecutionKind& objPKnifeKill::kind() const { return rows().knife; }
const ExecutionKind& objPMacheteKill::kind() const { return rows().machete; }
const ExecutionKind& objPBoilingPotKill::kind() const { return rows().pot; }
const ExecutionKind& objPSledgeKill::kind() const { return rows().sledge; }
const ExecutionKind& objPAxeKill::kind() const { return rows().axe; }
const ExecutionKind& objPSwordKill::kind() const { return rows().sword; }
const ExecutionKind& objPBrokenPoolKill::kind() const { return rows().brokenCue; }
const ExecutionKind& objPPoolKill::kind() const { return rows().cue; }
const ExecutionKind& objPDrillKill::kind() const { return rows().drill; }
const ExecutionKind& objPScissorKill::kind() const { return rows().scissors; }
const ExecutionKind& objPBottleKill::kind() const { return rows().bottle; }
const ExecutionKind& objPHammerKill::kind() const { return rows().hammer; }
const ExecutionKind& objPDartKill::kind() const { return rows().dart; }
const ExecutionKind& objEnemyHeadKick::kind() const { return rows().headKick; }
const ExecutionKind& objPAttackSnap::kind() const { return rows().snap; }
const ExecutionKind& objPAttackThroat::kind() const { return rows().throat; }
const ExecutionKind& objMCKnifeKill::kind() const { return rows().bikerKnife; }
const ExecutionKind& objMCStompKill::kind() const { return rows().bikerStomp; }
const ExecutionKind& objPigButcherHeadbutt::kind() const { return rows().headbutt; }

const ExecutionKind* automaticKind(ObjectType t) {
    const Rows& r = rows();
    // A new kind needs an entry here as well as its registration, its row and its kind(); if it is
    // left out, the search below does not find it.
    const ExecutionKind* all[] = {&r.knife,    &r.machete,   &r.pot,        &r.sledge,   &r.axe,
                                  &r.sword,    &r.brokenCue, &r.cue,        &r.drill,    &r.scissors,
                                  &r.bottle,   &r.hammer,    &r.dart,       &r.headKick, &r.snap,
                                  &r.throat,   &r.bikerKnife, &r.bikerStomp, &r.headbutt};
    for (const ExecutionKind* k : all)
        if (typeName(t) == k->name) return k;
    // A null result means that the type has no row in the table, so callers must test for it.
    return nullptr;
}

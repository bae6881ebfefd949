// The executions the player drives with presses: the bash counts its blows, the ladder kinds climb the
// victim's animation one rung per press.
#include <cmath>

#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Plays out executions that the player finishes press by press, then replaces the execution with a
// new player object and a corpse. Presses come from the trigger, polled in step(), or from the
// pointer event, and both end in strike(), which ignores them while the last blow is still
// showing. The bash counts its blows down in energie and ends in finalBlow(). The ladder sends
// targetindex up a table of frames and lets draw() walk hurtindex after it, until step() finds the
// top reached. The kinds supply sprites, tables and hooks, and share mask, angle and score through
// global.
VM_REGISTER(objEnemyBash)
VM_REGISTER(objPBluntKill)
VM_REGISTER(objPBrickKill)
VM_REGISTER(objMCChopKill)
VM_REGISTER(objPBodyguardBash)
VM_REGISTER(objPHoboBash)
VM_REGISTER(objPHoboBlunt)
VM_REGISTER(objPBodyguardBlunt)
VM_REGISTER(objPBashBoss2)
VM_REGISTER(objPigButcherKill)

namespace {

// Frame counters move in quarters and halves; the tolerance lets a sum that lands a hair off still
// count as arrived.
constexpr double kEps = 1e-6;

bool mask2() { return global.maskon == 1 && global.maskindex == 2; }

// The execution press: the right trigger rising above 100. A press is used up whether or not it is taken.
bool executionPress(double& latch) {
    // At 100 or below the latch is released, so a held trigger gives one press only: readings of
    // 0, 140, 255, 90, 120 make two, at 140 and at 120.
    if (gettrigger_r() <= 100) {
        latch = 0;
        return false;
    }
    if (latch != 0) return false;
    latch = 1;
    return true;
}

void shadowed(const Instance& self, SpriteId s, double frame) {
    // The counters hold fractions, so 2.75 still draws frame 2.
    const double f = std::floor(frame);
    draw_sprite_ext(s, f, self.x + 1, self.y + 1, self.image_xscale, self.image_yscale, self.image_angle, c_black,
                    0.5);
    draw_sprite_ext(s, f, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle, self.image_blend,
                    self.image_alpha);
}

void lightDisc(const Instance& self) {
    // The blend mode outlives this call, so it must go back to normal before draw() puts the
    // sprites on top.
    draw_set_blend_mode(bm_add);
    draw_circle_colour(self.x, self.y, 48 + random(6), make_colour_rgb(30, 30, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
}

// The player back on his feet after a press-driven kill: the frame's push-out, the mask from the globals.
objPlayer* standUp(const Instance& self, ObjectType who, double reload) {
    auto* p = static_cast<objPlayer*>(world().create(who, self.x, self.y));
    p->reload = reload;
    // The push-out goes opposite to image_angle, the side on which blood and pool are placed, and
    // at most 16 pixels far.
    global.angle = self.image_angle - 180;
    p->move_outside_solid(global.angle, 16);
    p->maskon = global.maskon;
    p->maskindex = global.maskindex;
    return p;
}

// The blood of every accepted ladder press, and the burst of its top rung.
void ladderBlood(const Instance& self, bool top) {
    World& w = world();
    const double a = self.image_angle;
    const int n = 1 + static_cast<int>(std::floor(random(3)));
    for (int i = 0; i < n; ++i) {
        const double ax = a - 1 + random(2), ay = a - 1 + random(2);
        w.create<objBloodSquirt>(self.x + lengthdir_x(18, ax), self.y + lengthdir_y(18, ay));
    }
    for (int i = 0; i < 4; ++i) {
        auto* m = w.create<objBloodSmoke>(self.x + lengthdir_x(18, a), self.y + lengthdir_y(18, a));
        m->direction = random(360);
        m->speed = random(2);
        m->image_angle = m->direction;
    }
    if (!top) return;
    // strike() has already set the table's own shake, so on the top rung 6 replaces it.
    global.shake = 6;
    for (int i = 0; i < 4; ++i) {
        auto* m = w.create<objBloodSmoke>(self.x + lengthdir_x(22, a) - 2 + random(4),
                                          self.y + lengthdir_y(22, a) - 2 + random(4));
        m->direction = point_direction(self.x, self.y, m->x, m->y);
        m->speed = random(1);
        m->image_angle = random(360);
    }
}

}  // namespace

// ---- the bash

void objBashExecution::create() {
    image_speed = 0;
    // Frame 3 is the pose in which strike() accepts a blow, so the very first press counts.
    image_index = 3;
    ammo = 0;
    // Blows needed before the final one: 1 to 4 by chance, so the kill takes two to five accepted
    // presses. With mask two on a kind that allows the shortcut it is 0, and the first press
    // kills.
    energie = maskTwoShortens() && mask2() ? 0 : 1 + std::floor(random(4));
    scrInitXboxButtons(*this);
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
}

void objBashExecution::step() {
    if (executionPress(pressrtrig)) strike();
    // finalBlow() destroys the instance through bashEnd(), so nothing below may run after the
    // killing press.
    if (!alive()) return;
    scr_basic_camera(*this);
    // An accepted blow puts the frame at 0, and it takes twelve steps of 0.25 to be back at 3;
    // presses in between are lost.
    if (image_index < 3 - kEps) image_index += 0.25;
}

// The pointer's press, on the keyboard-and-pointer path (the pad path has the trigger).
void objBashExecution::globalMousePressed(int button) {
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Left)) strike();
}

void objBashExecution::strike() {
    if (image_index >= 3 - kEps) {
        sound_play(sndWeaponHit);
        global.shake = 3;
        if (energie > 0) {
            energie -= 1;
            image_index = 0;
        } else {
            sound_play(sndHit);
            sound_play(sndPunch);
            global.shake = 5;
            finalBlow();
        }
    }
}

void objBashExecution::draw() {
    lightDisc(*this);
    shadowed(*this, sprite_index, image_index);
    // This asks the instance's own maskon, where the ladder kinds ask global.maskon.
    if (maskAlways() || maskon == 1) scrDrawMask(*this, true);
}

namespace {
// The bash's pool and corpse, and the player up again with nothing in his hands.
objPlayer* bashEnd(objBashExecution& self, SpriteId corpse) {
    const double a = self.image_angle;
    world().create<objBloodPool>(self.x + 20 * geo::dcos(a), self.y - 24 * geo::dsin(a));
    makeCorpse(self.x, self.y, corpse, std::floor(random(4)), a, a, 0);
    // standUp() reads place and angle from the execution, so it comes before the destroy. The new
    // player is returned so that a kind can add to him, as objPHoboBash does with an alarm.
    objPlayer* p = standUp(self, obj<objPlayerMouse>(), 30);
    p->sprite_index = sprPWalkUnarmed;
    self.instance_destroy();
    return p;
}
}  // namespace

void objEnemyBash::create() {
    // The sprite has to be set first, since the shared create() hands sprite_index to
    // scrUpdateMaskPos().
    sprite_index = sprPAttackBash;
    objBashExecution::create();
}
bool objEnemyBash::maskTwoShortens() const { return true; }
bool objEnemyBash::maskAlways() const { return false; }
void objEnemyBash::finalBlow() {
    const double f = global.factor;
    // The total goes over together with its two parts: at a factor of 3 that is 1400, made of 200
    // and 1200.
    scoreKill(x, y, 200 + 400 * f, 200, 400 * f);
    bashEnd(*this, sprite_index == sprPAttackBashPolice ? sprPoliceBackBashed : sprEBackBashed);
}

void objPBodyguardBash::create() {
    sprite_index = sprPBodyguardBash;
    objBashExecution::create();
}
bool objPBodyguardBash::maskTwoShortens() const { return false; }
bool objPBodyguardBash::maskAlways() const { return false; }
// A bodyguard pays nothing.
void objPBodyguardBash::finalBlow() { bashEnd(*this, sprBodyguardDead); }

void objPHoboBash::create() {
    sprite_index = sprPHoboBash;
    objBashExecution::create();
    // Must follow the shared create(), which has just placed the mask for sprPHoboBash; this
    // replaces that with the placing for sprPAttackBash.
    scrUpdateMaskPos(*this, sprPAttackBash);
}
bool objPHoboBash::maskTwoShortens() const { return false; }
bool objPHoboBash::maskAlways() const { return true; }
void objPHoboBash::finalBlow() {
    const double f = global.factor;
    scoreKill(x, y, 200 + 400 * f, 200, 400 * f);
    sxeasy_play("Nokturo.mp3");
    world().create<objLevelComplete>(x, y);
    global.done = 1;
    // The alley's last sight turns his stomach three seconds later.
    bashEnd(*this, sprHoboBashed)->alarm[2] = 180;
}

// ---- the ladder

void objLadderExecution::create() {
    image_speed = 0;
    image_index = 0;
    // Equal counters and a frame of 0 are the state in which strike() takes a press. The kinds set
    // bottom only after this returns, so nothing here may use it.
    hurtindex = targetindex = 0;
    ammo = 0;
    scrInitXboxButtons(*this);
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
}

void objLadderExecution::strike() {
    const Ladder& l = ladder();
    const double top = l.rungs.back();
    // A press counts only when the swing has run down to 0, the victim has caught up with the rung
    // he was sent to, and the top is still ahead. Otherwise it is dropped, not stored.
    if (image_index > kEps || std::abs(hurtindex - targetindex) >= kEps || targetindex >= top - kEps) return;
    if (l.maskTwoShortcut && mask2() && targetindex < kEps) {
        // With a top of 11 the victim jumps to frame 8 and the nudge below makes it 9, so the last
        // two frames play and this one press finishes him.
        hurtindex = top - 3;
        targetindex = top;
    } else {
        // From the top down, so that one press never climbs two rungs.
        double next = top;
        // next ends as the smallest rung above targetindex, provided the table rises. With rungs
        // 0, 4, 8, 11 and a target of 4 it becomes 11, then 8, and the 4 and 0 are passed over.
        for (auto r = l.rungs.rbegin(); r != l.rungs.rend(); ++r)
            if (*r > targetindex + kEps) next = *r;
        targetindex = next;
    }
    // The victim jerks one whole frame at once and draw() covers the rest in quarters: from 4 to 8
    // he is at 5, then needs twelve draws. Neighbouring rungs must be at least one frame apart, in
    // multiples of a quarter, or hurtindex would overshoot and never equal its target.
    hurtindex += 1;
    // The swing runs backwards from 7 by 0.5 a draw. Those fourteen draws outlast a four-frame
    // rung, so they set the shortest time between two presses.
    image_index = 7;
    sound_play(sndHit);
    sound_play(sndPunch);
    if (l.shake > 0) global.shake = l.shake;
    ladderBlood(*this, l.topBurst && targetindex >= top - kEps);
}

void objLadderExecution::step() {
    const Ladder& l = ladder();
    const double top = l.rungs.back();
    if (!l.pointer && executionPress(pressrtrig)) strike();
    if (std::abs(hurtindex - top) < kEps && image_index <= kEps) {
        objPlayer* p = standUp(*this, l.secondCharacter ? obj<objPlayerBiker>() : obj<objPlayerMouse>(), 10);
        // handBack() and ended() run while the execution still exists, because kinds read its
        // sprite, ammo and place in them.
        handBack(*p);
        ended();
        const double a = image_angle;
        world().create<objBloodPool>(x + lengthdir_x(11, a), y + lengthdir_y(11, a));
        // A kind without a corpse sprite leaves its victim sheet, bottom, standing at corpseFrame.
        makeCorpse(x, y, l.corpse.valid() ? l.corpse : bottom, l.corpseFrame, a, a, 0);
        instance_destroy();
        // l refers to a static table, not to the instance, so it can still be read after
        // instance_destroy().
        if (!l.scores) return;
        const double f = global.factor;
        // The brick's 1000 fixed points, 200 of them for the kill, are split into 200 and 800, and
        // the multiplied points join the second part.
        scoreKill(x, y, l.fixedPoints + l.multipliedPoints * f, l.killPoints,
                  (l.fixedPoints - l.killPoints) + l.multipliedPoints * f);
        if (l.label) addBonus(l.label);
        return;
    }
    if (l.camera) scr_basic_camera(*this);
}

void objLadderExecution::globalMousePressed(int button) {
    // The pointer kinds answer it at any time; the others on the keyboard-and-pointer path.
    if ((ladder().pointer || global.xbox == 0) && button == static_cast<int>(MouseButton::Left)) strike();
}

void objLadderExecution::draw() {
    shadowed(*this, bottom, hurtindex);
    shadowed(*this, sprite_index, image_index);
    // The animation advances by draws, not by steps, and after drawing, so each frame is seen
    // before it is left. An execution that is not drawn would never reach the end step() waits
    // for.
    if (hurtindex < targetindex - kEps) hurtindex += 0.25;
    if (image_index > kEps) image_index -= 0.5;
    const MaskDraw m = ladder().mask;
    if (m == MaskDraw::Always || (m == MaskDraw::Worn && global.maskon == 1)) scrDrawMask(*this, true);
}

// ---- the ladder kinds

void objPBluntKill::create() {
    sprite_index = sprPBatKill;
    objLadderExecution::create();
    bottom = sprEBluntKill;
}
const objLadderExecution::Ladder& objPBluntKill::ladder() const {
    // Built once, on the first call, and shared by the instances of the kind, so it must hold
    // nothing that differs between them.
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 11};
        k.camera = true;
        k.maskTwoShortcut = true;
        return k;
    }();
    return l;
}
// create() leaves the bat pose in sprite_index; another weapon shows up here only if the sprite
// was changed afterwards.
void objPBluntKill::handBack(objPlayer& p) const { p.sprite_index = bluntWalkSprite(sprite_index); }

void objPBrickKill::create() {
    sprite_index = sprPBrickKill;
    objLadderExecution::create();
    bottom = sprEBrickKill;
}
const objLadderExecution::Ladder& objPBrickKill::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 12, 15};
        k.shake = 5;
        k.topBurst = false;
        // Equal to the top rung, so the body stays as the animation left it.
        k.corpseFrame = 15;
        k.fixedPoints = 1000;
        k.killPoints = 200;
        return k;
    }();
    return l;
}
void objPBrickKill::handBack(objPlayer& p) const {
    p.sprite_index = sprPWalkThrow;
    p.throwindex = 3;
}

void objMCChopKill::create() {
    sprite_index = sprMCChopKill;
    objLadderExecution::create();
    bottom = sprEChopKill;
}
const objLadderExecution::Ladder& objMCChopKill::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 11};
        k.mask = MaskDraw::Never;
        k.secondCharacter = true;
        return k;
    }();
    return l;
}
// The shared create() zeroes ammo, so a count to be carried over has to be put on the execution
// after that.
void objMCChopKill::handBack(objPlayer& p) const { p.ammo = ammo; }

// ---- the story kinds on the ladder

void objPHoboBlunt::create() {
    sprite_index = sprPBatKill;
    objLadderExecution::create();
    bottom = sprHoboGround;
    scrUpdateMaskPos(*this, sprPBashBoss2);
}
const objLadderExecution::Ladder& objPHoboBlunt::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        // With one rung above 0, a single accepted press is enough: the victim goes to 1 at once
        // and to 4 in twelve draws.
        k.rungs = {0, 4};
        k.mask = MaskDraw::Always;
        // A null label makes step() skip addBonus().
        k.label = nullptr;
        k.corpseFrame = 3;
        return k;
    }();
    return l;
}
void objPHoboBlunt::handBack(objPlayer& p) const {
    p.alarm[2] = 160;
    if (sprite_index == sprPBatKill) p.sprite_index = sprPWalkBat;
}
void objPHoboBlunt::ended() const {
    sound_play(sndComplete);
    sxeasy_play("Nokturo.mp3");
    world().create<objLevelComplete>(x, y);
    global.done = 1;
}

void objPBodyguardBlunt::create() {
    sprite_index = sprPBatKill;
    objLadderExecution::create();
    bottom = sprBodyguardBlunt;
    // Set in global, from where standUp() copies it to the player, so he gets up masked.
    global.maskon = 1;
}
const objLadderExecution::Ladder& objPBodyguardBlunt::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 11};
        k.pointer = true;
        k.corpseFrame = 12;
        return k;
    }();
    return l;
}
void objPBodyguardBlunt::handBack(objPlayer& p) const {
    // The blunt walk sprites without the kitchen tools and the crowbar, with the trophy.
    if (sprite_index == sprPTrophyKill) {
        p.sprite_index = sprPWalkTrophy;
        return;
    }
    // The lookup answers unarmed for a pose it does not list, so the trophy had to be caught
    // before it.
    const SpriteId w = bluntWalkSprite(sprite_index);
    p.sprite_index = (w == sprPWalkPot || w == sprPWalkPan || w == sprPWalkCrowbar) ? sprPWalkUnarmed : w;
}

void objPBashBoss2::create() {
    sprite_index = sprPBashBoss2;
    objLadderExecution::create();
    bottom = sprBoss2Bash;
}
const objLadderExecution::Ladder& objPBashBoss2::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 10};
        // Zero leaves global.shake as it is and does not clear it, since strike() writes only
        // values above 0.
        k.shake = 0;
        k.topBurst = false;
        k.pointer = true;
        k.mask = MaskDraw::Never;
        // step() returns before the scoring, so this kill brings neither points nor a bonus label.
        k.scores = false;
        k.corpse = sprBoss2Dead;
        k.corpseFrame = 0;
        return k;
    }();
    return l;
}
void objPBashBoss2::handBack(objPlayer& p) const { p.sprite_index = sprPWalkUnarmed; }
void objPBashBoss2::ended() const {
    global.done = 1;
    unlockHorizontalDoors();
}

void objPigButcherKill::create() {
    sprite_index = sprPigButcherKill;
    objLadderExecution::create();
    bottom = sprEBluntKill;
}
const objLadderExecution::Ladder& objPigButcherKill::ladder() const {
    static const Ladder l = [] {
        Ladder k;
        k.rungs = {0, 4, 8, 11};
        k.pointer = true;
        k.maskTwoShortcut = true;
        k.mask = MaskDraw::Never;
        return k;
    }();
    return l;
}
void objPigButcherKill::handBack(objPlayer& p) const { p.sprite_index = sprPigButcher; }

SpriteId bluntWalkSprite(SpriteId pose) {
    struct Row {
        SpriteId pose, walk;
    };
    static const Row rows[] = {
        {sprPBatKill, sprPWalkBat},         {sprPPipeKill, sprPWalkPipe},
        {sprPClubKill, sprPWalkClub},       {sprPBagKill, sprPWalkBag},
        {sprPKillPot, sprPWalkPot},         {sprPKillPan, sprPWalkPan},
        {sprPKillCrowbar, sprPWalkCrowbar}, {sprPNightStickKill, sprPWalkNightStick},
    };
    for (const Row& r : rows)
        if (r.pose == pose) return r.walk;
    // A pose without a row falls back to empty hands.
    return sprPWalkUnarmed;
}

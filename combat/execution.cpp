// The execution frame that every finishing move shares: the frame advance, the event frames, the layers it
// draws, and the end that leaves the corpse, makes the player again and scores the kill.
#include <cmath>
#include <stdexcept>
#include <string>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/biker.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {
// Frames are advanced by sums of 0.15 or 0.2, so that 20 additions of 0.2 count as 4.
constexpr double kFrameEps = 1e-6;


// The extra part is rounded down: 3 with extra 3 gives 3 to 5, while an extra of 0 or 1 adds
// nothing.
int burstCount(const BloodAt& at) { return at.count + static_cast<int>(std::floor(random(at.extra))); }

void fireStage(objExecution& self, const ExecutionStage& s) {
    if (s.cut) sound_play(choose({sndCut1, sndCut2}));
    for (SoundId snd : s.sounds) sound_play(snd);
    // A stage without shake leaves a running shake as it is.
    if (s.shake > 0) global.shake = s.shake;
    executionSquirts(self, s.squirts, s.turns, s.turnFrom, s.turnSpread);
    executionSmokes(self, s.smokes);
    // A negative radius means no ring. Otherwise eight puffs start on a circle of that radius, 8
    // px ahead of the player, and fly outward along their own angle e.
    if (s.puffRing >= 0) {
        const double a = self.image_angle;
        const double cx = self.x + lengthdir_x(8, a), cy = self.y + lengthdir_y(8, a);
        for (int i = 0; i < 8; ++i) {
            const double e = random(360);
            auto* p = world().create<objBloodSmoke>(cx + lengthdir_x(s.puffRing, e), cy + lengthdir_y(s.puffRing, e));
            p->direction = e;
            p->speed = 2 + random(1);
            p->friction = 0.1;
        }
    }
    if (s.extra) s.extra(self);
}

void drawLayer(const Instance& self, SpriteId s, double frame) {
    const double f = std::floor(frame);
    draw_sprite_ext(s, f, self.x + 1, self.y + 1, self.image_xscale, self.image_yscale, self.image_angle, c_black,
                    0.5);
    draw_sprite_ext(s, f, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle, self.image_blend,
                    self.image_alpha);
}

}  // namespace

void executionSquirts(const objExecution& self, const BloodAt& at, bool turns, double turnFrom, double turnSpread) {
    const int n = burstCount(at);
    const double a = self.image_angle + at.along;
    for (int i = 0; i < n; ++i) {
        auto* s = world().create<objBloodSquirt>(self.x + lengthdir_x(at.dist, a) - 1 + random(2),
                                                 self.y + lengthdir_y(at.dist, a) - 1 + random(2));
        // Without turns the squirt keeps the angle from its own creation. The knife's -110 with
        // spread 20 gives 90 to 110 degrees below the execution's angle.
        if (turns) s->image_angle = self.image_angle + turnFrom + random(turnSpread);
    }
}

void executionSmokes(const objExecution& self, const BloodAt& at) {
    const int n = burstCount(at);
    const double a = self.image_angle + at.along;
    for (int i = 0; i < n; ++i) {
        auto* m = world().create<objBloodSmoke>(self.x + lengthdir_x(at.dist, a) - 1 + random(2),
                                                self.y + lengthdir_y(at.dist, a) - 1 + random(2));
        m->direction = random(360);
        m->speed = random(3);
        m->image_angle = m->direction;
    }
}

void objExecution::create() {
    const ExecutionKind& k = kind();
    sprite_index = k.sprite;
    image_speed = 0;
    image_index = k.startFrame;
    bled = hurtindex = targetindex = 0;
    ammo = 0;
    scrInitMaskPos(*this);
    scrUpdateMaskPos(*this, sprite_index);
    // The hook comes last so that it finds the fields set and its changes are not overwritten.
    if (k.onCreate) k.onCreate(*this);
}

void objExecution::step() {
    const ExecutionKind& k = kind();
    // The end is tested before the frame advances, so the finish comes one step after the end
    // frame is reached. The knife, 0.15 a step up to 7, stands at 7.05 after 47 steps and finishes
    // on the 48th.
    if (image_index < k.endFrame - kFrameEps) {
        image_index += k.frameSpeed;
    } else {
        finish();
        // finish() has destroyed this instance, so no stage, hook or camera may run after it.
        return;
    }
    // Each stage fires once, in order, on the step its frame is first reached.
    while (bled >= 0 && bled < static_cast<double>(k.stages.size())) {
        const ExecutionStage& s = k.stages[static_cast<std::size_t>(bled)];
        // The first stage not yet due ends the search, so a row must list its stages by rising
        // frame. Two stages due on one step both fire.
        if (image_index < s.frame - kFrameEps) break;
        bled += 1;
        // The blow moves the victim off frame 0; draw() then carries hurtindex on towards 3.
        if (k.layer == VictimLayer::Hurt) {
            hurtindex = 1;
            targetindex = 3;
        }
        fireStage(*this, s);
    }
    if (k.onStep) k.onStep(*this);
    if (k.camera) scr_basic_camera(*this);
}

void objExecution::draw() {
    const ExecutionKind& k = kind();
    if (k.lightDisc) {
        draw_set_blend_mode(bm_add);
        draw_circle_colour(x, y, 48 + random(6), make_colour_rgb(30, 30, 30), c_black, false);
        draw_set_blend_mode(bm_normal);
    }
    switch (k.layer) {
        case VictimLayer::None: break;
        case VictimLayer::Hurt:
            if (hurtindex < targetindex) hurtindex += k.hurtSpeed;
            drawLayer(*this, k.victim, hurtindex);
            break;
        case VictimLayer::OwnFrame: drawLayer(*this, k.victim, image_index); break;
        case VictimLayer::Follows:
            // Past the limit the victim holds its last frame. The broken cue's limit is 16: 15.9
            // is still copied, 16.05 is not, so frame 15 stays, the one its corpse also shows.
            if (image_index <= k.followUpTo + kFrameEps) hurtindex = image_index;
            drawLayer(*this, k.victim, hurtindex);
            break;
        case VictimLayer::Stepped: drawLayer(*this, k.victim, hurtindex); break;
    }
    drawLayer(*this, sprite_index, image_index);
    const bool mask = k.mask == MaskDraw::Always || (k.mask == MaskDraw::Worn && global.maskon == 1) ||
                      (k.mask == MaskDraw::Own && maskon == 1);
    if (mask) scrDrawMask(*this, true);
}

void objExecution::finish() {
    const ExecutionKind& k = kind();
    // Must precede the scoring below, because this hook may raise global.factor.
    if (k.beforeEnd) k.beforeEnd(*this);
    World& w = world();
    const double a = image_angle;
    if (k.pool >= 0) w.create<objBloodPool>(x + lengthdir_x(k.pool, a), y + lengthdir_y(k.pool, a));

    const bool police = k.policePose.valid() && sprite_index == k.policePose;
    double frame = k.corpseFrame;
    // Adds 0 up to corpseFrames - 1, so two corpse frames give the first or the second pose.
    if (k.corpseFrames > 1) frame += std::floor(random(k.corpseFrames));
    objDeadBody* c = makeCorpse(x, y, police ? k.policeCorpse : k.corpse, frame, a, a, 0);
    c->image_speed = k.corpseSpeed;
    if (!k.mirrored) c->image_yscale = 1;

    // The player gets up beside the corpse; its own creation takes it back to where the finish began when it
    // would stand inside a wall.
    const ObjectType who = k.secondCharacter ? obj<objPlayerBiker>() : obj<objPlayerMouse>();
    // The cast relies on both player types deriving from objPlayer.
    auto* p = static_cast<objPlayer*>(w.create(who, x, y));
    if (k.walk.valid()) p->sprite_index = k.walk;
    // Comes after the walk sprite so that a carried bag wins over it.
    if (k.bagBack && bag == 1) p->sprite_index = sprPWalkBag;
    if (k.throwindex >= 0) p->throwindex = k.throwindex;
    if (k.secondCharacter) p->ammo = ammo;
    p->reload = k.reload;
    global.angle = a - 180;
    switch (k.push) {
        case PushOut::Out: p->move_outside_solid(global.angle, k.pushDistance); break;
        case PushOut::StopShort:
            // A player already inside a wall is not pushed at all here.
            if (p->place_free(p->x, p->y)) p->move_contact_solid(global.angle, k.pushDistance);
            break;
        case PushOut::None: break;
    }
    // Runs once corpse and player are fully set up, so it can override either, as the throat
    // attack does with sprite and ammo.
    if (k.afterEnd) k.afterEnd(*this, *c, *p);
    instance_destroy();

    // The method goes on after instance_destroy() and still reads x and y, so the object must
    // outlive this call.
    if (!k.scores) return;
    const double f = global.factor;
    // The last two amounts add up to the total. With 1000 fixed, 600 multiplied, 200 kill points
    // and a factor of 2 the total is 2200, split into 200 and 2000.
    scoreKill(x, y, k.fixedPoints + k.multipliedPoints * f, k.killPoints,
              (k.fixedPoints - k.killPoints) + k.multipliedPoints * f);
    if (k.label) addBonus(k.label);
}

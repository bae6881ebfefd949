// The execution frame that every finishing move shares, and the knife execution.
#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "progression/score.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPKnifeKill)

namespace {
// Frames are advanced by sums of 0.15 or 0.2, so that 20 additions of 0.2 count as 4.
constexpr double kFrameEps = 1e-6;
}  // namespace

void executionCreate(objPlayer& self) {
    self.image_speed = 0;
    self.ammo = 0;
    scrInitMaskPos(self);
    scrUpdateMaskPos(self, self.sprite_index);
}

bool executionStep(objPlayer& self, double& bled, double& hurtindex, double& targetindex, const ExecutionKind& k) {
    if (self.image_index < k.endFrame - kFrameEps) {
        self.image_index += k.frameSpeed;
    } else {
        executionEnd(self, k);
        return true;
    }
    // Each stage fires once, in order, on the step its frame is first reached.
    while (bled >= 0 && bled < static_cast<double>(k.stages.size())) {
        const ExecutionStage& s = k.stages[static_cast<std::size_t>(bled)];
        if (self.image_index < s.frame - kFrameEps) break;
        bled += 1;
        if (s.fire) s.fire(self);
        if (k.victim.valid()) {
            hurtindex = 1;
            targetindex = 3;
        }
    }
    if (k.camera) scr_basic_camera(self);
    return false;
}

void executionDraw(objPlayer& self, double& hurtindex, double targetindex, const ExecutionKind& k) {
    if (k.lightDisc) {
        vm::draw_set_blend_mode(bm_add);
        draw_circle_colour(self.x, self.y, 48 + random(6), make_colour_rgb(30, 30, 30), c_black, false);
        vm::draw_set_blend_mode(bm_normal);
    }
    auto layer = [&self](SpriteId s, double frame) {
        const double f = std::floor(frame);
        draw_sprite_ext(s, f, self.x + 1, self.y + 1, self.image_xscale, self.image_yscale, self.image_angle, c_black,
                        0.5);
        draw_sprite_ext(s, f, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle,
                        self.image_blend, self.image_alpha);
    };
    if (k.victim.valid()) {
        if (hurtindex < targetindex) hurtindex += 0.2;
        layer(k.victim, hurtindex);
    }
    layer(self.sprite_index, self.image_index);
    if (k.mask && global.maskon == 1) scrDrawMask(self, true);
}

void executionEnd(objPlayer& self, const ExecutionKind& k) {
    World& w = world();
    const double a = self.image_angle;
    if (k.poolAhead >= 0)
        w.create<objBloodPool>(self.x + lengthdir_x(k.poolAhead, a), self.y + lengthdir_y(k.poolAhead, a));
    makeCorpse(self.x, self.y, k.corpse, k.corpseFrame ? k.corpseFrame() : 0, a, a, 0);
    // The player gets up beside the corpse; its own creation takes it back to where the finish began when it
    // would stand inside a wall, and the push-out frees it from anything solid it still overlaps.
    auto* p = w.create<objPlayerMouse>(self.x, self.y);
    p->sprite_index = k.walk;
    p->reload = k.reload;
    global.angle = a - 180;
    p->move_outside_solid(global.angle, 16);
    self.instance_destroy();

    const double f = global.factor;
    scoreKill(self.x, self.y, k.fixedPoints + k.multipliedPoints * f, k.killPoints,
              (k.fixedPoints - k.killPoints) + k.multipliedPoints * f);
    addBonus(k.label);
}

// ---- the knife execution

const ExecutionKind& objPKnifeKill::kind() {
    static const ExecutionKind k = [] {
        ExecutionKind e;
        e.startFrame = 0;
        e.frameSpeed = 0.15;
        e.endFrame = 7;
        e.stages = {{4, [](objPlayer& self) {
                         sound_play(choose({sndCut1, sndCut2}));
                         sound_play(sndHit);
                         const double a = self.image_angle;
                         const int n = 2 + static_cast<int>(std::floor(random(2)));
                         for (int i = 0; i < n; ++i) {
                             auto* s = world().create<objBloodSquirt>(self.x + lengthdir_x(18, a) - 1 + random(2),
                                                                      self.y + lengthdir_y(18, a) - 1 + random(2));
                             s->image_angle = a - 110 + random(20);
                         }
                     }}};
        e.poolAhead = 24;
        e.corpse = sprEFrontSlit;
        e.corpseFrame = [] { return choose({0.0, 1.0}); };
        e.walk = sprPWalkKnife;
        e.reload = 30;
        e.fixedPoints = 600;
        e.multipliedPoints = 400;
        e.killPoints = 600;
        return e;
    }();
    return k;
}

void objPKnifeKill::create() {
    sprite_index = sprPKnifeKill;
    executionCreate(*this);
    image_index = kind().startFrame;
}

void objPKnifeKill::step() { executionStep(*this, bled, hurtindex, targetindex, kind()); }

void objPKnifeKill::draw() { executionDraw(*this, hurtindex, targetindex, kind()); }

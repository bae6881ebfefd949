// The mask on the head: where it sits in every frame of the body, drawing it, drawing a player carried into
// the next room, and the start powers of the mask put on.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/biker.hpp"
#include "player/masks.hpp"
#include "player/hospital_player.hpp"
#include "player/player.hpp"
#include "player/player_parts.hpp"
#include "player/player_services.hpp"
#include "story/story.hpp"
#include "velmora_assets.hpp"

using namespace vm;

namespace {

// scrInitMaskPos grows both offset tables to at least this many entries and zeroes exactly that
// many. Longer cases, such as the one with 84 entries, grow a table further, and what lies past
// entry 31 then survives a reset.
constexpr std::size_t kTableStart = 32;

// The walk bob of every sprite without a case.
const MaskOffsetCase kWalkBob{{}, 9, {{8, 0}}, {{0, 0}, {3, -1}, {4, 0}, {7, 1}, {8, 0}}};

// Cases in the order they are compared. Sprites of poses that other folders draw are named, not typed: a case
// whose sprite does not exist yet never matches (a test keeps the names honest).
const std::vector<MaskOffsetCase>& cases() {
    // Built once, on the first call. In every case the last run of both lists ends at `entries` -
    // 1, so no entry of the case is left unwritten; keep that when adding a case. The sideways
    // list of sprPWalkLedge, for example, gives 0 at frame 0, -1 at frames 1 and 2, -2 at frame 3
    // and -3 at frames 4 to 6.
    static const std::vector<MaskOffsetCase> table = {
        {{"sprPPipeKill", "sprPKillCrowbar", "sprPTrophyKill", "sprPClubKill", "sprPBatKill", "sprPPoolKill",
          "sprPKillPan", "sprPKillPot", "sprPAxeKill"},
         9, {{4, 0}, {8, 1}}, {{8, 0}}},
        {{"sprPClimbWindow"}, 21,
         {{8, 0}, {9, 2}, {10, 4}, {12, 7}, {14, 9}, {15, 11}, {16, 12}, {18, 20}, {20, 19}}, {{20, 0}}},
        {{"sprClubOwnerDie"}, 84,
         {{46, 10}, {47, 12}, {53, 10}, {54, 12}, {60, 10}, {61, 12}, {73, 10}, {74, 12}, {83, 10}},
         {{2, 0}, {4, 1}, {7, 0}, {9, -1}, {12, 0}, {14, 1}, {17, 0}, {19, -1}, {22, 0}, {24, 1}, {27, 0},
          {29, -1}, {32, 0}, {34, 1}, {37, 0}, {39, -1}, {83, 0}}},
        {{"sprPWalkLedge"}, 7, {{6, 19}}, {{0, 0}, {2, -1}, {3, -2}, {6, -3}}},
        {{"sprPlayerClimbDown"}, 9, {{0, 0}, {1, -3}, {2, -1}, {3, 0}, {4, 2}, {5, 3}, {6, 1}, {8, -3}},
         {{0, 0}, {8, -1}}},
        {{"sprPlayerClimbUp"}, 6, {{0, 0}, {1, -1}, {2, 0}, {3, 1}, {5, -2}}, {{5, 0}}},
        {{"sprPClimbLedge"}, 14, {{1, 19}, {2, 23}, {13, 26}},
         {{1, 0}, {2, 3}, {4, 9}, {5, 10}, {7, 14}, {9, 26}, {10, 29}, {13, 34}}},
        {{"sprPStrangleAssassin"}, 52, {{7, 8}, {45, 9}, {51, 8}}, {{51, 0}}},
        {{"sprPKillSledgeHammer"}, 11, {{0, -3}, {4, -4}, {10, -3}}, {{10, 0}}},
        {{"sprPKillMachete"}, 23, {{22, 0}}, {{0, 0}, {3, 1}, {7, 0}, {10, 1}, {14, 0}, {18, 1}, {22, 0}}},
        {{"sprBodyguardFinish1"}, 35,
         {{0, 8}, {1, 7}, {3, 6}, {4, 8}, {5, 7}, {7, 6}, {8, 8}, {9, 7}, {20, 6}, {21, 8}, {22, 7}, {24, 6},
          {25, 8}, {26, 7}, {34, 6}},
         {{10, 0}, {11, -1}, {12, 0}, {13, 1}, {15, 0}, {16, -1}, {17, 0}, {18, 1}, {34, 0}}},
        {{"sprPKillBottle"}, 19, {{7, 7}, {11, 8}, {12, 7}, {16, 8}, {18, 7}},
         {{8, 0}, {10, 1}, {13, 0}, {15, 1}, {18, 0}}},
        {{"sprPKillBoilingPot"}, 14, {{13, 12}}, {{0, 0}, {13, -2}}},
        {{"sprPKillHammer"}, 15, {{9, 7}, {11, 6}, {14, 7}}, {{14, 0}}},
        {{"sprPKillDart"}, 20, {{19, 0}}, {{19, 0}}},
        {{"sprPKillDrill"}, 19, {{18, 9}},
         {{2, 0}, {3, -1}, {4, 0}, {5, -1}, {6, 0}, {7, -1}, {8, 0}, {9, -1}, {10, 0}, {11, -1}, {12, 0},
          {13, -1}, {14, 0}, {15, -1}, {18, 0}}},
        {{"sprBoss1Finish"}, 30, {{0, 12}, {1, 13}, {12, 15}, {16, 16}, {28, 15}, {29, 13}}, {{29, 0}}},
        {{"sprPClubBoss2"}, 20, {{19, 0}}, {{2, 0}, {10, -2}, {19, 2}}},
        {{"sprPBrokenPoolKill"}, 20, {{8, -3}, {11, -2}, {15, -1}, {19, 0}}, {{19, 0}}},
        {{"sprPKnifeKill"}, 9, {{3, 8}, {8, 7}}, {{2, 1}, {8, 0}}},
        {{"sprPSwordKill"}, 16, {{7, 0}, {8, -2}, {10, -4}, {11, -2}, {12, 0}, {13, -2}, {14, -4}, {15, -2}},
         {{15, 0}}},
        {{"sprPScissorKill"}, 12, {{0, 7}, {4, 8}, {5, 7}, {9, 8}, {11, 7}},
         {{1, 0}, {3, 1}, {6, 0}, {8, 1}, {11, 0}}},
        {{"sprPAttackThroat"}, 12, {{11, -6}}, {{11, 0}}},
        {{"sprPAttackSnap"}, 13, {{12, 8}}, {{1, 0}, {5, 1}, {12, -1}}},
        {{"sprPWalkThrow"}, 7, {{6, 0}}, {{0, 0}, {3, 1}, {4, 0}, {6, -1}}},
        {{"sprPAttackKnife"}, 9, {{8, 0}}, {{3, 0}, {8, -1}}},
        {{"sprPAttackPipe", "sprPAttackClub", "sprPAttackBat", "sprPAttackCrowbar"}, 9, {{8, 0}},
         {{0, 2}, {1, 0}, {3, -1}, {4, 0}, {5, 1}, {8, 2}}},
        {{"sprPAttackSword"}, 7, {{6, 0}}, {{0, 2}, {2, -1}, {3, 0}, {4, 1}, {6, 2}}},
        {{"sprPAttackThrow"}, 4, {{3, 0}}, {{0, 0}, {2, -1}, {3, 0}}},
        {{"sprPAttackM16"}, 2, {{1, 0}}, {{0, -1}, {1, 0}}},
        {{"sprPAttackShotgun"}, 12, {{11, 0}}, {{2, -1}, {11, 0}}},
        {{"sprPAttackDoubleBarrel1", "sprPAttackDoubleBarrel2"}, 5, {{4, 0}}, {{2, -1}, {4, 0}}},
        {{"sprPAttackPunch"}, 7, {{6, 0}}, {{1, 0}, {4, -1}, {6, 0}}},
        {{"sprPAttackSilencer"}, 3, {{2, 0}}, {{0, 1}, {2, 0}}},
        {{"sprPAttackScorpion"}, 2, {{1, 0}}, {{0, 1}, {1, 0}}},
        {{"sprPAttackUzi"}, 2, {{1, 0}}, {{0, 1}, {1, 0}}},
        {{"sprPAttackMagnum"}, 3, {{2, 0}}, {{0, 1}, {2, 0}}},
        {{"sprPAttackBash", "sprPBashBodyguard", "sprBodyguardFinish2"}, 4, {{0, 12}, {1, 11}, {3, 10}}, {{3, 0}}},
        {{"sprPAttackFaceKick"}, 10, {{4, -17}, {6, -20}, {9, -17}}, {{4, -3}, {6, -4}, {9, -3}}},
        {{"sprPWalkGirlfriend"}, 7, {{6, 0}}, {{0, 0}, {2, -1}, {3, 0}, {5, 1}, {6, 0}}},
    };
    return table;
}

// `frame` carries over from one run to the next, so the runs must be in rising order of `last`.
// The walk bob's sideways runs give 0, -1, -1, -1, 0, 1, 1, 1, 0. The list grows when it is too
// short but never shrinks, and entries from `entries` on keep what an earlier sprite wrote there.
void fill(std::vector<double>& list, std::size_t entries, const std::vector<MaskRun>& runs) {
    if (list.size() < entries) list.resize(entries, 0.0);
    std::size_t frame = 0;
    for (const MaskRun& r : runs)
        for (; frame <= static_cast<std::size_t>(r.last) && frame < entries; ++frame) list[frame] = r.value;
}

// A frame past the end of the list counts as offset 0 rather than reading out of range.
double entry(const std::vector<double>& list, std::size_t k) { return k < list.size() ? list[k] : 0.0; }

// With `init` the player is first squared up: unmirrored and facing along its image angle. Both
// values are written to the player and stay after the drawing.
void placeMask(objPlayer& self, bool init, bool turned) {
    if (init) {
        self.left = 1;
        self.dir = self.image_angle;
    }
    // Must follow the reset above, because maskCentre reads both `left` and `dir`.
    const auto [mx, my] = maskCentre(self, turned);
    // The mask is mirrored together with the body, as `left` also flips the sideways offset in
    // maskCentre.
    const double yscale = self.image_yscale * self.left;
    draw_sprite_ext(sprMasks, global.maskindex, mx + 1, my + 1, self.image_xscale, yscale, self.dir, c_black, 0.25);
    draw_sprite_ext(sprMasks, global.maskindex, mx, my, self.image_xscale, yscale, self.dir, self.image_blend,
                    self.image_alpha);
}

template <class T>
T* as(objPlayer& p) {
    // Null means the player is of another kind; the cast is made only once the kind is confirmed.
    return p.is<T>() ? static_cast<T*>(&p) : nullptr;
}

// The sprite the mask table of a player kind was last filled for, and its throwable offsets.
SpriteId* lastSprite(objPlayer& p) {
    // Gives the address of the field so that the caller can also store the new sprite. For other
    // kinds it is null, and drawCarriedPlayer then leaves their mask table as it is.
    if (auto* m = as<objPlayerMouse>(p)) return &m->last_sprite;
    if (auto* h = as<objPlayerMouseHouse>(p)) return &h->last_sprite;
    if (auto* s = as<objPlayerShieldMouse>(p)) return &s->last_sprite;
    return nullptr;
}
// A shield player has a `last_sprite` but no throwable offsets here, so this list is shorter than
// the one above.
const std::vector<double>* throwOffsets(objPlayer& p) {
    if (auto* m = as<objPlayerMouse>(p)) return &m->throwadd;
    if (auto* h = as<objPlayerMouseHouse>(p)) return &h->throwadd;
    return nullptr;
}

// The disc fades to black at its rim, and black adds nothing in additive mode, so no edge shows.
// At light 3 the centre has brightness 36 and the radius flickers between 51 and 57. The normal
// blend mode must come back before the sprites are drawn.
void lightDisc(double x, double y, double light) {
    draw_set_blend_mode(bm_add);
    const double grey = 30 + 2 * light;
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_hsv(0, 0, grey), c_black, false);
    draw_set_blend_mode(bm_normal);
}

// A pose drawn over its shadow one pixel right and down.
void shadowed(SpriteId s, double frame, double x, double y, double yscale, double angle, int blend, double alpha) {
    // The shadow goes first so that the pose covers it. Its opacity is fixed at 0.5 and does not
    // follow `alpha`.
    draw_sprite_ext(s, frame, x + 1, y + 1, 1, yscale, angle, c_black, 0.5);
    draw_sprite_ext(s, frame, x, y, 1, yscale, angle, blend, alpha);
}

// Called from the drawing, so these values advance once per drawn player. Light falls in steps of
// 3 and stops at 3 or below: 10 goes to 7, 4 and then 1, while 9 goes to 6 and stays at 3.
void countDown(double& reload, double& light) {
    if (reload > 0) reload -= 1;
    if (light > 3) light -= 3;
}

void drawCarriedPatient(objPlayer& p) {
    lightDisc(p.x, p.y, p.light);
    shadowed(sprLegsLimp, p.legindex, p.x, p.y, 1, p.legdir, p.image_blend, p.image_alpha);
    // Only the walking pose turns to the aim point; any other pose keeps the facing it had.
    if (pl::isSprite(p.sprite_index, "sprPWalkHospital")) p.dir = point_direction(p.x, p.y, global.mousex, global.mousey);
    shadowed(p.sprite_index, p.image_index, p.x, p.y, p.image_yscale * p.left, p.dir, p.image_blend, p.image_alpha);
    countDown(p.reload, p.light);
}

void drawCarriedPlayer(objPlayer& p) {
    // The mask table is refilled only when the sprite changes. This has to come before scrDrawMask
    // below, which reads the offsets for the current frame.
    if (SpriteId* last = lastSprite(p); last && *last != p.sprite_index) {
        scrUpdateMaskPos(p, p.sprite_index);
        *last = p.sprite_index;
    }
    lightDisc(p.x, p.y, p.light);
    // topSpeed in the walking code assigns exactly 2.25 on an objShadowH. The value has an exact
    // binary form, so the equality test holds; a change to that speed must be made here as well.
    SpriteId legs = p.myspeed == 2.25 ? sprLegsStairs : sprLegs;
    // Looked up by name, and the legs chosen above stay when no such sprite exists.
    if (pl::isSprite(p.sprite_index, "sprPWalkHospital"))
        if (SpriteId h = pl::spriteNamed("sprLegsHospital"); h.valid()) legs = h;
    // The door pose always faces up the screen, wherever the aim point is.
    p.dir = p.sprite_index == sprPUnlockDoor ? 90 : point_direction(p.x, p.y, global.mousex, global.mousey);
    shadowed(legs, p.legindex, p.x, p.y, 1, p.legdir, p.image_blend, p.image_alpha);
    shadowed(p.sprite_index, p.image_index, p.x, p.y, p.image_yscale * p.left, p.dir, p.image_blend, p.image_alpha);
    countDown(p.reload, p.light);
    if (p.sprite_index == sprPWalkThrow) {
        // Set after the body is drawn, so the mirroring ends at once for the mask and from the
        // next draw for the body.
        p.left = 1;
        const std::vector<double>* add = throwOffsets(p);
        const auto k = static_cast<std::size_t>(std::max(0.0, std::floor(p.image_index)));
        // The stored offsets are negative and are negated here to lie ahead of the player. With
        // the list from scrInitThrowPos, frame 2 holds -8; facing 0 degrees, the throwable is
        // drawn 8 px to the right and 8 px down, on the player's right-hand side.
        const double along = add ? -entry(*add, k) : 0;
        const double tx = p.x + lengthdir_x(along, p.dir) + lengthdir_x(8, p.dir - 90);
        const double ty = p.y + lengthdir_y(along, p.dir) + lengthdir_y(8, p.dir - 90);
        // The throwable rocks 20 degrees to either side over eight frames: +20 at frame 0, 0 at
        // frame 2, -20 at frame 4, 0 at frame 6.
        const double turn = p.dir + 20 * geo::dcos(45 * p.image_index);
        shadowed(sprThrowWeapons, p.throwindex, tx, ty, 1, turn, p.image_blend, p.image_alpha);
    }
    // Drawn last so that the mask lies over the body. Passing false keeps the facing set above;
    // true would replace it with the image angle.
    if (p.maskon == 1) scrDrawMask(p, false);
}

// The second character carried: his own legs, no mask and no throwable.
void drawCarriedBiker(objPlayerBiker& b, bool aims) {
    const SpriteId legs = b.myspeed == 2.25 ? sprBikerLegsStairs : sprBikerLegs;
    lightDisc(b.x, b.y, b.light);
    // Both shadows are drawn before either pose, so the body's shadow falls under the legs and not
    // on them.
    draw_sprite_ext(legs, b.legindex, b.x + 1, b.y + 1, 1, 1, b.legdir, c_black, 0.5);
    draw_sprite_ext(b.sprite_index, b.image_index, b.x + 1, b.y + 1, 1, b.image_yscale * b.left, b.dir, c_black,
                    0.5);
    draw_sprite_ext(legs, b.legindex, b.x, b.y, 1, 1, b.legdir, b.image_blend, b.image_alpha);
    // Without `aims` the facing is left as it was.
    if (aims) b.dir = point_direction(b.x, b.y, global.mousex, global.mousey);
    draw_sprite_ext(b.sprite_index, b.image_index, b.x, b.y, 1, b.image_yscale * b.left, b.dir, b.image_blend,
                    b.image_alpha);
    countDown(b.reload, b.light);
}

// Every plain floor weapon (not a descendant such as a placed fixed weapon) takes one of `choices`.
void rerollFloor(std::initializer_list<int> choices) {
    // The choice is made inside the loop, so each weapon rolls for itself.
    for (objWeapon* w : world().all<objWeapon>())
        if (w->isExactly(obj<objWeapon>())) w->image_index = choose(choices);
}

}  // namespace

const std::vector<MaskOffsetCase>& maskOffsetCases() { return cases(); }

// The frame is floored and held at 0 or above before the cast, since a negative value cannot
// become an unsigned index. Room y grows downwards, hence the signs: at `dir` 90 with forward 8
// and sideways 1, the centre lies 1 px right of the player and 8 px above.
std::pair<double, double> maskCentre(const objPlayer& self, bool turned) {
    const auto k = static_cast<std::size_t>(std::max(0.0, std::floor(self.image_index)));
    const double f = entry(self.maskaddx, k), s = entry(self.maskaddy, k) * self.left;
    if (!turned) return {self.x + f, self.y + s};
    const double c = geo::dcos(self.dir), n = geo::dsin(self.dir);
    return {self.x + f * c + s * n, self.y - f * n + s * c};
}

// The resizing must come first, or the fills could run past the end of a shorter table.
// `last_sprite` is not touched, so drawCarriedPlayer does not refill a cleared table until the
// sprite changes.
void scrInitMaskPos(objPlayer& self) {
    if (self.maskaddx.size() < kTableStart) self.maskaddx.resize(kTableStart, 0.0);
    if (self.maskaddy.size() < kTableStart) self.maskaddy.resize(kTableStart, 0.0);
    std::fill(self.maskaddx.begin(), self.maskaddx.begin() + kTableStart, 0.0);
    std::fill(self.maskaddy.begin(), self.maskaddy.begin() + kTableStart, 0.0);
}

void scrUpdateMaskPos(objPlayer& self, SpriteId sprite) {
    // An invalid sprite is not looked up; it matches no case and gets the walk bob.
    const std::string_view name = sprite.valid() ? assets().name(sprite) : std::string_view();
    bool matched = false;
    // The search goes on after a match, so if two cases named the same sprite, the later one would
    // write over the earlier.
    for (const MaskOffsetCase& c : cases()) {
        if (std::find(c.sprites.begin(), c.sprites.end(), name) == c.sprites.end()) continue;
        fill(self.maskaddx, c.entries, c.forward);
        fill(self.maskaddy, c.entries, c.sideways);
        matched = true;
    }
    if (!matched) {
        fill(self.maskaddx, kWalkBob.entries, kWalkBob.forward);
        fill(self.maskaddy, kWalkBob.entries, kWalkBob.sideways);
    }
}

void scrDrawMask(objPlayer& self, bool init) { placeMask(self, init, true); }
// Only the offset stays in room axes; the mask sprite itself is still turned by `dir`.
void scrDrawMaskLedge(objPlayer& self, bool init) { placeMask(self, init, false); }

// Replaces the whole list, one entry for each of frames 0 to 8; later frames read as 0.
void scrInitThrowPos(objPlayerMouse& self) { self.throwadd = {-6, -7, -8, -7, -6, -5, -4, -5, -5}; }

void scrDrawPlayer() {
    World& w = world();
    // With views off the shift is 0 and players are drawn at their room position.
    const double vx = w.views_enabled() ? w.views()[0].x : 0, vy = w.views_enabled() ? w.views()[0].y : 0;
    // One of these two kinds must exist before any player in this loop is drawn, but the loop then
    // takes persistent players of other kinds too. The bikers' loop below does not depend on it.
    if (instance_exists(obj<objPlayerMouse>()) || instance_exists(obj<objPlayerMouseHouse>())) {
        for (objPlayer* p : w.all<objPlayer>()) {
            if (!p->persistent) continue;
            // Left to the loop below, which would otherwise draw him a second time.
            if (p->isKind(obj<objPlayerBiker>())) continue;
            // The patient is drawn at his own position, without the view shift.
            if (p->is<objPlayerHospital>()) {
                drawCarriedPatient(*p);
                continue;
            }
            // Drawn where it stands on the screen: the position shifted by the view for the drawing only.
            const double rx = p->x, ry = p->y;
            // With a view at x 100, a player at 340 is drawn at 240 and then put back at 340. The
            // saved values must be restored, or the player would drift by the view's position at
            // every draw.
            p->x -= vx;
            p->y -= vy;
            drawCarriedPlayer(*p);
            p->x = rx;
            p->y = ry;
        }
    }
    for (objPlayerBiker* b : w.all<objPlayerBiker>()) {
        if (!b->persistent) continue;
        // Null for any biker but the house form. Only that form can have its aiming switched off,
        // through `aimon`.
        const auto* home = b->is<objPlayerBikerHouse>() ? static_cast<objPlayerBikerHouse*>(b) : nullptr;
        const bool aims = !home || home->aimon == 1;
        const double rx = b->x, ry = b->y;
        b->x -= vx;
        b->y -= vy;
        drawCarriedBiker(*b, aims);
        b->x = rx;
        b->y = ry;
    }
}

// Works once per call: the floor weapons changed are those that exist at that moment, and a mask
// without a case changes nothing.
void scrGetMaskPowers(objPlayer& self) {
    switch (static_cast<int>(global.maskindex)) {
        case 3: rerollFloor({0, 1, 6}); break;
        case 6:
            // Replaces whatever the player was holding, and the room decides which of the two
            // weapons it is.
            self.sprite_index = room() == rmPoliceHQFloor1 ? sprPWalkNightStick : sprPWalkKnife;
            self.ammo = 0;
            break;
        case 9: self.energie = 1; break;
        case 17: rerollFloor({2, 3, 4, 5}); break;
        case 21: self.energie = 2; break;
        case 23: self.sprite_index = sprPWalkDrill; break;
        case 25:
            self.sprite_index = sprPWalkSilencedUzi;
            self.ammo = 30;
            break;
        default: break;
    }
}

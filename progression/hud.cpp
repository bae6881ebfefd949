/*
 * Draws the score, ammunition and hint panels, and also runs the combo timer, the combo pay-out
 * and the rolling score, so drawing a display changes game state. The story and arena displays
 * share runDisplay, and one flag selects their differences. Each call first sets the projection,
 * then updates timer and counter, then picks the texts, and draws last. Texts, slide position and
 * animation angle live in the effector; score and combo live in the globals. The ammunition-only
 * display skips the scoring and reuses the same magazine table and restart prompt.
 */
#include "player/biker.hpp"
#include "progression/hud.hpp"

#include <algorithm>
#include <cmath>

#include "bosses/hobo.hpp"
#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "progression/score.hpp"
#include "progression/screen_parts.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"
#include "text/ui_text.hpp"

using namespace vm;

namespace {


// Colours keep red in the low byte, so this is red at about half strength.
constexpr int kDarkRed = 128;

using screens::number;
using screens::ui;

struct ViewSize {
    double w, h;
};

// Besides returning the size, this switches the projection, so it has to run before anything is
// drawn in these coordinates. With views disabled the whole room is the drawing area.
ViewSize viewSpace() {
    const View& v = world().views()[0];
    const bool views = world().views_enabled();
    const ViewSize s{views ? v.w : room_width(), views ? v.h : room_height()};
    vm::d3d_set_projection_ortho(0, 0, s.w, s.h, 0);
    return s;
}

bool secondCharacter() {
    return instance_exists(obj<objPlayerBiker>()) || instance_exists(obj<objPlayerBikerHouse>());
}

// A knocked-out enemy still counts as left, so the floor is not clear until those are gone too.
bool enemiesLeft() { return instance_exists(obj<objEnemy>()) || instance_exists(obj<objKnockedOut>()); }

// ammoy is the line's height above the bottom edge, 20 at rest. Step 4 snaps to 20 from 16
// upwards, so a slideOut earlier in the same frame leaves no jitter: 20 drops to 19 and returns to
// 20. From -32, thirteen steps of 4 bring the line fully in.
void slideIn(objEffector& self, double step) {
    if (step == 4) {
        if (self.ammoy < 16) self.ammoy += 4;
        else self.ammoy = 20;
    } else if (self.ammoy < 20) {
        self.ammoy = std::min(20.0, self.ammoy + step);
    }
}

// The line sinks only while enemies are left; on a cleared floor it stays where it is. At -32 its
// box starts 21 pixels below the view, fully hidden.
void slideOut(objEffector& self) {
    if (enemiesLeft() && self.ammoy > -32) self.ammoy -= 1;
}

// The end of a combo in the main display: the pay-out, and with a living player the popup, the
// achievements, the flash and the bonus-list entry.
void endCombo() {
    const double c = global.combo;
    // A combo of one pays nothing and ends silently. The pay-out below does not depend on a living
    // player; only the popup and what follows it do.
    if (c > 1) {
        const double bonus = comboBonus(c);
        global.myscore += bonus;
        global.comboscore += bonus;
        if (objPlayer* p = world().first<objPlayer>()) {
            auto* pop = world().create<objScore>(p->x, p->y - 32);
            pop->text = number(c) + ui(60) + number(bonus);
            static constexpr std::pair<double, const char*> kAchievements[] = {
                {4, "ACH_COMBO_BEGINNER"}, {6, "ACH_COMBO_INTERMEDIATE"}, {8, "ACH_COMBO_PRO"},
                {10, "ACH_COMBO_MASTER"},  {12, "ACH_COMBO_KING"}};
            // There is no break, so every threshold reached is reported: a combo of 8 sets the
            // first three.
            for (const auto& [least, id] : kAchievements)
                if (c >= least) SteamSetAchievement(id);
            global.comboflash = 1;
            addBonus(number(c) + ui(61));
            // Taking the maximum keeps a longer bonus time already running. A combo of 4 asks for
            // 30.
            global.bonustime = std::max(global.bonustime, 10 + 5 * c);
        }
    }
    global.combo = 0;
}

// Both modes pay the same bonus, but the arena adds it without popup, achievements or list entry.
// In the arena a gunkill of 2 or more ends the combo even with time left.
void comboTimer(bool arena) {
    if (global.combo > 0) {
        if (arena) {
            if (global.combotime > 0 && global.gunkill < 2) {
                global.combotime -= global.maskindex == 13 ? 0.6 : 1;
            } else {
                if (global.combo > 1) {
                    const double bonus = comboBonus(global.combo);
                    global.myscore += bonus;
                    global.comboscore += bonus;
                }
                global.combo = 0;
            }
            return;
        }
        // The cap comes before the countdown, so a story combo never has more than 120 frames
        // left, or 160 with mask 13, which loses 0.75 a frame net.
        if (global.combotime > 120) global.combotime = 120;
        if (global.combotime > 0) {
            global.combotime -= 1;
            if (global.maskindex == 13) global.combotime += 0.25;
        } else {
            endCombo();
        }
    } else {
        global.combotime = 0;
    }
}

// The update flag marks a moving counter and selects the score's font and the speed of the
// colours. It is also forced on when the player is gone, or when neither enemy kind remains, so
// the panel stays lively with the count at rest.
void rollCounter(objEffector& self, bool arena) {
    const double gap = global.myscore - global.drawscore;
    self.update = gap > 0 ? 1 : 0;
    global.drawscore += counterStep(gap, arena);
    if ((!instance_exists(obj<objEnemy>()) && !instance_exists(obj<objEnemyBash>())) ||
        !instance_exists(obj<objPlayer>()))
        self.update = 1;
}

void colours(objEffector& self) {
    const int mix = merge_colour(c_aqua, c_fuchsia, 0.5 + 0.5 * geo::dcos(2.32 * self.dir));
    const int opposite = merge_colour(c_fuchsia, c_aqua, 0.5 + 0.5 * geo::dcos(2.32 * self.dir));
    self.color2 = merge_colour(mix, c_white, 0.5 + 0.5 * geo::dsin(3 * self.dir));
    self.color1 = merge_colour(kDarkRed, opposite, 0.5 + 0.5 * geo::dsin(3 * self.dir));
    // The angle advances by 8 a frame while update is set and by 1 otherwise, which is why
    // rollCounter has to run first.
    self.dir += 1 + 7 * self.update;
    global.dir += 1;
}

// The held firearm's line, clamping the rounds to the magazine; false when no firearm of the table is held.
bool firearmLine(objEffector& self, objPlayer& p, bool arena, const std::string& unit) {
    const double cap = magazineCapacity(p.sprite_index, arena);
    self.showammo = cap > 0;
    self.maxammo = cap;
    if (cap <= 0) return false;
    // The clamp writes to the player's own count, not just to the text: 30 rounds in a 24-round
    // magazine become 24 for good.
    p.ammo = std::clamp(p.ammo, 0.0, cap);
    self.ammostring = number(p.ammo) + "/" + number(cap) + unit;
    return true;
}

// The hints name the controls of the live path: the pad's text at `padText`, the keyboard's right after it,
// the touch controls' at `touchText`.
constexpr std::size_t kTouchRestart = 367, kTouchAim = 368, kTouchTake = 369, kTouchThrow = 370, kTouchFinish = 371;
std::string pathHint(std::size_t padText, std::size_t touchText) {
    switch (liveInput()) {
        case LiveInput::Pad: return ui(padText);
        case LiveInput::Touch: return ui(touchText);
        case LiveInput::Keyboard: break;
    }
    return ui(padText + 1);
}


// Alternates two texts over 241 frames: ui(36) while the count runs from 240 to 121, then the
// score from 120 to 0. It replaces the score string runDisplay has just set.
void finishCycle(objEffector& self) {
    if (self.showfinished == 0) self.showfinished = 240;
    else self.showfinished -= 1;
    self.scorestring =
        self.showfinished < 121 ? ui(67) + number(global.drawscore) + ui(62) : ui(36);
}

// The texts are chosen by overwriting, so the order is the priority: firearm, then the second
// character's count, then the finished message. The slides add up instead: a second character with
// ammo but no firearm sinks by 1 and rises by 4 in one frame.
void lowerPanel(objEffector& self, bool arena) {
    self.ammostring = ui(59);
    objPlayer* p = world().first<objPlayer>();
    if (!p) {
        if (arena || instance_exists(obj<objPlayerDead>())) {
            self.scorestring = ui(69);
            self.ammostring = arena ? ui(71) : restartPrompt();
            slideIn(self, 1);
        }
        return;
    }
    if (firearmLine(self, *p, arena, arena ? "rnds" : uiText(UiText::Rounds))) {
        slideIn(self, 4);
    } else {
        self.ammostring = ui(64);
        slideOut(self);
    }
    if (!arena && secondCharacter()) {
        if (p->ammo > 0) {
            self.ammostring = number(p->ammo) + countedText(ui(65), p->ammo, currentLanguageCode());
            slideIn(self, 4);
        } else {
            self.ammostring = ui(66);
            slideOut(self);
        }
    }
    // The story relies on the done flag, while the arena looks at the enemies themselves and also
    // waits for objEnemyBash.
    const bool finished = arena ? !enemiesLeft() && !instance_exists(obj<objEnemyBash>()) : global.done == 1;
    if (finished) {
        finishCycle(self);
        self.ammostring = !arena && secondCharacter() ? ui(68) : ui(35);
        slideIn(self, 1);
    }
}

// finish is cleared first, so the hint vanishes as soon as a condition fails. Later tests override
// earlier ones: a knocked-out enemy beats a held weapon, which beats a weapon lying in the room.
void hintPanel(objEffector& self) {
    self.finish = 0;
    const RoomId r = room();
    if (r != rmTrainstationEntrance && r != rmTrainstationDownstairs && r != rmAlley) return;
    objPlayer* p = world().first<objPlayer>();
    if (!p || global.done == 1) return;
    self.finish = 1;
    self.finishstring = pathHint(72, kTouchAim);
    if (instance_exists(obj<objWeapon>())) self.finishstring = pathHint(74, kTouchTake);
    if (p->sprite_index != sprPWalkUnarmed && p->sprite_index != sprPAttackPunch)
        self.finishstring = r == rmTrainstationDownstairs ? pathHint(76, kTouchThrow) : pathHint(72, kTouchAim);
    if (instance_exists(obj<objKnockedOut>()) || instance_exists(obj<objHoboKnockedOut>()))
        self.finishstring = pathHint(78, kTouchFinish);
}

// One text of the display: two copies in opposite wobble, each with its own tilt.
void wobbleText(double x, double y, const std::string& s, double dir, int c1, int c2, double scale, double offset,
                double phase) {
    const double ox = offset * geo::dcos(dir), oy = -offset * geo::dsin(dir);
    // With phase 0 the second copy's tilt trails the first by 10 degrees of angle. With phase 90
    // the added 100 cancels that lag, and both copies tilt alike.
    const double a1 = 2 * geo::dcos(1.34 * dir + phase), a2 = 2 * geo::dcos(1.34 * dir - 10 + phase * 10 / 9);
    draw_text_transformed_colour(x + ox, y + oy, s, scale, scale, a1, c1, c1, c1, c1, 1);
    draw_text_transformed_colour(x - ox, y - oy, s, scale, scale, a2, c2, c2, c2, c2, 1);
}

void drawPanels(objEffector& self, ViewSize v, bool hints) {
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    // Score panel, top right.
    custom_draw_set_font(self.update == 1 ? 20 : 19);
    // Widths are measured in the current font, so the font has to be set before each measurement.
    const double sw = string_width(self.scorestring);
    draw_set_colour(c_black);
    draw_rectangle(v.w - 24 - sw, 8, v.w, 32, false);
    wobbleText(v.w - 18 - sw / 2, 20, self.scorestring, self.dir, self.color1,
               self.update == 1 ? c_white : self.color2, 1, 1, 0);
    // Lower panel, bottom left.
    custom_draw_set_font(19);
    const double aw = string_width(self.ammostring);
    const double line = v.h - self.ammoy;
    draw_set_colour(c_black);
    draw_rectangle(0, line - 11, 24 + aw, line + 11, false);
    // The line's first value is a placeholder until the display picks a text; it is never read out.
    if (self.ammoy > -32 && self.ammostring != ui(59))
        wobbleText(18 + aw / 2, line, self.ammostring, self.dir, self.color1, self.color2, 1, 1, 0);
    // Hint panel, bottom centre.
    if (hints && self.finish == 1) {
        // The width is scaled by the same 0.75 as the text, or the box would be too wide.
        const double hw = string_width(self.finishstring) * 0.75;
        draw_set_colour(c_black);
        draw_rectangle(v.w / 2 - hw / 2 - 3, v.h - 22, v.w / 2 + hw / 2 + 3, v.h + 3, false);
        wobbleText(v.w / 2, v.h - 11, self.finishstring, self.dir, self.color1, self.color2, 0.75, 0.5, 90);
    }
    draw_set_colour(c_white);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
}

// The timer runs before the counter so that a pay-out starts rolling in the same frame. The score
// string is set before lowerPanel, which may replace it.
void runDisplay(objEffector& self, bool arena) {
    const ViewSize v = viewSpace();
    comboTimer(arena);
    rollCounter(self, arena);
    self.scorestring = number(global.drawscore) + (arena ? std::string("pts") : ui(62));
    colours(self);
    lowerPanel(self, arena);
    if (!arena) hintPanel(self);
    drawPanels(self, v, !arena);
}

}  // namespace

std::string restartPrompt() {
    switch (liveInput()) {
        case LiveInput::Pad: return ui(71);
        case LiveInput::Touch: return ui(kTouchRestart);
        case LiveInput::Keyboard: break;
    }
    return global.restartkey + ui(70);
}

// Attack sprites are listed beside the walking ones so that the magazine does not read as 0 during
// a shot. Callers also use 0 as the sign that no firearm is held.
double magazineCapacity(SpriteId s, bool arena) {
    if (s == sprPWalkM16 || s == sprPAttackM16) return 24;
    if (s == sprPWalkUzi || s == sprPAttackUzi) return 30;
    if (s == sprPWalkScorpion || s == sprPAttackScorpion) return 20;
    if (s == sprPWalkMagnum || s == sprPAttackMagnum) return 6;
    if (!arena && (s == sprPWalkSilencedUzi || s == sprPAttackSilencedUzi)) return 30;
    if (s == sprPWalkShotgun || s == sprPAttackShotgun) return 6;
    if (s == sprPWalkDoubleBarrel || s == sprPAttackDoubleBarrel1 || s == sprPAttackDoubleBarrel2) return 2;
    if (s == sprPWalkSilencer || s == sprPAttackSilencer) return 13;
    if (s == sprPWalkMP5 || s == sprPAttackMP5) return 32;
    return 0;
}

// Two kills pay 700, three pay 1425.
double comboBonus(double c) { return c > 1 ? (100 + 125 * c) * c : 0; }

// The steps shrink as the gap closes. A story gap of 2400 takes 3 steps of 500, 7 of 100, 9 of 20
// and 20 of 1, so 39 frames; a zero or negative gap leaves the counter still.
double counterStep(double gap, bool arena) {
    if (arena) return gap > 1000 ? 200 : gap > 200 ? 50 : gap > 25 ? 5 : gap > 0 ? 1 : 0;
    return gap > 1000 ? 500 : gap > 200 ? 100 : gap > 20 ? 20 : gap > 0 ? 1 : 0;
}

void scrScoreDrawStory(objEffector& self) { runDisplay(self, false); }

void scrScoreDraw(objEffector& self) { runDisplay(self, true); }

void scrStoryDrawAmmo(objEffector& self) {
    // Called even when no line follows, because it also sets the projection.
    const ViewSize v = viewSpace();
    std::string line;
    const RoomId r = room();
    if (objPlayer* p = world().first<objPlayer>()) {
        if (!instance_exists(obj<objPhoneConversation>())) {
            if (const double cap = magazineCapacity(p->sprite_index); cap > 0) {
                p->ammo = std::clamp(p->ammo, 0.0, cap);
                line = number(p->ammo) + "/" + number(cap) + uiText(UiText::Rounds);
            } else if (secondCharacter() && r != rmHideout && r != rmJanitors && p->ammo > 0 &&
                       (instance_exists(obj<objEnemy>()) || instance_exists(obj<objECrawl>()) ||
                        instance_exists(obj<objBoss>()) || instance_exists(obj<objKnockedOut>()))) {
                line = number(p->ammo) + countedText(ui(65), p->ammo, currentLanguageCode());
            }
        }
    } else if (instance_exists(obj<objPlayerDead>()) && r != rmSequence12b && r != rmSequence12c) {
        line = restartPrompt();
    }
    // Stored even when empty, so that an old line does not linger in the effector.
    self.ammostring = line;
    (void)v;
    if (line.empty()) return;
    // The pulse runs from 0 to 0.5, so the colours go at most halfway to red. With dir rising by
    // 8, a beat lasts 11.25 drawn frames; it pauses while there is no line.
    const double pulse = 0.25 + 0.25 * geo::dcos(4 * self.dir);
    custom_draw_set_font(19);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    const int shadow = merge_colour(c_black, kDarkRed, pulse), face = merge_colour(c_white, c_red, pulse);
    draw_text_colour(9, v.h - 43, line, shadow, shadow, shadow, shadow, 1);
    draw_text_colour(8, v.h - 44, line, face, face, face, face, 1);
    draw_set_colour(c_white);
    self.dir += 8;
}

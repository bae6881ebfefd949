/*
 * Keeps the running score of a level and shows the floating points text. A kill goes through
 * scoreKill, which creates the popup, raises the totals and stores the place of the kill. Those
 * places and the flexibility list are turned into score parts by the two count functions, which
 * add to their totals, so the totals must be cleared before a new count.
 */
#include "progression/score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "text/language.hpp"

using namespace vm;

VM_REGISTER(objScore)

namespace {

constexpr int kDarkRed = 128;

// The cyan-to-magenta mix both copies of a wobbling text cycle through.
int cycleColour(double dir) { return merge_colour(c_aqua, c_fuchsia, 0.5 + 0.5 * geo::dcos(2.32 * dir)); }

}  // namespace

void objScore::create() {
    scale = 0.6;
    done = 0;
    // The popup drifts upward at first; the random phase keeps several popups from wobbling in
    // step.
    vspeed = -0.5;
    dir = random(1000);
    depth = -1000;
    visible = false;
    global.comboflash = 0;
}

// The popup stays hidden until its first step, by which time scorePopup has filled in the text.
void objScore::step() { visible = true; }

void objScore::draw() {
    custom_draw_set_font(17);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    const double wx = geo::dcos(dir * 4), wy = -geo::dsin(dir * 4);
    draw_set_colour(c_black);
    // Eight black copies, four around each of the two coloured texts, form the outline.
    for (const double side : {1.0, -1.0})
        for (const auto& [ox, oy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            draw_text_transformed(x + side * wx + ox, y + side * wy + oy, text, scale, scale, 0);
    const int mix = cycleColour(dir);
    const int c1 = merge_colour(kDarkRed, mix, 0.5 + 0.5 * geo::dsin(3 * dir));
    const int c2 = merge_colour(mix, c_white, 0.5 + 0.5 * geo::dsin(3 * dir));
    draw_text_transformed_colour(x + wx, y + wy, text, scale, scale, 0, c1, c1, c1, c1, 1);
    draw_text_transformed_colour(x - wx, y - wy, text, scale, scale, 0, c2, c2, c2, c2, 1);
    draw_set_colour(c_white);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);

    // The animation advances per draw, not per step. Growing from 0.6 to 0.9 takes 49 draws; then
    // the text shrinks by 0.1 a draw while its speed turns downward, and it is destroyed once the
    // scale is no longer positive.
    if (done == 1) {
        if (scale > 0) scale -= 0.1;
        else instance_destroy();
        vspeed = vspeed + 0.2;
    } else if (scale < 0.9) {
        scale += 0.006125;
    } else {
        done = 1;
    }
    dir += 4;
}

// Whole values print without decimals, others with two: 500 gives "+500pts" and 12.5 gives
// "+12.50pts".
std::string scoreText(double points) {
    char buf[64];
    if (points == std::floor(points)) std::snprintf(buf, sizeof buf, "+%.0fpts", points);
    else std::snprintf(buf, sizeof buf, "+%.2fpts", points);
    return buf;
}

objScore* scorePopup(double x, double y, double points) {
    auto* s = world().create<objScore>(x, y - 12);
    s->text = scoreText(points);
    return s;
}

// `killPart` and `boldPart` feed only the breakdown totals; `points` alone goes into myscore. Each
// kill also sets the combo timer back to 240.
void scoreKill(double x, double y, double points, double killPart, double boldPart) {
    scorePopup(x, y, points);
    global.myscore += points;
    global.killscore += killPart;
    global.boldscore += boldPart;
    global.combo += 1;
    global.combotime = 240;
    recordKillPlace(x, y);
}

void recordKillPlace(double x, double y) {
    // The count before the increment is the slot: with 3 kills stored, the fourth goes to index 3
    // and the lists grow to at least 4 entries.
    const auto k = static_cast<std::size_t>(std::max(0.0, global.kills));
    if (global.killx.size() <= k) global.killx.resize(k + 1, 0.0);
    if (global.killy.size() <= k) global.killy.resize(k + 1, 0.0);
    global.killx[k] = x;
    global.killy[k] = y;
    global.kills += 1;
}

void addBonus(const std::string& label) { global.bonuslist.push_back(label); }

namespace {
void clearLevelScore() {
    // The kill places are not emptied; with `kills` at 0 the old entries are ignored and later
    // overwritten.
    ScoreGlobals& s = global;
    s.drawscore = s.myscore = s.combotime = s.comboscore = s.killscore = s.boldscore = 0;
    s.flexibilityscore = s.mobilityscore = s.specialscore = s.combo = s.kills = 0;
    global.time = 0;
}
}  // namespace

// Goes further than scrResetScore, which leaves gunkill, barehanded, currentlevel and the
// flexibility list as they are.
void scrInitScore() {
    clearLevelScore();
    ScoreGlobals& s = global;
    s.gunkill = 0;
    s.barehanded = 1;
    s.currentlevel = 0;
    s.flexibility.assign(39, 0.0);
}

void scrResetScore() { clearLevelScore(); }

void scrCountFlexibilityScore() {
    // Of the 39 entries only the first 35 count. Entries 1, 0 and 2 add 500 + 0 + 1000.
    const std::size_t n = std::min<std::size_t>(35, global.flexibility.size());
    for (std::size_t w = 0; w < n; ++w) global.flexibilityscore += 500 * global.flexibility[w];
}

void scrCountMobilityScore() {
    const auto n = static_cast<std::size_t>(
        std::clamp(global.kills, 0.0, static_cast<double>(std::min(global.killx.size(), global.killy.size()))));
    // Without kills there is no centre, and the averages would divide by zero.
    if (n == 0) return;
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += global.killx[i];
        my += global.killy[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    // Each kill earns twice its whole distance from the average place. Kills at x 0 and 200 on one
    // height have their centre at 100 and add 200 each; a single kill adds 0.
    for (std::size_t i = 0; i < n; ++i)
        global.mobilityscore += 2 * std::floor(point_distance(mx, my, global.killx[i], global.killy[i]));
}

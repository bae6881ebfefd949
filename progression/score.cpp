#include "progression/score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"

using namespace vm;

VM_REGISTER(objScore)

void objScore::create() {
    image_xscale = image_yscale = 0.6;
    depth = -1000;
    global.comboflash = 0;
}

void objScore::step() {
    if (grow == 1) {
        image_xscale = image_yscale = std::min(0.9, image_xscale + 0.006125);
        if (image_xscale >= 0.9) grow = 0;
        return;
    }
    image_xscale = image_yscale = image_xscale - 0.1;
    y += 1;
    if (image_xscale <= 0) instance_destroy();
}

void objScore::draw() {
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    draw_text_transformed_colour(x + 1, y + 1, text, image_xscale, image_yscale, 0, c_black, c_black, c_black,
                                 c_black, 0.5);
    draw_text_transformed_colour(x, y, text, image_xscale, image_yscale, 0, c_white, c_white, c_white, c_white, 1);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
}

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
    const auto k = static_cast<std::size_t>(std::max(0.0, global.kills));
    if (global.killx.size() <= k) global.killx.resize(k + 1, 0.0);
    if (global.killy.size() <= k) global.killy.resize(k + 1, 0.0);
    global.killx[k] = x;
    global.killy[k] = y;
    global.kills += 1;
}

void addBonus(const std::string& label) { global.bonuslist.push_back(label); }

void scrInitScore() {
    ScoreGlobals& s = global;
    s.myscore = s.combotime = s.comboscore = s.killscore = s.boldscore = s.combo = s.kills = 0;
    global.time = 0;
    s.gunkill = 0;
    s.barehanded = 1;
    std::fill(s.flexibility.begin(), s.flexibility.end(), 0.0);
}

#include "progression/level_select.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/surfaces.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "progression/chapter_table.hpp"
#include "progression/collectibles.hpp"
#include "progression/palm_tree.hpp"
#include "progression/screen_parts.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objLevelSelect)

namespace {

constexpr double kStickX = 15000, kStickY = 5000;
constexpr double kPanel = 96;      // the panel's full slide
constexpr double kPanelSpeed = 8;  // per frame: 12 frames each way
constexpr double kPalmFrames = 45;
constexpr double kBar = 44;  // the letterbox bars
constexpr int kCyan = 16776960, kMagenta = 16711935, kDarkGrey = 4210752, kGrey = 8421504, kGreen = 65280,
              kYellow = 65535, kRed = 255;
constexpr int kStoredChapters = 20;  // chapters with a stored mark, score and grade
constexpr int kLetteredChapters = 16;
constexpr std::size_t kLockedText = 190, kScoreLabel = 188, kGradeLabel = 189, kIntroQuestion = 191, kYes = 192,
                      kNo = 193;

double entryOf(const std::vector<double>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0;
}

template <class T>
const T& at(const std::vector<T>& list, int i) {
    static const T none{};
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : none;
}

// A mask or a letter of the chapter, at twice its size: white once found; until then a flat shadow of its shape
// in the room's tint with a light rim, so that it reads as the thing still to find (a black one was a blob on the
// dark room).
void drawFindable(SpriteId sprite, int frame, double x, double y, double angle, bool found) {
    if (found) {
        draw_sprite_ext(sprite, frame, x, y, 2, 2, angle, c_white, 1);
        return;
    }
    d3d_set_fog(true, merge_colour(global.color3, c_white, 0.25), 0, 0);
    for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}})
        draw_sprite_ext(sprite, frame, x + dx, y + dy, 2, 2, angle, c_white, 1);
    d3d_set_fog(true, merge_colour(global.color3, c_black, 0.75), 0, 0);
    draw_sprite_ext(sprite, frame, x, y, 2, 2, angle, c_white, 1);
    d3d_set_fog(false, c_black, 0, 0);
}

// A stack of copies of a text, each a little further out and whiter: the deep look of the labels.
void deepText(double x, double y, const std::string& s, double copies, double outward, int colour) {
    const int n = std::clamp(static_cast<int>(copies), 1, 22);
    for (int i = 0; i < n; ++i) {
        const int c = merge_colour(colour, c_white, i / 22.0);
        const double scale = 1 + 0.01 * i;
        draw_text_transformed_colour(x, y + outward * 0.5 * i, s, scale, scale, 0, c, c, c, c, 1);
    }
}

}  // namespace

bool objLevelSelect::isLocked(int c) const {
    if (c >= 0 && c < kStoredChapters) return entryOf(locked, c) == 1;
    return entryOf(global.levels, c) != 1;
}

void objLevelSelect::create() {
    scrInitXboxButtons(*this);
    scrFreeSurfaces();
    level.assign(kChapterCount, SpriteId{});
    title.assign(kChapterCount, "");
    chapter.assign(kChapterCount, "");
    locked.assign(kChapterCount, 0.0);
    for (int i = 0; i < kChapterCount; ++i) {
        const ChapterRow& r = chapterRow(i);
        const auto n = static_cast<std::size_t>(i);
        level[n] = assets().findSprite(r.preview);
        title[n] = std::string(r.title);
        chapter[n] = chapterSelectLabel(i);
    }
    if (global.levels.size() < static_cast<std::size_t>(kChapterCount)) global.levels.resize(kChapterCount, 0.0);
    levels = 15;
    if (global.levels[15] == 1) {
        // The bonus chapters open in memory only: the progress file keeps chapters 0 to 19.
        global.levels[20] = 1;
        global.levels[21] = 1;
        levels = 21;
    }
    // The selection starts on the last chapter before the first one not reached.
    select = 0;
    for (int i = 0; i < kStoredChapters; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (global.levels[n] == 1) continue;
        locked[n] = 1;
        if (select == 0 && global.levels[1] == 1) select = i - 1;
        title[n] = screens::ui(kLockedText);
    }
    showModel(0);
    myrepeats = 1;
    dir = 90;
    state = 0;
    addx = 0;
    intro = 0;
    newsong = 1;
    fade = 0;
    c_amount = 0;
    restart = 0;
    plantPalmGrove(room_width() / 2, room_height() / 2);
    alarm[0] = kPalmFrames;
}

void objLevelSelect::alarmEvent(int n) {
    if (n != 0) return;
    world().create<objPalmTree>(room_width() / 2, room_height() / 2);
    alarm[0] = kPalmFrames;
}

void objLevelSelect::showModel(double turn) {
    const int c = static_cast<int>(select);
    mapdir = turn;
    repeats = c >= 0 && c < kChapterCount ? chapterRow(c).baseLayers : 8;
    myrepeats = 0;
    sprite_index = at(level, c);
}

// ---- input

void objLevelSelect::move(int by) {
    if (fade == 1) return;
    if (state == 1) {
        intro = intro == 1 ? 0 : 1;
        return;
    }
    select += by;
    if (select > levels) select = 0;
    if (select < 0) select = levels;
    showModel(180);
}

void objLevelSelect::layers(int by) {
    if (fade == 1) return;
    const double frames = sprite_exists(sprite_index) ? sprite_get_number(sprite_index) : 8;
    if (by > 0 && repeats < frames) repeats += 8;
    if (by < 0 && repeats > 8) repeats -= 8;
}

void objLevelSelect::confirm() {
    const int c = static_cast<int>(select);
    if (state == 0 && c < kStoredChapters) {
        state = 1;
        return;
    }
    if (isLocked(c)) return;
    // A confirm during the fade writes the same values again; the fade and where it ends stay as they were.
    fade = 1;
    const ChapterRow& r = chapterRow(c);
    const ChapterLaunch& l = intro == 1 ? r.intro : r.plain;
    global.sequence = l.key;
    global.level = l.firstRoom;
    global.pretitle = chapterCardLabel(c);
    global.title = std::string(r.title);
    song = std::string(l.song);
    newsong = l.song.empty() ? 0 : 1;
    mylevel = l.entered;
}

void objLevelSelect::back() {
    if (state == 1) {
        state = 0;
        return;
    }
    restart = 1;
    fade = 1;
}

void scrXboxLevelSelectStart(objLevelSelect& self) { self.confirm(); }
void scrXboxLevelSelectBack(objLevelSelect& self) { self.back(); }
void scrXboxLevelSelectLeft(objLevelSelect& self) { self.move(-1); }
void scrXboxLevelSelectRight(objLevelSelect& self) { self.move(+1); }
void scrXboxLevelSelectUp(objLevelSelect& self) { self.layers(+1); }
void scrXboxLevelSelectDown(objLevelSelect& self) { self.layers(-1); }

// The keys act as the pad's twins on every path: a keyboard beside a connected pad works here too, and a
// keyboard alone has Escape and these.
void objLevelSelect::keyPressed(int key) {
    const ControlsGlobals& k = global;
    if (key == vk::escape) scrXboxLevelSelectBack(*this);
    else if (key == vk::enter || key == vk::space) scrXboxLevelSelectStart(*this);
    else if (key == vk::left || key == keyCode(k.leftkey)) scrXboxLevelSelectLeft(*this);
    else if (key == vk::right || key == keyCode(k.rightkey)) scrXboxLevelSelectRight(*this);
    else if (key == vk::up || key == keyCode(k.upkey)) scrXboxLevelSelectUp(*this);
    else if (key == vk::down || key == keyCode(k.downkey)) scrXboxLevelSelectDown(*this);
}

// The pointer answers only with the pad path off: a click confirms, the right button goes back.
void objLevelSelect::globalMousePressed(int button) {
    if (global.xbox != 0) return;
    if (button == static_cast<int>(MouseButton::Left)) confirm();
    else if (button == static_cast<int>(MouseButton::Right)) back();
}

void objLevelSelect::step() {
    const double sx = leftthumb_x(0), sy = leftthumb_y(0);
    if (latchPress(presstart, checkbutton(0, getid(11)) >= 1)) scrXboxLevelSelectStart(*this);
    if (latchPress(pressback, checkbutton(0, getid(12)) >= 1)) scrXboxLevelSelectBack(*this);
    if (latchPress(pressright, sx > kStickX)) scrXboxLevelSelectRight(*this);
    if (latchPress(pressleft, sx < -kStickX)) scrXboxLevelSelectLeft(*this);
    if (latchPress(pressup, sy > kStickY)) scrXboxLevelSelectUp(*this);
    if (latchPress(pressdown, sy < -kStickY)) scrXboxLevelSelectDown(*this);
    dir += 0.25;
    mapdir += 0.5;
    if (myrepeats < repeats) myrepeats = std::min(repeats, myrepeats + 0.25);
    if (myrepeats > repeats) myrepeats = std::max(repeats, myrepeats - 0.25);
    if (state == 1) addx = std::max(-kPanel, addx - kPanelSpeed);
    else addx = std::min(0.0, addx + kPanelSpeed);
    if (fade == 0) {
        c_amount = std::min(180.0, c_amount + 10);
        return;
    }
    c_amount = std::max(0.0, c_amount - 5);
    if (restart == 0) sxeasy_setVolume(c_amount / 180);
    if (c_amount <= 0) leave();
}

void objLevelSelect::leave() {
    if (restart == 1) {
        room_goto(rmMenu);  // the title's music plays on
        return;
    }
    sxeasy_stop();
    sxeasy_setVolume(1);
    if (newsong == 1) sxeasy_play(song);
    const int c = static_cast<int>(select);
    RoomId to = c >= 16 && c <= 19 ? rmMCChapter : rmChapter;
    if (global.level == rmHospitalTitle) to = rmHospitalTitle;
    else if (intro == 1) to = mylevel;
    custom_room_goto(to);
}

// ---- drawing

void objLevelSelect::drawPanel(double ox) {
    const int c = static_cast<int>(select);
    if (c >= kStoredChapters) return;  // a bonus chapter has no score or grade: the sliding panel is empty
    const double x = room_width() * 0.68 + ox, y = room_height() * 0.38;
    const bool ru = currentLanguageCode() == "ru";
    const double score = entryOf(global.highscore, c);
    const double shift = ru ? (score > 0 ? 12 : 6) : 0;
    custom_draw_set_font(7);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    const std::string& scoreLabel = screens::ui(kScoreLabel);
    draw_set_colour(kYellow);
    draw_text(x - shift, y, scoreLabel);
    draw_set_colour(c_white);
    draw_text(x - shift + string_width(scoreLabel) + 4, y,
              score > 0 ? std::to_string(static_cast<long long>(score)) : "-");
    const std::string& gradeLabel = screens::ui(kGradeLabel);
    draw_set_colour(kGreen);
    draw_text(x, y + 18, gradeLabel);
    const double gx = x + string_width(gradeLabel) + 4 + shift;
    if (score > 0) {
        custom_draw_set_font(12);
        draw_set_colour(kRed);
        draw_text(gx, y + 17, scrNumberToGrade(entryOf(global.grade, c)));
        custom_draw_set_font(7);
    } else {
        draw_set_colour(c_white);
        draw_text(gx, y + 18, "-");
    }
    draw_set_colour(kYellow);
    draw_text(x, y + 44, screens::ui(kIntroQuestion));
    const std::string &yes = screens::ui(kYes), &no = screens::ui(kNo);
    draw_set_colour(intro == 1 ? c_white : kGrey);
    draw_text(x, y + 60, yes);
    draw_set_colour(kGrey);
    const double slash = x + string_width(yes) + 4;
    draw_text(slash, y + 60, "/");
    draw_set_colour(intro == 0 ? c_white : kGrey);
    draw_text(slash + string_width("/") + 4, y + 60, no);
}

// The model, the panel and the two labels, into the scratch layer that the screen outlines.
void objLevelSelect::drawLayer(double w, double h) {
    if (!screens::beginTextLayer()) return;  // a lost layer is made again at room size
    const int c = static_cast<int>(select);
    const bool shut = isLocked(c);
    // The model: the building's slices stacked from the ground up, each a little larger and whiter.
    if (sprite_exists(sprite_index)) {
        const double frames = sprite_get_number(sprite_index);
        const int n = std::min(static_cast<int>(std::floor(myrepeats)), static_cast<int>(frames));
        const double mx = w / 2 - 0.75 * (-addx), my = h * 0.53;
        const int open = merge_colour(kCyan, kMagenta, 0.5 + 0.5 * geo::dcos(4 * dir));
        for (int i = 0; i < n; ++i) {
            const double t = i / frames;
            const int colour = shut ? merge_colour(kDarkGrey, c_black, t) : merge_colour(open, c_white, t);
            draw_sprite_ext(sprite_index, i, mx, my - 0.6 * i, 1 + 0.01 * i, 1 + 0.01 * i, mapdir, colour, 1);
        }
    }
    if (addx < 0) drawPanel(3.3 * (addx + kPanel));
    custom_draw_set_font(15);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    const int label = merge_colour(kGreen, kYellow, 0.5 + 0.5 * geo::dcos(3 * dir));
    const int name = merge_colour(kCyan, kMagenta, 0.5 + 0.5 * geo::dsin(3 * dir));
    deepText(w / 2, h * 0.28, at(chapter, c), 7 + 15 * geo::dcos(15 * dir), -1, label);
    deepText(w / 2, h * 0.72, at(title, c), 7 + 15 * geo::dcos(15 * dir - 180), 1, name);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_set_colour(c_white);
    screens::endTextLayer();
}

void objLevelSelect::draw() {
    const double w = room_width(), h = room_height();
    const int c = static_cast<int>(select);
    drawLayer(w, h);

    const int top = merge_colour(0x401020, 0x102040, 0.5 + 0.5 * geo::dcos(2 * dir));
    const int bottom = merge_colour(0x200830, 0x302008, 0.5 + 0.5 * geo::dsin(1.5 * dir));
    draw_rectangle_colour(0, kBar, w, h - kBar, top, top, bottom, bottom, false);
    global.color3 = merge_colour(kCyan, kMagenta, 0.5 + 0.5 * geo::dcos(dir));
    drawPalmTrees(global.color3, 0.5, 250);
    if (surface_exists(global.surf1)) {
        const int s = global.surf1;
        for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}})
            draw_surface_ext(s, dx, dy, 1, 1, 0, c_black, 1);
        const int tint = merge_colour(c_white, merge_colour(kCyan, kMagenta, 0.5 + 0.5 * geo::dcos(0.5 * dir)), 0.2);
        draw_surface_ext(s, 0, 0, 1, 1, 0, tint, 1);
    }

    // The mask and the letter, in shadow until found. They move aside with the panel.
    const double ix = w * 0.86 + addx, iy = h * 0.5 + (addx / -kPanel) * h * 0.14;
    const int mask = scrLevelGetMask(c);
    if (mask >= 0) drawFindable(sprMaskDropFront, mask, ix, iy, -90, entryOf(global.masks, mask) == 1);
    else draw_sprite_ext(sprNoMask, 0, ix, iy, 2, 2, 0, c_white, 1);
    if (c >= 0 && c < kLetteredChapters)
        drawFindable(sprToken, 0, ix + 16 + 11, iy, 0, entryOf(global.letter, scrLevelGetPuzzle(c)) == 1);

    screens::drawLetterboxed(c_amount, fade == 1, w, h, kBar);
}

/*
 * Draws the cards shown between levels: the chapter titles, the road interlude and the part title.
 * Each runs on its own countdown or typing, then sets fade to 1, and the end of the fade-out
 * reported by cardWash() triggers the change of room. The chapter cards share one engine: step()
 * renders the lettering into global.surf1, draw() lays it tilted over sky, houses and palms, and
 * the hospital and second-character cards supply their own look(), sky and hints. Much of the
 * motion is advanced inside draw(), so its pace follows the drawing.
 */
#include "levels/title_cards.hpp"

#include <algorithm>
#include <cmath>

#include "controls/touch_controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "core/surfaces.hpp"
#include "core/vignette.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/chapter_chain.hpp"
#include "progression/progress_files.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objHouse)
VM_REGISTER(objHouseReturn)
VM_REGISTER(objLevelTitle)
VM_REGISTER(objHospitalTitle)
VM_REGISTER(objMCLevelTitle)
VM_REGISTER(objInterlude)
VM_REGISTER(objPartTitle)

namespace {

constexpr int kHints = 14, kFirstHint = 10;
constexpr int kHospitalHints = 11, kFirstHospitalHint = 24;
constexpr int kBikerHints = 11, kFirstBikerHint = 195;
// These colours keep red in the lowest byte, then green, then blue, so 128 is a dark red and
// 16711680, which is 255 in the third byte, is pure blue.
constexpr int kDarkRed = 128, kOrange = 4235519, kTeal = 8421376, kCyan = 16776960, kBlue = 16711680;
constexpr int kMagenta = 16711935, kPurple = 8388736;

// The streak colours paint a letter while the sweep is near it, the flicker colours one it has
// just left, and the four rest colours the slow shimmer it settles into; see
// objLevelTitle::step().
const CardLook kNightCard{.streakRoot = kOrange, .streakTip = c_white, .flickerA = kOrange, .flickerB = kDarkRed,
                          .restA1 = c_black, .restA2 = kDarkRed, .restB1 = c_red, .restB2 = kOrange, .palmSpeed = 8};
const CardLook kHospitalCard{.streakRoot = c_white, .streakTip = kCyan, .flickerA = kCyan, .flickerB = kTeal,
                             .restA1 = kTeal, .restA2 = kBlue, .restB1 = kTeal, .restB2 = kCyan, .palmSpeed = 12};
// Never past half of the bright mix at rest.
const CardLook kBikerCard{.streakRoot = kMagenta, .streakTip = c_white, .flickerA = kPurple, .flickerB = kMagenta,
                          .restA1 = c_black, .restA2 = kDarkRed, .restB1 = kPurple, .restB2 = kMagenta,
                          .palmSpeed = 13, .restSwing = 0.25, .pace = 0.65, .barsWider = 26, .hintHangs = true,
                          .russianHint = false};

// The fade wash of the cards: in by 10 a frame, out by 5 once leaving. True in the frame that finds the
// fade-out over.
bool cardWash(double& c_amount, double fade, double w, double h) {
    // Fading in takes 18 calls to reach 180 and then draws nothing; fading out takes 36 from 180,
    // and the call after that returns true. If fade is set early, the way out starts from the
    // amount reached so far.
    if (fade == 0) {
        if (c_amount < 180) {
            c_amount = std::min(180.0, c_amount + 10);
            drawFadeWash(c_amount, false, w, h);
        }
        return false;
    }
    if (c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
        drawFadeWash(c_amount, true, w, h);
        return false;
    }
    return true;
}

double houseSpeed(bool returning, double s) {
    // Cubing the scale exaggerates the depth: in the chapter room a house of scale 1 moves left by
    // 3 a frame, one of 0.75 by about 1.27. Rooms without a case leave their houses standing.
    const double cube = s * s * s;
    const RoomId r = room();
    if (returning) return r == rmHospitalTransition ? 0.6 * cube : 3 * cube;
    if (r == rmChapter || r == rmInterlude) return -3 * cube;
    if (r == rmLevelSelect) return -cube;
    if (r == rmHospitalTitle) return -4.5 * cube;
    if (r == rmMCChapter) return -7 * cube;
    return 0;
}

void placeHouse(objHouse& h, bool returning) {
    h.scale = 0.75 + random(0.25);
    h.image_xscale = h.scale;
    h.image_yscale = 1;
    h.y = 80 - 32 * h.scale;
    h.sprite_index = sprHouses;
    h.image_speed = 0;
    h.image_blend = c_black;
    h.hspeed = houseSpeed(returning, h.scale);
}

void houseFrame(objHouse& h) {
    // Picks the view of the house from its place across the room: frame 9 at the left edge, 5 in
    // the middle, 0 at the right. Houses also travel outside the room, hence the clamp.
    h.image_index = std::clamp(std::round(9 - 9 * h.x / room_width()), 0.0, 9.0);
}

// The card's title layer, turned by `angle` about the room's centre while the scenery stays level, in
// outline: four black copies around, then its own colours.
void drawOutlined(int surface, double angle) {
    if (!surface_exists(surface)) return;
    const double cx = room_width() / 2, cy = room_height() / 2;
    const double len = point_distance(0, 0, cx, cy), d = point_direction(0, 0, cx, cy);
    // The surface turns about its top-left corner, so that corner is moved to where the turned
    // centre lands back on the room's centre. At angle 0 it comes out at 0, 0.
    const double ox = cx - lengthdir_x(len, d + angle), oy = cy - lengthdir_y(len, d + angle);
    draw_surface_ext(surface, ox, oy - 1, 1, 1, angle, c_black, 1);
    draw_surface_ext(surface, ox - 1, oy, 1, 1, angle, c_black, 1);
    draw_surface_ext(surface, ox, oy + 1, 1, 1, angle, c_black, 1);
    draw_surface_ext(surface, ox + 1, oy, 1, 1, angle, c_black, 1);
    draw_surface_ext(surface, ox, oy, 1, 1, angle, c_white, 1);
}

void outlinedText(double x, double y, const std::string& s, int colour) {
    draw_set_colour(c_black);
    draw_text(x, y - 1, s);
    draw_text(x, y + 1, s);
    draw_text(x - 1, y, s);
    draw_text(x + 1, y, s);
    draw_set_colour(colour);
    draw_text(x, y, s);
}

// The UTF-8 letters of a text, one string each.
std::vector<std::string> letters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: 0xD0 >> 5 is 6, so two bytes. A byte that fits no
        // pattern counts as one letter, which keeps the loop moving on malformed text.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

View& view0() { return world().views()[0]; }

}  // namespace

// ---- houses

void objHouse::create() { placeHouse(*this, false); }
void objHouseReturn::create() { placeHouse(*this, true); }

void objHouse::step() {
    if (x < -100) {
        world().create<objHouse>(room_width() + 100, y);
        instance_destroy();
        return;
    }
    houseFrame(*this);
}

void objHouseReturn::step() {
    if (x > room_width() + 100) {
        world().create<objHouseReturn>(-100 - random(60), y);
        instance_destroy();
        return;
    }
    houseFrame(*this);
}

void drawHouses(int colour) {
    for (objHouseReturn* h : world().all<objHouseReturn>())
        draw_sprite_ext(h->sprite_index, h->image_index, h->x, h->y, h->image_xscale, h->image_yscale,
                        h->image_angle, colour, h->image_alpha);
    // An objHouseReturn is an objHouse too and was drawn by the loop above; the type test keeps it
    // from being drawn twice.
    for (objHouse* h : world().all<objHouse>())
        if (!h->is<objHouseReturn>())
            draw_sprite_ext(h->sprite_index, h->image_index, h->x, h->y, h->image_xscale, h->image_yscale,
                            h->image_angle, colour, h->image_alpha);
}

// ---- the palms

void PalmRow::plant() {
    for (std::size_t i = 0; i < 5; ++i) {
        x[i] = room_width() / 4 * static_cast<double>(i);
        index[i] = std::floor(random(6));
    }
}

void PalmRow::drawAndMove(bool rightwards, double speed) {
    // The palm stands on (x, room height + 65); its sprite hangs from its top-left corner.
    const double base = room_height() + 65 - sprite_get_height(sprPalmTrees);
    for (std::size_t i = 0; i < 5; ++i) {
        draw_sprite_ext(sprPalmTrees, index[i], x[i], base, 1, 1, 0, c_black, 1);
        if (rightwards) {
            x[i] += speed;
            if (x[i] >= room_width() + 60) {
                x[i] = -60;
                index[i] = std::floor(random(6));
            }
        } else {
            x[i] -= speed;
            if (x[i] <= -60) {
                x[i] = room_width() + 60;
                index[i] = std::floor(random(6));
            }
        }
    }
}

namespace {
PalmRow palmsOf(const std::vector<double>& x, const std::vector<double>& index) {
    // The cards store the two lists themselves, so this builds a working copy. After drawAndMove()
    // the caller has to write both lists back, or the palms would stay where they are.
    PalmRow row;
    row.x = x;
    row.index = index;
    return row;
}
}  // namespace

// ---- the chapter title card

void objLevelTitle::create() {
    global.rooms.clear();
    open(kFirstHint, kHints);
}

// Used by the cards that open a chapter of the level list. The chapter's entry is set before
// scrSaveUnlocked() runs, and a level outside the list is passed over.
void objLevelTitle::open(int first, int count) {
    x = room_width() / 2;
    scrFreeSurfaces();
    set_automatic_draw(true);
    const int chapter = scrGetCurrentLevel() - 1;
    if (chapter >= 0 && static_cast<std::size_t>(chapter) < global.levels.size())
        global.levels[static_cast<std::size_t>(chapter)] = 1;
    scrSaveUnlocked();
    setUp(first, count);
}

void objLevelTitle::setUp(int first, int count) {
    alarm[0] = 300;
    pointx = -192;
    const std::size_t n = letters(global.title).size();
    amount.assign(n, 1.0);
    on.assign(n, 0.0);
    dir = 90;
    fade = 0;
    c_amount = 0;
    for (int i = 0; i < 5; ++i) world().create<objHouse>(random(room_width()), 0);
    PalmRow palms;
    palms.plant();
    palmx = palms.x;
    palmindex = palms.index;
    hint.clear();
    for (int i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(first + i);
        // A missing text becomes an empty string, so hint keeps count entries and the index drawn
        // below fits it.
        hint.push_back(k < global.localiz.size() ? global.localiz[k] : std::string());
    }
    myhint = std::floor(random(count));
}

const CardLook& objLevelTitle::look() const { return kNightCard; }

void objLevelTitle::alarmEvent(int n) {
    if (n == 0) fade = 1;
}

void objLevelTitle::step() {
    // A surface can be lost while the game runs, so it is made again when missing. If it cannot be
    // made the drawing target, the step ends early and the sweep waits with it.
    if (!surface_exists(global.surf1)) {
        global.surf1 = surface_create(static_cast<int>(room_width()), static_cast<int>(room_height()));
        if (surface_set_target(global.surf1)) {
            draw_clear_alpha(c_black, 0);
            surface_reset_target();
        }
    }
    if (!surface_set_target(global.surf1)) return;
    draw_clear_alpha(c_black, 0);
    custom_draw_set_font(15);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    draw_set_colour(merge_colour(c_white, c_black, 0.5 - 0.5 * geo::dsin(2 * pointx)));
    draw_text(x + 1, y - 35, global.pretitle);
    draw_set_colour(merge_colour(c_white, c_black, 0.5 + 0.5 * geo::dcos(2 * pointx)));
    draw_text(x, y - 36, global.pretitle);

    pointx += 3;
    custom_draw_set_font(2);
    draw_set_halign(fa_left);
    const std::vector<std::string> title = letters(global.title);
    // global.title may have changed since setUp(); without this the per-letter lists could be
    // shorter than the title and be read past their end.
    if (amount.size() != title.size()) {
        amount.assign(title.size(), 1.0);
        on.assign(title.size(), 0.0);
    }
    double lx = x - string_width(global.title) / 2;
    for (std::size_t i = 0; i < title.size(); ++i) {
        // dist is both the streak's length and the nearness test: 15 with the sweep on the letter,
        // 10 at 50 pixels, below 1 beyond 145. A letter is switched on when the sweep first comes
        // that near; once it has passed, amount climbs back to 1 in 40 steps.
        int dist = static_cast<int>(std::lround(15 - std::abs(pointx - lx) / 10));
        if (dist < 1) {
            dist = 1;
            amount[i] = std::min(1.0, amount[i] + 0.025);
        } else {
            amount[i] = 0;
            on[i] = 1;
        }
        const CardLook& c = look();
        // The blend shifts with lx, so the shimmer runs along the title as a wave. It peaks at
        // twice restSwing: 0.25 gives at most half of the second pair.
        const int resting = merge_colour(merge_colour(c.restA1, c.restA2, random(1)), merge_colour(c.restB1, c.restB2, random(1)),
                                         c.restSwing - c.restSwing * geo::dcos(0.25 * (lx - x) - 1.5 * pointx));
        // The streak points away from a spot 64 pixels below the title that moves with the sweep,
        // as if light came from there. Later copies lie over earlier ones and run towards the tip
        // colour.
        const double d = point_direction(pointx, y + 64, lx, y);
        if (on[i] == 1) {
            for (int k = 0; k < dist; ++k) {
                const int colour = dist > 1 ? merge_colour(c.streakRoot, c.streakTip, k / 15.0)
                                            : merge_colour(merge_colour(c.flickerA, c.flickerB, random(1)), resting, amount[i]);
                draw_set_colour(colour);
                draw_text(lx + lengthdir_x(k, d), y + lengthdir_y(k, d), title[i]);
            }
        }
        lx += string_width(title[i]);
    }
    draw_set_colour(c_white);
    draw_set_valign(fa_top);
    surface_reset_target();
}

void objLevelTitle::drawSky() {
    const View& v = view0();
    const int top = merge_colour(
        merge_colour(c_purple, c_teal, 0.5 + 0.5 * geo::dsin(dir)), kDarkRed, 0.5 + 0.5 * geo::dcos(0.7 * dir));
    const int sky = merge_colour(top, c_black, 0.5);
    draw_rectangle_colour(v.x, v.y + 54, v.x + v.w, v.y + v.h - 64, sky, sky, c_black, c_black, false);
}

void objLevelTitle::draw() {
    const CardLook& c = look();
    dir += c.pace;
    // Painted from back to front. The bars come after palms and title so that they cut off what
    // reaches into them, and the hint comes after the bars it stands on.
    drawSky();
    drawHouses(c_black);
    PalmRow palms = palmsOf(palmx, palmindex);
    palms.drawAndMove(false, c.palmSpeed);
    palmx = palms.x;
    palmindex = palms.index;

    drawOutlined(global.surf1, -3 * geo::dsin(3.33 * dir));

    draw_set_colour(c_black);
    draw_rectangle(0, 0, room_width() + c.barsWider, 55, false);
    draw_rectangle(0, room_height() - 65, room_width() + c.barsWider, room_height(), false);

    if (c.russianHint && currentLanguageCode() == "ru") draw_set_font(Font25);
    else custom_draw_set_font(7);
    draw_set_halign(fa_center);
    draw_set_valign(c.hintHangs ? fa_top : fa_middle);
    const std::size_t h = static_cast<std::size_t>(myhint);
    // With the touch controls in the lower corners the tip reads in the top bar, right of the pause button.
    const double tipY = touchControlsShown() ? 28 : room_height() - 58;
    outlinedText(room_width() / 2, tipY, h < hint.size() ? hint[h] : std::string(), c_dkgray);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_set_colour(c_white);

    if (cardWash(c_amount, fade, room_width(), room_height())) {
        // The restart save is left to a later call instead of being made while the card's room is
        // still current. The lambda captures nothing, so it does not need the card to live on.
        custom_room_goto(global.level);
        call_later(2, [] { custom_game_save(kRestartSlot); });
    }
    drawVignette();
}

// ---- the hospital's title card

void objHospitalTitle::create() {
    global.rooms.clear();
    x = room_width() / 2;
    // Skips open(), so no chapter is marked or saved; the room that draw() goes to at the end is
    // set here instead.
    global.level = rmHospitalCutscene;
    scrFreeSurfaces();
    set_automatic_draw(true);
    setUp(kFirstHospitalHint, kHospitalHints);
}

const CardLook& objHospitalTitle::look() const { return kHospitalCard; }

// A bright, warm morning sky over the drive, its top flickering fast between yellow and the reds.
void objHospitalTitle::drawSky() {
    const View& v = view0();
    const int reds = merge_colour(merge_colour(c_red, kOrange, 0.5 + 0.5 * geo::dsin(dir)), kDarkRed, 0.3);
    const int top = merge_colour(c_yellow, reds, 0.4 - 0.4 * geo::dsin(24 * dir));
    const int bottom = merge_colour(c_yellow, c_white, 0.7 + 0.3 * geo::dcos(3 * dir));
    draw_rectangle_colour(v.x, v.y + 54, v.x + v.w, v.y + v.h - 64, top, top, bottom, bottom, false);
}

// ---- the second character's title card

void objMCLevelTitle::create() { open(kFirstBikerHint, kBikerHints); }

const CardLook& objMCLevelTitle::look() const { return kBikerCard; }

// A bright sky at the top, white mixed with a cycle of cyan, teal and blue.
void objMCLevelTitle::drawSky() {
    const View& v = view0();
    // t serves twice: it mixes cyan with teal and weighs the whole cycle against white. At t 0 the
    // top is plain white, at t 1 pure cycle colour.
    const double t = 0.5 - 0.5 * geo::dsin(1.73 * dir);
    const int cycle = merge_colour(merge_colour(kCyan, kTeal, t), kBlue, 0.5 - 0.5 * geo::dcos(1.73 * dir));
    const int top = merge_colour(c_white, cycle, t);
    draw_rectangle_colour(v.x, v.y + 54, v.x + v.w, v.y + v.h - 64, top, top, c_black, c_black, false);
}

// ---- the road interlude

void objInterlude::create() {
    x = room_width() / 2;
    dir = random(360);
    fade = 0;
    c_amount = 0;
    for (int i = 0; i < 5; ++i) {
        if (global.revisit == 1) world().create<objHouseReturn>(random(room_width()), 0);
        else world().create<objHouse>(random(room_width()), 0);
    }
    PalmRow palms;
    palms.plant();
    palmx = palms.x;
    palmindex = palms.index;
    wait = 240;
}

void objInterlude::draw() {
    if (wait > 0) wait -= 1;
    if (wait <= 0) fade = 1;
    dir += 0.25;
    const View& v = view0();
    const int top = merge_colour(c_navy, c_black, 0.7 + 0.25 * geo::dcos(dir));
    const int bottom = merge_colour(merge_colour(c_purple, c_fuchsia, 0.5 + 0.5 * geo::dsin(0.6 * dir)), kDarkRed,
                                    0.5 + 0.5 * geo::dcos(1.3 * dir));
    draw_rectangle_colour(v.x, v.y + 60, v.x + v.w, v.y + v.h - 60, top, top, bottom, bottom, false);
    drawHouses(c_black);
    PalmRow palms = palmsOf(palmx, palmindex);
    palms.drawAndMove(global.revisit == 1);
    palmx = palms.x;
    palmindex = palms.index;
    draw_set_colour(c_black);
    draw_rectangle(v.x, v.y, v.x + v.w, v.y + 60, false);
    draw_rectangle(v.x, v.y + v.h - 60, v.x + v.w, v.y + v.h, false);
    draw_set_colour(c_white);

    const bool back = global.revisit == 1;
    // Uses the value cardWash() is about to reach, so the music is silent in the last washed
    // frame: from c_amount 5 the volume becomes 0.
    if (back && fade == 1 && c_amount > 0) sxeasy_setVolume(std::max(0.0, c_amount - 5) / 180);
    if (cardWash(c_amount, fade, v.w, v.h)) {
        if (back) {
            sxeasy_stop();
            // The volume was faded to 0 above and has to be raised again before the song starts.
            sxeasy_setVolume(1);
            if (!global.song.empty() && global.nextlevel != rmSequence12bDownstairs) sxeasy_play(global.song);
        }
        custom_room_goto(global.interlude);
    }
    drawVignette();
}

// ---- the part title

namespace {
constexpr double kSpace = 400, kSpaceH = 256;
}  // namespace

void objPartTitle::create() {
    x = room_width() / 2;
    dir = random(10000);
    // Starting at -1 gives a pause of ten typing frames before the count reaches 0. texts is the
    // index of the last line, so two lines are shown.
    letter = -1;
    texts = 1;
    amount.assign(64, 0.0);
    amount[0] = 10;
    current = 0;
    factor = 1;
    size.clear();
    heading.clear();
    speed2.clear();
    turn.clear();
    sx.assign(30, 0.0);
    sy.assign(30, 0.0);
    for (std::size_t i = 0; i < 30; ++i) {
        size.push_back(1 + random(2));
        sx[i] = random(room_width());
        sy[i] = random(room_height());
        heading.push_back(random(360));
        speed2.push_back(1 + random(2));
        turn.push_back(-4 + random(8));
    }
    fade = 0;
    c_amount = 0;
}

void objPartTitle::type(const std::string& line) {
    const std::vector<std::string> ls = letters(line);
    const double n = static_cast<double>(ls.size());
    // Typing waits for the fade-in to finish and stops once the card is leaving or the line is
    // complete.
    if (!(c_amount >= 180 && fade == 0) || !(letter < n)) return;
    const long before = static_cast<long>(std::floor(letter));
    letter += 0.1;
    // Ten additions of 0.1 can end just under a whole number in floating point; the small margin
    // makes the floor land on the intended letter. One letter thus takes ten calls.
    const long k = static_cast<long>(std::floor(letter + 1e-9));
    if (k <= before) return;
    letter = static_cast<double>(k);  // keep the counter whole at each letter, free of drift
    if (k < static_cast<long>(ls.size()) && ls[static_cast<std::size_t>(k)] != " ") audio_play_sound(sndLetter, 10, false);
    if (k >= 1 && static_cast<std::size_t>(k - 1) < amount.size()) amount[static_cast<std::size_t>(k - 1)] = 10;
}

void objPartTitle::drawSpecks() {
    draw_set_blend_mode(bm_subtract);
    const double h = room_height();
    for (std::size_t i = 0; i < size.size() && i < sx.size(); ++i) {
        draw_circle_colour(sx[i], sy[i], size[i] + random(0.5), c_white, c_black, false);
        sx[i] += lengthdir_x(speed2[i], heading[i]);
        sy[i] += lengthdir_y(speed2[i], heading[i]);
        heading[i] += turn[i];
        if (std::round(random(30)) == 2) turn[i] = -4 + random(8);
        if (sx[i] < 0) sx[i] += room_width();
        if (sx[i] > room_width()) sx[i] -= room_width();
        if (sy[i] < 64) sy[i] = h - 64;
        if (sy[i] > h - 64) sy[i] = 64;
    }
    draw_set_blend_mode(bm_normal);
}

void objPartTitle::drawLine(const std::string& line) {
    // This is where the card's dir advances; the sky and the sway in draw() depend on it too.
    dir += 1;
    custom_draw_set_font(16);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    const std::vector<std::string> ls = letters(line);
    const std::size_t shown = std::min(ls.size(), static_cast<std::size_t>(std::max(0.0, std::floor(letter + 1e-9))));
    double lx = room_width() / 2 - string_width(line) / 2;
    const double ly = room_height() / 2;
    for (std::size_t i = 0; i < shown && i < amount.size(); ++i) {
        const int colour = merge_colour(
            c_black, merge_colour(c_red, kOrange, 0.5 + 0.5 * geo::dcos(dir + 5 * static_cast<double>(i))), factor);
        outlinedText(lx, ly, ls[i], colour);
        draw_set_blend_mode(bm_add);
        // A new letter gets ten additive copies scattered around it, up to about 4.5 units off for
        // the widest. The glow loses 0.25 a frame, so it is gone after 40.
        const int copies = static_cast<int>(std::ceil(amount[i]));
        for (int k = 0; k < copies; ++k)
            draw_text(lx + 0.5 * k - random(k), ly + 0.5 * k - random(k), ls[i]);
        draw_set_blend_mode(bm_normal);
        if (amount[i] > 0) amount[i] = std::max(0.0, amount[i] - 0.25);
        lx += string_width(ls[i]);
    }
    draw_set_valign(fa_top);
    draw_set_colour(c_white);
}

void objPartTitle::draw() {
    const std::size_t cur = static_cast<std::size_t>(current);
    const std::string line = cur < global.parttitle.size() ? global.parttitle[cur] : std::string();
    type(line);

    // The picture sways by up to 2 degrees either way; the background reaches 20 past each side so
    // that the turn does not bare the edges.
    d3d_set_projection_ortho(0, 0, kSpace, kSpaceH, 2 * geo::dcos(dir));
    const int base = merge_colour(merge_colour(c_dkgray, c_navy, 0.5 + 0.5 * geo::dsin(0.5 * dir)), c_teal,
                                  0.25 + 0.25 * geo::dcos(0.3 * dir));
    const double grey = 5 + random(3);
    const int top = merge_colour(base, make_colour_rgb(grey, grey, grey), 0.75);
    draw_rectangle_colour(-20, 64, kSpace + 20, room_height() - 64, top, top, c_black, c_black, false);
    drawSpecks();
    drawLine(line);

    const std::vector<std::string> ls = letters(line);
    double flashes = 0;
    const std::size_t shown = std::min(ls.size(), static_cast<std::size_t>(std::max(0.0, std::floor(letter + 1e-9))));
    for (std::size_t i = 0; i < shown && i < amount.size(); ++i) flashes += amount[i];
    // The line is finished once it is fully typed and its last glow has died. Then factor takes it
    // to black in 20 frames before the next one starts. An empty line passes the test as soon as
    // letter is 0.
    if (fade == 0 && flashes == 0 && letter >= static_cast<double>(ls.size())) {
        if (factor > 0) {
            factor = std::max(0.0, factor - 0.05);
        } else {
            // This reset also runs after the last line, leaving letter at 0 with fade at 1: no
            // letter is shown and type() adds none, so the text does not come back during the
            // fade-out.
            factor = 1;
            letter = 0;
            std::fill(amount.begin(), amount.end(), 0.0);
            amount[0] = 10;
            if (current < texts) current += 1;
            else fade = 1;
        }
    }

    if (cardWash(c_amount, fade, kSpace, kSpaceH)) {
        if (global.nextlevel == rmSequence12bDownstairs) sxeasy_play("MarrowIntro.mp3");
        else if (global.nextlevel != rmRewind) sxeasy_play("Argentel.mp3");
        custom_room_goto(global.nextlevel);
    }
    // Lime is subtracted at the rim and black, which takes nothing away, at the centre, so green
    // drains out towards the edges. It comes after the wash and tints that as well.
    draw_set_blend_mode(bm_subtract);
    draw_circle_colour(x, y, room_width() * 0.75 + random(10), c_black, c_lime, false);
    draw_set_blend_mode(bm_normal);
}

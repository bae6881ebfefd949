// The end credits: the cards, the rolled list, the smear behind them and the way out to the fifth part.
#include "story/credits.hpp"

#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/store_platform.hpp"
#include "core/vignette.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "progression/progress_files.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objCredits)
VM_REGISTER(objSpread)

namespace {

// Must equal the number of entries in both creditTopics and creditNames, which are read with the
// same card index; a higher value would index past their ends.
constexpr int kCards = 16;
constexpr double kCardFrames = 320;
constexpr int kBlots = 24;
constexpr double kBlotFrames = 28;
constexpr int kHeadingFont = 21, kCreditFont = 4, kListFont = 5;
constexpr int kTeal = 8421376, kCyan = 16776960, kMagenta = 16711935, kYellow = 65535, kOrange = 4235519,
              kGreen = 65280, kNavy = 8388608, kDarkRed = 128, kRed = 255;

double w() { return room_width(); }
double h() { return room_height(); }
double wave(double a) { return 0.5 + 0.5 * geo::dcos(a); }

// Makes a surface anew at its size and clears it when the display has taken it away (or it was never made).
void keep(int& surface, int sw, int sh) {
    if (surface_exists(surface)) return;
    surface = surface_create(sw, sh);
    if (!surface_exists(surface)) return;
    surface_set_target(surface);
    draw_clear_alpha(c_black, 0);
    surface_reset_target();
}

// Frees the old surface first, since the global may hold one of another size, which keep alone
// would accept as it stands.
void remake(int& surface, int sw, int sh) {
    if (surface_exists(surface)) surface_free(surface);
    surface = -1;
    keep(surface, sw, sh);
}

// The smear buffers have three times the room's width and height: positions and scales are tripled
// going in, and the result is drawn back at a third.
int big(double v) { return static_cast<int>(3 * v); }

}  // namespace

// ---- the texts: the studio that made the game, and the people of the city it thanks

const std::vector<std::string>& creditTopics() {
    static const std::vector<std::string> t = {
        "A GAME BY", "PROGRAMMING", "ART", "MUSIC", "SOUND", "STORY", "ROOMS",
        "THE CALLERS", "THE CALLERS", "THE CALLERS", "THE CALLERS", "THE CALLERS",
        "THE CALLERS", "THE CALLERS", "THE CALLERS", "THE CALLERS"};
    return t;
}

const std::vector<std::string>& creditNames() {
    static const std::vector<std::string> c = {
        "MAREN HOLT#IVO SALAZAR", "IVO SALAZAR", "MAREN HOLT", "ODESSA VANTREL", "TEO BRANDVIK", "LISE ANAVEL",
        "JONAS PERRET", "A DELIVERY FIRM", "A CLEANING SERVICE", "A BABYSITTING AGENCY", "A PEST CONTROLLER",
        "A DATING CLUB", "A RADIO QUIZ", "A LOCKSMITH", "A PIANO TUNER", "NOBODY. THE LINE IS DEAD."};
    return c;
}

const std::string& creditList() {
    static const std::string list = [] {
        const std::vector<std::string> lines = {
            // who made it
            "ORVANDEL", "VELMORA BAY, 1989", "",
            "MAREN HOLT", "IVO SALAZAR", "LISE ANAVEL", "JONAS PERRET", "TEO BRANDVIK", "ODESSA VANTREL",
            "PELLA DURANSKI", "RUNE MALKASSIAN", "", "", "", "",
            // who plays in it
            "IN ORDER OF APPEARANCE", "",
            "THE MAN - NOBODY SAID", "THE HOBO - THE TUNNELS", "YELLOW - THE DREAM", "CYAN - THE DREAM",
            "RED - THE DREAM", "WHITE - THE MAN", "ULVAR - EVERY SHOP", "THE GIRL - WEST 33RD PLACE",
            "THE CROCODILE - THE SEWER", "TAVRIN - SEABREEZE HOTEL", "GOLVIK - THE STAIRS",
            "THE HELMETED MAN - BAY TELEPHONE", "THE RAT - AT LARGE", "THE DOCTOR - MERCY GENERAL",
            "THE OFFICER - MERCY GENERAL", "CHIEF HARLAN - HEADQUARTERS", "THE CLUB OWNER - NW 41ST ST",
            "THE HEAD - CRESTMOOR DRIVE", "THE BODYGUARDS - CRESTMOOR DRIVE", "THE OLD MAN - THE BALCONY",
            "", "", "", "", "",
            // who tried it
            "TESTED BY", "",
            "AUDRA KESSELRING", "BENNO LACHAUX", "CALLA VOSKUIJLEN", "DARIUS OYELARAN", "EMRYS TALVENEN",
            "FIORA BASCOMBE", "GIDEON MARRALT", "HESTER QUILLANE", "ISAK DORNVELDT", "JUNIPER ASHCROFT",
            "KASIMIR LOWENHART", "LUDMILA ORSAVA", "MATTIAS BRENNVIK", "NOELLE FARRANDE", "OSWIN HALLECK",
            "PETRA SZENDROVA", "QUENTIN ALDERAY", "ROSALIND MERCATI", "SOREN VADASZ", "TAMSIN CORREVAN",
            "ULRIK DRAVENHOLM", "VESNA KOLAROVIC", "WENDELL PASCOE", "XIMENA ARBOLEDA", "YUSUF KARANTAY",
            "ZELDA FONTVIELLE", "AMBROSE TEMPLIN", "BRIGID OSTERMANN", "CORMAC VELLACOTT", "DAGNY STRAHLE",
            "EZIO MARCHETTI", "FREYA LINDQVARN", "GRISELDA HOLM", "HUGO ANVERSAAL", "ILSE WARRENDER",
            "", "", "", "", "", "", "",
            "NOBODY CALLED. THANK YOU FOR ANSWERING."};
        std::string s;
        // The "#" goes before each line but the first, so an empty entry becomes a blank line:
        // "A", "", "B" gives "A##B".
        for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "#" : "") + lines[i];
        return s;
    }();
    return list;
}

// ---- the credits

void objCredits::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
    // The last chapter of the story is open and graded at the top before anything else, and saved at once,
    // so that leaving the credits early keeps it.
    if (global.levels.size() < 22) global.levels.resize(22, 0.0);
    if (global.grade.size() < 22) global.grade.resize(22, 0.0);
    global.levels[15] = 1;
    global.grade[15] = 15;
    scrSaveUnlocked();
    topic = creditTopics();
    credit = creditNames();
    creditlist = creditList();
    current = fade = topicfade = topicalpha = creditalpha = rollcredits = 0;
    // The list's top starts 58 pixels above the bottom edge, hidden behind the 60-pixel black bar
    // that draw lays there.
    credit_y = 58;
    credits_y = dir = endfade = c_amount = angle = 0;
    alarm[0] = kCardFrames;
    remake(global.surf1, static_cast<int>(w()), static_cast<int>(h()));
    remake(global.surf2, big(w()), big(h()));
    remake(global.surf3, big(w()), big(h()));
    for (int i = 0; i < kBlots; ++i) world().create<objSpread>(random(w()), random(h()));
    SteamSetAchievement("ACH_THE_END");
}

// Ends a card by starting its fade; step makes the actual change of card. With the alphas moving
// 0.01 a step, the 320 steps between alarms hold about 100 of fading out, 100 of fading in and 120
// at full strength.
void objCredits::alarmEvent(int n) {
    if (n != 0) return;
    alarm[0] = kCardFrames;
    const auto c = static_cast<std::size_t>(current);
    if (current < kCards - 1) {
        // A heading shared with the next card stays lit: cards 7 and 8 both say THE CALLERS, so
        // only the name changes, while from 6 to 7 ROOMS fades as well. The test above keeps c + 1
        // in range.
        topicfade = topic[c + 1] == topic[c] ? 0 : 1;
        fade = 1;
    } else {
        // The alarm goes on firing after the last card, but it only writes these same values
        // again.
        topicfade = 1;
        fade = 1;
        rollcredits = 1;
    }
}

double objCredits::listHeight() const {
    // The height is measured in the current font, so the list's font is set first; it stays set
    // for the caller.
    custom_draw_set_font(kListFont);
    return string_height(creditlist);
}

// True once the list's bottom edge stands 128 pixels above the room's: its top is at the room
// height less credit_y, and the text hangs its own height below that.
bool objCredits::listStopped() const { return credit_y >= listHeight() + 128; }

void objCredits::step() {
    if (global.xbox == 1) {
        const bool held = checkbutton(0, getid(5)) >= 1 || checkbutton(0, getid(6)) >= 1;
        if (latchPress(presstart, held)) scrXboxCreditsStart(*this);
    }
    keep(global.surf1, static_cast<int>(w()), static_cast<int>(h()));
    keep(global.surf2, big(w()), big(h()));
    keep(global.surf3, big(w()), big(h()));
    color1 = merge_colour(kYellow, kOrange, wave(dir));
    color2 = merge_colour(kGreen, kCyan, wave(1.24 * dir));
    dir += 2;
    if (fade == 0) {
        creditalpha = std::min(1.0, creditalpha + 0.01);
        topicalpha = std::min(1.0, topicalpha + 0.01);
    } else {
        if (topicfade == 1) topicalpha = std::max(0.0, topicalpha - 0.01);
        creditalpha = std::max(0.0, creditalpha - 0.01);
        // The card changes only when its text is invisible, and clearing fade lets the next one
        // rise. On the last card the fade stays on, so heading and name remain dark beneath the
        // rolling list.
        if (creditalpha <= 0 && current < kCards - 1) {
            current += 1;
            fade = 0;
            topicfade = 0;
        }
    }
    // The texts go to a layer of their own, so that draw can outline and sway them as one picture.
    if (surface_exists(global.surf1)) {
        surface_set_target(global.surf1);
        draw_clear_alpha(c_black, 0);
        drawTexts();
        surface_reset_target();
    }
    smear();
}

void objCredits::drawTexts() {
    const auto c = static_cast<std::size_t>(current);
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    custom_draw_set_font(kHeadingFont);
    const int c1 = static_cast<int>(color1), c2 = static_cast<int>(color2);
    draw_text_colour(w() / 2 + 2, h() * 0.3 + 14, topic[c], c1, c1, c1, c1, topicalpha);
    draw_text_colour(w() / 2, h() * 0.3 + 12, topic[c], c2, c2, c2, c2, topicalpha);
    // Twelve layers that part sideways as the card fades.
    custom_draw_set_font(kCreditFont);
    const int back = merge_colour(kTeal, kCyan, wave(dir)), front = merge_colour(kMagenta, c_white, wave(1.72 * dir));
    for (int i = 0; i < 12; ++i) {
        const int col = merge_colour(back, front, i / 12.0);
        // Odd layers move right and even ones left, later layers further: at creditalpha 0.5 layer
        // 0 stands 30 pixels to the left and layer 11 stands 52 to the right; at 1 the spread is
        // zero.
        const double s = (1 - creditalpha) * (60 + 4 * i) * (i % 2 == 1 ? 1 : -1);
        draw_text_colour(w() / 2 + 6 - i + s, h() * 0.4 + 18 - i, credit[c], col, col, col, col, creditalpha);
    }
    if (rollcredits == 1) {
        d3d_set_projection_ortho(0, 0, 399, 255, 0);
        custom_draw_set_font(kListFont);
        // Only whole pixels are used here; draw shifts the finished layer by the fraction.
        const double top = h() - std::floor(credit_y);
        draw_text_colour(w() / 2 + 1, top + 1, creditlist, c1, c1, c1, c1, 1);
        draw_text_colour(w() / 2, top, creditlist, c2, c2, c2, c2, 1);
    }
    draw_set_halign(fa_left);
}

// The blots feed a buffer that keeps a fading, slowly zooming copy of everything drawn into it before.
void objCredits::smear() {
    if (!surface_exists(global.surf2) || !surface_exists(global.surf3)) return;
    surface_set_target(global.surf3);
    // The picture is copied to surf3 before surf2 is cleared, as the clear would lose the history
    // and a surface cannot be drawn onto itself.
    draw_surface_ext(global.surf2, 0, 0, 1, 1, 0, c_white, 0.998);
    surface_reset_target();
    surface_set_target(global.surf2);
    draw_clear_alpha(c_black, 0.1);
    texture_set_interpolation(true);
    for (objSpread* s : world().all<objSpread>())
        draw_sprite_ext(sprSpread, s->image_index, 3 * s->x, 3 * s->y, 3 * s->image_xscale, 3 * s->image_yscale,
                        s->image_angle, merge_colour(c_white, kYellow, random(1)), s->image_alpha);
    draw_set_blend_mode(bm_add);
    // In a room of 400 by 256 the buffer is 1200 by 768. At 1.02 it grows by 24 and 15.36, and the
    // offsets take back half of each, so the zoom stays centred.
    draw_surface_ext(global.surf3, -12, -7.68, 1.02, 1.02, 0, c_white, 1);
    surface_reset_target();
    texture_set_interpolation(false);
    draw_set_blend_mode(bm_normal);
}

void objCredits::draw() {
    d3d_set_projection_ortho(0, 0, 400, 256, 0);
    const auto shade = [this](double a) { return merge_colour(c_black, kNavy, 0.1 + 0.1 * geo::dcos(a * dir)); };
    const auto ember = [this] {
        return merge_colour(kDarkRed, kRed, 0.4 + 0.3 * geo::dcos(0.76 * dir) + random(0.05));
    };
    // Two calls, because each draws its own random number and the lower corners so flicker apart.
    const int b1 = ember(), b2 = ember();
    draw_rectangle_colour(0, 60, w(), h() - 60, shade(0.5), shade(2), b1, b2, false);
    // The picture sways until the roll begins, and settles once the last heading is nearly gone.
    if (rollcredits == 0) angle = 2 * geo::dcos(0.2 * dir);
    else if (topicalpha <= 0.05) angle = 0;
    d3d_set_projection_ortho(0, 0, 400, 256, angle);
    if (rollcredits == 1 && !listStopped()) {
        // Five draws add 0.2 and the sixth resets the counter, so the list rises one pixel in six
        // draws. The 1e-9 margin accepts a sum that rounding leaves just under 1.
        if (credits_y < 1 - 1e-9) {
            credits_y += 0.2;
            if (credits_y >= 1 - 1e-9) credit_y += 1;
        } else {
            credits_y = 0;
        }
    }
    if (surface_exists(global.surf2)) {
        draw_set_blend_mode(bm_add);
        const int tint = merge_colour(merge_colour(kMagenta, kCyan, wave(0.4 * dir)),
                                      merge_colour(kYellow, kGreen, wave(dir)), wave(0.1 * dir));
        draw_surface_ext(global.surf2, 0, 0, 1.0 / 3, 1.0 / 3, 0, tint, 0.4);
        draw_set_blend_mode(bm_normal);
    }
    if (surface_exists(global.surf1)) {
        const double f = credits_y - std::floor(credits_y);
        // The layer is as wide as the room, so it is laid at the room's left edge: the texts stay centred.
        for (const auto& [dx, dy] : {std::pair{0.0, 1.0}, {0.0, -1.0}, {1.0, 0.0}, {-1.0, 0.0}})
            draw_surface_ext(global.surf1, dx, dy - f, 1, 1, 0, c_black, 1);
        // The four black copies, one pixel to each side, make an outline; the white tint here
        // leaves the layer's own colours unchanged.
        draw_surface_ext(global.surf1, 0, -f, 1, 1, 0, c_white, 1);
    }
    // The projection is set back to no angle so that the bars stay level. Drawn after the texts,
    // they cover the list where it comes in and goes out.
    d3d_set_projection_ortho(0, 0, 400, 256, 0);
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w(), 60, false);
    draw_rectangle(0, h() - 60, w(), h(), false);
    draw_set_colour(c_white);
    bool over = false;
    if (endfade == 0) {
        if (c_amount < 180) c_amount = std::min(180.0, c_amount + 10);
        drawFadeWash(c_amount, false, 400, 256);
    } else if (c_amount > 0) {
        // From 180 this takes 36 draws, and the volume falls with it: at 90 it is half. Leaving
        // during the fade-in starts from the value reached so far.
        c_amount = std::max(0.0, c_amount - 5);
        sxeasy_setVolume(c_amount / 180);
        drawFadeWash(c_amount, true, 400, 256);
    } else {
        drawFadeWash(0, true, 400, 256);
        // The room change waits for the end of draw, so this last frame still gets its black wash
        // and the vignette.
        over = true;
    }
    World& wd = world();
    if (wd.views_enabled()) d3d_set_projection_ortho(0, 0, wd.views()[0].w, wd.views()[0].h, 0);
    drawVignette();
    if (over) {
        sxeasy_stop();
        global.parttitle = {"PART FIVE.", "ANSWERS."};
        global.nextlevel = rmRewind;
        custom_room_goto(rmPart);
    }
}

void objCredits::globalMousePressed(int button) {
    if (button != static_cast<int>(MouseButton::Left) || global.xbox == 1) return;
    // A click does nothing until the list has stopped. That cannot happen before the roll, since
    // credit_y starts at 58 and the stop needs at least 128.
    if (listStopped()) endfade = 1;
}

void objCredits::keyPressed(int key) {
    if (key == vk::escape && global.xbox == 0) endfade = 1;
}

void scrXboxCreditsStart(objCredits& self) { self.endfade = 1; }

// ---- the blots

void objSpread::create() {
    restart();
    speed = 0.2;
}

// A rate of 0.2 to 0.3 frames a step plays the 28 frames in about 94 to 140 steps, so blots
// created together drift out of time with one another. The movement speed is not touched here;
// create sets it once.
void objSpread::restart() {
    image_speed = 0;
    image_index = 0;
    ispeed = 0.2 + random(0.1);
    image_angle = random(360);
    image_xscale = image_yscale = 0.7 + random(0.4);
    scalespeed = random(0.02);
    direction = random(360);
    x = random(room_width());
    y = random(room_height());
}

void objSpread::step() {
    image_angle += -0.1 + random(0.2);
    image_xscale += scalespeed;
    image_yscale += scalespeed;
    image_index += ispeed;
    // Starting over at once keeps image_index below 28 by the end of the step, for smear to draw.
    if (image_index >= kBlotFrames) restart();
}

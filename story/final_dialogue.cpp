// The closing talks at the janitors' table. The panel slides in from the right with the speaker, the bars
// close in to 45 px and only then does the text show; a change of speaker slides the panel out and back.
// Presses are taken one every two frames, each darkening the text for a frame.
#include "story/final_dialogue.hpp"

#include <algorithm>
#include <array>

#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "levels/mission.hpp"
#include "player/biker.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Runs two paged talks on one shared panel. A press reaches turnPage, which advances `current` or
// returns false on the last page, and the caller then offers the next two questions or sets stop.
// Everything visible moves inside draw, which also counts reload down, so the input lock lasts
// drawn frames rather than steps. Once stop is 1, draw and step both shrink the bars, and when
// they are gone step replaces the biker, sets global.done and creates objLevelComplete.
VM_REGISTER(objDialoguePanel)
VM_REGISTER(objFinalDialogue)
VM_REGISTER(objFinalDialogue2)

namespace {

// The bars move in units of 2.5 and the panel in units of 10, and both are clamped to these
// limits, so they land on them exactly.
constexpr double kBandRest = 15, kBandOpen = 45, kPanelOpen = 180;
constexpr int kPageFont = 19, kHeaderFont = 7;
constexpr int kStart = 5, kA = 11;
// These ranges lie end to end in the text table: ten questions at 207 to 216, forty exchange pages
// of two rows at 217 to 296, then the replies from 297.
constexpr std::size_t kHeader = 206, kQuestions = 207, kReplies = 297, kExchange = 217, kExchangePages = 40;

// An index past the table gives an empty string instead of an out-of-range read. That string is
// static because the function returns a reference.
const std::string& text(std::size_t i) {
    static const std::string none;
    return i < global.localiz.size() ? global.localiz[i] : none;
}

// The replies, in question order (turn 0 first, turn 0 second, turn 1 first, ...): who speaks each page.
// Their texts follow one another in the table from kReplies, two a page.
enum Speaker { T, G };
// The row lengths also locate the texts: scrDialogueGetAnswers adds them up to find each reply, so
// one more page here moves the texts of all later replies two entries on.
const std::array<std::vector<Speaker>, 10> kReplyFaces{{
    {T, G, T}, {G, T, G, T}, {G, T, G}, {T, G, T}, {T, G, T},
    {G, T, T, G}, {G, T, G}, {T, G, G}, {G, T, T, G}, {G, T},
}};

double faceOf(Speaker s) { return (s == T ? sprTavrinFace : sprGolvikFace).index; }

// The exchange's portraits, page by page: B the biker, T and G the janitors, t and g their straight faces.
constexpr std::string_view kExchangeFaces = "BBTGBBBGTBgBBBBgttgBgttgBtgggtBBtggtgBBB";

// The default case serves 'B', but it also turns any unlisted letter into the biker.
double exchangeFace(char c) {
    switch (c) {
        case 'T': return sprTavrinFace.index;
        case 'G': return sprGolvikFace.index;
        case 't': return sprTavrinStraightFace.index;
        case 'g': return sprGolvikStraightFace.index;
        default: return sprBiker.index;
    }
}

// Either button counts, and callers pass the combined result to a single latch.
bool confirmHeld() { return checkbutton(0, kStart) > 0 || checkbutton(0, kA) > 0; }

}  // namespace

// ---- the panel

void objDialoguePanel::create() {
    index = sprBiker;
    image_xscale = image_yscale = 1.5;
    // Over the room and under the controller's fade.
    depth = -999;
    if (global.xbox == 1) scrInitXboxButtons(*this);
}

double objDialoguePanel::phase() const { return global.dir; }
void objDialoguePanel::advancePhase() { global.dir += 1; }

// Read when the panel is fully out, not when the page turned, so after several quick presses the
// portrait is the one for the page current by then. A page without a face falls back to the biker.
SpriteId objDialoguePanel::nextPortrait() const {
    const auto p = static_cast<std::size_t>(current);
    return p < face.size() ? SpriteId(static_cast<std::int32_t>(face[p])) : sprBiker;
}

// The faces are compared before `current` moves, while p is still the old page. On the last page
// nothing changes, and the false return leaves it to the caller what comes next.
bool objDialoguePanel::turnPage() {
    if (current >= messages) return false;
    const auto p = static_cast<std::size_t>(current);
    if (p + 1 < face.size() && face[p] != face[p + 1]) change = 1;
    current += 1;
    return true;
}

void objDialoguePanel::step() {
    if (stop != 1) return;
    // The step that brings the bars to 0 still returns here, so the close-out runs one step later.
    if (blackx > 0) {
        blackx = std::max(0.0, blackx - 2.5);
        return;
    }
    for (objEffector* e : world().all<objEffector>()) e->blackx = 0;
    for (objPlayerBiker* b : world().all<objPlayerBiker>()) {
        // The position is copied before the old biker is destroyed, so the new instance starts on
        // the same spot.
        const double bx = b->x, by = b->y;
        b->instance_destroy();
        world().create<objPlayerBiker>(bx, by)->sprite_index = sprBoss2Walk;
    }
    global.done = 1;
    world().create<objLevelComplete>(x, y);
    instance_destroy();
}

// Each row is drawn twice: a lower copy at a fixed place and an upper one that drifts between 1
// and 2 px up and left of it, in a cycle of 90 frames. The lower colour is faded here, but over1
// and over2 are used as given, so the caller does their fading.
void objDialoguePanel::drawRows(double w, double h, const std::string& a, const std::string& b, int over1,
                                int over2) {
    (void)w;
    const double d = phase();
    const double fade = std::clamp(reload * 0.1, 0.0, 1.0);
    const int under = merge_colour(merge_colour(128, 8421376, 0.5 + 0.5 * geo::dcos(d)), c_black, fade);
    const std::string up1 = utf8_upper(a), up2 = utf8_upper(b);
    custom_draw_set_font(kPageFont);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_set_colour(under);
    draw_text(17, h - 57, up1);
    draw_text(17, h - 39, up2);
    const double wob = 0.5 * geo::dcos(4 * d);
    draw_set_colour(over1);
    draw_text(15.5 - wob, h - 58.5 - wob, up1);
    draw_set_colour(over2);
    draw_text(15.5 - wob, h - 40.5 - wob, up2);
    draw_set_colour(c_white);
}

void objDialoguePanel::drawText(double w, double h, double fade) {
    const auto p = static_cast<std::size_t>(current);
    const double d = phase();
    const int over = merge_colour(merge_colour(c_white, 65535, 0.25 - 0.25 * geo::dcos(d)), c_black, fade);
    drawRows(w, h, p < line1.size() ? line1[p] : std::string(), p < line2.size() ? line2[p] : std::string(), over,
             over);
}

void objDialoguePanel::draw() {
    const View& v = world().views()[0];
    const double w = v.w, h = v.h, d = phase();
    d3d_set_projection_ortho(0, 0, w, h, 0);
    // A press sets reload to 2. This brings it to 1 before the text is drawn, giving a fade of
    // 0.1, and the next draw has it back at 0.
    if (reload > 0) reload -= 1;
    // From 180 the panel is out on the 18th draw. The portrait is swapped there, and the block
    // below already moves the panel back to 10 in the same draw, so it is fully in again on the
    // 35th.
    if (change == 1) {
        phonex = std::max(0.0, phonex - 10);
        if (phonex <= 0) {
            index = nextPortrait();
            change = 0;
        }
    }
    if (stop == 0) {
        if (blackx < kBandOpen) blackx = std::min(kBandOpen, blackx + 2.5);
        if (blackx > kBandRest && change == 0 && phonex < kPanelOpen) phonex = std::min(kPanelOpen, phonex + 10);
    } else if (blackx > 0) {
        phonex = std::max(0.0, phonex - 10);
        // This comes on top of the 2.5 px that step removes. With one draw per step and the panel
        // fully in, the bars lose 5 px a frame from 45 to 15, then 2.5 px a frame in step alone.
        if (phonex > 40 && blackx > kBandRest) blackx -= 2.5;
    }
    const double t = 0.5 + 0.25 * geo::dcos(2 * d);
    const int c1 = merge_colour(4235519, 65280, t), c2 = merge_colour(128, 8388608, t);
    // The two triangles form one panel whose left edge leans 70 px to the right at the bottom. At
    // phonex 0 that edge starts at the view's right border, so no part of the panel is in view.
    draw_triangle_colour(w - phonex, 0, w, 0, w, h, c1, c1, c2, false);
    draw_triangle_colour(w - phonex, 0, w - phonex + 70, h, w, h, c1, c2, c2, false);
    draw_sprite_ext(sprPhoneLine, 0, w - phonex, 0, 1, 2, 15, c_white, 1);
    draw_set_colour(c_black);
    draw_rectangle(0, 0, w, blackx, false);
    // At 45 the lower bar is 67.5 px high, which holds both text rows, starting about 59 and 41 px
    // above the bottom.
    draw_rectangle(0, h - 1.5 * blackx, w, h, false);
    draw_set_colour(c_white);
    if (stop == 0 || phonex > 0) {
        const double sway = 4 * geo::dcos(1.67 * d);
        draw_sprite_ext(index, d * 0.1, w - phonex + 130, h / 2 + 3, image_xscale, image_yscale, sway, c_black, 0.5);
        draw_sprite_ext(index, d * 0.1, w - phonex + 128, h / 2, image_xscale, image_yscale, sway, c_white, 1);
    }
    // The exact comparison works because steps of 2.5 from 15 are exact in a double and min stops
    // at 45. The text returns with the swap, while the panel is still sliding in.
    if (stop == 0 && blackx == kBandOpen && change == 0) drawText(w, h, std::clamp(reload * 0.1, 0.0, 1.0));
    advancePhase();
}

// ---- the question dialogue

void objFinalDialogue::create() {
    objDialoguePanel::create();
    global.dir = 0;
    // A pad needs a starting choice, since a press with -1 is refused. With the mouse, draw sets
    // the choice from the pointer.
    select = global.xbox == 1 ? 0 : -1;
    for (std::size_t k = 0; k < 5; ++k) {
        question1.push_back(text(kQuestions + 2 * k));
        question2.push_back(text(kQuestions + 2 * k + 1));
    }
}

// Walks all ten replies, adding two entries per page whether or not the question matches. The
// third reply, for example, starts at 297 + 6 + 8 = 311.
void scrDialogueGetAnswers(objFinalDialogue& self, const std::string& asked) {
    self.question = 0;
    std::size_t entry = kReplies;
    for (std::size_t q = 0; q < kReplyFaces.size(); ++q) {
        const auto& faces = kReplyFaces[q];
        // By its text: were two questions worded alike, the later one's reply would stand.
        if (text(kQuestions + q) == asked) {
            // The vectors only grow. Pages left from a longer earlier reply stay behind, but
            // `messages` keeps turnPage from reaching them.
            self.line1.resize(std::max(self.line1.size(), faces.size()));
            self.line2.resize(self.line1.size());
            self.face.resize(self.line1.size());
            for (std::size_t p = 0; p < faces.size(); ++p) {
                self.line1[p] = text(entry + 2 * p);
                self.line2[p] = text(entry + 2 * p + 1);
                self.face[p] = faceOf(faces[p]);
            }
            self.messages = static_cast<double>(faces.size()) - 1;
        }
        entry += 2 * faces.size();
    }
}

void scrXboxEndingDialogue1Start(objFinalDialogue& self) {
    if (self.reload > 0) return;
    // Set before the choice is checked, so a press with nothing highlighted also costs the pause.
    self.reload = 2;
    if (self.question == 1) {
        if (self.select <= -1) return;
        const auto k = static_cast<std::size_t>(self.currentquestion);
        scrDialogueGetAnswers(self, self.select == 0 ? self.question1[k] : self.question2[k]);
        self.change = 1;
    } else if (!self.turnPage()) {
        if (self.currentquestion < 4) {
            self.question = 1;
            self.currentquestion += 1;
            self.change = 1;
            // scrDialogueGetAnswers does not touch `current`, so it has to be back at 0 before the
            // next reply is loaded.
            self.current = 0;
        } else {
            self.stop = 1;
        }
    }
}

// With two rows, up and down are the same toggle. From -1 the first push lands on 1. Nothing here
// resets the choice between turns, so on a pad it carries over.
void scrXboxEndingDialogue1Up(objFinalDialogue& self) {
    if (self.select < 0) self.select = 0;
    self.select = self.select == 0 ? 1 : 0;
}

void scrXboxEndingDialogue1Down(objFinalDialogue& self) { scrXboxEndingDialogue1Up(self); }

void objFinalDialogue::step() {
    if (global.xbox == 1) {
        if (latchPress(presstart, confirmHeld())) scrXboxEndingDialogue1Start(*this);
        const double stick = leftthumb_y();
        if (latchPress(pressup, stick > 5000)) scrXboxEndingDialogue1Up(*this);
        if (latchPress(pressdown, stick < -5000)) scrXboxEndingDialogue1Down(*this);
    }
    // Runs after the input, so a press that sets stop starts closing the bars in the same step.
    objDialoguePanel::step();
}

void objFinalDialogue::globalMousePressed(int button) {
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Left)) scrXboxEndingDialogue1Start(*this);
}

SpriteId objFinalDialogue::nextPortrait() const {
    return question == 1 ? sprBiker : objDialoguePanel::nextPortrait();
}

void objFinalDialogue::drawText(double w, double h, double fade) {
    if (question == 0) {
        objDialoguePanel::drawText(w, h, fade);
        return;
    }
    custom_draw_set_font(kHeaderFont);
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    draw_set_colour(4210752);
    draw_text(200, blackx - 11, text(kHeader));
    const double d = phase();
    const int over = merge_colour(merge_colour(16711935, 4235519, 0.5 - 0.5 * geo::dcos(d)), c_black, fade);
    const auto k = static_cast<std::size_t>(currentquestion);
    drawRows(w, h, question1[k], question2[k], select == 0 ? c_white : over, select == 1 ? c_white : over);
}

void objFinalDialogue::draw() {
    if (global.xbox == 0) {
        const int dw = std::max(1, display_get_width()), dh = std::max(1, display_get_height());
        mousex = input().mouseDisplayX * 400 / dw;
        mousey = input().mouseDisplayY * 256 / dh;
        // The two 18 px bands match the row spacing in a 256 px high view, and the horizontal
        // position does not matter. On a display 1080 px high, a pointer at 864 maps to about 204
        // and picks the first question.
        if (question == 1) select = mousey > 197.5 && mousey < 215.5 ? 0 : mousey > 215.5 && mousey < 233.5 ? 1 : -1;
    }
    objDialoguePanel::draw();
    if (global.xbox == 0) {
        const View& v = world().views()[0];
        const double cx = mousex * v.w / 400, cy = mousey * v.h / 256, f = phase() * 0.2;
        draw_sprite_ext(sprCursor, f, cx + 1, cy + 1, 1, 1, 0, c_black, 0.5);
        draw_set_blend_mode(bm_add);
        draw_sprite_ext(sprCursor, f, cx, cy, 1, 1, 0, c_white, 1);
        draw_set_blend_mode(bm_normal);
    }
}

// ---- the fixed exchange

void objFinalDialogue2::create() {
    objDialoguePanel::create();
    // kExchangeFaces must keep one letter for each of the forty pages, as string_view's [] does
    // not check its range. The first letter is B, the portrait create has already set, so the talk
    // opens without a swap.
    for (std::size_t k = 0; k < kExchangePages; ++k) {
        line1.push_back(text(kExchange + 2 * k));
        line2.push_back(text(kExchange + 2 * k + 1));
        face.push_back(exchangeFace(kExchangeFaces[k]));
    }
    messages = kExchangePages - 1;
}

void scrXboxEndingDialogue2Start(objFinalDialogue2& self) {
    if (self.reload > 0) return;
    self.reload = 2;
    if (!self.turnPage()) self.stop = 1;
}

void objFinalDialogue2::step() {
    if (global.xbox == 1 && latchPress(presstart, confirmHeld())) scrXboxEndingDialogue2Start(*this);
    objDialoguePanel::step();
}

void objFinalDialogue2::globalMousePressed(int button) {
    if (global.xbox == 0 && button == static_cast<int>(MouseButton::Left)) scrXboxEndingDialogue2Start(*this);
}

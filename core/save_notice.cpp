/*
 * Turns a failed save write into one persistent instance that counts its own frames and paints a
 * fading line of text until the count runs out.
 */
#include "core/save_notice.hpp"

#include <string>

#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/save_area.hpp"
#include "engine/world.hpp"
#include "text/language.hpp"
#include "text/ui_text.hpp"

using namespace vm;

VM_REGISTER(objSaveNotice)

void objSaveNotice::create() {
    persistent = true;
    depth = -100000;  // over every other layer of the interface
}

void objSaveNotice::step() {
    if (shown < kSaveNoticeFrames) shown += 1;
}

void objSaveNotice::drawGui() {
    if (shown >= kSaveNoticeFrames) return;
    const std::string& text = uiText(UiText::ProgressNotKept);
    if (text.empty()) return;
    const double left = kSaveNoticeFrames - shown;
    // Full strength until 60 frames remain, then a linear fade: at shown 270, left is 30 and alpha
    // 0.5.
    const double alpha = left < 60 ? left / 60 : 1;
    const double x = display_get_gui_width() / 2, y = 24;
    custom_draw_set_font(7);
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    draw_set_alpha(alpha);
    draw_set_colour(c_black);
    draw_text(x + 1, y + 1, text);
    draw_set_colour(c_white);
    draw_text(x, y, text);
    draw_set_alpha(1);
    draw_set_halign(fa_left);
}

namespace {
void tellProgressNotKept(const std::string&) {
    // A failure before the world has started is dropped; a later one can still create the notice.
    if (!has_world() || !world().started()) return;
    World& w = world();
    if (w.exists(obj<objSaveNotice>())) return;
    w.create<objSaveNotice>(0, 0);
}
// The comma expression yields true, so initialising this constant is what hooks up the handler.
[[maybe_unused]] const bool registered = (on_save_write_failure(tellProgressNotKept), true);
}  // namespace

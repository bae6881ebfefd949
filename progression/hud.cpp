#include "progression/hud.hpp"

#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {
void viewSpace() {
    const View& v = world().views()[0];
    const bool views = world().views_enabled();
    vm::d3d_set_projection_ortho(0, 0, views ? v.w : room_width(), views ? v.h : room_height(), 0);
}
}  // namespace

// The score, ammunition and prompt panels are drawn once the display is built; the controller relies on
// the projection it leaves and on the frame counter.
void scrScoreDrawStory(objEffector&) {
    viewSpace();
    global.dir += 1;
}

void scrScoreDraw(objEffector&) { viewSpace(); }

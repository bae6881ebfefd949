// The title's CHAPTERS and the chapter select, walked by the keys as a player does.
#include "tools/playthrough/bonus.hpp"

#include "core/globals.hpp"
#include "core/startup.hpp"
#include "progression/level_select.hpp"
#include "story/sacrifice.hpp"

namespace pilot {

namespace {
int picked = -1;
}  // namespace

void pickChapter(int chapter) { picked = chapter; }

bool chapterSelectStep(Run& run, long f) {
    if (picked < 0) return false;
    World& w = world();
    const auto frame = static_cast<std::uint64_t>(f);
    Pilot& p = run.p;
    // One push of a key in every eight frames: down, or right, then let go.
    const bool push = f % 8 == 0;
    if (objTitle* title = w.first<objTitle>()) {
        if (title->level != objTitle::Main || title->fade == 1) return false;
        if (title->select != 1) {
            p.confirm(frame, false);
            p.walk(frame, 0, push ? 10 : 0);
            return true;
        }
        p.walk(frame, 0, 0);
        p.confirm(frame, f % 40 == 0);
        return true;
    }
    objLevelSelect* select = w.first<objLevelSelect>();
    if (!select) return false;
    if (select->fade == 1) {
        p.walk(frame, 0, 0);
        p.attack(frame, false);
        return true;
    }
    if (static_cast<int>(select->select) != picked) {
        p.attack(frame, false);
        p.walk(frame, push ? 10 : 0, 0);
        return true;
    }
    p.walk(frame, 0, 0);
    p.attack(frame, f % 30 == 0);
    return true;
}

bool sacrificeWait(Run& run, long f) {
    const objSacrifice* man = world().first<objSacrifice>();
    if (!man || man->state > 0 || global.done != 1 || !world().first<objPlayerMouse>()) return false;
    const auto frame = static_cast<std::uint64_t>(f);
    run.p.walk(frame, 0, 0);
    run.p.attack(frame, false);
    return true;
}

}  // namespace pilot

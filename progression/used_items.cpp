/*
 * Keeps five lists of on/off flags in a text file, one line per list and one character per flag.
 * Loading and saving both walk the lists in the order lists() gives, and that order alone ties a
 * line to its list: swapping two entries would read existing files into the wrong lists.
 */
#include "progression/used_items.hpp"

#include <string>

#include "core/globals.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {

constexpr const char* kFile = "achievements.dat";

std::vector<std::vector<double>*> lists() {
    UsedItemGlobals& g = global;
    return {&g.usedmask, &g.usedgun, &g.usedmelee, &g.usedthrow, &g.usedkill};
}

// One digit a flag, one line a list, no line break after the last.
std::string fileText() {
    std::string text;
    bool first = true;
    for (const auto* list : lists()) {
        if (!first) text += '\n';
        first = false;
        for (double f : *list) text += f != 0 ? '1' : '0';
    }
    return text;
}

}  // namespace

void scrLoadAchievements() {
    // The zeroing comes before the early returns, so a missing or unreadable file still ends with
    // every flag off.
    for (auto* list : lists()) std::fill(list->begin(), list->end(), 0.0);
    if (!save_area().exists(kFile)) {
        if (!save_area().writeText(kFile, fileText())) log_warning("achievements: " + save_area().lastError());
        return;
    }
    auto lines = save_area().readLines(kFile);
    if (!lines) {
        log_warning(std::string("achievements: ") + lines.error);
        return;
    }
    // A short or damaged line leaves the flags it lacks off.
    auto all = lists();
    for (std::size_t l = 0; l < all.size() && l < lines->size(); ++l) {
        const std::string& line = (*lines)[l];
        auto& list = *all[l];
        // Anything but '1' counts as off, and characters beyond the list's fixed size are ignored.
        for (std::size_t i = 0; i < list.size() && i < line.size(); ++i) list[i] = line[i] == '1' ? 1 : 0;
    }
}

void scrSaveAchievements() {
    if (!save_area().writeText(kFile, fileText())) log_warning("achievements: " + save_area().lastError());
}

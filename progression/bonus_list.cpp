/*
 * Copies the bonus list between the globals and its file, logging a failure without passing it on
 * to the caller.
 */
#include "progression/bonus_list.hpp"

#include "core/globals.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {
constexpr const char* kFile = "stats.sav";
}

void scrLoadBonusList() {
    global.bonuslist.clear();
    // No file means an empty list and no warning; a failed read leaves it empty too.
    if (!save_area().exists(kFile)) return;
    auto lines = save_area().readLines(kFile);
    if (!lines) {
        log_warning(std::string("bonus list: ") + lines.error);
        return;
    }
    for (const std::string& l : *lines)
        if (!l.empty()) global.bonuslist.push_back(l);
}

void scrSaveBonusList() {
    if (!save_area().writeLines(kFile, global.bonuslist)) log_warning("bonus list: " + save_area().lastError());
}

#include "progression/mask_menu.hpp"

#include <cmath>
#include <string>

#include "core/globals.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"

using namespace vm;

VM_REGISTER(objMaskMenu)

// The menu's own drawing comes with the menu's items.
void scrDrawMaskMenu(objEffector&) {}

void scrLoadMask() {
    auto lines = save_area().readLines("mask.nfo");
    if (lines && !lines->empty()) {
        try {
            const double m = std::stod(lines->front());
            if (m >= 0 && m <= 25 && m == std::floor(m)) global.maskindex = m;
            else log_warning("mask.nfo: no mask " + lines->front());
        } catch (const std::exception&) {
            log_warning("mask.nfo: not a number");
        }
    } else {
        log_warning(std::string("mask.nfo: ") + (lines ? "empty" : lines.error));
    }
    global.maskon = 1;
    for (Instance* m : world().all<objMaskMenu>()) m->instance_destroy();
    for (objPlayer* p : world().all<objPlayer>()) {
        scrInitMaskPos(*p);
        scrUpdateMaskPos(*p, p->sprite_index);
        p->maskon = 1;
    }
}

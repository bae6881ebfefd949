/*
 * Runs the title screen: it loads the saved settings and progress, then drives a menu of five
 * pages. `level` holds the page, `select` the row and `alt` the row texts, and openPage changes
 * the first two and rebuilds the third. Keyboard, mouse and pad lead to a shared set of actions
 * such as up, down, volumeStep and confirm. `wait` spaces out moves as step counts it down, and
 * `fade` set to 1 locks movement once a choice leaves the menu. On/off settings are kept as marker
 * files in the save area, which create reads back.
 */
#include <cmath>
#include <string>

#include "controls/controls.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/startup.hpp"
#include "core/store_platform.hpp"
#include "core/surfaces.hpp"
#include "core/touch_controller.hpp"
#include "engine/collision.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "progression/palm_tree.hpp"
#include "progression/progress_files.hpp"
#include "progression/score.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"
#include "text/ui_text.hpp"

using namespace vm;

VM_REGISTER(objTitle)

namespace {

// Stick deflection that counts as a push. The tests in step are strict, so a reading of exactly
// 10000 does nothing.
constexpr double kStickPush = 10000;

// Uses entries 38 and 39 of the language table, with English words as the fallback when the table
// is too short to hold them.
std::string onOff(bool on) {
    const auto& t = global.localiz;
    return on ? (t.size() > 38 ? t[38] : "ON") : (t.size() > 39 ? t[39] : "OFF");
}

// An index past the end yields a static empty string, so the returned reference stays valid and a
// short language table can't cause an out-of-range read.
const std::string& text(std::size_t i) {
    static const std::string none;
    return i < global.localiz.size() ? global.localiz[i] : none;
}

// Needs the first 20 entries to be exactly 1. A shorter list counts as not all open, and entries
// past the twentieth are ignored.
bool allChaptersOpen() {
    const auto& l = global.levels;
    if (l.size() < 20) return false;
    for (std::size_t i = 0; i < 20; ++i)
        if (l[i] != 1) return false;
    return true;
}

// Makes or removes a marker file; its existence is the whole setting. Removing one that isn't
// there counts as success, so callers needn't check first. A failure is only logged and the menu
// carries on.
void marker(const char* name, bool present) {
    SaveArea& a = save_area();
    const bool ok = present ? a.touch(name) : (!a.exists(name) || a.remove(name));
    if (!ok) log_warning(a.lastError());
}

}  // namespace

// ---- creation

void objTitle::create() {
    ControlsGlobals& c = global;
    scrInitXboxButtons(*this);
    // The marker keeps the last YES of the warning page; which path is live the controller decides each
    // frame from what is connected.
    if (save_area().exists("xbox")) {
        // `padoff` is inverted: 0 means the pad is on. Without the marker, create leaves the value
        // as it found it.
        c.padoff = 0;
        dllinit();
    }
    // Full volume is set before the load, so whatever scrLoadVol writes takes precedence.
    global.mvol = 1;
    global.svol = 1;
    scrLoadVol();
    wait = 0;
    global.alienware = 0;
    if (save_area().exists("alienware")) {
        scrAlienWareInit();
        scrAlienWarePink();
    }
    // Defaults come first for the same reason: scrLoadKeys runs after them and may replace them.
    c.upkey = "W";
    c.downkey = "S";
    c.leftkey = "A";
    c.rightkey = "D";
    c.restartkey = "R";
    scrLoadKeys();
    global.maskload = 0;
    coldir = 0;
    anchorx = room_width() / 2;
    anchory = room_height() / 3 - 12;
    dir = random(10000);
    repeats = 1;
    global.shake = 0;
    alt[0] = text(0);
    scrLoadUnlocked();
    mainLabels();
    global.bonuslist.clear();
    global.bonustime = 0;
    global.newmasks = 0;
    level = Main;
    select = 0;
    global.paused = 0;
    scrMakeMenuSurfaces();
    c_amount = 0;
    fade = 0;
    presstart = pressup = pressdown = 0;
    // Starts the cycle that alarmEvent keeps going by setting the same alarm again.
    alarm[0] = 45;
    global.talked = 1;
    plantPalmGrove(anchorx, anchory);
    // These two markers mean "off": a file that exists gives 0, and a missing one gives 1, so a
    // fresh save area starts with both on.
    global.surfaces = save_area().exists("surfaces") ? 0 : 1;
    global.blood = save_area().exists("blood") ? 0 : 1;
    global.surfacesprites = 0;
    global.resetstory = 0;
    global.comboflash = 0;
    global.parttitle = {uiText(UiText::PartTitles, 0), uiText(UiText::PartTitles, 1)};
    global.nextlevel = rmTutorial;
    nextlevel = rmTutorial;
    global.sequence = rmSequence1;
    global.revisit = 0;
    global.maskon = 1;
    global.maskindex = 0;
    scrLoadAchievements();
    scrCheckLetters();
    scrCheckGuns();
    scrCheckMasks();
}

void objTitle::alarmEvent(int n) {
    if (n != 0) return;
    world().create<objPalmTree>(anchorx, anchory);
    alarm[0] = 45;
}

void objTitle::roomStart() {
    if (save_area().exists("mask.tmp")) marker("mask.tmp", false);
}

// ---- pages

int objTitle::itemCount() const {
    // The counts have to match the rows setLabels fills, since up and down wrap on them. A row
    // added to a page needs a change in both places, and in confirm.
    switch (static_cast<int>(level)) {
        case Volume:
        case Warning: return 2;
        case Display: return 4;
        default: return 5;
    }
}

void objTitle::mainLabels() {
    alt[0] = text(0);
    alt[1] = allChaptersOpen() ? text(6) : text(1);
    alt[2] = text(2);
    alt[3] = uiText(UiText::Language) + languageName(currentLanguageCode());
    alt[4] = text(3);
}

// Rebuilds all the rows of the current page from the globals. It has to run after a setting
// changes, or the row keeps its old ON or OFF. Slots the page doesn't use are set to empty
// strings, so no text from the previous page remains.
void objTitle::setLabels() {
    switch (static_cast<int>(level)) {
        case Main: mainLabels(); break;
        case Options:
            alt = {text(37) + onOff(global.padoff == 0), text(4), text(5), text(7), text(8)};
            break;
        case Volume:
            // Rounded, not truncated: 0.29 * 100 is slightly under 29 in floating point, and a
            // plain cast would show 28%.
            alt = {text(9) + std::to_string(static_cast<int>(std::lround(global.mvol * 100))) + "%", text(8), "", "",
                   ""};
            break;
        case Warning: alt = {uiText(UiText::Yes), uiText(UiText::No), "", "", ""}; break;
        case Display:
            alt = {uiText(UiText::Surfaces) + onOff(global.surfaces == 1),
                   uiText(UiText::ClearBlood) + onOff(global.blood == 0),
                   "AlienWare " + onOff(global.alienware == 1), text(8), ""};
            break;
    }
}

void objTitle::openPage(int page) {
    level = page;
    // The warning page opens on No, so a second quick confirm declines instead of switching the
    // pad on.
    select = page == Warning ? 1 : 0;
    setLabels();
}

// ---- input

void objTitle::up() {
    if (fade == 1 || wait > 0 || level == Warning) return;
    // Further moves are refused until step has counted this down through 2 and 1 to 0.
    wait = 3;
    const int n = itemCount();
    select = select <= 0 ? n - 1 : select - 1;
    // The blood row can't be selected while surfaces are on: going up from row 2 lands on 1 and
    // moves on to 0. down makes the matching jump from 0 to 2.
    if (level == Display && select == 1 && global.surfaces == 1) select = 0;
}

void objTitle::down() {
    if (fade == 1 || wait > 0 || level == Warning) return;
    wait = 3;
    const int n = itemCount();
    select = select >= n - 1 ? 0 : select + 1;
    if (level == Display && select == 1 && global.surfaces == 1) select = 2;
}

void objTitle::sideways() {
    // Only the warning page is answered sideways, and up and down refuse to act there. With two
    // answers, left and right can share one toggle.
    if (level != Warning || fade == 1 || wait > 0) return;
    wait = 3;
    select = select == 0 ? 1 : 0;
}

void objTitle::volumeStep(double delta) {
    if (level != Volume || fade == 1 || wait > 0 || select != 0) return;
    // Shorter than the wait for a row move, so holding a key runs through the volume faster.
    wait = 2;
    // Rounding to whole hundredths keeps repeated steps of 0.01 from building up floating-point
    // error; the clamp then turns 1.01 back into 1.
    global.mvol = std::clamp(std::round((global.mvol + delta) * 100) / 100, 0.0, 1.0);
    sxeasy_setVolume(1);
}

void objTitle::confirm() {
    ControlsGlobals& c = global;
    const int item = static_cast<int>(select);
    switch (static_cast<int>(level)) {
        case Main:
            if (item == 0 || item == 1) {
                scrInitScore();
                fade = 1;
            } else if (item == 2) {
                openPage(Options);
            } else if (item == 3) {
                const double n = static_cast<double>(global.language.size());
                // Wraps to the first language after the last: with three languages, index 2 goes
                // to 0. An empty list also gives 0.
                global.current_lang = global.current_lang + 1 >= n ? 0 : global.current_lang + 1;
                // Must come before mainLabels, which reads the texts of the language now in use.
                UpdateLang();
                mainLabels();
            } else if (item == 4) {
                marker(kSkipMarker, false);
                fade = 1;
            }
            break;
        case Options:
            if (item == 0) {
                // Switching the pad off happens at once; switching it on goes through the warning
                // page first.
                if (c.padoff == 0) {
                    c.padoff = 1;
                    dllfree();
                    marker("xbox", false);
                    setLabels();
                } else {
                    openPage(Warning);
                }
            } else if (item == 1) {
                scrInitScore();
                fade = 1;
            } else if (item == 2) {
                openPage(Volume);
            } else if (item == 3) {
                openPage(Display);
            } else {
                openPage(Main);
            }
            break;
        case Volume:
            // Row 0 has nothing to confirm, as volumeStep changes it directly. Row 1 saves the
            // volume before leaving the page.
            if (item == 1) {
                scrSaveVol();
                openPage(Options);
            }
            break;
        case Warning:
            if (item == 0) {
                c.padoff = 0;
                dllinit();
                marker("xbox", true);
            } else {
                c.padoff = 1;
                dllfree();
                marker("xbox", false);
            }
            openPage(Options);
            break;
        case Display:
            if (item == 0) {
                global.surfaces = global.surfaces == 1 ? 0 : 1;
                // Blood follows surfaces in both directions. Turning surfaces off sets both to 0
                // and makes both markers; turning them on sets both to 1 and removes both.
                global.blood = global.surfaces;
                marker("surfaces", global.surfaces == 0);
                marker("blood", global.surfaces == 0);
                setLabels();
            } else if (item == 1) {
                global.blood = global.blood == 1 ? 0 : 1;
                marker("blood", global.blood == 0);
                setLabels();
            } else if (item == 2) {
                if (global.alienware == 1) {
                    global.alienware = 0;
                } else if (!keyboard_lights().bound) {
                    // The first switch-on has to set up the keyboard lights; once they are bound,
                    // the flag alone is enough.
                    scrAlienWareInit();
                    scrAlienWarePink();
                } else {
                    global.alienware = 1;
                }
                setLabels();
            } else {
                openPage(Options);
            }
            break;
    }
}

void objTitle::escape() {
    if (fade == 1) return;
    switch (static_cast<int>(level)) {
        case Main:
            marker(kSkipMarker, false);
            // Leaves the same state as confirming row 4: the skip marker removed, `select` at 4
            // and the fade started.
            select = 4;
            fade = 1;
            break;
        case Options: openPage(Main); break;
        default: openPage(Options); break;
    }
}

void objTitle::keyPressed(int key) {
    switch (key) {
        case 'W':
        case vk::up: up(); break;
        case 'S':
        case vk::down: down(); break;
        case 'A':
        case 'D':
        case vk::left:
        case vk::right: sideways(); break;
        case vk::enter: confirm(); break;
        case vk::escape: escape(); break;
        case '1': global.surfaces = global.surfaces == 1 ? 0 : 1; break;
        default: break;
    }
}

void objTitle::keyHeld(int key) {
    // Called for a held key, so `wait` inside volumeStep sets the pace of the change.
    if (key == 'A' || key == vk::left) volumeStep(-0.01);
    if (key == 'D' || key == vk::right) volumeStep(0.01);
}

void objTitle::globalMousePressed(int button) {
    if (button != static_cast<int>(MouseButton::Left) || global.xbox != 0) return;
    // A press on the touch button switches touch on; it must not start the item under the cursor as well.
    const Input& in = input();
    if (instance_position(in.mouseRoomX, in.mouseRoomY, obj<object853>())) return;
    confirm();
}

void objTitle::step() {
    wait = std::max(0.0, wait - 1);
    ControlsGlobals& c = global;
    if (c.xbox == 1) {
        const double sx = leftthumb_x(), sy = leftthumb_y();
        if (latchPress(presstart, checkbutton(0, getid(11)) >= 1)) scrXboxMenuStart(*this);
        if (latchPress(pressup, sy > kStickPush)) scrXboxMenuUp(*this);
        if (latchPress(pressdown, sy < -kStickPush)) scrXboxMenuDown(*this);
        if (latchPress(pressleft, sx < -kStickPush)) scrXboxMenuLeft(*this);
        if (latchPress(pressright, sx > kStickPush)) scrXboxMenuRight(*this);
    }
    // The bound keys act as W, S, D and A do; where one of them is that letter, `wait` refuses the repeat.
    if (const int k = keyCode(c.upkey); k > 0 && keyboard_check_pressed(k)) up();
    if (const int k = keyCode(c.downkey); k > 0 && keyboard_check_pressed(k)) down();
    if (const int k = keyCode(c.rightkey); k > 0 && keyboard_check_pressed(k)) sideways();
    if (const int k = keyCode(c.leftkey); k > 0 && keyboard_check_pressed(k)) sideways();
    if (level == Main) alt[3] = uiText(UiText::Language) + languageName(currentLanguageCode());
    // volumeStep doesn't touch the labels, so the percentage is refreshed here.
    if (level == Volume)
        alt[0] = text(9) + std::to_string(static_cast<int>(std::lround(global.mvol * 100))) + "%";
}

void scrXboxMenuUp(objTitle& self) { self.up(); }
void scrXboxMenuDown(objTitle& self) { self.down(); }
void scrXboxMenuLeft(objTitle& self) { self.volumeStep(-0.01); }
void scrXboxMenuRight(objTitle& self) { self.volumeStep(0.01); }
void scrXboxMenuStart(objTitle& self) { self.confirm(); }

// The mask menu of a level's first room: a column of the 26 masks to choose from before the level starts.
// Choosing an unlocked mask starts the player's putting-on animation and records the choice in "mask.nfo";
// one frame after it opens the menu takes the room checkpoint, marked so that a reload after a death puts
// the recorded mask back on instead of opening the menu again.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objEffector;

// While a mask menu exists the player waits, the room controller takes no room-start checkpoint, keeps the
// level clock still and draws the menu in place of the street title.
struct objMaskMenu : vm::Instance {
    VM_CLASS(objMaskMenu, vm::Instance)
    double select = 0;  // the highlighted mask
    double masks = 26;  // entries: the frames of the menu's sprite
    std::vector<std::string> name, description;
    double on = 1;         // 1 while choosing, 0 once a mask is chosen
    double maskx = 0;      // slide of the strip, the name and the side band
    double masky = 0;      // screen y of the column's top
    double maskspeed = 8;  // the column's fall when closing
    double blacky = 32;    // half the height of each black bar
    double dir = 0;
    double wait = 0;  // frames until the keyboard moves the selection again
    PRESS_LATCHES
    VM_FIELDS(select, masks, name, description, on, maskx, masky, maskspeed, blacky, dir, wait, PRESS_LATCH_FIELDS)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMousePressed(int button) override;

    void up();
    void down();
    // Chooses the highlighted mask; `pointer` for the keyboard and pointer twin, which also records the mask
    // as used at once.
    void choose(bool pointer);
};

void scrXboxMaskMenuUp(objMaskMenu& self);
void scrXboxMaskMenuDown(objMaskMenu& self);
void scrXboxMaskMenuStart(objMaskMenu& self);

// Draws the menu while one exists, in the view's screen coordinates, and runs its opening and closing; the
// menu removes itself at the end of the closing.
void scrDrawMaskMenu(objEffector& self);

// The sprite of mask `i`'s putting-on animation.
vm::SpriteId maskSlipSprite(int i);

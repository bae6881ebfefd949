/*
 * Runs the mask menu in a small test room and checks opening, scrolling, locked masks, choosing
 * and the files left behind. The open() helper fills the globals, loads the room and returns the
 * menu, so the menu has already taken its starting selection when a test gets it. Input goes
 * through the virtual pad or keyboard, and frames are stepped by hand. Results are read from the
 * menu, the player, the shared globals and the save area.
 */
#include <string>

#include <nlohmann/json.hpp>

#include "combat/combat.hpp"
#include "core/room_controller.hpp"
#include "player/player.hpp"
#include "progression/mask_menu.hpp"
#include "progression/progress_files.hpp"
#include "tests/progression/menu_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class MaskMenu : public menu_test::MenuWorld {
protected:
    // A level's first room: the menu, the player and the room controller; masks 0, 2 and 25 unlocked.
    objMaskMenu* open(double worn = 7) {
        // The globals must be filled before load(), because the menu is created there: with worn =
        // 7, select is already 7 and maskindex back at 0 when open() returns. Mask 7 is unlocked
        // here as well, so the default start stands on a mask that can be chosen.
        global.masks.assign(26, 0.0);
        for (int m : {0, 2, 7, 25}) global.masks[m] = 1;
        global.maskindex = worn;
        global.maskon = 1;
        load("rmMaskTest", "size 640 480\nview 0 x 0 y 0 w 384 h 216\nat 100 200 objPlayerMouse\nat 0 0 objMaskMenu\n"
                           "at 0 0 objEffector\n");
        return one<objMaskMenu>();
    }
};

TEST_F(MaskMenu, OpensOnTheMaskWornBeforeWithNoMaskOn) {
    objMaskMenu* m = open(7);
    EXPECT_EQ(m->select, 7);
    EXPECT_EQ(global.maskindex, 0);
    EXPECT_EQ(global.maskon, 0);
    EXPECT_EQ(global.barehanded, 1);
    EXPECT_EQ(m->masks, 26);
    EXPECT_EQ(m->name[2], "Grell");
    EXPECT_EQ(m->name[3], global.localiz[194]) << "a locked mask shows the unavailable label";
    EXPECT_EQ(m->description[2], global.localiz[108]);
}

TEST_F(MaskMenu, ScrollingWrapsAndALockedMaskCannotBeChosen) {
    objMaskMenu* m = open(0);
    // With 26 entries, one step up from 0 wraps to 25, and one step down from 25 wraps to 0.
    push(+1);
    EXPECT_EQ(m->select, 25) << "up from the first";
    push(-1);
    EXPECT_EQ(m->select, 0) << "down from the last";
    push(-1);
    EXPECT_EQ(m->select, 1);
    tap(PadButton::A);
    EXPECT_EQ(m->on, 1) << "mask 1 is locked";
    EXPECT_FALSE(save().exists("mask.nfo"));
    // Holding the stick moves one entry only.
    w().input().setPadAxis(0, PadAxis::LeftY, 1);
    // The stick stays down for ten frames, yet select goes only from 1 to 2; it has to be let go
    // before it counts again.
    steps(10);
    w().input().setPadAxis(0, PadAxis::LeftY, 0);
    steps(1);
    EXPECT_EQ(m->select, 2);
}

TEST_F(MaskMenu, ChoosingStartsTheSlipRecordsTheMaskAndTheMenuLeaves) {
    objMaskMenu* m = open(2);
    // The id is kept because m can't be read once the menu has destroyed itself; exists() takes
    // the id instead.
    const Id menu = m->id;
    steps(30);  // fully open
    tap(PadButton::A);
    objPlayerMouse* p = one<objPlayerMouse>();
    EXPECT_EQ(m->on, 0);
    EXPECT_EQ(global.maskindex, 2);
    EXPECT_EQ(p->maskindex, 2);
    EXPECT_EQ(p->masksprite, sprTigerMask);
    EXPECT_EQ(*save().readText("mask.nfo"), "2") << "the digits alone, no line end";
    EXPECT_EQ(global.usedmask[2], 0) << "on the pad path the slip's end marks the mask used";
    tap(PadButton::A);
    EXPECT_EQ(*save().readText("mask.nfo"), "2") << "a second confirm does nothing";
    int frames = 0;
    // The limit of 400 frames turns a menu that never leaves into a failed check instead of an
    // endless loop.
    while (w().exists(menu) && frames < 400) {
        steps(1);
        ++frames;
    }
    EXPECT_FALSE(w().exists(menu)) << "the column falls, the strip retreats, the bars close, then it is gone";
    EXPECT_GT(frames, 21 + 16);
    steps(120);
    EXPECT_EQ(global.maskon, 1) << "the slip has ended and put the mask on";
    EXPECT_EQ(p->sprite_index, sprPWalkUnarmed);
    EXPECT_EQ(global.usedmask[2], 1);
}

// A weapon under the player's feet cannot cut the putting-on short: it is over before he may take one, so
// the mask goes on even when the pick-up is tried in every frame.
TEST_F(MaskMenu, ThePuttingOnEndsBeforeAWeaponCanBeTaken) {
    open(2);
    // The weapon is placed at the player's own position in the room text, 100, 200, so it is
    // within reach from the start.
    w().create<objSpecificWeapon>(100, 200)->image_index = 4;
    tap(PadButton::A);
    for (int f = 0; f < 60; ++f) {
        // Alternating the trigger gives a new press every second frame, 30 in all; holding it down
        // would be a single press.
        w().input().setPadAxis(0, PadAxis::TriggerLeft, f % 2 == 0 ? 1 : 0);
        steps(1);
    }
    w().input().setPadAxis(0, PadAxis::TriggerLeft, 0);
    steps(1);
    objPlayerMouse* p = one<objPlayerMouse>();
    EXPECT_EQ(global.maskon, 1);
    EXPECT_EQ(p->maskon, 1);
    EXPECT_EQ(count<objSpecificWeapon>(), 0) << "the weapon is taken once the mask is on";
}

TEST_F(MaskMenu, TheKeyboardTwinAlsoRecordsTheMaskAsUsed) {
    // SetUp turned the pad path on, so it is switched off before the room and its menu are
    // created.
    global.xbox = 0;
    open(25);
    key(vk::enter);
    EXPECT_EQ(global.usedmask[25], 1);
    // The first line of achievements.dat has one digit for each of the 26 masks, so mask 25 is the
    // last: 25 zeros, then a 1.
    EXPECT_EQ(save().readText("achievements.dat")->substr(0, 26), std::string(25, '0') + "1");
}

TEST_F(MaskMenu, OneFrameAfterOpeningTheCheckpointCarriesThePendingMask) {
    open(2);
    EXPECT_FALSE(save().exists("tempsave.sav"));
    steps(1);
    EXPECT_TRUE(save().exists("tempsave.sav"));
    EXPECT_EQ(global.maskload, 0);
    // The live maskload is already 0, while the saved copy must still hold 1. Clearing it before
    // the checkpoint is written would lose the mask on a reload.
    const auto g = nlohmann::json::parse(*save().readText("globals1.json"));
    EXPECT_EQ(g.at("maskload").get<double>(), 1) << "a reload of it puts the chosen mask on";
}

}  // namespace

// The mask menu in the game's own rooms: each level's first room opens with it when the title card hands
// over, it is answered on every input path, and a death's reload keeps the mask chosen.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/touch_controller.hpp"
#include "engine/input.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "progression/mask_menu.hpp"
#include "progression/progress_files.hpp"
#include "tests/support/test_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

enum class Path { Keyboard, Pointer, Pad, Touch };

class LevelMaskMenu : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
    }
    void TearDown() override {
        TestWorld::TearDown();
        resetGameState();
    }
    // A start as a player's game starts, to the title (which reads the progress of a new save area: mask 0
    // open), on the keyboard and mouse, with a pad plugged in, or with the title's touch button clicked.
    void boot(Path path) {
        startAsPlayer(path == Path::Pad     ? StartPath::Pad
                      : path == Path::Touch ? StartPath::Touch
                                            : StartPath::Keyboard);
    }
    // The chapter's title card hands over to its level; false when the level never came.
    bool toLevel(RoomId key, RoomId level) {
        global.sequence = key;
        global.level = level;
        w().room_goto(rmChapter);
        for (int f = 0; f < 600; ++f) {
            steps(1);
            if (w().room() == level) return true;
        }
        return false;
    }
    void holdFrame(const std::function<void(bool)>& set) {
        set(true);
        steps(1);
        set(false);
        steps(1);
    }
    // A finger on a touch control for a few frames, then lifted.
    void touch(double x, double y, int frames) {
        w().input().setFinger(0, true, x, y);
        steps(frames);
        w().input().setFinger(0, false, x, y);
        steps(2);
    }
    obj_mobile_buttons* touchButton(const std::string& name) {
        for (obj_mobile_buttons* b : w().all<obj_mobile_buttons>())
            if (b->button_name == name) return b;
        return nullptr;
    }
    // One entry down the column on the path, then the highlighted mask chosen.
    void downAndChoose(Path path) {
        Input& in = w().input();
        switch (path) {
            case Path::Keyboard:
                holdFrame([&](bool d) { in.setKey('S', d); });
                holdFrame([&](bool d) { in.setKey(vk::enter, d); });
                break;
            case Path::Pointer:
                // The pointer has no scroll of its own; the bound keys move the column on this path too.
                holdFrame([&](bool d) { in.setKey('S', d); });
                holdFrame([&](bool d) { in.setMouse(MouseButton::Left, d); });
                break;
            case Path::Pad:
                holdFrame([&](bool d) { in.setPadAxis(0, PadAxis::LeftY, d ? 1 : 0); });
                holdFrame([&](bool d) { in.setPadButton(0, PadButton::A, d); });
                break;
            case Path::Touch: {
                const TouchControlEntry stick = *defaultTouchLayout().find("stickl");
                touch(stick.xx, stick.yy + 16, 4);
                obj_mobile_buttons* shot = touchButton("shot");
                ASSERT_NE(shot, nullptr) << "the touch controls stand in the level";
                touch(shot->first_x, shot->first_y, 1);
                break;
            }
        }
    }
    void pressRestart(Path path) {
        Input& in = w().input();
        if (path == Path::Keyboard || path == Path::Pointer) holdFrame([&](bool d) { in.setKey('R', d); });
        else if (path == Path::Pad) holdFrame([&](bool d) { in.setPadButton(0, PadButton::Start, d); });
        else if (obj_mobile_buttons* pause = touchButton("pause")) touch(pause->first_x, pause->first_y, 1);
    }
};

struct Level {
    RoomId key, level;
};
const Level kLevels[] = {
    {rmSequence1, rmTrainstationEntrance}, {rmSequence2, rmApartment1Entrance}, {rmSequence3, rmApartment2Entrance},
    {rmSequence4, rmHouse1Downstairs},     {rmSequence10, rmSwatDownstairs},
};

TEST_F(LevelMaskMenu, EachLevelOpensWithTheMenuWhenItsTitleCardHandsOver) {
    for (const Level& l : kLevels) {
        const std::string name(assets().name(l.level));
        SCOPED_TRACE(name);
        make();
        resetGameState();
        boot(Path::Pad);
        global.maskindex = 3;  // worn in the tutorial
        global.maskon = 1;
        ASSERT_TRUE(toLevel(l.key, l.level));
        ASSERT_EQ(count<objMaskMenu>(), 1);
        EXPECT_EQ(one<objMaskMenu>()->select, 3) << "it opens on the mask worn before";
        EXPECT_EQ(global.maskon, 0) << "no mask on until one is chosen";
        EXPECT_EQ(global.maskindex, 0);
        objEffector* e = one<objEffector>();
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->leveltitle.empty()) << "the street title waits for the menu to close";
        steps(2);
        const auto g = nlohmann::json::parse(*save().readText("globals1.json"));
        EXPECT_EQ(g.at("maskload").get<double>(), 1) << "the checkpoint is the menu's";
        // The player waits while the menu is up.
        objPlayerMouse* p = one<objPlayerMouse>();
        ASSERT_NE(p, nullptr);
        const double x = p->x, y = p->y, time = global.time;
        w().input().setPadAxis(0, PadAxis::LeftX, 1);
        steps(30);
        w().input().setPadAxis(0, PadAxis::LeftX, 0);
        EXPECT_EQ(p->x, x);
        EXPECT_EQ(p->y, y);
        EXPECT_EQ(global.time, time) << "the level clock stands still";
        EXPECT_EQ(e->levelshow, 240);
    }
    // The later rooms of a level have none.
    for (RoomId r : {rmTrainstationDownstairs, rmAlley, rmApartment1Upstairs, rmApartment2Upstairs, rmHouse1Upstairs}) {
        w().room_goto(r);
        steps(1);
        EXPECT_EQ(count<objMaskMenu>(), 0) << assets().name(r);
    }
}

// Masks 5 and 6 open, the menu opening on 5: one entry down and a confirm choose mask 6, whose power is a
// knife in the hand.
TEST_F(LevelMaskMenu, EachInputPathChoosesAMaskThatIsWornWithItsPower) {
    for (Path path : {Path::Keyboard, Path::Pointer, Path::Pad, Path::Touch}) {
        SCOPED_TRACE(static_cast<int>(path));
        make();
        resetGameState();
        boot(path);
        global.masks[5] = global.masks[6] = 1;
        global.maskindex = 5;
        ASSERT_TRUE(toLevel(rmSequence2, rmApartment1Entrance));
        steps(6);  // the menu fully open
        downAndChoose(path);
        ASSERT_EQ(save().readText("mask.nfo").value.value_or(""), "6");
        EXPECT_EQ(global.maskindex, 6);
        objPlayerMouse* p = one<objPlayerMouse>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sprite_index, sprPMaskSlip);
        steps(40);
        EXPECT_EQ(global.maskon, 1);
        EXPECT_EQ(p->maskon, 1);
        EXPECT_EQ(p->sprite_index, sprPWalkKnife) << "the mask's power";
        steps(60);
        EXPECT_EQ(count<objMaskMenu>(), 0) << "the menu has gone";
        EXPECT_EQ(global.usedmask[6], 1);
    }
}

// A death reloads the menu's checkpoint: the menu does not open again and the mask recorded is put back on
// with its power, whether it was chosen in this level or before it (the menu still open at the death).
TEST_F(LevelMaskMenu, ADeathsReloadKeepsTheMask) {
    for (const bool chosenHere : {true, false}) {
        for (Path path : {Path::Keyboard, Path::Pad, Path::Touch}) {
            SCOPED_TRACE(std::string(chosenHere ? "chosen here" : "chosen before") + " " +
                         std::to_string(static_cast<int>(path)));
            make();
            resetGameState();
            boot(path);
            global.masks[5] = global.masks[6] = 1;
            global.maskindex = 5;
            if (!chosenHere) ASSERT_TRUE(save().writeText("mask.nfo", "6"));
            ASSERT_TRUE(toLevel(rmSequence2, rmApartment1Entrance));
            steps(6);
            if (chosenHere) {
                downAndChoose(path);
                steps(120);
            }
            objEnemy* killer = one<objEnemy>();
            ASSERT_NE(killer, nullptr);
            scrPlayerDieMelee(*killer);
            steps(2);
            ASSERT_EQ(count<objPlayerMouse>(), 0);
            pressRestart(path);
            for (int f = 0; f < 120 && !one<objPlayerMouse>(); ++f) steps(1);
            steps(2);
            objPlayerMouse* p = one<objPlayerMouse>();
            ASSERT_NE(p, nullptr) << "the checkpoint is back";
            EXPECT_EQ(count<objMaskMenu>(), 0);
            EXPECT_EQ(global.maskon, 1);
            EXPECT_EQ(global.maskindex, 6);
            EXPECT_EQ(p->maskon, 1);
            EXPECT_EQ(p->sprite_index, sprPWalkKnife);
        }
    }
}

}  // namespace

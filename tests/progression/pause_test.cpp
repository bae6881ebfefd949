/*
 * Drives the pause menu from a small level room and checks its selection rules, its four items and
 * the ways to reach them by pad, keyboard and touch. The pause() helper loads the level, pauses it
 * with the Back button and sets whether a letter is held and a scene runs, which decide what can
 * be chosen. Tests then step frames until the bars, slides or fades they depend on are done, and
 * look at the menu's fields or at the current room. Item numbers run from 0 for Resume, through
 * Puzzle and Restart, to 3 for Quit.
 */
#include <string>

#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "player/player.hpp"
#include "progression/pause.hpp"
#include "progression/puzzle.hpp"
#include "tests/progression/menu_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// Every call of pause() loads a fresh level room, so a test can pause several times but must use
// the pointer from the latest call.
class Pause : public menu_test::MenuWorld {
protected:
    // A level room with the player, paused from the pad once its fade-in is complete.
    objPause* pause(bool letter = true, bool scene = false) {
        global.letter.assign(16, 0.0);
        if (letter) global.letter[5] = 1;
        level = load("rmPauseTestLevel", "size 640 480\nat 100 200 objPlayerMouse\nat 0 0 objEffector\n");
        one<objEffector>()->amount = 180;
        tap(PadButton::Back);
        global.perehod = scene ? 1 : 0;
        // The menu already exists here, so its test flag is set directly: 0 with a letter, 1
        // without. A null result means that the tap opened no pause menu.
        if (objPause* p = one<objPause>()) {
            p->test = letter ? 0 : 1;
            return p;
        }
        return nullptr;
    }
    // Frames until the room changes, at most `limit`.
    int untilRoomChange(int limit) {
        // The starting room is noted before the first step. Frames count from 1, which leaves 0
        // free to mean that the room did not change within the limit.
        const RoomId at = w().room();
        for (int n = 1; n <= limit; ++n) {
            steps(1);
            if (w().room() != at) return n;
        }
        return 0;
    }
    // Set by pause(); it has no useful value before the first call.
    RoomId level;
};

TEST_F(Pause, ThePadsBackButtonPausesTheRoomAsItStands) {
    objPause* p = pause();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w().room(), rmPause);
    EXPECT_EQ(global.lastroom, level);
    EXPECT_EQ(p->choice[0], global.localiz[133]);
    EXPECT_EQ(p->choice[3], global.localiz[136]);
}

TEST_F(Pause, UnavailableItemsAreSteppedOver) {
    struct Case {
        const char* what;
        bool letter, scene;
        // Both lists end on 0, so the pushes up start from Resume again. With no letter, item 1 is
        // stepped over: down gives 2, 3, 0 and up gives 3, 2, 0.
        std::vector<double> downs, ups;  // the selection after each push from Resume
    } cases[] = {
        {"all four", true, false, {1, 2, 3, 0}, {3, 2, 1, 0}},
        {"no letter", false, false, {2, 3, 0}, {3, 2, 0}},
        {"a scene runs", true, true, {1, 3, 0}, {3, 1, 0}},
        {"neither", false, true, {3, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        objPause* p = pause(c.letter, c.scene);
        ASSERT_NE(p, nullptr);
        for (double s : c.downs) {
            push(-1);
            EXPECT_EQ(p->select, s) << c.what << " (down)";
        }
        for (double s : c.ups) {
            push(+1);
            EXPECT_EQ(p->select, s) << c.what << " (up)";
        }
    }
}

TEST_F(Pause, ResumeClosesOnlyOnceTheBarsAreOpenAndGoesBack) {
    objPause* p = pause();
    // This tap comes right after pausing and must be ignored; the same tap works 20 frames later.
    tap(PadButton::A);
    EXPECT_EQ(p->on, 1) << "the bars are still opening";
    EXPECT_EQ(global.paused, 1);
    steps(20);
    tap(PadButton::A);
    EXPECT_EQ(p->on, 0);
    EXPECT_GT(untilRoomChange(40), 0);
    EXPECT_EQ(w().room(), level);
    EXPECT_EQ(count<objPlayerMouse>(), 1) << "the room was kept";
    EXPECT_FALSE(save().exists("pause.bmp"));
}

TEST_F(Pause, TheKeyboardAndTouchReachTheSameItems) {
    objPause* p = pause();
    steps(20);
    // The down arrow moves to item 1 and the up arrow returns to Resume, so Escape is tried from
    // the first item.
    key(vk::down);
    EXPECT_EQ(p->select, 1) << "arrow keys move";
    key(vk::up);
    key(vk::escape);
    EXPECT_EQ(p->on, 0) << "Escape is Back";
    p = pause();
    steps(20);
    global.mobile_touch_leftthumb_y = 1;  // the touch stick pushed down (its y grows downward)
    steps(1);
    global.mobile_touch_leftthumb_y = 0;
    steps(1);
    EXPECT_EQ(p->select, 1);
    global.mobile_touch_grab = 1;  // the touch grab button is Back
    steps(1);
    global.mobile_touch_grab = 0;
    EXPECT_EQ(p->on, 0);
}

TEST_F(Pause, PuzzleOpensTheLetterPuzzleAndLeavingItBringsTheMenuBack) {
    objPause* p = pause();
    steps(20);
    push(-1);
    global.mobile_touch_shot = 1;  // the touch fire button confirms
    steps(1);
    global.mobile_touch_shot = 0;
    EXPECT_EQ(p->on, 2);
    steps(30);
    ASSERT_EQ(count<objPuzzle>(), 1);
    tap(PadButton::A);
    EXPECT_EQ(p->on, 2) << "while the puzzle runs the menu takes no confirm";
    // Back goes to the puzzle and not to the menu below it: on returns to 1, the open menu, and
    // not to 0, which would mean that it is closing.
    tap(PadButton::Back);
    steps(60);
    EXPECT_EQ(count<objPuzzle>(), 0);
    EXPECT_EQ(count<objLetterSocket>(), 0);
    EXPECT_EQ(p->on, 1);
    EXPECT_EQ(p->state, 0);
}

TEST_F(Pause, RestartLoadsTheLevelRestartUnlessASceneRuns) {
    load("rmPauseTestLevel", "size 640 480\nat 100 200 objPlayerMouse\nat 0 0 objEffector\n");
    // Restart loads this snapshot, so it has to be written before the menu is used. The test
    // relies on both loads of rmPauseTestLevel giving the same room id, since level comes from the
    // later one.
    custom_game_save("restart.dat");
    steps(6);
    for (bool scene : {true, false}) {
        objPause* p = pause(true, scene);
        steps(20);
        // Two pushes down reach Restart, 0 to 1 to 2, when no scene runs. During a scene item 2 is
        // stepped over, so they go 0 to 1 to 3.
        push(-1);
        push(-1);
        if (scene) {
            EXPECT_EQ(p->select, 3);
            continue;
        }
        EXPECT_EQ(p->select, 2);
        tap(PadButton::A);
        steps(10);
        EXPECT_EQ(w().room(), level) << "the level starts again from its snapshot";
    }
}

TEST_F(Pause, QuitFadesFor36FramesAndRestartsTheRun) {
    objPause* p = pause();
    steps(20);
    push(+1);
    EXPECT_EQ(p->select, 3);
    tap(PadButton::A);
    EXPECT_EQ(p->fade, 1);
    int frames = 0;
    // The tap has already spent a frame after the press, so the loop counts about one fewer than
    // the 36 of the fade; the tolerance accepts 33 to 37.
    while (w().room() == rmPause && frames < 60) {
        steps(1);
        ++frames;
    }
    EXPECT_NE(w().room(), rmPause) << "the run restarted";
    EXPECT_NEAR(frames, 35, 2);
}

TEST_F(Pause, WithTheTouchControlsOnATapOnAnItemChoosesIt) {
    struct Case {
        const char* what;
        bool letter, scene;
        int item;
        double select;  // the selection after the tap: an item that cannot be chosen leaves Resume
        bool quits;
    } cases[] = {
        {"Quit", true, false, objPause::Quit, objPause::Quit, true},
        {"Puzzle", true, false, objPause::Puzzle, objPause::Puzzle, false},
        {"Puzzle with no letter", false, false, objPause::Puzzle, objPause::Resume, false},
        {"Restart during a scene", true, true, objPause::Restart, objPause::Resume, false},
    };
    // Each case pauses anew, so the fade begun by the Quit case is dropped when the next room
    // loads, long before it could restart the run.
    for (const Case& c : cases) {
        objPause* p = pause(c.letter, c.scene);
        ASSERT_NE(p, nullptr);
        w().create<obj_mobile_buttons>(13, 13);  // the touch controls are up in the pause room too
        steps(25);  // the items slide in
        // Each item's row, in the GUI that the touch controls lay over the screen.
        const double gx = kTouchGuiWidth / 2, gy = kTouchGuiHeight * (0.5 + c.item / 12.0);
        // Rows lie a twelfth of the GUI's height apart, starting at the middle: Puzzle, item 1, is
        // tapped at 0.5 + 1/12, about 0.583 of the height, and Quit, item 3, at 0.75.
        w().input().setFinger(0, true, gx, gy);
        steps(1);
        w().input().setFinger(0, false, gx, gy);
        steps(1);
        EXPECT_EQ(p->select, c.select) << c.what;
        EXPECT_EQ(p->fade == 1, c.quits) << c.what;
        EXPECT_EQ(p->state == 1, c.select == objPause::Puzzle) << c.what << ": the puzzle opens";
    }
}

TEST_F(Pause, ATapOnResumeGoesBackToTheGame) {
    objPause* p = pause();
    ASSERT_NE(p, nullptr);
    w().create<obj_mobile_buttons>(13, 13);
    steps(25);
    // Resume is item 0, so its row is exactly at half the height.
    w().input().setFinger(0, true, kTouchGuiWidth / 2, kTouchGuiHeight / 2);
    steps(1);
    w().input().setFinger(0, false, kTouchGuiWidth / 2, kTouchGuiHeight / 2);
    // No step follows the finger's release, so the first frame counted here is the one that sees
    // it lifted.
    EXPECT_GT(untilRoomChange(60), 0);
    EXPECT_EQ(w().room(), level);
}

}  // namespace

/*
 * Drives the launch sequence and the title menu frame by frame on a null backend, so that rooms,
 * sounds, music and save markers can be checked to the exact frame. Startup resets the settings,
 * the store platform, the keyboard lights and the music before each test; Title builds on it by
 * reaching the menu through the skip marker. Tests set keys, pads, globals or marker files and
 * then step, since input takes effect when a step runs. Many check files as well as globals,
 * because the save is what a later launch reads.
 */
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "core/startup.hpp"
#include "core/store_platform.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "engine/backend.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "progression/progress_files.hpp"
#include "tests/support/test_world.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Startup : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Each assignment resets just one base part of global, so what the world's own setup put
        // in the rest is kept.
        static_cast<ControlsGlobals&>(global) = {};
        static_cast<StoreGlobals&>(global) = {};
        static_cast<TextGlobals&>(global) = {};
        // Full volume is the starting point of the volume tests: the 100 in the expected
        // volume.dat comes from svol here.
        global.mvol = global.svol = 1;
        store_platform() = {};
        keyboard_lights() = {};
        sxeasy_init();
    }
    // Steps until the room is `r`; the frames that took, or -1 past `limit`.
    int until(RoomId r, int limit = 1000) {
        // The room is tested before stepping, so 0 means it was already reached and the result
        // equals the steps taken. A wait that fails has run limit + 1 steps.
        for (int n = 0; n <= limit; ++n) {
            if (w().room() == r && !w().changePending()) return n;
            steps(1);
        }
        return -1;
    }
    // Takes two frames, one with the key down and one with it up, so the next call is seen as a
    // new press. Tests that count frames must add these two.
    void key(int code) {
        w().input().setKey(code, true);
        steps(1);
        w().input().setKey(code, false);
        steps(1);
    }
    objTitle* title() { return one<objTitle>(); }
    NullAudio& audio() { return static_cast<NullAudio&>(w().backend().audio()); }
    int played(SoundId s) {
        int n = 0;
        for (const auto& p : audio().played()) n += p.sound == s;
        return n;
    }
    // Gives the frame on which s was first played, or 0 if it was not. Subtracting a later start
    // frame from 0 wraps round to a huge unsigned number, so a missing sound fails the timeline
    // checks.
    std::uint64_t playedAt(SoundId s) {
        for (const auto& p : audio().played())
            if (p.sound == s) return p.frame;
        return 0;
    }
};

TEST_F(Startup, FirstLaunchShowsBothSplashesThenTheTitleThenANewGame) {
    w().start();
    EXPECT_EQ(until(rmOrvandelSplash, 2), 0) << "the store room hands over at once";
    const std::uint64_t publisher = w().frame();
    EXPECT_TRUE(save().exists("skip"));
    EXPECT_TRUE(sxeasy_current().empty()) << "no music during the splashes";
    // 110 frames of the logo, then 18 of fading out; the room changes on the frame the fade reaches black.
    ASSERT_EQ(until(rmQuarrineSplash), 128);
    const std::uint64_t maker = w().frame();
    EXPECT_EQ(maker - publisher, 128u);
    EXPECT_TRUE(sxeasy_current().empty());
    const objSplash* s = one<objSplash>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(until(rmMenu), 184);
    EXPECT_EQ(sxeasy_current(), "Trotvale.mp3") << "the menu music starts as the maker splash ends";
    // The sounds of the maker splash on the frames of its timeline (frame 1 is the first in the room).
    EXPECT_EQ(playedAt(sndSplashFace) - maker, 16u);
    EXPECT_EQ(playedAt(sndSplashAmmo) - maker, 16u);
    EXPECT_EQ(playedAt(sndSplashWave) - maker, 45u);
    EXPECT_EQ(playedAt(sndSplashLogo) - maker, 51u);
    EXPECT_EQ(playedAt(sndNoise) - maker, 164u);
    EXPECT_EQ(global.maskon, 0) << "the room code takes the mask off after the title is made";

    ASSERT_NE(title(), nullptr);
    steps(20);
    EXPECT_EQ(title()->select, 0);
    key(vk::enter);
    EXPECT_EQ(title()->fade, 1);
    // key() ran the frame of the press and one more; the fade-out takes 36 frames from the press.
    EXPECT_EQ(2 + until(rmTutorial, 60), 36);
    EXPECT_EQ(sxeasy_current(), "Nokturo.mp3");
}

TEST_F(Startup, SkipGoesStraightToTheTitleWithItsMusic) {
    save().touch("skip");
    w().start();
    EXPECT_EQ(until(rmMenu, 3), 0);
    EXPECT_EQ(sxeasy_current(), "Trotvale.mp3");
    EXPECT_EQ(played(sndSplashFace), 0);
}

TEST_F(Startup, RunRestartFromALevelReachesTheTitle) {
    // Without the marker the restart would go through both splashes, 128 + 184 frames, far past
    // the 60 allowed below.
    save().touch("skip");
    load("rmRestartLevel", "size 320 240\nat 0 0 objEffector\n");
    objEffector* fx = one<objEffector>();
    ASSERT_NE(fx, nullptr);
    steps(40);
    fx->restart = 1;
    fx->fade = 1;
    EXPECT_GE(until(rmMenu, 60), 0);
    EXPECT_NE(title(), nullptr);
    EXPECT_EQ(sxeasy_current(), "Trotvale.mp3");
}

TEST_F(Startup, StoreMarkers) {
    struct Case {
        bool on, off;
        bool bound, inited;
        double steamon;
    };
    // steamoff wins over steamon without undoing the binding: with both present the library is
    // bound and initialised, yet global.steamon stays 0 and the achievement is not recorded.
    for (const Case& c : {Case{false, false, false, false, 0}, Case{true, false, true, true, 1},
                          Case{false, true, false, false, 0}, Case{true, true, true, true, 0}}) {
        make();
        // Markers are files in the save, so they are removed by hand lest one case inherit those
        // of the case before.
        for (const char* m : {"steamon", "steamoff", "skip"}) save().remove(m);
        store_platform() = {};
        global.steamon = 0;
        if (c.on) save().touch("steamon");
        if (c.off) save().touch("steamoff");
        w().start();
        EXPECT_EQ(store_platform().bound, c.bound);
        EXPECT_EQ(store_platform().count("SteamInit"), c.inited ? 1 : 0);
        EXPECT_EQ(global.steamon, c.steamon);
        SteamSetAchievement("ACH_THE_END");
        EXPECT_EQ(store_platform().achievements.size(), c.steamon == 1 ? 1u : 0u);
    }
}

TEST_F(Startup, PortRuleForSmallDisplays) {
    load("rmPortA", "size 640 480\nview 0 x 0 y 0 w 640 h 360 port 0 0 1280 720\n");
    // 1199 and 1200 sit on either side of the limit. Taking the narrow width first also shows that
    // the second call brings the layout's own sizes back.
    for (int width : {1199, 1200}) {
        applyPortRule(width);
        w().room_goto(rmQuarrineSplash);
        steps(1);
        const View v = w().views()[0];
        if (width == 1199) {
            EXPECT_EQ(v.w, 199);
            EXPECT_EQ(v.h, 127);
            EXPECT_EQ(v.portW, 900);
            EXPECT_EQ(v.portH, 576);
        } else {
            EXPECT_EQ(v.w, 200) << "the room layout's view stays";
            EXPECT_EQ(v.portW, 1280);
        }
        w().room_goto(rmBikeEnding);
        steps(1);
        if (width == 1199) {
            EXPECT_EQ(w().views()[0].h, 139);
            EXPECT_EQ(w().views()[1].y, 140);
            EXPECT_EQ(w().views()[1].portY, 315);
        }
    }
    applyPortRule(1920);
}

// ---- the title menu

class Title : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        save().touch("skip");
        w().start();
        until(rmMenu, 3);
        steps(20);
        ASSERT_NE(title(), nullptr);
        ASSERT_EQ(global.xbox, 0) << "with nothing connected the keyboard path is live";
    }
    void press(int code) {
        w().input().setKey(code, true);
        steps(1);
        w().input().setKey(code, false);
        steps(4);
    }
    // Walks the cursor down, wrapping at the end, then confirms. The item must be one the cursor
    // can stop on, or the loop does not end: item 1 of the display page is ruled out while
    // global.surfaces is 1.
    void pick(int item) {
        while (title()->select != item) press(vk::down);
        press(vk::enter);
    }
};

// The main page has items 0 to 4, so up from 0 wraps to 4. On the display page, with item 1
// disabled, down goes from 0 to 2, up goes back to 0, and up again wraps to 3.
TEST_F(Title, CursorWrapsAndSkipsTheDisabledItem) {
    press(vk::up);
    EXPECT_EQ(title()->select, 4);
    press(vk::down);
    EXPECT_EQ(title()->select, 0);
    pick(2);  // options
    ASSERT_EQ(title()->level, objTitle::Options);
    pick(3);  // display
    ASSERT_EQ(title()->level, objTitle::Display);
    global.surfaces = 1;
    press(vk::down);
    EXPECT_EQ(title()->select, 2) << "clear blood is passed over while the surfaces are on";
    press(vk::up);
    EXPECT_EQ(title()->select, 0);
    press(vk::up);
    EXPECT_EQ(title()->select, 3);
}

TEST_F(Title, VolumeStepsAndItsFile) {
    pick(2);
    pick(2);
    ASSERT_EQ(title()->level, objTitle::Volume);
    // Held, the right arrow raises the volume one step every second frame.
    global.mvol = 0.5;
    w().input().setKey(vk::right, true);
    // 60 frames at one step per two frames are 30 steps of 0.01, so 0.5 becomes 0.8.
    steps(60);
    w().input().setKey(vk::right, false);
    steps(3);
    EXPECT_NEAR(global.mvol, 0.8, 1e-9) << "30 steps a second";
    EXPECT_EQ(title()->alt[0], global.localiz[9] + "80%");
    global.mvol = 1;
    press(vk::right);
    EXPECT_EQ(global.mvol, 1) << "never above 100 %";
    // Escape keeps the file as it was; the back item stores it.
    press(vk::escape);
    EXPECT_FALSE(save().exists("volume.dat"));
    pick(2);
    // 0.57 * 100 comes out just under 57 in a double, so the file shows 57 only if the value is
    // rounded and not cut off.
    global.mvol = 0.57;
    pick(1);
    EXPECT_EQ(*save().readText("volume.dat"), "57\n100");
    EXPECT_EQ(title()->level, objTitle::Options);
}

// Unlike a held arrow key, a held stick gives a single step of 0.01 for all 60 frames; it has to
// return to the centre before it counts again.
TEST_F(Title, PadStickStepsOncePerPush) {
    pick(2);
    pick(2);
    global.mvol = 0.5;
    w().input().pads[0].connected = true;
    w().input().pads[0].axes[static_cast<int>(PadAxis::LeftX)] = 1;
    steps(60);  // the touch controller keeps the pad path on
    EXPECT_NEAR(global.mvol, 0.51, 1e-9);
    w().input().pads[0].axes[static_cast<int>(PadAxis::LeftX)] = 0;
    steps(2);
    w().input().pads[0].axes[static_cast<int>(PadAxis::LeftX)] = 1;
    steps(2);
    EXPECT_NEAR(global.mvol, 0.52, 1e-9);
}

TEST_F(Title, DisplayToggles) {
    pick(2);
    pick(3);
    global.surfaces = 0;
    global.blood = 0;
    // These markers mean off: the file exists while the option's global is 0, and turning the
    // option on removes it.
    save().touch("surfaces");
    save().touch("blood");
    // The globals were changed without going through the menu, so its labels are rebuilt by hand.
    title()->setLabels();
    title()->select = 0;
    press(vk::enter);
    EXPECT_EQ(global.surfaces, 1);
    EXPECT_EQ(global.blood, 1) << "the surfaces on turn clear blood off";
    EXPECT_FALSE(save().exists("surfaces"));
    EXPECT_FALSE(save().exists("blood"));
    press(vk::enter);
    EXPECT_EQ(global.surfaces, 0);
    EXPECT_TRUE(save().exists("surfaces"));
    EXPECT_TRUE(save().exists("blood"));
    // The lighting: bound once, then only switched.
    title()->select = 2;
    press(vk::enter);
    EXPECT_EQ(global.alienware, 1);
    EXPECT_EQ(keyboard_lights().count("AlienInitialize"), 1);
    EXPECT_EQ(keyboard_lights().count("AlienRotatePink"), 1);
    // Off and on again: the second switch-on must not initialise the library a second time.
    press(vk::enter);
    press(vk::enter);
    EXPECT_EQ(keyboard_lights().count("AlienInitialize"), 1);
    EXPECT_FALSE(save().exists("alienware")) << "the switch writes no marker";
}

TEST_F(Title, LanguageItemSwitchesTheTexts) {
    ASSERT_EQ(global.localiz.size(), kInterfaceTexts);
    EXPECT_EQ(title()->alt[0], "START GAME");
    pick(3);
    EXPECT_EQ(global.current_lang, 1);
    EXPECT_EQ(*save().readText("lang.meow"), "1");
    EXPECT_EQ(title()->alt[0], global.localiz[0]);
    EXPECT_NE(title()->alt[0], "START GAME");
    EXPECT_EQ(title()->alt[3], "Язык : Русский");  // the item itself reads in the chosen language
    EXPECT_EQ(title()->select, 3);
    press(vk::enter);
    EXPECT_EQ(global.current_lang, 0);
    EXPECT_EQ(title()->alt[0], "START GAME");
    EXPECT_EQ(title()->alt[3], "Language : English");
}

// Escape removes the skip marker, so the next launch shows the splashes again, puts the cursor on
// item 4 and starts the fade that ends in the credits.
TEST_F(Title, EscapeOnTheMainPageLeavesThroughTheCredits) {
    press(vk::escape);
    EXPECT_FALSE(save().exists("skip"));
    EXPECT_EQ(title()->select, 4);
    EXPECT_EQ(title()->fade, 1);
    press(vk::up);
    EXPECT_EQ(title()->select, 4) << "cursor moves are refused once the fade runs";
    EXPECT_GE(until(rmBandCredits, 40), 0);
}

TEST_F(Title, ChaptersItemAndOpenChapters) {
    global.levels.assign(22, 1.0);
    scrSaveUnlocked();
    // Entering the room again makes a new title, which builds its labels with the chapters
    // unlocked.
    w().room_goto(rmMenu);
    steps(2);
    global.xbox = 0;
    EXPECT_EQ(title()->alt[1], global.localiz[6]);
    pick(1);
    EXPECT_GE(until(rmLevelSelect, 40), 0);
}

TEST_F(Title, MissingSurfaceShowsTheMessageAndInputStillWorks) {
    surface_free(global.surf1);
    global.surf1 = -1;
    steps(2);
    EXPECT_TRUE(surface_exists(global.surf1)) << "made again in the next frame";
    press(vk::down);
    EXPECT_EQ(title()->select, 1);
}

}  // namespace

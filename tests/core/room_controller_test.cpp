/*
 * Runs the room controllers, objEffector and objEffectorInstant, through small rooms laid out as
 * text and checks what they do to the room, the save files, the music and the globals. Most tests
 * call start() for a new world with an empty save area, set the controller's fields or the input
 * by hand, step a counted number of frames and look at the result. The fade amount ties much of it
 * together: 0 is black, 180 is clear, and pausing and leaving a room both depend on it.
 * streetTitle and washColours are tested without a world, and the last test reads back a drawn
 * picture.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "enemies/enemies.hpp"
#include "player/player.hpp"
#include "progression/mask_menu.hpp"
#include "tests/support/sdl_support.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// A player with nothing added to objPlayer. Lookups by the base type find it, while code that asks
// for objPlayerMouse does not, which the aim test relies on.
struct objRcHero : objPlayer {
    VM_CLASS(objRcHero, objPlayer)
};
// Registering the type lets a layout string place it by name.
VM_REGISTER(objRcHero)

struct objRcGuard : objEnemy {
    VM_CLASS(objRcGuard, objEnemy)
};
VM_REGISTER(objRcGuard)

struct objRcTarget : Instance {
    VM_CLASS(objRcTarget, Instance)
};
VM_REGISTER(objRcTarget)

// A hero and a guard under a gameplay controller: the controller's room start takes a checkpoint.
const char* kLevel = "size 640 480\nat 100 100 objRcHero\nat 300 300 objRcGuard\nat 0 0 objEffector\n";
// Holds no enemy, so the arena counts as cleared unless a test creates a guard itself.
const char* kArena = "size 640 480\nat 100 100 objRcHero\nat 0 0 objEffectorInstant\n";
const char* kElsewhere = "size 320 240\n";

void resetGlobals() { resetGameState(); }

class RoomController : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resetGlobals();
    }
    // A new world with an empty save area.
    void fresh() {
        // The world comes first because save() belongs to it. The folder is then emptied so that a
        // tempsave.sav or pause.bmp from an earlier table row can't satisfy, or spoil, a check on
        // whether the file exists.
        make();
        std::filesystem::remove_all(save().root());
        std::filesystem::create_directories(save().root());
    }
    // A new world in the level room (or another layout), with a second room to go to.
    void start(const char* layout = kLevel) {
        // Sets level and elsewhere anew, so both ids belong to the current world. The second room
        // is only defined; a test enters it through the controller's nextroom. Pointers to
        // instances taken before this call must not be used after it.
        fresh();
        level = load("rmRcLevel", layout);
        elsewhere = w().defineRoom("rmRcElsewhere", kElsewhere);
    }
    objEffector* fx() { return one<objEffector>(); }
    // Steps until the room changes; the number of the step that changed it, or 0.
    int stepsUntilRoomChange(int limit) {
        // Compares with the room it began in, so a restart of the same room does not count as a
        // change. If the limit runs out the result is 0, which matches no expected count.
        const RoomId at = w().room();
        for (int n = 1; n <= limit; ++n) {
            steps(1);
            if (w().room() != at) return n;
        }
        return 0;
    }
    // The key is down for exactly one step. Its release is set after that step, so the game sees
    // it only when the test steps again.
    void press(int key) {
        w().input().setKey(key, true);
        steps(1);
        w().input().setKey(key, false);
    }

    RoomId level, elsewhere;
};

TEST_F(RoomController, FadeOutActsOneStepAfterReachingBlack) {
    struct Case {
        const char* layout;
        double amount;
        int actsIn;
    };
    // The amount falls by 10 a step, and the step that finds it at 0 or below acts. From 180,
    // eighteen steps reach exactly 0 and the nineteenth changes the room; from 5, one step gives
    // -5 and the second acts.
    const Case cases[] = {
        {kLevel, 75, 9},   // 65, 55 ... -5 in eight steps
        {kLevel, 180, 19},
        {kLevel, 5, 2},
        {kArena, 75, 9},   // the arena fades in its draw, on the same count
        {kArena, 180, 19},
    };
    for (const Case& c : cases) {
        start(c.layout);
        objEffector* e = fx();
        e->amount = c.amount;
        e->fade = 1;
        e->next = 1;
        e->nextroom = elsewhere;
        EXPECT_EQ(stepsUntilRoomChange(40), c.actsIn) << c.layout << " from " << c.amount;
        EXPECT_EQ(w().room(), elsewhere);
    }
}

TEST_F(RoomController, FadeInClearsInThirtySixSteps) {
    start();
    // The fade-in adds 5 a step: 35 steps make 175 and the 36th makes 180. The further steps check
    // that the amount stops there.
    steps(35);
    EXPECT_EQ(fx()->amount, 175);
    steps(5);
    EXPECT_EQ(fx()->amount, 180);
}

TEST_F(RoomController, EndOfFadeRestartsGoesOnOrReloads) {
    enum class Then { RunRestart, NextRoom, Reload, RoomRestart };
    struct Case {
        const char* what;
        double restart, next;
        bool checkpoint;
        Then then;
    };
    const Case cases[] = {
        {"restart wins over next", 1, 1, true, Then::RunRestart},
        {"restart alone", 1, 0, true, Then::RunRestart},
        {"next alone", 0, 1, true, Then::NextRoom},
        {"neither: the death reload", 0, 0, true, Then::Reload},
        {"neither, and no checkpoint yet", 0, 0, false, Then::RoomRestart},
    };
    for (const Case& c : cases) {
        start();
        steps(5);  // the checkpoint's instances are written four frames after it is taken
        // Without this file the controller has nothing to load and has to lay out the room again
        // instead.
        if (!c.checkpoint) save().remove("tempsave.sav");
        // The dead guard and the moved hero mark the room as played in. Seeing the guard back and
        // the hero at x 100 shows that the room was really restored or laid out afresh.
        one<objRcGuard>()->instance_destroy();
        one<objRcHero>()->x = 200;
        save().touch("restartmusic");
        sxeasy_play("Track.mp3");
        objEffector* e = fx();
        e->restart = c.restart;
        e->next = c.next;
        e->nextroom = elsewhere;
        e->amount = 0;
        e->fade = 1;
        // The amount is already 0, so the first step acts. The second gives the room that comes up
        // a step of its own, in which a reload finishes and clears global.loaded.
        steps(2);
        switch (c.then) {
            case Then::RunRestart:
                EXPECT_EQ(w().room(), w().room_next(RoomId{0})) << c.what << ": the start-up rooms again";
                EXPECT_TRUE(sxeasy_current().empty()) << c.what;
                EXPECT_FALSE(save().exists("restartmusic")) << c.what;
                break;
            case Then::NextRoom:
                EXPECT_EQ(w().room(), elsewhere) << c.what;
                EXPECT_FALSE(save().exists("restartmusic")) << c.what;
                break;
            case Then::Reload:
                EXPECT_EQ(w().room(), level) << c.what;
                EXPECT_EQ(count<objRcGuard>(), 1) << c.what << ": the guard killed after the checkpoint is back";
                EXPECT_EQ(one<objRcHero>()->x, 100) << c.what;
                EXPECT_EQ(global.loaded, 0) << c.what << ": the post-load block ran";
                // The marker outlives a death reload, so that the track can play on across it,
                // while a restart of the run or a move to the next room removes it.
                EXPECT_TRUE(save().exists("restartmusic")) << c.what;
                break;
            case Then::RoomRestart:
                EXPECT_EQ(w().room(), level) << c.what;
                EXPECT_EQ(count<objRcGuard>(), 1) << c.what;
                EXPECT_EQ(one<objRcHero>()->x, 100) << c.what;
                break;
        }
    }
}

// After a death sends the player back to the checkpoint, the next floor he reaches takes its own: a death
// there must not send him back to the floor before, with its men alive again.
TEST_F(RoomController, AFloorReachedAfterAReloadTakesItsCheckpoint) {
    start();
    const RoomId upstairs = w().defineRoom("rmRcUpstairs", kLevel);
    steps(5);
    // With neither restart nor next set, the end of the fade is the death reload.
    fx()->amount = 0;
    fx()->fade = 1;  // the death reload
    steps(4);
    ASSERT_EQ(w().room(), level);
    ASSERT_EQ(global.loaded, 0) << "the reload ran";
    // The file from the first floor is removed so that finding one at the end proves the second
    // floor wrote its own.
    save().remove("tempsave.sav");
    w().room_goto(upstairs);
    steps(5);
    ASSERT_EQ(w().room(), upstairs);
    EXPECT_TRUE(save().exists("tempsave.sav"));
}

TEST_F(RoomController, NewSongSwitchesTheMusicOnTheWayOut) {
    start();
    sxeasy_play("Old.mp3");
    objEffector* e = fx();
    e->amount = 0;
    e->fade = e->next = e->newsong = 1;
    e->song = "New.mp3";
    e->nextroom = elsewhere;
    // One step is enough from an amount of 0, and the new song must be current on the same step
    // that changes the room.
    steps(1);
    EXPECT_EQ(w().room(), elsewhere);
    EXPECT_EQ(sxeasy_current(), "New.mp3");
}

TEST_F(RoomController, PauseOnlyOnceTheFadeInIsComplete) {
    enum class Input { Escape, PadBack, TouchPause };
    struct Case {
        const char* what;
        double fade, amount;
        Input input;
        bool playerDead;
        bool pauses;
    };
    const Case cases[] = {
        {"escape once clear", 0, 180, Input::Escape, false, true},
        {"escape during the fade-in", 0, 175, Input::Escape, false, false},
        {"escape during a fade-out", 1, 180, Input::Escape, false, false},
        {"pad back once clear", 0, 180, Input::PadBack, false, true},
        {"pad back during the fade-in", 0, 120, Input::PadBack, false, false},
        {"touch pause with the player alive", 0, 180, Input::TouchPause, false, true},
        {"touch pause with the player dead", 0, 180, Input::TouchPause, true, false},
    };
    for (const Case& c : cases) {
        start();
        objEffector* e = fx();
        e->fade = c.fade;
        // Set directly instead of waiting out the fade. At 175 the fade-in is one step short, and
        // an escape pressed during that last step must still not pause.
        e->amount = c.amount;
        objRcHero* hero = one<objRcHero>();
        // A persistent instance travels along when the room changes. Setting the flag here lets
        // the check below show that pausing clears it, which keeps the hero in the level.
        hero->persistent = true;
        if (c.playerDead) {
            w().create<objPlayerDead>(hero->x, hero->y);
            hero->instance_destroy();
        }
        if (c.input == Input::Escape) {
            press(27);
        } else {
            global.xbox = 1;
            if (c.input == Input::PadBack) w().input().setPadButton(0, PadButton::Back, true);
            else global.mobile_touch_pause = 1;
            steps(1);
            // The button and the touch flag last one step, like a key in press(), so the extra
            // step below can't be taken for a second press.
            w().input().setPadButton(0, PadButton::Back, false);
            global.mobile_touch_pause = 0;
        }
        steps(1);  // the frame drawn for the picture behind the menu, without the cursor
        if (c.pauses) {
            EXPECT_EQ(w().room(), rmPause) << c.what;
            EXPECT_EQ(global.lastroom, level) << c.what;
            EXPECT_TRUE(w().roomIsPersistent(level)) << c.what;
            EXPECT_TRUE(save().exists("pause.bmp")) << c.what;
            EXPECT_TRUE(sprite_exists(global.sprite)) << c.what;
            // The player stays behind in the paused room.
            w().room_goto(level);
            steps(1);
            ASSERT_NE(one<objRcHero>(), nullptr) << c.what;
            EXPECT_FALSE(one<objRcHero>()->persistent) << c.what;
        } else {
            EXPECT_EQ(w().room(), level) << c.what;
            EXPECT_FALSE(save().exists("pause.bmp")) << c.what;
        }
        if (c.playerDead) {
            // With the player dead the touch pause acts as Start: it begins a fade with next at 0,
            // the combination that ends in a reload of the checkpoint.
            EXPECT_EQ(fx()->fade, 1) << c.what << ": pad Start starts the death reload";
            EXPECT_EQ(fx()->next, 0) << c.what;
        }
    }
}

TEST_F(RoomController, ResumingFromPauseSkipsTheCheckpoint) {
    start();
    // Past the 36 steps of the fade-in, since escape does nothing before it is complete.
    steps(40);
    press(27);
    steps(1);
    ASSERT_EQ(w().room(), rmPause);
    // Removed while the pause room is up, so that a checkpoint taken on the way back would show as
    // a new file.
    save().remove("tempsave.sav");
    // Tells the level that it is being resumed and not entered. The controller clears it on its
    // first step back.
    global.paused = 1;
    w().room_goto(level);
    steps(1);
    EXPECT_EQ(global.paused, 0);
    EXPECT_FALSE(save().exists("tempsave.sav"));
    // The controller kept its state: no fade-in from black again.
    EXPECT_EQ(fx()->amount, 180);
}

TEST_F(RoomController, ShakeDecaysByHalfAPixelAndJittersTheView) {
    start();
    View& v = w().views()[0];
    global.shake = 10;
    for (int frame = 1; frame <= 20; ++frame) {
        const double x0 = v.x, y0 = v.y;
        steps(1);
        // The shake loses 0.5 a frame: 9.5 after the first, 0 after the twentieth. The bound is on
        // the move within one step, because x0 and y0 are read anew each frame; on frame 1 that is
        // 9.5 / 3, about 3.17 pixels. The 1e-9 allows for rounding.
        const double s = 10 - 0.5 * frame;
        ASSERT_DOUBLE_EQ(global.shake, s) << "frame " << frame;
        EXPECT_LE(std::abs(v.x - x0), s / 3 + 1e-9) << "frame " << frame;
        EXPECT_LE(std::abs(v.y - y0), s / 3 + 1e-9) << "frame " << frame;
    }
    const double x0 = v.x, y0 = v.y;
    // Once the shake is 0 it must not go below it, and the view rests where the last jitter left
    // it.
    steps(5);
    EXPECT_EQ(global.shake, 0);
    EXPECT_EQ(v.x, x0);
    EXPECT_EQ(v.y, y0);
}

TEST_F(RoomController, AimPointFollowsPointerOrPad) {
    struct Case {
        const char* what;
        bool pad;
        double mouseX, mouseY;  // on the 1920 by 1080 display
        bool shift, lookFar;
        double stickX, stickY;  // engine axes, -1 to 1, y down
        bool combatPlayer;
        double dir;
        double aimX, aimY;  // from the player
    };
    // The pointer's offset counts as a share of the display: 192 of 1920 pixels is a tenth, and a
    // tenth of the 640 wide room is 64; 225 of 1080 gives 100 of 480. Shift multiplies by 1.8, so
    // 64 becomes 115.2. On the pad path a combat player aims 64 ahead along dir, where 90 is up
    // and so a negative y. Looking far ignores dir and follows the stick, up to 180 across and 120
    // down or up.
    const Case cases[] = {
        {"pointer at the screen centre", false, 960, 540, false, false, 0, 0, false, 0, 0, 0},
        {"pointer right of centre", false, 1152, 540, false, false, 0, 0, false, 0, 64, 0},
        {"pointer below centre", false, 960, 765, false, false, 0, 0, false, 0, 0, 100},
        {"Shift looks farther", false, 1152, 540, true, false, 0, 0, false, 0, 115.2, 0},
        {"look far with the stick at rest", true, 0, 0, false, true, 0, 0, true, 90, 0, 0},
        {"look far, stick right", true, 0, 0, false, true, 1, 0, true, 90, 180, 0},
        {"look far, stick up", true, 0, 0, false, true, 0, -1, true, 90, 0, -120},
        {"pad path, combat player facing up", true, 0, 0, false, false, 0, 0, true, 90, 0, -64},
        {"pad path, combat player facing left", true, 0, 0, false, false, 0, 0, true, 180, -64, 0},
        {"pad path, another kind stays on itself", true, 0, 0, false, false, 0, 0, false, 90, 0, 0},
    };
    start("size 640 480\nat 0 0 objEffector\n");
    for (const Case& c : cases) {
        // The cast gives both branches one pointer type, as the two player classes are not related
        // by a direct line of descent.
        Instance* p = c.combatPlayer ? static_cast<Instance*>(w().create<objPlayerMouse>(320, 240))
                                     : w().create<objRcHero>(320, 240);
        static_cast<objPlayer*>(p)->dir = c.dir;
        global.xbox = c.pad ? 1 : 0;
        Input& in = w().input();
        in.mouseDisplayX = c.mouseX;
        in.mouseDisplayY = c.mouseY;
        in.setKey(16, c.shift);
        in.setPadButton(0, PadButton::LeftShoulder, c.lookFar);
        in.setPadAxis(0, PadAxis::RightX, c.stickX);
        in.setPadAxis(0, PadAxis::RightY, c.stickY);
        steps(1);
        EXPECT_NEAR(global.mousex, 320 + c.aimX, 1e-6) << c.what;
        EXPECT_NEAR(global.mousey, 240 + c.aimY, 1e-6) << c.what;
        // Sticks and keys would carry over into the next row, and a second player would stand
        // beside the first, so both are cleared and a step is run before going on.
        in.clear();
        p->instance_destroy();
        steps(1);
    }
}

TEST_F(RoomController, LockedTargetPullsTheAimUntilItIsGone) {
    start();
    // The middle of the 1920 by 1080 display adds no offset, so without a target the aim is the
    // hero's own place, x 100.
    w().input().mouseDisplayX = 960;
    w().input().mouseDisplayY = 540;
    auto* target = w().create<objRcTarget>(400, 50);
    global.enemy = target->id;
    steps(1);
    EXPECT_EQ(global.mousex, 400);
    EXPECT_EQ(global.mousey, 50);
    EXPECT_EQ(fx()->x, 100) << "the controller keeps the point of the aim itself";
    target->instance_destroy();
    steps(1);
    // The controller itself notices that the locked instance is gone and drops the lock, and the
    // aim returns to the hero on the same step.
    EXPECT_EQ(global.enemy, kNoTarget);
    EXPECT_EQ(global.mousex, 100);
}

TEST_F(RoomController, LevelClockStandsStillForMenusAndConversations) {
    struct Case {
        const char* what;
        const char* standing;
        double frames;
    };
    const Case cases[] = {
        {"nothing in the way", nullptr, 10},
        {"mask menu open", "objMaskMenu", 0},
        {"conversation running", "objPhoneConversation", 0},
    };
    for (const Case& c : cases) {
        start();
        // The obstacle is made by its type name after the room has loaded. The clock runs by one a
        // frame, so ten steps add 10 with nothing in the way and 0 with either obstacle.
        if (c.standing) w().create(findType(c.standing)->handle(), 0, 0);
        const double t0 = global.time;
        steps(10);
        EXPECT_EQ(global.time - t0, c.frames) << c.what;
    }
}

TEST_F(RoomController, StreetTitleWaitsForTheMaskMenuAndFades) {
    global.sequence = rmSequence2;
    start("size 640 480\nat 0 0 objMaskMenu\nat 100 100 objRcHero\nat 0 0 objEffector\n");
    // The chapter set above is rmSequence2, yet the title is compared with that of rmSequence11:
    // the two share a street, which the StreetTitles test also checks.
    EXPECT_EQ(fx()->leveltitle, streetTitle(rmSequence11, RoomId{}, true, false));
    EXPECT_FALSE(fx()->leveltitle.empty());
    steps(30);
    EXPECT_EQ(fx()->levelshow, 240) << "no countdown while the menu is open";
    one<objMaskMenu>()->instance_destroy();
    steps(240);
    EXPECT_EQ(fx()->levelshow, 0);
    EXPECT_FALSE(fx()->leveltitle.empty()) << "the last frame still draws, at alpha 0";
    // The countdown reaches 0 with the title still set, and only the step that finds it at 0
    // clears the text, the 241st after the menu closed.
    steps(1);
    EXPECT_TRUE(fx()->leveltitle.empty());

    start();
    EXPECT_TRUE(fx()->leveltitle.empty()) << "no title in a room without a mask menu";
}

TEST(StreetTitles, HaveTheFormOfTheirChapter) {
    const RoomId chapters[] = {rmSequence1, rmSequence2,  rmSequence3,  rmSequence4,  rmSequence5,
                               rmSequence6, rmSequence7,  rmSequence8,  rmSequence9,  rmSequence10,
                               rmSequence11, rmSequence12, rmSequence13, rmSequence14};
    auto endsWith = [](const std::string& s, const std::string& e) {
        // The length is compared first: with a string shorter than the ending the subtraction
        // would wrap round to a huge position and compare() would throw.
        return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
    };
    for (RoomId r : chapters) {
        const std::string t = streetTitle(r, RoomId{}, true, false);
        EXPECT_FALSE(t.empty()) << r.index;
        EXPECT_EQ(t.find('#'), std::string::npos) << t << ": one line";
        EXPECT_TRUE(streetTitle(r, RoomId{}, false, false).empty()) << "only while a mask menu exists";
    }
    for (RoomId r : {rmSequence4, rmSequence7}) EXPECT_TRUE(endsWith(streetTitle(r, {}, true, false), " Place"));
    // The piano tuner's street is named in full, like the others.
    for (RoomId r : {rmSequence3, rmSequence5, rmSequence9, rmSequence12})
        EXPECT_TRUE(endsWith(streetTitle(r, {}, true, false), " St"));
    EXPECT_EQ(streetTitle(rmSequence2, {}, true, false), streetTitle(rmSequence11, {}, true, false));
    // The second character's rooms name their street, and win over the chapter's.
    EXPECT_TRUE(endsWith(streetTitle(rmSequence2, rmNoodleShop, true, true), " St"));
    EXPECT_NE(streetTitle(rmSequence2, rmNoodleShop, true, true), streetTitle(rmSequence2, {}, true, false));
    // The second character's rooms need no mask menu: the third argument is false and a title
    // still comes back. With the last argument false, or in a room such as rmTutorial with no
    // street of its own, the chapter's title stands.
    EXPECT_TRUE(endsWith(streetTitle({}, rmJanitors, false, true), " Place"));
    EXPECT_EQ(streetTitle(rmSequence2, rmJanitors, true, false), streetTitle(rmSequence2, {}, true, false));
    EXPECT_EQ(streetTitle(rmSequence2, rmTutorial, true, true), streetTitle(rmSequence2, {}, true, false));
}

TEST_F(RoomController, ReloadInTheMaskMenuRoomPutsTheMaskBackOn) {
    start("size 640 480\nat 0 0 objMaskMenu\nat 100 100 objPlayerMouse\nat 200 200 objWeapon\n"
          "at 260 200 objSpecificWeapon\nat 0 0 objEffector\n");
    // The file holds the index of the mask worn before the reload, as text.
    ASSERT_TRUE(save().writeText("mask.nfo", "21"));
    // Ids are kept instead of pointers because one of the two weapons is about to be destroyed.
    const Id plain = one<objWeapon>()->id, specific = one<objSpecificWeapon>()->id;
    steps(1);  // the menu takes its checkpoint
    fx()->leveltitle = "South 83rd St";
    // These two flags together tell the controller that the level has just been reloaded in a room
    // that opens with the mask menu. It puts the mask on, removes the menu and clears both within
    // one step.
    global.maskload = 1;
    global.loaded = 1;
    steps(1);
    EXPECT_EQ(global.maskindex, 21);
    EXPECT_EQ(global.maskon, 1);
    EXPECT_EQ(count<objMaskMenu>(), 0);
    EXPECT_EQ(global.maskload, 0);
    EXPECT_EQ(global.loaded, 0);
    EXPECT_EQ(one<objPlayerMouse>()->energie, 2) << "mask 21 gives two extra hits";
    EXPECT_TRUE(fx()->leveltitle.empty()) << "a reload clears the street title";
    // The plain floor weapon is made anew where it lay, to pick its kind under the mask; the placed one stays.
    EXPECT_FALSE(w().exists(plain));
    EXPECT_TRUE(w().exists(specific));
    // The count takes in descendants, so it covers the placed weapon and the renewed one.
    ASSERT_EQ(count<objWeapon>(), 2);
    bool renewedInPlace = false;
    for (objWeapon* wpn : w().all<objWeapon>())
        renewedInPlace = renewedInPlace || (!wpn->is<objSpecificWeapon>() && wpn->x == 200 && wpn->y == 200);
    EXPECT_TRUE(renewedInPlace);
    EXPECT_EQ(fx()->levelshow, 120);
}

TEST_F(RoomController, ReloadInTheRaidRestartsItsMusic) {
    fresh();
    // The music depends on the room, so the test loads its layout under the raid room's real name,
    // which start() can't do.
    load("rmSwatUpstairs", kLevel);
    steps(5);  // past the room-start checkpoint's own clearing of the load flags
    save().touch("restartmusic");
    global.done = 1;
    global.loaded = 1;
    steps(1);
    EXPECT_EQ(sxeasy_current(), "Vevavidi.mp3");
    EXPECT_FALSE(save().exists("restartmusic"));
    EXPECT_EQ(global.done, 0);
}

TEST_F(RoomController, RestartKeyReloadsOnlyWhenThePlayerIsDead) {
    struct Case {
        const char* what;
        double xbox;
        bool tutorial, playerDead;
        bool fades;
    };
    const Case cases[] = {
        {"keyboard path, player dead", 0, false, true, true},
        {"keyboard path, player alive", 0, false, false, false},
        {"pad path outside the tutorial", 1, false, true, false},
        {"pad path in the tutorial", 1, true, true, true},
    };
    for (const Case& c : cases) {
        // Loads by hand because the room's name decides whether the pad path counts as the
        // tutorial. The layout is the same in both cases.
        fresh();
        load(c.tutorial ? "rmTutorial" : "rmRcLevel", kLevel);
        if (c.playerDead) one<objRcHero>()->instance_destroy();
        fx()->amount = 180;
        global.xbox = c.xbox;
        press(82);
        EXPECT_EQ(fx()->fade, c.fades ? 1 : 0) << c.what;
        // A fade with next at 0 is the death reload, not a move to another room.
        EXPECT_EQ(fx()->next, 0) << c.what;
        EXPECT_EQ(save().exists("achievements.dat"), c.fades) << c.what << ": the used-item flags are stored";
    }
}

TEST_F(RoomController, ArenaKeysRestartLeaveOrGoOn) {
    enum class Then { RoomRestart, Menu, NextRoom, Nothing };
    struct Case {
        const char* what;
        int key;
        bool shift, enemyLeft;
        Then then;
    };
    const Case cases[] = {
        {"R restarts the room", 82, false, true, Then::RoomRestart},
        {"Escape goes back to the menu", 27, false, true, Then::Menu},
        {"Enter while enemies are left", 13, false, true, Then::Nothing},
        {"Enter with Shift held", 13, true, true, Then::NextRoom},
        {"Enter once the arena is clear", 13, false, false, Then::NextRoom},
    };
    for (const Case& c : cases) {
        start(kArena);
        fx()->nextroom = elsewhere;
        if (c.enemyLeft) w().create<objRcGuard>(500, 400);
        one<objRcHero>()->x = 250;
        // Shift has to be down before press(), because press() runs the step on which the game
        // reads both keys.
        w().input().setKey(16, c.shift);
        press(c.key);
        w().input().setKey(16, false);
        // The longest fade-out, from 180, acts on its nineteenth step, so twenty cover any of the
        // exits. In the row where Enter must do nothing, they give a wrongly started fade time to
        // show.
        steps(20);
        switch (c.then) {
            case Then::RoomRestart:
                EXPECT_EQ(w().room(), level) << c.what;
                EXPECT_EQ(one<objRcHero>()->x, 100) << c.what << ": the room is laid out afresh";
                break;
            case Then::Menu:
                EXPECT_EQ(w().room(), rmMenu) << c.what;
                EXPECT_EQ(sxeasy_current(), "Trotvale.mp3") << c.what;
                break;
            case Then::NextRoom: EXPECT_EQ(w().room(), elsewhere) << c.what; break;
            case Then::Nothing:
                EXPECT_EQ(w().room(), level) << c.what;
                EXPECT_EQ(fx()->fade, 0) << c.what;
                break;
        }
    }
}

TEST_F(RoomController, ArenaIsDoneOnceNoEnemyIsLeft) {
    start(kArena);
    auto* guard = w().create<objRcGuard>(500, 400);
    // The arena has no enemy of its own, so the guard is created and the flag put back to 0 before
    // the first step that is checked.
    global.done = 0;
    steps(1);
    EXPECT_EQ(global.done, 0);
    guard->instance_destroy();
    steps(1);
    EXPECT_EQ(global.done, 1);
}

TEST(FadeWash, BlackAtZeroClearAtHalfCircle) {
    const WashColours black = washColours(0);
    EXPECT_EQ(black.c1, c_white);  // white subtracted leaves black
    EXPECT_EQ(black.c2, c_white);
    const WashColours clear = washColours(180);
    EXPECT_EQ(clear.c1, c_black);  // black subtracted changes nothing
    EXPECT_EQ(clear.c2, c_black);
    // Half way the leading side has cleared by half while the other is still black.
    const WashColours half = washColours(90);
    // The exact shade of c1 is left open; it only has to lie strictly between the two ends.
    EXPECT_EQ(half.c2, c_white);
    EXPECT_NE(half.c1, c_white);
    EXPECT_NE(half.c1, c_black);
}

}  // namespace

// ---- the picture, on the real SDL backend (run under xvfb-run; without a display the test skips)

namespace {

TEST(RoomControllerPicture, FadeInWashesFromTheLeftUnderTheVignette) {
    VM_NEED_SDL_BACKEND(backend);
    // This test stands outside the fixture, so nothing has reset the globals for it.
    resetGlobals();
    test::TempDir dir;
    World w({.dataDir = VELMORA_DATA_DIR, .saveDir = dir.path() / "save", .seed = 3, .backend = backend});
    // The view and its port are both 400 by 240, so a pixel in the saved picture is a point in the
    // room. On the white floor whatever is missing from a pixel was taken by the wash or the
    // vignette.
    w.start(w.defineRoom("rmRcPicture", R"(size 640 480
background 0xFFFFFF
view 0 x 0 y 0 w 400 h 240 port 0 0 400 240
at 0 0 objEffector
)"));
    objEffector* e = w.first<objEffector>();
    e->amount = 90;  // half way into the fade-in; this step takes it to 95
    // Has to come before the step, whose frame screen_save() then writes into the save folder.
    screen_keep();
    w.step();
    ASSERT_TRUE(screen_save("fade.bmp"));
    const test::Shot pic = test::read_bmp(dir.path() / "save" / "fade.bmp");
    ASSERT_EQ(pic.w, 400);
    ASSERT_EQ(pic.h, 240);

    // The wash clears the left first: the right edge is still nearly black, the left well lit, and the
    // left keeps more red than green or blue.
    const auto left = pic.at(20, 120), right = pic.at(380, 120);
    EXPECT_GT(left.r, 120);
    // The margin of 40 checks the red tint, which a plain grey fade would fail.
    EXPECT_GT(left.r, left.g + 40);
    EXPECT_LT(right.r + right.g + right.b, 45);
    // The vignette takes blue from the rim and leaves red: at the top of the centre column (where the wash
    // is the same) blue is lower than at the centre, red about the same.
    const auto top = pic.at(200, 2), centre = pic.at(200, 120);
    EXPECT_LT(top.b, centre.b - 10);
    // Allows a small difference, as only blue is meant to fall off towards the rim.
    EXPECT_NEAR(top.r, centre.r, 6);
}

}  // namespace

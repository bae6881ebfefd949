/*
 * Enters the chapter select with a chosen set of reached chapters and checks where the selection
 * starts, what can be launched and what a launch leaves behind. The fixture writes global.levels
 * before the room opens, because the screen works out its first selection and its locks from it.
 * The tests then move, confirm and go back on the pad, keyboard, touch or pointer path and read
 * the screen object, global, the current room and the music. Most chapters take two confirms, one
 * to open a panel with the intro choice and one to launch, while a bonus chapter launches on the
 * first. A launch sets its globals at once and changes room after a fade.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/music.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "progression/chapter_table.hpp"
#include "progression/level_select.hpp"
#include "tests/progression/menu_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class LevelSelect : public menu_test::MenuWorld {
protected:
    // The chapter select over a progress file where exactly `reached` are, entered from the title.
    objLevelSelect* open(const std::vector<int>& reached) {
        // Twenty chapters and two bonus ones, all cleared so that nothing carries over from a
        // previous call. The numbers in reached index this list unchecked and must be below 22.
        global.levels.assign(22, 0.0);
        for (int c : reached) global.levels[static_cast<std::size_t>(c)] = 1;
        load("rmLsTitle", "size 64 64\n");
        // The title's song is started before the screen opens, so a test can tell music that plays
        // on from music that a launch changed or stopped.
        sxeasy_play("Nokturo.mp3");
        w().room_goto(rmLevelSelect);
        steps(18);  // faded in
        // The pointer is good only while this visit to the room lasts; a further call to open()
        // gives a new object.
        return one<objLevelSelect>();
    }
    objLevelSelect& s() { return *one<objLevelSelect>(); }
    // A push is one frame out and one frame centred, so repeated calls count as separate moves.
    void stick(PadAxis a, double v) {
        w().input().setPadAxis(0, a, v);
        steps(1);
        w().input().setPadAxis(0, a, 0);
        steps(1);
    }
    // Takes the global flag by reference and puts it back to 0, so a touch button does not stay
    // down for the next step.
    void touch(double& flag) {
        flag = 1;
        steps(1);
        flag = 0;
        steps(1);
    }
    void click(MouseButton b) {
        w().input().setMouse(b, true);
        steps(1);
        w().input().setMouse(b, false);
        steps(1);
    }
    // Frames until the room changes, 0 when it stays for `limit` frames.
    int untilRoomChange(int limit = 60) {
        const RoomId at = w().room();
        // Counting starts at 1, which keeps 0 free to mean that the room never changed.
        for (int n = 1; n <= limit; ++n) {
            steps(1);
            if (w().room() != at) return n;
        }
        return 0;
    }

    // One input path: how it moves right, moves left, confirms and goes back.
    struct Path {
        const char* name;
        // The fixture is passed in and not captured, so the paths can be built by static functions
        // and stored in a table of cases.
        std::function<void(LevelSelect&)> right, left, confirm, back;
    };
    static Path pad() {
        return {"pad", [](LevelSelect& t) { t.stick(PadAxis::LeftX, 0.9); },
                [](LevelSelect& t) { t.stick(PadAxis::LeftX, -0.9); }, [](LevelSelect& t) { t.tap(PadButton::A); },
                [](LevelSelect& t) { t.tap(PadButton::B); }};
    }
    static Path keys() {
        return {"keyboard", [](LevelSelect& t) { t.key(vk::right); }, [](LevelSelect& t) { t.key(vk::left); },
                [](LevelSelect& t) { t.key(vk::enter); }, [](LevelSelect& t) { t.key(vk::escape); }};
    }
    static Path touchscreen() {
        // The touch stick and buttons feed the virtual pad; the grab button is its B.
        return {"touch", [](LevelSelect& t) { t.stickTouch(1); }, [](LevelSelect& t) { t.stickTouch(-1); },
                [](LevelSelect& t) { t.touch(global.mobile_touch_shot); },
                [](LevelSelect& t) { t.touch(global.mobile_touch_grab); }};
    }
    static Path pointer() {
        // The pointer answers with the pad path off; it has no way to move, so the keys move.
        return {"pointer", [](LevelSelect& t) { t.key(vk::right); }, [](LevelSelect& t) { t.key(vk::left); },
                [](LevelSelect& t) { t.click(MouseButton::Left); }, [](LevelSelect& t) { t.click(MouseButton::Right); }};
    }
    // Writes the virtual stick's value directly, so no touch control has to exist in this room.
    void stickTouch(double x) {
        global.mobile_touch_leftthumb_x = x;
        steps(1);
        global.mobile_touch_leftthumb_x = 0;
        steps(1);
    }
};

TEST_F(LevelSelect, EveryPreviewIsASpriteTallEnoughForItsModel) {
    for (int i = 0; i < kChapterCount; ++i) {
        const ChapterRow& r = chapterRow(i);
        const SpriteId s = assets().findSprite(r.preview);
        // Stops here on a missing sprite, before its invalid id is used to ask for a frame count.
        ASSERT_TRUE(s.valid()) << "chapter " << i << ": no sprite " << r.preview;
        // The sprite's frame count is also the most layers the model can be grown to, so it must
        // cover the starting count.
        EXPECT_GE(sprite_get_number(s), r.baseLayers) << r.preview;
        EXPECT_EQ(sprite_get_number(s) % 8, 0) << r.preview << ": the model grows by 8 layers";
    }
}

TEST_F(LevelSelect, TheSelectionStartsBeforeTheFirstChapterNotReached) {
    struct Case {
        const char* what;
        std::vector<int> open;
        // The first gap decides: with 0, 2 and 3 reached, chapter 1 is missing and the selection
        // is 0, although 3 is open. With all twenty reached there is no gap and it is 0 again.
        // Reaching chapter 15 raises levels from 15 to 21.
        double select, levels;
    } cases[] = {
        {"a fresh file", {0}, 0, 15},
        {"chapters 0 to 5", {0, 1, 2, 3, 4, 5}, 5, 15},
        {"chapter 1 not reached", {0, 2, 3}, 0, 15},
        {"up to the mansion", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15, 21},
        {"all twenty", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0, 21},
    };
    for (const Case& c : cases) {
        objLevelSelect* ls = open(c.open);
        ASSERT_NE(ls, nullptr) << c.what;
        EXPECT_EQ(ls->select, c.select) << c.what;
        EXPECT_EQ(ls->levels, c.levels) << c.what;
        // The lists here never contain 20 or 21, so the screen itself must have set both flags.
        EXPECT_EQ(global.levels[20] == 1 && global.levels[21] == 1, c.levels == 21)
            << c.what << ": the bonus chapters open with the mansion";
        for (int i = 0; i < 20; ++i) {
            const bool reached = global.levels[static_cast<std::size_t>(i)] == 1;
            EXPECT_EQ(ls->isLocked(i), !reached) << c.what << ", chapter " << i;
            // A chapter not reached shows the shared text 190 in place of its own title.
            EXPECT_EQ(ls->title[static_cast<std::size_t>(i)],
                      reached ? std::string(chapterRow(i).title) : global.localiz[190])
                << c.what << ", chapter " << i;
        }
    }
}

// Each case walks from the chapter it opens on with one input path, sets the intro choice on the panel and
// confirms: a chapter not reached never starts, a played or graded one enters its room with its state.
TEST_F(LevelSelect, OnlyOpenChaptersStartAndEachEntersItsRoom) {
    // Opens on chapter 15, so the cases that use it count from there: 3 pushes left reach 12, none
    // stays on 15 and 1 right reaches 16, which is locked.
    const std::vector<int> toMansion{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    struct Case {
        const char* what;
        Path path;
        std::vector<int> open;
        int rights;  // pushes right from the first selection (negative: left)
        bool intro;
        RoomId entered;  // none: the chapter does not start
        RoomId sequence, level;
        // An empty song means that no music plays after leaving; a case that does not start is
        // checked against the title's song instead.
        std::string song;  // the music after leaving
    } cases[] = {
        {"locked chapter 3", keys(), {0, 1}, 2, false, {}, {}, {}, ""},
        {"played chapter 1", pad(), {0, 1}, 0, false, rmChapter, rmSequence2, rmApartment1Entrance, "Vevavidi.mp3"},
        {"graded chapter 2 with its story", touchscreen(), {0, 1, 2, 3}, -1, true, rmSequence3, rmSequence3,
         rmSequence3, "Umbrast.mp3"},
        {"the hospital", pointer(), toMansion, -3, false, rmHospitalTitle, rmSequence12bDownstairs, rmHospitalTitle,
         "Drovana.mp3"},
        {"the hospital with its story", pad(), toMansion, -3, true, rmHospitalCutscene, rmSequence12bDownstairs,
         rmHospitalCutscene, "Drovana.mp3"},
        {"the mansion with its story", pad(), toMansion, 0, true, rmChapter, rmChapter, rmMansionEntrance,
         "MarrowMain.mp3"},
        {"a second-storyline chapter", keys(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 0,
         false, rmMCChapter, rmMCSequence2, rmArcadeDownstairs, "Meloskar2.mp3"},
        {"the safehouse with its story stops the music", pad(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         0, true, rmRewind, rmMCBar, rmRewind, ""},
        {"chapter 16 not reached", touchscreen(), toMansion, 1, false, {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        // Only the pointer cases turn the pad path off; the keyboard cases run with it on.
        global.xbox = std::string(c.path.name) == "pointer" ? 0 : 1;
        global.highscore.assign(20, 0.0);
        global.grade.assign(20, 0.0);
        // Chapter 2 alone gets a score and a grade, which makes it the graded case, while the
        // other reached chapters have neither.
        global.highscore[2] = 31000;
        global.grade[2] = 12;
        objLevelSelect* ls = open(c.open);
        ASSERT_NE(ls, nullptr) << c.what;
        // No case expects rmMenu as its sequence or level, so a value left over here shows that
        // the launch wrote nothing.
        global.sequence = rmMenu;
        global.level = rmMenu;
        // For a negative count this loop does not run and the next one does the pushing; for 0
        // neither runs.
        for (int n = 0; n < c.rights; ++n) c.path.right(*this);
        for (int n = 0; n < -c.rights; ++n) c.path.left(*this);
        // Read now, because the screen object goes away with its room.
        const int chapter = static_cast<int>(ls->select);
        c.path.confirm(*this);
        ASSERT_EQ(ls->state, 1) << c.what << ": the first confirm opens the panel";
        // With the panel open, a push right sets the intro choice and no longer moves the
        // selection.
        if (c.intro) c.path.right(*this);
        EXPECT_EQ(ls->intro, c.intro ? 1 : 0) << c.what;
        c.path.confirm(*this);
        // The panel opens on a locked chapter too, so it is the second confirm that must do
        // nothing: no fade, no room change, no new sequence and the same song.
        if (!c.entered.valid()) {
            EXPECT_EQ(ls->fade, 0) << c.what;
            EXPECT_EQ(untilRoomChange(60), 0) << c.what;
            EXPECT_EQ(global.sequence, rmMenu) << c.what << ": nothing written";
            EXPECT_EQ(sxeasy_current(), "Nokturo.mp3") << c.what;
            continue;
        }
        EXPECT_EQ(global.title, std::string(chapterRow(chapter).title)) << c.what;
        // The line above the title comes from a run of texts that starts at 160, so chapter 2 uses
        // text 162.
        EXPECT_EQ(global.pretitle, global.localiz[160 + static_cast<std::size_t>(chapter)]) << c.what;
        EXPECT_EQ(global.sequence, c.sequence) << c.what;
        EXPECT_EQ(global.level, c.level) << c.what;
        // More than 30 frames also rules out 0, the result when the room never changes.
        EXPECT_GT(untilRoomChange(60), 30) << c.what << ": after the fade";
        EXPECT_EQ(w().room(), c.entered) << c.what;
        EXPECT_EQ(sxeasy_current(), c.song) << c.what;
    }
}

TEST_F(LevelSelect, TheBonusChaptersStartOnTheFirstConfirmWithTheIntroLeftOnTheLastPanel) {
    open({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    tap(PadButton::A);
    // Sets the intro on chapter 15's panel, the only place in this test where it is chosen. Back
    // then closes the panel without clearing it, and the bonus chapter launches with it.
    stick(PadAxis::LeftX, 0.9);
    ASSERT_EQ(s().intro, 1);
    tap(PadButton::B);
    EXPECT_EQ(s().state, 0);
    for (int n = 0; n < 5; ++n) stick(PadAxis::LeftX, 0.9);
    EXPECT_EQ(s().select, 20) << "15 wraps to 0 only past 21";
    EXPECT_EQ(s().intro, 1) << "the choice outlives the move";
    tap(PadButton::A);
    EXPECT_EQ(s().state, 0) << "no panel for a bonus chapter";
    EXPECT_EQ(s().fade, 1);
    EXPECT_GT(untilRoomChange(), 0);
    EXPECT_EQ(w().room(), rmCorvaneer) << "with its intro, straight into the level";
    EXPECT_EQ(global.sequence, rmChapter);
}

TEST_F(LevelSelect, BackClosesThePanelAndASecondBackTurnsTheLaunchIntoTheWayOut) {
    open({0, 1});
    s().select = 1;
    tap(PadButton::A);
    tap(PadButton::A);
    ASSERT_EQ(s().fade, 1) << "launching chapter 1";
    // The launch fade is already running, so Back has two stages: this press closes the panel, and
    // the later one sets restart, which sends the same fade to the menu.
    tap(PadButton::B);
    EXPECT_EQ(s().state, 0) << "the first Back only closes the panel";
    EXPECT_EQ(s().restart, 0);
    stick(PadAxis::LeftX, 0.9);
    EXPECT_EQ(s().select, 1) << "no moves during the fade";
    tap(PadButton::B);
    EXPECT_EQ(s().restart, 1);
    // Two confirms are sent because outside a fade the first would open the panel and the second
    // would launch.
    tap(PadButton::A);
    tap(PadButton::A);
    EXPECT_EQ(s().restart, 1) << "a confirm during the fade changes neither the fade nor where it ends";
    EXPECT_GT(untilRoomChange(), 0);
    EXPECT_EQ(w().room(), rmMenu);
    EXPECT_EQ(sxeasy_current(), "Nokturo.mp3") << "the title's music plays on";
}

TEST_F(LevelSelect, TheModelGrowsAndShrinksByEightLayersWithinItsSprite) {
    open({0});
    ASSERT_EQ(s().repeats, 16) << "the metro's model starts at 16";
    const double frames = sprite_get_number(s().sprite_index);
    // Six pushes of 8 layers add at most 48 to the starting 16. The six pushes down must then come
    // back from the cap to 8, so the count of six is enough only while this sprite has 56 frames
    // or fewer.
    for (int n = 0; n < 6; ++n) stick(PadAxis::LeftY, -1);  // pushed up
    EXPECT_EQ(s().repeats, frames);
    for (int n = 0; n < 6; ++n) stick(PadAxis::LeftY, 1);
    EXPECT_EQ(s().repeats, 8);
    // myrepeats moves towards repeats over many frames, so it needs time to arrive before it is
    // compared.
    steps(200);
    EXPECT_EQ(s().myrepeats, 8) << "the shown count follows";
    stick(PadAxis::LeftX, 0.9);
    EXPECT_EQ(s().repeats, 8) << "chapter 1 starts at its base count";
    EXPECT_LE(s().myrepeats, 0.5) << "and grows again from the ground";
}

TEST_F(LevelSelect, ALostLayerIsMadeAgainBeforeTheFrameIsDrawn) {
    open({0});
    // The surface is freed before its id is overwritten, since afterwards nothing here could name
    // it. One frame must then be enough to make a new one.
    surface_free(global.surf1);
    global.surf1 = -1;
    steps(1);
    EXPECT_TRUE(surface_exists(global.surf1));
}

}  // namespace

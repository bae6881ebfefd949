/*
 * Checks the parallel lists that scrInitControls fills for a controls screen, one entry per
 * control row. The wording depends on global.xbox, which picks keyboard or pad text, and on the
 * language held in global.localiz, so both must be set before the call. The tests refill one
 * Screen under different settings and compare single rows.
 */
#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/globals.hpp"
#include "tests/support/test_world.hpp"
#include "text/language.hpp"

namespace {

using namespace vm;

// Stands in for the interface text table where its owner has not bound one.
struct TableTestTexts {
    std::vector<std::string> localiz;
    VM_GLOBALS(TableTestTexts, localiz)
};

// scrInitControls takes this plain struct, so it relies on these four member names and not on a
// particular screen class.
struct Screen {
    std::vector<std::string> move, control, condition;
    std::vector<SpriteId> sprite;
};

class ControlsTable : public test::TestWorld {
protected:
    void TearDown() override {
        // The flag is global, so a test that ends on the pad wording would otherwise pass it on to
        // the next.
        global.xbox = 0;
        TestWorld::TearDown();
    }
};

TEST_F(ControlsTable, WordingFollowsTheInputPath) {
    global.localiz = interfaceTable("en").texts;
    Screen s;
    global.xbox = 0;
    scrInitControls(s);
    ASSERT_EQ(s.move.size(), static_cast<std::size_t>(kControlRows));
    ASSERT_EQ(s.sprite.size(), static_cast<std::size_t>(kControlRows));
    EXPECT_EQ(s.control[0], "W, A, S, D");
    EXPECT_EQ(s.condition[0], "[enter] to reconfigure");
    EXPECT_EQ(s.control[13], "ESC");
    global.xbox = 1;
    scrInitControls(s);  // refilled, not appended
    ASSERT_EQ(s.move.size(), static_cast<std::size_t>(kControlRows));
    EXPECT_EQ(s.control[0], "Left Thumbstick");
    EXPECT_EQ(s.condition[0], "");
    EXPECT_EQ(s.control[14], "Start");
    EXPECT_EQ(s.condition[14], "[enter] to reconfigure");
    // In Russian every row reads in Russian.
    global.localiz = interfaceTable("ru").texts;
    global.xbox = 0;
    scrInitControls(s);
    EXPECT_EQ(s.move[8], "Добить врага");
    EXPECT_EQ(s.control[8], "Пробел");
    EXPECT_EQ(s.condition[0], "[Enter] - переназначить");
}

TEST_F(ControlsTable, PauseWordingAndPosesComeFromTheirTables) {
    static TableTestTexts texts;
    if (!globals().exists("localiz")) globals().bind(texts);
    // Only entry 8 has text, so finding it in control row 13 shows which entry that pad row reads.
    std::vector<std::string> lines(10, "");
    lines[8] = "Pause Button";
    ASSERT_TRUE(globals().set("localiz", lines));
    SpriteId bat = assets().findSprite("sprPAttackBat");
    // The sprite is registered only if the lookup fails, so the pose check has a valid handle
    // either way.
    if (!bat.valid()) {
        SpriteInfo pose;
        pose.name = "sprPAttackBat";
        bat = assets().addSprite(pose);
    }

    Screen s;
    global.xbox = 1;
    scrInitControls(s);
    EXPECT_EQ(s.control[13], "Pause Button");
    EXPECT_EQ(s.sprite[4], bat);
}

}  // namespace

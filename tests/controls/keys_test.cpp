/*
 * Checks how key codes become text and how the bindings travel through keyboard.dat, one character
 * each in the order up, left, down, right, restart. The bindings sit in the shared global, so the
 * fixture resets them around each test, and bound() joins them into one string to compare. A test
 * saves or writes the file, resets the bindings, loads and compares.
 */
#include <string>

#include "controls/controls.hpp"
#include "engine/input.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

class Keys : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        controls() = ControlsGlobals{};
    }
    void TearDown() override {
        controls() = ControlsGlobals{};
        TestWorld::TearDown();
    }
    static ControlsGlobals& controls() { return global; }
    static std::string bound() {
        const ControlsGlobals& g = global;
        return g.upkey + g.leftkey + g.downkey + g.rightkey + g.restartkey;
    }
};

TEST(KeyText, IsTheUpperCaseCharacterOfTheCode) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {'W', "W"},       {vk::left, "%"}, {vk::up, "&"}, {vk::right, "'"}, {vk::down, "("},
        {vk::f5, "T"},    // F5's code is lower-case t: it binds as T, and T is what then acts
        {vk::nokey, ""},  {vk::anykey, ""}, {300, ""},     {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(keyText(c.code), c.text) << c.code;
    // The way back gives another code: F5 is 116, the letter t, and returns as 84, the letter T.
    EXPECT_EQ(keyCode(keyText(vk::f5)), 'T');
    EXPECT_EQ(keyCode(""), 0);
}

TEST_F(Keys, RoundTripThroughTheFile) {
    ControlsGlobals& g = controls();
    g.upkey = keyText(vk::up);
    g.leftkey = keyText(vk::left);
    g.downkey = keyText(vk::down);
    g.rightkey = keyText(vk::right);
    ASSERT_TRUE(scrSaveKeys());
    EXPECT_EQ(*save().readText("keyboard.dat"), "&%('R");
    controls() = ControlsGlobals{};
    scrLoadKeys();
    EXPECT_EQ(bound(), "&%('R");
}

TEST_F(Keys, WithoutAFileTheDefaultsStayAndNothingIsWritten) {
    scrLoadKeys();
    EXPECT_EQ(bound(), "WASDR");
    EXPECT_FALSE(save().exists("keyboard.dat"));
}

TEST_F(Keys, DamagedFileKeepsTheDefaultsForWhatItCannotSupply) {
    struct Case {
        const char* what;
        std::string file;
        const char* keys;
    };
    // A bad character costs only its own place: codes 1 and 0 in the second and fourth places
    // bring back A and D, while I, K and M stay. A line break ends the reading, so IJ is followed
    // by the defaults S, D and R.
    const Case cases[] = {
        {"empty", "", "WASDR"},
        {"short", "IJ", "IJSDR"},
        {"long", "IJKLMNOP", "IJKLM"},
        {"short first line", "IJ\nKLMNO", "IJSDR"},
        {"lower case is never stored", "ijklm", "WASDR"},
        {"no-key codes", std::string("I\x01K\0M", 5), "IAKDM"},
        {"written with a carriage return", "&%('R\r\n", "&%('R"},
    };
    for (const Case& c : cases) {
        controls() = ControlsGlobals{};
        ASSERT_TRUE(save().writeText("keyboard.dat", c.file));
        scrLoadKeys();
        EXPECT_EQ(bound(), c.keys) << c.what;
    }
}

TEST_F(Keys, ABadBoundKeyIsNotWrittenAndTheOldFileStays) {
    ASSERT_TRUE(save().writeText("keyboard.dat", "IJKLM"));
    // A binding must be exactly one character; an empty or a longer one refuses the whole save.
    controls().upkey = "";
    EXPECT_FALSE(scrSaveKeys());
    controls().upkey = "UP";
    EXPECT_FALSE(scrSaveKeys());
    EXPECT_EQ(*save().readText("keyboard.dat"), "IJKLM");
}

}  // namespace

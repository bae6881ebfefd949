#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "tests/support/test_world.hpp"

void PrintTo(const TouchLayout& l, std::ostream* os) { *os << touchLayoutFileText(l).c_str(); }

namespace {

using namespace vm;

class Layout : public test::TestWorld {};

TEST_F(Layout, WithoutAFileTheDefaultsAreUsedAndNoFileIsMade) {
    EXPECT_EQ(loadTouchLayout(), defaultTouchLayout());
    EXPECT_FALSE(save().exists(kTouchLayoutFile));
}

TEST_F(Layout, RoundTripKeepsEveryValueAndTheOrder) {
    TouchLayout l = defaultTouchLayout();
    std::swap(l.controls[0], l.controls[6]);
    l.controls[1].xx = 101.25;
    l.controls[2].yscale = 3.1;
    l.controls[3].sprite = "mobile_pause";
    l.brightness = 0.05;
    ASSERT_TRUE(saveTouchLayout(l));

    const std::string bytes = *save().readText(kTouchLayoutFile);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find('\0'), bytes.size() - 1) << "the text, then exactly one byte 0";
    EXPECT_EQ(loadTouchLayout(), l);
}

TEST_F(Layout, ADamagedFileGivesTheDefaults) {
    ASSERT_TRUE(save().writeText(kTouchLayoutFile, std::string("\xff\xfe{\"shot\"\0\x01", 11)));
    EXPECT_EQ(loadTouchLayout(), defaultTouchLayout());
}

TouchLayout defaultsWith(const std::function<void(TouchLayout&)>& change) {
    TouchLayout l = defaultTouchLayout();
    change(l);
    return l;
}

TouchLayout only(std::vector<TouchControlEntry> controls, double brightness) {
    TouchLayout l;
    l.controls = std::move(controls);
    l.brightness = brightness;
    return l;
}

TouchControlEntry defaultEntry(const char* key) { return *defaultTouchLayout().find(key); }

TEST(LayoutText, WhatADamagedOrOldFileGives) {
    const std::string shotHalf = R"("shot": {"xx": 300, "yy": 100, "xscale": 0.5, "yscale": 0.5, "sprite": "mobile_shot"})";
    TouchControlEntry shot = defaultEntry("shot");
    shot.xx = 300;
    shot.yy = 100;
    TouchControlEntry shotAt24 = shot, shotAtHalf = shot;
    shotAt24.xscale = shotAt24.yscale = 2.4;
    shotAtHalf.xscale = shotAtHalf.yscale = 0.5;
    TouchControlEntry mixed = defaultEntry("shot");
    mixed.yy = 10;
    mixed.yscale = 3;
    TouchControlEntry sixTenths = shot;
    sixTenths.xscale = sixTenths.yscale = 0.6;

    struct Case {
        const char* what;
        std::string text;
        TouchLayout expected;
        bool problems;
    };
    const Case cases[] = {
        {"not JSON", "{\"stickl\": ", defaultTouchLayout(), true},
        {"empty", "", defaultTouchLayout(), true},
        {"not an object", "[1, 2, 3]", defaultTouchLayout(), true},
        {"an entry that is not an object", R"({"shot": 5, "brightness": 0.5})", only({defaultEntry("shot")}, 0.5),
         true},
        {"fields of the wrong type",
         R"({"shot": {"xx": "left", "yy": 10, "xscale": true, "yscale": 3, "sprite": 7}, "brightness": 1})",
         only({mixed}, 1), true},
        {"a key the layout has no control for",
         R"({"immortal": {"xx": 1, "yy": 1, "xscale": 1, "yscale": 1, "sprite": "mobile_shot"}, "brightness": 0.5})",
         only({}, 0.5), true},
        {"brightness not a number: no migration", "{" + shotHalf + R"(, "brightness": "dim"})",
         only({shotAtHalf}, 0.4), true},
        {"an old file: shot scale 0.5 becomes 2.4", "{" + shotHalf + "}", only({shotAt24}, 0.4), false},
        {"an old file: shot scale 0.6 stays", R"({"shot": {"xx": 300, "yy": 100, "xscale": 0.6, "yscale": 0.6, "sprite": "mobile_shot"}})",
         only({sixTenths}, 0.4), false},
        {"a new file: shot scale 0.5 stays", "{" + shotHalf + R"(, "brightness": 0.9})", only({shotAtHalf}, 0.9),
         false},
        {"text after the byte 0 is not read", touchLayoutFileText(defaultsWith([](TouchLayout& l) {
                                                  l.brightness = 0.7;
                                              })) + "garbage",
         defaultsWith([](TouchLayout& l) { l.brightness = 0.7; }), false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(parseTouchLayout(c.text, &problems), c.expected) << c.what;
        EXPECT_EQ(!problems.empty(), c.problems) << c.what;
    }
}

}  // namespace

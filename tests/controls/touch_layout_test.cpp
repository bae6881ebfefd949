/*
 * Checks the touch layout from three sides: the file it is saved to and loaded from, the parser's
 * answer to old or damaged text, and the geometry of the default positions. The parser returns a
 * usable layout for each text tried here and reports what it had to replace through the problems
 * list. Expected layouts are built from the defaults with small changes, so they follow when the
 * defaults move.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "tests/support/test_world.hpp"

// GoogleTest calls this to show a layout when a comparison fails. Going through c_str() drops the
// byte 0 that ends the file text.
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
    // Swapping two entries shows that the order comes back from the file and is not rebuilt from
    // the key list. The values changed below have to keep each control on the screen, because
    // loading moves one that reaches past the edge and the comparison would fail.
    std::swap(l.controls[0], l.controls[6]);
    l.controls[1].xx = 101.25;
    l.controls[2].yscale = 3.1;
    l.controls[3].sprite = "mobile_pause";
    l.brightness = 0.05;
    ASSERT_TRUE(saveTouchLayout(l));

    const std::string bytes = *save().readText(kTouchLayoutFile);
    // Stops here on an empty text, as size() - 1 below would wrap around.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find('\0'), bytes.size() - 1) << "the text, then exactly one byte 0";
    EXPECT_EQ(loadTouchLayout(), l);
}

TEST_F(Layout, ADamagedFileGivesTheDefaults) {
    // The length of 11 is spelled out because the bytes contain a 0, which would otherwise end the
    // string early.
    ASSERT_TRUE(save().writeText(kTouchLayoutFile, std::string("\xff\xfe{\"shot\"\0\x01", 11)));
    EXPECT_EQ(loadTouchLayout(), defaultTouchLayout());
}

TouchLayout defaultsWith(const std::function<void(TouchLayout&)>& change) {
    TouchLayout l = defaultTouchLayout();
    change(l);
    return l;
}

// A layout holding just the given entries: controls that a readable file leaves out are not filled
// in from the defaults.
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
    // Good fields survive next to bad ones: the height 30 and the vertical scale 3 are taken from
    // the file, and the other three fields come from the default entry.
    TouchControlEntry mixed = defaultEntry("shot");
    mixed.yy = 30;
    mixed.yscale = 3;
    TouchControlEntry sixTenths = shot;
    sixTenths.xscale = sixTenths.yscale = 0.6;

    struct Case {
        const char* what;
        std::string text;
        TouchLayout expected;
        bool problems;
    };
    // Text that is no JSON object gives the whole default layout, while a fault inside an object
    // costs only the part concerned. The old shot scale is raised only when the brightness key is
    // absent: with "dim" the key is there, so brightness falls back to 0.4 but the scale 0.5
    // stays. That raising is not reported as a problem.
    const Case cases[] = {
        {"not JSON", "{\"stickl\": ", defaultTouchLayout(), true},
        {"empty", "", defaultTouchLayout(), true},
        {"not an object", "[1, 2, 3]", defaultTouchLayout(), true},
        {"an entry that is not an object", R"({"shot": 5, "brightness": 0.5})", only({defaultEntry("shot")}, 0.5),
         true},
        {"fields of the wrong type",
         R"({"shot": {"xx": "left", "yy": 30, "xscale": true, "yscale": 3, "sprite": 7}, "brightness": 1})",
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
        // A fresh list for each case, so a problem reported earlier cannot count for a later text.
        std::vector<std::string> problems;
        EXPECT_EQ(parseTouchLayout(c.text, &problems), c.expected) << c.what;
        EXPECT_EQ(!problems.empty(), c.problems) << c.what;
    }
}

// What the player reads, in the units of the view it is drawn in, and whether it is up while a conversation
// hides every control but the shot and pause buttons.
struct Readable {
    const char* what;
    double viewW, viewH;
    double left, top, right, bottom;
    bool duringTalk;
};
// Each box is in its own view's units and is scaled to the layout's before it is compared, so a
// box measured in a 384-wide view and one in a 640-wide view can share the table.
constexpr Readable kReadables[] = {
    {"the score box, \"YOU'RE DEAD!\" included", 384, 216, 263, 8, 384, 32, false},
    {"the lower panel, \"[PAUSE] TO RESTART!\" included", 384, 216, 0, 185, 148, 207, false},
    {"the hint panel", 384, 216, 132, 194, 252, 216, false},
    {"a conversation's page of two 31-letter rows", 384, 216, 14, 157, 225, 190, true},
    {"a conversation's portrait", 384, 216, 280, 45, 384, 171, true},
    {"the chapter panel with \"START WITH INTRO\"", 640, 360, 435, 125, 630, 205, false},
    {"the title card's tip, moved to the top bar", 480, 270, 45, 20, 435, 36, false},
    {"the pause menu's items", 400, 240, 140, 110, 220, 190, false},
};

TEST(DefaultLayout, EveryControlIsWholeOnTheScreenAndClearOfWhatThePlayerReads) {
    const TouchLayout l = defaultTouchLayout();
    // Without this, a control left out of the defaults would just shorten the loop and pass
    // unnoticed.
    ASSERT_EQ(l.controls.size(), touchLayoutKeys().size());
    for (const TouchControlEntry& e : l.controls) {
        const TouchBox b = touchControlBox(e);
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= kTouchLayoutWidth && b.bottom <= kTouchLayoutHeight)
            << e.key << " reaches past the screen's edge";
        for (const Readable& r : kReadables) {
            // Conversation boxes matter only to the two controls that stay up during one; the
            // others are hidden and may lie over them.
            if (r.duringTalk && e.key != "shot" && e.key != "pause") continue;
            const double sx = kTouchLayoutWidth / r.viewW, sy = kTouchLayoutHeight / r.viewH;
            // Two boxes are clear when one ends before the other begins on either axis; edges that
            // just touch are allowed.
            const bool clear = b.right <= r.left * sx || b.left >= r.right * sx || b.bottom <= r.top * sy ||
                               b.top >= r.bottom * sy;
            EXPECT_TRUE(clear) << e.key << " covers " << r.what;
        }
        for (const TouchControlEntry& o : l.controls) {
            // Compared by address, which works because both references point into the same list.
            if (&o == &e) continue;
            const TouchBox c = touchControlBox(o);
            EXPECT_TRUE(b.right <= c.left || b.left >= c.right || b.bottom <= c.top || b.top >= c.bottom)
                << e.key << " overlaps " << o.key;
        }
    }
}

TEST(LayoutText, AnOldFileIsFittedToTheScreen) {
    // The layout as the editor saved it before the controls were fitted to the screen.
    TouchLayout old = defaultTouchLayout();
    const struct {
        const char* key;
        double xx, yy, scale;
    } oldDefaults[] = {{"stickl", 30, 138, 2}, {"stickr", 260, 138, 2}, {"auto", 20, 90, 1.5}, {"far", 320, 90, 1.5},
                       {"shot", 348, 128, 2.4}, {"but2", 325, 158, 2},  {"but3", 308, 128, 2},  {"pause", 348, 20, 2}};
    for (const auto& o : oldDefaults) {
        TouchControlEntry& e = *old.find(o.key);
        // With both place and scale set to the old values, an entry counts as never moved and
        // takes today's default, without a report.
        e.xx = o.xx;
        e.yy = o.yy;
        e.xscale = e.yscale = o.scale;
    }
    std::vector<std::string> problems;
    EXPECT_EQ(parseTouchLayout(touchLayoutFileText(old), &problems), defaultTouchLayout())
        << "controls never moved follow today's defaults";
    EXPECT_TRUE(problems.empty());

    TouchLayout moved = defaultTouchLayout();
    moved.find("shot")->xx = 330;  // the player's own place, half off the right edge, at the player's scale
    moved.find("shot")->xscale = moved.find("shot")->yscale = 3;
    moved.find("pause")->yy = -40;
    moved.find("stickl")->xx = 100;  // on the screen: kept
    TouchLayout expected = moved;
    // A control's half size is 8 x its scale, so the shot at scale 3 is pulled in until its centre
    // is 24 from the right edge. Its default height is too low for that size and is raised
    // likewise. The pause button, put at -40, comes down to 8 x 1.4 = 11.2.
    expected.find("shot")->xx = kTouchLayoutWidth - 8 * 3;
    expected.find("shot")->yy = kTouchLayoutHeight - 8 * 3;
    expected.find("pause")->yy = 8 * 1.4;
    EXPECT_EQ(parseTouchLayout(touchLayoutFileText(moved), &problems), expected);
    // One report for each control moved: the shot counts once although both of its coordinates
    // changed.
    EXPECT_EQ(problems.size(), 2u);
}

}  // namespace

/*
 * Checks how pad, phone extension and touch state combine into logical buttons, triggers and
 * thumbsticks. Sources are set directly on the input object, through phoneExtensionSet or in the
 * ControlsGlobals flags, and then read back through checkbutton and the trigger and thumb
 * functions. Those three stores outlive a single read, so the fixture and the table-driven loops
 * clear them between uses. A small reader instance covers the press latches, which turn a held
 * button into one event.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "tests/core/stand_in_types.hpp"
#include "tests/support/test_world.hpp"

namespace {

using namespace vm;

using Flag = double ControlsGlobals::*;

// Counts presses of A through the pressa latch. Creation clears the latches with
// scrInitXboxButtons, and each step passes the current held state to latchPress, which is true
// only on the first frame of a hold.
struct objPadReader : Instance {
    VM_CLASS(objPadReader, Instance)
    PRESS_LATCHES
    double fires = 0;
    // Listing the latches as fields is what lets EveryLatchIsReflectedAndCleared find and set them
    // by name.
    VM_FIELDS(fires, PRESS_LATCH_FIELDS)
    void create() override { scrInitXboxButtons(*this); }
    void step() override {
        if (latchPress(pressa, checkbutton(0, getid(11)) >= 1)) ++fires;
    }
};
VM_REGISTER(objPadReader)

class Pad : public test::TestWorld {
public:
    void SetUp() override {
        TestWorld::SetUp();
        controls() = ControlsGlobals{};
        phoneExtensionReset();
        load("rmPadTest", "size 320 240\n");
    }
    void TearDown() override {
        phoneExtensionReset();
        controls() = ControlsGlobals{};
        TestWorld::TearDown();
    }
    // Narrows global to its ControlsGlobals part, so assigning a fresh value resets the control
    // state and leaves the other globals alone.
    static ControlsGlobals& controls() { return global; }
    Input& in() { return w().input(); }
    // Ids 1..14 that read as held.
    std::set<int> heldIds() {
        std::set<int> ids;
        for (int id = 1; id <= 14; ++id)
            if (checkbutton(0, getid(id)) >= 1) ids.insert(id);
        return ids;
    }
};

// Which sources feed each logical button.
struct ButtonSources {
    // One row per logical id. A source that appears in two rows feeds both ids, and a null touch
    // means that no touch flag feeds the button.
    int id;
    std::optional<PadButton> pad;
    std::vector<int> ext;
    Flag touch;
};
// Ids 10 and 14 have no row because nothing holds them. Ids 5 and 6 share extension indices 18 and
// 19 and the pause flag, and differ only in their pad button.
const std::vector<ButtonSources> kButtons = {
    {1, PadButton::DpadUp, {14}, &ControlsGlobals::mobile_touch_up},
    {2, PadButton::DpadDown, {15}, &ControlsGlobals::mobile_touch_down},
    {3, PadButton::DpadLeft, {16}, &ControlsGlobals::mobile_touch_left},
    {4, PadButton::DpadRight, {17}, &ControlsGlobals::mobile_touch_right},
    {5, PadButton::Start, {18, 19}, &ControlsGlobals::mobile_touch_pause},
    {6, PadButton::Back, {18, 19}, &ControlsGlobals::mobile_touch_pause},
    {7, PadButton::LeftStick, {20}, nullptr},
    {8, PadButton::RightStick, {21}, nullptr},
    {9, PadButton::LeftShoulder, {6}, &ControlsGlobals::mobile_touch_aimfar},
    {11, PadButton::A, {8}, &ControlsGlobals::mobile_touch_shot},
    {12, PadButton::B, {9}, &ControlsGlobals::mobile_touch_grab},
    {13, PadButton::X, {10}, nullptr},
};
// Also lists flags that feed no button, such as throw, autoaim and the thumb values, so the tests
// can show that they hold none.
const std::vector<Flag> kTouchFlags = {
    &ControlsGlobals::mobile_touch_up,          &ControlsGlobals::mobile_touch_down,
    &ControlsGlobals::mobile_touch_left,        &ControlsGlobals::mobile_touch_right,
    &ControlsGlobals::mobile_touch_shot,        &ControlsGlobals::mobile_touch_grab,
    &ControlsGlobals::mobile_touch_throw,       &ControlsGlobals::mobile_touch_pause,
    &ControlsGlobals::mobile_touch_aimfar,      &ControlsGlobals::mobile_touch_autoaim,
    &ControlsGlobals::mobile_touch_leftthumb_x, &ControlsGlobals::mobile_touch_leftthumb_y,
    &ControlsGlobals::mobile_touch_rightthumb_x, &ControlsGlobals::mobile_touch_rightthumb_y,
};

TEST_F(Pad, EachSourceHoldsExactlyItsButtons) {
    // Builds the set of ids whose row satisfies the predicate. A source named in no row gives an
    // empty set, so stray presses fail the comparison too.
    auto expected = [](auto&& feeds) {
        std::set<int> ids;
        for (const auto& b : kButtons)
            if (feeds(b)) ids.insert(b.id);
        return ids;
    };
    for (int p = 0; p < static_cast<int>(PadButton::Count); ++p) {
        const auto button = static_cast<PadButton>(p);
        in().setPadButton(0, button, true);
        EXPECT_EQ(heldIds(), expected([&](const ButtonSources& b) { return b.pad == button; })) << "pad button " << p;
        // Released before the next source is tried, since heldIds would otherwise report both.
        in().setPadButton(0, button, false);
    }
    for (int e = 0; e < 24; ++e) {
        phoneExtensionSet(e, 1);
        // Extension index 18, for example, must give exactly ids 5 and 6.
        EXPECT_EQ(heldIds(), expected([&](const ButtonSources& b) {
                      return std::find(b.ext.begin(), b.ext.end(), e) != b.ext.end();
                  }))
            << "extension index " << e;
        phoneExtensionSet(e, 0);
    }
    for (std::size_t f = 0; f < kTouchFlags.size(); ++f) {
        controls().*kTouchFlags[f] = 1;
        EXPECT_EQ(heldIds(), expected([&](const ButtonSources& b) { return b.touch == kTouchFlags[f]; }))
            << "touch flag " << f;
        controls().*kTouchFlags[f] = 0;
    }
}

TEST_F(Pad, SourcesAddUpAndButtonsTenAndFourteenStayZero) {
    for (int p = 0; p < static_cast<int>(PadButton::Count); ++p) in().setPadButton(0, static_cast<PadButton>(p), true);
    for (int e = 0; e < 24; ++e) phoneExtensionSet(e, 1);
    for (Flag f : kTouchFlags) controls().*f = 1;
    // checkbutton returns a sum and not a yes or no: button 5 reads 1 + 2 + 1 = 4, while button
    // 13, with no touch flag, reads 1 + 1 = 2.
    for (const auto& b : kButtons)
        EXPECT_EQ(checkbutton(0, b.id), 1.0 + b.ext.size() + (b.touch ? 1 : 0)) << "button " << b.id;
    EXPECT_EQ(checkbutton(0, 10), 0);
    EXPECT_EQ(checkbutton(0, 14), 0);
}

TEST_F(Pad, SecondPadStartAndBackCrossOverOnTheirFirstFrameOnly) {
    // On pad 1 Start answers as id 6 and Back as id 5, the reverse of pad 0.
    in().setPadButton(1, PadButton::Start, true);
    EXPECT_EQ(checkbutton(0, 6), 1);
    EXPECT_EQ(checkbutton(0, 5), 0);
    // Ending the frame makes the held Start old. It stays down through the rest of the test, so id
    // 6 must remain 0 when Back arrives.
    in().endFrame();
    EXPECT_EQ(checkbutton(0, 6), 0) << "still held, no longer new";
    in().setPadButton(1, PadButton::Back, true);
    EXPECT_EQ(checkbutton(0, 5), 1);
    EXPECT_EQ(checkbutton(0, 6), 0);
}

TEST_F(Pad, TriggersAndSticksOnTheirScales) {
    // Registers a type under this name so that findType can create one in the touch button cases.
    stand_in::type<0>("obj_mobile_buttons");
    struct Case {
        const char* what;
        std::function<void(Pad&)> set;
        double (*read)(double);
        double expected;
    };
    auto axis = [](PadAxis a, double v) { return [=](Pad& t) { t.in().setPadAxis(0, a, v); }; };
    auto dpad = [](std::vector<PadButton> bs) {
        return [=](Pad& t) {
            for (PadButton b : bs) t.in().setPadButton(0, b, true);
        };
    };
    auto ext = [](int i, double v) { return [=](Pad&) { phoneExtensionSet(i, v); }; };
    auto touch = [](Flag f, double v) { return [=](Pad&) { controls().*f = v; }; };
    // The comma runs a before b.
    auto both = [](auto a, auto b) { return [=](Pad& t) { a(t), b(t); }; };
    auto touchButtons = [](Pad&) { world().create(findType("obj_mobile_buttons")->handle(), 0, 0); };
    using G = ControlsGlobals;
    // Full scale is 200 for a trigger, 24000 for the left stick, 20000 for the right stick and
    // 20000 for the d-pad. Sources add up before the read: touch shot gives 200 and a half pull
    // 100, hence 300. Upward is positive in the results, so a pad value of -1 on LeftY reads
    // 24000, whereas extension y already grows upward: (1 - 0.5) * 24000 = 12000.
    const std::vector<Case> cases = {
        {"touch shot with the trigger half pulled", both(touch(&G::mobile_touch_shot, 1), axis(PadAxis::TriggerRight, 0.5)),
         gettrigger_r, 300},
        {"pad trigger clamped to a full pull", axis(PadAxis::TriggerRight, 1.7), gettrigger_r, 200},
        {"pad trigger never below zero", axis(PadAxis::TriggerLeft, -0.4), gettrigger_l, 0},
        {"extension left trigger", ext(4, 1), gettrigger_l, 200},
        {"touch throw is the left trigger", touch(&G::mobile_touch_throw, 1), gettrigger_l, 200},
        {"d-pad right wins over left", dpad({PadButton::DpadRight, PadButton::DpadLeft}), leftthumb_x, 20000},
        {"d-pad left overrides the stick", both(dpad({PadButton::DpadLeft}), axis(PadAxis::LeftX, 1)), leftthumb_x,
         -20000},
        {"pad and touch stick add up", both(axis(PadAxis::LeftX, 1), touch(&G::mobile_touch_leftthumb_x, 1)),
         leftthumb_x, 48000},
        {"both extension x values add", both(ext(0, 0.5), ext(12, 0.5)), leftthumb_x, 24000},
        {"extension d-pad and touch arrows leave the stick",
         both(ext(17, 1), touch(&G::mobile_touch_right, 1)), leftthumb_x, 0},
        {"d-pad down wins over up", dpad({PadButton::DpadDown, PadButton::DpadUp}), leftthumb_y, -20000},
        {"d-pad up", dpad({PadButton::DpadUp}), leftthumb_y, 20000},
        {"pad stick pushed up", axis(PadAxis::LeftY, -1), leftthumb_y, 24000},
        {"touch stick pushed up", touch(&G::mobile_touch_leftthumb_y, -1), leftthumb_y, 24000},
        {"extension y grows upward", both(ext(1, 1), ext(13, -0.5)), leftthumb_y, 12000},
        {"right stick from the pad", axis(PadAxis::RightX, 1), rightthumb_x, 20000},
        {"right stick up from the pad", axis(PadAxis::RightY, -1), rightthumb_y, 20000},
        {"right stick from the extension", both(ext(2, 0.5), ext(3, 0.5)), rightthumb_y, 10000},
        {"touch aim ignored without touch buttons", touch(&G::mobile_touch_rightthumb_x, 1), rightthumb_x, 0},
        {"touch buttons take the right stick over",
         both(touchButtons, both(axis(PadAxis::RightX, 1), touch(&G::mobile_touch_rightthumb_x, 0.5))), rightthumb_x,
         10000},
        {"touch aim y grows downward",
         both(touchButtons, both(ext(3, 1), touch(&G::mobile_touch_rightthumb_y, 0.5))), rightthumb_y, -10000},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing. The instances go as well, because a leftover
        // obj_mobile_buttons would change how the right stick is read.
        in() = Input{};
        phoneExtensionReset();
        controls() = ControlsGlobals{};
        for (Instance* i : w().everything()) i->instance_destroy();
        c.set(*this);
        EXPECT_DOUBLE_EQ(c.read(0), c.expected) << c.what;
    }
}

TEST_F(Pad, LatchFiresOncePerPressAndAtOnceForANewReader) {
    auto* reader = w().create<objPadReader>(0, 0);
    auto hold = [&](bool down, int frames) {
        in().setPadButton(0, PadButton::A, down);
        steps(frames);
    };
    hold(true, 3);
    EXPECT_EQ(reader->fires, 1);
    hold(false, 1);
    hold(true, 2);
    EXPECT_EQ(reader->fires, 2);
    // Latches belong to the instance, so the new reader sees the held A as a fresh press while the
    // first reader stays at 2.
    auto* late = w().create<objPadReader>(0, 0);  // made while A is still held
    steps(1);
    EXPECT_EQ(late->fires, 1);
    EXPECT_EQ(reader->fires, 2);
}

TEST_F(Pad, EveryLatchIsReflectedAndCleared) {
    const char* names[] = {"presstart", "pressup",  "pressdown",   "pressleft",   "pressright",
                           "pressback", "pressltrig", "pressrtrig", "presslb",     "pressrb",
                           "pressrstick", "presslstick", "pressa"};
    auto* reader = w().create<objPadReader>(0, 0);
    const TypeInfo& t = reader->typeInfo();
    for (const char* n : names) {
        const FieldInfo* f = t.findField(n);
        ASSERT_NE(f, nullptr) << n;
        // Creation has already zeroed the latches, so each is set to 1 first; otherwise the check
        // after the second clear would prove nothing.
        ASSERT_TRUE(setField(*f, static_cast<Instance*>(reader), Value(1.0)));
    }
    scrInitXboxButtons(*reader);
    for (const char* n : names) EXPECT_EQ(std::get<double>(t.findField(n)->get(reader)), 0) << n;
}

TEST_F(Pad, ResetButtonsClearsOnlyItsShareOfTheTouchState) {
    for (Flag f : kTouchFlags) controls().*f = 1;
    // The reset must zero the four entries and keep the vector's length.
    controls().device_used_figers.assign(4, 1.0);
    reset_buttons();
    EXPECT_EQ(controls().device_used_figers, std::vector<double>(4, 0.0));
    using G = ControlsGlobals;
    for (Flag f : {&G::mobile_touch_shot, &G::mobile_touch_up, &G::mobile_touch_down, &G::mobile_touch_left,
                   &G::mobile_touch_right, &G::mobile_touch_rightthumb_x, &G::mobile_touch_rightthumb_y,
                   &G::mobile_touch_autoaim, &G::mobile_touch_aimfar})
        EXPECT_EQ(controls().*f, 0);
    // These five keep their value. With the nine cleared above they make up all fourteen entries
    // of kTouchFlags, so a new flag needs a place in one of the two lists.
    for (Flag f : {&G::mobile_touch_grab, &G::mobile_touch_throw, &G::mobile_touch_pause,
                   &G::mobile_touch_leftthumb_x, &G::mobile_touch_leftthumb_y})
        EXPECT_EQ(controls().*f, 1);
}

TEST_F(Pad, GamepadOptionHooks) {
    global.xbox = 1;
    dllinit();
    EXPECT_EQ(global.xbox, 1);
    // dllfree switches global.xbox off, whereas dllinit leaves a value of 1 as it is.
    dllfree();
    EXPECT_EQ(global.xbox, 0);
}

}  // namespace

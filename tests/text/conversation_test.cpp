#include <set>
#include <string>

#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/input.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::LogCapture;
using vm::test::TestWorld;

class Conversations : public TestWorld {
protected:
    objEffector* fx = nullptr;
    void in(const std::string& room) {
        load(room, "size 640 480\nat 0 0 objEffector\n");
        fx = one<objEffector>();
    }
    objPhoneConversation* open(ConvKey key) { return w().find<objPhoneConversation>(scrGetMessageUniversal(key)); }
    void pad(PadButton b, bool down) { w().input().setPadButton(0, b, down); }
    void mouse(MouseButton b, bool down) { w().input().setMouse(b, down); }
};

// Every entry of the catalogue has exactly its pages in the English file, within the row limit and in
// characters the font draws, and the file holds no block the catalogue lacks.
TEST_F(Conversations, TheEnglishFileHoldsEveryPageOfTheCatalogue) {
    EXPECT_TRUE(conversationFileProblems("en").empty()) << conversationFileProblems("en").front();
    int slots = 0;
    for (const ConvEntry& e : conversationCatalogue()) {
        const std::string name = std::string(assets().name(e.room));
        const auto inputs = e.inputVariants ? std::vector{ConvInput::Gamepad, ConvInput::Touch, ConvInput::Keyboard}
                                            : std::vector{ConvInput::Gamepad};
        for (ConvInput input : inputs) {
            const auto& pages = conversationPages("en", e, input);
            EXPECT_EQ(static_cast<int>(pages.size()), e.pages) << name << " key " << e.key.number;
            slots += static_cast<int>(pages.size());
            for (const ConvPage& p : pages) {
                EXPECT_FALSE(p.upper.empty()) << name;
                for (std::string row : {p.upper, p.lower}) {
                    if (auto k = row.find("{keys}"); k != std::string::npos) row.replace(k, 6, "arrow");
                    EXPECT_LE(row.size(), kConvLineMax) << name << ": " << row;
                    for (unsigned char c : row) EXPECT_TRUE(c >= 32 && c < 127 && c != '#') << name << ": " << row;
                }
            }
        }
    }
    EXPECT_EQ(conversationCatalogue().size(), 114u);
    EXPECT_EQ(slots, 560);
}

TEST_F(Conversations, TheLookupOpensTheRoomsEntryWithItsPortraitAndEffect) {
    struct Case {
        const char* room;
        ConvKey key;
        int pages;
        SpriteId portrait;
        double zoom;
    } cases[] = {
        {"rmSequence2", kKeyAnsweringMachine, 8, sprPhone, 1},  // a phone keeps the base zoom
        {"rmSequence2", 1.0, 4, sprForms, 1.5},
        {"rmSecretSewer", 5.0, 6, sprCrocodileFace, 1.5},       // the single entry answers every key
        {"rmSecretSewer", kKeyOpenedBox, 6, sprCrocodileFace, 1.5},
        {"rmHospitalEntrance", 1.0, 2, sprPoliceFace, 1.5},     // served by the top floor's entry
        {"rmSequence1", kKeyOpenedBox, 3, sprMaskLetter, 1},
    };
    for (const Case& c : cases) {
        in(c.room);
        objPhoneConversation* box = open(c.key);
        ASSERT_TRUE(box) << c.room;
        EXPECT_EQ(box->messages, c.pages - 1) << c.room;
        EXPECT_EQ(box->line1.size(), static_cast<std::size_t>(c.pages));
        EXPECT_EQ(box->current, 0);
        EXPECT_EQ(box->sprite, c.portrait);
        EXPECT_EQ(fx->sprite, c.portrait);
        EXPECT_EQ(fx->image_xscale, c.zoom) << c.room;
        EXPECT_EQ(fx->image_yscale, c.zoom);
    }
}

TEST_F(Conversations, SideEffectsHappenWhenTheConversationOpens) {
    in("rmSequence1");
    global.phone = global.package = global.done = 0;
    open(kKeyAnsweringMachine)->close();
    EXPECT_EQ(global.phone, 1);
    EXPECT_EQ(global.done, 0);  // the parcel, not the message, completes the first room
    open(kKeyOpenedBox);
    EXPECT_EQ(global.package, 1);

    in("rmSequence7");
    global.done = 0;
    open(kKeyAnsweringMachine)->close();
    EXPECT_EQ(global.done, 1);

    in("rmDream2");
    auto* cyan = w().create<objLight>(0, 0);
    cyan->color = 16776960;
    auto* red = w().create<objLight>(0, 0);
    red->color = 255;
    red->targetstrength = 1;
    objPhoneConversation* box = open(0.0);
    EXPECT_EQ(cyan->targetstrength, 1);
    EXPECT_EQ(red->targetstrength, 0);
    EXPECT_EQ(box->indexspeed, 0);  // a still portrait on its speaker's frame
    EXPECT_EQ(box->index, 1);
}

TEST_F(Conversations, AnUnknownRoomOrKeyOpensNoBoxAndSaysWhy) {
    LogCapture log;
    in("rmDevFloor");
    EXPECT_FALSE(scrGetMessageUniversal(0.0).valid());
    in("rmSequence2");
    EXPECT_FALSE(scrGetMessageUniversal(7.0).valid());
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    EXPECT_EQ(log.count("rmDevFloor has no conversation for key 0"), 1);
    EXPECT_EQ(log.count("rmSequence2 has no conversation for key 7"), 1);
}

TEST_F(Conversations, TheTutorialNamesTheControlsOfTheInputInUse) {
    in("rmTutorial");
    global.xbox = 0;
    global.upkey = "W", global.leftkey = "A", global.downkey = "S", global.rightkey = "D";
    EXPECT_EQ(open(0.0)->line2[1], "WASD KEYS. GO ON.");
    EXPECT_EQ(tutorialMoveKeys("&", "%", "(", "'"), "arrow");
    EXPECT_EQ(tutorialMoveKeys("I", "J", "K", "L"), "IJKL");
    one<objPhoneConversation>()->close();
    global.xbox = 1;
    global.controller_connected = 0;
    EXPECT_NE(open(0.0)->line2[1].find("LEFT OF THE SCREEN"), std::string::npos);
    one<objPhoneConversation>()->close();
    global.controller_connected = 1;
    EXPECT_EQ(open(0.0)->line1[1], "MOVE AROUND WITH THE");
}

TEST_F(Conversations, PadPressesTurnPagesAndAHeldButtonCloses) {
    in("rmSequence2");
    global.xbox = 1;
    objPhoneConversation* box = open(kKeyAnsweringMachine);  // 8 pages
    const Id id = box->id;
    for (int i = 0; i < 5; ++i) {
        pad(PadButton::A, true);
        steps(1);
        pad(PadButton::A, false);
        steps(1);
    }
    EXPECT_EQ(box->current, 5);
    // Held from a fresh press: one page, then the 32nd held frame closes.
    pad(PadButton::A, true);
    steps(31);
    ASSERT_TRUE(w().exists(id));
    EXPECT_EQ(box->current, 6);
    steps(1);
    EXPECT_FALSE(w().exists(id));
    pad(PadButton::A, false);
}

TEST_F(Conversations, PointerPressesWaitForThePauseAndHoldingRightSkips) {
    in("rmSequence2");
    global.xbox = 0;
    objPhoneConversation* box = open(1.0);  // 4 pages
    const Id id = box->id;
    auto click = [&] {
        mouse(MouseButton::Left, true);
        steps(1);
        mouse(MouseButton::Left, false);
    };
    click();  // within the first 10 frames: ignored
    EXPECT_EQ(box->current, 0);
    steps(10);
    click();
    EXPECT_EQ(box->current, 1);
    steps(4);
    click();  // 5 frames after the turn: ignored
    EXPECT_EQ(box->current, 1);
    mouse(MouseButton::Right, true);
    steps(30);
    EXPECT_TRUE(w().exists(id));
    steps(1);
    EXPECT_FALSE(w().exists(id));
    mouse(MouseButton::Right, false);
}

TEST_F(Conversations, OnePageClosesOnTheFirstPress) {
    in("rmAlley");
    global.xbox = 1;
    const Id id = open(0.0)->id;
    pad(PadButton::Start, true);
    steps(1);
    EXPECT_FALSE(w().exists(id));
}

}  // namespace

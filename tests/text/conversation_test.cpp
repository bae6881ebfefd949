#include <set>
#include <string>

#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "levels/objectives.hpp"
#include "engine/assets.hpp"
#include "engine/input.hpp"
#include "engine/draw.hpp"
#include "engine/text.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::LogCapture;
using vm::test::TestWorld;

// A row as the box draws it: in capitals, in the page font of the language in use.
double rowWidth(const std::string& row, std::string_view language) {
    draw_set_font(assets().fontByNumber(fontForLanguage(kConvPageFont, language)));
    return string_width(utf8_upper(row));
}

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
                    EXPECT_LE(rowWidth(row, "en"), kConvRowWidth) << name << ": " << row;
                    for (unsigned char c : row) EXPECT_TRUE(c >= 32 && c < 127 && c != '#') << name << ": " << row;
                }
            }
        }
    }
    EXPECT_EQ(conversationCatalogue().size(), 114u);
    EXPECT_EQ(slots, 560);
}

// The French file holds exactly the pages of the French catalogue: one wording for every input setup, rows
// that fit the box under either interface language's page font, letters those fonts draw, and pages of
// its own rather than English ones left in place.
TEST_F(Conversations, TheFrenchFileHoldsEveryPageOfItsCatalogue) {
    EXPECT_TRUE(conversationFileProblems("fr").empty()) << conversationFileProblems("fr").front();
    int slots = 0;
    for (const ConvEntry& e : frenchCatalogue()) {
        const std::string name = std::string(assets().name(e.room)) + " key " + std::to_string(e.key.number);
        EXPECT_FALSE(e.inputVariants) << name;
        const auto& pages = conversationPages("fr", e);
        EXPECT_EQ(static_cast<int>(pages.size()), e.pages) << name;
        slots += static_cast<int>(pages.size());
        std::vector<std::string> english;
        for (const ConvEntry& en : conversationCatalogue())
            if (en.room == e.room && (en.key == e.key || en.anyKey || e.anyKey))
                for (ConvInput input : {ConvInput::Gamepad, ConvInput::Touch, ConvInput::Keyboard})
                    for (const ConvPage& p : conversationPages("en", en, input)) english.push_back(p.upper + p.lower);
        for (const ConvPage& p : pages) {
            EXPECT_FALSE(p.upper.empty()) << name;
            EXPECT_EQ(std::count(english.begin(), english.end(), p.upper + p.lower), 0) << name << ": " << p.upper;
            for (const std::string& row : {p.upper, p.lower}) {
                const std::u32string letters = utf8_decode(row);
                EXPECT_LE(letters.size(), kConvLineMaxFrench) << name << ": " << row;
                for (const char* language : {"en", "ru"}) {
                    EXPECT_LE(rowWidth(row, language), kConvRowWidth) << name << ": " << row;
                    const FontId f = assets().fontByNumber(fontForLanguage(kConvPageFont, language));
                    for (char32_t c : utf8_decode(utf8_upper(row)))
                        EXPECT_TRUE(c != '#' && c != '{' && fonts().hasGlyph(f, c)) << name << ": " << row;
                }
            }
        }
    }
    EXPECT_EQ(frenchCatalogue().size(), 79u);
    EXPECT_EQ(slots, 362);
}

TEST_F(Conversations, UnderTheFrenchMaskTheFrenchTableAnswers) {
    global.language = languageList();
    global.maskindex = 19;
    global.maskon = 1;
    struct Case {
        const char* room;
        ConvKey key;
        double language;  // index into the language list
        int pages;
        SpriteId portrait;
        double frame, zoom;
        std::string_view firstRow;  // the upper row of the first page
    } cases[] = {
        // Whatever the interface language, with the French zoom and the English speaker's still frame.
        {"rmDream2", 4.0, 1, 11, sprDreamPeople, 0, 1.5, "LA FILLE QUE TU AS RAMENÉE."},
        {"rmCorvaneer", 0.0, 0, 2, sprCobbetFace, 0, 1.5, "WEXLOR EST À TOI, L'APPELANT."},
        {"rmCorvaneer", 2.0, 0, 2, sprCobbetFace, 0, 1.5, "WEXLOR EST À TOI, L'APPELANT."},
        {"rmPoliceHQFloor3", 2.0, 0, 9, sprAssassinFace, 1, 1.5, "D'ACCORD. D'ACCORD."},
        {"rmMansionBalcony", 0.0, 0, 8, sprOldmanFace, 0, 1.5, "ASSIEDS-TOI UN MOMENT AVEC MOI."},
        {"rmSequence10", kKeyAnsweringMachine, 1, 5, sprPhone, 0, 1, "BONJOUR ! ICI GOLDEN TRAY,"},
        {"rmVideoStore1", 0.0, 0, 8, sprUlvarVideoFace, 2, 1.5, "EH BEN, REGARDEZ QUI VOILÀ !"},
        // What the French table lacks, the table of the language in use answers.
        {"rmPizzeria3", 1.0, 0, 2, sprDogCorpseFace, 0, 1.5, "THE SHOP DOG."},
        {"rmSequence12b", 1.0, 0, 1, sprGirlfriendDeadFace, 0, 1.5, "SHE'S NOT BREATHING."},
    };
    for (const Case& c : cases) {
        global.current_lang = c.language;
        in(c.room);
        auto* files = w().create<objFiles>(0, 0);
        objPhoneConversation* box = open(c.key);
        ASSERT_TRUE(box) << c.room;
        EXPECT_EQ(box->line1.size(), static_cast<std::size_t>(c.pages)) << c.room;
        EXPECT_EQ(box->line1.front(), c.firstRow) << c.room;
        EXPECT_EQ(box->sprite, c.portrait) << c.room;
        EXPECT_EQ(box->index, c.frame) << c.room;
        EXPECT_EQ(fx->image_xscale, c.zoom) << c.room;
        EXPECT_EQ(files->on, std::string_view(c.room) == "rmPoliceHQFloor3" ? 1 : 0) << c.room;
    }

    // A message the French table lacks still completes its room.
    in("rmSequence11");
    global.done = 0;
    EXPECT_EQ(open(kKeyAnsweringMachine)->line1.size(), 5u);
    EXPECT_EQ(global.done, 1);

    // The dream's yellow speaker lights up under the mask too.
    in("rmDream2");
    auto* yellow = w().create<objLight>(0, 0);
    yellow->color = c_yellow;
    open(4.0);
    EXPECT_EQ(yellow->targetstrength, 1);

    // One tutorial wording, whatever the input path.
    in("rmTutorial");
    global.maskindex = 19;  // the tutorial room starts without a mask
    global.maskon = 1;
    std::vector<std::string> seen;
    for (auto [xbox, connected] : {std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
        global.xbox = xbox;
        global.controller_connected = connected;
        objPhoneConversation* box = open(0.0);
        ASSERT_EQ(box->line1.size(), 7u);
        seen.push_back(box->line1[1] + box->line2[1]);
        box->close();
    }
    EXPECT_EQ(seen[0], "DÉPLACE-TOI AVEC LES TOUCHESDE DIRECTION. VAS-Y.");
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);

    // The mask chosen but taken off: the language's own table.
    global.maskon = 0;
    global.current_lang = 0;
    in("rmCorvaneer");
    EXPECT_EQ(open(0.0)->sprite, sprWexlorFace);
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

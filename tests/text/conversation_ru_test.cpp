/*
 * Holds the Russian conversation pages to their table, font and box, and checks what opening a
 * talk in Russian does to the portrait, the zoom and the room. The lookup tests enter a bare room
 * with an effector, open a talk by its key, and read the result from the conversation box and the
 * effector. The language is global state, so the fixture switches it on after the world is made
 * and puts it back afterwards. A second fixture runs on a data folder with a cut-down Russian
 * file, to follow the fallback to English.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/text.hpp"
#include "levels/objectives.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::LogCapture;
using vm::test::TempDir;
using vm::test::TestWorld;

// The pages start 16 pixels into the 384-pixel view, and the speaker's portrait stands with its centre 52
// pixels from the right edge, 64 pixels wide at 1.9: a row ends a few pixels short of it.
constexpr double kBoxWidth = 384 - 52 - 64 * 1.9 / 2 - 16 - 5;
constexpr int kPageFont = 19;

const std::vector<ConvInput> kAllInputs{ConvInput::Gamepad, ConvInput::Touch, ConvInput::Keyboard};

// Names a page in failure messages. The page index counts from 0 and is printed from 1, so key 0
// of rmAlley at index 0 reads "rmAlley key 0 page 1"; the input is added only where the entry's
// pages depend on it.
std::string where(const ConvEntry& e, ConvInput input, std::size_t page) {
    std::string s = std::string(assets().name(e.room)) + " key ";
    s += e.key.object == ConvObject::None ? std::to_string(static_cast<int>(e.key.number)) : "object";
    if (e.inputVariants) s += " input " + std::to_string(static_cast<int>(input));
    return s + " page " + std::to_string(page + 1);
}

// The Latin words a Russian page may hold: the labels printed on a pad's buttons and on a keyboard.
bool isLabel(const std::string& word) {
    static const std::set<std::string> labels{"A", "LB", "START", "SHIFT"};
    return labels.count(word) > 0;
}

// Ё needs its own test because its code point lies outside the run from А to Я. Latin capitals
// pass here in general; the catalogue test then narrows them to whole words that are button
// labels.
bool russianCapitalOrMark(char32_t c) {
    if ((c >= U'А' && c <= U'Я') || c == U'Ё') return true;
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    return std::u32string_view(U" !'()*,-.:?[]").find(c) != std::u32string_view::npos;
}

class RussianConversations : public TestWorld {
protected:
    objEffector* fx = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        russian();
    }
    // The language outlives the world: the next test starts in English.
    void TearDown() override {
        global.current_lang = 0;
        global.maskon = 0;
        TestWorld::TearDown();
    }
    void russian() {
        global.language = languageList();
        global.current_lang = 1;
    }
    // The effector belongs to the room, so fx is looked up again after each load; a pointer kept
    // from the previous room must not be used.
    void in(const std::string& room) {
        load(room, "size 640 480\nat 0 0 objEffector\n");
        fx = one<objEffector>();
    }
    // The lookup returns an instance id, which is turned into the box itself so that tests can
    // read its fields.
    objPhoneConversation* open(ConvKey key) { return w().find<objPhoneConversation>(scrGetMessageUniversal(key)); }
};

// Every entry of the Russian table has its pages, in capitals the font draws, within the row limit and the
// box, Cyrillic but for the button labels, and none left as the English page.
TEST_F(RussianConversations, TheRussianFileHoldsEveryPageOfItsTable) {
    // The streamed message is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(conversationFileProblems("ru").empty()) << conversationFileProblems("ru").front();
    const std::vector<ConvEntry>& table = conversationCatalogue("ru");
    EXPECT_EQ(table.size(), 119u);
    // The width and glyph checks below measure with the current font, so it has to be set before
    // the loop.
    draw_set_font(assets().fontByNumber(fontForLanguage(kPageFont, "ru")));
    int pagesOnce = 0;
    for (const ConvEntry& e : table) {
        // Counted once per entry, outside the input loop: an entry of 7 pages with three input
        // variants adds 7 to the total, not 21.
        pagesOnce += e.pages;
        // An entry without variants is checked once, and Gamepad then merely fills the argument.
        for (ConvInput input : e.inputVariants ? kAllInputs : std::vector{ConvInput::Gamepad}) {
            const auto& pages = conversationPages("ru", e, input);
            // The page count must match before the pages are walked, since the same index is used
            // on the English pages.
            ASSERT_EQ(static_cast<int>(pages.size()), e.pages) << where(e, input, 0);
            const ConvEntry* english = nullptr;
            // An entry may borrow its pages from another room, so the English twin is sought under
            // pagesRoom when that is set. With no twin the pointer stays null and the comparison
            // is skipped.
            for (const ConvEntry& en : conversationCatalogue())
                if (en.room == (e.pagesRoom.valid() ? e.pagesRoom : e.room) && en.key == e.key) english = &en;
            for (std::size_t i = 0; i < pages.size(); ++i) {
                const ConvPage& p = pages[i];
                const std::string at = where(e, input, i);
                EXPECT_FALSE(p.upper.empty()) << at;
                if (english) {
                    // Only a page with both rows equal counts as untranslated; a single shared
                    // row, such as an empty lower one, is allowed.
                    const ConvPage& en = conversationPages("en", *english, input).at(i);
                    EXPECT_FALSE(p.upper == en.upper && p.lower == en.lower) << at << " is the English page";
                }
                for (const std::string& row : {p.upper, p.lower}) {
                    // Decoded first so that the limit counts letters and not bytes: ЭЙ is 2
                    // letters but 4 bytes in UTF-8.
                    const std::u32string letters = utf8_decode(row);
                    EXPECT_LE(letters.size(), kConvLineMaxRu) << at << ": " << row;
                    EXPECT_LE(string_width(row), kBoxWidth) << at << ": " << row;
                    EXPECT_EQ(utf8_upper(row), row) << at;
                    for (char32_t c : letters) {
                        EXPECT_TRUE(russianCapitalOrMark(c)) << at << ": " << row;
                        EXPECT_TRUE(fonts().hasGlyph(draw_get_font(), c)) << at << ": " << row;
                    }
                    std::string word;
                    // Gathers runs of Latin capitals and checks each run when another character
                    // ends it. The added space ends a word standing last in the row: "LB" is
                    // collected as L, B and checked at the space. Going byte by byte works because
                    // the UTF-8 bytes of Cyrillic letters never fall between A and Z.
                    for (char ch : row + " ") {
                        if (ch >= 'A' && ch <= 'Z') {
                            word += ch;
                            continue;
                        }
                        EXPECT_TRUE(word.empty() || isLabel(word)) << at << ": Latin " << word;
                        word.clear();
                    }
                }
            }
        }
    }
    EXPECT_EQ(pagesOnce, 522);
}

// Each case opens one talk in a fresh room and compares the box and the effector with the expected
// portrait, zoom and animation, since the portrait is set on both.
TEST_F(RussianConversations, LookupsShowTheRussianPortraitsAtTheRussianZoom) {
    struct Case {
        const char* why;
        const char* room;
        ConvKey key;
        int pages;
        SpriteId portrait;
        double zoom;
        double index, indexspeed;
    } cases[] = {
        {"a phone keeps the base zoom", "rmSequence2", kKeyAnsweringMachine, 8, sprPhone, 1.4, 0, 0.15},
        {"the parcel letter is drawn as large as a face", "rmSequence1", kKeyOpenedBox, 3, sprMaskLetter, 1.9, 0,
         0.15},
        {"a document", "rmSequence2", 1.0, 4, sprForms, 1.9, 0, 0.15},
        {"a dream figure has a face of its own that talks", "rmDream1", 0.0, 3, sprFaceDreamOstroVan, 1.9, 0,
         0.15},
        {"the red figure", "rmDream3", 1.0, 3, sprFaceDreamTibbet, 1.9, 0, 0.15},
        {"the figure after the shooting", "rmSequence12c", 0.0, 10, sprFaceMallor, 1.9, 0, 0.15},
        {"the Rat shows his own face at home", "rmSequence12b", 0.0, 3, sprAssassinFace, 1.9, 0, 0.15},
        {"the Biker's last word on the phone company's floor", "rmPhoneHomUpstairsBiker", 4.0, 2,
         sprBikerSurvived, 1.9, 0, 0.15},
        {"the hard police floor's chief is a policeman", "rmPoliceHQFloor3TigerHard", 0.0, 4, sprPoliceFace, 1.9,
         0, 0.15},
        {"the hard police floor's Rat", "rmPoliceHQFloor3TigerHard", 2.0, 9, sprAssassinBruisedFace, 1.9, 1,
         0.15},
        {"a still portrait", "rmJanitors", 0.0, 1, sprGolvikFace, 1.9, 0, 0},
        {"the single entry answers every key", "rmSecretSewer", kKeyOpenedBox, 6, sprCrocodileFace, 1.9, 0, 0.15},
        {"one entry for both hospital rooms", "rmHospitalEntrance", 1.0, 2, sprPoliceFace, 1.9, 0, 0.15},
    };
    for (const Case& c : cases) {
        in(c.room);
        objPhoneConversation* box = open(c.key);
        ASSERT_TRUE(box) << c.why;
        // The box holds one less than the number of pages: the 8 pages of the answering machine
        // give 7.
        EXPECT_EQ(box->messages, c.pages - 1) << c.why;
        EXPECT_EQ(box->sprite, c.portrait) << c.why;
        EXPECT_EQ(fx->sprite, c.portrait) << c.why;
        EXPECT_EQ(fx->image_xscale, c.zoom) << c.why;
        EXPECT_EQ(fx->image_yscale, c.zoom) << c.why;
        EXPECT_EQ(box->index, c.index) << c.why;
        EXPECT_EQ(box->indexspeed, c.indexspeed) << c.why;
        // Looks for a Cyrillic vowel in the first row. А, Е and О look like Latin letters but have
        // other code points, so an English row would not pass.
        EXPECT_NE(utf8_decode(box->line1[0]).find_first_of(U"АЕИОУЫЯЮЭЁ"), std::u32string::npos) << c.why;
    }
}

TEST_F(RussianConversations, TheHardPoliceFloorTellsOfTheFilesAsThePoliceFloorDoes) {
    in("rmPoliceHQFloor3TigerHard");
    auto* files = w().create<objFiles>(0, 0);
    objPhoneConversation* hard = open(3.0);
    ASSERT_TRUE(hard);
    EXPECT_EQ(files->on, 1);
    // A copy, because the box is closed and its room left before the lines are compared.
    const auto lines = hard->line1;
    hard->close();
    in("rmPoliceHQFloor3");
    EXPECT_EQ(open(3.0)->line1, lines);

    // Opening a talk also moves the lights. Colours keep blue in the high byte: 65535 is full red
    // and green, thus yellow, and 16776960 is full green and blue, thus cyan. Cyan starts at 1 so
    // that the 0 read afterwards shows that it was turned down.
    in("rmDream2");
    auto* yellow = w().create<objLight>(0, 0);
    yellow->color = 65535;
    auto* cyan = w().create<objLight>(0, 0);
    cyan->color = 16776960;
    cyan->targetstrength = 1;
    open(4.0);
    EXPECT_EQ(yellow->targetstrength, 1);
    EXPECT_EQ(cyan->targetstrength, 0);
    EXPECT_EQ(fx->sprite, sprFaceDreamMallor);
}

TEST_F(RussianConversations, WithTheFrenchMaskOnTheRussianTableStepsAside) {
    in("rmSequence2");
    global.maskindex = 19;
    global.maskon = 1;
    open(1.0);
    // 1.9 and 1.4 are the zooms that the Russian cases above expect, so a value that is neither
    // shows that another table answered.
    EXPECT_NE(fx->image_xscale, 1.9);
    EXPECT_NE(fx->image_xscale, 1.4);
    one<objPhoneConversation>()->close();
    global.maskon = 0;  // chosen but not worn: Russian
    open(1.0);
    EXPECT_EQ(fx->image_xscale, 1.9);
}

// The xbox flag decides first: at 0 the keyboard is named even with a pad connected. At 1 the
// connected flag chooses between the pad and the touch screen.
TEST_F(RussianConversations, TheTutorialNamesTheControlsOfTheInputInUse) {
    struct Case {
        const char* path;
        double xbox, connected;
        const char* names;
    } cases[] = {
        {"pad", 1, 1, "ЛЕВЫМ"},
        {"touch", 1, 0, "ЭКРАНА"},
        {"keyboard and mouse", 0, 1, "КЛАВИШАМИ"},
    };
    for (const Case& c : cases) {
        in("rmTutorial");
        global.xbox = c.xbox;
        global.controller_connected = c.connected;
        objPhoneConversation* box = open(0.0);
        ASSERT_TRUE(box) << c.path;
        EXPECT_EQ(box->messages, 6) << c.path;
        // The control is named on the second page, in either row, so both rows are joined before
        // the search.
        EXPECT_NE((box->line1[1] + " " + box->line2[1]).find(c.names), std::string::npos) << c.path;
        EXPECT_EQ(fx->image_xscale, 1.9);
    }
}

// A data folder whose Russian file lacks a conversation: the English one is shown with the notice.
class BrokenRussianFile : public RussianConversations {
protected:
    // Mostly links into the game's data; removing the folder deletes the links and not the files
    // they point to.
    TempDir data_;
    // Everything but the text folder is linked whole. That folder is made anew, with its other
    // files linked, so that only the Russian conversations differ. The folder must be complete
    // before make() builds the world that reads it, and the world from the base SetUp is replaced
    // there.
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path game = VELMORA_DATA_DIR;
        for (const auto& entry : fs::directory_iterator(game))
            if (entry.path().filename() != "text") fs::create_directory_symlink(entry.path(), data_.path() / entry.path().filename());
        fs::create_directories(data_.path() / "text");
        for (const char* f : {"conversations.en.txt", "interface.en.txt", "interface.ru.txt"})
            fs::create_symlink(game / "text" / f, data_.path() / "text" / f);
        // One conversation is whole, one has a single page of its four, and the answering
        // machine's is absent. The temporary stream closes at the end of the statement, so the
        // text is on disk before the world is built.
        std::ofstream(data_.path() / "text" / "conversations.ru.txt")
            << "[rmAlley 0]\nЭЙ... НЕ НАЙДЁТСЯ МЕЛОЧИ?\n[rmSequence2 1]\nОДНА СТРАНИЦА ИЗ ЧЕТЫРЁХ\n";
        TestWorld::SetUp();
        make({.dataDir = data_.path()});
        russian();
    }
};

TEST_F(BrokenRussianFile, AMissingOrShortConversationFallsBackToEnglishWithTheNotice) {
    // Created before the first lookup, since it gathers messages only while it lives.
    LogCapture log;
    in("rmSequence2");
    // Cleared so that the 1 expected below must come from opening the talk: the fallback still
    // carries out the talk's effect on the room.
    global.done = 0;
    objPhoneConversation* box = open(kKeyAnsweringMachine);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->messages, 7);
    // Relies on the order of the English table: its entry at index 2 has to be this room's
    // answering machine.
    EXPECT_EQ(box->line1[0], conversationPages("en", conversationCatalogue()[2])[0].upper);
    EXPECT_EQ(fx->image_xscale, 1);  // the English table's zoom
    EXPECT_EQ(global.done, 1);
    ASSERT_EQ(count<objConversationNotice>(), 1);
    EXPECT_EQ(one<objConversationNotice>()->text, "возникла ошибка! Скажите разработчику уровень с ошибкой");
    EXPECT_EQ(log.count("[rmSequence2 objAnsweringMachine] has 0 Russian pages of 8"), 1);
    // Closed so that the next lookup by type finds the new box.
    box->close();

    open(1.0);  // a block with too few pages fails the same way
    EXPECT_EQ(log.count("[rmSequence2 1] has 1 Russian pages of 4"), 1);
    // 3 stands for the four English pages; the lone Russian page is not mixed in.
    EXPECT_EQ(one<objPhoneConversation>()->messages, 3);
    // Each failed lookup makes its own notice, and no frame has run since the first, so both are
    // still there.
    EXPECT_EQ(count<objConversationNotice>(), 2);

    // The notice stands in the way of nothing: the box pages on by the pointer and closes, and the notice
    // goes by itself.
    global.xbox = 0;
    steps(11);
    w().input().setMouse(MouseButton::Left, true);
    steps(1);
    // The release is set after the frame that saw the press, so one click turns one page, from 0
    // to 1.
    w().input().setMouse(MouseButton::Left, false);
    EXPECT_EQ(one<objPhoneConversation>()->current, 1);
    steps(300);
    EXPECT_EQ(count<objConversationNotice>(), 0);

    // The fallback is decided for each conversation, so a gap in the file does not turn the others
    // to English.
    in("rmAlley");  // what the file has is shown in Russian, without a notice
    EXPECT_EQ(open(0.0)->line1[0], "ЭЙ... НЕ НАЙДЁТСЯ МЕЛОЧИ?");
    EXPECT_EQ(count<objConversationNotice>(), 0);
}

}  // namespace

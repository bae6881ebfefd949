/*
 * Checks the English and Russian interface text tables: that both parse whole, match each other in
 * shape, hold each text the code names by key, and fit the fonts and widths they are drawn with.
 * Most tests read a table directly by language code, so they do not depend on the language in use.
 * The others set global.current_lang and call UpdateLang or custom_draw_set_font, which act on
 * that choice. The fixture resets the choice to English before each test, so no switch leaks into
 * the next one.
 */
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/text.hpp"
#include "tests/support/test_world.hpp"
#include "text/language.hpp"
#include "text/ui_text.hpp"

namespace {

using namespace vm;

class InterfaceTexts : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The tests need no objects, so an empty room is enough. It is loaded before the language
        // globals are set, so those settings are the last word when a test begins.
        load("rmTexts", "size 64 64\n");
        global.language = languageList();
        global.current_lang = 0;
    }
};

TEST_F(InterfaceTexts, BothTablesAreWholeAndClean) {
    for (const char* code : {"en", "ru"}) {
        const InterfaceTable& t = interfaceTable(code);
        EXPECT_TRUE(t.errors.empty()) << code << ": " << (t.errors.empty() ? "" : t.errors.front());
        // A wrong size ends the test here, because the loop and the check of text 132 index the
        // table without a bounds check.
        ASSERT_EQ(t.texts.size(), kInterfaceTexts) << code;
        for (std::size_t i = 0; i < kInterfaceTexts; ++i) {
            // These two numbers must be present in the file but hold an empty string in both
            // languages.
            const bool meantEmpty = i == 106 || i == 137;
            if (meantEmpty) { EXPECT_TRUE(t.texts[i].empty()) << code << " " << i; }
        }
        EXPECT_EQ(t.texts[132], std::string(code) == "en" ? "LEVEL COMPLETE!" : "УРОВЕНЬ ПРОЙДЕН!");
    }
}

// The Russian table keeps the roles of the English one: the same joining blanks and line breaks.
TEST_F(InterfaceTexts, RussianKeepsTheShapeOfEachText) {
    const auto& en = interfaceTable("en").texts;
    const auto& ru = interfaceTable("ru").texts;
    // '#' is the line break inside a text, so equal counts mean equal numbers of lines.
    auto breaks = [](const std::string& s) { return std::count(s.begin(), s.end(), '#'); };
    for (std::size_t i = 0; i < kInterfaceTexts; ++i) {
        EXPECT_EQ(breaks(en[i]), breaks(ru[i])) << "text " << i;
        EXPECT_EQ(en[i].empty(), ru[i].empty()) << "text " << i;
        // A Russian date takes no comma before the year, so its suffix starts with the blank instead.
        if (!en[i].empty() && i != 362) {
            // A blank at either end matters because such texts are joined to others: " KNIFE"
            // follows a number, and without its blank the two would run together.
            EXPECT_EQ(en[i].front() == ' ', ru[i].front() == ' ') << "text " << i;
            EXPECT_EQ(en[i].back() == ' ', ru[i].back() == ' ') << "text " << i;
        }
    }
    EXPECT_EQ(ru[62], "pts");
    // Each path's hint names its own controls, in Russian as in English.
    for (std::size_t i : {72u, 74u, 76u, 78u}) { EXPECT_NE(ru[i], ru[i + 1]) << "pad and keyboard hints " << i; }
}

// Every text the code names by key is in both tables; only the cells of the controls screen that the
// screen leaves blank are blank.
TEST_F(InterfaceTexts, EveryNamedTextIsInBothTables) {
    const std::vector<std::size_t> blank = {uiIndex(UiText::ControlsPad, 13), uiIndex(UiText::ControlsCondition, 0),
                                            uiIndex(UiText::ControlsCondition, 9),
                                            uiIndex(UiText::ControlsCondition, 13)};
    for (const char* code : {"en", "ru"}) {
        const auto& texts = interfaceTable(code).texts;
        for (const UiBlock& b : kUiBlocks) {
            // The end of a block is exclusive, so it may equal kInterfaceTexts but not pass it. A
            // block that passes it stops the test before the loop reads beyond the table.
            ASSERT_LE(uiIndex(b.first, b.count), kInterfaceTexts) << "block at " << uiIndex(b.first);
            for (std::size_t i = uiIndex(b.first); i < uiIndex(b.first, b.count); ++i) {
                const bool meantBlank = std::find(blank.begin(), blank.end(), i) != blank.end();
                EXPECT_EQ(texts[i].empty(), meantBlank) << code << " text " << i;
            }
        }
    }
    // The keys after one another do not run into the next block.
    EXPECT_EQ(uiIndex(UiText::PlayStyles, kPlayStyles), uiIndex(UiText::PartTitles));
    // Adding a weapon name without moving the keys behind it breaks this equality: the index one
    // past the last name must be the first of the next block.
    EXPECT_EQ(uiIndex(UiText::WeaponNames, kWeaponNames), uiIndex(UiText::NewWeapon));
    EXPECT_EQ(uiIndex(UiText::PointsToNextWeapon), kInterfaceTexts - 1);
    global.current_lang = 1;
    // Changing current_lang alone is not enough; UpdateLang brings in the texts of the new
    // language before they are looked up.
    UpdateLang();
    EXPECT_EQ(uiText(UiText::Paused), "ПАУЗА");
    EXPECT_EQ(uiText(UiText::PartTitles, 3), "ВОПРОСЫ.");
}

// One table text carries all forms of the word, and countedText picks by number. Russian goes by
// the last digits: 1 and 21 take the first form, 2, 4 and 22 the second, 0 and 5 the third, while
// 11, 12 and 111 take the third despite their last digit. English uses the singular for 1 only, so
// 21 is plural.
TEST_F(InterfaceTexts, ACountedWordTakesTheFormOfItsNumber) {
    const std::string ru = interfaceTable("ru").texts[65], en = interfaceTable("en").texts[65];
    struct Case {
        double n;
        const char *ru, *en;
    } cases[] = {{1, " НОЖ", " KNIFE"},   {2, " НОЖА", " KNIVES"},  {4, " НОЖА", " KNIVES"}, {5, " НОЖЕЙ", " KNIVES"},
                 {11, " НОЖЕЙ", " KNIVES"}, {12, " НОЖЕЙ", " KNIVES"}, {21, " НОЖ", " KNIVES"}, {22, " НОЖА", " KNIVES"},
                 {0, " НОЖЕЙ", " KNIVES"},  {111, " НОЖЕЙ", " KNIVES"}};
    for (const Case& c : cases) {
        EXPECT_EQ(countedText(ru, c.n, "ru"), c.ru) << c.n;
        EXPECT_EQ(countedText(en, c.n, "en"), c.en) << c.n;
    }
    EXPECT_EQ(countedText("pts", 3, "ru"), "pts");  // one form serves every count
}

TEST_F(InterfaceTexts, ParserReportsWhereAFileIsWrong) {
    const auto t = parseInterfaceTexts("// note\n0 \"A\"\n0 \"B\"\n1 C\n600 \"x\"\n2 \"say \\\"hi\\\"\" \n", "t.txt");
    EXPECT_EQ(t.texts[0], "A");
    EXPECT_EQ(t.texts[2], "say \"hi\"");
    auto has = [&](const std::string& part) {
        for (const auto& e : t.errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("t.txt:3: text 0 is given twice"));
    EXPECT_TRUE(has("t.txt:4:"));
    EXPECT_TRUE(has("t.txt:5: no text number 600"));
    // A missing text belongs to no line, so its message names only the file.
    EXPECT_TRUE(has("t.txt: text 3 is missing"));
}

TEST_F(InterfaceTexts, UpdateLangStoresTheChoiceAndFillsTheTable) {
    test::LogCapture quiet;
    UpdateLang();
    // The choice is stored as the decimal index into the language list, not as a language code, so
    // reordering that list would change what a stored file means.
    EXPECT_EQ(*save().readText("lang.meow"), "0");
    EXPECT_EQ(global.localiz[0], "START GAME");
    global.current_lang = 1;
    UpdateLang();
    EXPECT_EQ(*save().readText("lang.meow"), "1");
    EXPECT_EQ(global.localiz[0], interfaceTable("ru").texts[0]);
    EXPECT_EQ(readLanguageIndex(), 1) << "a restart starts in the stored language";
}

TEST_F(InterfaceTexts, FontsPerLanguage) {
    struct Case {
        int asked, en, ru;
    };
    // Fonts 19 and 20 share one Russian substitute, and font 3 has none, so it is returned
    // unchanged.
    for (const Case& c : {Case{7, 7, 27}, Case{8, 8, 28}, Case{15, 15, 26}, Case{19, 19, 24}, Case{20, 20, 24},
                          Case{3, 3, 3}}) {
        EXPECT_EQ(fontForLanguage(c.asked, "en"), c.en);
        EXPECT_EQ(fontForLanguage(c.asked, "ru"), c.ru);
    }
    // Without an argument the font in use goes through the table again; a substitute stays itself.
    global.current_lang = 0;
    custom_draw_set_font(7);
    global.current_lang = 1;
    custom_draw_set_font();
    EXPECT_EQ(draw_get_font(), assets().fontByNumber(27));
    custom_draw_set_font();
    EXPECT_EQ(draw_get_font(), assets().fontByNumber(27));
}

// Every Russian letter is one the Russian fonts draw, and every text fits where its reader draws it.
TEST_F(InterfaceTexts, EachTextFitsItsReader) {
    // One stretch of texts drawn alike: first and last are both included, font is the number asked
    // for before any language substitution, and width is the limit after scaling.
    struct Reader {
        std::size_t first, last;
        int font;
        double width;
        double scale = 1;
    };
    const std::vector<Reader> readers = {
        {0, 9, 15, 600},    {10, 34, 7, 600},  {35, 36, 19, 400},   {37, 39, 15, 560}, {40, 58, 7, 600},
        {59, 79, 19, 400},  {80, 131, 8, 220}, {132, 136, 19, 400}, {138, 181, 15, 420},
        {182, 186, 24, 341.5, 0.5}, {188, 194, 7, 300}, {195, 205, 7, 600}, {206, 360, 19, 560}, {361, 366, 7, 600},
        {372, 431, 15, 600}, {470, 492, 22, 600},
    };
    for (const char* code : {"en", "ru"}) {
        const auto& texts = interfaceTable(code).texts;
        global.current_lang = std::string(code) == "ru" ? 1 : 0;
        for (const Reader& r : readers) {
            // Widths are measured in the substitute, as on screen: font 15 becomes 26 in Russian.
            const int font = fontForLanguage(r.font, code);
            const FontId f = assets().fontByNumber(font);
            ASSERT_TRUE(f.valid()) << font;
            draw_set_font(f);
            for (std::size_t i = r.first; i <= r.last; ++i) {
                EXPECT_LE(string_width(texts[i]) * r.scale, r.width) << code << " text " << i << ": " << texts[i];
                if (std::string(code) != "ru") continue;
                // Glyphs are looked up by code point, so the UTF-8 text is decoded first; a
                // Cyrillic letter takes two bytes.
                for (char32_t c : utf8_decode(texts[i])) {
                    EXPECT_TRUE(fonts().hasGlyph(f, c)) << "text " << i << " letter U+" << std::hex << int(c);
                }
            }
        }
    }
    // The options item joined with its switch.
    draw_set_font(assets().fontByNumber(15));
    // The joined row has to keep within the same 560 that texts 37 to 39 are held to alone.
    EXPECT_LE(string_width(interfaceTable("en").texts[37] + "OFF"), 560);
}

}  // namespace

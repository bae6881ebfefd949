// The languages of the interface, the file that remembers the chosen one ("lang.meow"), the interface text
// table of the language in use and the font each language draws it with. The texts are data: one file per
// language, data/text/interface.<code>.txt, that a translator edits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/globals.hpp"

struct TextGlobals {
    std::vector<std::string> language;  // the language codes, "en" first
    double current_lang = 0;            // the index into `language` of the language in use
    std::vector<std::string> localiz;   // the interface texts of the language in use, by index
    VM_GLOBALS(TextGlobals, language, current_lang, localiz)
};

inline constexpr std::string_view kLanguageFile = "lang.meow";
inline constexpr std::size_t kInterfaceTexts = 500;

// The languages the game offers, in the order that "lang.meow" counts them.
std::vector<std::string> languageList();
// The name a language goes by in its own tongue ("English", "Русский").
std::string languageName(std::string_view code);
// The index that "lang.meow" holds: its first number when that names a language of `global.language`, else 0
// (English), which also covers a missing or unreadable file.
double readLanguageIndex();
// The code of the language in use; "en" when the index names no language of the list.
std::string currentLanguageCode();
// Writes "lang.meow" with the index in use, then fills the interface text table for that language.
void UpdateLang();

// One language's table as read from its file: every text by index, and what was wrong with the file
// ("interface.ru.txt:12: ..."), empty when nothing was.
struct InterfaceTable {
    std::vector<std::string> texts = std::vector<std::string>(kInterfaceTexts);
    std::vector<std::string> errors;
};
InterfaceTable parseInterfaceTexts(std::string_view text, std::string_view fileName);
// The table of a language from data/text, read once per run.
const InterfaceTable& interfaceTable(std::string_view code);

// A word that follows a count, in the form the count takes: the text holds its forms split by "|" (in
// English one and other, in Russian one, few and many); a text without "|" serves every count.
std::string countedText(std::string_view forms, double count, std::string_view code);

// The font a language draws a font number with: the same number in English, a substitute holding the
// language's letters otherwise.
int fontForLanguage(int number, std::string_view code);
// Sets the drawing font by its number, through the language's substitutes.
void custom_draw_set_font(int number);
// Sets the font in use again through the substitutes (after a change of language).
void custom_draw_set_font();

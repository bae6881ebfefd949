// The languages of the interface and the file that remembers the chosen one. Only what the touch controller
// needs at start is here so far: the language list, the index read from "lang.meow", and UpdateLang, which
// remembers the choice and sizes the interface text table (the texts themselves are not written yet).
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

// The languages the game offers, in the order that "lang.meow" counts them.
std::vector<std::string> languageList();
// The index that "lang.meow" holds: its first number when that names a language of `global.language`, else 0
// (English), which also covers a missing or unreadable file.
double readLanguageIndex();
// The code of the language in use; "en" when the index names no language of the list.
std::string currentLanguageCode();
// Writes "lang.meow" with the index in use, then fills the interface text table for that language.
void UpdateLang();

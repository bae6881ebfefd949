/*
 * Turns a saved language number into the texts, word forms and fonts the interface draws with. The
 * number is read from the save area and checked against the global language list, which therefore
 * has to be filled beforehand. When the choice changes, UpdateLang stores the number, works out
 * its code and copies that language's parsed table into the global texts. Tables are parsed once
 * and cached by code, while the font functions look up the current code on each call. Bad input is
 * logged and replaced by English or by empty texts, so it does not stop the game.
 */
#include "text/language.hpp"

#include <charconv>
#include <cmath>
#include <map>

#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/number_text.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {

TextGlobals& text() { return global; }

// The index as a whole number within the list, or -1.
long validIndex(double v, std::size_t count) {
    // The finite check comes first because a NaN passes both comparisons and would reach the cast.
    // Fractions are cut: with two languages 1.9 gives 1, while 2 gives -1.
    if (!std::isfinite(v) || v < 0 || v >= static_cast<double>(count)) return -1;
    return static_cast<long>(v);
}

// A quoted text with \" and \\ escapes; the position after the closing quote, or npos when unclosed.
std::size_t readQuoted(std::string_view s, std::size_t at, std::string& out) {
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        // A backslash before any other character is kept as it stands, so \n stays two characters.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
            out += s[++i];
        } else if (s[i] == '"') {
            return i + 1;
        } else {
            out += s[i];
        }
    }
    return std::string_view::npos;
}

}  // namespace

// The order is part of the save format: a stored 1 means the second code, so a new language
// belongs at the end. languageName and UpdateLang also test for codes by name.
std::vector<std::string> languageList() { return {"en", "ru"}; }

std::string languageName(std::string_view code) {
    if (code == "ru") return "Русский";
    return "English";
}

double readLanguageIndex() {
    SaveArea& area = save_area();
    // No file is the ordinary first-run case, so it gives 0 without a warning.
    if (!area.exists(kLanguageFile)) return 0;
    auto t = area.readText(kLanguageFile);
    if (!t) {
        log_warning(t.error + "; English is used");
        return 0;
    }
    std::string_view s = *t;
    // from_chars does not skip leading blanks, so the start is found by hand. It stops after the
    // number, so "1 abc" reads as 1.
    const auto start = s.find_first_not_of(" \t\r\n");
    double v = 0;
    if (start == std::string_view::npos ||
        std::from_chars(s.data() + start, s.data() + s.size(), v).ec != std::errc{}) {
        log_warning(std::string(kLanguageFile) + ": no number; English is used");
        return 0;
    }
    const long i = validIndex(v, text().language.size());
    // validIndex would cut 0.5 to 0, so a fraction is refused here separately.
    if (i < 0 || v != std::floor(v)) {
        log_warning(std::string(kLanguageFile) + ": no language number " + std::string(s.substr(start, 16)) +
                    "; English is used");
        return 0;
    }
    return static_cast<double>(i);
}

std::string currentLanguageCode() {
    const TextGlobals& g = text();
    const long i = validIndex(g.current_lang, g.language.size());
    return i < 0 ? "en" : g.language[static_cast<std::size_t>(i)];
}

void UpdateLang() {
    TextGlobals& g = text();
    // A failed write is only logged; the new language still takes effect for this run.
    if (!save_area().writeText(kLanguageFile, number_text(g.current_lang)))
        log_warning(save_area().lastError());
    const std::string code = currentLanguageCode();
    // Any other code leaves the previous texts in place.
    if (code == "en" || code == "ru") g.localiz = interfaceTable(code).texts;
}

// ---- the table files

InterfaceTable parseInterfaceTexts(std::string_view text, std::string_view fileName) {
    InterfaceTable t;
    std::vector<bool> seen(kInterfaceTexts, false);
    auto fault = [&](std::size_t line, const std::string& what) {
        t.errors.push_back(std::string(fileName) + ":" + std::to_string(line) + ": " + what);
    };
    std::size_t lineNo = 0, pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The file is read in binary mode, so Windows line ends arrive with their \r.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line.substr(first, 2) == "//") {
            if (end == text.size()) break;
            continue;
        }
        line.remove_prefix(first);
        std::size_t index = 0;
        auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), index);
        const std::size_t afterNumber = static_cast<std::size_t>(p - line.data());
        // A minus sign or a number too large for the type ends up here too, since from_chars fails
        // on both for an unsigned index.
        if (ec != std::errc{}) {
            fault(lineNo, "a text line starts with its number");
        } else if (index >= kInterfaceTexts) {
            fault(lineNo, "no text number " + std::to_string(index) + " (0 to " + std::to_string(kInterfaceTexts - 1) + ")");
        } else if (seen[index]) {
            fault(lineNo, "text " + std::to_string(index) + " is given twice");
        } else {
            const std::size_t q = line.find_first_not_of(" \t", afterNumber);
            std::string value;
            std::size_t close = std::string_view::npos;
            if (q != std::string_view::npos && line[q] == '"') close = readQuoted(line, q, value);
            if (close == std::string_view::npos) {
                fault(lineNo, "text " + std::to_string(index) + " is not in closed double quotes");
            } else if (line.find_first_not_of(" \t", close) != std::string_view::npos) {
                fault(lineNo, "something follows the closing quote of text " + std::to_string(index));
            } else {
                t.texts[index] = std::move(value);
                // Marked only once the whole line is accepted. A faulty line is thus also reported
                // as missing below and its text stays empty, but a later good line with the same
                // number still counts.
                seen[index] = true;
            }
        }
        if (end == text.size()) break;
    }
    for (std::size_t i = 0; i < kInterfaceTexts; ++i)
        if (!seen[i]) t.errors.push_back(std::string(fileName) + ": text " + std::to_string(i) + " is missing");
    return t;
}

// The returned reference stays valid because map entries do not move when others are added. A
// failed read is cached as well, as a table of empty texts, so the file is not tried again and its
// warnings appear once.
const InterfaceTable& interfaceTable(std::string_view code) {
    static std::map<std::string, InterfaceTable, std::less<>> cache;
    if (auto it = cache.find(code); it != cache.end()) return it->second;
    const std::string file = "interface." + std::string(code) + ".txt";
    InterfaceTable t;
    const auto path = world().config().dataDir / "text" / file;
    std::string body;
    if (std::FILE* f = std::fopen(path.string().c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) body.append(buf, n);
        std::fclose(f);
        t = parseInterfaceTexts(body, file);
    } else {
        t.errors.push_back(path.string() + ": missing or unreadable");
    }
    // A fault in a table is the translator's to mend: it is reported, and the game runs with the texts read.
    for (const std::string& e : t.errors) log_warning(e);
    return cache.emplace(std::string(code), std::move(t)).first->second;
}

// ---- counted words

std::string countedText(std::string_view forms, double count, std::string_view code) {
    std::vector<std::string_view> form;
    // Runs at least once, so even an empty text yields one form and the size() - 1 below cannot
    // wrap.
    for (std::size_t at = 0;;) {
        const std::size_t bar = forms.find('|', at);
        form.push_back(forms.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    const auto n = static_cast<long long>(std::fabs(std::floor(count)));
    std::size_t pick = n == 1 ? 0 : 1;
    if (code == "ru") {
        const long long last = n % 10, lastTwo = n % 100;
        // 21 takes the first form, 3 and 22 the second, 5, 11 and 12 the third: the last two
        // digits overrule the last one for 11 to 14.
        pick = last == 1 && lastTwo != 11 ? 0 : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? 1 : 2;
    }
    // With fewer forms than the rule asks for, the last one serves.
    return std::string(form[std::min(pick, form.size() - 1)]);
}

// ---- fonts

int fontForLanguage(int number, std::string_view code) {
    // Every code but "en" gets the substitutes. None of the substitute numbers is itself a case,
    // so mapping twice changes nothing: 7 gives 27, and 27 stays 27.
    if (code == "en") return number;
    switch (number) {
        case 7: return 27;
        case 8: return 28;
        case 15: return 26;
        case 19:
        case 20: return 24;
        default: return number;
    }
}

void custom_draw_set_font(int number) {
    draw_set_font(assets().fontByNumber(fontForLanguage(number, currentLanguageCode())));
}

void custom_draw_set_font() {
    const FontId f = draw_get_font();
    const auto& table = assets().fonts();
    // The font id is a position in the asset table, not the font number the mapping works on. An
    // id outside the table leaves the drawing font as it is.
    if (f.index < 0 || f.index >= static_cast<int>(table.size())) return;
    custom_draw_set_font(table[static_cast<std::size_t>(f.index)].number);
}

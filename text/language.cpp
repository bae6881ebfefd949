#include "text/language.hpp"

#include <charconv>
#include <cmath>

#include "core/globals.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {

// Indices up to 187 are read by the interface; the table has a slot for each.
constexpr std::size_t kInterfaceTexts = 188;

TextGlobals& text() { return global; }

// The index as a whole number within the list, or -1.
long validIndex(double v, std::size_t count) {
    if (!std::isfinite(v) || v < 0 || v >= static_cast<double>(count)) return -1;
    return static_cast<long>(v);
}

}  // namespace

std::vector<std::string> languageList() { return {"en", "ru"}; }

double readLanguageIndex() {
    SaveArea& area = save_area();
    if (!area.exists(kLanguageFile)) return 0;
    auto t = area.readText(kLanguageFile);
    if (!t) {
        log_warning(t.error + "; English is used");
        return 0;
    }
    std::string_view s = *t;
    const auto start = s.find_first_not_of(" \t\r\n");
    double v = 0;
    if (start == std::string_view::npos ||
        std::from_chars(s.data() + start, s.data() + s.size(), v).ec != std::errc{}) {
        log_warning(std::string(kLanguageFile) + ": no number; English is used");
        return 0;
    }
    const long i = validIndex(v, text().language.size());
    if (i < 0) {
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
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, g.current_lang);
    if (!save_area().writeText(kLanguageFile, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))))
        log_warning(save_area().lastError());
    const std::string code = currentLanguageCode();
    if (code == "en" || code == "ru") g.localiz.assign(kInterfaceTexts, std::string());
}

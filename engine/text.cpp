/*
 * Opens fonts on demand, measures lines of text, wraps text into lines, and decodes or capitalises
 * UTF-8. The font queries go through Fonts::entry, which turns a font id into an Entry holding the
 * opened face, its size, its height and the widths measured so far. text_lines asks the shared
 * Fonts object for widths, so wrapping and measuring agree. When SDL_ttf or a face cannot be
 * opened, the Entry has no font and measures come from fixed proportions of the size instead.
 */
#include "engine/text.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <SDL_ttf.h>

#include "engine/assets.hpp"
#include "engine/log.hpp"

namespace vm {

struct Fonts::Entry {
    std::string path;
    int size = 12;
    TTF_Font* font = nullptr;
    double height = 14;
    std::unordered_map<std::string, double> widths;
};

struct Fonts::Impl {
    bool triedInit = false, ttfReady = false;
    // Keyed by path and size, and owner of the entries. Nothing is erased before destruction, so
    // the raw pointers kept in the slots stay valid.
    std::map<std::pair<std::string, int>, std::unique_ptr<Entry>> open;
    // Per font id: what it resolved to last, so a lookup costs no path building.
    struct Slot {
        std::string face;
        std::filesystem::path dataDir;
        int size = 0;
        Entry* entry = nullptr;
    };
    std::vector<Slot> slots;
    Slot defaultSlot;
    // Paths already warned about. Size is not part of it, so a missing face is reported once
    // however many sizes ask for it.
    std::set<std::string> reported;
};

Fonts::Fonts() : impl_(new Impl) {}

Fonts::~Fonts() {
    // Entry does not close its own font, so it is done here, and before TTF_Quit, after which a
    // font may no longer be closed.
    for (auto& [key, e] : impl_->open)
        if (e->font) TTF_CloseFont(e->font);
    if (impl_->ttfReady) TTF_Quit();
    delete impl_;
}

Fonts& fonts() {
    static Fonts f;
    return f;
}

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For é, C3 A9, that is 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only its lead byte is skipped, so C3 41 yields U+FFFD and then "A"
        // rather than swallowing the letter.
        i += ok ? len : 1;
    }
    return out;
}

namespace {

// The capital of a lower-case letter of the two-byte range (U+0080 to U+07FF); the letter itself otherwise.
char32_t capitalOf(char32_t c) {
    // Results must stay within the two-byte range, because utf8_upper writes them back as exactly
    // two bytes.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à to þ, not ÷
    if (c == 0xFF) return 0x178;                                // ÿ
    if (c == 0x153) return 0x152;                               // œ
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;              // а to я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;              // ѐ to џ, ё among them
    return c;
}

}  // namespace

std::string utf8_upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 'a' && b <= 'z') {
            out += static_cast<char>(b - 'a' + 'A');
            continue;
        }
        // At the end of the text n is 0, which is no continuation byte, so a lone lead byte is
        // copied as it is.
        const auto n = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        // Every letter with a capital here, and every capital, is two bytes long.
        if ((b >> 5) != 6 || (n >> 6) != 2) {
            out += static_cast<char>(b);
            continue;
        }
        // The lead byte can change as well as the second: я is D1 8F, U+044F, and becomes U+042F,
        // D0 AF.
        const char32_t c = capitalOf(((b & 0x1Fu) << 6) | (n & 0x3Fu));
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
        ++i;
    }
    return out;
}

Fonts::Entry& Fonts::entry(FontId f) {
    Impl& m = *impl_;
    // A std::string that outlives the call, so that face can refer either to it or to the table
    // without a copy.
    static const std::string kDefault = kDefaultFace;
    const auto& table = assets().fonts();
    const bool inTable = f.index >= 0 && f.index < int(table.size());
    const std::string& face = inTable && !table[f.index].face.empty() ? table[f.index].face : kDefault;
    const int size = inTable ? table[f.index].size : kDefaultFontSize;
    Impl::Slot* slot = &m.defaultSlot;
    if (inTable) {
        // Resizing may move the slots, so the pointer is taken only afterwards. Ids outside the
        // table share defaultSlot.
        if (m.slots.size() <= std::size_t(f.index)) m.slots.resize(std::size_t(f.index) + 1);
        slot = &m.slots[f.index];
    }
    // Comparing everything the result depends on makes a changed font table or data directory take
    // effect without any explicit reset.
    if (slot->entry && slot->size == size && slot->face == face && slot->dataDir == assets().dataDir())
        return *slot->entry;

    if (!m.triedInit) {
        // Set before the attempt, so a failed start is neither retried nor reported again.
        m.triedInit = true;
        m.ttfReady = TTF_Init() == 0;
        if (!m.ttfReady) log_warning(std::string("fonts: SDL_ttf cannot start (") + TTF_GetError() + "); text is drawn as boxes");
    }
    auto openFace = [&](const std::string& path, int sz) -> Entry& {
        // A failed open is kept too, as an Entry with a null font, so later lookups do not go back
        // to the disk.
        auto& e = m.open[{path, sz}];
        if (!e) {
            e = std::make_unique<Entry>();
            e->path = path;
            e->size = sz;
            e->height = sz * 1.25;
            if (m.ttfReady) {
                e->font = TTF_OpenFont(path.c_str(), sz);
                if (e->font) {
                    TTF_SetFontHinting(e->font, TTF_HINTING_LIGHT);
                    e->height = TTF_FontHeight(e->font);
                }
            }
        }
        return *e;
    };
    const std::string dir = (assets().dataDir() / "fonts").string() + "/";
    Entry* e = &openFace(dir + face, size);
    if (!e->font && m.ttfReady) {
        if (m.reported.insert(e->path).second)
            log_warning(e->path + ": cannot open this font (" + TTF_GetError() + "); using " + kDefaultFace);
        // The fallback keeps the requested size. If the default face fails as well, its fontless
        // Entry is returned, never a null one.
        if (face != kDefaultFace) {
            e = &openFace(dir + kDefaultFace, size);
            if (!e->font && m.reported.insert(e->path).second)
                log_warning(e->path + ": cannot open the default font; text is drawn as boxes");
        }
    }
    *slot = {face, assets().dataDir(), size, e};
    return *e;
}

_TTF_Font* Fonts::face(FontId f) { return entry(f).font; }
double Fonts::lineHeight(FontId f) { return entry(f).height; }
int Fonts::size(FontId f) { return entry(f).size; }

double Fonts::lineWidth(FontId f, std::string_view line) {
    if (line.empty()) return 0;
    Entry& e = entry(f);
    if (auto it = e.widths.find(std::string(line)); it != e.widths.end()) return it->second;
    double w = 0;
    if (e.font) {
        int iw = 0, ih = 0;
        // A string_view need not end in a NUL, which TTF_SizeUTF8 requires.
        const std::string s(line);
        if (TTF_SizeUTF8(e.font, s.c_str(), &iw, &ih) == 0) w = iw;
    } else {
        // Counts code points, not bytes: five letters at size 12 measure 0.6 * 12 * 5 = 36,
        // accented or not.
        w = 0.6 * e.size * double(utf8_decode(line).size());
    }
    // Keeps text that changes all the time, such as a counter, from growing the cache without end.
    if (e.widths.size() > 8192) e.widths.clear();
    e.widths.emplace(std::string(line), w);
    return w;
}

bool Fonts::hasGlyph(FontId f, char32_t c) {
    Entry& e = entry(f);
    return e.font && TTF_GlyphIsProvided32(e.font, c);
}

// Gives at least one line, even for empty text; "a#" gives "a" and an empty line.
std::vector<std::string> text_lines(FontId f, std::string_view text, double width) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t brk = text.find_first_of("#\n", start);
        std::string_view para = text.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start);
        if (width <= 0) {
            out.emplace_back(para);
        } else {
            std::string line;
            std::size_t p = 0;
            bool first = true;
            // The bound includes para.size() so that an empty paragraph still yields a line and a
            // trailing space still yields its empty last word.
            while (p <= para.size()) {
                std::size_t sp = para.find(' ', p);
                std::string_view word = para.substr(p, sp == std::string_view::npos ? std::string_view::npos : sp - p);
                std::string tryLine = first ? std::string(word) : line + " " + std::string(word);
                // Greedy wrapping that drops the space at the break. With no face at size 12 a
                // letter takes 7.2, so at width 40 "aa bb cc" keeps "aa bb" (36) and moves "cc"
                // down (57.6 would not fit).
                if (!first && fonts().lineWidth(f, tryLine) > width) {
                    out.push_back(line);
                    line = std::string(word);
                } else {
                    line = std::move(tryLine);
                }
                first = false;
                if (sp == std::string_view::npos) break;
                p = sp + 1;
            }
            out.push_back(line);
        }
        if (brk == std::string_view::npos) break;
        start = brk + 1;
    }
    return out;
}

}  // namespace vm
